// SAN writing and move reading throughput: every legal move of a few
// positions written with check marks, then read back.

#include <cstdint>
#include <cstdio>

#include "bench/bench.h"
#include "bench/positions.h"
#include "board/board.h"
#include "notation/notation.h"
#include "movegen/movegen.h"

namespace {

const auto& Positions = MoveGenerationPositions;

constexpr int Rounds = 20000;

// A position with its moves and their texts, kept in step by index: san[i] is the text of
// moves.moves[i].
struct Sample {
    Board board;
    MoveList moves;
    char san[MaxMoves][SanBufferSize];
};

// Each step needs the one before: the moves come from the board, the texts from both. Both
// benchmarks call this inside their timed span, where its single writing pass is small beside
// 20000 rounds.
void prepare(Sample& sample, const char* fen) {
    initBoard(sample.board);
    readFen(sample.board, fen);
    generateMoves(sample.board, &sample.moves, AllPieceTypes, GenAll, true);
    for (uint32_t i = 0; i < sample.moves.count; ++i)
        writeSan(sample.board, sample.moves.moves[i], sample.san[i], CheckAndMateSuffix);
}

void benchWriteSan() {
    // Static because the text table, with a row for each of MaxMoves moves, is large for the
    // stack.
    static Sample sample;
    uint64_t written = 0;
    uint32_t checksum = 0;
    double start = benchSeconds();
    for (const char* fen : Positions) {
        prepare(sample, fen);
        char text[SanBufferSize];
        for (int round = 0; round < Rounds; ++round)
            for (uint32_t i = 0; i < sample.moves.count; ++i) {
                writeSan(sample.board, sample.moves.moves[i], text, CheckAndMateSuffix);
                // Using the output keeps the writes from being optimized away. Even the shortest
                // SAN has two characters, so text[1] is always written: "e4" adds 52, the code of
                // '4'.
                checksum += uint8_t(text[1]);
            }
        written += uint64_t(Rounds) * sample.moves.count;
    }
    double seconds = benchSeconds() - start;
    std::printf("SAN writes: %llu in %.3f s = %.2f M moves/s (checksum %08x)\n",
                static_cast<unsigned long long>(written), seconds, double(written) / seconds / 1e6, checksum);
}

void benchParseMove() {
    static Sample sample;
    uint64_t read = 0, refused = 0;
    double start = benchSeconds();
    for (const char* fen : Positions) {
        prepare(sample, fen);
        Move move{};
        // Each round reads back the texts prepare wrote. A nonzero result adds one to refused, so
        // the printed count tells whether the reader accepts what the writer produces.
        for (int round = 0; round < Rounds; ++round)
            for (uint32_t i = 0; i < sample.moves.count; ++i)
                refused += parseMove(sample.board, move, sample.san[i]) != 0;
        // Counts attempts, so refused texts are included in the rate.
        read += uint64_t(Rounds) * sample.moves.count;
    }
    double seconds = benchSeconds() - start;
    std::printf("SAN reads: %llu in %.3f s = %.2f M moves/s (%llu refused)\n", static_cast<unsigned long long>(read),
                seconds, double(read) / seconds / 1e6, static_cast<unsigned long long>(refused));
}

static BenchRegistrar writeSanReg("writesan", benchWriteSan);
static BenchRegistrar parseMoveReg("parsemove", benchParseMove);

}  // namespace
