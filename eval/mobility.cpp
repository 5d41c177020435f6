// Slider mobility: empty squares along each line, plus the first enemy piece
// met, since capturing it is a move too.
#include "eval/eval.h"

#include "board/bitboard.h"

namespace {

constexpr uint8_t RookDirections[4] = {N, S, W, E};
constexpr uint8_t BishopDirections[4] = {NW, NE, SW, SE};

int countLine(const Board& board, int colour, int square, uint8_t direction) {
    const int blocker = firstOccupied(board.occupied, square, direction);
    if (blocker == NoSquare) return squareDistance(square, RayEnd[square][direction]);
    return squareDistance(square, blocker) - 1 + (pieceColour(board.squares[blocker]) != colour ? 1 : 0);
}

}  // namespace

int sliderMobility(const Board& board, int sliderType, int colour, int square) {
    const uint8_t* directions = sliderType == Rook ? RookDirections : BishopDirections;
    int count = 0;
    for (int i = 0; i < 4; ++i) count += countLine(board, colour, square, directions[i]);
    return count;
}
