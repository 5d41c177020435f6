// The Board's static data, setup, primitives and consistency check.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/board.h"
#include "tests/support/board_compare.h"
#include "tests/support/square_name.h"

namespace {

// Checks a Board's keys, piece lists and bookkeeping, from constant tables up to whole positions.
// The fixture initialises one board per test; most tests then clear it or set the start position
// before they change it. A second board, initialised and then filled by copyPosition, keeps the
// state from before a change for samePosition to compare. boardIsConsistent is the shared judge of
// the bookkeeping, and the last test corrupts one thing at a time to show that it notices.
const uint8_t WK = makePiece(White, King), WQ = makePiece(White, Queen), WR = makePiece(White, Rook),
              WP = makePiece(White, Pawn), BK = makePiece(Black, King), BP = makePiece(Black, Pawn),
              BN = makePiece(Black, Knight);

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override { initBoard(board); }
    Board board;
};

TEST_F(BoardTest, HashKeysHoldTheFixedEntriesAndZeroRows) {
    EXPECT_EQ(HashKeys[WK][sq("a1")], 0x039B11BFu);
    EXPECT_EQ(HashKeys[WK][sq("b1")], 0x4890D6A4u);
    EXPECT_EQ(HashKeys[WQ][sq("a1")], 0x3E47B851u);
    EXPECT_EQ(HashKeys[WP][sq("a1")], 0x43D75E3Fu);
    EXPECT_EQ(HashKeys[BP][sq("a1")], 0xB8D5F5EFu);
    for (int code : {0, 7, 8, 15})
        for (int s = 0; s < 64; ++s) EXPECT_EQ(HashKeys[code][s], 0u) << "row " << code;
    // Pawns on the first and eighth ranks still have keys of their own.
    for (int s : {sq("c1"), sq("h8")}) {
        EXPECT_NE(HashKeys[WP][s], 0u);
        EXPECT_NE(HashKeys[BP][s], 0u);
    }
}

TEST_F(BoardTest, StartPositionHasStartKeysAndFixedListOrder) {
    setStartPosition(board);
    EXPECT_TRUE(boardIsConsistent(board));
    EXPECT_EQ(board.key, StartKey);
    EXPECT_EQ(board.pawnKey, StartPawnKey);
    // The king leads, then the others follow from the back rank to the pawns, a-file to h-file;
    // Black's list runs from rank 8 to rank 7 in the same way.
    EXPECT_EQ(pieceListText(board, White), "e1 a1 b1 c1 d1 f1 g1 h1 a2 b2 c2 d2 e2 f2 g2 h2");
    EXPECT_EQ(pieceListText(board, Black), "e8 a8 b8 c8 d8 f8 g8 h8 a7 b7 c7 d7 e7 f7 g7 h7");
    EXPECT_EQ(board.castlingRights, 15);
    EXPECT_EQ(board.epSquare, NoSquare);
    EXPECT_EQ(board.sideToMove, White);
    EXPECT_EQ(board.plyNumber, 0);
    EXPECT_EQ(board.halfMoveClock, 0);
    EXPECT_EQ(board.codeCount[WP], 8);
    EXPECT_EQ(board.codeCount[BN], 2);
    EXPECT_EQ(board.squares[NoSquare], 0);
}

TEST_F(BoardTest, StartKeysEqualPlacingThePiecesOneByOne) {
    setStartPosition(board);
    Board rebuilt;
    initBoard(rebuilt);
    clearBoard(rebuilt);
    for (int s = 0; s < 64; ++s)
        if (board.squares[s] != Empty) addPiece(rebuilt, board.squares[s], s);
    EXPECT_EQ(rebuilt.key, StartKey);
    EXPECT_EQ(rebuilt.pawnKey, StartPawnKey);
}

TEST_F(BoardTest, PlaceThenRemoveRestoresEveryCountAndKey) {
    setStartPosition(board);
    Board before;
    initBoard(before);
    copyPosition(before, board);
    // One code that is no pawn and one pawn of either colour, so that the pawnKey line below is
    // tested both ways: the key must change for BP and WP and stay put for WQ.
    for (int code : {WQ, BP, WP}) {
        placePiece(board, code, sq("e4"));
        EXPECT_EQ(board.squares[sq("e4")], code);
        EXPECT_NE(board.key, before.key);
        EXPECT_EQ(board.pawnKey != before.pawnKey, pieceType(code) == Pawn);
        removePiece(board, code, sq("e4"));
        EXPECT_TRUE(samePosition(before, board)) << "code " << code;
    }
}

TEST_F(BoardTest, OffBoardNeighbourReadsNoPiece) {
    setStartPosition(board);
    // The step west from a4 leaves the board but still yields an index into squares, whose slot
    // reads 0 and not Empty. A neighbour can therefore be compared with a piece code without a
    // range test first.
    int beyond = board.squares[Neighbour[sq("a4")][W]];
    EXPECT_EQ(beyond, 0);
    EXPECT_NE(beyond, WP);
    EXPECT_NE(beyond, BP);
}

TEST_F(BoardTest, AddPieceKeepsTheKingAtIndexZero) {
    clearBoard(board);
    ASSERT_EQ(addPiece(board, WP, sq("a2")), 0);
    ASSERT_EQ(addPiece(board, WR, sq("a1")), 0);
    // The king comes last and still ends up first: the list goes from a2 a1 to e1 a1 a2, with the
    // pawn that held index 0 now at the end.
    ASSERT_EQ(addPiece(board, WK, sq("e1")), 0);
    ASSERT_EQ(addPiece(board, BK, sq("e8")), 0);
    EXPECT_EQ(pieceListText(board, White), "e1 a1 a2");
    EXPECT_EQ(pieceListText(board, Black), "e8");
    EXPECT_TRUE(boardIsConsistent(board));
}

