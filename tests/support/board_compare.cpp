/*
 * Compares two Boards and turns the first difference into a gtest failure that names the field.
 * Squares are checked first, then the piece counts and list entries, so that later checks can lean
 * on what is already known to be equal. The remaining arrays are compared as raw bytes and the
 * plain fields with !=. The text helpers make the squares in the messages readable.
 */
#include "tests/support/board_compare.h"

#include <cstring>
#include <string>

// The low three bits give the file and the rest the rank: 28 has 28 & 7 = 4 and 28 >> 3 = 3, hence
// "e4". The value must not be negative, since just the upper bound is tested.
std::string squareName(int s) {
    if (s >= 64) return "#" + std::to_string(s);
    return std::string(1, char('a' + (s & 7))) + char('1' + (s >> 3));
}

std::string pieceListText(const Board& board, int colour) {
    std::string text;
    for (uint32_t i = 0; i < board.pieceCount[colour]; ++i)
        text += (text.empty() ? "" : " ") + squareName(board.pieceList[colour][i]);
    return text;
}

namespace {

// Size is deduced from both arguments, so arrays of different lengths do not compile. Passing by
// reference keeps sizeof a the size of the whole array, not of a pointer.
template <typename T, size_t Size>
bool sameArray(const T (&a)[Size], const T (&b)[Size]) {
    return std::memcmp(a, b, sizeof a) == 0;
}

}  // namespace

::testing::AssertionResult samePosition(const Board& expected, const Board& actual) {
    // Index 64 is left out, while 65 takes part and is reported as "#65".
    for (int s = 0; s < 66; ++s)
        if (s != 64 && expected.squares[s] != actual.squares[s])
            return ::testing::AssertionFailure() << "squares[" << squareName(s) << "]: " << int(expected.squares[s])
                                                 << " vs " << int(actual.squares[s]);
    for (int c = 0; c < 2; ++c) {
        if (expected.pieceCount[c] != actual.pieceCount[c])
            return ::testing::AssertionFailure() << "pieceCount[" << c << "]";
        // The counts are equal by now, so one bound serves both lists; the limit of 16 still holds
        // the loop when both boards share a larger count.
        for (uint32_t i = 0; i < expected.pieceCount[c] && i < 16; ++i)
            if (expected.pieceList[c][i] != actual.pieceList[c][i])
                return ::testing::AssertionFailure()
                       << "pieceList[" << c << "][" << i << "]: " << squareName(expected.pieceList[c][i]) << " vs "
                       << squareName(actual.pieceList[c][i]);
    }
    // The squares already match, so a square empty in expected is empty in actual too.
    for (int s = 0; s < 64; ++s)
        if (expected.squares[s] != Empty && expected.listIndex[s] != actual.listIndex[s])
            return ::testing::AssertionFailure() << "listIndex[" << squareName(s) << "]";
    if (!sameArray(expected.codeCount, actual.codeCount)) return ::testing::AssertionFailure() << "codeCount";
    if (!sameArray(expected.rankCount, actual.rankCount)) return ::testing::AssertionFailure() << "rankCount";
    if (!sameArray(expected.fileCount, actual.fileCount)) return ::testing::AssertionFailure() << "fileCount";
    if (!sameArray(expected.diagCount, actual.diagCount)) return ::testing::AssertionFailure() << "diagCount";
    if (!sameArray(expected.antiDiagCount, actual.antiDiagCount))
        return ::testing::AssertionFailure() << "antiDiagCount";
    if (!sameArray(expected.colourCount, actual.colourCount)) return ::testing::AssertionFailure() << "colourCount";
    if (expected.epSquare != actual.epSquare)
        return ::testing::AssertionFailure()
               << "epSquare: " << squareName(expected.epSquare) << " vs " << squareName(actual.epSquare);
    if (expected.sideToMove != actual.sideToMove) return ::testing::AssertionFailure() << "sideToMove";
    if (expected.halfMoveClock != actual.halfMoveClock) return ::testing::AssertionFailure() << "halfMoveClock";
    if (expected.plyNumber != actual.plyNumber) return ::testing::AssertionFailure() << "plyNumber";
    if (expected.castlingRights != actual.castlingRights) return ::testing::AssertionFailure() << "castlingRights";
    if (expected.key != actual.key) return ::testing::AssertionFailure() << "key";
    if (expected.pawnKey != actual.pawnKey) return ::testing::AssertionFailure() << "pawnKey";
    if (expected.occupied != actual.occupied) return ::testing::AssertionFailure() << "occupied";
    if (!sameArray(expected.pieceBits, actual.pieceBits)) return ::testing::AssertionFailure() << "pieceBits";
    return ::testing::AssertionSuccess();
}
