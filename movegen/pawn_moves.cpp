// Moves of one pawn, for the callers that work on a list; the generator
// itself is inline in move_writers.h. En passant is the one move whose
// legality the pins cannot tell, since it empties two squares of a line.
#include "movegen/move_writers.h"

using namespace movegen_detail;

void generatePawnMoves(Board& board, MoveList& list, int from, int pin, const SquareMask* mask, int mode) {
    Move* out = list.moves + list.count;
    const bool quiets = (mode & GenQuiets) != 0;
    if (board.sideToMove == White)
        out = quiets ? pawnMoves<White, true>(board, out, from, pin, mask)
                     : pawnMoves<White, false>(board, out, from, pin, mask);
    else
        out = quiets ? pawnMoves<Black, true>(board, out, from, pin, mask)
                     : pawnMoves<Black, false>(board, out, from, pin, mask);
    list.count = uint32_t(out - list.moves);
}
