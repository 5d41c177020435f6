// Reading a position from FEN text, and the plausibility test it ends with.
//
// Every fault gives ERROR_INVALID_FEN and leaves a half-built Board that the
// caller discards; callers read into a fresh Board and copy on success.

#include <cstdint>

#include "notation/notation.h"
#include "base/text.h"
#include "movegen/movegen.h"

namespace {

// Piece code of a FEN letter, Empty for every other character.
constexpr uint8_t pieceOfChar(char c) {
    switch (c) {
    case 'K': return makePiece(White, King);
    case 'Q': return makePiece(White, Queen);
    case 'R': return makePiece(White, Rook);
    case 'B': return makePiece(White, Bishop);
    case 'N': return makePiece(White, Knight);
    case 'P': return makePiece(White, Pawn);
    case 'k': return makePiece(Black, King);
    case 'q': return makePiece(Black, Queen);
    case 'r': return makePiece(Black, Rook);
    case 'b': return makePiece(Black, Bishop);
    case 'n': return makePiece(Black, Knight);
    case 'p': return makePiece(Black, Pawn);
    default: return Empty;
    }
}

// FEN lists the squares from a8 along each rank down to h1.
constexpr int squareOfFenIndex(int i) { return (7 - i / 8) * 8 + i % 8; }

static_assert(squareOfFenIndex(0) == 56 && squareOfFenIndex(7) == 63 && squareOfFenIndex(63) == 7, "FEN order");
static_assert(pieceOfChar('q') == 10 && pieceOfChar('x') == Empty && pieceOfChar('1') == Empty, "FEN letters");

// Reads the placement field; returns the text after it, or null on a fault.
const char* readPlacement(Board& board, const char* p) {
    int i = 0;
    while (i <= 63) {
        char c = *p++;
        if (c == '/') {
            if (i % 8 != 0) return nullptr;
        } else if (c >= '1' && c <= '8') {
            i += c - '0';
        } else {
            uint8_t code = pieceOfChar(c);
            if (code == Empty || addPiece(board, code, squareOfFenIndex(i)) != 0) return nullptr;
            ++i;
        }
    }
    return p;
}

bool standsOn(const Board& board, int colour, int type, int square) {
    return board.squares[square] == makePiece(colour, type);
}

// The rights whose king and rook stand at home. With no castling field
// these are the rights; with one they bound it, since a right whose king
// or rook has left home was lost, and keeping it would let the king castle
// with a rook that only came back to its corner later.
uint8_t inferredCastling(const Board& board) {
    uint8_t rights = 0;
    if (standsOn(board, White, King, 4)) {
        if (standsOn(board, White, Rook, 0)) rights |= WhiteQueenside;
        if (standsOn(board, White, Rook, 7)) rights |= WhiteKingside;
    }
    if (standsOn(board, Black, King, 60)) {
        if (standsOn(board, Black, Rook, 56)) rights |= BlackQueenside;
        if (standsOn(board, Black, Rook, 63)) rights |= BlackKingside;
    }
    return rights;
}

// Reads a castling run up to a blank or the end; null on a stray letter.
const char* readCastling(Board& board, const char* p) {
    for (; *p != 0 && !isBlank(*p); ++p) {
        switch (*p) {
        case 'K': board.castlingRights |= WhiteKingside; break;
        case 'Q': board.castlingRights |= WhiteQueenside; break;
        case 'k': board.castlingRights |= BlackKingside; break;
        case 'q': board.castlingRights |= BlackQueenside; break;
        default: return nullptr;
        }
    }
    return p;
}

// An en-passant square is only believable when the pawn that just made its
// double step is there: otherwise a later diagonal pawn move onto it would
// "capture" a pawn that does not exist and corrupt the Board.
bool epSquareIsConsistent(const Board& board, int square) {
    int mover = board.sideToMove, justMoved = mover ^ 1;
    int expectedRank = mover == White ? 5 : 2;
    int towardsOrigin = justMoved == White ? -8 : 8;
    if (rankOf(square) != expectedRank) return false;
    return board.squares[square] == Empty && board.squares[square + towardsOrigin] == Empty &&
           standsOn(board, justMoved, Pawn, square - towardsOrigin);
}

// A signed decimal number at the start of the word, 0 with no digits; the
// rest of the word is skipped.
const char* readNumber(const char* p, int32_t& value) {
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (magnitude < INT32_MAX) magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > INT32_MAX) magnitude = INT32_MAX;
    value = int32_t(negative ? -magnitude : magnitude);
    while (*p != 0 && !isBlank(*p)) ++p;
    return p;
}

