// Slider mobility: empty squares along each line, plus the first enemy piece
// met, since capturing it is a move too.
#include "eval/mobility.h"

#include "eval/eval.h"

int sliderMobility(const Board& board, int sliderType, int colour, int square) {
    using namespace eval_detail;
    const Bitboard ownOthers = colourBits(board, colour) & ~squareBit(square);
    return sliderType == Rook ? rookMobility(board.occupied, ownOthers, square)
                              : bishopMobility(board.occupied, ownOthers, square);
}
