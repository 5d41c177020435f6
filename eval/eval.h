// Static evaluation and the cached pawn-structure evaluation.
//
// Scores are centipawns from the side to move's point of view. `evaluate`
// adds a base sum (material and terms of every phase), a middlegame and an
// endgame sum per colour and blends the last two by the non-pawn material on
// the board; far outside the alpha-beta window it returns a cheaper partial
// score (two lazy exits). Pawn structure is cached in the PawnTable by pawn
// key; pawn endings, whose score depends on the kings too, bypass the cache.
#pragma once

#include <cstdint>

#include "base/hashtable.h"
#include "board/board.h"

struct PawnInfo {
    uint32_t pawnKey;
    uint32_t check;  // pawn counts by colour and square colour, a second check
    int16_t pawnScore;
    int16_t stormWhiteQueenside;
    int16_t stormWhiteKingside;
    uint8_t passedFilesWhite;
    uint8_t passedFilesBlack;
};
static_assert(sizeof(PawnInfo) == 16, "PawnInfo is a 16-byte entry");

using PawnTable = HashTable<PawnInfo>;

// The table may have no entries; then nothing is cached.
int evaluate(const Board& board, PawnTable& pawnTable, int alpha, int beta);
void evaluatePawns(const Board& board, PawnTable& pawnTable, PawnInfo& info);
// The mobility the evaluation counts for a rook or bishop (Rook or Bishop
// as sliderType) of `colour` on `square`. The evaluation uses the inline
// form in its private header; this call exists so that the tests can check
// that branch-free line counting at the edges without reaching into it.
int sliderMobility(const Board& board, int sliderType, int colour, int square);
