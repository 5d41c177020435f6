// The makebook source reader, on any bytes as a book source text. Building
// must report as many positions read as it wrote, and the book written must
// load whole: exactly that many entries, no corrupt-data message, sorted by
// check key, book key and weight as the format requires.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "book/book.h"
#include "bookbuild/bookbuild.h"
#include "fuzz/support.h"

namespace {

bool sortedBefore(const BookEntry& a, const BookEntry& b) {
    if (a.checkKey != b.checkKey) return a.checkKey < b.checkKey;
    if (a.bookKey != b.bookKey) return a.bookKey < b.bookKey;
    return a.weight <= b.weight;
}

// The count of a "<prefix>N<suffix>" message that ends exactly at `end`,
// searched from the end since the lines echoed before it may hold any text;
// -1 when there is none. `start` is where the message begins.
long countEndingAt(const std::string& output, size_t end, const char* prefix, const char* suffix, size_t& start) {
    start = output.rfind(prefix, end);
    if (start == std::string::npos) return -1;
    unsigned long count = 0;
    int used = 0;
    if (sscanf(output.c_str() + start + strlen(prefix), "%lu%n", &count, &used) != 1) return -1;
    size_t after = start + strlen(prefix) + size_t(used);
    if (after + strlen(suffix) != end || output.compare(after, strlen(suffix), suffix) != 0) return -1;
    return long(count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpProcess();
    static const std::string source = fuzz::scratchFile("source.txt");
    static const std::string book = fuzz::scratchFile("source.tbk");
    static const std::string readEnd = " positions from " + source + "\n";
    static const std::string wroteEnd = " positions to " + book + "\n";
    remove(book.c_str());
    fuzz::writeFile(source, data, size);
    Output output{};
    std::string built;
    {
        StdoutCapture capture(fuzz::captureFile());
        makeBook(source.c_str(), output);
        built = capture.finish();
    }

    // The last two lines say what was read and written.
    size_t wroteAt = 0, readAt = 0;
    long wrote = countEndingAt(built, built.size(), "# Wrote ", wroteEnd.c_str(), wroteAt);
    long read = wrote < 0 ? -1 : countEndingAt(built, wroteAt, "# Read ", readEnd.c_str(), readAt);
    fuzz::check(read >= 0 && wrote == read, "makebook did not write what it read", built);

    std::unique_ptr<Book> books(new Book());
    StdoutCapture capture(fuzz::captureFile());
    uint32_t loaded = loadBook(*books, book.c_str(), output);
    std::string loading = capture.finish();
    fuzz::check(loading.empty(), "the book makebook wrote does not load cleanly", loading);
    fuzz::check(long(loaded) == wrote, "the book makebook wrote loads another number of positions");
    for (uint32_t i = 1; i < loaded; ++i)
        fuzz::check(sortedBefore(books->tbk.entries[i - 1], books->tbk.entries[i]), "the book is not sorted");
    return 0;
}
