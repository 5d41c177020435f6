// Iterative deepening over the root moves with aspiration windows, and the
// root search of one iteration.
#include "board/movelist.h"
#include "movegen/movegen.h"
#include "search/internal.h"
#include "search/search.h"
#include "search/threads.h"

using namespace search_detail;

namespace {

// Chooses a move by searching the root list to growing depths. searchPosition prepares the clock,
// flags and list, then calls deepen for each depth; deepen runs searchRoot on a window around the
// previous score and repeats it when the result falls outside. The list carries knowledge between
// iterations: its front holds the best move, and the node counts order the rest. A search cut
// short by timeUp has no usable score, so the test follows each searchRoot call and the last
// completed score is returned.
constexpr int AspirationWidth = 35;
// A root move this far ahead on the quiescence pre-sort is likely forced.
constexpr int StandOutMargin = 200;

// Orders the root moves by what each wins against the quiescence search.
void presort(SearchEngine& engine, MoveList& list) {
    for (uint32_t i = 0; i < list.count; ++i) {
        Move& move = list.moves[i];
        searchMake(engine, move);
        move.score = -quiesce(engine, -MateValue, MateValue);
        searchUnmake(engine, move);
    }
    sortByScore(list);
}

// A root move's ordering score is the nodes its subtree took, held below
// the best move's mark however long one iteration runs.
int32_t subtreeScore(uint64_t nodes) { return nodes < uint64_t(BestMoveScore) ? int32_t(nodes) : BestMoveScore - 1; }

}  // namespace

int search_detail::searchRootMove(SearchEngine& engine, int depth, int alpha, int beta, Move& move, uint32_t number,
                                  bool first) {
    if (engine.rootMoveCallback) engine.rootMoveCallback(engine, depth, move, number);
    searchMake(engine, move);
    engine.inCheck[engine.ply] = givesCheck(engine, move);
    int score;
    if (first) {
        score = -alphaBeta(engine, depth - 1, -beta, -alpha, true);
    } else {
        // A window one point wide only asks whether the move beats alpha. With alpha 20 and beta
        // 70, a probe score of 31 leads to a second search between 31 and 70.
        score = -alphaBeta(engine, depth - 1, -alpha - 1, -alpha, true);
        if (alpha < score && score < beta) score = -alphaBeta(engine, depth - 1, -beta, -score, true);
    }
    searchUnmake(engine, move);
    return score;
}

int searchRoot(SearchEngine& engine, int depth, int alpha, int beta, MoveList& list) {
    int best = -InfiniteScore;
    for (uint32_t i = 0; i < list.count; ++i) {
        Move& move = list.moves[i];
        uint64_t nodesBefore = engine.nodeCount;
        int score = searchRootMove(engine, depth, alpha, beta, move, i + 1, i == 0);
        if (timeUp(engine)) return best;
        move.score = subtreeScore(engine.nodeCount - nodesBefore);
        // The first move is accepted even below alpha, so there is a best move to compare with. If
        // it scores 5 in a window from 10, alpha drops to 5 for the rest.
        if (i == 0 || score > best) {
            updatePv(engine, move);
            printThinking(engine, depth, score, "");
            storeTransTable(engine, depth, ExactScore, score, &move, list.count == 1);
            // Comes after the calls that read move, which refers to slot i and would then name
            // another entry.
            moveToFront(list, int(i));
            if (i > 0) engine.useShortLimit = false;
            alpha = score;
            best = score;
        }
    }
    return best;
}

bool search_detail::deepen(SearchEngine& engine, uint32_t depth, int previous, MoveList& list, int& result) {
    int alpha = depth == 1 ? -InfiniteScore : previous - AspirationWidth;
    int beta = depth == 1 ? InfiniteScore : previous + AspirationWidth;
    int d = int(depth);
    int score = searchRoot(engine, d, alpha, beta, list);
    if (timeUp(engine)) return false;

    if (score >= beta) {
        printThinking(engine, d, score, "++");
        // With previous 40 the window is 5 to 75; a score of 90 reopens it from 89 upwards, so
        // that 90 itself lies inside.
        alpha = score - 1;
        beta = InfiniteScore;
        score = searchRoot(engine, d, alpha, beta, list);
    } else if (score <= alpha) {
        printThinking(engine, d, score, "--");
        engine.useShortLimit = false;
        engine.useExtendedLimit = true;
        alpha = -InfiniteScore;
        beta = score + 1;
        score = searchRoot(engine, d, alpha, beta, list);
    }
    if (timeUp(engine)) return false;

    // The re-search window may still fail: then search with all scores open.
    if (score < alpha || score > beta) {
        engine.useShortLimit = false;
        engine.useExtendedLimit = true;
        score = searchRoot(engine, d, -MateValue, MateValue, list);
    }
    if (timeUp(engine)) return false;

    printThinking(engine, d, score, ">>>");
    // subtreeScore stays below this mark, so the sort keeps the best move first however many nodes
    // a rival took.
    list.moves[0].score = BestMoveScore;
    sortByScore(list);
    result = score;
    return true;
}

bool search_detail::budgetMostlySpent(const SearchEngine& engine, uint32_t depth) {
    // The cast to double keeps the fraction; integer division would give 0 until the whole limit
    // had passed.
    return depth >= BudgetCheckDepth && !engine.wholeBudget &&
           double(elapsedMs(engine)) / engine.normalLimitMs > BudgetShare;
}

int searchPosition(SearchEngine& engine, MoveList* given) {
    setStartTimeNow(engine);
    resetWorker(engine);
    clearStopFlags(engine);
    Board& board = engine.searchBoard;
    if (!given) generateMoves(board, nullptr, AllPieceTypes, GenAll, true);
    MoveList& list = given ? *given : ownMoveList(board);
    // An empty list means checkmate if the side to move is in check, otherwise a draw by
    // stalemate.
    if (list.count == 0) return isInCheck(board) ? -MateValue : 0;
    int tableScore;
    if (answerFromTablebases(engine, list, tableScore)) return tableScore;

    presort(engine, list);
    // Scores of 350 and 120 qualify, since 350 exceeds 320. searchRoot withdraws the short limit
    // once a later move takes the lead.
    if (list.count > 1 && list.moves[0].score > list.moves[1].score + StandOutMargin) engine.useShortLimit = true;
    HelperRun helpers(engine, list);
    if (engine.multiPv > 1 && list.count > 1) return searchLines(engine, list);

    int previous = -MateValue;
    for (uint32_t depth = 1; depth <= engine.maxDepth; ++depth) {
        if (skipsDepth(engine, depth)) continue;
        // Extra time granted by a failed window in deepen lasts for that iteration only.
        engine.useExtendedLimit = false;
        if (budgetMostlySpent(engine, depth)) return previous;
        int score;
        if (!deepen(engine, depth, previous, list, score)) return previous;
        previous = score;
    }
    return previous;
}
