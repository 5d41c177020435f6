// The endgame tables at work: the cost of one WDL probe, and fixed-depth
// searches of five-piece endings that capture their way into the tables,
// with the tables and without, side by side (nodes, time, table hits).
// Without the shared table set beside the tree, or a build without the
// library, it says so and measures nothing.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "bench/bench.h"
#include "board/board.h"
#include "endgame/tablebase.h"
#include "notation/notation.h"
#include "search/search.h"

namespace {

const char* const TableFolder = TAVRIK_SYZYGY_DIR;

// Three- and four-piece positions just after a capture or a pawn move.
const char* const ProbePositions[] = {
    "8/8/8/4k3/8/8/8/KQ6 w - - 0 1",     "8/8/8/4k3/8/8/2r5/KQ6 b - - 0 1",  "8/8/3k4/8/3P4/8/8/3K4 w - - 0 1",
    "8/3p4/8/3k4/8/8/3P4/3K4 b - - 0 1", "8/8/8/2k5/8/8/1B6/K5N1 w - - 0 1", "8/8/8/5k2/8/2b5/8/KR6 w - - 0 1",
};

struct Ending {
    const char* fen;
    uint32_t depth;
};

// Five pieces, where a capture leaves four.
const Ending Endings[] = {
    {"4k3/8/8/8/8/8/3r4/n2Q1K2 w - - 0 1", 9}, {"8/8/4k3/3p4/8/3B4/5R2/5K2 w - - 0 1", 9},
    {"8/8/2k5/8/3KP3/8/3r4/5R2 w - - 0 1", 9}, {"6k1/8/5q2/8/8/2Q5/6P1/6K1 w - - 0 1", 8},
    {"8/5k2/8/8/8/2n5/2PK4/5B2 w - - 0 1", 9}, {"8/8/1k6/8/1PK5/1r6/8/4R3 b - - 0 1", 9},
};

struct EngineDeleter {
    void operator()(SearchEngine* engine) const {
        releaseTables(*engine);
        delete engine;
    }
};

bool tablesAtHand() {
    struct stat info;
    if (!tablebasesCompiled()) {
        std::printf("tablebase: this build has no table support (built without libfathom)\n");
        return false;
    }
    if (stat(TableFolder, &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::printf("tablebase: no endgame tables at %s\n", TableFolder);
        return false;
    }
    return true;
}

void timeProbes() {
    constexpr int Rounds = 200000;
    constexpr int Count = int(sizeof ProbePositions / sizeof ProbePositions[0]);
    static Board boards[Count];
    for (int i = 0; i < Count; ++i) {
        initBoard(boards[i]);
        readFen(boards[i], ProbePositions[i]);
    }
    int64_t checksum = 0;
    double start = benchSeconds();
    for (int round = 0; round < Rounds; ++round)
        for (const Board& board : boards) {
            int wdl = 0;
            if (probeWdl(board, wdl)) checksum += wdl + 3;
        }
    double seconds = benchSeconds() - start;
    double calls = double(Rounds) * Count;
    std::printf("WDL probe: %.0f calls in %.3f s = %.1f ns/call (checksum %lld)\n", calls, seconds,
                seconds / calls * 1e9, static_cast<long long>(checksum));
}

void searchEndings() {
    std::unique_ptr<SearchEngine, EngineDeleter> engine(new SearchEngine());
    initEngine(*engine);
    removeTimeLimits(*engine);
    for (const Ending& ending : Endings) {
        for (uint32_t pieces : {0u, 4u}) {
            Board board;
            initBoard(board);
            if (readFen(board, ending.fen) != 0) {
                std::printf("bad position: %s\n", ending.fen);
                break;
            }
            resizeTransTable(*engine, 16 * 1024);
            resizePawnTable(*engine, 1024);
            newGame(*engine, &board);
            engine->maxDepth = ending.depth;
            engine->tablebasePieces = pieces;
            double start = benchSeconds();
            int score = searchPosition(*engine, nullptr);
            double seconds = benchSeconds() - start;
            std::printf("%-7s %9llu nodes %7.3f s %8u tbhits  %6d  depth %2u  %s\n", pieces ? "tables" : "without",
                        (unsigned long long)engine->nodeCount, seconds, unsigned(engine->tablebaseHits), score,
                        unsigned(ending.depth), ending.fen);
        }
    }
}

void benchTablebases() {
    if (!tablesAtHand()) return;
    TablebaseSet set = loadTablebases(TableFolder);
    std::printf("tables: %u, up to %u pieces, from %s\n", set.tableCount, set.largestPieces, TableFolder);
    timeProbes();
    searchEndings();
    loadTablebases("");
}

BenchRegistrar tablebaseRegistrar("tablebase", benchTablebases);

}  // namespace
