// Making and unmaking moves: the undo data, the special moves, and exact
// restoration of every field, the piece-list order included.

#include <gtest/gtest.h>

#include "board/board.h"
#include "notation/notation.h"
#include "movegen/movegen.h"
#include "tests/support/board_compare.h"
#include "tests/support/square_name.h"

namespace {

// These codes pack colour and type together and index both codeCount and the first dimension of
// HashKeys.
const uint8_t WP = makePiece(White, Pawn), WQ = makePiece(White, Queen), WR = makePiece(White, Rook),
              BP = makePiece(Black, Pawn), BR = makePiece(Black, Rook);

// A move as generation would produce it, from coordinates like "b7a8q".
Move moveOf(const Board& board, const char* text) {
    // Starting from zeroes matters because only from, to, the two pieces and the promotion are
    // filled in here. The undo fields, such as savedCastling and pieceIndex, are written later by
    // makeMove.
    Move move{};
    move.from = uint8_t(sq(text));
    move.to = uint8_t(sq(text + 2));
    move.movingPiece = board.squares[move.from];
    // For en passant the target square is empty, so this reads Empty; makeMove replaces it with
    // the pawn that was really taken.
    move.capturedPiece = board.squares[move.to];
    // For a four-character move such as "e2e4", text[4] is the terminating zero, which falls
    // through to the default and means no promotion.
    switch (text[4]) {
    case 'q': move.promotion = Queen; break;
    case 'r': move.promotion = Rook; break;
    case 'b': move.promotion = Bishop; break;
    case 'n': move.promotion = Knight; break;
    default: move.promotion = Empty; break;
    }
    return move;
}

// The fixture pairs the board being played on with a snapshot of it. A test loads a position,
// plays a move and hands the returned Move to expectRestoredBy, which compares against the
// snapshot, so the snapshot must be taken after the last manual change to the board.
class MakeMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        initBoard(board);
        initBoard(before);
    }
    // A failed ASSERT returns from this helper only, not from the calling test, so the test
    // carries on with the old snapshot after a bad FEN.
    void load(const char* fen) {
        ASSERT_EQ(readFen(board, fen), 0) << fen;
        copyPosition(before, board);
    }
    // Makes the move, checks the tables, and leaves it made.
    Move play(const char* text) {
        // The Move is returned by value after makeMove has stored its undo data in it. Callers
        // must keep that copy, because a Move rebuilt from the text would lack the data unmakeMove
        // needs.
        Move move = moveOf(board, text);
        makeMove(board, move);
        EXPECT_TRUE(boardIsConsistent(board)) << "after " << text;
        return move;
    }
    void expectRestoredBy(Move& move) {
        unmakeMove(board, move);
        EXPECT_TRUE(boardIsConsistent(board));
        EXPECT_TRUE(samePosition(before, board));
    }
    Board board;
    Board before;
};

TEST_F(MakeMoveTest, DoubleStepFromTheStartPosition) {
    setStartPosition(board);
    // setStartPosition does not go through load, so the snapshot has to be taken by hand.
    copyPosition(before, board);
    Move move = play("e2e4");
    // No black pawn stands on d4 or f4, so the double step records no en passant square.
    EXPECT_EQ(board.epSquare, NoSquare);
    EXPECT_EQ(board.halfMoveClock, 0);
    EXPECT_EQ(board.plyNumber, 1);
    EXPECT_EQ(board.sideToMove, Black);
    EXPECT_NE(board.key, StartKey);
    // XOR removes the pawn from e2 and adds it on e4, leaving the other pawns' share of the key
    // untouched.
    EXPECT_EQ(board.pawnKey, StartPawnKey ^ HashKeys[WP][sq("e2")] ^ HashKeys[WP][sq("e4")]);
    // The moved pawn keeps its slot and only the square stored there changes. Slot 12 fits a list
    // with the first rank in slots 0 to 7 and the pawns from a2 on, which puts e2 at 8 + 4.
    EXPECT_EQ(board.pieceList[White][12], sq("e4"));
    EXPECT_EQ(move.pieceIndex, 12);
    EXPECT_EQ(move.capturedPiece, Empty);
    // All four castling bits were set before the move, and the undo data holds that earlier value.
    EXPECT_EQ(move.savedCastling, 15);
    expectRestoredBy(move);
}

