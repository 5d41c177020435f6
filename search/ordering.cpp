// Move ordering: winning and equal captures first, then killers, then quiet
// moves by history, losing captures last. The bands are far enough apart
// that history counters (kept below 100000) never cross into another.
#include "search/search.h"

namespace {

constexpr int32_t GoodCaptureBand = 200000;
constexpr int32_t KillerBand = 100000;
constexpr int32_t HistoryLimit = 99999;
static_assert(HistoryLimit < KillerBand && KillerBand + HistoryLimit < GoodCaptureBand, "bands do not overlap");

bool isQuiet(const Move& move) { return move.capturedPiece == Empty && move.promotion == Empty; }

bool sameKiller(const Move& killer, const Move& move) {
    return killer.movingPiece == move.movingPiece && killer.from == move.from && killer.to == move.to;
}

// Halving keeps the counters' order while making room for new evidence.
void ageHistory(SearchEngine& engine) {
    for (int code = 1; code <= 14; ++code)
        for (int square = 0; square < 64; ++square) engine.historyTable[code][square] /= 2;
}

}  // namespace

void scoreMoves(SearchEngine& engine, MoveList& list) {
    const Move* killers = engine.killers[engine.ply];
    for (uint32_t i = 0; i < list.count; ++i) {
        Move& move = list.moves[i];
        if (isQuiet(move)) {
            move.score = engine.historyTable[move.movingPiece][move.to];
            if (sameKiller(killers[0], move) || sameKiller(killers[1], move)) move.score += KillerBand;
        } else {
            int32_t s = staticExchange(engine, move.from, move.to);
            move.score = s < 0 ? s : s + GoodCaptureBand;
        }
    }
}

void rememberGoodMove(SearchEngine& engine, const Move& move, int depth) {
    // Captures and promotions that win material are found without help;
    // only quiet moves and losing ones need remembering.
    const bool losing = move.score < 0;
    if (!((move.capturedPiece == Empty || losing) && (move.promotion == Empty || losing))) return;

    int32_t& counter = engine.historyTable[move.movingPiece][move.to];
    counter += depth * depth;
    if (counter > HistoryLimit) ageHistory(engine);

    Move* killers = engine.killers[engine.ply];
    if (sameKiller(killers[0], move)) return;
    killers[1] = killers[0];
    killers[0] = move;
}
