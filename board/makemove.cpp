// Making and unmaking moves.
//
// The undo data lives in the Move record itself, so the search keeps no
// undo stack. Both directions restore the exact piece-list slots, because
// list order feeds move order and with it the node counts of the search.

#include <cassert>

#include "board/board.h"

namespace {

#ifdef TAVRIK_CHECK_BOARD
void assertConsistent(const Board& board) { assert(boardIsConsistent(board)); }
#else
void assertConsistent(const Board&) {}
#endif

// Clearing masks by square for the castling rights a move from or onto that
// square ends: a rook leaving its corner, or being taken there.
constexpr uint8_t cornerRight(int square) {
    return square == 0    ? WhiteQueenside
           : square == 7  ? WhiteKingside
           : square == 56 ? BlackQueenside
           : square == 63 ? BlackKingside
                          : 0;
}

constexpr uint8_t BothRights[2] = {WhiteQueenside | WhiteKingside, BlackQueenside | BlackKingside};

// Moves the castling rook, keeping its list slot.
void shiftRook(Board& board, int colour, int from, int to) {
    uint8_t index = board.listIndex[from];
    board.listIndex[to] = index;
    board.pieceList[colour][index] = uint8_t(to);
    int rook = makePiece(colour, Rook);
    removePiece(board, rook, from);
    placePiece(board, rook, to);
}

bool isCastling(int piece, int from, int to) {
    return pieceType(piece) == King && fileOf(from) == 4 && (fileOf(to) == 6 || fileOf(to) == 2);
}

// The rook's squares before and after castling onto `kingTo`.
void castlingRookSquares(int kingTo, int& rookFrom, int& rookTo) {
    bool kingside = fileOf(kingTo) == 6;
    rookFrom = kingside ? kingTo + 1 : kingTo - 2;
    rookTo = kingside ? kingTo - 1 : kingTo + 1;
}

void takeCaptured(Board& board, Move& move, int enemy) {
    move.capturedIndex = board.listIndex[move.capturedSquare];
    uint32_t last = --board.pieceCount[enemy];
    // The last entry fills the gap, so a capture costs no shifting.
    uint8_t filler = board.pieceList[enemy][last];
    board.listIndex[filler] = move.capturedIndex;
    board.pieceList[enemy][move.capturedIndex] = filler;
    --board.codeCount[move.capturedPiece];
    board.halfMoveClock = 0;
    removePiece(board, move.capturedPiece, move.capturedSquare);
}

void restoreCapturedSlot(Board& board, const Move& move, int enemy) {
    uint32_t last = board.pieceCount[enemy];
    uint8_t filler = board.pieceList[enemy][move.capturedIndex];
    board.listIndex[filler] = uint8_t(last);
    board.listIndex[move.capturedSquare] = move.capturedIndex;
    board.pieceList[enemy][last] = filler;
    board.pieceList[enemy][move.capturedIndex] = move.capturedSquare;
    ++board.codeCount[move.capturedPiece];
    board.pieceCount[enemy] = last + 1;
}

void changePiece(Board& board, int oldCode, int newCode, int square) {
    --board.codeCount[oldCode];
    removePiece(board, oldCode, square);
    ++board.codeCount[newCode];
    placePiece(board, newCode, square);
}

void updateCastlingRights(Board& board, int piece, int mover, int from, int to) {
    if (pieceType(piece) == King) board.castlingRights &= uint8_t(~BothRights[mover]);
    // Only the own corner counts for `from`, only the enemy's for `to`.
    uint8_t lost = uint8_t((cornerRight(from) & BothRights[mover]) | (cornerRight(to) & BothRights[mover ^ 1]));
    board.castlingRights &= uint8_t(~lost);
}

bool enemyPawnBeside(const Board& board, int square, int enemy) {
    int pawn = makePiece(enemy, Pawn);
    // Off the board the neighbour is NoSquare, whose slot holds 0.
    return board.squares[Neighbour[square][W]] == pawn || board.squares[Neighbour[square][E]] == pawn;
}

// A double step offers en passant only when an enemy pawn could take.
void noteDoubleStep(Board& board, int mover, int from, int to) {
    int startRank = mover == White ? 1 : 6;
    int step = mover == White ? N : S;
    if (rankOf(from) != startRank || to != Neighbour[Neighbour[from][step]][step]) return;
    if (enemyPawnBeside(board, to, mover ^ 1)) board.epSquare = Neighbour[from][step];
}

}  // namespace

