// The search clock and the stop test: the clock and the input are looked
// at once per 1024 nodes, in that order, and a stop keeps the last
// completed iteration.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "search/search.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/stdout_capture.h"

using namespace enginetest;

namespace {

struct PollCounter {
    uint32_t calls = 0;
    uint32_t stopAtCall = 0;  // 0: never stop
    uint32_t nodesAtCall[64] = {};
};

bool countingPoll(SearchEngine& engine, intptr_t data) {
    PollCounter& counter = *reinterpret_cast<PollCounter*>(data);
    if (counter.calls < 64) counter.nodesAtCall[counter.calls] = engine.nodeCount;
    ++counter.calls;
    return counter.stopAtCall != 0 && counter.calls >= counter.stopAtCall;
}

EnginePtr untimedEngine(PollCounter& counter) {
    EnginePtr engine = makeUntimedEngine();
    engine->pollCallback = countingPoll;
    engine->pollData = reinterpret_cast<intptr_t>(&counter);
    return engine;
}

}  // namespace

TEST(StopTest, PollsOncePerThousandTwentyFourNodes) {
    PollCounter counter;
    EnginePtr engine = untimedEngine(counter);
    engine->maxDepth = 6;
    searchPosition(*engine, nullptr);
    uint32_t expected = engine->nodeCount / 1024;
    ASSERT_GT(expected, 10u);
    // The root looks once more after each move and iteration; it can land
    // on a multiple of 1024 too.
    EXPECT_GE(counter.calls, expected);
    EXPECT_LE(counter.calls, expected + 3);
    for (uint32_t i = 0; i < counter.calls && i < 64; ++i) EXPECT_EQ(counter.nodesAtCall[i] % 1024, 0u) << i;
}

TEST(StopTest, TheBudgetThatAppliesIsCheckedBeforeTheInput) {
    struct Case {
        bool shortLimit;
        bool extendedLimit;
        int32_t normalMs, shortMs, extendedMs;
        bool stops;
    };
    const Case cases[] = {
        {false, false, -1, NoTimeLimitMs, NoTimeLimitMs, true},
        {false, false, NoTimeLimitMs, -1, -1, false},
        {true, false, NoTimeLimitMs, -1, NoTimeLimitMs, true},
        {true, true, NoTimeLimitMs, NoTimeLimitMs, -1, false},  // the short limit wins
        {false, true, NoTimeLimitMs, NoTimeLimitMs, -1, true},
        {false, true, -1, NoTimeLimitMs, NoTimeLimitMs, false},
    };
    for (const Case& c : cases) {
        PollCounter counter;
        EnginePtr engine = untimedEngine(counter);
        engine->useShortLimit = c.shortLimit;
        engine->useExtendedLimit = c.extendedLimit;
        engine->normalLimitMs = c.normalMs;
        engine->shortLimitMs = c.shortMs;
        engine->extendedLimitMs = c.extendedMs;
        engine->stopRequested = false;
        engine->nodeCount = 1023;
        EXPECT_FALSE(timeUp(*engine)) << "between multiples nothing is looked at";
        EXPECT_EQ(counter.calls, 0u);
        engine->nodeCount = 2048;
        EXPECT_EQ(timeUp(*engine), c.stops);
        EXPECT_EQ(engine->stopRequested, c.stops);
        EXPECT_EQ(counter.calls, c.stops ? 0u : 1u) << "a time stop skips the poll";
    }
}

TEST(StopTest, ANegativeBudgetStopsAtTheFirstTimeCheck) {
    PollCounter counter;
    EnginePtr engine = untimedEngine(counter);
    engine->normalLimitMs = -1;
    searchPosition(*engine, nullptr);
    EXPECT_TRUE(engine->stopRequested);
    EXPECT_EQ(counter.calls, 0u);
    // After the stop every open node still counts itself on the way out.
    EXPECT_GE(engine->nodeCount, 1024u);
    EXPECT_LT(engine->nodeCount, 1024u + 200u);
}

TEST(StopTest, StoppedDuringTheFirstIterationReturnsMinusMate) {
    PollCounter counter;
    counter.stopAtCall = 1;
    EnginePtr engine = untimedEngine(counter);
    // Queens facing queens: so many captures that the first iteration
    // takes well over 1024 nodes.
    ASSERT_TRUE(setPosition(*engine, "qqqqkqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQKQQQ w - - 0 1"));
    engine->maxDepth = 1;
    int score = searchPosition(*engine, nullptr);
    ASSERT_EQ(counter.calls, 1u);
    EXPECT_EQ(score, -32000);
    EXPECT_EQ(engine->nodeCount / 1024, 1u) << "the search ends soon after the stop";
}

