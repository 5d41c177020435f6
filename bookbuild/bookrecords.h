// The records makebook collects before writing a TBK file, shared by the
// text and PGN readers.
#pragma once

#include <cstdint>
#include <cstdio>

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

// Records [0, sorted) are in order and hold no equal keys; the rest are
// sorted in, and records with equal keys become one whose weight is their
// sum (held at the largest 32-bit value). Returns the new count.
uint32_t mergeRecords(BookRecord* records, uint32_t sorted, uint32_t count);

// Reads a PGN file into records (room for MaxBookRecords), each position
// once per game with weight 1, merged by key; returns the number of
// records and sets `counted` to the positions counted before merging.
uint32_t collectPgnRecords(FILE* file, BookRecord* records, uint32_t& counted, Output& output);
