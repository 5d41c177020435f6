// Reading positions from FEN: defaults, inferred fields, en-passant
// plausibility, and the texts that must be refused.

#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "notation/notation.h"
#include "tests/support/board_compare.h"
#include "tests/support/square_name.h"

namespace {

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class FenTest : public ::testing::Test {
protected:
    void SetUp() override { initBoard(board); }
    Board board;
};

TEST_F(FenTest, StartFenMatchesTheStartPositionButForListOrder) {
    ASSERT_EQ(readFen(board, StartFen), 0);
    EXPECT_TRUE(boardIsConsistent(board));
    EXPECT_EQ(board.key, StartKey);
    EXPECT_EQ(board.pawnKey, StartPawnKey);
    EXPECT_EQ(board.castlingRights, 15);
    EXPECT_EQ(pieceListText(board, White), "e1 b2 c2 d2 e2 f2 g2 h2 a1 b1 c1 d1 a2 f1 g1 h1");
    EXPECT_EQ(pieceListText(board, Black), "e8 b8 c8 d8 a8 f8 g8 h8 a7 b7 c7 d7 e7 f7 g7 h7");

    // With the lists taken from the FEN board, everything else must agree.
    Board start;
    initBoard(start);
    setStartPosition(start);
    std::copy(&board.pieceList[0][0], &board.pieceList[0][0] + 32, &start.pieceList[0][0]);
    std::copy(board.listIndex, board.listIndex + 64, start.listIndex);
    EXPECT_TRUE(samePosition(start, board));
}

TEST_F(FenTest, MissingFieldsTakeTheirDefaults) {
    struct Case {
        const char* fen;
        int side;
        int plyNumber;
        int halfMoveClock;
    };
    const Case cases[] = {
        {"8/8/8/8/8/8/8/K6k w", White, 0, 0},
        {"8/8/8/8/8/8/8/K6k b", Black, 1, 0},
        {"8/8/8/8/8/8/8/K6k b - - 0 10", Black, 19, 0},
        {"8/8/8/8/8/8/8/K6k w - - 0 0", White, 0, 0},
        {"8/8/8/8/8/8/8/K6k b - - 0 0", Black, 1, 0},
        {"8/8/8/8/8/8/8/K6k w - - 17", White, 0, 17},
        {"8/8/8/8/8/8/8/K6k w - - 12abc 3x", White, 4, 12},
        {"8/8/8/8/8/8/8/K6k w - - x 2", White, 2, 0},
        {"8/8/8/8/8/8/8/K6k w - -", White, 0, 0},
        {"8/8/8/8/8/8/8/K6k   w  -  -  4  5  ", White, 8, 4},
        // A move number so high that the ply count would wrap is cut down.
        {"8/8/8/8/8/8/8/K6k w - - 0 20000", White, 39998, 0},
        {"8/8/8/8/8/8/8/K6k b - - 0 20000", Black, 39999, 0},
        {"8/8/8/8/8/8/8/K6k w - - 0 32769", White, 39998, 0},
        {"8/8/8/8/8/8/8/K6k b - - 0 99999999999", Black, 39999, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(readFen(board, c.fen), 0) << c.fen;
        EXPECT_EQ(board.sideToMove, c.side) << c.fen;
        EXPECT_EQ(board.plyNumber, c.plyNumber) << c.fen;
        EXPECT_EQ(board.halfMoveClock, c.halfMoveClock) << c.fen;
        EXPECT_EQ(board.castlingRights, 0) << c.fen;
        EXPECT_EQ(board.epSquare, NoSquare) << c.fen;
    }
}

// A castling field keeps only the rights whose king and rook are at home.
TEST_F(FenTest, CastlingRightsAreInferredOrBoundByThePlacement) {
    struct Case {
        const char* fen;
        int rights;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w", 15},
        {"r3k3/8/8/8/8/8/8/4K2R w", BlackQueenside | WhiteKingside},
        {"r3k2r/8/8/8/8/8/8/R2K3R w", BlackQueenside | BlackKingside},  // white king off e1
        {"r3k2R/8/8/8/8/8/8/4K3 b", BlackQueenside},                    // h8 holds a white rook
        {"r3k2r/8/8/8/8/8/8/R3K2R w -", 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", 15},
        {"r3k2r/8/8/8/8/8/8/R3K2R w kkK", BlackKingside | WhiteKingside},
        {"r3k2r/8/8/8/8/8/8/R3K2R w q -", BlackQueenside},
        {"8/8/8/8/8/8/8/K6k w KQkq", 0},                                     // no king or rook at home
        {"4k3/8/8/8/7R/8/8/4K3 w K - 0 1", 0},                               // rook on h4, not h1
        {"4k3/8/r7/8/8/8/8/4K3 b q - 0 1", 0},                               // rook on a6, not a8
        {"r3k2r/8/8/8/8/8/8/R2K3R w KQkq", BlackQueenside | BlackKingside},  // white king on d1
        {"r3k1r1/8/8/8/8/8/8/1R2K2R w KQkq", BlackQueenside | WhiteKingside},
        {"r3k2R/8/8/8/8/8/8/4K3 b KQkq", BlackQueenside},  // a white rook on h8
    };
    for (const Case& c : cases) {
        ASSERT_EQ(readFen(board, c.fen), 0) << c.fen;
        EXPECT_EQ(board.castlingRights, c.rights) << c.fen;
    }
}

// An en-passant square is kept only where a pawn has just passed over it.
TEST_F(FenTest, EnPassantSquareIsKeptOnlyWhenPlausible) {
    struct Case {
        const char* fen;
        int expected;
    };
    const Case cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", sq("d6")},  {"4k3/8/8/8/4Pp2/8/8/4K3 b - e3 0 1", sq("e3")},
        {"4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", sq("e3")},    // no capturer needed
        {"4k3/8/8/3p4/8/8/8/4K3 w - d3 0 1", NoSquare},    // wrong rank for White to move
        {"4k3/8/8/8/4P3/8/8/4K3 w - e3 0 1", NoSquare},    // wrong rank for White to move
        {"4k3/8/8/8/8/8/8/4K3 w - e6 0 1", NoSquare},      // no pawn made the step
        {"4k3/8/8/4P3/8/8/8/4K3 w - e6 0 1", NoSquare},    // own pawn in front
        {"4k3/8/8/4n3/8/8/8/4K3 w - e6 0 1", NoSquare},    // not a pawn in front
        {"4k3/8/4n3/4p3/8/8/8/4K3 w - e6 0 1", NoSquare},  // square itself occupied
        {"4k3/4n3/8/4p3/8/8/8/4K3 w - e6 0 1", NoSquare},  // origin occupied
        {"4k3/8/8/8/4P3/4N3/8/4K3 b - e3 0 1", NoSquare},  // square itself occupied
        {"4k3/8/8/8/4P3/8/4N3/4K3 b - e3 0 1", NoSquare},  // origin occupied
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", NoSquare},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(readFen(board, c.fen), 0) << c.fen;
        EXPECT_EQ(board.epSquare, c.expected) << c.fen;
        EXPECT_TRUE(boardIsConsistent(board)) << c.fen;
    }
}

// A position that cannot occur is refused with its reason and nothing
// printed: the front end decides what to say. A fault of the text itself
// carries no reason.
TEST_F(FenTest, ImpossiblePositionsAreRefusedWithTheirReason) {
    struct Case {
        const char* fen;
        PositionFault fault;
        bool accepted;
    };
    const Case cases[] = {
        {"8/8/8/4k3/4K3/8/8/8 w - - 0 1", KingsAdjacent, false},
        {"8/8/8/8/8/8/8/kK6 b - - 0 1", KingsAdjacent, false},
        {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", PawnOnBackRank, false},
        {"p3k3/8/8/8/8/8/8/4K3 b - - 0 1", PawnOnBackRank, false},
        {"4k3/8/8/8/8/8/8/4K2r w - - 0 1", PositionSound, true},  // in check with the move: fine
        {"4k3/8/8/8/8/8/8/4K2r b - - 0 1", SideNotToMoveInCheck, false},
        {"8/8/8/8/8/8/8/K6k x", PositionSound, false},  // the text is at fault
        {"8/8/8/8/8/8/8/K7 w", PositionSound, false},
    };
    for (const Case& c : cases) {
        PositionFault fault = PawnOnBackRank;
        ::testing::internal::CaptureStdout();
        uint16_t status = readFen(board, c.fen, fault);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.fen;
        EXPECT_EQ(fault, c.fault) << c.fen;
        EXPECT_EQ(status == 0, c.accepted) << c.fen;
    }
}

TEST_F(FenTest, FaultyTextsAreRefusedSilently) {
    const char* faults[] = {
        "",
        "8/8/8/8/8/8/8/8 w",                  // no kings
        "K7/8/8/8/8/8/8/K6k w",               // two white kings
        "8/8/8/8/8/8/8/K7 w",                 // no black king
        "QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/K6k w",  // seventeen white pieces
        "9/8/8/8/8/8/8/K6k w",                // digit 9
        "8/8/8/8/8/8/8/K5xk w",               // unknown letter
        "5/8/8/8/8/8/8/K6k w",                // slash after five squares
        "8/8/8/8/8/8/8/K6k",                  // no side to move
        "8/8/8/8/8/8/8/K6k x",                // bad side to move
        "8/8/8/8/8/8/8/K6k/ w",               // trailing slash
        "8/8/8/8/8/8/8/K6",                   // placement ends early
        "7P/8/8/8/8/8/8/K6k w",               // white pawn on h8
        "8/8/8/8/8/8/8/p6k w",                // black pawn on a1... and no white king
        "4k3/8/8/8/8/8/8/p3K3 w",             // black pawn on a1
        " 8/8/8/8/8/8/8/K6k w",               // leading blank
        "4k2R/8/8/8/8/8/8/4K3 w",             // Black in check, White to move
        "4k3/8/8/8/8/8/8/4K2r b",             // White in check, Black to move
        "8/8/8/8/8/8/8/K6k w Kx",             // stray castling letter
        "8/8/8/8/8/8/8/K6k w K- -",           // stray castling character
        "8/8/8/8/8/8/8/K6k w - e4",           // en passant on the fourth rank
        "8/8/8/8/8/8/8/K6k w - i6",           // no such file
        "8/8/8/8/8/8/8/K6k w - 3",            // no file
    };
    for (const char* fen : faults) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(readFen(board, fen), ERROR_INVALID_FEN) << fen;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << fen;
    }
}

TEST_F(FenTest, UnusualButValidPlacements) {
    const char* valid[] = {
        "8888888K6k w",              // slashes may be left out
        "/8/8/8/8/8/8/8/K6k w",      // a slash at a rank boundary
        "8/8/8/8/8/8/8/K6k w - e3",  // accepted, but the square is dropped
        "8/8/8/8/8/8/8/K6k wKQ",     // no blank needed after the side
        "k7/8/8/8/8/8/8/7K b - - 99 200",
        "k7/8/8/8/8/8/8/7K w - - 0 2147483647",  // a move number whose ply count overflows
        "k7/8/8/8/8/8/8/7K w - - 99999999999 -99999999999",
    };
    for (const char* fen : valid) {
        EXPECT_EQ(readFen(board, fen), 0) << fen;
        EXPECT_TRUE(boardIsConsistent(board)) << fen;
    }
}

}  // namespace
