#include "fuzz/session.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

#include "book/book.h"
#include "bookbuild/bookbuild.h"
#include "driver/driver.h"
#include "fuzz/support.h"

namespace fuzz {

namespace {

constexpr uint32_t SearchNodeLimit = 1024;
constexpr int MaxArrivalDelay = 64;

struct Stream {
    const char* data;
    size_t size;
    size_t at;
    int delay;  // polls before the next line arrives
    bool ended;
    const char* probe;
    StreamOptions options;
};

// One input's stream at a time; startStream begins it afresh.
Stream stream;

int leadingSpaces(size_t at) {
    int count = 0;
    while (at < stream.size && stream.data[at] == ' ' && count < MaxArrivalDelay) ++at, ++count;
    return count;
}

bool streamWaiting(void*) {
    if (stream.probe != nullptr) return true;
    if (stream.ended || stream.at >= stream.size) return false;
    if (stream.delay > 0) {
        --stream.delay;
        return false;
    }
    return true;
}

// As fgets reads: at most size - 1 bytes, through the first line feed.
bool streamRead(void*, char* line, int size) {
    if (stream.probe != nullptr) {
        snprintf(line, size_t(size), "%s", stream.probe);
        stream.probe = nullptr;
        return true;
    }
    for (;;) {
        if (stream.ended || stream.at >= stream.size) {
            stream.ended = true;
            if (stream.options.endOfInput) return false;
            line[0] = 0;
            return true;
        }
        int length = 0;
        while (length < size - 1 && stream.at < stream.size) {
            char c = stream.data[stream.at++];
            line[length++] = c;
            if (c == '\n') break;
        }
        line[length] = 0;
        stream.delay = leadingSpaces(stream.at);
        if (stream.options.filter(line, size)) return true;
    }
}

constexpr InputSource StreamInput{streamWaiting, streamRead, nullptr};

// The clock every search and timing reads: one millisecond per reading,
// from zero for every session, so that a search stops after as many clock
// readings on every run.
int64_t steppedMilliseconds = 0;

int64_t steppingClock() { return ++steppedMilliseconds; }

std::string openingBook;

}  // namespace

void startStream(Session& session, const uint8_t* data, size_t size, const StreamOptions& options) {
    stream = Stream{reinterpret_cast<const char*>(data), size, 0, 0, false, nullptr, options};
    stream.delay = leadingSpaces(0);
    setInputSource(session, &StreamInput);
}

bool streamEnded() { return stream.ended; }

void endStream() { stream.ended = true; }

void sendProbe(Session& session, const char* line) {
    setInputSource(session, &StreamInput);
    session.quitting = false;
    stream.probe = line;
}

namespace {

// The pawn table at its configured default; the main table stays at the
// engine's first size, since clearing megabytes for every input would cost
// more than it saves.
constexpr uint64_t TransTableKilobytes = 32;
constexpr uint64_t PawnTableKilobytes = 1024;

Session* keptSession = nullptr;
bool restarted = false;  // by the end of the last input, so the next need not
bool bookChanged = true;

template <typename Entry>
void emptyTable(HashTable<Entry>& table) {
    if (table.entryCount > 0) memset(static_cast<void*>(table.entries), 0, sizeof(Entry) * table.entryCount);
}

// Everything as a new engine has it, the tables' memory apart: an input may
// have resized them (UCI's Hash options), and then they are sized afresh.
void restartEngine(SearchEngine& engine) {
    const TransTable transTable = engine.transTable;
    const PawnTable pawnTable = engine.pawnTable;
    // The tables' memory is not the engine's to free (releaseTables does
    // that), so the engine can be taken down and made again in its place.
    engine.~SearchEngine();
    new (&engine) SearchEngine();
    initEngine(engine);
    releaseTables(engine);
    engine.transTable = transTable;
    engine.pawnTable = pawnTable;
    if (transTable.entryCount == requestedEntryCount(TransTableKilobytes, sizeof(TransEntry)))
        emptyTable(engine.transTable);
    else
        resizeTransTable(engine, TransTableKilobytes);
    if (pawnTable.entryCount == requestedEntryCount(PawnTableKilobytes, sizeof(PawnInfo)))
        emptyTable(engine.pawnTable);
    else
        resizePawnTable(engine, PawnTableKilobytes);
}

// What makeSession sets, field by field, on the kept session.
void restartSession(Session& session) {
    SearchEngine& engine = *session.engine;
    restartEngine(engine);
    engine.pollCallback = pollInput;
    engine.pollData = reinterpret_cast<intptr_t>(&session);
    engine.output = &session.output;
    resetDriverState(session.state);
    resetTimeControl(session.timeControl);
    resetConfig(session.config);
    resetUciSession(session.uci);
    session.deferred.length = 0;
    closeLog(session.output);
    session.output.screen = nullptr;
    session.output.mode = PlainMessages;
    session.output.heldText.clear();
    session.output.logName.clear();
    session.promptShown = false;
    session.quitting = false;
    setInputSource(session, nullptr);
}

}  // namespace

Session& startSession() {
    if (keptSession == nullptr) {
        keptSession = makeSession().release();
        if (keptSession == nullptr) fail("no memory for a session");
    }
    Session& session = *keptSession;
    if (!restarted) restartSession(session);
    restarted = false;
    SearchEngine& engine = *session.engine;
    engine.nodeLimit = SearchNodeLimit;
    engine.clock = steppingClock;
    steppedMilliseconds = 0;
    snprintf(session.config.bookfile, sizeof session.config.bookfile, "%s", openingBook.c_str());
    if (bookChanged && loadBook(session.book, openingBook.c_str(), session.output) == 0)
        fail("the opening book did not load");
    bookChanged = false;
    seedBookRandom(session.book, 1);  // the same choices on every run
    return session;
}

void noteBookChanged() { bookChanged = true; }

void endInput(Session& session) {
    restartSession(session);
    restarted = true;
}

namespace {

constexpr const char* FullDevice = "/dev/full";

// A machine without the device has only the good log.
bool haveFullDevice() {
    static const bool found = [] {
        struct stat status;
        return stat(FullDevice, &status) == 0 && S_ISCHR(status.st_mode);
    }();
    return found;
}

bool logRefusesWrites(size_t size) { return size % 2 == 1 && haveFullDevice(); }

}  // namespace

void openInputLog(Session& session, size_t size) {
    const std::string path = logRefusesWrites(size) ? std::string(FullDevice) : scratchFile("fuzz.log");
    std::string why;
    if (!openLog(session.output, path.c_str(), why)) fail("the log did not open", path + ": " + why);
}

void checkInputLog(const Session& session, size_t size, const char* lastPrinted) {
    if (logRefusesWrites(size)) {
        check(session.output.log == nullptr, "a log that refused a write is still open");
        return;
    }
    // "quit" closes the log as it ends the session.
    if (session.output.log == nullptr) return;
    fflush(session.output.log);
    std::string text;
    if (FILE* file = fopen(scratchFile("fuzz.log").c_str(), "rb")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
        fclose(file);
    }
    check(text.size() >= strlen(lastPrinted) &&
              text.compare(text.size() - strlen(lastPrinted), std::string::npos, lastPrinted) == 0,
          "the log does not end with the last line printed", lastPrinted);
}

namespace {

void setUpEngineFiles() {
    static const char Lines[] = "10 1.e4 e5 2.Nf3\n5 1.d4 d5\nx\n0 1.e4\n3 1.e4 Qh4\n";
    static const char Positions[] = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\nnot a fen\n";
    writeFile(scratchFile("lines.txt"), reinterpret_cast<const uint8_t*>(Lines), sizeof Lines - 1);
    writeFile(scratchFile("positions.fen"), reinterpret_cast<const uint8_t*>(Positions), sizeof Positions - 1);
    std::error_code error;
    std::filesystem::copy_file(TAVRIK_SOURCE_DIR "/book/openings.txt", scratchFile("openings.txt"), error);
    if (error) fail("cannot copy the opening text");
    Output output{};
    makeBook(scratchFile("openings.txt").c_str(), output);
    openingBook = scratchFile("openings.tbk");
}

}  // namespace

void prepareProcess() {
    static bool ready = false;
    if (ready) return;
    setUpProcess();
    setUpEngineFiles();
    ready = true;
}

void checkEngine(const SearchEngine& engine) {
    check(boardIsConsistent(engine.gameBoard), "the game Board is inconsistent");
    check(boardIsConsistent(engine.searchBoard), "the search Board is inconsistent");
    check(samePosition(engine.gameBoard, engine.searchBoard), "the game and search Boards differ",
          fenOf(engine.gameBoard) + " / " + fenOf(engine.searchBoard));
    check(engine.ply == 0, "the search ply is not back at the root");
    check(engine.historyCount == engine.gameMoveCount, "the position history and the game record differ in length");
    Board board;
    initBoard(board);
    copyPosition(board, engine.gameBoard);
    for (uint32_t i = engine.gameMoveCount; i > 0; --i) {
        Move move = engine.gameMoves[i - 1];
        unmakeMove(board, move);
    }
    check(boardIsConsistent(board), "taking the game record back gives an inconsistent Board");
}

}  // namespace fuzz
