// Remainders by a divisor that stays fixed for a long time (a hash table's
// entry count), without a division: a 32-bit division costs a probe some
// 25 cycles before its memory access can even start. The result is the
// same as `n % divisor` for every 32-bit n and divisor (Lemire, Kaser and
// Kurz, "Faster remainder by direct computation", 2019).
#pragma once

#include <cstdint>

// Zero for no divisor: a table without entries is never indexed.
inline uint64_t remainderMultiplier(uint32_t divisor) { return divisor == 0 ? 0 : ~uint64_t(0) / divisor + 1; }

inline uint32_t fastRemainder(uint32_t n, uint32_t divisor, uint64_t multiplier) {
#ifdef __SIZEOF_INT128__
    __extension__ using Wide = unsigned __int128;
    const uint64_t fraction = multiplier * n;
    return uint32_t((Wide(fraction) * divisor) >> 64);
#else
    (void)multiplier;  // 32-bit targets have no 128-bit product
    return n % divisor;
#endif
}
