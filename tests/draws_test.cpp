// Draw tests and material balance on searchBoard and the position history.
#include <gtest/gtest.h>

#include "search/search.h"
#include "tests/support/engine_fixture.h"

using namespace enginetest;

TEST(NoMatingMaterial, OnlyBareKingsOrASingleMinorPiece) {
    struct Case {
        const char* fen;
        bool expected;
    };
    // Two knights against a bare king, and a bishop each, must give false: the test is about a
    // single minor piece on the whole board, not about whether a mate can be forced.
    const Case cases[] = {
        {"8/8/4k3/8/8/3K4/8/8 w - - 0 1", true},    {"8/8/4k3/8/8/3KB3/8/8 b - - 0 1", true},
        {"8/8/4k3/8/8/3KN3/8/8 w - - 0 1", true},   {"8/8/3bk3/8/8/3K4/8/8 w - - 0 1", true},
        {"8/8/3nk3/8/8/3K4/8/8 b - - 0 1", true},   {"8/8/4k3/8/8/3KNN2/8/8 w - - 0 1", false},
        {"8/8/3bk3/8/8/3KB3/8/8 w - - 0 1", false}, {"8/8/4k3/8/8/3KP3/8/8 w - - 0 1", false},
        {"8/8/4k3/8/8/2KR4/8/8 w - - 0 1", false},  {"8/8/3qk3/8/8/3K4/8/8 w - - 0 1", false},
    };
    EnginePtr engine = makeEngine();
    for (const Case& c : cases) {
        ASSERT_TRUE(setPosition(*engine, c.fen)) << c.fen;
        EXPECT_EQ(noMatingMaterial(*engine), c.expected) << c.fen;
    }
}