TEST_F(BoardTest, AddPieceRefusesSecondKingAndSeventeenthPiece) {
    clearBoard(board);
    ASSERT_EQ(addPiece(board, WK, sq("e1")), 0);
    EXPECT_EQ(addPiece(board, WK, sq("e2")), ERROR_PIECE_COUNT);
    EXPECT_EQ(board.pieceCount[White], 1u);
    EXPECT_EQ(board.squares[sq("e2")], Empty);
    // Fifteen queens and the king make sixteen, the most one colour may have, so the pawn on h7
    // below is the seventeenth and must be refused with nothing changed.
    for (int s = sq("a3"); s < sq("a3") + 15; ++s) ASSERT_EQ(addPiece(board, WQ, s), 0);
    Board before;
    initBoard(before);
    copyPosition(before, board);
    EXPECT_EQ(addPiece(board, WP, sq("h7")), ERROR_PIECE_COUNT);
    EXPECT_TRUE(samePosition(before, board));
    // The other colour is not limited by White's count.
    EXPECT_EQ(addPiece(board, BK, sq("h8")), 0);
}

TEST_F(BoardTest, CopyPositionCopiesEverythingButTheScratchList) {
    setStartPosition(board);
    ownMoveList(board).count = 3;
    Board copy;
    initBoard(copy);
    copyPosition(copy, board);
    EXPECT_TRUE(samePosition(board, copy));
    EXPECT_TRUE(boardIsConsistent(copy));
    EXPECT_EQ(copy.ownMoves, nullptr);
}

TEST_F(BoardTest, OwnMoveListIsCreatedOnceAndKept) {
    EXPECT_EQ(board.ownMoves, nullptr);
    MoveList& first = ownMoveList(board);
    EXPECT_EQ(first.count, 0u);
    first.count = 5;
    // The second call gives back the same list without resetting it, so a count left by an earlier
    // use is still there.
    MoveList& second = ownMoveList(board);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.count, 5u);
}

TEST_F(BoardTest, PrintBoardWritesTheDiagram) {
    setStartPosition(board);
    char* text = nullptr;
    size_t size = 0;
    // The stream allocates its buffer as printBoard writes. The pointer is valid once the stream
    // is flushed or closed, so fclose has to come before the comparison, and the caller must free
    // the buffer.
    FILE* stream = open_memstream(&text, &size);
    ASSERT_NE(stream, nullptr);
    printBoard(board, stream);
    std::fclose(stream);
    EXPECT_STREQ(text,
                 "   r n b q k b n r \n"
                 "   p p p p p p p p \n"
                 "   . . . . . . . . \n"
                 "   . . . . . . . . \n"
                 "   . . . . . . . . \n"
                 "   . . . . . . . . \n"
                 "   P P P P P P P P \n"
                 "   R N B Q K B N R \n");
    std::free(text);
}

// Each corruption is one bookkeeping slip a faulty update could make.
TEST_F(BoardTest, ConsistencyCheckCatchesEachKindOfSlip) {
    struct Slip {
        const char* name;
        void (*apply)(Board&);
    };
    // The pieceBits and colourBits slips move a bit from b8 to the empty c6, so the number of set
    // bits stays right and a mere count would miss them.
    const Slip slips[] = {
        {"square without bookkeeping", [](Board& b) { b.squares[sq("e4")] = WQ; }},
        {"off-board slot", [](Board& b) { b.squares[NoSquare] = Empty; }},
        {"invalid code", [](Board& b) { b.squares[sq("e2")] = 8; }},
        {"pieceCount", [](Board& b) { --b.pieceCount[Black]; }},
        {"codeCount", [](Board& b) { ++b.codeCount[WQ]; }},
        {"rankCount", [](Board& b) { ++b.rankCount[WP][3]; }},
        {"fileCount", [](Board& b) { --b.fileCount[BN][1]; }},
        {"diagCount", [](Board& b) { ++b.diagCount[WR][14]; }},
        {"antiDiagCount", [](Board& b) { ++b.antiDiagCount[WR][0]; }},
        {"colourCount", [](Board& b) { ++b.colourCount[BP][0]; }},
        {"key", [](Board& b) { b.key ^= 1; }},
        {"pawnKey", [](Board& b) { b.pawnKey ^= 0x80000000u; }},
        {"occupancy", [](Board& b) { b.occupied ^= squareBit(sq("e4")); }},
        {"pieceBits", [](Board& b) { b.pieceBits[BN] ^= squareBit(sq("b8")) | squareBit(sq("c6")); }},
        {"colourBits", [](Board& b) { b.colourBits[Black] ^= squareBit(sq("b8")) | squareBit(sq("c6")); }},
        {"listIndex", [](Board& b) { b.listIndex[sq("b2")] = 3; }},
        {"pieceList points at an enemy", [](Board& b) { b.pieceList[White][9] = sq("b7"); }},
        {"king not first",
         [](Board& b) {
             // The index entries are swapped along with the list, so the two still agree and the
             // broken rule is the king's place at index 0.
             std::swap(b.pieceList[White][0], b.pieceList[White][1]);
             b.listIndex[sq("e1")] = 1;
             b.listIndex[sq("a1")] = 0;
         }},
    };
    for (const Slip& slip : slips) {
        // Setting up again must undo the previous slip in full, the off-board slot included, or
        // the assertion stops the test.
        setStartPosition(board);
        ASSERT_TRUE(boardIsConsistent(board));
        slip.apply(board);
        EXPECT_FALSE(boardIsConsistent(board)) << slip.name;
    }
}

}  // namespace
