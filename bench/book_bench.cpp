// Book throughput: building a book from text, loading it, and probing it
// from the initial position as the engine does before every book move.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/bench.h"
#include "book/book.h"
#include "movegen/movegen.h"
#include "search/engine.h"

namespace {

constexpr int TextLines = 200000;

const char* const Lines[] = {
    "1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 4.Ba4 Nf6 5.O-O Be7",
    "1.e4 c5 2.Nf3 d6 3.d4 cxd4 4.Nxd4 Nf6 5.Nc3 a6",
    "1.d4 Nf6 2.c4 e6 3.Nc3 Bb4 4.e3 O-O 5.Bd3 d5",
    "1.d4 d5 2.c4 c6 3.Nf3 Nf6 4.Nc3 dxc4 5.a4 Bf5",
    "1.c4 e5 2.Nc3 Nf6 3.Nf3 Nc6 4.g3 d5 5.cxd5 Nxd5",
    "1.Nf3 d5 2.g3 Nf6 3.Bg2 c6 4.O-O Bg4 5.d3 Nbd7",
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

void benchBook() {
    std::string text = scratchText();
    if (text.empty()) return;
    std::string book = text + ".tbk";
    double start = benchSeconds();
    makeBook(text.c_str());
    double built = benchSeconds();
    uint32_t positions = loadBook(book.c_str());
    double loaded = benchSeconds();
    std::printf("makebook: %d lines in %.3f s = %.0f lines/s\n", TextLines, built - start,
                TextLines / (built - start));
    std::printf("loadbook: %u positions in %.4f s\n", positions, loaded - built);

    static SearchEngine engine;
    initEngine(engine);
    MoveList list;
    generateMoves(engine.gameBoard, &list, AllPieceTypes, GenAll, true);
    constexpr int Probes = 200000;
    srandom(1);
    uint32_t checksum = 0;
    start = benchSeconds();
    for (int i = 0; i < Probes; ++i) checksum += uint32_t(probeBook(engine.gameBoard, list));
    double seconds = benchSeconds() - start;
    std::printf("probebook: %d probes of %u moves in %.3f s = %.2f us/probe (checksum %u)\n", Probes,
                list.count, seconds, seconds / Probes * 1e6, checksum);
    unlink(text.c_str());
    unlink(book.c_str());
}

static BenchRegistrar bookReg("book", benchBook);

}  // namespace
