// Turning the clocks and the time control into the search's three budgets:
// normal, short (one root move clearly best) and extended (a failed
// aspiration window being searched again).
#include "driver/driver.h"

namespace {

// Keeps back a reserve against lag and clock granularity, larger the more
// time there is, when a period's moves must fit into the clock.
constexpr int32_t ScarceClockMs = 3999;
constexpr int32_t ShortClockMs = 19999;
constexpr int32_t ShortClockReserveMs = 2000;
constexpr int32_t LongClockReserveMs = 5000;

constexpr int32_t IncrementReserveMs = 500;
constexpr int32_t MinimumIncrementTimeMs = 100;
constexpr int32_t SuddenDeathMoves = 30;  // plan for this many more moves
constexpr int32_t ShortBudgetDivisor = 4;
constexpr int32_t ExtendedBudgetFactor = 4;

// The interface counts against us everything from sending its move to
// reading ours: the stop test looks at the clock only every 1024 nodes, the
// move must still be written and travel through the pipe, and on a loaded
// machine either program may wait for a processor. In XBoard games on a
// machine with more busy processes than cores, answers came up to 190 ms
// after the budget ran out. So no budget reaches closer to the end of the
// clock than this reserve, which grows with the clock.
constexpr int32_t MinimumClockReserveMs = 200;
constexpr int32_t ClockReserveShare = 100;  // a hundredth of the time left

// Clock values come straight from the interface; wrap instead of invoking
// undefined overflow on absurd ones.
int32_t times(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t minus(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t plus(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t periodTarget(const TimeControl& tc, int32_t ms, int plyNumber) {
    int32_t usable = ms <= ScarceClockMs  ? (ms >> 1)
                     : ms <= ShortClockMs ? ms - ShortClockReserveMs
                                          : ms - LongClockReserveMs;
    uint32_t period = static_cast<uint32_t>(tc.movesPerSession);
    uint32_t done = static_cast<uint32_t>(plyNumber / 2) % period;
    int32_t movesLeft = static_cast<int32_t>(period - done);
    return usable / movesLeft;
}

int32_t incrementTarget(const TimeControl& tc, int32_t ms) {
    int32_t usable = minus(ms, IncrementReserveMs);
    if (usable < MinimumIncrementTimeMs) usable = MinimumIncrementTimeMs;
    int32_t incrementMs = times(tc.increment, 1000);
    if (usable > incrementMs) return plus(incrementMs, usable / SuddenDeathMoves);
    return times(8, usable) / 10;
}

// The most any budget may use of `ms` milliseconds left on the clock.
int32_t usableClock(int32_t ms) {
    int32_t reserve = ms / ClockReserveShare;
    if (reserve < MinimumClockReserveMs) reserve = MinimumClockReserveMs;
    return minus(ms, reserve);
}

int32_t atMost(int32_t budget, int32_t limit) { return budget < limit ? budget : limit; }

int32_t targetTime(const TimeControl& tc, int32_t ms, int plyNumber) {
    if (tc.fixedTime) return usableClock(ms);
    if (tc.movesPerSession != 0) return periodTarget(tc, ms, plyNumber);
    if (tc.increment != 0) return incrementTarget(tc, ms);
    return ms / SuddenDeathMoves;
}

}  // namespace

void resetTimeControl(TimeControl& tc) {
    tc.movesPerSession = 0;
    tc.clock = 4000;
    tc.opponentClock = 4000;
    tc.increment = 0;
    tc.fixedTime = false;
}

void allocateTime(SearchEngine& engine) {
    const TimeControl& tc = timeControl;
    int32_t ms = times(tc.clock, 10);
    int32_t target = targetTime(tc, ms, engine.gameBoard.plyNumber);
    if (tc.fixedTime) {
        engine.shortLimitMs = engine.normalLimitMs = engine.extendedLimitMs = target;
        return;
    }
    // Not even a troubled search plans to use the reserve, and a clock near
    // zero gives targets that reach its end, or beyond it.
    int32_t usable = usableClock(ms);
    engine.shortLimitMs = atMost(target / ShortBudgetDivisor, usable);
    engine.normalLimitMs = atMost(target, usable);
    engine.extendedLimitMs = atMost(times(ExtendedBudgetFactor, target), usable);
}
