// The transposition table: sizing, the probe's checks, replacement within a
// bucket and the mate-score adjustment between plies.
#include <gtest/gtest.h>

#include "base/hashtable.h"
#include "base/remainder.h"
#include "search/engine.h"
#include "tests/support/engine_fixture.h"

using namespace enginetest;

namespace {

const char* const Italian = "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3";

Move coordinates(SearchEngine& engine, const char* text) {
    Move move{};
    EXPECT_TRUE(movetest::findLegalMove(engine.searchBoard, text, move)) << text;
    return move;
}

struct Probe {
    int kind;
    int score;
    Move move;
    bool singleReply;
};

// Sets only searchBoard, leaving hashAge and the game record alone.
bool placeSearchBoard(SearchEngine& engine, const char* fen) {
    Board board;
    if (movetest::loadPosition(board, fen) != 0) return false;
    copyPosition(engine.searchBoard, board);
    return true;
}

Probe probe(SearchEngine& engine, int depth) {
    Probe result{};
    result.score = -12345;
    result.kind = probeTransTable(engine, depth, &result.score, &result.move, &result.singleReply);
    return result;
}

class TransTableTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(setPosition(*engine, Italian)); }
    EnginePtr engine = makeEngine();
};

}  // namespace

TEST(TransTableSizing, EntryCountsFollowTheSizeInKilobytes) {
    EnginePtr engine = makeEngine();
    EXPECT_EQ(engine->transTable.entryCount, 32u * 1024 / 16);
    EXPECT_EQ(engine->pawnTable.entryCount, 1024u / 16);
    resizeTransTable(*engine, 16 * 1024);
    EXPECT_EQ(engine->transTable.entryCount, 1048576u);
    resizePawnTable(*engine, 1024);
    EXPECT_EQ(engine->pawnTable.entryCount, 65536u);
    resizeTransTable(*engine, 0);
    EXPECT_EQ(engine->transTable.entryCount, 0u);
    EXPECT_EQ(engine->transTable.entries, nullptr);
}

#ifndef __SANITIZE_ADDRESS__
// Far more than any machine has: the table falls back to what can be had,
// an even count that fits 32 bits, and stays usable.
TEST(TransTableSizing, AnImpossibleSizeFallsBackToAWorkingTable) {
    EnginePtr engine = makeEngine();
    resizeTransTable(*engine, uint64_t(1) << 40);
    EXPECT_EQ(engine->transTable.entryCount % 2, 0u);
    if (engine->transTable.entryCount > 0) {
        Move move = coordinates(*engine, "e2e4");
        storeTransTable(*engine, 3, ExactScore, 17, &move, false);
        EXPECT_EQ(probe(*engine, 3).kind, ExactScore);
    }
    resizeTransTable(*engine, 64);
    EXPECT_EQ(engine->transTable.entryCount, 4096u);
}
#endif

TEST_F(TransTableTest, WithoutEntriesEveryProbeMissesAndStoresDoNothing) {
    resizeTransTable(*engine, 0);
    Move move = coordinates(*engine, "g8f6");
    storeTransTable(*engine, 5, ExactScore, 40, &move, true);
    Probe result = probe(*engine, 1);
    EXPECT_EQ(result.kind, NoBound);
    EXPECT_EQ(result.move.from, NoSquare);
    EXPECT_EQ(result.move.to, NoSquare);
    EXPECT_EQ(result.score, -12345);
}

TEST_F(TransTableTest, StoredEntryComesBackWithMoveScoreAndSingleReply) {
    Move knight = coordinates(*engine, "g8f6");
    storeTransTable(*engine, 4, LowerBound, -21, &knight, true);
    Probe result = probe(*engine, 4);
    EXPECT_EQ(result.kind, LowerBound);
    EXPECT_EQ(result.score, -21);
    EXPECT_TRUE(result.singleReply);
    EXPECT_EQ(result.move.from, knight.from);
    EXPECT_EQ(result.move.to, knight.to);
    EXPECT_EQ(result.move.promotion, Empty);
    EXPECT_EQ(result.move.movingPiece, makePiece(Black, Knight));
}

