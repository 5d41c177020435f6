// Runs the real tavrik program for a session test: in a fresh temporary
// working directory, with optional files written there first, feeding it
// lines on standard input and closing it at the end so that the program
// exits. A step may wait for a text to appear on standard output before
// its line is sent, so that a line can be made to arrive while the engine
// is searching or pondering rather than before.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct SessionStep {
    std::string line;
    std::string waitFor;  // sent only once the output (past the last match) holds this
    // When given, makes the line from the output so far (after the wait),
    // for a reply that depends on what the engine said, such as the
    // predicted move it ponders on.
    std::function<std::string(const std::string& output)> makeLine;
    // When given, the line is sent only once this holds of the output so far
    // (after waitFor), for a line that must arrive well into a search: a
    // wait for what the engine says rather than for a time, which a slow
    // build or a busy machine would stretch.
    std::function<bool(const std::string& output)> waitUntil = nullptr;
    int delayMs = 0;  // a pause after the waits
};

struct SessionOptions {
    std::vector<SessionStep> steps;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> files;  // name, contents
    std::string logName = "tavrik.log";
    int timeoutSeconds = 60;
    // A book of no positions in the working directory keeps the book built
    // beside the program, or one installed on the machine, out of the
    // session; a test of the book lookup turns it off.
    bool emptyBook = true;
    std::string program = TAVRIK_BINARY;
};

struct SessionResult {
    std::string output;  // everything printed on standard output
    std::string errors;  // standard error
    std::string log;     // the log file's contents, empty when there is none
    bool logExists = false;
    int exitStatus = -1;  // -1 when the program did not exit by itself
    bool timedOut = false;
    // Per step: milliseconds from sending the line before it until its
    // awaited text appeared; -1 when it awaits nothing or the text never came.
    std::vector<int> answerMs;
};

SessionResult runSession(const SessionOptions& options);

// A step that sends line and, when waitFor is given, waits until it appears.
inline SessionStep send(const std::string& line, const std::string& waitFor = std::string()) {
    return SessionStep{line, waitFor, nullptr};
}

// A session given the steps and the command-line settings.
SessionResult runWithArguments(std::vector<SessionStep> steps, const std::vector<std::string>& arguments,
                               int timeoutSeconds = 60);

// The predicted move named by the latest "# Pondering: " line, and a reply
// other than it (a3, or h3 when a3 is the prediction).
std::string predictedMove(const std::string& output);
std::string otherMove(const std::string& output);

// A session in UCI mode: "uci" and then the steps.
SessionResult runUciSession(std::vector<SessionStep> steps,
                            const std::vector<std::string>& arguments = {"bookfile=none"},
                            std::vector<std::pair<std::string, std::string>> files = {});

// A copy of the program in a folder of the test's choosing, for the files
// it looks for beside itself; returns the copy's path, empty on failure.
std::string copyProgram(const std::string& folder);

// An opening book file holding no positions.
extern const std::string EmptyBook;

// The common case: these lines, one after the other, nothing waited for.
SessionResult runLines(const std::vector<std::string>& lines, const std::string& ini = std::string(),
                       const std::vector<std::string>& arguments = {});

// The lines of a text, split at line feeds (a last partial line included).
std::vector<std::string> splitLines(const std::string& text);

bool contains(const std::string& text, const std::string& fragment);

// The bytes of a TBK book built by the engine's own builder from a source
// (makebook text, or PGN when the name ends in .pgn), for a session to find
// in its working directory.
std::string tbkBook(const std::string& source, const std::string& sourceName = "book.txt");
