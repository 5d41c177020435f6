// Reading a TBK file into the bucket table, and the lookup by both keys.
//
// Entries are pushed onto the front of their bucket in file order; since the
// file sorts equal key pairs by ascending weight, the first match a lookup
// meets is the heaviest one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "board/board.h"
#include "book/book.h"
#include "book/book_private.h"
#include "book/tbkformat.h"
#include "base/output.h"

OpeningBook openingBook;

namespace {

constexpr uint32_t BucketMask = BookBuckets - 1;
static_assert((BookBuckets & BucketMask) == 0, "bucket count is a power of two");

void emptyBook() {
    for (BookEntry*& head : openingBook.buckets) head = nullptr;
    delete[] openingBook.entries;
    openingBook.entries = nullptr;
    openingBook.positionCount = 0;
}

bool readMagic(FILE* file) {
    unsigned char bytes[4];
    return fread(bytes, 1, 4, file) == 4 && memcmp(bytes, tbk::Magic, 4) == 0;
}

// The bytes after the current position; the count in the header cannot be
// trusted, so it is bounded by how many records these bytes could hold.
long remainingBytes(FILE* file) {
    long here = ftell(file);
    if (here < 0 || fseek(file, 0, SEEK_END) != 0) return 0;
    long end = ftell(file);
    if (fseek(file, here, SEEK_SET) != 0 || end < here) return 0;
    return end - here;
}

bool readRecord(FILE* file, uint32_t& runningCheckKey, BookEntry& entry) {
    uint32_t delta = 0;
    if (!tbk::readVarint(file, delta)) return false;
    if (!tbk::readBigEndian(file, entry.bookKey)) return false;
    if (!tbk::readVarint(file, entry.weight)) return false;
    runningCheckKey += delta;
    entry.checkKey = runningCheckKey;
    return true;
}

// Returns false when the file ended or broke before `declared` records.
bool readRecords(FILE* file, uint32_t declared, uint32_t capacity) {
    uint32_t runningCheckKey = 0;
    for (uint32_t i = 0; i < declared; ++i) {
        if (i == capacity) return false;
        BookEntry& entry = openingBook.entries[i];
        if (!readRecord(file, runningCheckKey, entry)) return false;
        BookEntry*& head = openingBook.buckets[entry.bookKey & BucketMask];
        entry.next = head;
        head = &entry;
        ++openingBook.positionCount;
    }
    return true;
}

}  // namespace

uint32_t bookKeyOf(const Board& board) { return board.sideToMove == Black ? ~board.key : board.key; }

uint32_t checkKeyOf(const Board& board) { return board.pawnKey; }

void seedBookRandom() { srandom(static_cast<unsigned>(time(nullptr))); }

void emptyBooks() {
    emptyBook();
    emptyPolyglotBook();
}

uint32_t loadBook(const char* path) {
    emptyBooks();
    if (isPolyglotName(path)) return loadPolyglotFile(path);
    FILE* file = fopen(path, "rb");
    if (file == nullptr) return 0;
    if (!readMagic(file)) {
        printMessage("# Opening book file (%s) has a corrupt header.\n", path);
        fclose(file);
        return 0;
    }
    uint32_t declared = 0;
    if (!tbk::readBigEndian(file, declared)) {
        printMessage("# Opening book file (%s) has corrupt data.\n", path);
    } else if (declared > 0) {
        uint32_t capacity = declared;
        unsigned long fits = static_cast<unsigned long>(remainingBytes(file)) / tbk::MinRecordSize;
        if (fits < capacity) capacity = static_cast<uint32_t>(fits);
        if (capacity > 0) openingBook.entries = new (std::nothrow) BookEntry[capacity];
        if (openingBook.entries == nullptr) capacity = 0;
        if (!readRecords(file, declared, capacity)) printMessage("# Opening book file (%s) has corrupt data.\n", path);
    }
    fclose(file);
    seedBookRandom();
    return openingBook.positionCount;
}

uint32_t lookupBook(uint32_t bookKey, uint32_t checkKey) {
    for (const BookEntry* entry = openingBook.buckets[bookKey & BucketMask]; entry != nullptr; entry = entry->next) {
        if (entry->bookKey == bookKey && entry->checkKey == checkKey) return entry->weight;
    }
    return 0;
}
