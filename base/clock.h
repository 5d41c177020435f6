// The clock the engine reads: milliseconds from a monotonic source, so that
// a wall clock set back or forward (by the user, NTP or a suspend) can never
// make a budget negative or huge. Whoever needs the time holds a ClockReader
// rather than calling the system, so that a test or a harness can put in a
// clock of its own.
#pragma once

#include <time.h>

#include <cstdint>

// Milliseconds since an arbitrary start that stays fixed for the process.
using ClockReader = int64_t (*)();

inline int64_t monotonicMicroseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000 + int64_t(now.tv_nsec) / 1000;
}

inline int64_t monotonicMilliseconds() { return monotonicMicroseconds() / 1000; }

// A holder that was never given a clock reads the system's.
inline int64_t readClock(ClockReader reader) { return reader != nullptr ? reader() : monotonicMilliseconds(); }
