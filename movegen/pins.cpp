// Pins of the side to move's pieces against their own king: an enemy
// slider of the right kind on one of the king's lines with exactly one
// piece between, and that piece the king's own.
#include <cstring>

#include "movegen/movegen_private.h"

void computePins(Board& board) {
    std::memset(board.pinDirection, NoDirection, sizeof board.pinDirection);
    const int side = board.sideToMove;
    const int king = board.pieceList[side][0];
    const Bitboard* enemy = board.pieceBits + 8 * (side ^ 1);
    Bitboard pinners =
        (StraightLines[king] & (enemy[Queen] | enemy[Rook])) | (DiagonalLines[king] & (enemy[Queen] | enemy[Bishop]));
    while (pinners != 0) {
        const int pinner = takeLowest(pinners);
        const int direction = DirectionBetween[king][pinner];
        const Bitboard between = squaresBetween(king, pinner, direction) & board.occupied;
        // Two pieces on the line shield each other: neither is pinned.
        if ((between & board.colourBits[side]) == 0 || (between & (between - 1)) != 0) continue;
        board.pinDirection[board.listIndex[lowestSquare(between)]] = uint8_t(direction);
    }
}
