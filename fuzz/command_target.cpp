// The xboard command interpreter, on any bytes as the lines an interface
// sends, run in-process through the real main loop on a fresh engine per
// input (see session.h for how lines arrive and searches are held short).
//
// The stream ends at its last byte or at "quit". Lines that would reach
// outside (makebook or test with a path) are dropped, and perft is held to
// depth 2. After every pass the searches must still read input. After the
// stream no search may be running or pending, the engine must be in order
// (session.h) and "ping" must still be answered.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/text.h"
#include "driver/driver.h"
#include "fuzz/session.h"
#include "fuzz/support.h"

namespace {

constexpr unsigned MaxPerftDepth = 2;

// The command word of a line as the interpreter splits it.
std::string commandWord(const char* line, const char** arguments) {
    std::string text = skipBlanks(line);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    size_t space = text.find(' ');
    *arguments = skipBlanks(line) + (space == std::string::npos ? text.size() : space + 1);
    return text.substr(0, space);
}

bool admit(char* line, int size) {
    const char* arguments = nullptr;
    std::string word = commandWord(line, &arguments);
    if (word == "quit") {
        fuzz::endStream();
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

void checkAnswersPing(SearchEngine& engine) {
    fuzz::OutputCapture capture;
    capture.begin();
    fuzz::sendProbe("ping 4242");
    handleCommand(engine);
    std::string answer = capture.end();
    fuzz::check(answer.find("pong 4242\n") != std::string::npos, "ping is not answered after the stream", answer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::prepareInput();
    SearchEngine& engine = fuzz::freshEngine();
    // The end of the stream reads as empty lines: the interpreter would end
    // the process at the end of its input.
    fuzz::startStream(data, size, fuzz::StreamOptions{admit, false});
    {
        // makebook and test name their files relative to the working directory.
        fuzz::InScratch inScratch;
        while (!fuzz::streamEnded() || driverState.pendingLine[0] != 0) {
            runOnePass(engine);
            // Without the callback no later search could be stopped by the
            // interface: a ponder search would run for ever.
            fuzz::check(engine.pollCallback == pollInput, "the searches no longer read input");
        }
    }
    fuzz::check(driverState.searchState == Idle, "a search is still marked as running");
    fuzz::checkEngine(engine);
    checkAnswersPing(engine);
    fuzz::check(fuzz::samePosition(engine.gameBoard, engine.searchBoard), "ping left the two Boards apart");
    fuzz::stopStream();
    fuzz::takeDown(engine);
    return 0;
}