TEST_F(TransTableTest, DepthDecidesBetweenHitShallowAndTooShallow) {
    Move knight = coordinates(*engine, "g8f6");
    storeTransTable(*engine, 3, UpperBound, 10, &knight, false);
    struct Case {
        int depth;
        int kind;
        int score;
    };
    // The move is handed out in every case, the score only on a hit.
    const Case cases[] = {{1, UpperBound, 10},  {3, UpperBound, 10},     {4, NoBound, -12345},
                          {5, NoBound, -12345}, {6, TooShallow, -12345}, {40, TooShallow, -12345}};
    for (const Case& c : cases) {
        Probe result = probe(*engine, c.depth);
        EXPECT_EQ(result.kind, c.kind) << "depth " << c.depth;
        EXPECT_EQ(result.score, c.score) << "depth " << c.depth;
        EXPECT_EQ(result.move.to, knight.to) << "depth " << c.depth;
    }
}

TEST_F(TransTableTest, ProbeWithoutOutputsStillReportsTheKind) {
    storeTransTable(*engine, 2, ExactScore, 5, nullptr, false);
    EXPECT_EQ(probeTransTable(*engine, 2, nullptr, nullptr, nullptr), ExactScore);
    Probe result = probe(*engine, 2);
    EXPECT_EQ(result.move.from, NoSquare) << "an entry without a move gives no move";
}

TEST_F(TransTableTest, ShallowerStoreKeepsTheDeeperResultAndOnlyAddsAMissingMove) {
    storeTransTable(*engine, 6, ExactScore, 30, nullptr, false);
    Move knight = coordinates(*engine, "g8f6");
    storeTransTable(*engine, 2, LowerBound, 300, &knight, false);
    Probe result = probe(*engine, 6);
    EXPECT_EQ(result.kind, ExactScore);
    EXPECT_EQ(result.score, 30);
    EXPECT_EQ(result.move.to, knight.to);

    Move bishop = coordinates(*engine, "f8c5");
    storeTransTable(*engine, 3, LowerBound, 300, &bishop, false);
    EXPECT_EQ(probe(*engine, 6).move.to, knight.to) << "a move already there is kept";
}

TEST_F(TransTableTest, ExactEntrySurvivesABoundOfTheSameDepth) {
    Move knight = coordinates(*engine, "g8f6");
    storeTransTable(*engine, 4, ExactScore, 12, &knight, false);
    storeTransTable(*engine, 4, UpperBound, -50, nullptr, false);
    Probe result = probe(*engine, 4);
    EXPECT_EQ(result.kind, ExactScore);
    EXPECT_EQ(result.score, 12);

    // A deeper bound, or an exact score of the same depth, does replace it.
    storeTransTable(*engine, 4, ExactScore, 14, &knight, false);
    EXPECT_EQ(probe(*engine, 4).score, 14);
    storeTransTable(*engine, 5, UpperBound, -50, nullptr, false);
    result = probe(*engine, 5);
    EXPECT_EQ(result.kind, UpperBound);
    EXPECT_EQ(result.move.from, NoSquare);
}

TEST_F(TransTableTest, MateScoresAreStoredAsDistancesFromTheNode) {
    struct Case {
        uint32_t storePly;
        int score;
        uint32_t probePly;
        int expected;
    };
    // A mate 7 plies from the root seen at ply 3 is 4 plies from the node;
    // seen from ply 1 the same mate is 5 plies away, 32000 - 6.
    const Case cases[] = {{3, 32000 - 7, 1, 32000 - 5},
                          {3, -32000 + 7, 1, -32000 + 5},
                          {0, 32000 - 3, 4, 32000 - 7},
                          {2, 31914, 6, 31914},
                          {2, -31914, 6, -31914}};
    for (const Case& c : cases) {
        engine->ply = c.storePly;
        storeTransTable(*engine, 5, ExactScore, c.score, nullptr, false);
        engine->ply = c.probePly;
        EXPECT_EQ(probe(*engine, 5).score, c.expected) << c.score << " stored at ply " << c.storePly;
    }
}

