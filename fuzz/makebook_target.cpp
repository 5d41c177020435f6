// The makebook source reader, on any bytes as a book source text. Building
// must report as many positions read as it wrote, and the book written must
// load whole: exactly that many entries, no corrupt-data message, sorted by
// check key, book key and weight as the format requires. A source that
// yields nothing writes nothing. Every message ends its line.
//
// The writer's failures are fuzzed too: the same book is built again under
// a file size limit the input chooses, short of the book's size, and must
// fail with a message while the book before it stays byte for byte and no
// temporary file is left. Once a process, FIFOs as source and as target
// must be refused without blocking.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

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

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string readWhole(const std::string& path) {
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    char block[4096];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    fclose(file);
    return bytes;
}

// The scratch directory holds the source and the book, and nothing a
// writer left behind.
void checkNothingLeft(const std::string& source) {
    std::string folder = source.substr(0, source.rfind('/'));
    DIR* dir = opendir(folder.c_str());
    fuzz::check(dir != nullptr, "cannot list the scratch directory");
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        bool known = strcmp(name, ".") == 0 || strcmp(name, "..") == 0 || strcmp(name, "source.txt") == 0 ||
                     strcmp(name, "source.tbk") == 0 || strncmp(name, "fifo", 4) == 0;
        fuzz::check(known, "makebook left a file behind", name);
    }
    closedir(dir);
}

// makeBook with its messages in memory, not in the capture file, so that
// a file size limit cannot cut them.
std::string buildInMemory(const char* source) {
    char* text = nullptr;
    size_t size = 0;
    FILE* screen = open_memstream(&text, &size);
    if (screen == nullptr) fuzz::fail("cannot open a memory stream");
    Output output{};
    output.screen = screen;
    makeBook(source, output);
    fclose(screen);
    std::string built(text, size);
    free(text);
    return built;
}

// Past a file size limit a write fails with EFBIG (SIGXFSZ ignored, as the
// engine has it), the way a full disk fails it.
void buildUnderLimit(const std::string& source, const std::string& book, const uint8_t* data, size_t size) {
    std::string before = readWhole(book);
    if (before.size() <= 8) return;
    uint32_t mix = 2166136261u;
    for (size_t i = 0; i < size; ++i) mix = (mix ^ data[i]) * 16777619u;
    rlim_t cut = mix % before.size();  // 0 to one byte short of the book
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = cut;
    signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) fuzz::fail("cannot set a file size limit");
    std::string built = buildInMemory(source.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    fuzz::check(endsWith(built, " (File too large): the book is left as it was.\n"),
                "a write past the limit was not reported", built);
    fuzz::check(readWhole(book) == before, "a failed write changed the book");
    checkNothingLeft(source);
}

void refuseFifosOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    std::string fifo = fuzz::scratchFile("fifo.txt");
    std::string fifoBook = fuzz::scratchFile("fifo.tbk");
    if (mkfifo(fifo.c_str(), 0600) != 0 || mkfifo(fifoBook.c_str(), 0600) != 0) fuzz::fail("cannot make a FIFO");
    std::string built = buildInMemory(fifo.c_str());
    fuzz::check(built == "# Error opening file: " + fifo + " (not a regular file)\n", "a FIFO source", built);
    // The FIFO as target: built from a source that holds a position.
    std::string named = fuzz::scratchFile("fifo");
    fuzz::writeFile(named, reinterpret_cast<const uint8_t*>("1 1.e4\n"), 7);
    built = buildInMemory(named.c_str());
    fuzz::check(endsWith(built, "# Error opening file for writing: " + fifoBook + " (not a regular file)\n"),
                "a FIFO target", built);
    remove(named.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpProcess();
    static const std::string source = fuzz::scratchFile("source.txt");
    static const std::string book = fuzz::scratchFile("source.tbk");
    static const std::string readEnd = " positions from " + source + "\n";
    static const std::string wroteEnd = " positions to " + book + "\n";
    static const std::string nothing = "# Read 0" + readEnd + "# No positions, so no book written.\n";
    static const std::string oldBook("TBK\0\0\0\0\1\0\1\2\3\4\5", 14);
    refuseFifosOnce();
    fuzz::writeFile(book, reinterpret_cast<const uint8_t*>(oldBook.data()), oldBook.size());
    fuzz::writeFile(source, data, size);
    Output output{};
    std::string built;
    {
        StdoutCapture capture(fuzz::captureFile());
        makeBook(source.c_str(), output);
        built = capture.finish();
    }
    fuzz::check(built.empty() || built.back() == '\n', "a message does not end its line", built);
    if (endsWith(built, nothing)) {
        fuzz::check(readWhole(book) == oldBook, "a source of no positions changed the book");
        checkNothingLeft(source);
        return 0;
    }

    // The last two lines say what was read and written.
    size_t wroteAt = 0, readAt = 0;
    long wrote = countEndingAt(built, built.size(), "# Wrote ", wroteEnd.c_str(), wroteAt);
    long read = wrote < 0 ? -1 : countEndingAt(built, wroteAt, "# Read ", readEnd.c_str(), readAt);
    fuzz::check(read > 0 && wrote == read, "makebook did not write what it read", built);
    checkNothingLeft(source);

    // One book for the process: a load empties it first, and its bucket
    // table is half a megabyte to clear.
    static std::unique_ptr<Book> books(new Book());
    StdoutCapture capture(fuzz::captureFile());
    uint32_t loaded = loadBook(*books, book.c_str(), output);
    std::string loading = capture.finish();
    fuzz::check(loading.empty(), "the book makebook wrote does not load cleanly", loading);
    fuzz::check(long(loaded) == wrote, "the book makebook wrote loads another number of positions");
    for (uint32_t i = 1; i < loaded; ++i)
        fuzz::check(sortedBefore(books->tbk.entries[i - 1], books->tbk.entries[i]), "the book is not sorted");
    buildUnderLimit(source, book, data, size);
    return 0;
}
