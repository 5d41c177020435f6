// Pins of the side to move's pieces against their own king. Only lines on
// which the line counts show an enemy slider of the right kind are scanned.
#include <cstring>

#include "movegen/movegen_private.h"

void scanPin(Board& board, int direction, int sliderType) {
    const int side = board.sideToMove;
    const int candidate = firstOccupied(board.occupied, board.pieceList[side][0], direction);
    if (candidate == NoSquare || pieceColour(board.squares[candidate]) != side) return;
    // Two own pieces on the line shield each other: neither is pinned.
    const int behind = firstOccupied(board.occupied, candidate, direction);
    if (behind == NoSquare) return;
    const int code = board.squares[behind];
    const int type = pieceType(code);
    if (pieceColour(code) != side && (type == Queen || type == sliderType))
        board.pinDirection[board.listIndex[candidate]] = uint8_t(direction);
}

void computePins(Board& board) {
    std::memset(board.pinDirection, NoDirection, sizeof board.pinDirection);
    const int enemy = board.sideToMove ^ 1;
    const int king = board.pieceList[board.sideToMove][0];
    const int queen = makePiece(enemy, Queen), rook = makePiece(enemy, Rook), bishop = makePiece(enemy, Bishop);
    const int rank = rankOf(king), file = fileOf(king);
    if (board.fileCount[queen][file] + board.fileCount[rook][file]) {
        scanPin(board, N, Rook);
        scanPin(board, S, Rook);
    }
    if (board.rankCount[queen][rank] + board.rankCount[rook][rank]) {
        scanPin(board, W, Rook);
        scanPin(board, E, Rook);
    }
    if (board.diagCount[queen][rank + file] + board.diagCount[bishop][rank + file]) {
        scanPin(board, NW, Bishop);
        scanPin(board, SE, Bishop);
    }
    if (board.antiDiagCount[queen][rank - file + 7] + board.antiDiagCount[bishop][rank - file + 7]) {
        scanPin(board, NE, Bishop);
        scanPin(board, SW, Bishop);
    }
}
