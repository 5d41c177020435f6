// The inner nodes: the fast check test against the full one over whole
// move trees, and the early exits of alphaBeta and quiesce.
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "movegen/movegen.h"
#include "search/search.h"
#include "tests/support/engine_fixture.h"

using namespace enginetest;

namespace {

// Every move of the tree: givesCheck after the move must agree with the
// full attack test. Returns the number of moves compared.
uint64_t compareChecks(SearchEngine& engine, int depth) {
    if (depth == 0) return 0;
    MoveList list;
    generateMoves(engine.searchBoard, &list, AllPieceTypes, GenAll, true);
    uint64_t compared = 0;
    for (uint32_t i = 0; i < list.count; ++i) {
        Move& move = list.moves[i];
        searchMake(engine, move);
        bool fast = givesCheck(engine, move);
        bool full = isInCheck(engine.searchBoard);
        EXPECT_EQ(fast, full) << movetest::coordinateText(move) << " at ply " << engine.ply;
        compared += 1 + compareChecks(engine, depth - 1);
        searchUnmake(engine, move);
        if (fast != full) return compared;
    }
    return compared;
}

}  // namespace

TEST(GivesCheck, AgreesWithTheFullTestOverMoveTrees) {
    struct Case {
        const char* fen;
        int depth;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3},
        // Castling with a rook check, en passant opening a rank, promotions.
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", 3},
        {"8/8/8/1k1pP2R/8/8/8/4K3 w - d6 0 1", 3},
        {"3k4/1P4P1/8/8/8/8/1p4p1/3K4 w - - 0 1", 3},
    };
    for (const Case& c : cases) {
        EnginePtr engine = makeEngine();
        ASSERT_TRUE(setPosition(*engine, c.fen));
        EXPECT_GT(compareChecks(*engine, c.depth), 0u) << c.fen;
        if (HasFailure()) FAIL() << c.fen;
    }
}

TEST(AlphaBeta, DeadDrawsScoreZeroBeforeTheTableIsAsked) {
    EnginePtr engine = makeUntimedEngine();
    for (const char* fen : {"8/8/4k3/8/8/3K4/8/8 w - - 0 1", "8/8/4k3/8/8/3KN3/8/8 b - - 0 1"}) {
        ASSERT_TRUE(setPosition(*engine, fen));
        storeTransTable(*engine, 9, ExactScore, 500, nullptr, false);
        engine->nodeCount = 0;
        EXPECT_EQ(alphaBeta(*engine, 5, -100, 100, true), 0) << fen;
        EXPECT_EQ(engine->nodeCount, 0u) << fen;
    }
}

// White a knight up shuffles back to a position seen before: near the
// root that is searched (it may be the way out), deeper it is a draw.
TEST(AlphaBeta, ASecondOccurrenceIsADrawOnlyBeyondPlyTwo) {
    EnginePtr engine = makeUntimedEngine();
    ASSERT_TRUE(setPosition(*engine, "r1bqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    for (const char* move : {"g1f3", "g8f6", "f3g1", "f6g8"}) ASSERT_TRUE(play(*engine, move));
    ASSERT_EQ(repetitionCount(*engine), 2u);
    engine->ply = 3;
    EXPECT_EQ(alphaBeta(*engine, 2, -1000, 1000, true), 0);
    engine->ply = 2;
    EXPECT_GT(alphaBeta(*engine, 2, -1000, 1000, true), 100);
    engine->ply = 0;
}

TEST(AlphaBeta, MateAndStalemateScoresCountFromTheRoot) {
    EnginePtr engine = makeUntimedEngine();
    resizeTransTable(*engine, 0);
    ASSERT_TRUE(setPosition(*engine, "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1"));
    engine->ply = 3;
    engine->inCheck[3] = true;
    EXPECT_EQ(alphaBeta(*engine, 2, -32001, 32001, true), 3 - 32000);
    ASSERT_TRUE(setPosition(*engine, "k7/2Q5/8/8/8/8/8/K7 b - - 0 1"));
    engine->inCheck[3] = false;
    EXPECT_EQ(alphaBeta(*engine, 2, -32001, 32001, true), 0);
    engine->ply = 0;
}

TEST(Quiesce, StandingPatAtOrAboveBetaReturnsBeta) {
    EnginePtr engine = makeUntimedEngine();
    ASSERT_TRUE(setPosition(*engine, "4k3/8/8/8/3p4/8/8/Q3K3 w - - 0 1"));
    EXPECT_EQ(quiesce(*engine, -100, 100), 100);
    EXPECT_EQ(engine->nodeCount, 1u);
}

TEST(Quiesce, ALosingCaptureIsNeverSearched) {
    EnginePtr engine = makeUntimedEngine();
    ASSERT_TRUE(setPosition(*engine, "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1"));
    int stand = evaluate(engine->searchBoard, engine->pawnTable, -32000, 32000);
    engine->nodeCount = 0;
    EXPECT_EQ(quiesce(*engine, -32000, 32000), stand);
    EXPECT_EQ(engine->nodeCount, 1u) << "Qxd5 loses the queen for a pawn";
}

// Of the four promotions capturing on b8 only the queen is searched.
TEST(Quiesce, UnderpromotionsAreSkipped) {
    EnginePtr engine = makeUntimedEngine();
    ASSERT_TRUE(setPosition(*engine, "rn2k3/P7/8/8/8/8/8/4K3 w - - 0 1"));
    int stand = evaluate(engine->searchBoard, engine->pawnTable, -32000, 32000);
    Move promotion;
    ASSERT_TRUE(movetest::findLegalMove(engine->searchBoard, "a7b8q", promotion));
    searchMake(*engine, promotion);
    engine->nodeCount = 0;
    quiesce(*engine, -32000, -stand);
    uint32_t queenNodes = engine->nodeCount;
    searchUnmake(*engine, promotion);

    engine->nodeCount = 0;
    quiesce(*engine, -32000, 32000);
    EXPECT_EQ(engine->nodeCount, 1 + queenNodes);
}
