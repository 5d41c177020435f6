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

// The castling right a move from or onto each square ends: a rook leaving
// its corner, or being taken there.
struct CornerTable {
    uint8_t rights[64];
};

constexpr CornerTable buildCornerRights() {
    CornerTable t{};
    t.rights[0] = WhiteQueenside;
    t.rights[7] = WhiteKingside;
    t.rights[56] = BlackQueenside;
    t.rights[63] = BlackKingside;
    return t;
}

constexpr CornerTable CornerRights = buildCornerRights();

constexpr uint8_t BothRights[2] = {WhiteQueenside | WhiteKingside, BlackQueenside | BlackKingside};

// Castling and promotion are rare: kept out of line, their code does not
// crowd the registers of the common path in make and unmake.

// Moves the castling rook, keeping its list slot.
__attribute__((noinline)) void shiftRook(Board& board, int colour, int from, int to) {
    uint8_t index = board.listIndex[from];
    board.listIndex[to] = index;
    board.pieceList[colour][index] = uint8_t(to);
    movePiece(board, makePiece(colour, Rook), from, to);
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

// Takes the piece off its square and its list; returns the slot it held.
uint8_t takeCaptured(Board& board, int enemy, int captured, int square) {
    const uint8_t index = board.listIndex[square];
    uint32_t last = --board.pieceCount[enemy];
    // The last entry fills the gap, so a capture costs no shifting.
    uint8_t filler = board.pieceList[enemy][last];
    board.listIndex[filler] = index;
    board.pieceList[enemy][index] = filler;
    --board.codeCount[captured];
    removePiece(board, captured, square);
    return index;
}

void restoreCapturedSlot(Board& board, int enemy, int captured, int square, uint8_t index) {
    uint32_t last = board.pieceCount[enemy];
    uint8_t filler = board.pieceList[enemy][index];
    board.listIndex[filler] = uint8_t(last);
    board.listIndex[square] = index;
    board.pieceList[enemy][last] = filler;
    board.pieceList[enemy][index] = uint8_t(square);
    ++board.codeCount[captured];
    board.pieceCount[enemy] = last + 1;
}

__attribute__((noinline)) void changePiece(Board& board, int oldCode, int newCode, int square) {
    --board.codeCount[oldCode];
    removePiece(board, oldCode, square);
    ++board.codeCount[newCode];
    placePiece(board, newCode, square);
}

void updateCastlingRights(Board& board, int piece, int mover, int from, int to) {
    if (pieceType(piece) == King) board.castlingRights &= uint8_t(~BothRights[mover]);
    // Only the own corner counts for `from`, only the enemy's for `to`.
    uint8_t lost =
        uint8_t((CornerRights.rights[from] & BothRights[mover]) | (CornerRights.rights[to] & BothRights[mover ^ 1]));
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

// The Move's fields are read into locals first: the Board's tables are
// bytes, and every store to them could otherwise change the Move for all
// the compiler knows.
void makeMove(Board& board, Move& move) {
    const int from = move.from, to = move.to, promotion = move.promotion;
    const int mover = board.sideToMove, enemy = mover ^ 1;
    int piece = board.squares[from];
    int captured = board.squares[to];
    int capturedSquare = to;
    const uint8_t index = board.listIndex[from];
    const uint8_t rights = board.castlingRights;
    const uint16_t clock = board.halfMoveClock;
    move.pieceIndex = index;
    move.savedCastling = rights;
    move.savedEpSquare = board.epSquare;
    move.savedHalfMoveClock = clock;
    ++board.plyNumber;

    // A diagonal pawn move onto an empty square can only be en passant.
    if (pieceType(piece) == Pawn && captured == Empty && fileOf(to) != fileOf(from)) {
        capturedSquare = mover == White ? to - 8 : to + 8;
        captured = makePiece(enemy, Pawn);
    }
    move.capturedPiece = uint8_t(captured);
    move.capturedSquare = uint8_t(capturedSquare);
    if (captured != Empty) move.capturedIndex = takeCaptured(board, enemy, captured, capturedSquare);

    if (promotion != Empty) {
        int promoted = makePiece(mover, promotion);
        changePiece(board, piece, promoted, from);
        piece = promoted;
    }

    board.pieceList[mover][index] = uint8_t(to);
    board.listIndex[to] = index;
    movePiece(board, piece, from, to);

    if (isCastling(piece, from, to)) {
        int rookFrom, rookTo;
        castlingRookSquares(to, rookFrom, rookTo);
        shiftRook(board, mover, rookFrom, rookTo);
    }
    if (rights != 0) updateCastlingRights(board, piece, mover, from, to);

    board.epSquare = NoSquare;
    if (pieceType(piece) == Pawn) noteDoubleStep(board, mover, from, to);
    // A capture and a pawn move restart the fifty-move count; a promotion
    // is a pawn move too.
    const bool resets = captured != Empty || pieceType(piece) == Pawn || promotion != Empty;
    board.halfMoveClock = resets ? uint16_t(0) : uint16_t(clock + 1);
    board.sideToMove = uint8_t(enemy);
    // Debug builds recount everything, so a bookkeeping slip shows at the
    // move that made it rather than many nodes later.
    assertConsistent(board);
}

void unmakeMove(Board& board, Move& move) {
    const int from = move.from, to = move.to, captured = move.capturedPiece, capturedSquare = move.capturedSquare;
    const int mover = board.sideToMove ^ 1, enemy = mover ^ 1;
    int piece = board.squares[to];
    board.epSquare = move.savedEpSquare;
    board.castlingRights = move.savedCastling;
    board.halfMoveClock = move.savedHalfMoveClock;
    --board.plyNumber;
    board.sideToMove = uint8_t(mover);
    const uint8_t index = board.listIndex[to];
    move.pieceIndex = index;

    if (captured != Empty) restoreCapturedSlot(board, enemy, captured, capturedSquare, move.capturedIndex);

    if (move.promotion != Empty) {
        int pawn = makePiece(mover, Pawn);
        changePiece(board, piece, pawn, to);
        piece = pawn;
    }

    board.pieceList[mover][index] = uint8_t(from);
    board.listIndex[from] = index;
    movePiece(board, piece, to, from);

    if (captured != Empty) placePiece(board, captured, capturedSquare);

    if (isCastling(piece, from, to)) {
        int rookFrom, rookTo;
        castlingRookSquares(to, rookFrom, rookTo);
        shiftRook(board, mover, rookTo, rookFrom);
    }
    assertConsistent(board);
}