TEST_F(MakeMoveTest, DoubleStepOffersEnPassantOnlyToAnAdjacentEnemyPawn) {
    struct Case {
        const char* fen;
        const char* move;
        int expected;
    };
    const Case cases[] = {
        {"4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", "e2e4", sq("e3")},
        {"4k3/8/8/8/p7/8/1P6/4K3 w - - 0 1", "b2b4", sq("b3")},
        {"4k3/8/8/8/1p6/8/P7/4K3 w - - 0 1", "a2a4", sq("a3")},
        {"4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", sq("d6")},
        // A pawn on the far edge of the next rank is no neighbour.
        {"4k3/8/8/8/p7/8/7P/4K3 w - - 0 1", "h2h4", NoSquare},
        {"4k3/7p/8/P7/8/8/8/4K3 b - - 0 1", "h7h5", NoSquare},
        // Own pawns and enemy pieces can not take en passant.
        {"4k3/8/8/8/3P4/8/4P3/4K3 w - - 0 1", "e2e4", NoSquare},
        {"4k3/8/8/8/3n4/8/4P3/4K3 w - - 0 1", "e2e4", NoSquare},
        // A single step never offers it.
        {"4k3/8/8/8/8/3p4/4P3/4K3 w - - 0 1", "e2e3", NoSquare},
    };
    for (const Case& c : cases) {
        // Loading also renews the snapshot, so no case depends on the one before it.
        load(c.fen);
        Move move = play(c.move);
        EXPECT_EQ(board.epSquare, c.expected) << c.fen << " " << c.move;
        expectRestoredBy(move);
    }
}

TEST_F(MakeMoveTest, EnPassantCaptureTakesThePawnBehindTheTarget) {
    load("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2");
    // The test rests on readFen keeping this square; without it, e5d6 would be a pawn stepping
    // diagonally onto an empty square.
    ASSERT_EQ(board.epSquare, sq("d6"));
    Move move = play("e5d6");
    // moveOf left Empty here because d6 is vacant, so the pawn code and its square d5 both come
    // from makeMove.
    EXPECT_EQ(move.capturedPiece, BP);
    EXPECT_EQ(move.capturedSquare, sq("d5"));
    EXPECT_EQ(board.squares[sq("d5")], Empty);
    EXPECT_EQ(board.squares[sq("d6")], WP);
    EXPECT_EQ(board.codeCount[BP], 0);
    EXPECT_EQ(board.epSquare, NoSquare);
    // Undone directly so both squares can be checked by name: the pawn must return to d5, not to
    // the target d6.
    unmakeMove(board, move);
    EXPECT_EQ(board.squares[sq("d5")], BP);
    EXPECT_EQ(board.squares[sq("d6")], Empty);
    EXPECT_TRUE(samePosition(before, board));
}

TEST_F(MakeMoveTest, BlackEnPassantCapture) {
    load("4k3/8/8/8/4Pp2/8/8/4K3 b - e3 0 1");
    ASSERT_EQ(board.epSquare, sq("e3"));
    Move move = play("f4e3");
    // For Black the captured pawn stands one rank above the target: e4 for the target e3.
    EXPECT_EQ(move.capturedSquare, sq("e4"));
    EXPECT_EQ(board.codeCount[WP], 0);
    expectRestoredBy(move);
}

