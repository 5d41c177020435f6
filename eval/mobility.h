// Private to the evaluation: slider mobility from the occupancy bitboard,
// without a branch per line. Each line stops at its first piece or at its
// last square, whichever comes first; the last square is added to the
// pieces as a stop, so a line with no piece on it ends there untested, and
// a line that leaves the board at once stops on the slider's own square
// at distance zero. The stop is counted unless an own piece stands there.
#pragma once

#include "board/bitboard.h"
#include "board/board.h"

namespace eval_detail {

// `ownOthers`: the slider's own pieces, the slider itself left out.
template <uint8_t Direction>
inline int lineMobility(Bitboard occupied, Bitboard ownOthers, int square) {
    const Bitboard stops = (RayMask[square][Direction] & occupied) | squareBit(RayEnd[square][Direction]);
    const int stop = DirectionOffset[Direction] > 0 ? lowestSquare(stops) : highestSquare(stops);
    return squareDistance(square, stop) - int((ownOthers >> stop) & 1);
}

inline int rookMobility(Bitboard occupied, Bitboard ownOthers, int square) {
    return lineMobility<N>(occupied, ownOthers, square) + lineMobility<S>(occupied, ownOthers, square) +
           lineMobility<W>(occupied, ownOthers, square) + lineMobility<E>(occupied, ownOthers, square);
}

inline int bishopMobility(Bitboard occupied, Bitboard ownOthers, int square) {
    return lineMobility<NW>(occupied, ownOthers, square) + lineMobility<NE>(occupied, ownOthers, square) +
           lineMobility<SW>(occupied, ownOthers, square) + lineMobility<SE>(occupied, ownOthers, square);
}

// The pieces of one colour, king and pawns included.
inline Bitboard colourBits(const Board& board, int colour) {
    const Bitboard* bits = board.pieceBits + 8 * colour;
    return bits[King] | bits[Queen] | bits[Rook] | bits[Bishop] | bits[Knight] | bits[Pawn];
}

}  // namespace eval_detail
