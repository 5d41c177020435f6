/*
 * Answers, by table lookup, whether a pawn holds the draw against a queen or a rook for given king
 * squares. Callers first turn and mirror the board into the tables' frame; the two public
 * functions then pass their own table to one shared scan, which finds the row for the pawn and
 * defending king and tests the strong king against that row's ranges. A false answer means the
 * placement is not listed, not that it is won. The tables are constexpr so that static_assert can
 * check every row during compilation, leaving nothing to set up or verify at run time. The extern
 * declarations in the header must come first, as they give these constexpr arrays external
 * linkage.
 */
#include "endgame/drawn_squares.h"

#include "board/square_names.h"

using namespace square_names;

// Queen against a pawn one step from promotion: only the rook pawn and the
// bishop pawn hold, and only while the queen's king is still far away.
constexpr DrawnRow QueenPawnDrawn[QueenPawnRowCount] = {
    {A2, B1, {{G1, H1}, {F2, H2}, {G3, H3}, {F4, H4}, {E5, H5}, {A6, A6}, {C6, H6}, {A7, H8}}},
    {A2, B2, {{F1, H1}, {G2, H2}, {F3, H3}, {F4, H4}, {F5, H5}, {A6, A6}, {C6, H6}, {A7, H8}}},
    {C2, C1, {{H6, H6}, {A7, H8}}},
    {C2, D1, {{F6, H6}, {A7, H8}}},
    {C2, D2, {{F6, H6}, {A7, H8}}},
};

