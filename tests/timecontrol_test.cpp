// Time allocation: the three budgets for each kind of time control, with the
// clock corner cases (one move left in a period, almost no time, a negative
// clock).

#include <gtest/gtest.h>

#include "driver/driver.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks the engine's time allocation against exact expected budgets. A table of rows, each a time
// control with a ply number and three expected limits, is run through allocateTime, which writes
// its results into the engine rather than returning them. A second test feeds it extreme settings,
// and a third checks the values a reset gives. Clocks are in hundredths of a second, while
// increments and budgets are in milliseconds, so a clock of 30000 is 300000 ms.
struct BudgetCase {
    const char* what;
    TimeControl tc;
    int plyNumber;
    // Normally short is a quarter of normal and extended four times it, rounded down: 300000 ms
    // less a 5000 ms reserve, over 40 moves, gives 7375, 1843 and 29500. Near the end of a clock
    // the caps break this order, and extended may even be negative.
    int32_t shortMs, normalMs, extendedMs;
};

// {movesPerSession, clock, opponentClock, incrementMs, fixedTime}
const BudgetCase BudgetCases[] = {
    {"level 40 5 0, clock 30000", {40, 30000, 4000, 0, false}, 0, 1843, 7375, 29500},
    {"level 40, clock 1000, one move left", {40, 1000, 4000, 0, false}, 79, 2000, 8000, 9800},
    {"level 40, clock 1000, ply 78", {40, 1000, 4000, 0, false}, 78, 2000, 8000, 9800},
    {"level 40, clock 1000, new period", {40, 1000, 4000, 0, false}, 80, 50, 200, 800},
    {"level 40, clock 300", {40, 300, 4000, 0, false}, 0, 9, 37, 148},
    {"level 40, clock 1500, ply 20 (middle reserve)", {40, 1500, 4000, 0, false}, 20, 108, 433, 1732},
    {"sudden death, clock 30000", {0, 30000, 4000, 0, false}, 0, 2500, 10000, 40000},
    {"sudden death, clock 30000, late", {0, 30000, 4000, 0, false}, 151, 2500, 10000, 40000},
    {"sudden death, start clock", {0, 4000, 4000, 0, false}, 0, 333, 1333, 5332},
    {"increment 12, clock 12000", {0, 12000, 4000, 12000, false}, 0, 3995, 15983, 63932},
    {"increment 12, clock 1000", {0, 1000, 4000, 12000, false}, 0, 1900, 7600, 9800},
    {"increment 12, clock 50 (usable time floor)", {0, 50, 4000, 12000, false}, 0, 20, 80, 320},
    // Increments of a fraction of a second, as interfaces send them.
    {"level 0 0:10 0.1, clock 1000", {0, 1000, 4000, 100, false}, 0, 104, 416, 1664},
    {"level 0 1 0.5, clock 6000", {0, 6000, 4000, 500, false}, 0, 620, 2483, 9932},
    {"1 min + 0.01 s, clock 6000", {0, 6000, 4000, 10, false}, 0, 498, 1993, 7972},
    {"1 min + 0.01 s, clock 100", {0, 100, 4000, 10, false}, 0, 6, 26, 104},
    {"1 min + 0.01 s, clock 15 (usable time floor)", {0, 15, 4000, 10, false}, 0, 3, 13, 50},
    // A fixed time keeps back a twentieth and 10 ms, at most 200 ms, so
    // that the move arrives before the interface's deadline.
    {"st 1", {0, 100, 4000, 0, true}, 0, 940, 940, 940},
    {"st 2", {0, 200, 4000, 0, true}, 0, 1890, 1890, 1890},
    {"st 3: 200 ms from 3.8 s on", {0, 380, 4000, 0, true}, 0, 3600, 3600, 3600},
    {"st 5", {0, 500, 4000, 0, true}, 0, 4800, 4800, 4800},
    {"st 30", {0, 3000, 4000, 0, true}, 0, 29800, 29800, 29800},
    {"st 5 overrides a level", {40, 500, 4000, 3000, true}, 33, 4800, 4800, 4800},
    {"st 0", {0, 0, 4000, 0, true}, 0, -10, -10, -10},
    {"time 10 under st", {0, 10, 4000, 0, true}, 0, 85, 85, 85},
    // No budget reaches into the same reserve of a clock.
    {"level 40, clock 3000, one move left", {40, 3000, 4000, 0, false}, 79, 6250, 25000, 29800},
    {"clock 20: a bullet clock still searches", {0, 20, 4000, 0, false}, 0, 1, 6, 24},
    {"clock 10: extended budget zero", {0, 10, 4000, 0, false}, 0, 0, 3, 0},
    {"increment 12, clock 5: the floor beyond the clock", {0, 5, 4000, 12000, false}, 0, 20, 38, -50},
    {"negative clock", {0, -200, 4000, 0, false}, 0, -2010, -2010, -2100},
    {"negative clock in a period", {40, -200, 4000, 0, false}, 0, -2010, -2010, -2100},
};

}  // namespace

