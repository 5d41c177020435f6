// Helpers shared by the search's node routines: the principal-variation
// update and the endgame recognizer's effect on a node's window.
#pragma once

#include "endgame/endgame.h"
#include "endgame/tablebase.h"
#include "search/engine.h"

namespace search_detail {

// From this depth on no iteration starts once most of the budget is spent,
// unless the budget is the move's fixed time.
constexpr uint32_t BudgetCheckDepth = 5;
constexpr double BudgetShare = 0.7;
// Whether the iteration at depth should not be begun for lack of time.
bool budgetMostlySpent(const SearchEngine& engine, uint32_t depth);
// Ordering score that keeps the best move first through the node-count sort.
constexpr int32_t BestMoveScore = int32_t(1) << 30;

// One root move searched to depth within (alpha, beta), the first of its
// iteration with the whole window, a later one with a null window first
// and the whole window only when it may be better. The rootMoveCallback
// hears of it first.
int searchRootMove(SearchEngine& engine, int depth, int alpha, int beta, Move& move, uint32_t number, bool first);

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

// The endgame tables, where the last move was a capture or a pawn move and
// few enough pieces are left: their answer is exact, and goes into the
// transposition table like a searched one.
inline bool probeTablebases(SearchEngine& engine, int depth, int& result) {
    const Board& board = engine.searchBoard;
    if (totalPieces(board) > engine.tablebasePieces || board.halfMoveClock != 0 || depth < engine.tablebaseProbeDepth)
        return false;
    if (!tablebaseScore(board, int(engine.ply), result)) return false;
    ++engine.tablebaseHits;
    storeTransTable(engine, depth, ExactScore, result, nullptr, false);
    return true;
}

}  // namespace search_detail