// Rook against a pawn supported by its king.
constexpr DrawnRow RookPawnDrawn[RookPawnRowCount] = {
    {A2, B2, {{D1, D1}, {D2, D2}, {D3, D3}, {C4, C4}}},
    {A2, B3, {{E1, H1}, {D4, B7}}},
    {B2, C1, {{F1, H1}, {F2, H2}, {E3, A4}, {D4, A5}, {C5, A6}, {C6, A7}, {C7, A8}, {C8, H8}}},
    {B2, A2, {{E1, H1}, {E2, H2}, {E3, H3}, {D4, H4}, {B5, H8}}},
    {B2, C2, {{E1, E1}, {E2, E2}, {E3, E3}, {C4, D4}}},
    {B2, A3, {{F2, H2}, {F3, H3}, {F4, A5}, {E5, E5}, {G5, F6}, {H6, G7}, {A8, H8}}},
    {B2, B3, {{F2, H2}, {F3, H3}, {F4, E5}, {G5, F6}, {H6, G7}, {A8, H8}}},
    {B2, C3, {{E3, E3}, {A5, E5}, {A6, D6}, {A7, C7}, {A8, C8}}},
    {C2, D1, {{G1, H1}, {G2, H2}, {F3, B4}, {E4, B5}, {D5, B6}, {D6, B7}, {D7, B8}, {D8, H8}}},
    {C2, B2, {{A4, B4}, {B5, B5}, {B6, B6}, {B7, B7}, {B8, B8}}},
    {C2, B3, {{A5, D5}, {A6, D6}, {B7, E7}, {B8, E8}}},
    {C2, D3, {{F3, F3}, {B5, F5}, {A6, E6}, {A7, D7}, {A8, D8}}},
    {D2, C1, {{G1, H1}, {G2, A3}, {G3, B4}, {E4, B5}, {E5, B6}, {E6, B7}, {E7, B8}, {E8, H8}}},
    {D2, D1, {{H1, H1}, {H2, H2}, {H3, A4}, {G4, H8}}},
    {D2, E1, {{A1, A1}, {H1, A2}, {H2, A3}, {G3, C4}, {F4, C5}, {E5, C6}, {E6, C7}, {E7, C8}, {E8, H8}}},
    {D2, C3, {{A3, A3}, {A5, E5}, {B6, E6}, {C7, F7}, {C8, F8}}},
    {D2, D3, {{H2, H2}, {H3, H3}, {H4, G5}, {A6, H8}}},
    {D2, E3, {{G3, G3}, {C5, G5}, {C6, F6}, {B7, E7}, {B8, E8}}},
    {A3, B2, {{E1, H1}, {E2, H2}, {D3, H3}, {D4, H4}, {D5, H8}}},
    {A3, B3, {{F1, H1}, {F2, H2}, {F3, H3}, {D4, H4}, {D5, H8}}},
    {A3, B4, {{G1, H1}, {G2, H2}, {G3, H3}, {G4, H4}, {D5, H8}}},
    {B3, A2, {{F1, H1}, {F2, H2}, {F3, H3}, {F4, H4}, {E5, H5}, {B6, H8}}},
    {B3, B2, {{G1, H1}, {G2, H2}, {G3, H3}, {G4, H4}, {F5, H5}, {F6, H8}}},
    {B3, C2, {{F1, H1}, {G2, H2}, {E3, H3}, {E4, B5}, {D5, H8}}},
    {B3, A3, {{G1, H1}, {G2, H2}, {G3, H3}, {G4, H4}, {G5, H5}, {F6, H8}}},
    {B3, C3, {{G1, H1}, {G2, H2}, {G3, H3}, {E4, H4}, {C5, H8}}},
    {B3, A4, {{H1, H1}, {H2, H2}, {H3, H3}, {H4, H4}, {H5, H5}, {H6, H6}, {G7, H8}}},
    {B3, B4, {{G1, H1}, {G2, H2}, {G3, H3}, {G4, H4}, {F5, H8}}},
    {B3, C4, {{H1, H1}, {H2, H2}, {H3, H3}, {H4, H4}, {E5, H5}, {C6, H8}}},
    {C3, B2, {{G1, H1}, {G2, H2}, {G3, H3}, {G4, A5}, {C5, H8}}},
    {C3, C2, {{H1, H1}, {H2, H2}, {H3, H3}, {H4, H4}, {G5, H8}}},
    {C3, D2, {{G1, H1}, {H2, H2}, {F3, H3}, {F4, C5}, {E5, H8}}},
    {C3, B3, {{H1, H1}, {H2, H2}, {H3, H3}, {H4, B5}, {H5, H8}}},
    {C3, D3, {{H1, H1}, {H2, H2}, {H3, H3}, {F4, H4}, {D5, H8}}},
    {C3, B4, {{A6, B6}, {A7, H8}}},
    {C3, C4, {{H1, H1}, {H2, H2}, {H3, H3}, {H4, H4}, {G5, H8}}},
    {C3, D4, {{F5, H5}, {D6, H8}}},
    {D3, C2, {{H1, H1}, {H2, A3}, {H3, A4}, {H4, B5}, {D5, H8}}},
    {D3, D2, {{H5, H8}}},
    {D3, E2, {{H1, H1}, {H2, H2}, {G3, H3}, {G4, D5}, {F5, H8}}},
    {D3, C3, {{A4, A4}, {A5, C5}, {A6, H8}}},
    {D3, E3, {{G4, H4}, {E5, H8}}},
    {D3, C4, {{A5, A5}, {A6, C6}, {A7, H8}}},
    {D3, D4, {{H5, H8}}},
    {D3, E4, {{G5, H5}, {E6, H8}}},
    {A4, A3, {{H1, H1}, {H2, H2}, {H3, H3}, {H4, H4}, {H5, H5}, {H6, H6}, {H7, H7}, {H8, H8}}},
    {A4, B3, {{G1, H1}, {G2, H2}, {G3, H3}, {G4, H4}, {E5, H5}, {E6, H8}}},
    {A4, B4, {{H1, H1}, {H2, H2}, {H3, H3}, {H4, H4}, {H5, H5}, {D6, H8}}},
    {A4, A5, {{A7, A7}, {A8, H8}}},
    {A4, B5, {{A7, H8}}},
    {B4, A3, {{H1, H1}, {H2, H2}, {H3, H3}, {H4, H4}, {H5, H5}, {H6, H6}, {G7, H8}}},
    {B4, B3, {{H6, H6}, {G7, H8}}},
    {B4, C3, {{H1, H1}, {H2, H2}, {H3, H3}, {H4, H4}, {E5, H5}, {D6, H8}}},
    {B4, A4, {{G7, H7}, {F8, H8}}},
    {B4, C4, {{D6, H6}, {D7, H8}}},
    {B4, A5, {{H8, H8}}},
    {B4, C5, {{E7, H7}, {E8, H8}}},
    {C4, B3, {{A6, A6}, {A7, H8}}},
    {C4, C3, {{F7, H8}}},
    {C4, D3, {{F5, H5}, {E6, H8}}},
    {C4, B4, {{A6, A6}, {A7, A7}, {H7, H8}}},
    {C4, D4, {{E6, H6}, {E7, H8}}},
    {C4, D5, {{F7, H7}, {F8, H8}}},
    {D4, C3, {{A5, A5}, {A6, B6}, {A7, H8}}},
    {D4, D3, {{A7, A7}, {G7, H8}}},
    {D4, E3, {{G5, H5}, {F6, H8}}},
    {D4, C4, {{A6, B6}, {A7, B7}, {A8, H8}}},
    {D4, E4, {{F6, H6}, {F7, H8}}},
    {D4, C5, {{A7, A7}, {A8, A8}}},
    {D4, D5, {{A8, B8}, {F8, H8}}},
    {D4, E5, {{G7, H7}, {G8, H8}}},
    {A5, B4, {{E7, H8}}},
    {A5, B5, {{A8, H8}}},
    {B5, C4, {{E7, H7}, {E8, H8}}},
    {B5, C5, {{F8, H8}}},
};

