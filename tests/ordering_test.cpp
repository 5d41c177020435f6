// Move ordering: the score bands, killers and history counters.
#include <gtest/gtest.h>

#include "search/search.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks scoreMoves and rememberGoodMove against exact numbers worked out by hand. The scoring
// tests fill historyTable or killers first and then call scorePosition, so they count on
// setPosition leaving both tables alone; find then picks a scored move out of the shared list. The
// remembering tests skip move generation: they hand moves built by quiet straight to
// rememberGoodMove and read the tables back, counting on a new engine standing at ply 0 with empty
// tables.
class OrderingTest : public ::testing::Test {
protected:
    enginetest::EnginePtr engine = enginetest::makeEngine();
    MoveList list;

    void scorePosition(const char* fen) {
        ASSERT_TRUE(enginetest::setPosition(*engine, fen)) << fen;
        engine->ply = 0;
        generateMoves(engine->searchBoard, &list, AllPieceTypes, GenAll, true);
        scoreMoves(*engine, list);
    }

    // The reference points into list, so the next scorePosition overwrites what it refers to. A
    // missing move is recorded as a failure and the first move stands in, which lets the test run
    // on.
    const Move& find(const std::string& coordinates) {
        for (uint32_t i = 0; i < list.count; ++i)
            if (movetest::coordinateText(list.moves[i]) == coordinates) return list.moves[i];
        ADD_FAILURE() << "no move " << coordinates;
        return list.moves[0];
    }

    Move quiet(int piece, int from, int to) {
        Move m{};
        m.movingPiece = uint8_t(piece);
        m.from = uint8_t(from);
        m.to = uint8_t(to);
        m.capturedPiece = Empty;
        m.promotion = Empty;
        return m;
    }
};

// The piece codes are the first index of historyTable. Squares count from a1 = 0 along the ranks,
// so f3 is 2 * 8 + 5 = 21.
constexpr int WhiteKnight = 5, WhiteBishop = 4, WhitePawn = 6, WhiteQueen = 2;
constexpr int G1 = 6, F3 = 21, A7 = 48, A8 = 56;

TEST_F(OrderingTest, ScoreBands) {
    engine->historyTable[WhiteKnight][F3] = 40;
    engine->killers[0][1] = quiet(WhiteKnight, G1, F3);
    // Qxd5 loses the queen to the e6 pawn, exd5 wins a pawn, Ng1-f3 is killer.
    scorePosition("4k3/8/4p3/3p4/4P3/8/8/3QK1N1 w - - 0 1");
    EXPECT_EQ(200000 + 100, find("e4d5").score);
    EXPECT_EQ(100000 + 40, find("g1f3").score);
    EXPECT_EQ(0, find("g1h3").score);
    const int losing = find("d1d5").score;
    // The pawn won less the queen lost, -800; a recapture by the e4 pawn is not added.
    EXPECT_EQ(100 - 900, losing);
    // Even a quiet move with no history scores 0, which must still sort ahead of the -800 capture.
    for (uint32_t i = 0; i < list.count; ++i) {
        if (list.moves[i].capturedPiece == Empty && list.moves[i].promotion == Empty) {
            EXPECT_GT(list.moves[i].score, losing) << movetest::coordinateText(list.moves[i]);
        }
    }
}

TEST_F(OrderingTest, KillerMatchesPieceFromAndTo) {
    engine->killers[0][0] = quiet(WhiteBishop, G1, F3);  // another piece on g1 once
    scorePosition("4k3/8/8/8/8/8/8/4K1N1 w - - 0 1");
    EXPECT_EQ(0, find("g1f3").score);
    engine->killers[0][0] = quiet(WhiteKnight, G1, F3);
    engine->killers[0][0].promotion = Queen;  // not compared
    // Scoring the same list again must replace the old scores, not add to them.
    scoreMoves(*engine, list);
    EXPECT_EQ(100000, find("g1f3").score);
    // Killers are per ply.
    engine->ply = 1;
    scoreMoves(*engine, list);
    EXPECT_EQ(0, find("g1f3").score);
}

TEST_F(OrderingTest, EnPassantIsOrderedAsAQuietMove) {
    constexpr int D6 = 43;
    engine->historyTable[WhitePawn][D6] = 321;
    scorePosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    // The bare history value, with neither the 200000 of a winning capture nor a killer's 100000
    // added.
    EXPECT_EQ(321, find("e5d6").score);
}

