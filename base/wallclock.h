// The wall clock, the one place the engine reads it: the search clock, the
// timing of "perft" and the benchmarks' figures all come from here.
#pragma once

#include <sys/time.h>

#include <cstdint>

// Microseconds since the epoch.
inline int64_t wallClockMicroseconds() {
    timeval now;
    gettimeofday(&now, nullptr);
    return int64_t(now.tv_sec) * 1000000 + int64_t(now.tv_usec);
}

inline int64_t wallClockMilliseconds() { return wallClockMicroseconds() / 1000; }
