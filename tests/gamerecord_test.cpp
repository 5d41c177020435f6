// The engine object as the driver creates it, and the game record: both
// Boards follow every change, the history and hashAge keep step.
#include <gtest/gtest.h>

#include "search/engine.h"
#include "tests/support/board_compare.h"
#include "tests/support/engine_fixture.h"

using namespace enginetest;

namespace {

// Drives a fresh engine through playing, taking back, restarting and making search moves, and
// compares its two Boards with positions set up separately. A game move changes gameBoard and
// searchBoard together and adds to both gameMoves and positionHistory. A search move changes
// searchBoard, ply and positionHistory but leaves the game's own board and move count alone, so it
// has to be unmade before the two Boards agree again. The helper here reports a bad FEN with
// EXPECT because ASSERT cannot be used in a function that returns a value.
Board boardFrom(const char* fen) {
    Board board;
    EXPECT_EQ(movetest::loadPosition(board, fen), 0) << fen;
    return board;
}

}  // namespace

TEST(InitEngine, StartsAsTheDriverExpects) {
    EnginePtr engine = makeEngine();
    EXPECT_EQ(engine->maxDepth, 86u);
    EXPECT_EQ(engine->normalLimitMs, 1000);
    EXPECT_EQ(engine->shortLimitMs, 1000);
    EXPECT_EQ(engine->extendedLimitMs, 1000);
    EXPECT_FALSE(engine->postThinking || engine->xboardMode || engine->futilityPruning);
    EXPECT_EQ(engine->output, nullptr);
    EXPECT_EQ(engine->clock, nullptr);
    EXPECT_EQ(engine->pollCallback, nullptr);
    EXPECT_EQ(engine->historyCount, 0u);
    EXPECT_EQ(engine->gameMoveCount, 0u);
    EXPECT_EQ(engine->hashAge, 0);
    EXPECT_EQ(engine->pvTable[0].length, 0u);
    // A row reads as empty when its length equals its own index, so row 0 holds 0 and the last row
    // holds MaxPly - 1.
    EXPECT_EQ(engine->pvTable[MaxPly - 1].length, uint32_t(MaxPly - 1)) << "row 85 must read as empty";
    Board start = movetest::startBoard();
    EXPECT_TRUE(samePosition(start, engine->gameBoard));
    EXPECT_TRUE(samePosition(start, engine->searchBoard));
}

// Every position on the way is kept and must come back, piece lists and
// clocks included, on both Boards.
TEST(GameRecord, PlayAndTakeBackChangeBothBoards) {
    EnginePtr engine = makeEngine();
    // The line includes captures (e4d5, c6b5), a check answered by a block (f1b5, c7c6) and
    // castling (e1g1), so taking back has to restore more than one moved piece.
    const char* const moves[] = {"e2e4", "d7d5", "e4d5", "g8f6", "f1b5", "c7c6", "g1f3", "c6b5", "e1g1"};
    const int count = int(sizeof moves / sizeof moves[0]);
    Board before[count];
    for (int i = 0; i < count; ++i) {
        initBoard(before[i]);
        // The copy is made before the move, so before[i] is what taking back move i must restore.
        copyPosition(before[i], engine->gameBoard);
        ASSERT_TRUE(play(*engine, moves[i])) << moves[i];
        EXPECT_TRUE(samePosition(engine->gameBoard, engine->searchBoard)) << "after " << moves[i];
    }
    EXPECT_EQ(engine->gameMoveCount, uint32_t(count));
    EXPECT_EQ(engine->historyCount, uint32_t(count));
    EXPECT_EQ(engine->hashAge, count);
    // The history holds the position before each move.
    EXPECT_EQ(engine->positionHistory[0].key, StartKey);
    // Index 3 is the position before g8f6: e4d5 has just taken a pawn, which leaves 31 pieces and
    // Black to move.
    EXPECT_EQ(engine->positionHistory[3].totalPieces, 31u);
    EXPECT_EQ(engine->positionHistory[3].sideToMove, Black);
    EXPECT_EQ(engine->positionHistory[3].pawnKey, before[3].pawnKey);
    // The record keeps the undo data the makes stored.
    EXPECT_EQ(engine->gameMoves[2].capturedPiece, makePiece(Black, Pawn));

    // Moves come off last first. Once move i is undone, i moves remain, so both counters must
    // equal i.
    for (int i = count - 1; i >= 0; --i) {
        takeBack(*engine);
        EXPECT_TRUE(samePosition(before[i], engine->gameBoard)) << "taking back " << moves[i];
        EXPECT_TRUE(samePosition(before[i], engine->searchBoard)) << "taking back " << moves[i];
        EXPECT_EQ(engine->historyCount, uint32_t(i));
        EXPECT_EQ(engine->hashAge, i);
    }
    EXPECT_TRUE(samePosition(movetest::startBoard(), engine->gameBoard));
}