// Window edges (32001, or a bound of 32000 - ply) come back from nodes
// that never looked; stored, they would be read as mates at other plies.
TEST_F(TransTableTest, NoScoreBeyondTheQuickestMatesIsStored) {
    struct Case {
        uint32_t ply;
        BoundKind kind;
        int score;
        bool stored;
    };
    const Case cases[] = {
        {0, LowerBound, 32001, false},
        {0, LowerBound, 32000, false},
        {5, LowerBound, 32000 - 5, false},
        {20, LowerBound, 32000 - 12, false},
        {5, ExactScore, 32000 - 5, false},
        {0, UpperBound, -32001, false},
        {3, UpperBound, -32000 + 4, false},
        {3, ExactScore, -32000 + 3, false},
        // A mate in one, being mated after one's own move, and bounds that
        // only say what every position has (true, kept as they are).
        {5, LowerBound, 32000 - 6, true},
        {5, UpperBound, -32000 + 7, true},
        {2, UpperBound, 32000 - 1, true},
        {3, LowerBound, -32001, true},
        {0, LowerBound, 100, true},
    };
    for (const Case& c : cases) {
        resizeTransTable(*engine, 32);
        engine->ply = c.ply;
        storeTransTable(*engine, 5, c.kind, c.score, nullptr, false);
        Probe result = probe(*engine, 5);
        EXPECT_EQ(result.kind, c.stored ? c.kind : NoBound) << c.score << " at ply " << c.ply;
        if (c.stored) {
            EXPECT_EQ(result.score, c.score) << c.score << " at ply " << c.ply;
        }
    }
}

TEST_F(TransTableTest, AStoppedSearchStoresNothing) {
    Move knight = coordinates(*engine, "g8f6");
    engine->stopRequested = true;
    storeTransTable(*engine, 5, LowerBound, 40, &knight, false);
    EXPECT_EQ(probe(*engine, 1).kind, NoBound);
    EXPECT_EQ(probe(*engine, 1).move.from, NoSquare);
}

TEST_F(TransTableTest, SidePawnsCastlingAndEnPassantMustAllMatch) {
    // Same placement, so the same key and pawn key, but other rights.
    const char* const variants[] = {
        "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b Kkq - 3 3",
        "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b - - 3 3",
        "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 3 3",
    };
    Move knight = coordinates(*engine, "g8f6");
    storeTransTable(*engine, 4, ExactScore, 12, &knight, false);
    for (const char* fen : variants) {
        ASSERT_TRUE(setPosition(*engine, fen));
        EXPECT_EQ(probe(*engine, 1).kind, NoBound) << fen;
    }
    ASSERT_TRUE(setPosition(*engine, Italian));
    EXPECT_EQ(probe(*engine, 4).kind, ExactScore);

    // The other rights find the entry as their own and overwrite it.
    ASSERT_TRUE(setPosition(*engine, variants[1]));
    storeTransTable(*engine, 4, ExactScore, 99, nullptr, false);
    EXPECT_EQ(probe(*engine, 4).score, 99);
    ASSERT_TRUE(setPosition(*engine, Italian));
    EXPECT_EQ(probe(*engine, 1).kind, NoBound);
}

