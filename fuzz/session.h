// What the two protocol targets share: command lines from the fuzzer's
// bytes arriving one at a time, a fresh session per input, a clock that
// advances one millisecond per reading, and the checks on the engine after
// a stream.
//
// A line that the engine waits for arrives at once; while a search runs,
// the next line arrives after as many polls as it has leading spaces (both
// interpreters skip them), so one stream can stop a search at once and
// another let it run to its end first. Every search is held to about a
// thousand nodes, so a run is short and repeats exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "driver/session.h"

namespace fuzz {

// Looks at each line before the engine reads it: returns false to drop it,
// and may rewrite it in place (size is the buffer's).
using LineFilter = bool (*)(char* line, int size);

struct StreamOptions {
    LineFilter filter;
    bool endOfInput;  // the end reads as the end of input, not as empty lines
};

// The input's lines become the session's input.
void startStream(Session& session, const uint8_t* data, size_t size, const StreamOptions& options);
// True once the last line has been read, or the filter ended the stream.
bool streamEnded();
void endStream();  // for the filter: nothing after this line arrives
// A line of the harness's own, read before anything else, even after the
// stream ended the session.
void sendProbe(Session& session, const char* line);

// Once per process: the scratch directory, the files the commands may name
// (lines.txt, positions.fen) and the engine's own opening book built there.
void prepareProcess();

// A session as the driver makes it, with the book built here loaded and
// named by the book setting, every search held to about a thousand nodes
// and the stepping clock started afresh. It is one session for the whole
// process, brought back to those start values for every input: making a
// new one, with its tables and its book, took most of an input's time.
// Its tables keep their memory but are emptied, so an input runs as it
// would in a fresh process.
Session& startSession();
// Every input runs with the log open: on a file of the scratch folder, or,
// for an input of odd length, on a device that refuses every write, as a
// full disk does. The odd inputs are as easy to reach as the even ones.
void openInputLog(Session& session, size_t size);
// After the last line: a log that refused a write is closed, a good one
// that is still open ends with what was last printed.
void checkInputLog(const Session& session, size_t size, const char* lastPrinted);

// After the checks: frees what the input allocated (the log's stream, the
// Boards' scratch lists), so that libFuzzer, which runs an input again to
// look for leaks when it ends with more allocations than it began with,
// has no cause to.
void endInput(Session& session);

// For a filter that sees a line change which book is loaded: the next
// input loads the book built here again.
void noteBookChanged();

// Both Boards consistent and alike, the game record and history in step,
// and the record taking back to a consistent position.
void checkEngine(const SearchEngine& engine);

}  // namespace fuzz
