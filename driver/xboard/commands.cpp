// The main command table: protocol switches, clocks and terminal commands.
// The order of the rows is the order "help" lists them in.
#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "bookbuild/bookbuild.h"
#include "driver/xboard/commands.h"
#include "search/threads.h"

namespace {

bool isThinking(const Session& session) { return session.state.searchState == Thinking; }

// Clock values come straight from the interface; an absurd one wraps rather
// than overflow.
int32_t wrappingTimes(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

bool stopSearch(Session& session, const CommandLine&) { return isThinking(session); }

bool showBook(Session& session, const CommandLine&) {
    printMessage(session.output, "   No book information.\n\n");
    return false;
}

bool setEasy(Session& session, const CommandLine&) {
    session.state.ponderEnabled = false;
    return false;
}

bool setForce(Session& session, const CommandLine&) {
    session.state.forceMode = true;
    return false;
}

// A running analysis already searches the side to move, so stopping it
// would only leave the interface without output.
bool go(Session& session, const CommandLine&) {
    session.state.forceMode = false;
    return session.state.searchState != Analysing;
}

bool setHard(Session& session, const CommandLine&) {
    session.state.ponderEnabled = true;
    return false;
}

bool showHelp(Session& session, const CommandLine&);

constexpr const char* MakeBookUsage[] = {
    "\n",
    "Usage: makebook file.txt\n",
    "\n",
    "Creates Tavrik opening book (TBK) file from a text file.\n",
    "Does not affect the current opening book data in memory.\n",
    "The text file should have one position per line, in the format\n",
    " '<frequency> <moves>', e.g. '1234  1.e4 c5 2.Nf3'.\n",
    "A file named *.pgn is read as PGN games instead: each position\n",
    "of the first 30 moves of a game counts once.\n",
    "\n",
};

bool runMakeBook(Session& session, const CommandLine& command) {
    if (command.arguments[0] != 0) {
        makeBook(command.arguments, session.output);
        return false;
    }
    for (const char* text : MakeBookUsage) printMessage(session.output, "%s", text);
    return false;
}

bool showModes(Session& session, const CommandLine&) {
    printMessage(session.output, "# Force: %d\n", session.state.forceMode ? 1 : 0);
    printMessage(session.output, "# Ponder: %d\n", session.state.ponderEnabled ? 1 : 0);
    return false;
}

bool setNoPost(Session& session, const CommandLine&) {
    SearchEngine& engine = *session.engine;
    engine.postThinking = false;
    return false;
}

bool playOther(Session& session, const CommandLine&) {
    session.state.forceMode = false;
    return false;
}

bool setPost(Session& session, const CommandLine&) {
    SearchEngine& engine = *session.engine;
    engine.postThinking = true;
    return false;
}

bool showBoard(Session& session, const CommandLine&) {
    SearchEngine& engine = *session.engine;
    printBoard(engine.gameBoard, screenOf(session.output));
    return false;
}

// The interface learns here that it must send SAN moves, clocks and
// setboard, and must not send signals.
constexpr const char* FeatureLines[] = {
    "feature san=1\n",       "feature time=1\n",   "feature raw=1\n",     "feature setboard=1\n",
    "feature playother=1\n", "feature sigint=0\n", "feature sigterm=0\n", "feature colors=0\n",
    "feature analyze=1\n",   "feature reuse=0\n",  "feature ping=0\n",    "feature done=1\n",
};
static_assert(sizeof FeatureLines / sizeof FeatureLines[0] == 12,
              "with the name line, protover answers in thirteen lines");

bool announceFeatures(Session& session, const CommandLine&) {
    printMessage(session.output, "feature myname=\"Tavrik %s\"\n", VersionText);
    for (const char* text : FeatureLines) printMessage(session.output, "%s", text);
    return false;
}

// The session ends here; main closes the log and leaves.
bool quit(Session& session, const CommandLine&) {
    session.quitting = true;
    return true;
}

bool setDepth(Session& session, const CommandLine& command) {
    SearchEngine& engine = *session.engine;
    unsigned depth = 0;
    if (sscanf(command.arguments, "%u", &depth) != 1) return false;
    engine.maxDepth = depth == 0 ? 1 : depth <= unsigned(MaxPly) ? depth : MaxPly;
    return false;
}

// Input stays polled while analysing, so that the analysis follows the
// interface's moves. During a search for our own move the switch waits until
// that move is announced; during an analysis it is already in force.
bool startAnalysis(Session& session, const CommandLine& command) {
    SearchEngine& engine = *session.engine;
    if (session.state.searchState == Thinking) return deferCommand(session, command);
    if (session.state.searchState == Analysing) return false;
    session.state.analyzeMode = true;
    session.state.ponderEnabled = false;
    engine.maxDepth = MaxPly;
    return true;
}

bool setFixedTime(Session& session, const CommandLine& command) {
    int seconds = 0;
    if (sscanf(command.arguments, "%d", &seconds) != 1) return false;
    session.timeControl.clock = wrappingTimes(seconds, 100);
    session.timeControl.fixedTime = true;
    return false;
}

// Ends a running analysis at once; the engine then waits in force mode.
bool exitAnalysis(Session& session, const CommandLine&) {
    session.state.analyzeMode = false;
    session.state.forceMode = true;
    return session.state.searchState == Analysing;
}

bool enterXboardMode(Session& session, const CommandLine&) {
    SearchEngine& engine = *session.engine;
    engine.xboardMode = true;
    printScreen(session.output, "\n");
    printMessage(session.output, "feature done=0\n");
    return false;
}

constexpr int ListedCommands = 37;

constexpr CommandEntry MainCommands[] = {
    {".", doNothing},
    {"?", stopSearch},
    {"accepted", doNothing},
    {"bk", showBook},
    {"computer", doNothing},
    {"draw", noteDrawOffer},
    {"easy", setEasy},
    {"force", setForce},
    {"go", go},
    {"hard", setHard},
    {"help", showHelp},
    {"hint", doNothing},
    {"level", setLevel},
    {"makebook", runMakeBook},
    {"modes", showModes},
    {"new", runNew},
    {"nopost", setNoPost},
    {"otim", setOpponentClock},
    {"perft", runPerft},
    {"ping", answerPing},
    {"playother", playOther},
    {"post", setPost},
    {"printboard", showBoard},
    {"protover", announceFeatures},
    {"quit", quit},
    {"random", doNothing},
    {"rejected", doNothing},
    {"remove", runRemove},
    {"result", doNothing},
    {"sd", setDepth},
    {"setboard", runSetboard},
    {"analyze", startAnalysis},
    {"st", setFixedTime},
    {"exit", exitAnalysis},
    {"time", setClock},
    {"undo", runUndo},
    {"xboard", enterXboardMode},
    {"test", runTestFile},  // accepted, but not listed by "help"
    {"cores", setCores},    // likewise: "help" lists the original commands
};
static_assert(sizeof MainCommands / sizeof MainCommands[0] == ListedCommands + 2, "help lists all but the last rows");

bool showHelp(Session& session, const CommandLine&) {
    for (int index = 0; index < ListedCommands; ++index) printScreen(session.output, "%s\n", MainCommands[index].name);
    return false;
}

}  // namespace

const CommandEntry* findMainCommand(const char* word) {
    for (const CommandEntry& entry : MainCommands)
        if (strcmp(entry.name, word) == 0) return &entry;
    return nullptr;
}

bool doNothing(Session&, const CommandLine&) { return false; }

bool noteDrawOffer(Session& session, const CommandLine&) {
    session.state.drawOffered = true;
    return false;
}

bool setOpponentClock(Session& session, const CommandLine& command) {
    int clock = 0;
    if (sscanf(command.arguments, "%d", &clock) == 1) session.timeControl.opponentClock = clock;
    return false;
}

bool setClock(Session& session, const CommandLine& command) {
    int clock = 0;
    if (sscanf(command.arguments, "%d", &clock) == 1) session.timeControl.clock = clock;
    return false;
}

// The protocol's "cores N". During a search it takes effect when the next
// one starts; the search itself goes on.
bool setCores(Session& session, const CommandLine& command) {
    unsigned count = 0;
    char extra = 0;
    if (sscanf(command.arguments, "%u %c", &count, &extra) != 1 || count < 1 || count > MaxSearchThreads) {
        printMessage(session.output, "Error (bad value): %s\n", command.line);
        return false;
    }
    setSearchThreads(*session.engine, count);
    session.config.threads = searchThreadCount(*session.engine);
    return false;
}

bool answerPing(Session& session, const CommandLine& command) {
    printMessage(session.output, "pong %s\n", command.arguments);
    return false;
}
