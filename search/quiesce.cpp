// Capture-only search at the leaves: stand pat on the static score and try
// the captures in descending exchange value while they can still matter.
#include "movegen/movegen.h"
#include "board/movelist.h"
#include "search/internal.h"
#include "search/search.h"

using namespace search_detail;

namespace {

// A node this far below alpha statically is not worth any capture.
constexpr int HopelessMargin = 1000;
// Slack for positional gains when a capture's exchange value falls short.
constexpr int CaptureMargin = 100;

}  // namespace

int quiesce(SearchEngine& engine, int alpha, int beta) {
    ++engine.nodeCount;
    if (engine.ply > DeepestPly) return alpha;
    engine.pvTable[engine.ply].length = engine.ply;
    if (timeUp(engine)) return alpha;

    int verdict;
    if (applyRecognizer(engine, alpha, beta, verdict)) return verdict;

    int stand = evaluate(engine.searchBoard, engine.pawnTable, alpha, beta);
    if (stand >= beta) return beta;
    if (stand > alpha) alpha = stand;
    if (stand + HopelessMargin < alpha) return alpha;

    MoveList list;
    generateMoves(engine.searchBoard, &list, AllPieceTypes, GenCaptures, true);
    if (list.count == 0) return alpha;
    for (uint32_t i = 0; i < list.count; ++i)
        list.moves[i].score = staticExchange(engine, list.moves[i].from, list.moves[i].to);

    for (uint32_t i = 0; i < list.count; ++i) {
        selectBest(list, int(i));
        Move& move = list.moves[i];
        if (move.promotion != Empty && move.promotion != Queen) continue;
        // Sorted by exchange value: once one move cannot help, none after it can.
        if (move.score < 0) return alpha;
        if (stand + move.score + CaptureMargin < alpha) return alpha;
        searchMake(engine, move);
        int value = -quiesce(engine, -beta, -alpha);
        searchUnmake(engine, move);
        if (value >= beta) return value;
        if (value > alpha) {
            if (pvMayChange(engine)) updatePv(engine, move);
            alpha = value;
        }
    }
    return alpha;
}
