// "info" lines: the search's thinking output in UCI terms, and the line
// that sums a search up before its "bestmove".
#include <cstdio>
#include <cstring>

#include "movegen/movegen.h"
#include "search/search.h"
#include "search/threads.h"
#include "driver/uci/internal.h"

namespace {

// Enough for the fixed fields and a principal variation of MaxPly moves.
constexpr size_t InfoLineSize = 128 + 6 * MaxPly;
constexpr uint32_t HashfullSample = 1000;
constexpr int32_t CurrentMoveQuietMs = 1000;

// Mate scores become moves to mate, negative when we are the side mated:
// 31997 (mate at ply 3) is "mate 2", -31996 (mated at ply 4) "mate -2".
int scoreText(int score, char* text, size_t size) {
    if (score > MateBound) return snprintf(text, size, "mate %d", (MateValue - score + 1) / 2);
    if (score < -MateBound) return snprintf(text, size, "mate %d", -((MateValue + score) / 2));
    return snprintf(text, size, "cp %d", score);
}

// Per mille of a sample of entries written during this game move.
unsigned hashfull(const SearchEngine& engine) {
    const TransTable& table = engine.transTable;
    uint32_t sample = table.entryCount < HashfullSample ? table.entryCount : HashfullSample;
    if (sample == 0) return 0;
    uint32_t used = 0;
    for (uint32_t i = 0; i < sample; ++i) {
        const TransEntry entry = loadTransEntry(table.entries[i]);
        if ((entry.flags & 3) != NoBound && entry.age == engine.hashAge) ++used;
    }
    return unsigned(uint64_t(used) * 1000 / sample);
}

// The principal variation as far as each move is legal where it stands:
// the row may end in the tail of an older line.
void appendPv(SearchEngine& engine, char* text, size_t size, size_t& length) {
    Board& board = engine.searchBoard;
    const PvLine& row = engine.pvTable[0];
    uint32_t count = row.length > uint32_t(MaxPly) ? uint32_t(MaxPly) : row.length;
    Move line[MaxPly];
    uint32_t made = 0;
    for (uint32_t i = 0; i < count && length + 8 < size; ++i) {
        line[i] = row.moves[i];
        if (!isLegalMove(board, line[i])) break;
        char move[6];
        writeCoordinates(line[i], move);
        length += size_t(snprintf(text + length, size - length, "%s%s", made == 0 ? " pv " : " ", move));
        makeMove(board, line[i]);
        ++made;
    }
    while (made > 0) unmakeMove(board, line[--made]);
}

// score may be null: a search stopped before its first iteration has none.
// line is the place of a line among several, 0 when there is one line.
void sendInfo(SearchEngine& engine, uint32_t depth, uint32_t line, const int* score, const char* bound) {
    char text[InfoLineSize];
    size_t length = size_t(snprintf(text, sizeof text, "info depth %u", unsigned(depth)));
    if (engine.selDepth > 0)
        length += size_t(snprintf(text + length, sizeof text - length, " seldepth %u", unsigned(engine.selDepth)));
    if (line > 0) length += size_t(snprintf(text + length, sizeof text - length, " multipv %u", unsigned(line)));
    if (score != nullptr) {
        length += size_t(snprintf(text + length, sizeof text - length, " score "));
        length += size_t(scoreText(*score, text + length, sizeof text - length));
        length += size_t(snprintf(text + length, sizeof text - length, "%s", bound));
    }
    int32_t elapsed = elapsedMs(engine);
    uint64_t nodes = totalNodes(engine);
    uint64_t nps = nodes * 1000 / uint64_t(elapsed > 1 ? elapsed : 1);
    length += size_t(snprintf(text + length, sizeof text - length, " nodes %llu nps %llu time %d hashfull %u",
                              (unsigned long long)nodes, (unsigned long long)nps, elapsed < 0 ? 0 : elapsed,
                              hashfull(engine)));
    // Only an engine with tables counts their answers.
    if (engine.tablebasePieces != 0)
        length += size_t(snprintf(text + length, sizeof text - length, " tbhits %u", unsigned(engine.tablebaseHits)));
    appendPv(engine, text, sizeof text, length);
    printProtocol(*engine.output, "%s\n", text);
}

}  // namespace

void writeInfoLine(SearchEngine& engine, int depth, int score, const char* marker) {
    // Of several lines the first is the one the search stands by.
    if (strcmp(marker, ">>>") == 0 && engine.thinkingLine <= 1) {
        UciSearch& search = sessionOf(engine).uci.search;
        search.completedDepth = uint32_t(depth);
        search.completedScore = score;
        int32_t mate = search.request.mateMoves;
        if (mate > 0 && score >= MateValue - (2 * mate - 1)) search.mateFound = true;
    }
    // An aspiration window that failed gives only a bound.
    const char* bound = strcmp(marker, "++") == 0 ? " lowerbound" : strcmp(marker, "--") == 0 ? " upperbound" : "";
    sendInfo(engine, uint32_t(depth), engine.thinkingLine, &score, bound);
}

// The interface learns which root move the search is on, but not so often
// that the lines crowd out the rest: nothing in the first second, and then
// at most one line a second.
void writeCurrentMove(SearchEngine& engine, int depth, const Move& move, uint32_t number) {
    UciSearch& search = sessionOf(engine).uci.search;
    int32_t elapsed = elapsedMs(engine);
    if (elapsed < CurrentMoveQuietMs || elapsed - search.currentMoveShownMs < CurrentMoveQuietMs) return;
    search.currentMoveShownMs = elapsed;
    char text[6];
    writeCoordinates(move, text);
    printProtocol(*engine.output, "info depth %d currmove %s currmovenumber %u\n", depth, text, unsigned(number));
}

void writeFinalInfo(Session& session) {
    const UciSearch& search = session.uci.search;
    bool completed = search.completedDepth > 0;
    SearchEngine& engine = *session.engine;
    uint32_t line = session.uci.options.multiPv > 1 && engine.rootLines.count > 1 ? 1 : 0;
    sendInfo(engine, search.completedDepth, line, completed ? &search.completedScore : nullptr, "");
}
