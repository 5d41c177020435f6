// Move generation throughput on the shared positions, without making any
// move: all moves as the inner nodes ask for them, and captures only as
// the quiescence search does, both with the check test.

#include <cstdint>
#include <cstdio>

#include "bench/bench.h"
#include "bench/positions.h"
#include "board/board.h"
#include "notation/notation.h"
#include "movegen/movegen.h"

namespace {

void timeGeneration(const char* label, int mode) {
    constexpr int Rounds = 500000;
    uint64_t calls = 0, moves = 0;
    double start = benchSeconds();
    for (const char* fen : MoveGenerationPositions) {
        Board board;
        initBoard(board);
        readFen(board, fen);
        MoveList list;
        for (int round = 0; round < Rounds; ++round) {
            generateMoves(board, &list, AllPieceTypes, mode, true);
            moves += list.count;
        }
        calls += Rounds;
    }
    double seconds = benchSeconds() - start;
    std::printf("%s: %llu generations in %.3f s = %.2f M/s, %.1f M moves/s (moves %llu)\n", label,
                static_cast<unsigned long long>(calls), seconds, double(calls) / seconds / 1e6,
                double(moves) / seconds / 1e6, static_cast<unsigned long long>(moves));
}

void benchGeneration() {
    timeGeneration("generateMoves, all moves", GenAll);
    timeGeneration("generateMoves, captures only", GenCaptures);
}

BenchRegistrar generationRegistrar("movegen", benchGeneration);

}  // namespace
