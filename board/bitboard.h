// The occupancy bitboard: bit s set when square s holds a piece. It is
// derived from `squares` and kept in step with it by the same primitives,
// so a line scan can jump straight to its first piece instead of stepping
// square by square; what stands there is still read from `squares`.
#pragma once

#include <array>
#include <cstdint>

#include "board/geometry.h"

using Bitboard = uint64_t;

constexpr Bitboard squareBit(int square) { return Bitboard(1) << square; }

namespace bitboard_detail {

using RayTable = std::array<std::array<Bitboard, 11>, 66>;

constexpr RayTable buildRayMask() {
    RayTable t{};
    for (int s = 0; s < 64; ++s)
        for (uint8_t d : AllDirections)
            for (int q = Neighbour[s][d]; q != NoSquare; q = Neighbour[q][d]) t[s][d] |= squareBit(q);
    return t;
}

using SquareSets = std::array<Bitboard, 66>;

constexpr SquareSets buildKnightMask() {
    SquareSets t{};
    constexpr int steps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    for (int s = 0; s < 64; ++s)
        for (const auto& step : steps) {
            const int f = (s & 7) + step[0], r = (s >> 3) + step[1];
            if (f >= 0 && f < 8 && r >= 0 && r < 8) t[s] |= squareBit(r * 8 + f);
        }
    return t;
}

constexpr SquareSets buildKingMask() {
    SquareSets t{};
    for (int s = 0; s < 64; ++s)
        for (uint8_t d : AllDirections)
            if (Neighbour[s][d] != NoSquare) t[s] |= squareBit(Neighbour[s][d]);
    return t;
}

constexpr SquareSets buildLines(const RayTable& rays, const uint8_t (&directions)[4]) {
    SquareSets t{};
    for (int s = 0; s < 64; ++s)
        for (uint8_t d : directions) t[s] |= rays[s][d];
    return t;
}

using PawnTable = std::array<SquareSets, 2>;

// White pawns take towards NW and NE, black ones towards SW and SE.
constexpr PawnTable buildPawnAttacks() {
    PawnTable t{};
    constexpr uint8_t takes[2][2] = {{NW, NE}, {SW, SE}};
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < 64; ++s)
            for (uint8_t d : takes[c])
                if (Neighbour[s][d] != NoSquare) t[c][s] |= squareBit(Neighbour[s][d]);
    return t;
}

constexpr uint8_t StraightDirections[4] = {N, S, W, E};
constexpr uint8_t DiagonalDirections[4] = {NW, SW, NE, SE};

}  // namespace bitboard_detail

// RayMask[s][d]: the squares from s (itself excluded) to the edge in direction d;
// empty for the unused direction codes and the off-board rows.
constexpr bitboard_detail::RayTable RayMask = bitboard_detail::buildRayMask();

// KnightMask[s]: the squares a knight on s reaches; empty for the off-board rows.
constexpr bitboard_detail::SquareSets KnightMask = bitboard_detail::buildKnightMask();

// KingMask[s]: the squares a king on s reaches; empty for the off-board rows.
constexpr bitboard_detail::SquareSets KingMask = bitboard_detail::buildKingMask();

// StraightLines[s], DiagonalLines[s]: every square a rook, or a bishop, on s
// would reach on an empty board.
constexpr bitboard_detail::SquareSets StraightLines =
    bitboard_detail::buildLines(RayMask, bitboard_detail::StraightDirections);
constexpr bitboard_detail::SquareSets DiagonalLines =
    bitboard_detail::buildLines(RayMask, bitboard_detail::DiagonalDirections);

// PawnAttacks[c][s]: the squares a pawn of colour c on s takes on; so the
// pawns of c that attack s stand on PawnAttacks[c ^ 1][s].
constexpr bitboard_detail::PawnTable PawnAttacks = bitboard_detail::buildPawnAttacks();

static_assert(KingMask[0] == (squareBit(1) | squareBit(8) | squareBit(9)) && KingMask[NoSquare] == 0, "KingMask");
static_assert(StraightLines[0] == 0x01010101010101feull && DiagonalLines[0] == 0x8040201008040200ull, "lines");
static_assert(PawnAttacks[0][8] == squareBit(17) && PawnAttacks[1][17] == (squareBit(8) | squareBit(10)) &&
                  PawnAttacks[0][63] == 0 && PawnAttacks[1][NoSquare] == 0,
              "PawnAttacks");
static_assert(KnightMask[0] == (squareBit(10) | squareBit(17)) && KnightMask[NoSquare] == 0, "KnightMask");
static_assert(RayMask[0][NE] == 0x8040201008040200ull && RayMask[7][E] == 0 && RayMask[8][S] == 1, "RayMask");

inline int lowestSquare(Bitboard b) { return __builtin_ctzll(b); }
inline int highestSquare(Bitboard b) { return 63 - __builtin_clzll(b); }
// Takes the lowest square out of a set and returns it; the set must not be empty.
inline int takeLowest(Bitboard& b) {
    const int square = lowestSquare(b);
    b &= b - 1;
    return square;
}

// The first occupied square from `square` in `direction`, or NoSquare. Rays
// with a positive index step meet their nearest piece at the lowest bit.
inline int firstOccupied(Bitboard occupied, int square, int direction) {
    const Bitboard hits = RayMask[square][direction] & occupied;
    if (hits == 0) return NoSquare;
    return DirectionOffset[direction] > 0 ? lowestSquare(hits) : highestSquare(hits);
}

// The squares strictly between two squares of one line in `direction`.
inline Bitboard squaresBetween(int from, int to, int direction) {
    return RayMask[from][direction] & ~RayMask[to][direction] & ~squareBit(to);
}
