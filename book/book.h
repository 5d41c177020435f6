// The opening book: TBK files, the in-memory table, choosing a book move
// and building a book from text.
//
// A book stores positions, not moves: a book move is found by playing each
// legal move and looking the resulting position up by two keys, `bookKey`
// (the Board's key, complemented when Black is to move) and `checkKey` (the
// pawn key). A TBK file is the magic "TBK\0", a big-endian record count and
// the records sorted by checkKey, bookKey, weight: a varint checkKey delta,
// a big-endian bookKey and a varint weight.
//
// A bookfile whose name ends in ".bin" is a Polyglot book instead: 16-byte
// big-endian entries (64-bit position key, move, weight, learn data) sorted
// by key. Its entries name the moves themselves, so a probe looks the
// current position up once and matches the moves against the legal ones.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>

#include "base/output.h"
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

struct PolyglotEntry {
    uint64_t key;
    uint16_t move;  // to file, to row, from file, from row in 3 bits each, then the promotion
    uint16_t weight;
};

struct PolyglotBook {
    PolyglotEntry* entries;  // sorted by key, one array for the whole file
    uint32_t entryCount;
    uint32_t positionCount;  // distinct keys
};

// The generator behind the weighted choice: the C library's random(),
// with a state of the book's own.
struct BookRandom {
    random_data data;
    char state[128];
    bool seeded;
};

// Whichever book is loaded, and the choice among its moves. It owns the
// entry arrays; large (the bucket table), so it lives on the heap or in a
// session.
struct Book {
    OpeningBook tbk;
    PolyglotBook polyglot;
    BookRandom random;

    Book() = default;
    ~Book();
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;
};

// The Polyglot key of the position: the format's 64-bit keys of every piece
// on its square, the castling rights, the en-passant file when a pawn of the
// side to move stands ready to take, and the side to move when White.
uint64_t polyglotKey(const Board& board);

uint32_t bookKeyOf(const Board& board);
uint32_t checkKeyOf(const Board& board);

// Returns the number of positions loaded, 0 when nothing was; what was
// loaded before is gone either way. A name ending in ".bin" (in any case)
// is read as a Polyglot book, any other as TBK. A faulty file is reported
// through output. A load seeds the choice from the time of day.
uint32_t loadBook(Book& book, const char* path, Output& output);
bool isPolyglotName(const char* name);
// Loads a Polyglot book from bytes in memory; `name` is only for messages.
uint32_t loadPolyglotBytes(Book& book, const char* name, const unsigned char* bytes, size_t size, Output& output);
// Weight of a position, 0 when the book does not hold it.
uint32_t lookupBook(const Book& book, uint32_t bookKey, uint32_t checkKey);
// Index into moves of the chosen book move, -1 when there is none.
int probeBook(Book& book, Board& board, MoveList& moves);
// The book's weight for each of the listed legal moves (at most MaxMoves),
// whichever kind of book is loaded; returns their total. Moves that the book
// does not hold, and book moves that are not in the list, weigh nothing.
uint32_t bookWeights(const Book& book, Board& board, const MoveList& moves, uint32_t* weights);
// The weighted choice behind probeBook: r modulo the total weight picks the
// smallest index whose cumulative weight exceeds it; -1 when the total is 0.
int chooseWeighted(const uint32_t* weights, int count, uint32_t r);
// Three draws of the book's generator folded into one 32-bit value.
uint32_t bookRandom(Book& book);
// Gives the generator the sequence srandom(seed) gives random().
void seedBookRandom(Book& book, unsigned seed);

// The output name makeBook writes to: the final path component cut before
// its last '.', with ".tbk" appended. Returns false when it does not fit.
bool bookOutputName(const char* name, char* out, int size);
// True when the final path component ends in ".tbk", in any case.
bool isTbkName(const char* name);
// True when the final path component's extension equals `extension` (given
// in lower case, without the dot), in any case.
bool hasExtension(const char* name, const char* extension);
