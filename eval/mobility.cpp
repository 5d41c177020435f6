// Slider mobility: empty squares along each line, plus the first enemy piece
// met, since capturing it is a move too.
#include "eval/eval.h"

#include "board/geometry.h"

namespace {

constexpr uint8_t RookDirections[4] = {N, S, W, E};
constexpr uint8_t BishopDirections[4] = {NW, NE, SW, SE};

int countLine(const Board& board, int colour, int square, uint8_t direction) {
    int count = 0;
    for (int s = Neighbour[square][direction]; s != NoSquare; s = Neighbour[s][direction]) {
        int code = board.squares[s];
        if (code != Empty) return count + (pieceColour(code) != colour ? 1 : 0);
        ++count;
    }
    return count;
}

}  // namespace

int sliderMobility(const Board& board, int sliderType, int colour, int square) {
    const uint8_t* directions = sliderType == Rook ? RookDirections : BishopDirections;
    int count = 0;
    for (int i = 0; i < 4; ++i) count += countLine(board, colour, square, directions[i]);
    return count;
}
