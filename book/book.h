// The opening book: TBK files, the in-memory table, choosing a book move
// and building a book from text.
//
// A book stores positions, not moves: a book move is found by playing each
// legal move and looking the resulting position up by two keys, `bookKey`
// (the Board's key, complemented when Black is to move) and `checkKey` (the
// pawn key). A TBK file is the magic "TBK\0", a big-endian record count and
// the records sorted by checkKey, bookKey, weight: a varint checkKey delta,
// a big-endian bookKey and a varint weight.
#pragma once

#include <cstdint>

#include "board/types.h"

struct Board;

struct BookEntry {
    uint32_t bookKey;
    uint32_t checkKey;
    uint32_t weight;
    BookEntry* next;
};

constexpr int BookBuckets = 65536;

struct OpeningBook {
    BookEntry* buckets[BookBuckets];
    BookEntry* entries;  // one array for the whole file
    uint32_t positionCount;
};

extern OpeningBook openingBook;

uint32_t bookKeyOf(const Board& board);
uint32_t checkKeyOf(const Board& board);

// Returns the number of positions loaded, 0 when nothing was.
uint32_t loadBook(const char* path);
// Weight of a position, 0 when the book does not hold it.
uint32_t lookupBook(uint32_t bookKey, uint32_t checkKey);
// Index into moves of the chosen book move, -1 when there is none.
int probeBook(Board& board, MoveList& moves);
// The weighted choice behind probeBook: r modulo the total weight picks the
// smallest index whose cumulative weight exceeds it; -1 when the total is 0.
int chooseWeighted(const uint32_t* weights, int count, uint32_t r);
// Three draws of random() folded into one 32-bit value.
uint32_t bookRandom();

// A makebook text yields at most this many positions; later ones are dropped.
constexpr uint32_t MaxBookRecords = 1048576;
void makeBook(const char* name);
// The output name makeBook writes to: the final path component cut before
// its last '.', with ".tbk" appended. Returns false when it does not fit.
bool bookOutputName(const char* name, char* out, int size);
// True when the final path component ends in ".tbk", in any case.
bool isTbkName(const char* name);
