// Ordering operations on a MoveList.

#include <utility>

#include "board/movelist.h"

void moveToFront(MoveList& list, int index) {
    if (index == 0) return;
    Move held = list.moves[index];
    for (int i = index; i > 0; --i) list.moves[i] = list.moves[i - 1];
    list.moves[0] = held;
}

void swapWithFirst(MoveList& list, int index) {
    if (index != 0) std::swap(list.moves[0], list.moves[index]);
}

int findMove(const MoveList& list, const Move& move) {
    for (uint32_t i = 0; i < list.count; ++i) {
        const Move& m = list.moves[i];
        if (m.from == move.from && m.to == move.to && m.promotion == move.promotion) return int(i);
    }
    return -1;
}

// The first of the highest scores: the scan is written without a branch on
// the comparison, whose outcome no predictor can guess.
void selectBest(MoveList& list, int index) {
    int best = index;
    int32_t bestScore = list.moves[index].score;
    for (int i = index + 1; i < int(list.count); ++i) {
        const int32_t score = list.moves[i].score;
        const bool higher = score > bestScore;
        best = higher ? i : best;
        bestScore = higher ? score : bestScore;
    }
    if (best != index) std::swap(list.moves[index], list.moves[best]);
}

void sortByScore(MoveList& list) {
    for (int i = 0; i < int(list.count); ++i) selectBest(list, i);
}
