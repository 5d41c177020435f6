// Command lines from standard input, or from the source a harness puts in:
// read, peeked at before start-up decides which protocol to speak, or
// tested for readiness without blocking.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/select.h>

#include "driver/driver.h"

namespace {

bool standardInputWaiting() {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(0, &readable);
    timeval noWait{0, 0};
    return select(1, &readable, nullptr, nullptr, &noWait) > 0;
}

bool readStandardInput(char* line, int size) { return fgets(line, size, stdin) != nullptr; }

constexpr InputSource StandardInput{standardInputWaiting, readStandardInput};
const InputSource* input = &StandardInput;

// Set once the input has ended: no line can follow.
bool ended = false;
// A line read ahead by peekInputLine, handed out by the next read.
bool holding = false;
char heldLine[LineBufferSize];
bool heldComplete = false;

// A longer line comes in pieces of LineBufferSize - 1 characters; complete
// tells whether this piece ends its line.
bool fetchLine(char* line, bool& complete) {
    if (ended || !input->readLine(line, LineBufferSize)) {
        ended = true;
        return false;
    }
    size_t length = strlen(line);
    complete = length + 1 < size_t(LineBufferSize) || line[length - 1] == '\n';
    while (length > 0 && line[length - 1] == '\n') line[--length] = 0;
    return true;
}

bool nextPiece(char* line, bool& complete) {
    if (!holding) return fetchLine(line, complete);
    holding = false;
    strcpy(line, heldLine);
    complete = heldComplete;
    return true;
}

}  // namespace

bool readInputLine(char* line) {
    bool complete = false;
    if (!nextPiece(line, complete)) return false;
    writeLogLine(line);
    return true;
}

bool readWholeInputLine(std::string& line, size_t limit, bool& cut) {
    line.clear();
    cut = false;
    char piece[LineBufferSize];
    bool complete = false;
    if (!nextPiece(piece, complete)) return false;
    for (;;) {
        if (line.size() + strlen(piece) <= limit)
            line += piece;
        else
            cut = true;
        if (complete || !nextPiece(piece, complete)) break;
    }
    writeLogLine(line.c_str());
    return true;
}

bool peekInputLine(char* line) {
    if (!holding && !fetchLine(heldLine, heldComplete)) return false;
    holding = true;
    strcpy(line, heldLine);
    return true;
}

bool inputEnded() { return ended && !holding; }

bool inputReadable() {
    if (holding) return true;
    if (ended) return false;
    return input->waiting();
}

// A new source has not ended, and nothing read from the old one is held.
void setInputSource(const InputSource* source) {
    input = source != nullptr ? source : &StandardInput;
    ended = false;
    holding = false;
}
