// Cost of the endgame verdict at a search node: once for positions whose
// material has a rule, once for full boards that must leave at once. And
// the one-time cost of solving king and pawn against king, which the first
// such verdict of a process pays.

#include <cstdint>
#include <cstdio>

#include "bench/bench.h"
#include "board/board.h"
#include "notation/notation.h"
#include "endgame/endgame.h"
#include "endgame/king_pawn_table.h"

namespace {

// Each has three to six men. The FENs stop after the en passant field, so readFen has to take them
// without move counters.
const char* const RulePositions[] = {
    "8/8/8/3P4/8/3k4/8/3K4 w - -", "8/3k4/8/3K4/3P4/8/8/8 b - -",  "7k/8/5K2/8/8/8/8/2BB4 w - -",
    "7k/8/5K2/8/8/8/8/1NB5 w - -", "6k1/8/8/7P/7P/8/8/4KB2 w - -", "8/8/2k5/8/5p2/8/2N5/4K3 w - -",
    "R6K/8/8/3b4/3k4/8/8/8 b - -", "7R/8/8/8/8/1K6/4n3/3k4 b - -", "8/8/K7/8/8/1Q6/4kp2/8 w - -",
    "7R/8/8/8/8/8/pk6/4K3 w - -",  "7R/8/8/8/8/3K4/pk6/8 w - -",   "7k/8/7P/7P/7P/8/8/4KB2 w - -",
};

// 32 men and 10 men, both above the six that the label names.
const char* const FullPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
};

// Count is deduced from the array, so the 12 rule positions give 24 million calls and the 2 full
// ones 4 million. Each Count has its own static boards, filled before the clock starts, so reading
// the FENs is not in the figure.
template <int Count>
void timeRecognize(const char* label, const char* const (&fens)[Count]) {
    constexpr int Rounds = 2000000;
    static Board boards[Count];
    for (int i = 0; i < Count; ++i) {
        initBoard(boards[i]);
        readFen(boards[i], fens[i]);
    }
    int64_t checksum = 0;
    double start = benchSeconds();
    for (int round = 0; round < Rounds; ++round)
        for (int i = 0; i < Count; ++i) checksum += recognize(boards[i]);
    double seconds = benchSeconds() - start;
    double calls = double(Rounds) * Count;
    // Seconds per call times 1e9 gives nanoseconds: 0.48 s for 24 million calls prints 20.0.
    std::printf("%s: %.0f calls in %.3f s = %.1f ns/call (checksum %lld)\n", label, calls, seconds,
                seconds / calls * 1e9, static_cast<long long>(checksum));
}

void benchRecognize() {
    timeRecognize("recognize, rule material", RulePositions);
    timeRecognize("recognize, more than six pieces", FullPositions);
}

void benchKingPawnTable() {
    constexpr int Rounds = 20;
    // One table is solved anew in every round, so the wins counted below are those of the last.
    static KingPawnTable table;
    // The start value lies far above a real round, so the first round replaces it. The fastest
    // round is the one least disturbed by other load.
    double fastest = 1e9, total = 0;
    for (int round = 0; round < Rounds; ++round) {
        double start = benchSeconds();
        solveKingPawn(table);
        double seconds = benchSeconds() - start;
        total += seconds;
        if (seconds < fastest) fastest = seconds;
    }
    // Counted after the timing. Each set bit is one win, so a word of 0x5 adds 2.
    int wins = 0;
    for (const auto& side : table.wins)
        for (const auto& pawn : side)
            for (uint64_t defenders : pawn) wins += __builtin_popcountll(defenders);
    std::printf("king and pawn against king solved: %.3f ms fastest, %.3f ms mean of %d; %zu bytes, %d wins\n",
                fastest * 1e3, total / Rounds * 1e3, Rounds, sizeof(table), wins);
}

static BenchRegistrar recognizeReg("recognize", benchRecognize);
static BenchRegistrar kingPawnReg("kingpawn", benchKingPawnTable);

}  // namespace