// The score handed back is that of the last ">>>" line.
TEST(StopTest, AStopKeepsTheLastCompletedIteration) {
    PollCounter counter;
    counter.stopAtCall = 40;
    EnginePtr engine = untimedEngine(counter);
    engine->postThinking = true;
    ASSERT_TRUE(setPosition(*engine, "r2q1rk1/pp2bppp/2n1bn2/3p4/3N4/2N1B1P1/PP2PPBP/R2Q1RK1 w - - 4 11"));
    StdoutCapture capture;
    int score = searchPosition(*engine, nullptr);
    std::string text = capture.finish();
    ASSERT_EQ(counter.calls, 40u);
    std::regex completed(R"(^ +(\d+) >>> +([+-]\d+) )");
    std::smatch match;
    std::string lastScore;
    int lastDepth = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        if (std::regex_search(line, match, completed)) {
            lastDepth = std::stoi(match[1]);
            lastScore = match[2];
        }
        start = end == std::string::npos ? text.size() : end + 1;
    }
    ASSERT_GT(lastDepth, 1);
    EXPECT_EQ(score, std::stoi(lastScore));
    EXPECT_LT(engine->nodeCount, 41u * 1024u);
}

TEST(Clock, ElapsedMillisecondsCountFromTheStartTime) {
    EnginePtr engine = makeEngine();
    setStartTimeNow(*engine);
    int now = elapsedMs(*engine);
    EXPECT_GE(now, 0);
    engine->startMs -= 1500;
    int later = elapsedMs(*engine);
    EXPECT_GE(later, 1500);
    EXPECT_LT(later, 1500 + 60000);
}

namespace {

// A clock the test moves by hand; each reading may also jump by `step`.
struct HandClock {
    static int64_t now;
    static int64_t step;
    static int64_t read() {
        now += step;
        return now;
    }
};
int64_t HandClock::now = 0;
int64_t HandClock::step = 0;

}  // namespace

TEST(SearchClockTest, TheSearchReadsTheClockTheEngineHolds) {
    EnginePtr engine = makeEngine();
    engine->clock = HandClock::read;
    HandClock::now = int64_t(1) << 40;
    HandClock::step = 0;
    setStartTimeNow(*engine);
    HandClock::now += 1234;
    EXPECT_EQ(elapsedMs(*engine), 1234);
}

// A clock that races ahead ends the search at its first look, however deep
// it was allowed to go; one that stands still lets the depth limit end it.
TEST(SearchClockTest, OnlyTheHeldClockDecidesWhenTheBudgetIsSpent) {
    struct Case {
        int64_t step;
        bool reachesDepth;
    };
    for (const Case& c : {Case{0, true}, Case{int64_t(1) << 20, false}}) {
        EnginePtr engine = makeEngine();
        engine->clock = HandClock::read;
        HandClock::now = 0;
        HandClock::step = c.step;
        engine->maxDepth = 6;
        searchPosition(*engine, nullptr);
        EXPECT_EQ(engine->nodeCount > 20000, c.reachesDepth) << c.step << " nodes " << engine->nodeCount;
    }
}

namespace {

// Reads 0 when the search starts and `later` ever after.
struct FrozenClock {
    static int64_t reads;
    static int64_t later;
    static int64_t read() { return reads++ == 0 ? 0 : later; }
};
int64_t FrozenClock::reads = 0;
int64_t FrozenClock::later = 0;

uint32_t nodesSearched(uint32_t depth, int32_t budgetMs, int64_t elapsedMs, bool wholeBudget) {
    EnginePtr engine = makeEngine();
    engine->clock = FrozenClock::read;
    FrozenClock::reads = 0;
    FrozenClock::later = elapsedMs;
    engine->maxDepth = depth;
    engine->normalLimitMs = engine->shortLimitMs = engine->extendedLimitMs = budgetMs;
    engine->wholeBudget = wholeBudget;
    searchPosition(*engine, nullptr);
    return engine->nodeCount;
}

}  // namespace

// With 80% of the budget gone, a search for a clock's move begins no
// iteration past the fourth, as the next would likely not finish; a fixed
// time per move, which nothing else could use, is searched to its end.
TEST(SearchClockTest, AFixedTimeBeginsIterationsUntilItsEnd) {
    uint32_t fourIterations = nodesSearched(4, NoTimeLimitMs, 0, false);
    uint32_t sixIterations = nodesSearched(6, NoTimeLimitMs, 0, false);
    ASSERT_LT(fourIterations, sixIterations);
    EXPECT_EQ(nodesSearched(6, 100, 80, false), fourIterations);
    EXPECT_EQ(nodesSearched(6, 100, 80, true), sixIterations);
    EXPECT_EQ(nodesSearched(6, 100, 60, false), sixIterations);
}
