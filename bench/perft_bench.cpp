// Perft speed: the leaves of the start position to depth 6 and of the
// Kiwipete position to depth 5, with leaves per second.
#include <cinttypes>
#include <cstdio>

#include "bench/bench.h"
#include "notation/notation.h"
#include "movegen/movegen.h"

namespace {

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* KiwipeteFen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// A wrong leaf count is marked in the printed line but does not stop the run or change the exit
// status.
void timePerft(const char* name, const char* fen, unsigned depth, uint64_t expected) {
    Board board;
    initBoard(board);
    if (readFen(board, fen) != 0) {
        std::printf("%s: the position does not read\n", name);
        return;
    }
    // The clock starts after the FEN is read, so only the perft walk is timed.
    const double start = benchSeconds();
    const uint64_t leaves = perftBoard(board, depth);
    const double seconds = benchSeconds() - start;
    std::printf("%s perft %u: %" PRIu64 " leaves%s, %.3f s, %.1f M leaves/s\n", name, depth, leaves,
                leaves == expected ? "" : " (WRONG)", seconds, double(leaves) / seconds / 1e6);
}

// The expected totals are the well-known perft counts for these positions; a different result
// points to move generation or make and unmake.
void benchStart() { timePerft("start", StartFen, 6, 119060324); }
void benchKiwipete() { timePerft("kiwipete", KiwipeteFen, 5, 193690690); }

// Registered in this order, so the start position runs first when both are wanted.
BenchRegistrar startRegistrar("perft_start", benchStart);
BenchRegistrar kiwipeteRegistrar("perft_kiwipete", benchKiwipete);

}  // namespace