TEST_F(TransTableTest, EnPassantSquareIsPartOfTheEntry) {
    ASSERT_TRUE(setPosition(*engine, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2"));
    storeTransTable(*engine, 2, ExactScore, 70, nullptr, false);
    ASSERT_TRUE(setPosition(*engine, "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 2"));
    EXPECT_EQ(probe(*engine, 2).kind, NoBound);
}

// With only two entries every position shares one bucket, which shows the
// replacement order: empty entries, then entries of earlier searches, the
// shallower first, then the shallower of the current search.
TEST_F(TransTableTest, ReplacementPrefersOldThenShallowEntries) {
    engine->transTable.entryCount = 2;
    engine->transTable.indexMultiplier = remainderMultiplier(2);
    const char* const positions[] = {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "4k3/8/8/8/8/8/8/1R2K3 w - - 0 1",
                                     "4k3/8/8/8/8/8/8/2R1K3 w - - 0 1", "4k3/8/8/8/8/8/8/3RK3 w - - 0 1",
                                     "4k3/8/8/8/8/8/8/4K2R w - - 0 1"};
    auto storeAt = [&](int index, int depth) {
        ASSERT_TRUE(placeSearchBoard(*engine, positions[index]));
        storeTransTable(*engine, depth, ExactScore, index, nullptr, false);
    };
    auto present = [&](int index) {
        EXPECT_TRUE(placeSearchBoard(*engine, positions[index]));
        return probe(*engine, 1).kind == ExactScore;
    };
    engine->hashAge = 7;
    storeAt(0, 5);
    storeAt(1, 3);
    storeAt(2, 4);  // same age: the shallower (1) goes
    EXPECT_TRUE(present(0));
    EXPECT_FALSE(present(1));
    EXPECT_TRUE(present(2));

    engine->hashAge = 8;
    storeAt(3, 1);  // the shallower of an earlier search (2) goes
    EXPECT_TRUE(present(0));
    EXPECT_FALSE(present(2));
    storeAt(4, 2);  // the deeper is now the only old one: it goes
    EXPECT_FALSE(present(0));
    EXPECT_TRUE(present(3));
    EXPECT_TRUE(present(4));
}

TEST(PackMove, PacksSquaresAndPromotionType) {
    Move move{};
    move.from = 52;
    move.to = 60;
    move.promotion = Queen;
    EXPECT_EQ(packMove(move), (52 << 10) | (60 << 4) | Queen);
    move.promotion = Empty;
    EXPECT_EQ(packMove(move) & 15, 7);
}

// The table index must be the plain remainder, or the same key would find
// another bucket than it always has: over the table sizes the engine makes
// (even entry counts, the largest 0xFFFFFFFE) and keys from both ends.
TEST(TableIndex, RemainderWithoutDivisionIsTheRemainder) {
    const uint32_t divisors[] = {2, 4, 6, 65536, 1048576, 1000000, 174762, 0x7FFFFFFE, 0xFFFFFFFE};
    uint32_t key = 0x9E3779B9u;
    for (uint32_t divisor : divisors) {
        const uint64_t multiplier = remainderMultiplier(divisor);
        for (uint32_t n : {0u, 1u, divisor - 1, divisor, divisor + 1, 0xFFFFFFFFu, 0xFFFFFFFEu})
            EXPECT_EQ(fastRemainder(n, divisor, multiplier), n % divisor) << n << " % " << divisor;
        for (int i = 0; i < 100000; ++i) {
            key = key * 1664525u + 1013904223u;
            ASSERT_EQ(fastRemainder(key, divisor, multiplier), key % divisor) << key << " % " << divisor;
        }
    }
}

// The frame both tables share must size by the entry's own size, not by the
// 16 bytes both happen to have: an entry of 24 bytes, sizes that leave an odd
// count or a remainder, and the start on a cache line with every byte zero.
TEST(HashTableFrame, SizesAlignsAndClearsForAnyEntrySize) {
    struct WideEntry {
        uint64_t words[3];
    };
    struct Case {
        uint64_t kilobytes;
        uint32_t entries;
    };
    const Case cases[] = {{1, 42}, {3, 128}, {0, 0}, {2048, 87380}};
    HashTable<WideEntry> table{0, 0, nullptr, nullptr};
    for (const Case& c : cases) {
        resizeHashTable(table, c.kilobytes);
        ASSERT_EQ(table.entryCount, c.entries) << c.kilobytes << " KB";
        if (c.entries == 0) {
            EXPECT_EQ(table.entries, nullptr);
            continue;
        }
        EXPECT_EQ(reinterpret_cast<uintptr_t>(table.entries) % 64, 0u);
        const WideEntry& last = table.entries[c.entries - 1];
        EXPECT_EQ(last.words[0] | last.words[1] | last.words[2], 0u);
        EXPECT_LT(hashSlot(table, 0xFFFFFFFFu), c.entries);
        table.entries[c.entries - 1].words[2] = 1;  // the next size must start clear again
    }
    resizeHashTable(table, 0);
}
