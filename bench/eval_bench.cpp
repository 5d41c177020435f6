// Evaluation and static exchange throughput over a fixed set of positions:
// full-window evaluations with the pawn table warm and without a pawn table,
// and the exchange value of every capture.

#include <cstdint>
#include <cstdio>

#include "bench/bench.h"
#include "board/board.h"
#include "notation/notation.h"
#include "eval/eval.h"
#include "movegen/movegen.h"
#include "search/engine.h"
#include "search/search.h"

namespace {

// The first, seventh and eighth positions have no capture for the side to move, so they count in
// the evaluation figures but add no calls to the exchange benchmark.
const char* const Positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
    "2r2rk1/1b2qppp/p3pn2/1p6/3N4/P1B1P3/1P2QPPP/2R2RK1 b - - 0 18",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/5pk1/6p1/8/3K4/8/5PPP/8 w - - 0 40",
    "6k1/5p2/4p1p1/3pP3/3P4/2B3P1/5PK1/2b5 w - - 0 35",
};
constexpr int PositionCount = sizeof(Positions) / sizeof(Positions[0]);

// Both benchmarks share this one engine, built on the first call and kept until the process ends.
// Whatever one leaves in it, such as the pawn table size, the next one finds.
SearchEngine* benchEngine() {
    static SearchEngine* engine = nullptr;
    if (!engine) {
        engine = new SearchEngine();
        initEngine(*engine);
    }
    return engine;
}

void setPosition(SearchEngine& engine, const char* fen) {
    // Static, so that the address given to newGame stays valid after the return. Each call
    // overwrites the same board with the next position.
    static Board board;
    initBoard(board);
    if (readFen(board, fen) != 0) std::printf("refused FEN %s\n", fen);
    newGame(engine, &board);
}

void timeEvaluate(const char* label, uint64_t pawnKilobytes) {
    constexpr int Rounds = 200000;
    SearchEngine& engine = *benchEngine();
    // Resized before the clock starts, so the allocation is not measured. The eight position
    // setups are timed, but each is spread over 200000 evaluations.
    resizePawnTable(engine, pawnKilobytes);
    int64_t checksum = 0;
    double start = benchSeconds();
    for (const char* fen : Positions) {
        setPosition(engine, fen);
        for (int round = 0; round < Rounds; ++round)
            checksum += evaluate(engine.searchBoard, engine.pawnTable, -InfiniteScore, InfiniteScore);
    }
    double seconds = benchSeconds() - start;
    // 200000 rounds over 8 positions make 1600000 calls.
    double calls = double(Rounds) * PositionCount;
    std::printf("%s: %.0f evaluations in %.3f s = %.2f M/s (checksum %lld)\n", label, calls, seconds,
                calls / seconds / 1e6, static_cast<long long>(checksum));
}

void benchEvaluate() {
    timeEvaluate("evaluate, pawn table warm", 1024);
    timeEvaluate("evaluate, no pawn table", 0);
    // Leaves the shared engine with a small pawn table instead of the size 0 set by the last run.
    resizePawnTable(*benchEngine(), 1);
}

void benchStaticExchange() {
    constexpr int Rounds = 200000;
    SearchEngine& engine = *benchEngine();
    static MoveList list;
    uint64_t calls = 0;
    int64_t checksum = 0;
    double start = benchSeconds();
    for (const char* fen : Positions) {
        setPosition(engine, fen);
        // The captures are listed once per position, so the inner loops time little besides the
        // exchange itself.
        generateMoves(engine.searchBoard, &list, AllPieceTypes, GenCaptures, true);
        for (int round = 0; round < Rounds; ++round)
            for (uint32_t i = 0; i < list.count; ++i)
                checksum += staticExchange(engine, list.moves[i].from, list.moves[i].to);
        // Counted per position because the list length varies: 3 captures would add 600000 calls,
        // an empty list none.
        calls += uint64_t(Rounds) * list.count;
    }
    double seconds = benchSeconds() - start;
    std::printf("staticExchange: %llu calls in %.3f s = %.2f M/s (checksum %lld)\n",
                static_cast<unsigned long long>(calls), seconds, double(calls) / seconds / 1e6,
                static_cast<long long>(checksum));
}

static BenchRegistrar evaluateReg("evaluate", benchEvaluate);
static BenchRegistrar exchangeReg("see", benchStaticExchange);

}  // namespace
