// The strong side's frame, shared by the endgame rules.
//
// Every rule is written once, with the strong side as White and its pawns,
// if any, moving up the board. When the strong side is Black all squares
// are mirrored top to bottom, which also swaps the colour of every square;
// rules that narrow the frame further mirror left to right or reflect in
// the a1-h8 diagonal, always applying one step to all their squares at once.
#pragma once

#include "board/board.h"
#include "board/geometry.h"
#include "endgame/endgame.h"

constexpr int transpose(int square) { return (square & 7) << 3 | square >> 3; }

// A square as the strong side sees it.
constexpr int fromStrongSide(int square, int strong) { return strong == White ? square : mirrorRanks(square); }

constexpr bool isEdge(int square) {
    return fileOf(square) == 0 || fileOf(square) == 7 || rankOf(square) == 0 || rankOf(square) == 7;
}
constexpr bool isCorner(int square) {
    return (fileOf(square) == 0 || fileOf(square) == 7) && (rankOf(square) == 0 || rankOf(square) == 7);
}
constexpr bool isAdjacent(int a, int b) { return squareDistance(a, b) == 1; }
constexpr bool sharesLine(int a, int b) { return fileOf(a) == fileOf(b) || rankOf(a) == rankOf(b); }

// Whether the strong side's bishop stands on a dark square of its own frame.
inline bool bishopOnDark(const Board& board, int strong) {
    bool dark = board.colourCount[makePiece(strong, Bishop)][1] != 0;
    return strong == White ? dark : !dark;
}

constexpr RecognizerResult verdict(int score, BoundKind kind) { return score * 16 + kind; }

// A proven win: at least +score for the strong side to move, at most
// -score for the defender to move.
constexpr RecognizerResult strongSideWins(int score, bool strongToMove) {
    return strongToMove ? verdict(score, LowerBound) : verdict(-score, UpperBound);
}

static_assert(verdict(0, ExactScore) == RecogDraw, "a draw is the exact score 0");
static_assert(strongSideWins(520, true) == 8322 && strongSideWins(520, false) == -8317, "win encoding");
static_assert(isCorner(63) && !isCorner(62) && isEdge(62) && !isEdge(9), "edges and corners");
