// The Polyglot key of a position, computed from scratch: the engine's own
// incremental keys are 32-bit and differently made, and a book probe is rare
// enough that walking the 64 squares costs nothing that matters.
#include "board/board.h"
#include "book/book.h"
#include "book/polyglot_keys.h"

namespace {

// The format numbers piece kinds pawn, knight, bishop, rook, queen, king,
// black before white; the engine's types run king first.
constexpr int FormatTypeOf[8] = {-1, 5, 4, 3, 2, 1, 0, -1};

uint64_t pieceKey(int code, int square) {
    int kind = 2 * FormatTypeOf[pieceType(code)] + (pieceColour(code) == White ? 1 : 0);
    return polyglot::RandomKeys[polyglot::PieceKeys + 64 * kind + square];
}

uint64_t castlingKey(uint8_t rights) {
    constexpr uint8_t FormatOrder[4] = {WhiteKingside, WhiteQueenside, BlackKingside, BlackQueenside};
    uint64_t key = 0;
    for (int i = 0; i < 4; ++i)
        if (rights & FormatOrder[i]) key ^= polyglot::RandomKeys[polyglot::CastlingKeys + i];
    return key;
}

// The format counts the en-passant file only when a pawn of the side to
// move stands beside the pawn that just made its double step, whether or not
// the capture would be legal. A FEN may name the square without such a pawn.
bool enPassantCounts(const Board& board) {
    if (board.epSquare == NoSquare) return false;
    int mover = board.sideToMove;
    int doubleStepped = board.epSquare + (mover == White ? -8 : 8);
    int pawn = makePiece(mover, Pawn);
    return board.squares[Neighbour[doubleStepped][W]] == pawn || board.squares[Neighbour[doubleStepped][E]] == pawn;
}

}  // namespace

uint64_t polyglotKey(const Board& board) {
    uint64_t key = 0;
    for (int square = 0; square < 64; ++square) {
        int code = board.squares[square];
        if (code != Empty) key ^= pieceKey(code, square);
    }
    key ^= castlingKey(board.castlingRights);
    if (enPassantCounts(board)) key ^= polyglot::RandomKeys[polyglot::EnPassantKeys + fileOf(board.epSquare)];
    if (board.sideToMove == White) key ^= polyglot::RandomKeys[polyglot::TurnKey];
    return key;
}
