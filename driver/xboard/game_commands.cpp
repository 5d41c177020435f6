// Commands that use or change the game position. While the engine thinks
// they are held back until its search has returned, since the search works
// on the very position they would change.
#include <cstdio>
#include <cstring>

#include "notation/notation.h"
#include "base/clock.h"
#include "driver/xboard/commands.h"
#include "movegen/movegen.h"
#include "search/search.h"

namespace {

uint32_t hundredthsSince(const SearchEngine& engine, int64_t startMs) {
    return uint32_t((readClock(engine.clock) - startMs) / 10);
}

// The fresh Board is set up in full before the game is touched, so a bad
// FEN leaves nothing half-done.
bool startGameFromFen(SearchEngine& engine, const char* fen) {
    Board position;
    initBoard(position);
    if (readFen(position, fen) != 0) return false;
    newGame(engine, &position);
    return true;
}

void analyseTestPosition(SearchEngine& engine, const char* line) {
    driverState.forceMode = false;
    printMessage("%s", line);
    driverState.searchState = Thinking;
    searchPosition(engine, nullptr);
    driverState.searchState = Idle;
    printMessage("\n");
}

constexpr int TestLineSize = 8096;

// Every ply of a perft keeps its move list of about 4 KB on the stack, so a
// few thousand plies exhaust it; no count anywhere near this depth could
// ever finish, so nothing that could be answered is refused.
constexpr unsigned MaxPerftDepth = 255;

}  // namespace

void reportIllegalFen(const SearchEngine& engine) {
    printMessage(engine.xboardMode ? "tellusererror Illegal FEN position.\n" : "Illegal FEN position.\n");
}

// In analysis mode every change of position is analysed at once, as the
// interface shows the analysis of whatever position it displays.
bool runNew(SearchEngine& engine, const CommandLine& command) {
    if (gameUnderSearch()) return deferLine(command);
    newGame(engine, nullptr);
    driverState.drawOffered = false;
    driverState.zeroScoreCount = 0;
    return driverState.analyzeMode;
}

bool runRemove(SearchEngine& engine, const CommandLine& command) {
    if (gameUnderSearch()) return deferLine(command);
    takeBack(engine);
    takeBack(engine);
    return driverState.analyzeMode;
}

bool runUndo(SearchEngine& engine, const CommandLine& command) {
    if (gameUnderSearch()) return deferLine(command);
    takeBack(engine);
    return driverState.analyzeMode;
}

bool runSetboard(SearchEngine& engine, const CommandLine& command) {
    if (gameUnderSearch()) return deferLine(command);
    newGame(engine, nullptr);
    if (!startGameFromFen(engine, command.arguments)) reportIllegalFen(engine);
    return true;
}

bool runPerft(SearchEngine& engine, const CommandLine& command) {
    if (gameUnderSearch()) return deferLine(command);
    unsigned depth = 0;
    // "%u" would take "-1" as 4294967295 plies, a count that never ends.
    const char* digits = command.arguments + strspn(command.arguments, " \t");
    if (*digits == '-' || sscanf(digits, "%u", &depth) != 1 || depth > MaxPerftDepth) {
        printMessage("Usage: perft <depth>\n");
        return false;
    }
    int64_t startMs = readClock(engine.clock);
    uint64_t count = perftBoard(engine.searchBoard, depth);
    uint32_t hundredths = hundredthsSince(engine, startMs);
    printMessage("Moves: %llu  Time: %u.%02u s\n", (unsigned long long)count, hundredths / 100, hundredths % 100);
    return false;
}

// A second search must never start inside a running one on the same
// engine, so a batch that arrives during a search waits for its end.
bool runTestFile(SearchEngine& engine, const CommandLine& command) {
    if (driverState.searchState != Idle) return deferLine(command);
    char name[LineBufferSize];
    if (sscanf(command.arguments, "%511s", name) != 1) return false;
    FILE* file = fopen(name, "r");
    if (file == nullptr) return false;
    engine.postThinking = true;
    char line[TestLineSize];
    while (fgets(line, sizeof line, file) != nullptr) {
        if (startGameFromFen(engine, line))
            analyseTestPosition(engine, line);
        else
            reportIllegalFen(engine);
    }
    fclose(file);
    return false;
}

bool readMoveInput(SearchEngine& engine, const CommandLine& command) {
    Move move;
    if (parseMove(engine.gameBoard, move, command.text) != 0) {
        printMessage("Error (unknown command): %s\n", command.line);
        return false;
    }
    // An analysis follows the move: it stops, and the main loop plays the
    // move and analyses the position after it.
    if (driverState.searchState == Analysing) return deferLine(command);
    if (driverState.searchState == Thinking) {
        printMessage("Error (move input while thinking): %s\n", command.line);
        return false;
    }
    if (!playMove(engine, move)) {
        printMessage("Error (unknown command): %s\n", command.line);
        return false;
    }
    return true;
}
