// Move ordering: winning and equal captures first, then killers, then quiet
// moves by history, losing captures last. The bands are far enough apart
// that history counters (kept below 100000) never cross into another.
#include <cstddef>
#include <cstring>

#include "search/search.h"

namespace {

constexpr int32_t GoodCaptureBand = 200000;
constexpr int32_t KillerBand = 100000;
constexpr int32_t HistoryLimit = 99999;
static_assert(HistoryLimit < KillerBand && KillerBand + HistoryLimit < GoodCaptureBand, "bands do not overlap");

bool isQuiet(const Move& move) { return move.capturedPiece == Empty && move.promotion == Empty; }

// Halving keeps the counters' order while making room for new evidence.
void ageHistory(SearchEngine& engine) {
    for (int code = 1; code <= 14; ++code)
        for (int square = 0; square < 64; ++square) engine.historyTable[code][square] /= 2;
}

// The moving piece and the two squares, the first word of a move without
// its piece index, read at once for the killer test of every quiet move.
static_assert(offsetof(Move, pieceIndex) == 0 && offsetof(Move, movingPiece) == 1 && offsetof(Move, from) == 2 &&
                  offsetof(Move, to) == 3,
              "the killer word is the first four bytes less the piece index");
uint32_t killerWord(const Move& move) {
    uint32_t word;
    std::memcpy(&word, &move, sizeof word);
    return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? word >> 8 : word & 0xFFFFFFu;
}

bool sameKiller(const Move& killer, const Move& move) { return killerWord(killer) == killerWord(move); }

}  // namespace

void scoreMoves(SearchEngine& engine, MoveList& list) {
    const Move* killers = engine.killers[engine.ply];
    const uint32_t first = killerWord(killers[0]), second = killerWord(killers[1]);
    for (uint32_t i = 0; i < list.count; ++i) {
        Move& move = list.moves[i];
        if (isQuiet(move)) {
            move.score = engine.historyTable[move.movingPiece][move.to];
            const uint32_t word = killerWord(move);
            if (word == first || word == second) move.score += KillerBand;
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
