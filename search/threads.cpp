// The helper threads: their engines, the parking between searches, the
// start of a search and the shared stop.
#include "search/threads.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "base/hashtable.h"
#include "search/search.h"

struct HelperLink {
    SearchThreads* pool;
    uint32_t index;  // 1 for the first helper; the engine's own thread is 0
    std::atomic<uint64_t> nodes;
};

namespace {

struct Helper {
    SearchEngine* engine = nullptr;
    HelperLink link{};
    MoveList moves{};
    uint64_t pawnKilobytes = 0;
    bool leaving = false;  // guarded by the pool's mutex
    std::thread thread;
};

}  // namespace

// Everything a helper and the engine's own thread both touch outside a
// search is guarded by the mutex; inside a search they share only the
// table, the stop flag and the node counts, all atomics.
struct SearchThreads {
    std::mutex mutex;
    std::condition_variable wake;     // a search starts, or a helper must leave
    std::condition_variable settled;  // the last helper of a search is parked
    std::vector<std::unique_ptr<Helper>> helpers;
    uint64_t generation = 0;  // counts the searches started
    unsigned busy = 0;        // helpers still searching
    unsigned wanted = 1;
    bool searching = false;  // the engine's own thread is inside a HelperRun
    uint64_t nodeLimit = 0;  // the leader's, for the search running
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> leaderNodes{0};  // as of the leader's last stop test
};

namespace {

uint64_t reportedNodes(const SearchThreads& pool) {
    uint64_t total = pool.leaderNodes.load(std::memory_order_relaxed);
    for (const auto& helper : pool.helpers) total += helper->link.nodes.load(std::memory_order_relaxed);
    return total;
}

void helperLoop(SearchThreads& pool, Helper& helper, uint64_t seen) {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(pool.mutex);
            pool.wake.wait(lock, [&] { return helper.leaving || pool.generation != seen; });
            if (helper.leaving) return;
            seen = pool.generation;
        }
        SearchEngine& engine = *helper.engine;
        searchPosition(engine, &helper.moves);
        helper.link.nodes.store(engine.nodeCount, std::memory_order_relaxed);
        std::lock_guard<std::mutex> lock(pool.mutex);
        if (--pool.busy == 0) pool.settled.notify_all();
    }
}

void freeHelperEngine(SearchEngine* engine) {
    // The transposition table is the leader's.
    engine->transTable = TransTable{0, 0, nullptr, nullptr};
    resizePawnTable(*engine, 0);
    delete engine;
}

bool addHelper(SearchThreads& pool) {
    std::unique_ptr<Helper> helper(new (std::nothrow) Helper());
    if (!helper) return false;
    helper->engine = new (std::nothrow) SearchEngine();
    if (!helper->engine) return false;
    initEngine(*helper->engine);
    resizeTransTable(*helper->engine, 0);
    helper->link.pool = &pool;
    helper->link.index = uint32_t(pool.helpers.size() + 1);
    helper->engine->helperLink = &helper->link;
    try {
        helper->thread = std::thread(helperLoop, std::ref(pool), std::ref(*helper), pool.generation);
    } catch (const std::system_error&) {
        freeHelperEngine(helper->engine);
        return false;
    }
    pool.helpers.push_back(std::move(helper));
    return true;
}

void removeLastHelper(SearchThreads& pool) {
    Helper& helper = *pool.helpers.back();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        helper.leaving = true;
    }
    pool.wake.notify_all();
    helper.thread.join();
    freeHelperEngine(helper.engine);
    pool.helpers.pop_back();
}

// Only between searches, when every helper is parked.
void applyThreadCount(SearchThreads& pool) {
    while (pool.helpers.size() + 1 > pool.wanted) removeLastHelper(pool);
    while (pool.helpers.size() + 1 < pool.wanted)
        if (!addHelper(pool)) {
            pool.wanted = unsigned(pool.helpers.size() + 1);
            break;
        }
}