TEST(MaterialBalance, IsSeenFromTheSideToMove) {
    EnginePtr engine = makeEngine();
    EXPECT_EQ(materialBalance(*engine), 0);
    ASSERT_TRUE(setPosition(*engine, "r1bqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    // Black's queen's knight is missing, worth 300. With Black to move, the same position must
    // give -300.
    EXPECT_EQ(materialBalance(*engine), 300);
    ASSERT_TRUE(setPosition(*engine, "r1bqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"));
    EXPECT_EQ(materialBalance(*engine), -300);
    ASSERT_TRUE(setPosition(*engine, "3qk3/8/8/8/8/8/PPP5/1R2K3 b - - 0 1"));
    // Black's queen stands against a rook and three pawns: 900 - (500 + 3 * 100) = 100 for the
    // side to move.
    EXPECT_EQ(materialBalance(*engine), 100);
}

namespace {

// Four half-moves bring the knights home with the same side to move, so the cycle can be repeated
// without a capture or pawn move.
const char* const WhiteFirst[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
const char* const BlackFirst[] = {"g8f6", "g1f3", "f6g8", "f3g1"};

// Knights out and back; first is the index in the cycle to start from.
void shuffleKnights(SearchEngine& engine, int plies, int first = 0, const char* const* cycle = WhiteFirst) {
    for (int i = 0; i < plies; ++i) ASSERT_TRUE(play(engine, cycle[(first + i) % 4])) << i;
}

}  // namespace

TEST(FiftyMoveRule, HoldsAfterOneHundredQuietHalfMoves) {
    EnginePtr engine = makeEngine();
    shuffleKnights(*engine, 99);
    EXPECT_FALSE(fiftyMoveRule(*engine));
    // Starts at index 99 % 4 = 3, f6g8, the move that follows the 99 already played.
    shuffleKnights(*engine, 1, 99);
    EXPECT_TRUE(fiftyMoveRule(*engine));
}

TEST(FiftyMoveRule, APawnMoveOrCaptureStartsTheCountAgain) {
    EnginePtr engine = makeEngine();
    // 60 is a multiple of 4, so the knights are home and White is to move, as e2e4 needs. Black
    // moves next, hence the other cycle afterwards.
    shuffleKnights(*engine, 60);
    ASSERT_TRUE(play(*engine, "e2e4"));
    shuffleKnights(*engine, 99, 0, BlackFirst);
    EXPECT_FALSE(fiftyMoveRule(*engine)) << "99 half-moves since the pawn move";
    shuffleKnights(*engine, 1, 99, BlackFirst);
    EXPECT_TRUE(fiftyMoveRule(*engine));

    ASSERT_TRUE(setPosition(*engine, "r3k3/8/8/8/8/8/8/R3K3 w - - 0 1"));
    const char* const kings[] = {"e1e2", "e8e7", "e2e1", "e7e8"};
    // The 99th move is e2e1, which leaves Black to move with the a-file open between the rooks.
    // The capture is then the hundredth half-move, and the rule would hold if it didn't restart
    // the count.
    for (int i = 0; i < 99; ++i) ASSERT_TRUE(play(*engine, kings[i % 4]));
    ASSERT_TRUE(play(*engine, "a8a1"));  // Black's rook takes on the 100th half-move
    EXPECT_FALSE(fiftyMoveRule(*engine));
}

TEST(FiftyMoveRule, IgnoresTheClockOfTheFen) {
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(setPosition(*engine, "4k3/8/8/8/8/8/8/R3K3 w - - 120 80"));
    // The FEN gives a clock of 120, yet no move has been played on this engine since it was set
    // up.
    EXPECT_FALSE(fiftyMoveRule(*engine));
}

TEST(RepetitionCount, CountsEarlierOccurrencesWithTheSameSideToMove) {
    EnginePtr engine = makeEngine();
    // The current position counts itself, so 1 means it hasn't been repeated.
    EXPECT_EQ(repetitionCount(*engine), 1u);
    shuffleKnights(*engine, 4);
    EXPECT_EQ(repetitionCount(*engine), 2u);
    shuffleKnights(*engine, 1);
    EXPECT_EQ(repetitionCount(*engine), 2u) << "after Nf3 for the second time";
    // Continues at index 1, after the single Nf3 above, and completes the second cycle: the third
    // time in the starting position.
    shuffleKnights(*engine, 3, 1);
    EXPECT_EQ(repetitionCount(*engine), 3u);
    ASSERT_TRUE(play(*engine, "e2e4"));
    EXPECT_EQ(repetitionCount(*engine), 1u) << "nothing before a pawn move counts";
}

TEST(RepetitionCount, TheSamePlacementWithTheOtherSideToMoveIsNoRepetition) {
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(setPosition(*engine, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    // White loses a tempo by a triangle; Black goes there and back.
    for (const char* move : {"e1e2", "e8e7", "e2d1", "e7e8", "d1e1"}) ASSERT_TRUE(play(*engine, move));
    // The key is the same although Black is now to move instead of White, so a comparison of keys
    // alone would count this as a repetition.
    EXPECT_EQ(engine->searchBoard.key, engine->positionHistory[0].key);
    EXPECT_EQ(repetitionCount(*engine), 1u);
    for (const char* move : {"e8e7", "e1e2", "e7e8", "e2e1"}) ASSERT_TRUE(play(*engine, move));
    // The placement has now occurred three times, but just two of them had Black to move.
    EXPECT_EQ(repetitionCount(*engine), 2u);
}

TEST(RepetitionCount, SeesTheSearchLineToo) {
    EnginePtr engine = makeEngine();
    shuffleKnights(*engine, 3);
    Move back;
    ASSERT_TRUE(movetest::findLegalMove(engine->searchBoard, "f6g8", back));
    // Makes the move as the search does, not through play. It restores the starting position, and
    // taking it back must leave the count at 1 again.
    searchMake(*engine, back);
    EXPECT_EQ(repetitionCount(*engine), 2u);
    searchUnmake(*engine, back);
    EXPECT_EQ(repetitionCount(*engine), 1u);
}
