// Moves of one pawn, for the callers that work on a list; the generator
// itself is inline in move_writers.h. En passant is the one move whose
// legality the pins cannot tell, since it empties two squares of a line.
#include "movegen/move_writers.h"

using namespace movegen_detail;

// Plays the capture on the squares alone and asks whether the own king is
// then attacked. The capturing pawn must stand on the target during the
// test: it may itself block the line that the two vanished pawns opened.
bool movegen_detail::enPassantExposesKing(Board& board, int from, int target, int victim) {
    const uint8_t pawn = board.squares[from], victimCode = board.squares[victim];
    editSquare(board, from, Empty);
    editSquare(board, victim, Empty);
    editSquare(board, target, pawn);
    const bool exposed = isInCheck(board);
    editSquare(board, target, Empty);
    editSquare(board, victim, victimCode);
    editSquare(board, from, pawn);
    return exposed;
}

void generatePawnMoves(Board& board, MoveList& list, int from, int pin, const SquareMask* mask, int mode) {
    Move* out = list.moves + list.count;
    const bool quiets = (mode & GenQuiets) != 0;
    if (board.sideToMove == White)
        out = quiets ? pawnMoves<White, true>(board, out, from, pin, mask) : pawnMoves<White, false>(board, out, from, pin, mask);
    else
        out = quiets ? pawnMoves<Black, true>(board, out, from, pin, mask) : pawnMoves<Black, false>(board, out, from, pin, mask);
    list.count = uint32_t(out - list.moves);
}