void makeMove(Board& board, Move& move) {
    int piece = board.squares[move.from];
    int mover = board.sideToMove, enemy = mover ^ 1;

    move.pieceIndex = board.listIndex[move.from];
    move.capturedPiece = board.squares[move.to];
    move.capturedSquare = move.to;
    move.savedCastling = board.castlingRights;
    move.savedEpSquare = board.epSquare;
    move.savedHalfMoveClock = board.halfMoveClock;
    ++board.halfMoveClock;
    ++board.plyNumber;

    // A diagonal pawn move onto an empty square can only be en passant.
    if (pieceType(piece) == Pawn && move.capturedPiece == Empty && fileOf(move.to) != fileOf(move.from)) {
        move.capturedSquare = uint8_t(mover == White ? move.to - 8 : move.to + 8);
        move.capturedPiece = makePiece(enemy, Pawn);
    }
    if (move.capturedPiece != Empty) takeCaptured(board, move, enemy);

    if (move.promotion != Empty) {
        int promoted = makePiece(mover, move.promotion);
        changePiece(board, piece, promoted, move.from);
        piece = promoted;
    }

    board.pieceList[mover][move.pieceIndex] = move.to;
    board.listIndex[move.to] = move.pieceIndex;
    removePiece(board, piece, move.from);
    placePiece(board, piece, move.to);

    if (isCastling(piece, move.from, move.to)) {
        int rookFrom, rookTo;
        castlingRookSquares(move.to, rookFrom, rookTo);
        shiftRook(board, mover, rookFrom, rookTo);
    }
    if (board.castlingRights != 0) updateCastlingRights(board, piece, mover, move.from, move.to);

    board.epSquare = NoSquare;
    if (pieceType(piece) == Pawn) noteDoubleStep(board, mover, move.from, move.to);
    // A promotion is a pawn move too, so it restarts the fifty-move count.
    if (pieceType(piece) == Pawn || move.promotion != Empty) board.halfMoveClock = 0;
    board.sideToMove = uint8_t(enemy);
    // Debug builds recount everything, so a bookkeeping slip shows at the
    // move that made it rather than many nodes later.
    assertConsistent(board);
}

void unmakeMove(Board& board, Move& move) {
    int piece = board.squares[move.to];
    board.epSquare = move.savedEpSquare;
    board.castlingRights = move.savedCastling;
    board.halfMoveClock = move.savedHalfMoveClock;
    --board.plyNumber;
    int mover = board.sideToMove ^ 1, enemy = mover ^ 1;
    board.sideToMove = uint8_t(mover);
    move.pieceIndex = board.listIndex[move.to];

    if (move.capturedPiece != Empty) restoreCapturedSlot(board, move, enemy);

    if (move.promotion != Empty) {
        int pawn = makePiece(mover, Pawn);
        changePiece(board, piece, pawn, move.to);
        piece = pawn;
    }

    board.pieceList[mover][move.pieceIndex] = move.from;
    board.listIndex[move.from] = move.pieceIndex;
    removePiece(board, piece, move.to);
    placePiece(board, piece, move.from);

    if (move.capturedPiece != Empty) placePiece(board, move.capturedPiece, move.capturedSquare);

    if (isCastling(piece, move.from, move.to)) {
        int rookFrom, rookTo;
        castlingRookSquares(move.to, rookFrom, rookTo);
        shiftRook(board, mover, rookTo, rookFrom);
    }
    assertConsistent(board);
}
