// The engine object: the game record, the search worker, the search
// limits and the shared tables, each its own record, and the output
// switches and poll callback on top of them.
//
// `gameBoard` is the game as the driver sees it; the search makes and
// unmakes moves on `searchBoard`. Outside a search both hold the same
// position, and every game-record operation changes both.
//
// The records are drawn where a second search thread would part from the
// first: each thread needs a SearchWorker of its own (its board, per-ply
// arrays, ordering counters, node count and the position history it
// extends as it searches), while the SearchLimits and SearchTables are one
// set for all. The pawn table goes with the worker: its entries are
// written whole without any lock, so one shared by threads could hand a
// prober half of one structure and half of another, and it is small enough
// to keep one per thread.
//
// The transposition table is an array of 16-byte entries in two-entry
// buckets. A bucket is chosen by the position key (complemented when Black
// is to move); the pawn key, side to move, castling rights and en-passant
// square stored with each entry must all match for a probe to hit. Mate
// scores are stored as distances from the node and turned back into
// distances from the root with the prober's ply.
//
// Search threads share the table without a lock. A slot is two 64-bit
// words, each read and written whole (relaxed atomics): the first holds the
// two keys exclusive-ored with the second, which holds the rest. A slot
// read while another thread writes it may pair one entry's first word with
// another's second; its keys then come out wrong and it is never a hit.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/clock.h"
#include "base/hashtable.h"
#include "base/output.h"
#include "board/board.h"
#include "endgame/endgame.h"
#include "eval/eval.h"

// The search works at plies 0..DeepestPly. The per-ply arrays have two rows
// more: a node at DeepestPly reads the principal-variation row below it,
// and that row is only ever read. The deepest iteration is MaxPly.
constexpr int DeepestPly = 84;
constexpr int MaxPly = DeepestPly + 2;

// The game record and history have room for any game that can occur
// (well under 20000 half-moves) plus the deepest search line.
constexpr int MaxGamePlies = 20000;
constexpr int MaxHistory = MaxGamePlies + MaxPly + 2;
static_assert(2 * MaxFenMoveNumber - 1 + MaxHistory <= UINT16_MAX,
              "a game set up at the highest move number never wraps the ply count");

constexpr int MateValue = 32000;
constexpr int InfiniteScore = 32001;
constexpr int MateBound = 31914;  // beyond this a score is a mate score

constexpr int TooShallow = 4;  // probe result: stored depth far below the request

struct HistoryEntry {
    uint32_t key;
    uint32_t pawnKey;
    uint32_t totalPieces;
    uint8_t sideToMove;
};

struct PvLine {
    uint32_t length;
    Move moves[MaxPly];
};

struct TransEntry {
    uint32_t key;
    uint32_t pawnKey;
    int16_t score;
    uint16_t move;  // from << 10 | to << 4 | promotion type (7 = none); 0 = none
    uint8_t depth;
    uint8_t flags;  // bits 0-1 BoundKind, 2 single reply, 3 side to move, 4-7 castling
    uint8_t age;
    uint8_t epSquare;
};
static_assert(sizeof(TransEntry) == 16, "TransEntry is a 16-byte entry");

struct alignas(16) TransSlot {
    uint64_t words[2];  // keys ^ data, data; only through loadTransEntry and storeTransEntry
};
static_assert(sizeof(TransSlot) == 16, "TransSlot is a 16-byte entry");

using TransTable = HashTable<TransSlot>;

// One slot's entry as a whole; safe while other threads store.
TransEntry loadTransEntry(const TransSlot& slot);
void storeTransEntry(TransSlot& slot, const TransEntry& entry);

// The lines of a search over several root lines, best first: the principal
// variation and score of each, as the last finished iteration left them.
// A line held down scored above the best line and is shown at its score,
// as a lower bound.
constexpr uint32_t MaxMultiPv = MaxMoves;
struct RootLines {
    uint32_t count;
    int32_t scores[MaxMultiPv];
    bool heldDown[MaxMultiPv];
    PvLine rows[MaxMultiPv];
};

struct SearchEngine;
struct SearchThreads;  // search/threads.h
struct HelperLink;
using PollCallback = bool (*)(SearchEngine& engine, intptr_t data);
// A front end that words its own thinking lines; marker as for printThinking.
using ThinkingCallback = void (*)(SearchEngine& engine, int depth, int score, const char* marker);
// Told before each root move is searched; number counts from 1 in root order.
using RootMoveCallback = void (*)(SearchEngine& engine, int depth, const Move& move, uint32_t number);

// One thread's search: what it changes at every node. The hot scalars come
// first, next to the board, and the long position history last.
struct SearchWorker {
    Board searchBoard;
    uint32_t ply;
    uint64_t nodeCount;  // 64 bits: an analysis may run for days
    int32_t nullMoveNesting;
    uint32_t historyCount;
    uint32_t tablebaseHits;  // positions the endgame tables answered
    uint32_t selDepth;       // the deepest ply any line of this search reached
    bool inCheck[MaxPly];
    Move killers[MaxPly][2];
    int32_t historyTable[16][64];
    PvLine pvTable[MaxPly];
    PawnTable pawnTable;
    HistoryEntry positionHistory[MaxHistory];
};

