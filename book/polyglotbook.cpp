// Reading a Polyglot book: 16-byte big-endian entries sorted by key. The
// entry array is bounded by the file's length, never by anything the file
// claims, and grows with the entries read; a file that breaks the format
// keeps what came before the fault, as a short TBK file does.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <new>

#include "book/book.h"
#include "book/book_private.h"
#include "base/output.h"

namespace {

constexpr size_t EntrySize = 16;
// Far beyond any real book (64 GB of entries); the count must fit 32 bits.
constexpr size_t MaxEntries = 0xFFFFFFFFu;
constexpr size_t EntriesPerRead = 4096;

uint64_t bigEndian(const unsigned char* bytes, int size) {
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | bytes[i];
    return value;
}

bool reserveEntries(PolyglotBook& book, const char* name, size_t count, Output& output) {
    if (count > 0 && count <= MaxEntries) book.entries = new (std::nothrow) PolyglotEntry[count];
    if (count == 0 || book.entries != nullptr) return true;
    printMessage(output, "# Opening book file (%s) is too large to load.\n", name);
    return false;
}

// Key 0 with move 0 (a1 to a1) is what a run of zero bytes holds, never
// what a book does.
bool isZeroEntry(const PolyglotEntry& entry) { return entry.key == 0 && entry.move == 0; }

// Appends whole entries after those already read; false at the first key
// below the one before it, which is not kept.
bool appendEntries(PolyglotBook& book, const unsigned char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i, bytes += EntrySize) {
        PolyglotEntry entry{bigEndian(bytes, 8), uint16_t(bigEndian(bytes + 8, 2)), uint16_t(bigEndian(bytes + 10, 2))};
        uint32_t held = book.entryCount;
        if (isZeroEntry(entry)) return false;
        if (held > 0 && entry.key < book.entries[held - 1].key) return false;
        if (held == 0 || entry.key != book.entries[held - 1].key) ++book.positionCount;
        book.entries[book.entryCount++] = entry;
    }
    return true;
}

uint32_t finishLoading(Book& book, const char* name, bool whole, Output& output) {
    if (!whole) printMessage(output, "# Opening book file (%s) has corrupt data.\n", name);
    seedBookRandom(book, static_cast<unsigned>(time(nullptr)));
    return book.polyglot.positionCount;
}

long fileSize(FILE* file) {
    if (fseek(file, 0, SEEK_END) != 0) return -1;
    long size = ftell(file);
    if (fseek(file, 0, SEEK_SET) != 0) return -1;
    return size;
}

// Reads the file's whole entries in blocks; false when a partial entry is
// left over, the order breaks or memory runs out (`outOfMemory` set).
bool readEntries(PolyglotBook& book, FILE* file, size_t capacity, bool& outOfMemory) {
    // One block per load, so that two books can load at once.
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[EntriesPerRead * EntrySize]);
    outOfMemory = !buffer;
    if (!buffer) return false;
    unsigned char* block = buffer.get();
    size_t left = capacity;
    size_t room = 0;
    while (left > 0) {
        size_t wanted = left < EntriesPerRead ? left : EntriesPerRead;
        size_t got = fread(block, 1, wanted * EntrySize, file);
        while (book.entryCount + got / EntrySize > room) {
            outOfMemory = !growEntries(book.entries, size_t(book.entryCount), room, capacity);
            if (outOfMemory) return false;
        }
        if (!appendEntries(book, block, got / EntrySize)) return false;
        if (got != wanted * EntrySize) return false;
        left -= wanted;
    }
    return true;
}

}  // namespace

void emptyPolyglotBook(PolyglotBook& book) {
    delete[] book.entries;
    book = PolyglotBook{};
}

uint32_t loadPolyglotBytes(Book& book, const char* name, const unsigned char* bytes, size_t size, Output& output) {
    emptyBooks(book);
    PolyglotBook& polyglot = book.polyglot;
    if (!reserveEntries(polyglot, name, size / EntrySize, output)) return 0;
    bool whole = appendEntries(polyglot, bytes, polyglot.entries != nullptr ? size / EntrySize : 0);
    return finishLoading(book, name, whole && size % EntrySize == 0, output);
}

uint32_t loadPolyglotFile(Book& book, const char* path, Output& output) {
    FILE* file = openBookFile(path, output);
    if (file == nullptr) return 0;
    long size = fileSize(file);
    if (size < 0) {
        fclose(file);
        return 0;
    }
    size_t capacity = size_t(size) / EntrySize;
    if (capacity > MaxEntries) {
        printMessage(output, "# Opening book file (%s) is too large to load.\n", path);
        fclose(file);
        return 0;
    }
    bool outOfMemory = false;
    bool whole = readEntries(book.polyglot, file, capacity, outOfMemory);
    fclose(file);
    if (outOfMemory) {
        printMessage(output, "# Opening book file (%s) is too large to load.\n", path);
        return finishLoading(book, path, true, output);
    }
    return finishLoading(book, path, whole && size_t(size) % EntrySize == 0, output);
}
