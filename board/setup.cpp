// Putting a position on the Board: clearing it, the initial position,
// adding pieces one at a time, and the printed diagram.

#include <cstring>

#include "board/board.h"

namespace {

// Piece-list index of each back-rank piece: the king first, then the rest
// from the a-file to the h-file; move generation visits pieces in this order.
constexpr uint8_t BackRankIndex[8] = {1, 2, 3, 4, 0, 5, 6, 7};
// Pawns follow the eight back-rank pieces, so the a-pawn takes index 8 and the h-pawn 15.
constexpr uint8_t FirstPawnIndex = 8;

static_assert(BackRank[4] == King && BackRankIndex[4] == 0, "the king heads the list");

// Writes both directions of the mapping, since makeMove finds a piece's slot through listIndex and
// then updates pieceList there. The piece count is left to the caller.
void enterInList(Board& board, int colour, int square, int index) {
    board.pieceList[colour][index] = uint8_t(square);
    board.listIndex[square] = uint8_t(index);
}

// Needs a cleared board, because codeCount is incremented rather than set.
void setUpSide(Board& board, int colour) {
    int backRank = colour == White ? 0 : 7, pawnRank = colour == White ? 1 : 6;
    for (int file = 0; file < 8; ++file) {
        int square = makeSquare(file, backRank);
        placePiece(board, makePiece(colour, BackRank[file]), square);
        // List order differs from file order: the queen on file 3 gets index 4, the king on file 4
        // index 0.
        enterInList(board, colour, square, BackRankIndex[file]);
        ++board.codeCount[makePiece(colour, BackRank[file])];
    }
    for (int file = 0; file < 8; ++file) {
        int square = makeSquare(file, pawnRank);
        placePiece(board, makePiece(colour, Pawn), square);
        enterInList(board, colour, square, FirstPawnIndex + file);
        ++board.codeCount[makePiece(colour, Pawn)];
    }
    board.pieceCount[colour] = 16;
}

}  // namespace

// Leaves sideToMove, pieceList and listIndex as they were; with both piece counts at 0, old list
// entries no longer count.
void clearBoard(Board& board) {
    std::memset(board.squares, Empty, 64);
    // The slot for NoSquare holds 0, which matches no piece code, so neighbour look-ups off the
    // board find nothing.
    board.squares[65] = 0;
    std::memset(board.codeCount, 0, sizeof board.codeCount);
    std::memset(board.rankCount, 0, sizeof board.rankCount);
    std::memset(board.fileCount, 0, sizeof board.fileCount);
    std::memset(board.diagCount, 0, sizeof board.diagCount);
    std::memset(board.antiDiagCount, 0, sizeof board.antiDiagCount);
    std::memset(board.colourCount, 0, sizeof board.colourCount);
    board.pieceCount[White] = board.pieceCount[Black] = 0;
    board.epSquare = NoSquare;
    board.castlingRights = 0;
    board.halfMoveClock = 0;
    board.plyNumber = 0;
    board.key = 0;
    board.pawnKey = 0;
    board.occupied = 0;
    std::memset(board.pieceBits, 0, sizeof board.pieceBits);
    board.colourBits[White] = board.colourBits[Black] = 0;
}

void setStartPosition(Board& board) {
    clearBoard(board);
    setUpSide(board, White);
    setUpSide(board, Black);
    board.castlingRights = WhiteQueenside | WhiteKingside | BlackQueenside | BlackKingside;
    board.epSquare = NoSquare;
    board.sideToMove = White;
    board.plyNumber = 0;
    board.halfMoveClock = 0;
    board.squares[65] = 0;
    // These constants cover piece placement only; castling rights and side to move do not enter
    // them.
    board.key = StartKey;
    board.pawnKey = StartPawnKey;
}

// Returns 0 on success. Both refusals, a full side or a second king, come before the first write,
// so the board is then unchanged. The square must be empty.
uint16_t addPiece(Board& board, int code, int square) {
    int colour = pieceColour(code);
    uint32_t count = board.pieceCount[colour];
    if (count >= 16) return ERROR_PIECE_COUNT;
    if (pieceType(code) == King) {
        if (board.codeCount[code] != 0) return ERROR_PIECE_COUNT;
        // The king always heads the list: whoever held index 0 moves to the end.
        if (count > 0) enterInList(board, colour, board.pieceList[colour][0], count);
        // With three pieces listed, the one at index 0 has just moved to index 3, freeing 0 for
        // the king.
        enterInList(board, colour, square, 0);
    } else {
        enterInList(board, colour, square, count);
    }
    board.pieceCount[colour] = count + 1;
    ++board.codeCount[code];
    placePiece(board, code, square);
    return 0;
}

// Prints rank 8 first, with White's pieces in capitals and empty squares (code 7) as dots.
void printBoard(const Board& board, FILE* stream) {
    for (int rank = 7; rank >= 0; --rank) {
        std::fputs("   ", stream);
        for (int file = 0; file < 8; ++file) {
            std::fputc(PieceChars[board.squares[makeSquare(file, rank)]], stream);
            std::fputc(' ', stream);
        }
        std::fputc('\n', stream);
    }
}
