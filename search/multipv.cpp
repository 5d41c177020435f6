// Iterative deepening over several root lines. Each iteration is first the
// plain search's own iteration, which gives the best line and the move to
// play; then the best of the other moves is searched with the full window,
// then the best of the rest, and so on, so that every line has an exact
// score of its own rather than the bound a null window gives.
//
// The searches after the best leave the plain search as they found it:
// they have a transposition table of their own, a quarter the size of the
// main one, and the killers, history counters and root order are put back
// afterwards. So the best line at a depth is the line the plain search
// finds at that depth. The lines are printed together once an iteration
// is complete, best first.
#include <cstring>
#include <utility>

#include "base/hashtable.h"

#include "board/movelist.h"
#include "movegen/movegen.h"
#include "search/internal.h"
#include "search/search.h"

using namespace search_detail;

namespace {

// Moves the move at index from to index slot; those between keep their order.
void moveToSlot(MoveList& list, uint32_t from, uint32_t slot) {
    Move moving = list.moves[from];
    for (uint32_t i = from; i > slot; --i) list.moves[i] = list.moves[i - 1];
    list.moves[slot] = moving;
}

// The best of the root moves from index slot on, which it leaves at slot,
// with its line in principal-variation row 0.
int searchSlot(SearchEngine& engine, int depth, MoveList& list, uint32_t slot) {
    int alpha = -InfiniteScore;
    const int beta = InfiniteScore;
    int best = -InfiniteScore;
    for (uint32_t i = slot; i < list.count; ++i) {
        Move& move = list.moves[i];
        int score = searchRootMove(engine, depth, alpha, beta, move, i + 1, i == slot);
        if (timeUp(engine)) return best;
        if (i == slot || score > best) {
            updatePv(engine, move);
            moveToSlot(list, i, slot);
            alpha = score;
            best = score;
        }
    }
    return best;
}

constexpr uint64_t EntriesPerKilobyte = 1024 / sizeof(TransEntry);
constexpr uint64_t SmallestLinesTableKb = 64;

// Made when first needed, and again when the main table changed size.
void sizeLinesTable(SearchEngine& engine) {
    uint64_t mainKb = engine.transTable.entryCount / EntriesPerKilobyte;
    uint64_t kilobytes = mainKb == 0 ? 0 : mainKb / 4 > SmallestLinesTableKb ? mainKb / 4 : SmallestLinesTableKb;
    if (engine.linesTable.entryCount / EntriesPerKilobyte != kilobytes) resizeHashTable(engine.linesTable, kilobytes);
}

// What the searches after the best line change and the plain search reads.
struct OrderingState {
    Move killers[MaxPly][2];
    int32_t historyTable[16][64];
    MoveList list;
};

void saveOrdering(const SearchEngine& engine, const MoveList& list, OrderingState& saved) {
    std::memcpy(saved.killers, engine.killers, sizeof saved.killers);
    std::memcpy(saved.historyTable, engine.historyTable, sizeof saved.historyTable);
    saved.list = list;
}

void restoreOrdering(SearchEngine& engine, MoveList& list, const OrderingState& saved) {
    std::memcpy(engine.killers, saved.killers, sizeof saved.killers);
    std::memcpy(engine.historyTable, saved.historyTable, sizeof saved.historyTable);
    list = saved.list;
}

// The lines after the best, slots 1 on, each with its full-window search.
// False when the search was stopped meanwhile.
bool searchOtherLines(SearchEngine& engine, int depth, MoveList& list, uint32_t wanted) {
    RootLines& lines = engine.rootLines;
    std::swap(engine.transTable, engine.linesTable);
    bool completed = true;
    for (uint32_t slot = 1; slot < wanted && completed; ++slot) {
        int score = searchSlot(engine, depth, list, slot);
        completed = !timeUp(engine);
        if (!completed) break;
        lines.rows[slot] = engine.pvTable[0];
        lines.scores[slot] = score;
    }
    std::swap(engine.transTable, engine.linesTable);
    return completed;
}

// The best line stays first: it is the move the search plays. A line after
// it that came out better (its search could not see what the best line's
// had stored) is shown with the best line's score as a lower bound, the
// most it can be shown at while the best line is best; the rest are
// ordered by score, keeping the search's order among equal scores.
void rankLines(RootLines& lines) {
    for (uint32_t i = 2; i < lines.count; ++i) {
        for (uint32_t j = i; j > 1 && lines.scores[j] > lines.scores[j - 1]; --j) {
            std::swap(lines.scores[j], lines.scores[j - 1]);
            std::swap(lines.rows[j], lines.rows[j - 1]);
        }
    }
    lines.heldDown[0] = false;
    for (uint32_t i = 1; i < lines.count; ++i) {
        lines.heldDown[i] = lines.scores[i] > lines.scores[0];
        if (lines.heldDown[i]) lines.scores[i] = lines.scores[0];
    }
}

// Row 0 is left holding the best line, whose move stands first in the list.
void printLines(SearchEngine& engine, int depth, uint32_t count) {
    RootLines& lines = engine.rootLines;
    for (uint32_t k = 0; k < count; ++k) {
        engine.pvTable[0] = lines.rows[k];
        engine.thinkingLine = k + 1;
        printThinking(engine, depth, lines.scores[k], lines.heldDown[k] ? "++" : ">>>");
    }
    engine.thinkingLine = 0;
    engine.pvTable[0] = lines.rows[0];
}

}  // namespace

int search_detail::searchLines(SearchEngine& engine, MoveList& list) {
    RootLines& lines = engine.rootLines;
    lines.count = 0;
    uint32_t wanted = engine.multiPv < list.count ? engine.multiPv : list.count;
    if (wanted > MaxMultiPv) wanted = MaxMultiPv;
    OrderingState saved;
    sizeLinesTable(engine);

    int previous = -MateValue;
    for (uint32_t depth = 1; depth <= engine.maxDepth; ++depth) {
        engine.useExtendedLimit = false;
        if (budgetMostlySpent(engine, depth)) return previous;
        int score;
        engine.holdThinking = true;
        bool completed = deepen(engine, depth, previous, list, score);
        engine.holdThinking = false;
        if (!completed) return previous;
        lines.rows[0] = engine.pvTable[0];
        lines.scores[0] = score;

        saveOrdering(engine, list, saved);
        completed = searchOtherLines(engine, int(depth), list, wanted);
        restoreOrdering(engine, list, saved);
        if (!completed) {
            // The best line of this depth is complete, and it is the move
            // played; the other lines stay as the last depth showed them.
            lines.heldDown[0] = false;
            printLines(engine, int(depth), 1);
            return score;
        }
        lines.count = wanted;
        rankLines(lines);
        printLines(engine, int(depth), lines.count);
        previous = score;
    }
    return previous;
}
