// Writing a position as FEN, the form readFen reads back to the same
// position: placement, side, castling rights, en passant and both counters.

#include <cstdio>

#include "notation/notation.h"

namespace {

// Appends without ever writing past the buffer; `at` counts what the whole
// text needs, so the caller can tell a cut text from a whole one.
struct FenOut {
    char* text;
    size_t size;
    size_t at;
};

void put(FenOut& out, char c) {
    if (out.at + 1 < out.size) out.text[out.at] = c;
    ++out.at;
}

void putNumber(FenOut& out, unsigned value) {
    char digits[12];
    int n = std::snprintf(digits, sizeof digits, "%u", value);
    for (int i = 0; i < n; ++i) put(out, digits[i]);
}

void putPlacement(FenOut& out, const Board& board) {
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int code = board.squares[makeSquare(file, rank)];
            if (code == Empty) {
                ++empty;
                continue;
            }
            if (empty > 0) put(out, char('0' + empty));
            empty = 0;
            put(out, PieceChars[code]);
        }
        if (empty > 0) put(out, char('0' + empty));
        if (rank > 0) put(out, '/');
    }
}

// FEN's order of the rights, with the letter of each.
constexpr struct {
    uint8_t right;
    char letter;
} CastlingLetters[4] = {{WhiteKingside, 'K'}, {WhiteQueenside, 'Q'}, {BlackKingside, 'k'}, {BlackQueenside, 'q'}};

void putCastling(FenOut& out, uint8_t rights) {
    if ((rights & (WhiteKingside | WhiteQueenside | BlackKingside | BlackQueenside)) == 0) put(out, '-');
    for (const auto& entry : CastlingLetters)
        if (rights & entry.right) put(out, entry.letter);
}

void putEnPassant(FenOut& out, int square) {
    if (square >= 64) {
        put(out, '-');
        return;
    }
    put(out, char('a' + fileOf(square)));
    put(out, char('1' + rankOf(square)));
}

}  // namespace

bool writeFen(const Board& board, char* text, size_t size) {
    FenOut out{text, size, 0};
    putPlacement(out, board);
    put(out, ' ');
    put(out, board.sideToMove == White ? 'w' : 'b');
    put(out, ' ');
    putCastling(out, board.castlingRights);
    put(out, ' ');
    putEnPassant(out, board.epSquare);
    put(out, ' ');
    putNumber(out, board.halfMoveClock);
    put(out, ' ');
    putNumber(out, unsigned(moveNumber(board)));
    if (size > 0) text[out.at < size ? out.at : size - 1] = 0;
    return out.at < size;
}
