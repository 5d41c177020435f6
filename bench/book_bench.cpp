// Book throughput: building a book from text and from PGN games, loading a
// TBK book and a Polyglot book of about a million entries, and probing each
// from the initial position as the engine does before every book move.

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "board/board.h"
#include "book/book.h"
#include "bookbuild/bookbuild.h"
#include "movegen/movegen.h"
#include "search/engine.h"

namespace {

constexpr int TextLines = 200000;
constexpr int PgnGames = 150000;  // 1.5 million positions: the record array fills and merges

const char* const Lines[] = {
    "1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 4.Ba4 Nf6 5.O-O Be7",  "1.e4 c5 2.Nf3 d6 3.d4 cxd4 4.Nxd4 Nf6 5.Nc3 a6",
    "1.d4 Nf6 2.c4 e6 3.Nc3 Bb4 4.e3 O-O 5.Bd3 d5",    "1.d4 d5 2.c4 c6 3.Nf3 Nf6 4.Nc3 dxc4 5.a4 Bf5",
    "1.c4 e5 2.Nc3 Nf6 3.Nf3 Nc6 4.g3 d5 5.cxd5 Nxd5", "1.Nf3 d5 2.g3 Nf6 3.Bg2 c6 4.O-O Bg4 5.d3 Nbd7",
};
constexpr int LineCount = sizeof Lines / sizeof Lines[0];

std::string scratchText() {
    char pattern[] = "/tmp/tavrik_bench_book_XXXXXX";
    int descriptor = mkstemp(pattern);
    if (descriptor < 0) return "";
    FILE* file = fdopen(descriptor, "w");
    // Prefixes of one to ten plies, so the book answers from the first move.
    for (int i = 0; i < TextLines; ++i) {
        std::string line = Lines[i % LineCount];
        int plies = 1 + i / LineCount % 10;
        size_t cut = 0;  // each space-separated word is one ply ("1.e4", "e5")
        for (int word = 0; word < plies && cut != std::string::npos; ++word) cut = line.find(' ', cut + 1);
        std::fprintf(file, "%d %s\n", 1 + i % 97, line.substr(0, cut).c_str());
    }
    std::fclose(file);
    return pattern;
}

// Probes from the initial position, as the engine does before its first move.
void benchProbes(const char* label, Book& book) {
    static SearchEngine engine;
    initEngine(engine);
    MoveList list;
    generateMoves(engine.gameBoard, &list, AllPieceTypes, GenAll, true);
    constexpr int Probes = 200000;
    seedBookRandom(book, 1);
    uint32_t checksum = 0;
    double start = benchSeconds();
    for (int i = 0; i < Probes; ++i) checksum += uint32_t(probeBook(book, engine.gameBoard, list));
    double seconds = benchSeconds() - start;
    std::printf("%s: %d probes of %u moves in %.3f s = %.2f us/probe (checksum %u)\n", label, Probes, list.count,
                seconds, seconds / Probes * 1e6, checksum);
}

void putBigEndian(unsigned char* out, uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i, value >>= 8) out[i] = static_cast<unsigned char>(value);
}

// About a million entries under random keys, two to six moves each, with
// the initial position among them so that the probes find moves.
std::string scratchPolyglotBook() {
    constexpr int Keys = 250000;
    std::mt19937_64 rng(16);
    std::vector<uint64_t> keys(Keys);
    for (uint64_t& key : keys) key = rng();
    Board board;
    initBoard(board);
    setStartPosition(board);
    keys[0] = polyglotKey(board);
    std::sort(keys.begin(), keys.end());
    char pattern[] = "/tmp/tavrik_bench_book_XXXXXX.bin";
    int descriptor = mkstemps(pattern, 4);
    if (descriptor < 0) return "";
    FILE* file = fdopen(descriptor, "wb");
    const uint16_t startMoves[] = {0x031C, 0x02DB, 0x029A, 0x0195};  // e2e4 d2d4 c2c4 g1f3
    for (uint64_t key : keys) {
        int moves = 2 + int(key % 5);
        for (int m = 0; m < moves; ++m) {
            unsigned char entry[16] = {};
            putBigEndian(entry, key, 8);
            putBigEndian(entry + 8, startMoves[m % 4], 2);
            putBigEndian(entry + 10, uint64_t(1 + m), 2);
            std::fwrite(entry, 1, sizeof entry, file);
        }
    }
    std::fclose(file);
    return pattern;
}

