// Board construction and the field-by-field position copy.

#include <cstring>

#include "board/board.h"

void initBoard(Board& board) {
    // No position yet, but the lists get defined values so that a copy of an
    // unset Board never reads indeterminate bytes.
    std::memset(board.listIndex, 0, sizeof board.listIndex);
    std::memset(board.pieceList, 0, sizeof board.pieceList);
    std::memset(board.pinDirection, 0, sizeof board.pinDirection);
    board.squares[64] = Empty;
    // A lookup through NoSquare reads this slot, so it must stay 0 for a step off the board to
    // find no piece.
    board.squares[65] = 0;
    // All three bitboard groups start empty together, since the primitives only set, clear or flip
    // single bits in them and would carry stale ones along.
    board.occupied = 0;
    std::memset(board.pieceBits, 0, sizeof board.pieceBits);
    board.colourBits[White] = board.colourBits[Black] = 0;
    // Frees the scratch list, so a reference from an earlier ownMoveList call is no longer valid.
    board.ownMoves.reset();
}

// Later calls return the same list with whatever its last user left in it; the count is zeroed
// only on creation.
MoveList& ownMoveList(Board& board) {
    if (!board.ownMoves) {
        board.ownMoves.reset(new MoveList);
        board.ownMoves->count = 0;
    }
    return *board.ownMoves;
}

// The unique_ptr member rules out plain assignment, so a field added to Board must be added here
// by hand. The two boards must be distinct, as memcpy does not allow overlap. The destination
// keeps its old pin directions, which need not fit the copied position.
void copyPosition(Board& destination, const Board& source) {
    std::memcpy(destination.squares, source.squares, sizeof source.squares);
    std::memcpy(destination.pieceCount, source.pieceCount, sizeof source.pieceCount);
    std::memcpy(destination.codeCount, source.codeCount, sizeof source.codeCount);
    std::memcpy(destination.listIndex, source.listIndex, sizeof source.listIndex);
    std::memcpy(destination.pieceList, source.pieceList, sizeof source.pieceList);
    std::memcpy(destination.rankCount, source.rankCount, sizeof source.rankCount);
    std::memcpy(destination.fileCount, source.fileCount, sizeof source.fileCount);
    std::memcpy(destination.diagCount, source.diagCount, sizeof source.diagCount);
    std::memcpy(destination.antiDiagCount, source.antiDiagCount, sizeof source.antiDiagCount);
    std::memcpy(destination.colourCount, source.colourCount, sizeof source.colourCount);
    destination.epSquare = source.epSquare;
    destination.sideToMove = source.sideToMove;
    destination.halfMoveClock = source.halfMoveClock;
    destination.plyNumber = source.plyNumber;
    destination.castlingRights = source.castlingRights;
    destination.key = source.key;
    destination.pawnKey = source.pawnKey;
    destination.occupied = source.occupied;
    std::memcpy(destination.pieceBits, source.pieceBits, sizeof source.pieceBits);
    std::memcpy(destination.colourBits, source.colourBits, sizeof source.colourBits);
}
