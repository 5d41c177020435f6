// Building blocks of move generation, shared by the movegen files only.
//
// All of them append to a caller's list without testing its capacity and
// write only the fields generation owns (moving piece, squares, captured
// piece, promotion). A null mask allows every target; masks appear only
// while evading a check.
#pragma once

#include <cassert>

#include "movegen/movegen.h"

// Colour of a square's content: 0 White, 1 Black, 2 empty, 3 for the
// off-board code 0 and the unused codes, so that no look-up through NoSquare
// ever reads as a piece or as an empty square.
constexpr uint8_t ContentColour[16] = {3, 0, 0, 0, 0, 0, 0, 2, 3, 1, 1, 1, 1, 1, 1, 3};
constexpr uint8_t EmptyColour = 2;
static_assert(ContentColour[Empty] == EmptyColour && ContentColour[makePiece(Black, Pawn)] == Black, "content colours");

inline bool inMask(const SquareMask* mask, int square) {
    return mask == nullptr || ((mask->word[square >> 5] >> (square & 31)) & 1) != 0;
}

inline void addToMask(SquareMask& mask, int square) { mask.word[square >> 5] |= uint32_t(1) << (square & 31); }

inline void appendMove(MoveList& list, int piece, int from, int to, int captured, int promotion) {
    assert(list.count < MaxMoves);
    Move& move = list.moves[list.count++];
    move.movingPiece = uint8_t(piece);
    move.from = uint8_t(from);
    move.to = uint8_t(to);
    move.capturedPiece = uint8_t(captured);
    move.promotion = uint8_t(promotion);
}

// The square of the pawn an en-passant capture onto `target` removes.
inline int enPassantVictimSquare(int side, int target) { return side == White ? target - 8 : target + 8; }

// Whether the nearest piece of `occupied` from `square` in `Direction` is
// one of `sliders`.
template <int Direction>
inline bool sliderNearest(Bitboard occupied, int square, Bitboard sliders) {
    const Bitboard hits = RayMask[square][Direction] & occupied;
    if ((hits & sliders) == 0) return false;
    const int nearest = DirectionOffset[Direction] > 0 ? lowestSquare(hits) : highestSquare(hits);
    return ((sliders >> nearest) & 1) != 0;
}

// True when a piece of `colour` other than its king attacks the square, the
// lines being blocked by `occupied` rather than by the Board's occupancy:
// a king step passes the occupancy without the king, so that a slider
// checking along a line also covers the square behind the king. Pieces on
// `square` itself never count, so a piece the step would take does not
// need lifting.
inline bool attackedThrough(const Board& board, int colour, int square, Bitboard occupied) {
    const Bitboard* bits = board.pieceBits + 8 * colour;
    if ((PawnAttacks[colour ^ 1][square] & bits[Pawn]) != 0 || (KnightMask[square] & bits[Knight]) != 0) return true;
    const Bitboard straight = bits[Queen] | bits[Rook];
    if ((StraightLines[square] & straight) != 0 &&
        (sliderNearest<N>(occupied, square, straight) || sliderNearest<S>(occupied, square, straight) ||
         sliderNearest<W>(occupied, square, straight) || sliderNearest<E>(occupied, square, straight)))
        return true;
    const Bitboard diagonal = bits[Queen] | bits[Bishop];
    return (DiagonalLines[square] & diagonal) != 0 &&
           (sliderNearest<NW>(occupied, square, diagonal) || sliderNearest<SW>(occupied, square, diagonal) ||
            sliderNearest<NE>(occupied, square, diagonal) || sliderNearest<SE>(occupied, square, diagonal));
}

// True when a piece of `colour` other than its king attacks the square; used
// where only the yes/no answer matters.
inline bool squareAttacked(const Board& board, int colour, int square) {
    return attackedThrough(board, colour, square, board.occupied);
}

void generatePieceMoves(Board& board, MoveList& list, int from, const SquareMask* mask, bool capturesOnly);
void generatePawnMoves(Board& board, MoveList& list, int from, int pin, const SquareMask* mask, int mode);
void generateKingMoves(Board& board, MoveList& list, int mode);
void generateCastling(Board& board, MoveList& list);
