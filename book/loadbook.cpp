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

#include "base/files.h"
#include "board/board.h"
#include "book/book.h"
#include "book/book_private.h"
#include "book/tbkformat.h"
#include "base/output.h"

namespace {

constexpr uint32_t BucketMask = BookBuckets - 1;
static_assert((BookBuckets & BucketMask) == 0, "bucket count is a power of two");

void emptyBook(OpeningBook& book) {
    for (BookEntry*& head : book.buckets) head = nullptr;
    delete[] book.entries;
    book.entries = nullptr;
    book.positionCount = 0;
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

// A weight of 0 ends the book: no source line or game gives one, and it is
// what a run of zero bytes reads as, record after record.
bool readRecord(FILE* file, uint32_t& runningCheckKey, BookEntry& entry) {
    uint32_t delta = 0;
    if (!tbk::readVarint(file, delta)) return false;
    if (!tbk::readBigEndian(file, entry.bookKey)) return false;
    if (!tbk::readVarint(file, entry.weight) || entry.weight == 0) return false;
    runningCheckKey += delta;
    entry.checkKey = runningCheckKey;
    return true;
}

enum RecordsRead { AllRead, BrokenRecords, OutOfMemory };

// Reads up to `declared` records, at most `limit` of them (what the bytes
// left could hold), then links them into their buckets in file order.
RecordsRead readRecords(OpeningBook& book, FILE* file, uint32_t declared, uint32_t limit) {
    uint32_t runningCheckKey = 0;
    uint32_t room = 0;
    RecordsRead result = AllRead;
    for (uint32_t i = 0; i < declared; ++i) {
        if (i == limit) {
            result = BrokenRecords;
            break;
        }
        if (i == room && !growEntries(book.entries, book.positionCount, room, limit)) {
            result = OutOfMemory;
            break;
        }
        BookEntry& entry = book.entries[i];
        if (!readRecord(file, runningCheckKey, entry)) {
            result = BrokenRecords;
            break;
        }
        ++book.positionCount;
    }
    for (uint32_t i = 0; i < book.positionCount; ++i) {
        BookEntry& entry = book.entries[i];
        BookEntry*& head = book.buckets[entry.bookKey & BucketMask];
        entry.next = head;
        head = &entry;
    }
    return result;
}

}  // namespace

uint32_t bookKeyOf(const Board& board) { return board.sideToMove == Black ? ~board.key : board.key; }

uint32_t checkKeyOf(const Board& board) { return board.pawnKey; }

Book::~Book() { emptyBooks(*this); }

void emptyBooks(Book& book) {
    emptyBook(book.tbk);
    emptyPolyglotBook(book.polyglot);
}

FILE* openBookFile(const char* path, Output& output) {
    int error = 0;
    FILE* file = openRegularFile(path, "rb", error);
    if (file == nullptr && error == NotRegularFile)
        printMessage(output, "# Opening book file (%s) is not a regular file.\n", path);
    else if (file == nullptr)
        printMessage(output, "# Opening book file (%s) cannot be opened: %s.\n", path, openErrorText(error));
    return file;
}

uint32_t loadBook(Book& book, const char* path, Output& output) {
    emptyBooks(book);
    // An empty name is the setting for no book at all.
    if (*path == 0) return 0;
    if (isPolyglotName(path)) return loadPolyglotFile(book, path, output);
    OpeningBook& tbk = book.tbk;
    FILE* file = openBookFile(path, output);
    if (file == nullptr) return 0;
    if (!readMagic(file)) {
        printMessage(output, "# Opening book file (%s) has a corrupt header.\n", path);
        fclose(file);
        return 0;
    }
    uint32_t declared = 0;
    if (!tbk::readBigEndian(file, declared)) {
        printMessage(output, "# Opening book file (%s) has corrupt data.\n", path);
    } else if (declared > 0) {
        unsigned long fits = static_cast<unsigned long>(remainingBytes(file)) / tbk::MinRecordSize;
        uint32_t limit = fits < declared ? static_cast<uint32_t>(fits) : declared;
        RecordsRead result = readRecords(tbk, file, declared, limit);
        if (result == OutOfMemory)
            printMessage(output, "# Opening book file (%s) is too large to load.\n", path);
        else if (result == BrokenRecords)
            printMessage(output, "# Opening book file (%s) has corrupt data.\n", path);
    }
    fclose(file);
    seedBookRandom(book, static_cast<unsigned>(time(nullptr)));
    return tbk.positionCount;
}

uint32_t lookupBook(const Book& book, uint32_t bookKey, uint32_t checkKey) {
    for (const BookEntry* entry = book.tbk.buckets[bookKey & BucketMask]; entry != nullptr; entry = entry->next) {
        if (entry->bookKey == bookKey && entry->checkKey == checkKey) return entry->weight;
    }
    return 0;
}
