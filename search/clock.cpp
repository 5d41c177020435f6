// The search clock and the stop test every node calls.
#include "base/clock.h"
#include "search/search.h"
#include "search/threads.h"

void setStartTimeNow(SearchEngine& engine) { engine.startMs = readClock(engine.clock); }

int elapsedMs(const SearchEngine& engine) { return int32_t(readClock(engine.clock) - engine.startMs); }

bool pollStop(SearchEngine& engine) {
    if (engine.helperLink) return pollHelperStop(engine);
    int32_t limit = engine.useShortLimit      ? engine.shortLimitMs
                    : engine.useExtendedLimit ? engine.extendedLimitMs
                                              : engine.normalLimitMs;
    engine.stopRequested = elapsedMs(engine) > limit;
    if (engine.stopRequested) {
        stopHelpers(engine);
        return true;
    }
    if (engine.pollCallback) engine.stopRequested = engine.pollCallback(engine, engine.pollData);
    // The input is read before the node limit ends the search, so that even
    // a search bounded to its first poll sees a waiting command.
    if (engine.nodeLimit != 0 && totalNodes(engine) >= engine.nodeLimit) engine.stopRequested = true;
    if (helpersStopped(engine)) engine.stopRequested = true;
    if (engine.stopRequested) stopHelpers(engine);
    return engine.stopRequested;
}
