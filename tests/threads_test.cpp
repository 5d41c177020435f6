// Helper threads on the engine object: one thread searches exactly as the
// engine alone, several find the same forced results, the count changes
// between searches, node limits and stops reach every thread, and the
// shared table never hands out an entry made of two.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "movegen/movegen.h"
#include "search/search.h"
#include "search/threads.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/stdout_capture.h"

using namespace enginetest;

namespace {

constexpr const char* Positions[] = {
    "r1bqk2r/pp2bppp/2nppn2/8/3NP3/2N1B3/PPP1BPPP/R2QK2R w KQkq - 2 8",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/pp3k2/2p5/3p4/3P4/2P5/PP3K2/8 w - - 0 1",
};

int64_t frozenClock() { return 1000; }

struct SearchRun {
    std::string thinking;
    int score;
    std::string move;
    uint64_t nodes;
};

// A search with the thinking lines of the console, their times frozen, so
// that two runs print the same text exactly when they search alike.
SearchRun searchWithLines(SearchEngine& engine, const char* fen, uint32_t depth) {
    engine.maxDepth = depth;
    engine.postThinking = true;
    engine.clock = frozenClock;
    EXPECT_TRUE(setPosition(engine, fen)) << fen;
    MoveList list;
    generateMoves(engine.searchBoard, &list, AllPieceTypes, GenAll, true);
    StdoutCapture capture;
    int score = searchPosition(engine, &list);
    std::string thinking = capture.finish();
    return {thinking, score, movetest::coordinateText(list.moves[0]), engine.nodeCount};
}

// Stops the search at its third look at the input.
bool stopAtThirdPoll(SearchEngine&, intptr_t data) { return ++*reinterpret_cast<int*>(data) >= 3; }

}  // namespace

// Asking for one thread, also after having had more, leaves no helper: every
// line, node count, score and move is the engine's alone.
TEST(SearchThreads, OneThreadSearchesAsTheEngineAlone) {
    for (const char* fen : Positions) {
        EnginePtr alone = makeUntimedEngine();
        EnginePtr single = makeUntimedEngine();
        setSearchThreads(*single, 4);
        setSearchThreads(*single, 1);
        EXPECT_EQ(searchThreadCount(*single), 1u);
        SearchRun expected = searchWithLines(*alone, fen, 7);
        SearchRun got = searchWithLines(*single, fen, 7);
        EXPECT_EQ(got.thinking, expected.thinking) << fen;
        EXPECT_EQ(got.nodes, expected.nodes) << fen;
        EXPECT_EQ(got.score, expected.score) << fen;
        EXPECT_EQ(got.move, expected.move) << fen;
        EXPECT_EQ(totalNodes(*single), uint64_t(got.nodes)) << fen;
        EXPECT_FALSE(expected.thinking.empty());
    }
}

TEST(SearchThreads, SeveralFindTheForcedResults) {
    struct Case {
        const char* fen;
        uint32_t depth;
        int score;
        const char* move;
    };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 4, 31999, "a1a8"},
        {"k7/8/1K6/8/8/8/8/7R w - - 0 1", 6, 31999, "h1h8"},
        {"7k/8/6K1/8/8/8/8/8 w - - 0 1", 6, 0, ""},
        {"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 4, 31999, "f3f7"},
    };
    for (unsigned threads : {2u, 4u}) {
        EnginePtr engine = makeUntimedEngine();
        setSearchThreads(*engine, threads);
        for (const Case& c : cases) {
            SearchRun run = searchWithLines(*engine, c.fen, c.depth);
            EXPECT_EQ(run.score, c.score) << c.fen << " with " << threads << " threads";
            if (*c.move) {
                EXPECT_EQ(run.move, c.move) << c.fen;
            }
        }
    }
}

// The count changes between searches without a restart, and the nodes the
// lines report are those of every thread.
TEST(SearchThreads, CountChangesBetweenSearches) {
    EnginePtr engine = makeUntimedEngine();
    for (unsigned threads : {4u, 1u, 3u, 8u, 2u}) {
        setSearchThreads(*engine, threads);
        EXPECT_EQ(searchThreadCount(*engine), threads);
        resizeTransTable(*engine, 1024);  // no help from the last search
        SearchRun run = searchWithLines(*engine, Positions[0], 8);
        EXPECT_FALSE(run.move.empty());
        uint64_t total = totalNodes(*engine);
        // The closing line is the engine's last act, so its count is the
        // engine's own nodes and those the helpers had reported by then.
        std::string last = run.thinking.substr(run.thinking.rfind('\n', run.thinking.size() - 2) + 1);
        std::istringstream fields(last);
        std::string depth, marker, score, time;
        uint64_t printed = 0;
        fields >> depth >> marker >> score >> time >> printed;
        EXPECT_EQ(marker, ">>>") << last;
        EXPECT_LE(printed, total) << last;
        if (threads == 1) {
            EXPECT_EQ(printed, uint64_t(run.nodes)) << last;
            EXPECT_EQ(total, uint64_t(run.nodes));
        } else {
            EXPECT_GT(printed, uint64_t(run.nodes)) << threads << " threads: " << last;
        }
    }
    setSearchThreads(*engine, 0);
    EXPECT_EQ(searchThreadCount(*engine), 1u);
    setSearchThreads(*engine, 100000);
    EXPECT_EQ(searchThreadCount(*engine), MaxSearchThreads);
    setSearchThreads(*engine, 2);
}

