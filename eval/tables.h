// Piece-square tables and the short tables of the static evaluation.
//
// Square tables are indexed by the owner-relative square,
// (7 - relative rank) * 8 + file, so one table serves both colours: the
// first row printed is the owner's eighth rank, the last its first rank.
// Files are not mirrored. The king-distance tables are indexed by the king
// distance (0..7) to the enemy king; distance 0 never occurs.
#pragma once

#include <cstdint>

#include "board/types.h"

// clang-format off
constexpr int32_t KnightSquareTable[64] = {
    -24, -12, -6, -6, -6, -6, -12, -24,
     -8,   0,  0,  0,  0,  0,   0,  -8,
     -6,   5, 10, 10, 10, 10,   5,  -6,
     -6,   0, 10, 10, 10, 10,   0,  -6,
     -6,   0,  5,  8,  8,  5,   0,  -6,
     -6,   0,  5,  5,  5,  5,   0,  -6,
     -6,   0,  0,  0,  0,  0,   0,  -8,
    -10,  -8, -5, -6, -6, -6,  -6, -10,
};

constexpr int32_t BishopSquareTable[64] = {
    -10, -5,  0,  0,  0,  0, -5, -10,
     -5,  8,  0,  5,  5,  0,  8,  -5,
      0,  0,  5,  5,  5,  5,  0,   0,
      0,  5, 10,  5,  5, 10,  5,   0,
      0,  5, 10,  5,  5, 10,  5,   0,
      0,  0,  5,  5,  5,  5,  0,   0,
     -5,  8,  0,  5,  5,  0,  8,  -5,
    -10, -5, -2, -2, -2, -2, -5, -10,
};

constexpr int32_t QueenSquareTable[64] = {
     -5,  0, 0,  0,  0, 0,  0,  -5,
     -5,  0, 3,  3,  3, 3,  0,  -5,
      0,  3, 6,  9,  9, 6,  3,   0,
      0,  3, 9, 12, 12, 9,  3,   0,
     -5,  3, 9, 12, 12, 9,  3,  -5,
     -5,  3, 6,  9,  9, 6,  3,  -5,
     -5,  0, 3,  3,  3, 3,  0,  -5,
    -10, -5, 0,  0,  0, 0, -5, -10,
};

constexpr int32_t KingMiddlegameTable[64] = {
    -50, -50, -50, -50, -50, -50, -50, -50,
    -50, -50, -50, -50, -50, -50, -50, -50,
    -50, -50, -50, -50, -50, -50, -50, -50,
    -50, -50, -50, -60, -60, -50, -50, -50,
    -40, -40, -40, -60, -60, -40, -40, -40,
    -15, -15, -15, -20, -20, -15, -15, -15,
      5,   5,   0,   0,   0,   0,   5,   5,
     20,  20,  15,   5,   5,   5,  20,  20,
};

constexpr int32_t KingEndgameTable[64] = {
    -10, -5,  0,  5,  5,  0, -5, -10,
     -5,  0,  5, 10, 10,  5,  0,  -5,
      0,  5, 10, 15, 15, 10,  5,   0,
      5, 10, 15, 20, 20, 15, 10,   5,
      5, 10, 15, 20, 20, 15, 10,   5,
      0,  5, 10, 15, 15, 10,  5,   0,
     -5,  0,  5, 10, 10,  5,  0,  -5,
    -10, -5,  0,  5,  5,  0, -5, -10,
};
// clang-format on

constexpr int32_t RookFileBonus[8] = {0, 0, 4, 8, 8, 4, 0, 0};
constexpr int32_t RookKingDistance[8] = {0, 8, 6, 4, 2, 1, 0, 0};
constexpr int32_t BishopKingDistance[8] = {0, 8, 6, 4, 2, 1, 0, 0};
constexpr int32_t KnightKingDistance[8] = {0, 10, 14, 10, 5, 2, 0, 0};
constexpr int32_t QueenKingDistance[8] = {0, 15, 12, 9, 6, 3, 0, 0};

// A rook sees at most 14 squares and a bishop 13; the tail is padding.
constexpr int32_t RookMobility[16] = {-25, -20, -15, -10, -5, 2, 0, 2, 4, 6, 8, 8, 8, 8, 8, 8};
constexpr int32_t BishopMobility[16] = {-20, -15, -10, -6, -3, 0, 3, 6, 9, 12, 15, 15, 15, 15, 15, 15};

// Owner-relative table index of a square.
constexpr int relativeIndex(int colour, int square) { return (7 - relativeRank(colour, square)) * 8 + fileOf(square); }

static_assert(relativeIndex(0, 0) == 56 && relativeIndex(1, 56) == 56 && relativeIndex(1, 7) == 7,
              "a1 for White and a8 for Black share the owner's first-rank corner");
static_assert(KnightSquareTable[0] == -24 && KnightSquareTable[55] == -8 && KnightSquareTable[63] == -10,
              "knight table corners as tuned (h2 is -8, h1 -10)");
static_assert(BishopSquareTable[57] == -5 && BishopSquareTable[58] == -2, "bishop first rank");
static_assert(QueenSquareTable[27] == 12 && QueenSquareTable[32] == -5, "queen centre and a4");
static_assert(KingMiddlegameTable[62] == 20 && KingMiddlegameTable[59] == 5 && KingMiddlegameTable[35] == -60,
              "castled king is safe, the centre is not");
static_assert(KingEndgameTable[27] == 20 && KingEndgameTable[56] == -10, "king belongs in the centre late");
static_assert(RookMobility[5] == 2 && RookMobility[6] == 0, "the rook mobility dip at 5/6 is deliberate");
static_assert(KnightKingDistance[2] == 14, "a knight is closest in effect at distance two");
