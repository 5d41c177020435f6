// The hash tables' common frame: a block of fixed-size entries, sized in
// kilobytes, indexed by the remainder of a 32-bit key by the entry count.
// The transposition table and the pawn table are both one of these; what an
// entry holds and when it is replaced belongs to each table's owner.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/remainder.h"

template <typename Entry>
struct HashTable {
    uint32_t entryCount;
    uint64_t indexMultiplier;  // for fastRemainder by entryCount
    Entry* entries;            // inside `block`, on a cache-line boundary
    void* block;               // the allocation, freed on resize
};

namespace hashtable_detail {

struct Allocation {
    void* block;
    void* entries;
    uint32_t entryCount;
};

// Frees `oldBlock` and allocates zeroed entries in its place.
Allocation allocateEntries(void* oldBlock, uint64_t kilobytes, uint64_t entryBytes);

}  // namespace hashtable_detail

// The entries a table of this size would have if its memory could be had:
// what a resize asks for, to compare with the entry count it obtained.
uint32_t requestedEntryCount(uint64_t kilobytes, uint64_t entryBytes);

// The entry count is kept even, so that a two-entry bucket starting at an
// even slot always lies inside the table. Every entry starts as all zero
// bytes, which each table reads as empty. When the memory cannot be had,
// the table shrinks by halves until it can, down to no entries at all.
template <typename Entry>
void resizeHashTable(HashTable<Entry>& table, uint64_t kilobytes) {
    const hashtable_detail::Allocation got = hashtable_detail::allocateEntries(table.block, kilobytes, sizeof(Entry));
    table.block = got.block;
    table.entries = static_cast<Entry*>(got.entries);
    table.entryCount = got.entryCount;
    table.indexMultiplier = remainderMultiplier(got.entryCount);
}

// Every entry back to all zero bytes, the empty entry of every table.
template <typename Entry>
void clearHashTable(HashTable<Entry>& table) {
    if (table.entryCount != 0) std::memset(static_cast<void*>(table.entries), 0, sizeof(Entry) * table.entryCount);
}

// The slot of a key; the table must have entries.
template <typename Entry>
inline uint32_t hashSlot(const HashTable<Entry>& table, uint32_t key) {
    return fastRemainder(key, table.entryCount, table.indexMultiplier);
}
