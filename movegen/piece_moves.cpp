// Moves of one knight, bishop, rook or queen, for the callers that work on
// a list; the generators themselves are inline in move_writers.h.
#include "movegen/move_writers.h"

using namespace movegen_detail;

void generatePieceMoves(Board& board, MoveList& list, int from, const SquareMask* mask, bool capturesOnly) {
    Move* out = list.moves + list.count;
    out = capturesOnly ? pieceMoves<false>(board, out, from, mask) : pieceMoves<true>(board, out, from, mask);
    list.count = uint32_t(out - list.moves);
}