TEST(GameRecord, TakeBackOnAnEmptyRecordChangesNothing) {
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(setPosition(*engine, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"));
    uint8_t age = engine->hashAge;
    takeBack(*engine);
    EXPECT_EQ(engine->hashAge, age);
    EXPECT_EQ(engine->gameMoveCount, 0u);
    EXPECT_EQ(engine->historyCount, 0u);
    EXPECT_TRUE(samePosition(boardFrom("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"), engine->gameBoard));
}

TEST(GameRecord, NewGameEmptiesTheRecordButKeepsTheTable) {
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(play(*engine, "g1f3"));
    // The entry is stored for the position after g1f3, which is why the same move is played again
    // before the probe below.
    storeTransTable(*engine, 3, ExactScore, 25, nullptr, false);
    // A length other than 0 is set by hand so that the reset by newGame shows.
    engine->pvTable[0].length = 4;

    Board position = boardFrom("8/5k2/8/8/8/8/2K5/7R b - - 40 61");
    newGame(*engine, &position);
    EXPECT_TRUE(samePosition(position, engine->gameBoard));
    EXPECT_TRUE(samePosition(position, engine->searchBoard));
    EXPECT_EQ(engine->gameMoveCount, 0u);
    EXPECT_EQ(engine->historyCount, 0u);
    EXPECT_EQ(engine->pvTable[0].length, 0u);
    // The age goes on counting instead of restarting: 1 after the move, 2 after this newGame, 3
    // after the next.
    EXPECT_EQ(engine->hashAge, 2);

    newGame(*engine, nullptr);
    EXPECT_TRUE(samePosition(movetest::startBoard(), engine->searchBoard));
    EXPECT_EQ(engine->hashAge, 3);
    ASSERT_TRUE(play(*engine, "g1f3"));
    EXPECT_EQ(probeTransTable(*engine, 3, nullptr, nullptr, nullptr), ExactScore) << "the table is not cleared";
}

// Knights shuffling fill the record to its end: the next move is refused
// and nothing changes, so neither array can be overrun.
TEST(GameRecord, AFullRecordRefusesTheNextMove) {
    EnginePtr engine = makeEngine();
    const char* const shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    // Four plies bring the start position back, so the checks below rely on MaxGamePlies being a
    // multiple of four: the full record then ends on StartKey with White to move, and its last
    // move is f6g8.
    for (int i = 0; i < MaxGamePlies; ++i) ASSERT_TRUE(play(*engine, shuffle[i % 4])) << i;
    EXPECT_EQ(engine->gameMoveCount, uint32_t(MaxGamePlies));
    uint8_t age = engine->hashAge;
    Move move;
    // The move is legal here, so the refusal comes from the full record and not from the move.
    ASSERT_TRUE(movetest::findLegalMove(engine->gameBoard, "e2e4", move));
    EXPECT_FALSE(playMove(*engine, move));
    EXPECT_EQ(engine->gameMoveCount, uint32_t(MaxGamePlies));
    EXPECT_EQ(engine->historyCount, uint32_t(MaxGamePlies));
    EXPECT_EQ(engine->hashAge, age);
    EXPECT_EQ(engine->gameBoard.key, StartKey);
    EXPECT_EQ(engine->gameBoard.sideToMove, White);
    takeBack(*engine);
    EXPECT_TRUE(play(*engine, "f6g8"));
}

TEST(SearchMake, PushesAndPopsTheSearchLineOnly) {
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(play(*engine, "e2e4"));
    Move reply;
    ASSERT_TRUE(movetest::findLegalMove(engine->searchBoard, "c7c5", reply));
    searchMake(*engine, reply);
    EXPECT_EQ(engine->ply, 1u);
    EXPECT_EQ(engine->historyCount, 2u);
    // Entry 0 was pushed by the game move e2e4; entry 1 is the position before c7c5.
    EXPECT_EQ(engine->positionHistory[1].sideToMove, Black);
    EXPECT_EQ(engine->gameMoveCount, 1u);
    EXPECT_EQ(engine->searchBoard.sideToMove, White);
    EXPECT_EQ(engine->gameBoard.sideToMove, Black);
    searchUnmake(*engine, reply);
    EXPECT_EQ(engine->ply, 0u);
    EXPECT_EQ(engine->historyCount, 1u);
    EXPECT_TRUE(samePosition(engine->gameBoard, engine->searchBoard));
}