// When a search ends: the depth, the time budgets counted from startMs
// (the two flags choose the one in force), the node limit, and the stop
// once it is decided.
struct SearchLimits {
    uint32_t maxDepth;
    int32_t normalLimitMs;
    int32_t shortLimitMs;
    int32_t extendedLimitMs;
    // Searches stop once this many nodes are counted (0: no limit); it is
    // looked at with the clock, so a search may run up to 1023 nodes over.
    uint64_t nodeLimit;
    // A fixed time per move that is not used is lost, so every iteration
    // that can start before the budget ends is begun.
    bool wholeBudget;
    // Root moves searched each iteration with full windows, each for a line
    // of its own; 1 is the plain search. Never more than the legal moves.
    uint32_t multiPv;
    int64_t startMs;  // the monotonic clock when the search began
    bool stopRequested;
    bool useShortLimit;
    bool useExtendedLimit;
};

// What every search thread shares. hashAge stamps the entries a search
// stores, so that replacement can tell old entries from this search's.
struct SearchTables {
    TransTable transTable;
    uint8_t hashAge;
    // The table of the searches for a second and later root line, made on
    // first use; it stands in for transTable while they run.
    TransTable linesTable;
};

// The game as played, for take-backs and the draw claims.
struct GameRecord {
    Board gameBoard;
    Move gameMoves[MaxGamePlies];
    uint32_t gameMoveCount;
};

struct SearchEngine : SearchWorker, SearchLimits, SearchTables, GameRecord {
    bool postThinking;
    // Thinking lines from the first moment of a search, for an analysis that
    // must show the new position at once; otherwise the first 49 ms are quiet.
    bool postFromStart;
    bool xboardMode;
    bool futilityPruning;
    bool useIID;  // internal iterative deepening
    // Endgame tables answer positions of at most this many pieces (0: none),
    // in the tree only where at least tablebaseProbeDepth plies remain.
    uint32_t tablebasePieces;
    int32_t tablebaseProbeDepth;
    Output* output;     // thinking lines and messages; null: standard output alone
    ClockReader clock;  // null: the system's monotonic clock
    PollCallback pollCallback;
    intptr_t pollData;
    ThinkingCallback thinkingCallback;  // none: the console or xboard line
    RootMoveCallback rootMoveCallback;  // none: nobody asks
    // While a search over several lines prints them: the line's place,
    // from 1; 0 in the plain search, whose lines carry no place.
    uint32_t thinkingLine;
    // Set while a search over several lines runs the plain search's
    // iteration for the best line: its lines are printed with the others.
    bool holdThinking;
    RootLines rootLines;
    // The helper threads that search beside this engine (none: it searches
    // alone), and in a helper's own engine the link back to its leader.
    SearchThreads* threads;
    HelperLink* helperLink;
};

// Sets up a fresh engine as the driver creates it: both Boards at the
// initial position, 32 KB / 1 KB tables, budgets 1000 ms, no callback.
void initEngine(SearchEngine& engine);

// Game record. playMove returns false (and changes nothing) only when the
// record is full.
bool playMove(SearchEngine& engine, const Move& move);
void takeBack(SearchEngine& engine);
void newGame(SearchEngine& engine, const Board* position);

// A worker's per-search state back to its start: no nodes, ply 0, empty
// principal-variation rows, no killers, history counters at zero. The
// board, the position history and the pawn table carry over: they hold the
// game and what is known of its pawn structures.
void resetWorker(SearchWorker& worker);
// Not stopped, and the normal budget in force.
void clearStopFlags(SearchLimits& limits);
// About twelve days: longer than any search is left to run.
constexpr int32_t NoTimeLimitMs = int32_t(1) << 30;
// All three budgets the same, and no fixed time to use to its end.
void setAllBudgets(SearchLimits& limits, int32_t ms);
// For searches that only their depth, a node limit or a command ends.
inline void removeTimeLimits(SearchLimits& limits) { setAllBudgets(limits, NoTimeLimitMs); }

void searchMake(SearchEngine& engine, Move& move);
void searchUnmake(SearchEngine& engine, Move& move);

// Table sizing in kilobytes. A failed allocation falls back to the largest
// size that can be had; the entry count tells what was obtained.
void resizeTransTable(SearchEngine& engine, uint64_t kilobytes);
void resizePawnTable(SearchEngine& engine, uint64_t kilobytes);
// Frees the tables (0 entries each), for engines that do not live until
// the process ends, such as those of the tests and benchmarks.
void releaseTables(SearchEngine& engine);
// Empties the tables without resizing them, so that what one game
// learnt cannot steer the next.
void clearTables(SearchEngine& engine);

// Starts loading the bucket of the searchBoard's position into the cache,
// so that the probe a little later finds it there; changes nothing.
void prefetchTransTable(const SearchEngine& engine);
// Starts fetching the bucket the position after `move` will probe.
void prefetchAfterMove(const SearchEngine& engine, const Move& move);
// Each output may be null. A store does nothing once the search is stopped,
// nor for a score that no position with a legal move can have.
int probeTransTable(SearchEngine& engine, int depth, int* score, Move* move, bool* singleReply);
void storeTransTable(SearchEngine& engine, int depth, BoundKind kind, int score, const Move* move, bool singleReply);

uint16_t packMove(const Move& move);
