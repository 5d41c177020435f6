// Command lines from standard input, or from the source a harness puts in:
// read, peeked at before start-up decides which protocol to speak, or
// tested for readiness without blocking.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/select.h>

#include "driver/session.h"

namespace {

bool standardInputWaiting(void*) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(0, &readable);
    timeval noWait{0, 0};
    return select(1, &readable, nullptr, nullptr, &noWait) > 0;
}

bool readStandardInput(void*, char* line, int size) { return fgets(line, size, stdin) != nullptr; }

constexpr InputSource StandardInput{standardInputWaiting, readStandardInput, nullptr};

const InputSource& sourceOf(const Input& input) { return input.source != nullptr ? *input.source : StandardInput; }

// A longer line comes in pieces of LineBufferSize - 1 characters; complete
// tells whether this piece ends its line.
bool fetchLine(Input& input, char* line, bool& complete) {
    const InputSource& source = sourceOf(input);
    if (input.ended || !source.readLine(source.context, line, LineBufferSize)) {
        input.ended = true;
        return false;
    }
    size_t length = strlen(line);
    complete = length + 1 < size_t(LineBufferSize) || line[length - 1] == '\n';
    while (length > 0 && line[length - 1] == '\n') line[--length] = 0;
    return true;
}

bool nextPiece(Input& input, char* line, bool& complete) {
    if (!input.holding) return fetchLine(input, line, complete);
    input.holding = false;
    strcpy(line, input.heldLine);
    complete = input.heldComplete;
    return true;
}

}  // namespace

bool readInputLine(Session& session, char* line) {
    bool complete = false;
    if (!nextPiece(session.input, line, complete)) return false;
    writeLogLine(session.output, line);
    return true;
}

bool readWholeInputLine(Session& session, std::string& line, size_t limit, bool& cut) {
    line.clear();
    cut = false;
    char piece[LineBufferSize];
    bool complete = false;
    if (!nextPiece(session.input, piece, complete)) return false;
    for (;;) {
        if (line.size() + strlen(piece) <= limit)
            line += piece;
        else
            cut = true;
        if (complete || !nextPiece(session.input, piece, complete)) break;
    }
    writeLogLine(session.output, line.c_str());
    return true;
}

bool peekInputLine(Session& session, char* line) {
    Input& input = session.input;
    if (!input.holding && !fetchLine(input, input.heldLine, input.heldComplete)) return false;
    input.holding = true;
    strcpy(line, input.heldLine);
    return true;
}

bool inputEnded(const Session& session) { return session.input.ended && !session.input.holding; }

bool inputReadable(Session& session) {
    const Input& input = session.input;
    if (input.holding) return true;
    if (input.ended) return false;
    const InputSource& source = sourceOf(input);
    return source.waiting(source.context);
}

// A new source has not ended, and nothing read from the old one is held.
void setInputSource(Session& session, const InputSource* source) {
    session.input.source = source;
    session.input.ended = false;
    session.input.holding = false;
}
