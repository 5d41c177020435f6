// Character classes and the candidate record shared by the move readers.
// Every test is plain ASCII: typed text may hold any byte, and the <cctype>
// functions are undefined for the negative chars such bytes become.
#pragma once

#include "board/types.h"

namespace movetext {

constexpr bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
constexpr bool isFileLetter(char c) { return c >= 'a' && c <= 'h'; }
constexpr bool isRankDigit(char c) { return c >= '1' && c <= '8'; }
constexpr char toUpper(char c) { return isLowerLetter(c) ? char(c - 'a' + 'A') : c; }
constexpr char toLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// The square named by a file letter and a rank digit, NoSquare for any other pair.
constexpr int squareFromText(char file, char rank) {
    return isFileLetter(file) && isRankDigit(rank) ? makeSquare(file - 'a', rank - '1') : NoSquare;
}

static_assert(squareFromText('a', '1') == 0 && squareFromText('h', '8') == 63, "corner squares");
static_assert(squareFromText('i', '2') == NoSquare && squareFromText('g', '9') == NoSquare, "off the board");

// A found move carries only what makeMove needs; the rest is zeroed so that
// no reader hands out indeterminate bytes.
inline Move candidateMove(int from, int to, int movingPiece, int capturedPiece, int promotion) {
    Move move{};
    move.from = uint8_t(from);
    move.to = uint8_t(to);
    move.movingPiece = uint8_t(movingPiece);
    move.capturedPiece = uint8_t(capturedPiece);
    move.promotion = uint8_t(promotion);
    move.capturedSquare = uint8_t(to);
    return move;
}

}  // namespace movetext
