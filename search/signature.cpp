// The signature's positions and its run.
#include "search/signature.h"

#include <memory>

#include "base/clock.h"
#include "board/board.h"
#include "notation/notation.h"
#include "search/search.h"
#include "search/threads.h"

namespace {

// Searches a fixed set of chess positions to preset depths and totals the nodes and the search
// time. One engine serves the whole run, so before each search runSearchSignature sizes both
// tables, starts a new game from the parsed board and sets the depth, in that order. Limits and
// thread count are set once, ahead of the loop. The figures grow position by position and are
// printed as a summary and returned.
struct BenchPosition {
    const char* fen;
    uint32_t depth;       // the long form
    uint32_t shortDepth;  // the short form, the everyday signature
};

// Middlegames, tactics, checks, promotions, and endings where the endgame
// rules and the draw tests take part.
constexpr BenchPosition Positions[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 10, 9},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 7, 6},
    {"rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 0 4", 8, 6},
    {"r1bqk2r/pp2bppp/2nppn2/8/3NP3/2N1B3/PPP1BPPP/R2QK2R w KQkq - 2 8", 8, 6},
    {"r2q1rk1/pp2bppp/2n1bn2/3p4/3N4/2N1B1P1/PP2PPBP/R2Q1RK1 w - - 4 11", 8, 6},
    {"2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 4 11", 8, 6},
    {"r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPPQ2PP/2KR3R w - - 0 13", 7, 6},
    {"r1bq1rk1/ppp2ppp/2n5/2bpP3/3Nn3/2P5/PP3PPP/RNBQKB1R w KQ - 1 8", 7, 6},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 7, 6},
    {"r3r1k1/pp3pbp/1qp3p1/2B5/2BP2b1/Q1n2N2/P4PPP/3R1K1R b - - 0 17", 7, 6},
    {"rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3", 8, 6},
    {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 8, 6},
    {"6k1/5pp1/7p/8/8/1q5P/5PP1/3Q2K1 w - - 0 1", 9, 8},
    {"8/P5k1/8/8/8/8/6K1/8 w - - 0 1", 10, 8},
    {"8/1P6/8/8/8/5k2/p7/4K3 w - - 0 1", 10, 8},
    {"8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", 16, 14},
    {"8/8/8/4k3/8/8/8/R3K3 w - - 0 1", 11, 10},
    {"8/8/3k4/8/8/8/8/Q3K3 w - - 0 1", 10, 8},
    {"8/8/8/4k3/8/8/8/1B2K1N1 w - - 0 1", 10, 8},
    {"8/8/3bk3/8/8/8/8/R3K3 w - - 0 1", 10, 8},
    {"8/8/4k3/8/8/3KNN2/8/8 w - - 0 1", 10, 8},
    {"8/5pk1/6p1/8/3R4/6P1/r4PK1/8 w - - 0 1", 10, 8},
    {"1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1", 10, 8},
    {"3k4/8/8/3PK3/8/8/8/r6R b - - 0 1", 10, 8},
    {"8/pp3k2/2p5/3p4/3P4/2P5/PP3K2/8 w - - 0 1", 12, 10},
    {"8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1", 16, 14},
    {"8/3n4/2k5/8/2P5/3NK3/8/8 w - - 0 1", 11, 9},
    {"8/4kb2/8/3P4/8/2B1K3/8/8 w - - 0 1", 12, 10},
    {"8/8/8/2k5/3r4/8/4K3/7Q w - - 0 1", 10, 8},
    {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 8, 6},
    {"7k/8/4Q1K1/8/8/8/8/8 w - - 0 1", 8, 6},
};

// Table size affects which entries survive and thereby the node count, so changing either size
// changes the signature. This one is 16 MiB.
constexpr uint64_t MainTableKilobytes = 16 * 1024;
constexpr uint64_t PawnTableKilobytes = 1024;

// Lets the unique_ptr free the tables along with the engine on every way out of the run. The
// tables go first, because releaseTables still needs the engine object.
struct EngineDeleter {
    void operator()(SearchEngine* engine) const {
        releaseTables(*engine);
        delete engine;
    }
};

// A monotonic clock keeps differences valid when the system time is adjusted; 2500000 microseconds
// become 2.5.
double seconds() { return double(monotonicMicroseconds()) / 1e6; }

}  // namespace

SignatureFigures runSearchSignature(bool shortForm, unsigned threads, FILE* out) {
    std::unique_ptr<SearchEngine, EngineDeleter> engine(new SearchEngine());
    initEngine(*engine);
    engine->useIID = true;
    // Without time limits the depth set for each position decides where its search ends, not the
    // speed of the machine.
    removeTimeLimits(*engine);
    setSearchThreads(*engine, threads);
    SignatureFigures figures{0, 0.0};
    for (const BenchPosition& position : Positions) {
        Board board;
        initBoard(board);
        // A nonzero result means the position could not be read. It is reported and left out, so
        // the totals then cover fewer positions.
        if (readFen(board, position.fen) != 0) {
            std::fprintf(out, "bad position: %s\n", position.fen);
            continue;
        }
        resizeTransTable(*engine, MainTableKilobytes);
        resizePawnTable(*engine, PawnTableKilobytes);
        newGame(*engine, &board);
        const uint32_t depth = shortForm ? position.shortDepth : position.depth;
        engine->maxDepth = depth;
        double start = seconds();
        int score = searchPosition(*engine, nullptr);
        // The clock is read directly around searchPosition, so parsing, table setup and printing
        // do not lower the reported speed.
        figures.seconds += seconds() - start;
        const uint64_t nodes = totalNodes(*engine);
        figures.nodes += nodes;
        // uint64_t is a different type from one platform to another, so the cast is what makes the
        // argument match %llu.
        std::fprintf(out, "%10llu nodes  %6d  depth %2u  %s\n", static_cast<unsigned long long>(nodes), score,
                     unsigned(depth), position.fen);
    }
    std::fprintf(out, "Nodes searched: %llu\n", static_cast<unsigned long long>(figures.nodes));
    // The test avoids dividing by zero when no time was measured. For 3000000 nodes in 1.5 seconds
    // the line shows 2000000 and 1.50 s.
    std::fprintf(out, "Nodes/second: %.0f (%.2f s)\n",
                 figures.seconds > 0 ? double(figures.nodes) / figures.seconds : 0.0, figures.seconds);
    return figures;
}
