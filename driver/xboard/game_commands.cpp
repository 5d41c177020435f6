// Commands that use or change the game position. While the engine thinks
// they are held back until its search has returned, since the search works
// on the very position they would change.
#include <cstdio>
#include <cstring>

#include "notation/notation.h"
#include "base/clock.h"
#include "base/files.h"
#include "driver/xboard/commands.h"
#include "movegen/movegen.h"
#include "search/search.h"

namespace {

uint32_t hundredthsSince(const SearchEngine& engine, int64_t startMs) {
    return uint32_t((readClock(engine.clock) - startMs) / 10);
}

// The fresh Board is set up in full before the game is touched, so a bad
// FEN leaves nothing half-done.
// The console and xboard have always been told of adjacent kings on a line
// of their own, on the screen alone.
bool startGameFromFen(Session& session, const char* fen) {
    Board position;
    initBoard(position);
    PositionFault fault = PositionSound;
    if (readFen(position, fen, fault) != 0) {
        if (fault == KingsAdjacent) printScreen(session.output, "Kings adjacent\n");
        return false;
    }
    newGame(*session.engine, &position);
    return true;
}

void analyseTestPosition(Session& session, const char* line) {
    SearchEngine& engine = *session.engine;
    session.state.forceMode = false;
    // The last line of a file may lack its line end; the thinking lines
    // must not be glued to it.
    printMessage(session.output, "%s", line);
    size_t length = strlen(line);
    if (length == 0 || line[length - 1] != '\n') printMessage(session.output, "\n");
    session.state.searchState = Thinking;
    searchPosition(engine, nullptr);
    session.state.searchState = Idle;
    if (!session.quitting) printMessage(session.output, "\n");
}

constexpr int TestLineSize = 8096;

// Every ply of a perft keeps its move list of about 4 KB on the stack, so a
// few thousand plies exhaust it; no count anywhere near this depth could
// ever finish, so nothing that could be answered is refused.
constexpr unsigned MaxPerftDepth = 255;

}  // namespace

void reportIllegalFen(Session& session) {
    const SearchEngine& engine = *session.engine;
    printMessage(session.output,
                 engine.xboardMode ? "tellusererror Illegal FEN position.\n" : "Illegal FEN position.\n");
}

// In analysis mode every change of position is analysed at once, as the
// interface shows the analysis of whatever position it displays.
bool runNew(Session& session, const CommandLine& command) {
    SearchEngine& engine = *session.engine;
    if (gameUnderSearch(session)) return deferCommand(session, command);
    newGame(engine, nullptr);
    session.state.drawOffered = false;
    session.state.zeroScoreCount = 0;
    return session.state.analyzeMode;
}

bool runRemove(Session& session, const CommandLine& command) {
    SearchEngine& engine = *session.engine;
    if (gameUnderSearch(session)) return deferCommand(session, command);
    takeBack(engine);
    takeBack(engine);
    return session.state.analyzeMode;
}

bool runUndo(Session& session, const CommandLine& command) {
    SearchEngine& engine = *session.engine;
    if (gameUnderSearch(session)) return deferCommand(session, command);
    takeBack(engine);
    return session.state.analyzeMode;
}

bool runSetboard(Session& session, const CommandLine& command) {
    SearchEngine& engine = *session.engine;
    if (gameUnderSearch(session)) return deferCommand(session, command);
    newGame(engine, nullptr);
    if (!startGameFromFen(session, command.arguments)) reportIllegalFen(session);
    return true;
}

bool runPerft(Session& session, const CommandLine& command) {
    SearchEngine& engine = *session.engine;
    if (gameUnderSearch(session)) return deferCommand(session, command);
    unsigned depth = 0;
    // "%u" would take "-1" as 4294967295 plies, a count that never ends.
    const char* digits = command.arguments + strspn(command.arguments, " \t");
    if (*digits == '-' || sscanf(digits, "%u", &depth) != 1 || depth > MaxPerftDepth) {
        printMessage(session.output, "Usage: perft <depth>\n");
        return false;
    }
    int64_t startMs = readClock(engine.clock);
    uint64_t count = perftBoard(engine.searchBoard, depth);
    uint32_t hundredths = hundredthsSince(engine, startMs);
    printMessage(session.output, "Moves: %llu  Time: %u.%02u s\n", (unsigned long long)count, hundredths / 100,
                 hundredths % 100);
    return false;
}

// A second search must never start inside a running one on the same
// engine, so a batch that arrives during a search waits for its end.
bool runTestFile(Session& session, const CommandLine& command) {
    SearchEngine& engine = *session.engine;
    if (session.state.searchState != Idle) return deferCommand(session, command);
    char name[LineBufferSize];
    if (sscanf(command.arguments, "%511s", name) != 1) return false;
    int error = 0;
    FILE* file = openRegularFile(name, "r", error);
    if (file == nullptr) {
        printMessage(session.output, "# Error opening file: %s (%s)\n", name, openErrorText(error));
        return false;
    }
    engine.postThinking = true;
    char line[TestLineSize];
    while (!session.quitting && fgets(line, sizeof line, file) != nullptr) {
        if (startGameFromFen(session, line))
            analyseTestPosition(session, line);
        else
            reportIllegalFen(session);
    }
    fclose(file);
    return false;
}

bool readMoveInput(Session& session, const CommandLine& command) {
    SearchEngine& engine = *session.engine;
    Move move;
    if (parseMove(engine.gameBoard, move, command.text) != 0) {
        printMessage(session.output, "Error (unknown command): %s\n", command.line);
        return false;
    }
    // An analysis follows the move: it stops, and the main loop plays the
    // move and analyses the position after it.
    if (session.state.searchState == Analysing) return deferCommand(session, command);
    if (session.state.searchState == Thinking) {
        printMessage(session.output, "Error (move input while thinking): %s\n", command.line);
        return false;
    }
    // A legal move the game record has no room for: the interface must not
    // take it for a command we do not know.
    if (!playMove(engine, move)) {
        printMessage(session.output, "Error (game record full): %s\n", command.line);
        return false;
    }
    return true;
}