TEST_F(MakeMoveTest, PromotionWithCapture) {
    load("r3k3/1P6/8/8/8/8/8/4K3 w q - 3 40");
    uint32_t pawnKeyBefore = board.pawnKey;
    Move move = play("b7a8q");
    EXPECT_EQ(board.codeCount[WP], 0);
    EXPECT_EQ(board.codeCount[WQ], 1);
    EXPECT_EQ(board.codeCount[BR], 0);
    EXPECT_EQ(board.squares[sq("a8")], WQ);
    EXPECT_EQ(board.squares[sq("b7")], Empty);
    // Black's king and rook never moved; the right goes because the rook was captured on its home
    // square.
    EXPECT_EQ(board.castlingRights & BlackQueenside, 0);
    // Only the b7 pawn leaves the pawn key. Neither the new queen nor the captured rook
    // contributes to it.
    EXPECT_EQ(board.pawnKey, pawnKeyBefore ^ HashKeys[WP][sq("b7")]);
    EXPECT_EQ(board.halfMoveClock, 0);
    EXPECT_EQ(board.pieceCount[Black], 1u);
    expectRestoredBy(move);
}

TEST_F(MakeMoveTest, UnderPromotionsRestoreThePawn) {
    for (const char* text : {"b7b8q", "b7b8r", "b7b8b", "b7b8n"}) {
        load("4k3/1P6/8/8/8/8/8/4K3 w - - 7 40");
        Move move = play(text);
        EXPECT_EQ(board.squares[sq("b8")], makePiece(White, move.promotion));
        // The promoted pawn was the only one, so XORing it out leaves zero.
        EXPECT_EQ(board.pawnKey, 0u);
        // A promotion is a pawn move for the fifty-move count.
        EXPECT_EQ(board.halfMoveClock, 0);
        expectRestoredBy(move);
    }
}

TEST_F(MakeMoveTest, CastlingMovesTheRookInItsListSlot) {
    struct Case {
        const char* move;
        const char* rookFrom;
        const char* rookTo;
        uint8_t rightsAfter;
    };
    const Case cases[] = {
        {"e1g1", "h1", "f1", BlackQueenside | BlackKingside},
        {"e1c1", "a1", "d1", BlackQueenside | BlackKingside},
        {"e8g8", "h8", "f8", WhiteQueenside | WhiteKingside},
        {"e8c8", "a8", "d8", WhiteQueenside | WhiteKingside},
    };
    for (const Case& c : cases) {
        // The rank digit of the from square tells which side castles.
        bool white = c.move[1] == '1';
        load(white ? "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1"
                   : "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1");
        int colour = white ? White : Black;
        // The slot must be read before the move, while the rook still stands on its corner.
        uint8_t rookIndex = board.listIndex[sq(c.rookFrom)];
        Move move = play(c.move);
        EXPECT_EQ(board.squares[sq(c.rookTo)], makePiece(colour, Rook)) << c.move;
        EXPECT_EQ(board.squares[sq(c.rookFrom)], Empty) << c.move;
        EXPECT_EQ(board.listIndex[sq(c.rookTo)], rookIndex) << c.move;
        // listIndex and pieceList are inverse tables, so the slot is checked in both directions.
        EXPECT_EQ(board.pieceList[colour][rookIndex], sq(c.rookTo)) << c.move;
        EXPECT_EQ(board.castlingRights, c.rightsAfter) << c.move;
        expectRestoredBy(move);
    }
}