TEST(AllocateTime, BudgetsFollowTheTimeControl) {
    enginetest::EnginePtr engine = enginetest::makeEngine();
    for (const BudgetCase& c : BudgetCases) {
        // Must be set before the call, since the moves left in a period follow from it: at ply 79
        // of a 40-move period 39 full moves are done and one is left, at ply 80 a new period of 40
        // begins.
        engine->gameBoard.plyNumber = uint16_t(c.plyNumber);
        allocateTime(*engine, c.tc);
        EXPECT_EQ(engine->shortLimitMs, c.shortMs) << c.what;
        EXPECT_EQ(engine->normalLimitMs, c.normalMs) << c.what;
        EXPECT_EQ(engine->extendedLimitMs, c.extendedMs) << c.what;
        // Set just for a fixed time per move, where the three limits are also equal.
        EXPECT_EQ(engine->wholeBudget, c.tc.fixedTime) << c.what;
    }
}

TEST(AllocateTime, AbsurdSettingsNeitherTrapNorDivideByZero) {
    enginetest::EnginePtr engine = enginetest::makeEngine();
    // Several values fit 32 bits as given but not once worked with: a clock of 2147483647
    // hundredths is ten times that in milliseconds, and 214748364 still fits until the increment
    // is added.
    const TimeControl cases[] = {
        {-1, 30000, 4000, 0, false},     {-40, 30000, 4000, 0, false},     {1, 30000, 4000, 0, false},
        {0, 2147483647, 4000, 0, false}, {0, -2147483647, 4000, 0, false}, {0, 30000, 4000, 2147483647, false},
        {0, 30000, 4000, -5000, false},  {0, -214748360, 4000, 5, false},  {0, 214748364, 4000, 2147483, false},
    };
    // Nothing is compared here; a row passes if the call returns without trapping.
    for (const TimeControl& tc : cases) {
        engine->gameBoard.plyNumber = 301;
        allocateTime(*engine, tc);
    }
    // A one-move period leaves every move the whole usable time.
    allocateTime(*engine, TimeControl{1, 30000, 4000, 0, false});
    // 300000 ms less the 5000 ms reserve, divided by one move.
    EXPECT_EQ(engine->normalLimitMs, 295000);
}

TEST(ResetTimeControl, RestoresTheStartValues) {
    // Every field starts different from its expected value, so one that the reset leaves untouched
    // fails.
    TimeControl tc = {40, 1, 2, 3, true};
    resetTimeControl(tc);
    EXPECT_EQ(tc.movesPerSession, 0);
    EXPECT_EQ(tc.clock, 4000);
    EXPECT_EQ(tc.opponentClock, 4000);
    EXPECT_EQ(tc.incrementMs, 0);
    EXPECT_FALSE(tc.fixedTime);
}
