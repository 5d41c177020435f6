// The UCI front end, on any bytes as the lines a UCI interface sends, run
// in-process through the real UCI loop on a session started afresh for
// each input, as the program runs it after a first line "uci" (see
// session.h for how lines arrive, how searches are held short and where
// the log goes). Every "go" gets a node limit of its own at the end, since
// a "go" sets the engine's node limit from its own words.
//
// The stream ends at its last byte (read as the end of input) or at
// "quit". A BookFile option with a path, table sizes above a few
// megabytes and the Threads option (searches keep one thread, so that a
// run repeats exactly) are dropped. Afterwards no search may be running or
// waiting, the engine must be in order (session.h), "isready" must still be
// answered and the log must have taken the answer or, if it refused a
// write, be closed.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "book/book.h"
#include "driver/uci/internal.h"
#include "fuzz/session.h"
#include "fuzz/support.h"

namespace {

constexpr const char* GoLimit = " nodes 1024";
constexpr unsigned long MaxTableMegabytes = 4;

constexpr const char* CommandNames[] = {"uci",      "isready", "debug", "register",  "setoption", "ucinewgame",
                                        "position", "go",      "stop",  "ponderhit", "quit"};

// The command a line names as the front end finds it: the first word that
// is a command, unknown words before it skipped.
std::string commandOf(const char* line) {
    for (const char* token = skipBlanks(line); *token != 0; token = skipBlanks(tokenEnd(token)))
        for (const char* name : CommandNames)
            if (tokenIs(token, name)) return name;
    return "";
}

bool asksForBigTable(const char* line) {
    const char* hash = strcasestr(line, "hash");
    const char* value = hash != nullptr ? strstr(hash, "value") : nullptr;
    if (value == nullptr) return false;
    const char* digits = value + strcspn(value, "0123456789");
    return *digits != 0 && strtoul(digits, nullptr, 10) > MaxTableMegabytes;
}

bool admit(char* line, int size) {
    std::string command = commandOf(line);
    if (command == "quit") {
        fuzz::endStream();
        return true;
    }
    if (command == "setoption") {
        if (strcasestr(line, "bookfile") != nullptr && strchr(line, '/') != nullptr) return false;
        if (strcasestr(line, "bookfile") != nullptr) fuzz::noteBookChanged();
        if (asksForBigTable(line)) return false;
        if (strcasestr(line, "threads") != nullptr) return false;
    }
    if (command == "go") {
        size_t length = strlen(line);
        while (length > 0 && line[length - 1] == '\n') line[--length] = 0;
        if (length + strlen(GoLimit) + 2 > size_t(size)) return false;
        strcat(line, GoLimit);
        strcat(line, "\n");
    }
    return true;
}

void checkAnswersIsReady(Session& session) {
    StdoutCapture capture(fuzz::captureFile());
    handleUciLine(session, "isready");
    std::string answer = capture.finish();
    fuzz::check(answer == "readyok\n", "isready is not answered after the stream", answer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::prepareProcess();
    Session& session = fuzz::startSession();
    session.config.hash = 1;  // what "Clear Hash" sizes the table to
    // The book is in already, its choices seeded for a run that repeats; a
    // load at "uci" would seed them from the time of day.
    session.uci.bookLoaded = true;
    SearchEngine& engine = *session.engine;
    uint64_t ownLimit = engine.nodeLimit;
    fuzz::startStream(session, data, size, fuzz::StreamOptions{admit, true});
    fuzz::openInputLog(session, size);
    {
        fuzz::InScratch inScratch;
        runUci(session);
    }
    const UciSearch& search = session.uci.search;
    fuzz::check(!search.running && (session.quitting || !lineDeferred(session.deferred)),
                "a search is still running or waiting");
    fuzz::check(engine.nodeLimit == 0 || engine.nodeLimit == ownLimit, "a go left its node limit behind");
    fuzz::checkEngine(engine);
    checkAnswersIsReady(session);
    fuzz::checkInputLog(session, size, "readyok\n");
    fuzz::endInput(session);
    return 0;
}