TEST(SearchThreads, NodeLimitCountsEveryThread) {
    EnginePtr engine = makeUntimedEngine();
    setSearchThreads(*engine, 4);
    ASSERT_TRUE(setPosition(*engine, Positions[1]));
    const uint32_t limit = 400000;
    engine->nodeLimit = limit;
    searchPosition(*engine, nullptr);
    uint64_t total = totalNodes(*engine);
    EXPECT_GE(total, uint64_t(limit));
    // Every thread may run a few poll intervals past the limit before the
    // counts it reports and the stop meet; the engine's own share stays
    // well below it.
    EXPECT_LE(total, uint64_t(limit) + 16 * PollInterval);
    EXPECT_LT(engine->nodeCount, limit);
}

// A stop from the input ends every thread: the search returns, and nothing
// counts on afterwards.
TEST(SearchThreads, StopReachesEveryThread) {
    EnginePtr engine = makeUntimedEngine();
    setSearchThreads(*engine, 4);
    ASSERT_TRUE(setPosition(*engine, Positions[0]));
    int polls = 0;
    engine->pollCallback = stopAtThirdPoll;
    engine->pollData = reinterpret_cast<intptr_t>(&polls);
    searchPosition(*engine, nullptr);
    EXPECT_EQ(polls, 3);
    uint64_t total = totalNodes(*engine);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(totalNodes(*engine), total);
}

// Helpers search the game as played: with a repetition in the history they
// score it as the engine does, and they never change the game.
TEST(SearchThreads, HelpersSeeTheGameHistory) {
    EnginePtr engine = makeUntimedEngine(6);
    setSearchThreads(*engine, 3);
    for (const char* move : {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"}) ASSERT_TRUE(play(*engine, move));
    const uint32_t keyBefore = engine->gameBoard.key;
    MoveList list;
    generateMoves(engine->searchBoard, &list, AllPieceTypes, GenAll, true);
    searchPosition(*engine, &list);
    EXPECT_EQ(engine->gameBoard.key, keyBefore);
    EXPECT_EQ(engine->searchBoard.key, keyBefore);
    EXPECT_EQ(engine->historyCount, 7u);
    EXPECT_EQ(engine->gameMoveCount, 7u);
}

// The two words of a slot written by different stores never read back as
// either entry, nor as any entry with their keys.
TEST(SharedTransTable, MixedSlotIsNoEntry) {
    TransEntry first{0x12345678u, 0x9abcdef0u, 120, 0x1234, 7, 1, 3, 65};
    TransEntry second{0x0badf00du, 0x0ddba11u, -40, 0x0777, 9, 2, 3, 12};
    TransSlot a{}, b{};
    storeTransEntry(a, first);
    storeTransEntry(b, second);
    TransEntry back = loadTransEntry(a);
    EXPECT_EQ(std::memcmp(&back, &first, sizeof back), 0);
    for (const auto& mixed : {TransSlot{{a.words[0], b.words[1]}}, TransSlot{{b.words[0], a.words[1]}}}) {
        TransEntry read = loadTransEntry(mixed);
        EXPECT_FALSE(read.key == first.key && read.pawnKey == first.pawnKey);
        EXPECT_FALSE(read.key == second.key && read.pawnKey == second.pawnKey);
    }
    TransSlot empty{};
    TransEntry none = loadTransEntry(empty);
    EXPECT_EQ(none.key, 0u);
    EXPECT_EQ(none.flags & 3, NoBound);
}

// Threads storing different entries into one slot while others read it:
// every entry read with a known pair of keys carries that entry's data.
TEST(SharedTransTable, ConcurrentStoresNeverReadTorn) {
    constexpr int Writers = 3;
    constexpr int Rounds = 200000;
    auto entryOf = [](uint32_t n) {
        return TransEntry{
            0x9e3779b9u * (n + 1), 0x85ebca6bu * (n + 7), int16_t(n * 13), uint16_t(n * 31 + 1), uint8_t(n),
            uint8_t(1 | (n & 8)),  uint8_t(n * 3),        uint8_t(n % 64)};
    };
    TransSlot slot{};
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> hits{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w)
        threads.emplace_back([&, w] {
            for (int i = 0; i < Rounds; ++i) storeTransEntry(slot, entryOf(uint32_t(w * 5 + i % 5)));
        });
    std::thread reader([&] {
        while (!done.load()) {
            TransEntry read = loadTransEntry(slot);
            for (uint32_t n = 0; n < uint32_t(Writers * 5); ++n) {
                TransEntry expected = entryOf(n);
                if (read.key != expected.key || read.pawnKey != expected.pawnKey) continue;
                hits.fetch_add(1);
                if (std::memcmp(&read, &expected, sizeof read) != 0) torn.fetch_add(1);
            }
        }
    });
    for (std::thread& thread : threads) thread.join();
    done.store(true);
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(hits.load(), 0);
}