TEST_F(OrderingTest, QuietCutoffFeedsHistoryAndKillers) {
    Move move = quiet(WhiteKnight, G1, F3);
    rememberGoodMove(*engine, move, 10);
    EXPECT_EQ(100, engine->historyTable[WhiteKnight][F3]);
    EXPECT_EQ(G1, engine->killers[0][0].from);
    EXPECT_EQ(NoSquare, engine->killers[0][1].from);
    // The same move again: counter grows, killer 1 stays empty.
    rememberGoodMove(*engine, move, 2);
    // The counter grows by the square of the depth: 10 * 10, then 2 * 2 more.
    EXPECT_EQ(104, engine->historyTable[WhiteKnight][F3]);
    EXPECT_EQ(NoSquare, engine->killers[0][1].from);
    // Another move pushes the first to killer 1.
    rememberGoodMove(*engine, quiet(WhiteKnight, G1, 23), 1);
    EXPECT_EQ(23, engine->killers[0][0].to);
    EXPECT_EQ(F3, engine->killers[0][1].to);
}

TEST_F(OrderingTest, HistoryOverflowHalvesTheWholeTable) {
    engine->historyTable[WhiteKnight][F3] = 99950;
    engine->historyTable[WhiteQueen][0] = 7;
    engine->historyTable[14][63] = 1001;
    engine->historyTable[0][5] = 9;  // codes 0 and 15 are never touched
    engine->historyTable[15][5] = 9;
    rememberGoodMove(*engine, quiet(WhiteKnight, G1, F3), 10);
    // 99950 + 100 = 100050 passes the limit, so the sum is halved to 50025. The other entries are
    // halved by integer division, 7 to 3 and 1001 to 500.
    EXPECT_EQ(50025, engine->historyTable[WhiteKnight][F3]);
    EXPECT_EQ(3, engine->historyTable[WhiteQueen][0]);
    EXPECT_EQ(500, engine->historyTable[14][63]);
    EXPECT_EQ(9, engine->historyTable[0][5]);
    EXPECT_EQ(9, engine->historyTable[15][5]);
    // 99999 itself does not trigger it.
    engine->historyTable[WhiteKnight][F3] = 99998;
    rememberGoodMove(*engine, quiet(WhiteKnight, G1, F3), 1);
    EXPECT_EQ(99999, engine->historyTable[WhiteKnight][F3]);
}

TEST_F(OrderingTest, OnlyLosingCapturesAndPromotionsAreRemembered) {
    Move capture = quiet(WhiteKnight, G1, F3);
    capture.capturedPiece = makePiece(Black, Pawn);
    capture.score = 200100;
    rememberGoodMove(*engine, capture, 5);
    EXPECT_EQ(0, engine->historyTable[WhiteKnight][F3]);
    EXPECT_EQ(NoSquare, engine->killers[0][0].from);

    capture.score = -200;
    rememberGoodMove(*engine, capture, 5);
    // With a negative score the same capture is treated like a quiet move and adds 5 * 5.
    EXPECT_EQ(25, engine->historyTable[WhiteKnight][F3]);
    EXPECT_EQ(G1, engine->killers[0][0].from);

    // The hash move's band counts as winning, so only a quiet one is kept.
    Move promotion = quiet(WhitePawn, A7, A8);
    promotion.promotion = Queen;
    promotion.score = 100000000;
    rememberGoodMove(*engine, promotion, 3);
    EXPECT_EQ(0, engine->historyTable[WhitePawn][A8]);

    // A losing under-promotion after the queen promotion as killer: same
    // piece, from and to, so the killers stay as they are.
    promotion.score = -50;
    rememberGoodMove(*engine, promotion, 3);
    EXPECT_EQ(A7, engine->killers[0][0].from);
    promotion.promotion = Knight;
    rememberGoodMove(*engine, promotion, 1);
    EXPECT_EQ(Queen, engine->killers[0][0].promotion);
    EXPECT_EQ(G1, engine->killers[0][1].from);
    // Both losing promotions count, 3 * 3 + 1 * 1, although the second left the killers unchanged.
    EXPECT_EQ(10, engine->historyTable[WhitePawn][A8]);
}

}  // namespace
