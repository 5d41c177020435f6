// The hash tables' memory: cache-line alignment, huge pages for the sizes
// that gain from them, and the fall-back to a smaller table.
#include "base/hashtable.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Kilobytes beyond this would need more than 32 bits of entries.
constexpr uint64_t MaxKilobytes = uint64_t(1) << 26;
constexpr uint32_t MaxEntries = 0xFFFFFFFEu;

// The entries start on a cache-line boundary, so that the two entries of a
// bucket always share one line and a probe waits for one miss, not two.
constexpr uint64_t LineBytes = 64;

// Tables up to this size are backed by huge pages where the system grants
// them: a probe lands anywhere in the table, and with 4 KB pages most probes
// also miss the address-translation cache. Their pages are touched at once,
// so that they are assigned now rather than in a search, where a fault that
// must first gather 2 MB of free memory would stall it; for larger tables
// that would slow the start too much, so they keep ordinary pages that
// arrive as they are first used.
constexpr uint64_t HugePageBytes = uint64_t(2) << 20;
constexpr uint64_t HugeBackedBytes = uint64_t(64) << 20;

// A table smaller than one huge page cannot be backed by one; aligning it
// to a huge page would only add 2 MB of padding to a few kilobytes.
uint64_t alignmentFor(uint64_t bytes) {
    return bytes >= HugePageBytes && bytes <= HugeBackedBytes ? HugePageBytes : LineBytes;
}

void* backWithHugePages(void* start, uint64_t bytes) {
#ifdef MADV_HUGEPAGE
    madvise(start, size_t(bytes), MADV_HUGEPAGE);  // only a hint: refused, nothing changes
#endif
    std::memset(start, 0, size_t(bytes));
    return start;
}

}  // namespace

uint32_t requestedEntryCount(uint64_t kilobytes, uint64_t entryBytes) {
    if (kilobytes > MaxKilobytes) kilobytes = MaxKilobytes;
    const uint64_t wanted = kilobytes * 1024 / entryBytes;
    const uint32_t count = wanted > MaxEntries ? MaxEntries : uint32_t(wanted);
    return count & ~1u;
}

namespace hashtable_detail {

// The entry count is computed in 64 bits, so no size wraps.
Allocation allocateEntries(void* oldBlock, uint64_t kilobytes, uint64_t entryBytes) {
    std::free(oldBlock);
    Allocation got{nullptr, nullptr, 0};
    uint32_t count = requestedEntryCount(kilobytes, entryBytes);
    uint64_t alignment = LineBytes;
    while (count > 0) {
        const uint64_t bytes = uint64_t(count) * entryBytes;
        alignment = alignmentFor(bytes);
        if (bytes + alignment <= SIZE_MAX) {
            got.block = std::calloc(size_t(bytes + alignment), 1);
            if (got.block) break;
        }
        count = (count / 2) & ~1u;
    }
    got.entryCount = count;
    if (!got.block) return got;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(got.block) + alignment - 1) & ~uintptr_t(alignment - 1);
    got.entries = reinterpret_cast<void*>(start);
    if (alignment == HugePageBytes) backWithHugePages(got.entries, uint64_t(count) * entryBytes);
    return got;
}

}  // namespace hashtable_detail