void benchPolyglot(Book& loaded, Output& output) {
    std::string book = scratchPolyglotBook();
    if (book.empty()) return;
    double start = benchSeconds();
    uint32_t positions = loadBook(loaded, book.c_str(), output);
    double end = benchSeconds();
    std::printf("loadbook .bin: %u entries, %u positions in %.4f s\n", loaded.polyglot.entryCount, positions,
                end - start);
    benchProbes("probebook .bin", loaded);
    unlink(book.c_str());
}

// The same lines as whole games, with the tags and results of a PGN file.
std::string scratchPgn() {
    char pattern[] = "/tmp/tavrik_bench_book_XXXXXX.pgn";
    int descriptor = mkstemps(pattern, 4);
    if (descriptor < 0) return "";
    FILE* file = fdopen(descriptor, "w");
    for (int i = 0; i < PgnGames; ++i)
        std::fprintf(file, "[Event \"Bench\"]\n[Round \"%d\"]\n[Result \"1/2-1/2\"]\n\n%s {a comment} 1/2-1/2\n\n", i,
                     Lines[i % LineCount]);
    std::fclose(file);
    return pattern;
}

void benchPgn(Output& output) {
    std::string games = scratchPgn();
    if (games.empty()) return;
    std::string book = games.substr(0, games.size() - 4) + ".tbk";
    double start = benchSeconds();
    makeBook(games.c_str(), output);
    double seconds = benchSeconds() - start;
    std::printf("makebook .pgn: %d games in %.3f s = %.0f games/s\n", PgnGames, seconds, PgnGames / seconds);
    unlink(games.c_str());
    unlink(book.c_str());
}

// A file of holes claims any size and costs no disk: a TBK header that
// declares every record there could be, over a gigabyte of zero bytes, and
// four gigabytes of zeros as a Polyglot book. What a load takes of them is
// what the format allows, not what the file claims.
std::string scratchHoles(const char* header, size_t headerSize, off_t size, const char* extension) {
    std::string pattern = std::string("/tmp/tavrik_bench_book_XXXXXX") + extension;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    int descriptor = mkstemps(name.data(), int(strlen(extension)));
    if (descriptor < 0) return "";
    bool made = write(descriptor, header, headerSize) == ssize_t(headerSize) && ftruncate(descriptor, size) == 0;
    close(descriptor);
    if (!made) unlink(name.data());
    return made ? name.data() : "";
}

long maxResidentKb() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void benchHoles(Book& book, Output& output) {
    const char tbkHeader[8] = {'T', 'B', 'K', 0, '\xff', '\xff', '\xff', '\xff'};
    struct Case {
        const char* label;
        std::string path;
    };
    const Case cases[] = {
        {"loadbook zero-filled 1 GB .tbk", scratchHoles(tbkHeader, sizeof tbkHeader, (off_t(1) << 30) + 8, ".tbk")},
        // A 32-bit build without large-file offsets cannot make the file.
        {"loadbook sparse 4 GB .bin", sizeof(off_t) >= 8 ? scratchHoles("", 0, off_t(int64_t(1) << 32), ".bin") : ""},
    };
    for (const Case& c : cases) {
        if (c.path.empty()) continue;
        long before = maxResidentKb();
        double start = benchSeconds();
        uint32_t positions = loadBook(book, c.path.c_str(), output);
        double seconds = benchSeconds() - start;
        std::printf("%s: %u positions in %.4f s, peak resident %ld -> %ld KB\n", c.label, positions, seconds, before,
                    maxResidentKb());
        unlink(c.path.c_str());
    }
}

void benchBook() {
    std::string text = scratchText();
    if (text.empty()) return;
    std::string book = text + ".tbk";
    Output output{};
    std::unique_ptr<Book> books(new Book());
    double start = benchSeconds();
    makeBook(text.c_str(), output);
    double built = benchSeconds();
    uint32_t positions = loadBook(*books, book.c_str(), output);
    double loaded = benchSeconds();
    std::printf("makebook: %d lines in %.3f s = %.0f lines/s\n", TextLines, built - start, TextLines / (built - start));
    std::printf("loadbook: %u positions in %.4f s\n", positions, loaded - built);
    benchProbes("probebook", *books);
    unlink(text.c_str());
    unlink(book.c_str());
    benchPgn(output);
    benchPolyglot(*books, output);
    benchHoles(*books, output);
}

static BenchRegistrar bookReg("book", benchBook);

}  // namespace
