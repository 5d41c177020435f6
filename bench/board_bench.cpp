// Make/unmake throughput and FEN reading speed.

#include <cstdint>
#include <cstdio>

#include "bench/bench.h"
#include "bench/positions.h"
#include "board/board.h"
#include "notation/notation.h"
#include "movegen/movegen.h"

namespace {

// A reference keeps the array type, so sizeof can count the elements below; a pointer could not.
const auto& Positions = MoveGenerationPositions;

void benchMakeUnmake() {
    constexpr int Rounds = 200000;
    uint64_t pairs = 0;
    uint32_t checksum = 0;
    double start = benchSeconds();
    for (const char* fen : Positions) {
        Board board;
        initBoard(board);
        readFen(board, fen);
        MoveList list;
        generateMoves(board, &list, AllPieceTypes, GenAll, true);
        // The list is generated once and replayed, which relies on each unmake putting the board
        // back before the next move is made. The set-up above falls inside the timing, but runs
        // once for 200000 rounds.
        for (int round = 0; round < Rounds; ++round)
            for (uint32_t i = 0; i < list.count; ++i) {
                makeMove(board, list.moves[i]);
                // Reading the key after each move gives the work a result that is printed; the
                // unsigned sum simply wraps at 32 bits.
                checksum += board.key;
                unmakeMove(board, list.moves[i]);
            }
        pairs += uint64_t(Rounds) * list.count;
    }
    double seconds = benchSeconds() - start;
    std::printf("make/unmake pairs: %llu in %.3f s = %.1f M pairs/s (checksum %08x)\n",
                static_cast<unsigned long long>(pairs), seconds, double(pairs) / seconds / 1e6, checksum);
}

// One board serves all the reads, so each FEN has to replace the position left by the one before.
// initBoard stays outside the timing.
void benchReadFen() {
    constexpr int Rounds = 200000;
    Board board;
    initBoard(board);
    double start = benchSeconds();
    for (int round = 0; round < Rounds; ++round)
        for (const char* fen : Positions) readFen(board, fen);
    double seconds = benchSeconds() - start;
    uint64_t reads = uint64_t(Rounds) * (sizeof Positions / sizeof Positions[0]);
    std::printf("FEN reads: %llu in %.3f s = %.2f M reads/s\n", static_cast<unsigned long long>(reads), seconds,
                double(reads) / seconds / 1e6);
}

static BenchRegistrar makeUnmakeReg("makeunmake", benchMakeUnmake);
static BenchRegistrar readFenReg("readfen", benchReadFen);

}  // namespace
