// The session: everything one run of the engine owns, from the engine
// object and the settings to the input and the protocol state. The program
// makes one; a test or a fuzz input makes a fresh one, so that nothing one
// of them changes reaches the next.
//
// Everything runs on one thread: while a search runs, input is noticed only
// through the engine's poll callback, whose data is the session.
#pragma once

#include <memory>

#include "book/book.h"
#include "driver/deferred.h"
#include "driver/driver.h"
#include "driver/input.h"
#include "driver/uci/state.h"
#include "endgame/tablebase.h"
#include "search/strength.h"

struct Session {
    SearchEngine* engine;  // owned, and held by pointer: it is large
    DriverState state;     // the xboard side's
    TimeControl timeControl;
    EngineConfig config;
    Book book;
    Input input;
    DeferredLine deferred;  // either protocol's line held for after the search
    Output output;
    bool promptShown;  // the next command does not show the prompt again
    // Set by "quit" and by the end of input: every loop and search returns
    // at once, and only main ends the process.
    bool quitting;
    UciSession uci;
    TablebaseSet tablebases;        // what the syzygypath setting loaded
    StrengthRandom strengthRandom;  // the choices of a weaker level
};

// Loads the endgame tables config.syzygypath names and lets the engine use
// them; an empty path unloads them. A path without tables leaves the engine
// without, as before.
void applyTablebasePath(Session& session);
// The one line that tells what the path gave, without "# " or a line end,
// for the banner and the UCI option's answer.
void describeTablebases(const Session& session, char* text, size_t size);

struct SessionDeleter {
    void operator()(Session* session) const;
};
using SessionPtr = std::unique_ptr<Session, SessionDeleter>;

// A session at the start values, its engine set up as initEngine leaves it
// and polling this session's input; null when memory is short.
SessionPtr makeSession();

// The session whose engine this is, from the poll data every session's
// engine carries.
inline Session& sessionOf(const SearchEngine& engine) { return *reinterpret_cast<Session*>(engine.pollData); }
