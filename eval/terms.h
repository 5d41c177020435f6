// Private to the evaluation: the per-colour sums and the term groups that
// evaluate() adds to them. Every sum is kept from its own colour's point of
// view; evaluate() subtracts Black from White at the end.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/eval.h"

struct EvalSums {
    int32_t base[2];  // material and terms of every phase
    int32_t mg[2];    // middlegame-only terms
    int32_t eg[2];    // endgame-only terms
};

// The phase flags that switch the costlier terms on and off.
struct EvalPhase {
    bool opening;  // non-pawn material of 4000 or more
    bool endgame;  // non-pawn material of 2400 or less
};

constexpr int ownPawn(int colour) { return 8 * colour + 6; }
// The same square seen from the other side of the board (rank mirrored).

// King, queen, rook, bishop and knight terms of every piece.
void addPieceTerms(const Board& board, EvalPhase phase, EvalSums& sums);
// Rooks on doubled, passed, half-open and open files.
void addRookFileTerms(const Board& board, const PawnInfo& pawns, EvalSums& sums);
// Castling rights, king shelter, centre pawns and development.
void addMiddlegameTerms(const Board& board, EvalSums& sums);
