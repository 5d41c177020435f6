// The records makebook collects before writing a TBK file, shared by the
// text and PGN readers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "base/output.h"

struct BookRecord {
    uint32_t bookKey;
    uint32_t checkKey;
    uint32_t weight;
};

// The file's order: checkKey, then bookKey, then weight, all ascending.
inline bool recordBefore(const BookRecord& a, const BookRecord& b) {
    if (a.checkKey != b.checkKey) return a.checkKey < b.checkKey;
    if (a.bookKey != b.bookKey) return a.bookKey < b.bookKey;
    return a.weight < b.weight;
}

// The records of one build, in an array that grows as the source needs
// it, up to MaxBookRecords: a small source costs what it holds, not the
// largest book's 12 MB.
struct RecordArray {
    std::unique_ptr<BookRecord[]> records;
    uint32_t capacity = 0;
};

// Makes room for at least `wanted` records (held at MaxBookRecords),
// keeping the first `kept`; false when memory runs out, the array as it was.
bool reserveRecords(RecordArray& array, uint32_t wanted, uint32_t kept);
// The room to start with for a source of `size` bytes: a record needs a
// line or a move of at least two bytes.
uint32_t initialRecords(long long size);

// Records [0, sorted) are in order and hold no equal keys; the rest are
// sorted in, and records with equal keys become one whose weight is their
// sum (held at the largest 32-bit value). Returns the new count.
uint32_t mergeRecords(BookRecord* records, uint32_t sorted, uint32_t count);

// Reads a PGN file into records, each position once per game with weight
// 1, merged by key; returns the number of records and sets `counted` to the
// positions counted before merging. `complete` is false when memory ran out.
uint32_t collectPgnRecords(FILE* file, RecordArray& records, uint32_t& counted, bool& complete, Output& output);
