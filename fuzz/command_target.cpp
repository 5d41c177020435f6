// The command interpreter, on any bytes as the lines an interface sends,
// run in-process through the real main loop on a fresh engine per input.
//
// Lines arrive one at a time. A line that the engine waits for (the main
// loop reading) arrives at once; while a search runs, the next line arrives
// after as many polls as it has leading spaces (the interpreter skips
// them), so one stream can stop a search at once and another let a search,
// a ponder search or an analysis run to its end first. Every search is held
// to about a thousand nodes and the clock advances one millisecond per
// reading, so a run repeats exactly.
//
// The stream ends at its last byte or at "quit". Lines that would reach
// outside (makebook or test with a path) are dropped, and perft is held to
// depth 2. After every pass the searches must still read input. After the
// stream no search may be running or pending, both Boards must hold the
// same consistent position, the game record must take back to a
// consistent position, and "ping" must still be answered.
#include <stdlib.h>
#include <sys/time.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "board/text.h"
#include "book/book.h"
#include "driver/driver.h"
#include "fuzz/support.h"

namespace {

constexpr uint32_t SearchNodeLimit = 1024;
constexpr int MaxArrivalDelay = 64;
constexpr unsigned MaxPerftDepth = 2;

struct Stream {
    const char* data;
    size_t size;
    size_t at;
    int delay;          // polls before the next line arrives
    bool ended;
    const char* probe;  // a line of the harness's own, read before anything else
};

Stream stream;

int leadingSpaces(size_t at) {
    int count = 0;
    while (at < stream.size && stream.data[at] == ' ' && count < MaxArrivalDelay) ++at, ++count;
    return count;
}

// The command word of a line as the interpreter splits it.
std::string commandWord(const char* line, const char** arguments) {
    std::string text = skipBlanks(line);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    size_t space = text.find(' ');
    *arguments = skipBlanks(line) + (space == std::string::npos ? text.size() : space + 1);
    return text.substr(0, space);
}

// False drops the line; the line may also be rewritten in place.
bool admit(char* line, int size) {
    const char* arguments = nullptr;
    std::string word = commandWord(line, &arguments);
    if (word == "quit") {
        stream.ended = true;
        line[0] = 0;
        return true;
    }
    if ((word == "makebook" || word == "test") && strchr(line, '/') != nullptr) return false;
    if (word == "perft") {
        const char* digits = arguments + strspn(arguments, " \t");
        unsigned depth = 0;
        if (*digits != '-' && sscanf(digits, "%u", &depth) == 1 && depth > MaxPerftDepth)
            snprintf(line, size_t(size), "perft %u\n", MaxPerftDepth);
    }
    return true;
}

bool streamWaiting() {
    if (stream.probe != nullptr) return true;
    if (stream.ended || stream.at >= stream.size) return false;
    if (stream.delay > 0) {
        --stream.delay;
        return false;
    }
    return true;
}

// As fgets reads: at most size - 1 bytes, through the first line feed. The
// end of the stream reads as an empty line, so the interpreter never meets
// the end of input (which would end the process).
bool streamRead(char* line, int size) {
    if (stream.probe != nullptr) {
        snprintf(line, size_t(size), "%s", stream.probe);
        stream.probe = nullptr;
        return true;
    }
    for (;;) {
        if (stream.ended || stream.at >= stream.size) {
            stream.ended = true;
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
        if (admit(line, size)) return true;
    }
}

constexpr InputSource FuzzInput{streamWaiting, streamRead};

// Book source and FEN file for the makebook and test commands; the book
// built from the engine's own opening text is loaded once, as at start-up.
void setUpFiles() {
    static const char Lines[] = "10 1.e4 e5 2.Nf3\n5 1.d4 d5\nx\n0 1.e4\n3 1.e4 Qh4\n";
    static const char Positions[] = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\nnot a fen\n";
    fuzz::writeFile(fuzz::scratchFile("lines.txt"), reinterpret_cast<const uint8_t*>(Lines), sizeof Lines - 1);
    fuzz::writeFile(fuzz::scratchFile("positions.fen"), reinterpret_cast<const uint8_t*>(Positions), sizeof Positions - 1);
    fuzz::InScratch inScratch;
    std::error_code error;
    std::filesystem::copy_file(TAVRIK_SOURCE_DIR "/book/openings.txt", "openings.txt", error);
    if (error) fuzz::fail("cannot copy the opening text");
    makeBook("openings.txt");
    if (loadBook("openings.tbk") == 0) fuzz::fail("the opening book did not load");
}

// The engine is built in the same storage for every input and taken down
// after it, so no input sees what another left behind and each input frees
// what it allocated.
alignas(SearchEngine) unsigned char engineStorage[sizeof(SearchEngine)];

SearchEngine& freshEngine() {
    SearchEngine* engine = new (engineStorage) SearchEngine{};
    initEngine(*engine);
    // The pawn table at its configured default; the main table stays small,
    // since clearing megabytes for every input would cost more than it saves.
    resizePawnTable(*engine, 1024);
    engine->pollCallback = pollInput;
    engine->pollData = 0;
    engine->nodeLimit = SearchNodeLimit;
    return *engine;
}

void takeDown(SearchEngine& engine) {
    releaseTables(engine);
    engine.~SearchEngine();
}

void resetGlobals() {
    resetDriverState(driverState);
    resetTimeControl(timeControl);
    resetConfig(engineConfig);
    setInputSource(&FuzzInput);
    srandom(1);  // the book's choice
}

void checkGameRecord(const SearchEngine& engine) {
    fuzz::check(engine.historyCount == engine.gameMoveCount, "the position history and the game record differ in length");
    Board board;
    initBoard(board);
    copyPosition(board, engine.gameBoard);
    for (uint32_t i = engine.gameMoveCount; i > 0; --i) {
        Move move = engine.gameMoves[i - 1];
        unmakeMove(board, move);
    }
    fuzz::check(boardIsConsistent(board), "taking the game record back gives an inconsistent Board");
}

void checkAnswersPing(SearchEngine& engine) {
    fuzz::OutputCapture capture;
    capture.begin();
    stream.probe = "ping 4242";
    handleCommand(engine);
    std::string answer = capture.end();
    fuzz::check(answer.find("pong 4242\n") != std::string::npos, "ping is not answered after the stream", answer);
}

}  // namespace

// The clock every search and timing reads: one millisecond per reading.
extern "C" int gettimeofday(struct timeval* __restrict now, void* __restrict) noexcept {
    static int64_t microseconds = int64_t(1700000000) * 1000000;
    microseconds += 1000;
    now->tv_sec = time_t(microseconds / 1000000);
    now->tv_usec = suseconds_t(microseconds % 1000000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        fuzz::setUpProcess();
        setUpFiles();
        ready = true;
    }
    resetGlobals();
    SearchEngine& engine = freshEngine();
    stream = Stream{reinterpret_cast<const char*>(data), size, 0, 0, false, nullptr};
    stream.delay = leadingSpaces(0);

    {
        // makebook and test name their files relative to the working directory.
        fuzz::InScratch inScratch;
        while (!stream.ended || driverState.pendingLine[0] != 0) {
            runOnePass(engine);
            // Without the callback no later search could be stopped by the
            // interface: a ponder search would run for ever.
            fuzz::check(engine.pollCallback == pollInput, "the searches no longer read input");
        }
    }

    fuzz::check(driverState.searchState == Idle && engine.ply == 0, "a search is still marked as running");
    fuzz::check(boardIsConsistent(engine.gameBoard), "the game Board is inconsistent");
    fuzz::check(boardIsConsistent(engine.searchBoard), "the search Board is inconsistent");
    fuzz::check(fuzz::samePosition(engine.gameBoard, engine.searchBoard), "the game and search Boards differ",
                fuzz::fenOf(engine.gameBoard) + " / " + fuzz::fenOf(engine.searchBoard));
    checkGameRecord(engine);
    checkAnswersPing(engine);
    fuzz::check(fuzz::samePosition(engine.gameBoard, engine.searchBoard), "ping left the two Boards apart");
    setInputSource(nullptr);
    takeDown(engine);
    return 0;
}
