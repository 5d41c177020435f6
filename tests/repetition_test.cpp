// Repetitions near the root with a table filled earlier in the game: an
// entry stored before a position recurred knows nothing of the third
// occurrence now one move away.
#include <gtest/gtest.h>

#include <string>

#include "movegen/movegen.h"
#include "search/search.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/stdout_capture.h"

using namespace enginetest;

namespace {

std::string bestMove(SearchEngine& engine, uint32_t depth) {
    removeTimeLimits(engine);
    engine.maxDepth = depth;
    MoveList list;
    generateMoves(engine.searchBoard, &list, AllPieceTypes, GenAll, true);
    StdoutCapture quiet;
    searchPosition(engine, &list);
    quiet.finish();
    return movetest::coordinateText(list.moves[0]);
}

}  // namespace

// White is a piece up. After 1.Nc3 Kh8 the search wants the knight back on
// d5; once the cycle 2.Nd5 Kg8 3.Nc3 Kh8 has been played, 4.Nd5 would let
// Black repeat the start position a third time with 4...Kg8.
TEST(Repetition, AStoredScoreDoesNotHideAThirdOccurrence) {
    EnginePtr engine = makeEngine();
    resizeTransTable(*engine, 16 * 1024);
    ASSERT_TRUE(setPosition(*engine, "2r3k1/5ppp/8/3N4/8/8/5PPP/2R1R1K1 w - - 0 1"));
    for (const char* move : {"d5c3", "g8h8"}) ASSERT_TRUE(play(*engine, move));
    ASSERT_EQ(bestMove(*engine, 6), "c3d5");
    for (const char* move : {"c3d5", "h8g8", "d5c3", "g8h8"}) ASSERT_TRUE(play(*engine, move));
    EXPECT_NE(bestMove(*engine, 6), "c3d5");
}
