// Reading UCI command lines, between searches and from inside one through
// the poll callback, and handing each to its command.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "driver/xboard/commands.h"
#include "driver/uci/internal.h"

namespace {

bool runUciCommand(Session& session, const char*) {
    answerUci(session);
    return false;
}

bool answerReady(Session& session, const char*) {
    printProtocol(session.output, "readyok\n");
    return false;
}

bool ignoreCommand(Session&, const char*) { return false; }

// A game may not change under a running search: the line waits for the
// "bestmove", and the search is stopped so that it comes at once.
bool deferUntilBestMove(Session& session, const char* line) {
    deferLine(session.deferred, line);
    session.uci.search.holdBestMove = false;
    return true;
}

bool runSetOption(Session& session, const char* arguments) {
    if (session.uci.search.running)
        uciInfoString(session, "setoption is not taken while searching");
    else
        setOption(session, arguments);
    return false;
}

// A match tool plays many games with one engine: nothing learnt in one
// may change the next, so the tables and the ordering counters start empty.
bool startNewGame(Session& session, const char*) {
    SearchEngine& engine = *session.engine;
    newGame(engine, nullptr);
    clearTables(engine);
    resetWorker(engine);
    forgetGameStart(session);
    return false;
}

bool runPosition(Session& session, const char* arguments) {
    setPosition(session, arguments);
    return false;
}

bool startGo(Session& session, const char* arguments) {
    runGo(session, arguments);
    return false;
}

bool stop(Session& session, const char*) {
    if (!session.uci.search.running) return false;
    session.uci.search.holdBestMove = false;
    return true;
}

bool ponderHit(Session& session, const char*) {
    if (session.uci.search.running && session.uci.search.pondering) answerPonderHit(session);
    return false;
}

// The session ends here; main closes the log and leaves.
bool quit(Session& session, const char*) {
    session.quitting = true;
    return true;
}

using UciHandler = bool (*)(Session& session, const char* arguments);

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

bool readUciLine(Session& session, std::string& line) {
    bool cut = false;
    if (!readWholeInputLine(session, line, MaxCommandLineLength, cut)) return false;
    if (cut)
        uciInfoString(session, "line longer than %u characters: the rest is ignored", unsigned(MaxCommandLineLength));
    return true;
}

// Inside the search: the "mate" limit, then one line of input if one
// waits. Once input has ended nobody can send "stop", so a search that
// waits for one ends there.
bool pollUci(SearchEngine& engine, intptr_t) {
    Session& session = sessionOf(engine);
    if (session.uci.search.mateFound) return true;
    if (!inputReadable(session)) return false;
    std::string line;
    if (!readUciLine(session, line)) {
        session.uci.search.inputGone = true;
        bool waiting = session.uci.search.holdBestMove;
        session.uci.search.holdBestMove = false;
        return waiting;
    }
    return handleUciLine(session, line.c_str());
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
void uciInfoString(Session& session, const char* format, ...) {
    char text[LineBufferSize];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    for (char* c = text; *c != 0; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || static_cast<unsigned char>(*c) > 0x7e) *c = '?';
    printProtocol(session.output, "info string %s\n", text);
}

bool isUciGreeting(const char* line) {
    const char* text = skipBlanks(line);
    return tokenIs(text, "uci") && *skipBlanks(tokenEnd(text)) == 0;
}

void enterUciMode(Session& session) {
    SearchEngine& engine = *session.engine;
    setMessageMode(session.output, InfoStringMessages);
    engine.xboardMode = false;
    engine.postThinking = true;
    engine.thinkingCallback = writeInfoLine;
    engine.rootMoveCallback = writeCurrentMove;
    engine.pollCallback = pollUci;
    engine.pollData = reinterpret_cast<intptr_t>(&session);
    // The elo setting, from tavrik.ini or the command line, is where the
    // strength options start.
    if (session.config.elo != 0) {
        session.uci.options.limitStrength = true;
        session.uci.options.uciElo = session.config.elo;
    }
}

// The protocol asks that unknown words be skipped and the rest of the line
// tried: "joho debug on" still switches debug on.
bool handleUciLine(Session& session, const char* line) {
    const char* token = skipBlanks(line);
    const UciCommand* command = nullptr;
    while (*token != 0 && (command = findUciCommand(token)) == nullptr) token = skipBlanks(tokenEnd(token));
    if (command == nullptr) {
        if (*skipBlanks(line) != 0) uciInfoString(session, "unknown command: %.200s", skipBlanks(line));
        return false;
    }
    if (command->waitsForSearch && session.uci.search.running) return deferUntilBestMove(session, token);
    return command->handler(session, skipBlanks(tokenEnd(token)));
}

void runUci(Session& session) {
    enterUciMode(session);
    UciSearch& search = session.uci.search;
    std::string line;
    while (!session.quitting) {
        if (!takeDeferredLine(session.deferred, line) && !readUciLine(session, line)) return;
        handleUciLine(session, line.c_str());
        if (search.inputGone && !lineDeferred(session.deferred)) return;
    }
}

// Used by the go command while a finished search must still wait for
// "stop" or "ponderhit"; every other line is answered as during a search.
void waitForRelease(Session& session) {
    UciSearch& search = session.uci.search;
    std::string line;
    while (search.holdBestMove && !session.quitting) {
        if (!readUciLine(session, line)) {
            search.inputGone = true;
            return;
        }
        handleUciLine(session, line.c_str());
    }
}

void resetUciSession(UciSession& uci) {
    uci.options = UciOptions{true, false, false, 1, false, DefaultUciElo};
    uci.search = UciSearch{};
    uci.gameStart = GameStart{false, std::string()};
    uci.bookLoaded = false;
}
