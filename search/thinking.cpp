// Thinking output: one line per new best root move, failed window and
// completed iteration, through the engine's Output to the screen and a copy
// to the log.
#include <cstdarg>
#include <cstdio>

#include "notation/notation.h"
#include "movegen/movegen.h"
#include "search/search.h"
#include "search/threads.h"

namespace {

// An interface has no use for lines from the first moments of a search.
constexpr int QuietStartMs = 49;

void emit(SearchEngine& engine, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Each piece goes out as soon as it is formatted; the log is not flushed
// here, unlike the driver's messages.
void emit(SearchEngine& engine, const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    writeThinking(engine.output, text);
}

// Plays the line on searchBoard while writing it, then takes it back. A move
// that is not legal where it stands ends the line: row 0 may carry the tail
// of an older line.
void printLine(SearchEngine& engine) {
    Board& board = engine.searchBoard;
    const PvLine& row = engine.pvTable[0];
    Move line[MaxPly];
    uint32_t length = row.length > uint32_t(MaxPly) ? uint32_t(MaxPly) : row.length;
    uint32_t made = 0;
    for (uint32_t i = 0; i < length; ++i) {
        line[i] = row.moves[i];
        if (!isLegalMove(board, line[i])) {
            emit(engine, " <illegal>");
            break;
        }
        if (i > 0) emit(engine, " ");
        if (board.sideToMove == White) emit(engine, "%d.", moveNumber(board));
        char san[SanBufferSize];
        writeSan(board, line[i], san, CheckAndMateSuffix);
        emit(engine, "%s", san);
        makeMove(board, line[i]);
        ++made;
    }
    emit(engine, "\n");
    while (made > 0) unmakeMove(board, line[--made]);
}

}  // namespace

void printThinking(SearchEngine& engine, int depth, int score, const char* marker) {
    if (!engine.postThinking || engine.holdThinking) return;
    if (engine.thinkingCallback) {
        engine.thinkingCallback(engine, depth, score, marker);
        return;
    }
    int t = elapsedMs(engine);
    const unsigned long long nodes = totalNodes(engine);
    if (engine.xboardMode) {
        if (t <= QuietStartMs && !engine.postFromStart) return;
        emit(engine, " %2u %6d %5u %9llu  ", unsigned(depth), score, unsigned(t / 10), nodes);
    } else {
        emit(engine, " %2u %-3s %+6d %5u %9llu  ", unsigned(depth), marker, score, unsigned(t), nodes);
    }
    if (engine.searchBoard.sideToMove == Black) emit(engine, "%d...", moveNumber(engine.searchBoard));
    if (engine.pvTable[0].length == 0) {
        emit(engine, "\n");
        return;
    }
    printLine(engine);
}
