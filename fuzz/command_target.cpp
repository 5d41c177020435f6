// The xboard command interpreter, on any bytes as the lines an interface
// sends, run in-process through the real main loop on a session started
// afresh for each input (see session.h for how lines arrive, how searches
// are held short and where the log goes).
//
// The stream ends at its last byte (read as the end of input, which ends
// the session as it ends the program) or at "quit". Lines that would reach
// outside (makebook or test with a path) are dropped, and so is "cores":
// the searches keep one thread, so that a run repeats exactly. Perft is
// held to depth 2. After every pass the searches must still read input. After the
// session no search may be running or pending, the engine must be in order
// (session.h), "ping" must still be answered and the log must have taken
// the answer or, if it refused a write, be closed.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/text.h"
#include "driver/session.h"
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
        return true;
    }
    if ((word == "makebook" || word == "test") && strchr(line, '/') != nullptr) return false;
    if (word == "cores") return false;
    if (word == "perft") {
        const char* digits = arguments + strspn(arguments, " \t");
        unsigned depth = 0;
        if (*digits != '-' && sscanf(digits, "%u", &depth) == 1 && depth > MaxPerftDepth)
            snprintf(line, size_t(size), "perft %u\n", MaxPerftDepth);
    }
    return true;
}

void checkAnswersPing(Session& session) {
    StdoutCapture capture(fuzz::captureFile());
    fuzz::sendProbe(session, "ping 4242");
    handleCommand(session);
    std::string answer = capture.finish();
    fuzz::check(answer.find("pong 4242\n") != std::string::npos, "ping is not answered after the stream", answer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::prepareProcess();
    Session& session = fuzz::startSession();
    SearchEngine& engine = *session.engine;
    fuzz::startStream(session, data, size, fuzz::StreamOptions{admit, true});
    fuzz::openInputLog(session, size);
    {
        // makebook and test name their files relative to the working directory.
        fuzz::InScratch inScratch;
        while (!session.quitting) {
            runOnePass(session);
            // Without the callback no later search could be stopped by the
            // interface: a ponder search would run for ever.
            fuzz::check(engine.pollCallback == pollInput, "the searches no longer read input");
        }
    }
    fuzz::check(session.state.searchState == Idle, "a search is still marked as running");
    fuzz::checkEngine(engine);
    checkAnswersPing(session);
    fuzz::checkInputLog(session, size, "pong 4242\n");
    fuzz::check(fuzz::samePosition(engine.gameBoard, engine.searchBoard), "ping left the two Boards apart");
    fuzz::endInput(session);
    return 0;
}
