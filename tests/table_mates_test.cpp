// Mate scores carried from one search to the next through the transposition
// table: a search stopped by its poll leaves nothing behind that a later
// search could read as a mate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "movegen/movegen.h"
#include "search/search.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/stdout_capture.h"

using namespace enginetest;

namespace {

// Stops the search at the given poll: polls come once per 1024 nodes, so
// the stop point is the same on every run.
bool stopAtPoll(SearchEngine&, intptr_t data) {
    int* pollsLeft = reinterpret_cast<int*>(data);
    return --*pollsLeft <= 0;
}

struct Found {
    int score;
    std::string move;
};

// A search that the poll stops after the given number of polls, as a ponder
// search or the clock stops one, then a fixed-depth search of the same
// position with the table it left.
Found searchAfterAStoppedOne(const char* fen, int polls) {
    EnginePtr engine = makeEngine();
    resizeTransTable(*engine, 1024);
    removeTimeLimits(*engine);
    EXPECT_TRUE(setPosition(*engine, fen));
    StdoutCapture quiet;
    int pollsLeft = polls;
    engine->pollCallback = stopAtPoll;
    engine->pollData = reinterpret_cast<intptr_t>(&pollsLeft);
    engine->maxDepth = 60;
    searchPosition(*engine, nullptr);
    EXPECT_TRUE(engine->stopRequested) << fen << " was not stopped at poll " << polls;

    engine->pollCallback = nullptr;
    engine->maxDepth = 5;
    MoveList list;
    generateMoves(engine->searchBoard, &list, AllPieceTypes, GenAll, true);
    int score = searchPosition(*engine, &list);
    quiet.finish();
    return {score, movetest::coordinateText(list.moves[0])};
}

}  // namespace

// Both positions have exactly one mate in one. Before the stopped search
// kept its alphas out of the table, many of these stop points made the
// second search score 32000 and play something else. That happened only
// from the poll at which the stopped search had gone deep enough: from
// poll 15 in the first position, from poll 35 in the second (with either
// half of the mend alone, none does). The stop points are spread over
// those stretches, with the earliest stop beside them.
TEST(TableMates, AStoppedSearchLeavesNoFalseMateForTheNext) {
    struct Case {
        const char* fen;
        const char* mate;
        std::vector<int> polls;
    };
    const Case cases[] = {
        {"8/8/8/pq6/8/5k1K/2n5/8 b - - 3 76", "b5h5", {1, 15, 20, 26, 32, 38, 45}},
        {"6k1/pp3p1p/4p3/6KP/r7/2q5/8/8 b - - 1 34", "c3g7", {1, 35, 40, 44, 48}},
    };
    for (const Case& c : cases) {
        for (int polls : c.polls) {
            Found found = searchAfterAStoppedOne(c.fen, polls);
            EXPECT_EQ(found.score, MateValue - 1) << c.fen << " stopped at poll " << polls;
            EXPECT_EQ(found.move, c.mate) << c.fen << " stopped at poll " << polls;
        }
    }
}