TEST_F(MakeMoveTest, CornerMovesAndCapturesClearTheirRights) {
    struct Case {
        const char* fen;
        const char* move;
        uint8_t rightsAfter;
    };
    // A rook capturing a rook from corner to corner clears one right on each side: h8h1 takes 15
    // down to the two queenside bits.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h5", 15 & ~BlackKingside},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h1", 15 & ~(BlackKingside | WhiteKingside)},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", 15 & ~(WhiteQueenside | BlackQueenside)},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1e2", BlackQueenside | BlackKingside},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1", BlackQueenside | BlackKingside},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1b1", 15 & ~WhiteQueenside},
    };
    for (const Case& c : cases) {
        load(c.fen);
        Move move = play(c.move);
        EXPECT_EQ(board.castlingRights, c.rightsAfter) << c.fen << " " << c.move;
        expectRestoredBy(move);
    }

    // A white piece leaving a8 is no black rook leaving home. No FEN gives
    // Black a right with a white piece on a8, so the rights are set here.
    load("Q7/8/4k3/8/8/8/8/4K3 w - - 0 1");
    board.castlingRights = BlackQueenside | BlackKingside;
    // The snapshot from load predates the change of rights, so it is taken again; otherwise the
    // comparison after undoing would use the old rights.
    copyPosition(before, board);
    Move move = play("a8a7");
    EXPECT_EQ(board.castlingRights, BlackQueenside | BlackKingside);
    expectRestoredBy(move);
}

TEST_F(MakeMoveTest, CaptureFillsTheGapWithTheLastListEntry) {
    // Black's list in FEN order: e8, e5, b2, d2.
    load("4k3/8/8/4p3/3B4/8/1n1n4/4K3 w - - 5 30");
    ASSERT_EQ(board.pieceCount[Black], 4u);
    int lastSquare = board.pieceList[Black][3];
    uint8_t victimIndex = board.listIndex[sq("e5")];
    // If the victim were itself the last entry there would be no gap to fill, and the checks below
    // would prove nothing.
    ASSERT_LT(victimIndex, 3);
    Move move = play("d4e5");
    EXPECT_EQ(move.capturedIndex, victimIndex);
    EXPECT_EQ(board.pieceCount[Black], 3u);
    // The piece on d2 moves from slot 3 into the slot of e5. Undoing has to reverse this too,
    // since list order is part of the comparison.
    EXPECT_EQ(board.pieceList[Black][victimIndex], lastSquare);
    EXPECT_EQ(board.listIndex[lastSquare], victimIndex);
    EXPECT_EQ(board.halfMoveClock, 0);
    expectRestoredBy(move);
}

TEST_F(MakeMoveTest, QuietPieceMoveCountsTheClocks) {
    load("4k3/8/8/8/8/8/8/R3K3 w - - 5 30");
    Move move = play("a1a5");
    EXPECT_EQ(board.halfMoveClock, 6);
    // Move 30 with White to move is ply (30 - 1) * 2 = 58, and the rook move makes it 59.
    EXPECT_EQ(board.plyNumber, 59);
    EXPECT_EQ(board.squares[sq("a5")], WR);
    expectRestoredBy(move);
}

// Every legal move of every node, two plies deep, must come back exactly.
void walk(Board& board, int depth) {
    if (depth == 0) return;
    // Each level needs its own list, because makeMove writes undo data into the entries while
    // deeper levels generate their own moves.
    MoveList list;
    generateMoves(board, &list, AllPieceTypes, GenAll, true);
    Board before;
    initBoard(before);
    copyPosition(before, board);
    for (uint32_t i = 0; i < list.count; ++i) {
        // Taken by reference so that the undo data lands in the list entry that unmakeMove reads
        // after the recursion.
        Move& move = list.moves[i];
        makeMove(board, move);
        // A failure returns from this level without unmaking the move, so further failures
        // reported by the outer levels may only be consequences of the first.
        ASSERT_TRUE(boardIsConsistent(board)) << int(move.from) << "-" << int(move.to);
        walk(board, depth - 1);
        unmakeMove(board, move);
        ASSERT_TRUE(samePosition(before, board)) << int(move.from) << "-" << int(move.to);
    }
}

TEST(MakeMoveWalk, EveryLegalMoveIsUndoneExactly) {
    // Between them the positions bring in castling for both sides, en passant, and promotions with
    // and without capture.
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2",
    };
    for (const char* fen : fens) {
        Board board;
        initBoard(board);
        ASSERT_EQ(readFen(board, fen), 0) << fen;
        walk(board, 3);
    }
}

}  // namespace
