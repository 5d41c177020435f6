// Drawn king placements for queen against pawn and rook against pawn.
//
// Each row names, in the frame where the strong side is White, the pawn is
// Black's and stands on files a to d, a pawn square and the defending king's
// square, and lists the strong king's squares from which the ending is a
// draw whatever the other pieces do. Square sets are ranges in square-number
// order (a1, b1, ..., h1, a2, ...), so e3-a4 stands for e3, f3, g3, h3, a4;
// a single square is a range of one. The rows are grouped by pawn square,
// nearest the promotion rank first, so that every defending king square of
// one pawn square reads as one block and a missing case stands out.
#pragma once

#include <cstdint>

#include "board/types.h"

struct SquareRange {
    uint8_t first = NoSquare;  // an unused slot matches no square
    uint8_t last = NoSquare;
};

constexpr int MaxRangesPerRow = 9;

struct DrawnRow {
    uint8_t pawn;
    uint8_t king;
    SquareRange ranges[MaxRangesPerRow];
};

constexpr int QueenPawnRowCount = 5;
constexpr int RookPawnRowCount = 75;

extern const DrawnRow QueenPawnDrawn[QueenPawnRowCount];
extern const DrawnRow RookPawnDrawn[RookPawnRowCount];

// True when `strongKing` is a drawn square for the pawn and defending king.
bool queenPawnIsDrawn(int pawn, int defendingKing, int strongKing);
bool rookPawnIsDrawn(int pawn, int defendingKing, int strongKing);
