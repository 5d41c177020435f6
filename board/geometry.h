// Static geometry of the board, computed at compile time.
//
// Every table has rows for the spare slot 64 and for NoSquare (65), whose
// entries lead nowhere, so that code may look up through NoSquare safely.
#pragma once

#include <array>
#include <cstdint>

#include "board/types.h"

constexpr int DirectionOffset[16] = {0, 8, -8, 0, -1, 7, -9, 0, 1, 9, -7, 0, 0, 0, 0, 0};
constexpr uint8_t IsDiagonal[16] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0};

// The eight real directions in the order N, S, W, E, NW, NE, SW, SE.
constexpr uint8_t AllDirections[8] = {N, S, W, E, NW, NE, SW, SE};

namespace geometry_detail {

constexpr int fileStep(int d) { return (d & E) ? 1 : (d & W) ? -1 : 0; }
constexpr int rankStep(int d) { return (d & N) ? 1 : (d & S) ? -1 : 0; }
constexpr bool realDirection(int d) { return d != 0 && d != 3 && d != 7 && d <= 10 && !((d & 3) == 3); }

using SquareTable = std::array<std::array<uint8_t, 11>, 66>;

constexpr SquareTable buildNeighbour() {
    SquareTable t{};
    for (auto& row : t)
        for (auto& v : row) v = NoSquare;
    for (int s = 0; s < 64; ++s)
        for (int d = 0; d < 11; ++d) {
            if (!realDirection(d)) continue;
            int f = (s & 7) + fileStep(d), r = (s >> 3) + rankStep(d);
            if (f >= 0 && f < 8 && r >= 0 && r < 8) t[s][d] = uint8_t(r * 8 + f);
        }
    return t;
}

constexpr SquareTable buildRayEnd() {
    SquareTable t{};
    for (auto& row : t)
        for (auto& v : row) v = NoSquare;
    for (int s = 0; s < 64; ++s)
        for (int d = 0; d < 11; ++d) {
            if (!realDirection(d)) continue;
            int f = s & 7, r = s >> 3;
            while (f + fileStep(d) >= 0 && f + fileStep(d) < 8 && r + rankStep(d) >= 0 && r + rankStep(d) < 8) {
                f += fileStep(d);
                r += rankStep(d);
            }
            t[s][d] = uint8_t(r * 8 + f);
        }
    return t;
}

using BetweenTable = std::array<std::array<uint8_t, 66>, 66>;

constexpr BetweenTable buildDirectionBetween() {
    BetweenTable t{};
    SquareTable nb = buildNeighbour();
    for (int s = 0; s < 64; ++s)
        for (uint8_t d : AllDirections)
            for (int q = nb[s][d]; q != NoSquare; q = nb[q][d]) t[s][q] = d;
    return t;
}

using DistanceTable = std::array<std::array<int, 8>, 8>;

constexpr DistanceTable buildDistance() {
    DistanceTable t{};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) t[i][j] = i > j ? i - j : j - i;
    return t;
}

}  // namespace geometry_detail

// Neighbour[s][d]: one step from s in direction d, NoSquare off the board.
constexpr geometry_detail::SquareTable Neighbour = geometry_detail::buildNeighbour();
// RayEnd[s][d]: last on-board square of the ray; s itself when the first step leaves.
constexpr geometry_detail::SquareTable RayEnd = geometry_detail::buildRayEnd();
// DirectionBetween[a][b]: direction from a to b when they share a line, else NoDirection.
constexpr geometry_detail::BetweenTable DirectionBetween = geometry_detail::buildDirectionBetween();
// Distance[i][j] = |i - j| for ranks or files.
constexpr geometry_detail::DistanceTable Distance = geometry_detail::buildDistance();

namespace geometry_detail {

using SquareDistanceTable = std::array<std::array<uint8_t, 64>, 64>;

constexpr SquareDistanceTable buildSquareDistance() {
    SquareDistanceTable t{};
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            const int dr = Distance[a >> 3][b >> 3], df = Distance[a & 7][b & 7];
            t[a][b] = uint8_t(dr > df ? dr : df);
        }
    return t;
}

}  // namespace geometry_detail

// King distance by square pair, so that the evaluation's many look-ups cost one load.
constexpr geometry_detail::SquareDistanceTable SquareDistance = geometry_detail::buildSquareDistance();

// King distance: the larger of rank and file distance.
constexpr int squareDistance(int a, int b) { return SquareDistance[a][b]; }

// Square colour index: 1 for dark squares (a1 is dark), 0 for light.
constexpr int squareColour(int s) { return ((s >> 3) & 1) ^ (s & 1) ^ 1; }

// Characters by piece code, used for the diagram and for SAN piece letters.
constexpr char PieceChars[] = "xKQRBNP.xkqrbnpxMm";

static_assert(Neighbour[0][N] == 8 && Neighbour[0][W] == NoSquare && Neighbour[7][E] == NoSquare, "Neighbour");
static_assert(RayEnd[0][NE] == 63 && RayEnd[1][NW] == 8 && RayEnd[0][S] == 0 && RayEnd[63][N] == 63, "RayEnd");
static_assert(RayEnd[2][NW] == 16, "RayEnd c1 NW is a3");
static_assert(DirectionBetween[0][63] == NE && DirectionBetween[63][0] == SW && DirectionBetween[0][17] == NoDirection,
              "DirectionBetween");
