// What the book's own files share and nobody else needs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>

#include "board/types.h"

struct Board;

// The book serves the opening only: moves 1 to 30 of either side.
constexpr int LastBookMove = 30;

#include "book/book.h"

// A book's entries are read into an array that grows with them, never
// ahead of them: a count in a header or a long run of bytes (a sparse file
// costs no disk) reserves nothing by itself. Grows `entries`, holding
// `used` of `room`, to at most `limit`; false when memory runs out.
template <typename Entry, typename Count>
bool growEntries(Entry*& entries, Count used, Count& room, Count limit) {
    constexpr Count FirstEntries = 4096;
    Count grown = room == 0 ? FirstEntries : room < limit / 2 ? 2 * room : limit;
    if (grown > limit) grown = limit;
    Entry* larger = new (std::nothrow) Entry[grown];
    if (larger == nullptr) return false;
    std::copy(entries, entries + used, larger);
    delete[] entries;
    entries = larger;
    room = grown;
    return true;
}

// Frees both kinds of book, leaving no book loaded.
void emptyBooks(Book& book);
void emptyPolyglotBook(PolyglotBook& book);
// Opens a book file for reading, saying why when it cannot: missing,
// unreadable, or no regular file (a FIFO would block, a device never end).
FILE* openBookFile(const char* path, Output& output);
// Reads a Polyglot file into the book's Polyglot entries, which must be empty;
// the number of positions loaded.
uint32_t loadPolyglotFile(Book& book, const char* path, Output& output);
// The Polyglot book's weights for the first `count` listed moves; their total.
uint32_t polyglotWeights(const PolyglotBook& book, Board& board, const MoveList& moves, int count, uint32_t* weights);
