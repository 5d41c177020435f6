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

}  // namespace bitboard_detail

// RayMask[s][d]: the squares from s (itself excluded) to the edge in direction d;
// empty for the unused direction codes and the off-board rows.
constexpr bitboard_detail::RayTable RayMask = bitboard_detail::buildRayMask();

// KnightMask[s]: the squares a knight on s reaches; empty for the off-board rows.
constexpr bitboard_detail::SquareSets KnightMask = bitboard_detail::buildKnightMask();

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
