// Writing positions as FEN: what readFen reads, writeFen must give back,
// field by field, and a short buffer must never be overrun.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/board.h"
#include "notation/notation.h"
#include "tests/support/colour_flip.h"
#include "tests/support/move_text.h"

namespace {

using fliptest::boardFen;

// Whatever writeFen makes, readFen must turn into the same position.
void expectReadsBack(const Board& board, const std::string& fen) {
    Board again;
    ASSERT_EQ(movetest::loadPosition(again, fen.c_str()), 0) << fen;
    EXPECT_EQ(std::memcmp(again.squares, board.squares, 64), 0) << fen;
    EXPECT_EQ(again.sideToMove, board.sideToMove) << fen;
    EXPECT_EQ(again.castlingRights, board.castlingRights) << fen;
    EXPECT_EQ(again.epSquare, board.epSquare) << fen;
    EXPECT_EQ(again.halfMoveClock, board.halfMoveClock) << fen;
    EXPECT_EQ(again.plyNumber, board.plyNumber) << fen;
    EXPECT_EQ(again.key, board.key) << fen;
    EXPECT_EQ(again.pawnKey, board.pawnKey) << fen;
}

// Texts already in the written form come back character for character.
TEST(FenWriting, CanonicalTextsComeBackUnchanged) {
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
        "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
        "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 5 20",
        "r3k2r/8/8/8/8/8/8/R3K2R b Qk - 12 33",
        "r3k2r/8/8/8/8/8/8/R3K2R w K - 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R b q - 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1",
        "8/8/8/8/8/8/8/K6k b - - 99 150",
        "8/8/8/8/8/8/8/K6k w - - 0 20000",
        "k7/P1P1P1P1/1P1P1P1P/8/8/p1p1p1p1/1p1p1p1p/7K w - - 0 1",
        "4k3/8/8/8/4Pp2/8/8/4K3 b - e3 0 40",
        "2k5/8/8/8/8/8/8/QRBNKRBN w - - 65535 2",
    };
    for (const char* fen : fens) {
        Board board;
        ASSERT_EQ(movetest::loadPosition(board, fen), 0) << fen;
        EXPECT_EQ(boardFen(board), fen);
        expectReadsBack(board, fen);
    }
}

// Other texts readFen accepts are written as what it made of them.
TEST(FenWriting, AcceptedVariantsAreWrittenAsRead) {
    struct Case {
        const char* given;
        const char* expected;
    };
    const Case cases[] = {
        {"8/8/8/8/8/8/8/K6k b", "8/8/8/8/8/8/8/K6k b - - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - e6 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"8/8/8/8/8/8/8/K6k w - - 7 0", "8/8/8/8/8/8/8/K6k w - - 7 1"},
        {"8/8/8/8/8/8/8/K6k w - - 0 99999", "8/8/8/8/8/8/8/K6k w - - 0 20000"},
        {"8/8/8/8/8/8/8/K6k   w  -  -  4  5  ", "8/8/8/8/8/8/8/K6k w - - 4 5"},
    };
    for (const Case& c : cases) {
        Board board;
        ASSERT_EQ(movetest::loadPosition(board, c.given), 0) << c.given;
        EXPECT_EQ(boardFen(board), c.expected) << c.given;
    }
}

// Positions reached by play carry every kind of right, en-passant square and
// counter a game gives; each must survive the trip through the text.
TEST(FenWriting, PositionsOfPlayReadBack) {
    int positions = 0;
    fliptest::forRandomPositions(20, 150, 4711u, [&](const Board& board) {
        expectReadsBack(board, boardFen(board));
        ++positions;
    });
    EXPECT_GT(positions, 1000);
}

// The largest counters a Board holds and the longest placement still fit;
// a buffer one byte short gets as much as fits, terminated, and a false.
TEST(FenWriting, BufferHoldsTheLongestTextAndIsNeverOverrun) {
    Board board;
    ASSERT_EQ(movetest::loadPosition(board, "k7/P1P1P1P1/1P1P1P1P/8/8/p1p1p1p1/1p1p1p1p/7K w - - 0 1"), 0);
    // Four rights with no king or rook at home: reading drops them, but the
    // writer must still make room for all four letters.
    board.castlingRights = WhiteQueenside | WhiteKingside | BlackQueenside | BlackKingside;
    board.halfMoveClock = UINT16_MAX;
    board.plyNumber = UINT16_MAX;
    const std::string full = boardFen(board);
    EXPECT_EQ(full, "k7/P1P1P1P1/1P1P1P1P/8/8/p1p1p1p1/1p1p1p1p/7K w KQkq - 65535 32768");

    char text[FenBufferSize];
    for (size_t size : {full.size() + 1, full.size(), size_t(10), size_t(1)}) {
        std::memset(text, '#', sizeof text);
        EXPECT_EQ(writeFen(board, text, size), size > full.size()) << size;
        EXPECT_EQ(std::string(text), full.substr(0, size - 1)) << size;
        EXPECT_EQ(text[size], '#') << size;
    }
    std::memset(text, '#', sizeof text);
    EXPECT_FALSE(writeFen(board, text, 0));
    EXPECT_EQ(text[0], '#');
}

}  // namespace
