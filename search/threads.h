// Helper threads that search the same position beside the engine's own
// search, sharing its transposition table: what one finds, the others read.
//
// Each helper owns an engine of its own (board, per-ply arrays, killers,
// history counters, pawn table); only the transposition table is shared.
// The helpers are created when the count is set and wait, parked, between
// searches. They print nothing and read no input: the engine's own search
// keeps the clock, the input, the output and the move it plays, and when
// it stops, the helpers stop with it. With one thread no helper exists and
// the search is exactly the single-threaded one.
#pragma once

#include <cstdint>

#include "search/engine.h"

constexpr unsigned MaxSearchThreads = 256;

// The number of threads that search, the engine's own included, held to
// 1..MaxSearchThreads. Asked for during a search, it takes effect when the
// next one starts.
void setSearchThreads(SearchEngine& engine, unsigned count);
// The threads the next search will use (fewer than asked only when the
// system would not start more).
unsigned searchThreadCount(const SearchEngine& engine);
// Ends and joins every helper; the engine then searches alone.
void releaseSearchThreads(SearchEngine& engine);

// The nodes of this search over all threads. A helper's count is seen as
// of its last stop test, so it lags by fewer than 1024 nodes.
uint64_t totalNodes(const SearchEngine& engine);

// The stop test's part in a helper's engine: it reports its nodes and takes
// the shared stop.
bool pollHelperStop(SearchEngine& helper);
// Tells every helper of this engine to stop at its next stop test.
void stopHelpers(SearchEngine& engine);
// The leader's part in its own stop test: it reports its nodes and learns
// whether a helper found the node limit reached.
bool helpersStopped(SearchEngine& engine);

// Helpers search only some depths each, in staggered patterns, so that
// they do not walk the same tree in lockstep with the engine's own search.
bool skipsDepth(const SearchEngine& engine, uint32_t depth);

// The helpers search the root moves of `list` from the engine's position
// while this lives; its end stops them and waits until every one is parked,
// so that afterwards nothing but the engine's own thread touches the table.
class HelperRun {
public:
    HelperRun(SearchEngine& engine, const MoveList& list);
    ~HelperRun();
    HelperRun(const HelperRun&) = delete;
    HelperRun& operator=(const HelperRun&) = delete;

private:
    SearchEngine& engine_;
    bool started_;
};