namespace {

// Checks one row during compilation. With kingBesidePawn set, the defending king must also touch
// the pawn.
constexpr bool rowIsWellFormed(const DrawnRow& row, bool kingBesidePawn) {
    // File and rank are compared separately because square numbers wrap at the board's edge: h3 is
    // 23 and a4 is 24, yet they lie seven files apart. For pawn a4 (24) and king b5 (33) both gaps
    // are 1.
    int fileGap = (row.king & 7) - (row.pawn & 7), rankGap = (row.king >> 3) - (row.pawn >> 3);
    // Equal squares need their own test, since gaps of 0 and 0 would pass the adjacency test
    // below.
    if ((row.pawn & 7) > 3 || row.king == row.pawn) return false;
    // rookAgainstPawn looks up a placement only after finding the king next to the pawn, so a row
    // breaking this rule could not be reached from there.
    if (kingBesidePawn && (fileGap < -1 || fileGap > 1 || rankGap < -1 || rankGap > 1)) return false;
    bool unused = false;
    for (const SquareRange& range : row.ranges) {
        // Filled slots must come first. Once an empty slot is seen, a later filled one makes the
        // row fail.
        if (range.first == NoSquare) {
            unused = true;
            continue;
        }
        // A reversed range would match no square at all. Order between separate ranges is not
        // compared, and the lookup does not depend on it.
        if (unused || range.first > range.last || range.last > 63) return false;
    }
    // A row without ranges would answer the same as no row, so it is rejected as an incomplete
    // entry.
    return row.ranges[0].first != NoSquare;
}

// If a table has fewer initialisers than its row count, the remaining rows have pawn and king both
// 0, which fails the equal-squares test.
constexpr bool tableIsWellFormed(const DrawnRow* rows, int count, bool kingBesidePawn) {
    for (int i = 0; i < count; ++i) {
        if (!rowIsWellFormed(rows[i], kingBesidePawn)) return false;
        // Each pawn and king pair may occur once, because the lookup stops at the first matching
        // row and would ignore a second.
        for (int j = 0; j < i; ++j)
            if (rows[j].pawn == rows[i].pawn && rows[j].king == rows[i].king) return false;
    }
    return true;
}

static_assert(tableIsWellFormed(QueenPawnDrawn, QueenPawnRowCount, false), "queen table rows");
static_assert(tableIsWellFormed(RookPawnDrawn, RookPawnRowCount, true),
              "rook table rows: pawn on files a-d, its king beside it, ordered ranges");
// Pins a known cell, the fourth range of the first row, so that a shifted row or range stops the
// build.
static_assert(RookPawnDrawn[0].pawn == A2 && RookPawnDrawn[0].ranges[3].first == C4, "first rook row");
static_assert(RookPawnDrawn[RookPawnRowCount - 1].pawn == B5 && RookPawnDrawn[RookPawnRowCount - 1].king == C5,
              "last rook row");

// Squares must already be in the table frame: strong side as White, pawn moving down on files a to
// d. Nothing is mirrored here.
bool isDrawn(const DrawnRow* rows, int count, int pawn, int defendingKing, int strongKing) {
    for (int i = 0; i < count; ++i) {
        const DrawnRow& row = rows[i];
        if (row.pawn != pawn || row.king != defendingKing) continue;
        // Empty slots are tested too, but hold NoSquare at both ends and so match no square on the
        // board.
        for (const SquareRange& range : row.ranges)
            if (strongKing >= range.first && strongKing <= range.last) return true;
        // No other row can have this pair, so the search ends here.
        return false;
    }
    return false;
}

}  // namespace

// With pawn c2 and defending king d1, a strong king on f6 (45) falls in f6-h6 and gives true; on
// e6 (44) it lies in neither range and gives false.
bool queenPawnIsDrawn(int pawn, int defendingKing, int strongKing) {
    return isDrawn(QueenPawnDrawn, QueenPawnRowCount, pawn, defendingKing, strongKing);
}

// With pawn a2 and defending king b3, a strong king on e4 (28) falls in d4-b7 (27 to 49) and gives
// true, while c4 (26) lies just below that range and gives false.
bool rookPawnIsDrawn(int pawn, int defendingKing, int strongKing) {
    return isDrawn(RookPawnDrawn, RookPawnRowCount, pawn, defendingKing, strongKing);
}
