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
// An extended budget that would come this close to the end of the clock
// stops this far before it instead.
constexpr int32_t ExtendedClockMarginMs = 100;

// The interface counts against us everything from sending its move to
// reading ours: the stop test looks at the clock only every 1024 nodes, the
// move must still be written and travel through the pipe, and on a loaded
// machine either program may wait for a processor. In XBoard games at one
// second a move, on a machine with more busy processes than cores, XBoard
// read the answers up to 16 ms after the budget ran out. So no budget
// reaches closer to the end of the clock than a twentieth of the time and
// 10 ms, which keeps several times that back from a second or two and
// still leaves a short time per move most of its time; 200 ms is enough
// for any clock.
constexpr int32_t ReserveBaseMs = 10;
constexpr int32_t ReservePercent = 5;
constexpr int32_t MaximumReserveMs = 200;

// Clock values come straight from the interface; wrap instead of invoking
// undefined overflow on absurd ones.
int32_t times(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t minus(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t plus(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

int32_t periodTarget(int32_t ms, int32_t movesLeft) {
    int32_t usable = ms <= ScarceClockMs  ? (ms >> 1)
                     : ms <= ShortClockMs ? ms - ShortClockReserveMs
                                          : ms - LongClockReserveMs;
    return usable / movesLeft;
}

int32_t incrementTarget(int32_t ms, int32_t incrementMs) {
    int32_t usable = minus(ms, IncrementReserveMs);
    if (usable < MinimumIncrementTimeMs) usable = MinimumIncrementTimeMs;
    if (usable > incrementMs) return plus(incrementMs, usable / SuddenDeathMoves);
    return times(8, usable) / 10;
}

// The most any budget may use of `ms` milliseconds left on the clock.
int32_t usableClock(int32_t ms) {
    int32_t reserve = MaximumReserveMs;
    if (ms < (MaximumReserveMs - ReserveBaseMs) * 100 / ReservePercent)
        reserve = ReserveBaseMs + (ms > 0 ? ms * ReservePercent / 100 : 0);
    return minus(ms, reserve);
}

int32_t extendedTarget(int32_t ms, int32_t target) {
    int32_t extended = times(ExtendedBudgetFactor, target);
    return ms < plus(extended, ExtendedClockMarginMs) ? minus(ms, ExtendedClockMarginMs) : extended;
}

int32_t atMost(int32_t budget, int32_t limit) { return budget < limit ? budget : limit; }

int32_t targetTime(const ClockReading& reading) {
    if (reading.fixedTime) return usableClock(reading.ms);
    if (reading.movesLeft != 0) return periodTarget(reading.ms, reading.movesLeft);
    if (reading.withIncrement) return incrementTarget(reading.ms, reading.incrementMs);
    return reading.ms / SuddenDeathMoves;
}

// Moves the side to move still has to make in this period, this one included.
int32_t movesLeftInPeriod(const TimeControl& tc, int plyNumber) {
    uint32_t period = static_cast<uint32_t>(tc.movesPerSession);
    uint32_t done = static_cast<uint32_t>(plyNumber / 2) % period;
    return static_cast<int32_t>(period - done);
}

}  // namespace

void setBudgets(SearchEngine& engine, const ClockReading& reading) {
    int32_t ms = reading.ms;
    int32_t target = targetTime(reading);
    engine.wholeBudget = reading.fixedTime;
    if (reading.fixedTime) {
        engine.shortLimitMs = engine.normalLimitMs = engine.extendedLimitMs = target;
        return;
    }
    // Not even a troubled search plans to use the reserve, and a clock near
    // zero gives targets that reach its end, or beyond it.
    int32_t usable = usableClock(ms);
    engine.shortLimitMs = atMost(target / ShortBudgetDivisor, usable);
    engine.normalLimitMs = atMost(target, usable);
    engine.extendedLimitMs = atMost(extendedTarget(ms, target), usable);
}

void allocateTime(SearchEngine& engine, const TimeControl& tc) {
    ClockReading reading{times(tc.clock, 10), 0, tc.incrementMs != 0, tc.incrementMs, tc.fixedTime};
    if (!tc.fixedTime && tc.movesPerSession != 0) reading.movesLeft = movesLeftInPeriod(tc, engine.gameBoard.plyNumber);
    setBudgets(engine, reading);
}

int32_t fixedTimeBudgetMs(int32_t ms) { return usableClock(ms); }
