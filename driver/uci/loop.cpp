// Reading UCI command lines, between searches and from inside one through
// the poll callback, and handing each to its command.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "driver/xboard/commands.h"
#include "driver/uci/internal.h"

UciOptions uciOptions{true, false, false};
UciSearch uciSearch{};

namespace {

// Room for a "position" line of the longest game the record can hold.
constexpr size_t MaxUciLineLength = 256 * 1024;

bool runUciCommand(SearchEngine& engine, const char*) {
    answerUci(engine);
    return false;
}

bool answerReady(SearchEngine&, const char*) {
    printProtocol("readyok\n");
    return false;
}

bool ignoreCommand(SearchEngine&, const char*) { return false; }

// A game may not change under a running search: the line waits for the
// "bestmove", and the search is stopped so that it comes at once.
bool deferUntilBestMove(const char* line) {
    uciSearch.deferredLine = line;
    uciSearch.holdBestMove = false;
    return true;
}

bool runSetOption(SearchEngine& engine, const char* arguments) {
    if (uciSearch.running)
        uciInfoString("setoption is not taken while searching");
    else
        setOption(engine, arguments);
    return false;
}

bool startNewGame(SearchEngine& engine, const char*) {
    newGame(engine, nullptr);
    forgetGameStart();
    return false;
}

bool runPosition(SearchEngine& engine, const char* arguments) {
    setPosition(engine, arguments);
    return false;
}

bool startGo(SearchEngine& engine, const char* arguments) {
    runGo(engine, arguments);
    return false;
}

bool stop(SearchEngine&, const char*) {
    if (!uciSearch.running) return false;
    uciSearch.holdBestMove = false;
    return true;
}

bool ponderHit(SearchEngine& engine, const char*) {
    if (uciSearch.running && uciSearch.pondering) answerPonderHit(engine);
    return false;
}

bool quit(SearchEngine&, const char*) { quitProgram(); }

using UciHandler = bool (*)(SearchEngine& engine, const char* arguments);

struct UciCommand {
    const char* name;
    UciHandler handler;
    bool waitsForSearch;  // changes the game: deferred while a search runs
};

constexpr UciCommand UciCommands[] = {
    {"uci", runUciCommand, false},
    {"isready", answerReady, false},
    {"debug", ignoreCommand, false},
    {"register", ignoreCommand, false},
    {"setoption", runSetOption, false},
    {"ucinewgame", startNewGame, true},
    {"position", runPosition, true},
    {"go", startGo, true},
    {"stop", stop, false},
    {"ponderhit", ponderHit, false},
    {"quit", quit, false},
};

const UciCommand* findUciCommand(const char* token) {
    for (const UciCommand& command : UciCommands)
        if (tokenIs(token, command.name)) return &command;
    return nullptr;
}

bool readUciLine(std::string& line) {
    bool cut = false;
    if (!readWholeInputLine(line, MaxUciLineLength, cut)) return false;
    if (cut) uciInfoString("line longer than %u characters: the rest is ignored", unsigned(MaxUciLineLength));
    return true;
}

// Inside the search: the "mate" limit, then one line of input if one
// waits. Once input has ended nobody can send "stop", so a search that
// waits for one ends there.
bool pollUci(SearchEngine& engine, intptr_t) {
    if (uciSearch.mateFound) return true;
    if (!inputReadable()) return false;
    std::string line;
    if (!readUciLine(line)) {
        uciSearch.inputGone = true;
        bool waiting = uciSearch.holdBestMove;
        uciSearch.holdBestMove = false;
        return waiting;
    }
    return handleUciLine(engine, line.c_str());
}

}  // namespace

const char* tokenEnd(const char* text) {
    while (*text != 0 && !isBlank(*text)) ++text;
    return text;
}

bool tokenIs(const char* token, const char* word) {
    size_t length = strlen(word);
    return strncmp(token, word, length) == 0 && (token[length] == 0 || isBlank(token[length]));
}

std::string tokenText(const char* token) { return std::string(token, size_t(tokenEnd(token) - token)); }

// The text may quote what the interface sent; control and other bytes
// outside printable ASCII are shown as '?' so that the line stays one line.
void uciInfoString(const char* format, ...) {
    char text[LineBufferSize];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    for (char* c = text; *c != 0; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || static_cast<unsigned char>(*c) > 0x7e) *c = '?';
    printProtocol("info string %s\n", text);
}

bool isUciGreeting(const char* line) {
    const char* text = skipBlanks(line);
    return tokenIs(text, "uci") && *skipBlanks(tokenEnd(text)) == 0;
}

void enterUciMode(SearchEngine& engine) {
    setMessageMode(InfoStringMessages);
    engine.xboardMode = false;
    engine.postThinking = true;
    engine.thinkingCallback = writeInfoLine;
    engine.pollCallback = pollUci;
    engine.pollData = 0;
}

// The protocol asks that unknown words be skipped and the rest of the line
// tried: "joho debug on" still switches debug on.
bool handleUciLine(SearchEngine& engine, const char* line) {
    const char* token = skipBlanks(line);
    const UciCommand* command = nullptr;
    while (*token != 0 && (command = findUciCommand(token)) == nullptr) token = skipBlanks(tokenEnd(token));
    if (command == nullptr) {
        if (*skipBlanks(line) != 0) uciInfoString("unknown command: %.200s", skipBlanks(line));
        return false;
    }
    if (command->waitsForSearch && uciSearch.running) return deferUntilBestMove(token);
    return command->handler(engine, skipBlanks(tokenEnd(token)));
}

void runUci(SearchEngine& engine) {
    enterUciMode(engine);
    std::string line;
    for (;;) {
        if (!uciSearch.deferredLine.empty()) {
            line.swap(uciSearch.deferredLine);
            uciSearch.deferredLine.clear();
        } else if (!readUciLine(line)) {
            quitProgram();
        }
        handleUciLine(engine, line.c_str());
        if (uciSearch.inputGone && uciSearch.deferredLine.empty()) quitProgram();
    }
}

// Used by the go command while a finished search must still wait for
// "stop" or "ponderhit"; every other line is answered as during a search.
void waitForRelease(SearchEngine& engine) {
    std::string line;
    while (uciSearch.holdBestMove) {
        if (!readUciLine(line)) {
            uciSearch.inputGone = true;
            return;
        }
        handleUciLine(engine, line.c_str());
    }
}