// The helper takes the leader's position, game history, depth limit,
// switches, tables and endgame-table probing (whose tree probes may run on
// several threads at once); its own pawn table keeps the leader's size.
void prepareHelper(const SearchEngine& leader, Helper& helper, const MoveList& list) {
    SearchEngine& engine = *helper.engine;
    copyPosition(engine.searchBoard, leader.searchBoard);
    engine.historyCount = leader.historyCount;
    std::memcpy(engine.positionHistory, leader.positionHistory, sizeof(HistoryEntry) * leader.historyCount);
    engine.maxDepth = leader.maxDepth;
    removeTimeLimits(engine);  // a helper stops only when told, never by a clock of its own
    engine.nodeLimit = 0;
    engine.transTable = leader.transTable;
    engine.hashAge = leader.hashAge;
    engine.futilityPruning = leader.futilityPruning;
    engine.useIID = leader.useIID;
    engine.tablebasePieces = leader.tablebasePieces;
    engine.tablebaseProbeDepth = leader.tablebaseProbeDepth;
    const uint64_t pawnKilobytes = (uint64_t(leader.pawnTable.entryCount) * sizeof(PawnInfo) + 1023) / 1024;
    if (helper.pawnKilobytes != pawnKilobytes) {
        resizePawnTable(engine, pawnKilobytes);
        helper.pawnKilobytes = pawnKilobytes;
    }
    helper.moves = list;
    helper.link.nodes.store(0, std::memory_order_relaxed);
}

}  // namespace

void setSearchThreads(SearchEngine& engine, unsigned count) {
    if (count < 1) count = 1;
    if (count > MaxSearchThreads) count = MaxSearchThreads;
    if (!engine.threads) {
        if (count == 1) return;
        engine.threads = new (std::nothrow) SearchThreads();
        if (!engine.threads) return;
    }
    engine.threads->wanted = count;
    if (!engine.threads->searching) applyThreadCount(*engine.threads);
}

unsigned searchThreadCount(const SearchEngine& engine) { return engine.threads ? engine.threads->wanted : 1; }

void releaseSearchThreads(SearchEngine& engine) {
    if (!engine.threads) return;
    while (!engine.threads->helpers.empty()) removeLastHelper(*engine.threads);
    delete engine.threads;
    engine.threads = nullptr;
}

uint64_t totalNodes(const SearchEngine& engine) {
    uint64_t total = engine.nodeCount;
    if (engine.threads)
        for (const auto& helper : engine.threads->helpers) total += helper->link.nodes.load(std::memory_order_relaxed);
    return total;
}

// Every thread looks at the node limit, so that a search bounded by nodes
// stops within a poll interval or so of each thread past it, however the
// threads' speeds differ.
bool pollHelperStop(SearchEngine& helper) {
    HelperLink& link = *helper.helperLink;
    SearchThreads& pool = *link.pool;
    link.nodes.store(helper.nodeCount, std::memory_order_relaxed);
    if (pool.nodeLimit != 0 && reportedNodes(pool) >= pool.nodeLimit) pool.stop.store(true, std::memory_order_relaxed);
    helper.stopRequested = pool.stop.load(std::memory_order_relaxed);
    return helper.stopRequested;
}

bool helpersStopped(SearchEngine& engine) {
    SearchThreads* pool = engine.threads;
    if (!pool || !pool->searching) return false;
    pool->leaderNodes.store(engine.nodeCount, std::memory_order_relaxed);
    return pool->stop.load(std::memory_order_relaxed);
}

void stopHelpers(SearchEngine& engine) {
    if (engine.threads) engine.threads->stop.store(true, std::memory_order_relaxed);
}

bool skipsDepth(const SearchEngine& engine, uint32_t depth) {
    // Patterns of runs of 1 to 4 depths, searched or skipped in turn, each
    // at its own offset; the first depth is never skipped, so that every
    // helper starts from a completed iteration.
    static constexpr uint8_t RunLength[] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
    static constexpr uint8_t Offset[] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7};
    constexpr uint32_t Patterns = sizeof RunLength;
    if (!engine.helperLink || depth <= 1) return false;
    const uint32_t pattern = (engine.helperLink->index - 1) % Patterns;
    return ((depth + Offset[pattern]) / RunLength[pattern]) % 2 != 0;
}

HelperRun::HelperRun(SearchEngine& engine, const MoveList& list) : engine_(engine), started_(false) {
    SearchThreads* pool = engine.threads;
    if (!pool) return;
    applyThreadCount(*pool);
    if (pool->helpers.empty()) return;
    pool->stop.store(false, std::memory_order_relaxed);
    pool->leaderNodes.store(0, std::memory_order_relaxed);
    pool->nodeLimit = engine.nodeLimit;
    for (auto& helper : pool->helpers) prepareHelper(engine, *helper, list);
    {
        std::lock_guard<std::mutex> lock(pool->mutex);
        pool->busy = unsigned(pool->helpers.size());
        ++pool->generation;
    }
    pool->searching = true;
    started_ = true;
    pool->wake.notify_all();
}

HelperRun::~HelperRun() {
    if (!started_) return;
    SearchThreads& pool = *engine_.threads;
    pool.stop.store(true, std::memory_order_relaxed);
    std::unique_lock<std::mutex> lock(pool.mutex);
    pool.settled.wait(lock, [&] { return pool.busy == 0; });
    pool.searching = false;
}
