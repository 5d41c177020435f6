// The king and pawn against king ending, solved.
//
// Rules of thumb for this ending go wrong in hundreds of placements, so it
// is solved outright by retrograde analysis, once, the first time a rule
// asks. Squares are in the pawn side's frame (the pawn moves up the board)
// with the pawn on files a to d; the other wing is its mirror image.
#pragma once

#include <cstdint>

constexpr int KingPawnPawnSquares = 24;  // files a to d, ranks 2 to 7

struct KingPawnTable {
    // wins[pawn side to move ? 0 : 1][pawn square index][strong king]: the
    // defending king squares from which the pawn's side wins.
    uint64_t wins[2][KingPawnPawnSquares][64];
};

// Fills the table. The search uses the shared copy below; this is for
// measuring what that copy costs.
void solveKingPawn(KingPawnTable& table);

// The shared table, solved on first use.
const KingPawnTable& kingPawnTable();

// Whether the pawn's side wins. The pawn stands on files a to d and ranks 2
// to 7; placements that cannot occur in a game (kings adjacent, the side
// not to move in check) read as no win.
bool kingPawnWins(const KingPawnTable& table, bool strongToMove, int strongKing, int pawn, int defender);
