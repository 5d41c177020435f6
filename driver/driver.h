// The driver: start-up, the main loop, the protocol command interpreter,
// settings and logging, time allocation, game end, pondering and analysis.
//
// The driver's state lives in a Session (driver/session.h), which every
// command and loop is given. Commands that would change the game under a
// running search are held in the session's DeferredLine and executed when
// the search has returned.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/text.h"
#include "base/output.h"
#include "search/engine.h"

// Analysing is a search of the game position that plays nothing: input read
// during it is handled as during Thinking, except that a change of position
// stops it, so that the main loop analyses the new position at once.
enum SearchState : uint8_t { Idle = 0, Thinking = 1, Pondering = 2, Analysing = 3 };

struct DriverState {
    bool forceMode;
    bool ponderEnabled;
    bool analyzeMode;
    SearchState searchState;
    bool drawOffered;
    uint32_t zeroScoreCount;
    Move ponderMove;
    Move ponderBest;
    int32_t ponderScore;
    bool ponderHit;
};

struct TimeControl {
    int32_t movesPerSession;
    int32_t clock;          // hundredths of a second
    int32_t opponentClock;  // hundredths; read as unsigned by the resignation rule
    int32_t incrementMs;    // added per move
    bool fixedTime;
};

struct EngineConfig {
    char bookfile[LineBufferSize];
    char logfile[LineBufferSize];
    uint32_t hash;      // megabytes
    uint32_t pawnhash;  // megabytes
    bool pruning;
    bool resign;
    bool draw;
    bool log;
    bool useIID;
    char syzygypath[LineBufferSize];  // folders of endgame tables, ':' between them; empty: none
    uint32_t multipv;                 // lines an analysis shows, best first
    uint32_t elo;                     // playing strength for people; 0 is full strength
    uint32_t threads;                 // search threads, 1..MaxSearchThreads
};

struct Session;

extern const char* const VersionText;

// Settings and logging
void resetConfig(EngineConfig& config);
// Each reports what it cannot take, and the IID switch, through output.
bool readConfigFile(EngineConfig& config, Output& output);
bool applySetting(const char* text, EngineConfig& config, Output& output);
// The program's arguments from argv[1] on, each a setting.
void applyArguments(int argc, char** argv, EngineConfig& config, Output& output);
bool parseBool(const char* text);
// A plain number from 1 to MaxSearchThreads, for every place that takes a
// thread count from text; false, and count untouched, for anything else.
bool readThreadCount(const char* text, uint32_t& count);
void printSettings(FILE* stream, const EngineConfig& config);  // one "key=value  meaning" line each

// Command lines (line feeds removed, each logged when read).
bool readInputLine(Session& session, char* line);  // false at the end of input
// The whole line however long, up to limit characters; a longer line sets
// cut and loses the rest, which is still read.
bool readWholeInputLine(Session& session, std::string& line, size_t limit, bool& cut);
bool peekInputLine(Session& session, char* line);  // the next line, left for the next read
bool inputEnded(const Session& session);
bool inputReadable(Session& session);  // without blocking
// Null puts standard input back. Either way the input starts afresh: not
// ended, no line held.
struct InputSource;
void setInputSource(Session& session, const InputSource* source);

// Command interpreter and input polling
bool handleCommand(Session& session);
void showPrompt(Session& session);
void notePromptShown(Session& session);  // the next handleCommand does not show it again
bool inputPending(Session& session);
// The engine's poll callback; data is the Session.
bool pollInput(SearchEngine& engine, intptr_t data);

// Time allocation
void resetTimeControl(TimeControl& tc);
void allocateTime(SearchEngine& engine, const TimeControl& tc);
// What a protocol tells of the clocks before one move, for either front end.
struct ClockReading {
    int32_t ms;           // own time left
    int32_t movesLeft;    // before the next time control; 0 when the clock must last the game
    bool withIncrement;   // the increment rule applies
    int32_t incrementMs;  // added per move
    bool fixedTime;       // ms is the time for this move alone
};
void setBudgets(SearchEngine& engine, const ClockReading& reading);
// The budget for a fixed time per move: the time less the reserve every
// budget keeps from the end of a clock, as "st" has it.
int32_t fixedTimeBudgetMs(int32_t ms);

// Game end, draw offers and resignation
void finishMove(Session& session, MoveList& moves, int score);
// Plays one of our own moves in the game; false, with a message, when the
// game record is full and the move must not be announced.
bool recordMove(Session& session, const Move& move);

// Playing strength: the search for one of our own moves, at full strength
// (elo 0) or at the level elo names, with the session's random choices.
int searchForMove(Session& session, MoveList& moves, int elo);

// Pondering and analysis
bool isInitialPosition(const Board& board);
bool choosePonderMove(Session& session, Move& move);
void ponder(Session& session, const Move& move);

// Start-up and main loop
void resetDriverState(DriverState& state);
int runEngine(int argc, char** argv);
// One pass of the main loop: perhaps ponder, run one command, and take the
// engine's turn when the command says it may have to move.
void runOnePass(Session& session);