// The move fields after the placement: castling, en passant, the clocks.
uint16_t readMoveFields(Board& board, const char* p) {
    p = skipBlanks(p);
    if (*p == 0) {
        board.castlingRights = inferredCastling(board);
        return 0;
    }
    if (*p == '-') {
        ++p;
    } else if ((p = readCastling(board, p)) == nullptr) {
        return ERROR_INVALID_FEN;
    }
    board.castlingRights &= inferredCastling(board);

    p = skipBlanks(p);
    if (*p == 0) return 0;
    if (*p == '-') {
        ++p;
    } else if (p[0] >= 'a' && p[0] <= 'h' && (p[1] == '3' || p[1] == '6')) {
        int square = makeSquare(p[0] - 'a', p[1] - '1');
        if (epSquareIsConsistent(board, square)) board.epSquare = uint8_t(square);
        p += 2;
    } else {
        return ERROR_INVALID_FEN;
    }

    int32_t number = 0;
    p = skipBlanks(p);
    if (*p == 0) return 0;
    p = readNumber(p, number);
    board.halfMoveClock = uint16_t(number);

    p = skipBlanks(p);
    if (*p == 0) return 0;
    readNumber(p, number);
    if (number > MaxFenMoveNumber) number = MaxFenMoveNumber;
    if (number >= 1) board.plyNumber = uint16_t(2u * uint32_t(number) - 2u);
    return 0;
}

}  // namespace

uint16_t readFen(Board& board, const char* text) {
    PositionFault fault = PositionSound;
    return readFen(board, text, fault);
}

uint16_t readFen(Board& board, const char* text, PositionFault& fault) {
    fault = PositionSound;
    clearBoard(board);
    const char* p = readPlacement(board, text);
    if (p == nullptr) return ERROR_INVALID_FEN;
    if (board.codeCount[makePiece(White, King)] != 1 || board.codeCount[makePiece(Black, King)] != 1)
        return ERROR_INVALID_FEN;

    p = skipBlanks(p);
    if (*p == 'w') {
        board.sideToMove = White;
    } else if (*p == 'b') {
        board.sideToMove = Black;
    } else {
        return ERROR_INVALID_FEN;
    }
    fault = positionFault(board);
    if (fault != PositionSound) return ERROR_INVALID_FEN;

    if (readMoveFields(board, p + 1) != 0) return ERROR_INVALID_FEN;
    if (board.sideToMove == Black) ++board.plyNumber;
    return 0;
}

PositionFault positionFault(Board& board) {
    int whiteKing = board.pieceList[White][0], blackKing = board.pieceList[Black][0];
    if (squareDistance(whiteKing, blackKing) <= 1) return KingsAdjacent;
    const uint8_t whitePawn = makePiece(White, Pawn), blackPawn = makePiece(Black, Pawn);
    int pawnsOnBackRanks = board.rankCount[whitePawn][0] + board.rankCount[whitePawn][7] +
                           board.rankCount[blackPawn][0] + board.rankCount[blackPawn][7];
    if (pawnsOnBackRanks != 0) return PawnOnBackRank;
    int side = board.sideToMove;
    if (attackersOf(board, side, board.pieceList[side ^ 1][0], nullptr) != 0) return SideNotToMoveInCheck;
    return PositionSound;
}

bool checkPosition(Board& board) { return positionFault(board) == PositionSound; }
