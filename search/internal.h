// Helpers shared by the search's node routines: the principal-variation
// update and the endgame recognizer's effect on a node's window.
#pragma once

#include "endgame/endgame.h"
#include "search/engine.h"

namespace search_detail {

// From this depth on no iteration starts once most of the budget is spent.
constexpr uint32_t BudgetCheckDepth = 5;
constexpr double BudgetShare = 0.7;
// Ordering score that keeps the best move first through the node-count sort.
constexpr int32_t BestMoveScore = int32_t(1) << 30;

// One iteration at depth over the root moves: the aspiration window around
// previous, its re-searches, the closing thinking line and the order for the
// next iteration. False when the search was stopped meanwhile.
bool deepen(SearchEngine& engine, uint32_t depth, int previous, MoveList& list, int& score);

// Iterative deepening over several root lines (multiPv above 1), after the
// pre-sort; returns the best line's score of the last finished iteration.
int searchLines(SearchEngine& engine, MoveList& list);

// Row ply becomes the move followed by whatever row ply + 1 holds; that row
// may still carry an older line, which the printer guards against.
inline void updatePv(SearchEngine& engine, const Move& move) {
    uint32_t ply = engine.ply;
    PvLine& row = engine.pvTable[ply];
    const PvLine& next = engine.pvTable[ply + 1];
    uint32_t length = next.length > uint32_t(MaxPly) ? uint32_t(MaxPly) : next.length;
    row.moves[ply] = move;
    for (uint32_t i = ply + 1; i < length; ++i) row.moves[i] = next.moves[i];
    row.length = length;
}

inline bool pvMayChange(const SearchEngine& engine) { return engine.ply <= DeepestPly && engine.nullMoveNesting == 0; }

// Applies a recognizer verdict: an exact verdict, or a bound beyond the
// window, settles the node (true, with the score); a bound inside the
// window moves the window's other side outwards.
inline bool applyRecognizer(SearchEngine& engine, int& alpha, int& beta, int& result) {
    if (totalPieces(engine.searchBoard) > MaxRecognizedPieces) return false;
    RecognizerResult verdict = recognize(engine.searchBoard);
    int kind = recognizerKind(verdict);
    int score = recognizerScore(verdict);
    if (kind == ExactScore) {
        result = score;
        return true;
    }
    if (kind == LowerBound) {
        if (score >= beta) {
            result = score;
            return true;
        }
        if (score < alpha) alpha = score;
    } else if (kind == UpperBound) {
        if (score <= alpha) {
            result = score;
            return true;
        }
        if (score > beta) beta = score;
    }
    return false;
}

}  // namespace search_detail
