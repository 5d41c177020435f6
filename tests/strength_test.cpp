// Playing at a chosen level: the levels the ratings give, and the moves a
// level chooses: never one that hangs a piece from 1500 up, always the only
// good one, a mate in one at every level, and not always the same move
// where several are about equal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "movegen/movegen.h"
#include "search/search.h"
#include "search/strength.h"
#include "tests/support/engine_fixture.h"

using namespace enginetest;

namespace {

constexpr int PieceValue = 300;
constexpr int Seeds = 20;

EnginePtr quietEngine() {
    EnginePtr engine = makeUntimedEngine();
    engine->postThinking = false;
    return engine;
}

// The move the level plays from the position, with the generator's seed.
std::string chosenMove(SearchEngine& engine, const char* fen, int elo, uint64_t seed) {
    EXPECT_TRUE(setPosition(engine, fen)) << fen;
    MoveList list;
    generateMoves(engine.gameBoard, &list, AllPieceTypes, GenAll, true);
    StrengthRandom random{seed};
    searchAtStrength(engine, list, strengthLevel(elo), random);
    return movetest::coordinateText(list.moves[0]);
}

// What each root move is worth at full strength, searched well beyond any
// level's rescoring depth.
int fullStrengthScore(SearchEngine& judge, const char* fen, const std::string& move) {
    EXPECT_TRUE(setPosition(judge, fen));
    EXPECT_TRUE(play(judge, move)) << move;
    judge.maxDepth = 4;
    return -searchPosition(judge, nullptr);
}

TEST(StrengthLevel, WeakerRatingsSearchLessAndMayErrMore) {
    StrengthLevel previous = strengthLevel(MinStrengthElo);
    for (int elo = MinStrengthElo; elo <= MaxStrengthElo; elo += 25) {
        StrengthLevel level = strengthLevel(elo);
        EXPECT_GE(level.depth, previous.depth) << elo;
        EXPECT_GE(level.nodes, previous.nodes) << elo;
        EXPECT_LE(level.margin, previous.margin) << elo;
        EXPECT_GE(level.depth, 1u) << elo;
        EXPECT_GT(level.margin, 0) << elo;
        // The bound that keeps a piece from being left to the next move.
        if (elo >= 1500) {
            EXPECT_LT(level.margin, PieceValue / 2) << elo;
        }
        previous = level;
    }
}

TEST(StrengthLevel, RatingsOutsideTheRangeGiveItsEnds) {
    const int Outside[][2] = {{0, MinStrengthElo},
                              {-5, MinStrengthElo},
                              {799, MinStrengthElo},
                              {2001, MaxStrengthElo},
                              {100000, MaxStrengthElo}};
    for (const auto& pair : Outside) {
        StrengthLevel got = strengthLevel(pair[0]);
        StrengthLevel end = strengthLevel(pair[1]);
        EXPECT_EQ(got.depth, end.depth) << pair[0];
        EXPECT_EQ(got.nodes, end.nodes) << pair[0];
        EXPECT_EQ(got.margin, end.margin) << pair[0];
    }
}

struct ForcedCase {
    const char* name;
    const char* fen;
    const char* move;
    int lowestElo;
};

// Positions with one move far better than every other.
const ForcedCase ForcedCases[] = {
    {"MateInOne", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "a1a8", MinStrengthElo},
    {"TakeTheHangingQueen", "4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1", "d1d5", MinStrengthElo},
    {"TakeTheLooseBishop", "4k3/8/8/3b4/8/8/3Q4/4K3 w - - 0 1", "d2d5", 1000},
};

TEST(StrengthChoice, PlaysTheOnlyGoodMoveAtEveryLevel) {
    EnginePtr engine = quietEngine();
    for (const ForcedCase& c : ForcedCases)
        for (int elo = c.lowestElo; elo <= 1800; elo += 200)
            for (uint64_t seed = 1; seed <= 10; ++seed)
                EXPECT_EQ(chosenMove(*engine, c.fen, elo, seed), c.move) << c.name << " at " << elo << " seed " << seed;
}

// Positions where many moves leave a piece to be taken: a knight attacked
// by a pawn, and an open game where several captures lose a piece.
const char* const HangingFens[] = {
    "r1bqkbnr/pppp1ppp/2n5/8/1p2P3/2N5/PPPP1PPP/R1BQKBNR w KQkq - 0 4",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r2qkb1r/ppp2ppp/2np1n2/4p3/2B1P1b1/2NP1N2/PPP2PPP/R1BQK2R w KQkq - 1 6",
};

TEST(StrengthChoice, FromFifteenHundredNoMoveHangsAPiece) {
    EnginePtr engine = quietEngine();
    EnginePtr judge = quietEngine();
    for (const char* fen : HangingFens) {
        ASSERT_TRUE(setPosition(*judge, fen));
        MoveList list;
        generateMoves(judge->gameBoard, &list, AllPieceTypes, GenAll, true);
        int best = -InfiniteScore;
        for (uint32_t i = 0; i < list.count; ++i)
            best = std::max(best, fullStrengthScore(*judge, fen, movetest::coordinateText(list.moves[i])));
        std::set<std::string> judged;
        // Higher levels err less and search deeper; the weakest is the test.
        for (int elo : {1500, 1550})
            for (uint64_t seed = 1; seed <= Seeds; ++seed) {
                std::string move = chosenMove(*engine, fen, elo, seed);
                if (!judged.insert(move).second) continue;
                EXPECT_GT(fullStrengthScore(*judge, fen, move), best - PieceValue + 100)
                    << move << " from " << fen << " at " << elo;
            }
    }
}

// Where several moves are about equal, a weaker level does not play one
// of them every time; at the same seed it plays the same move.
TEST(StrengthChoice, VariesAmongNearEqualMovesAndRepeatsWithTheSeed) {
    EnginePtr engine = quietEngine();
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    std::set<std::string> played;
    for (uint64_t seed = 1; seed <= Seeds; ++seed) played.insert(chosenMove(*engine, start, 1200, seed));
    EXPECT_GE(played.size(), 3u);
    EXPECT_EQ(chosenMove(*engine, start, 1200, 7), chosenMove(*engine, start, 1200, 7));
}

// The level's limits apply to its own search only: the engine's own
// depth and node limits are back afterwards, and a node limit of the
// engine's own, tighter than the level's, holds for the choice as well
// (within the one poll interval any node limit may run over).
TEST(StrengthChoice, KeepsTheEngineLimits) {
    const uint32_t Limits[] = {1500, 6000, 30000};
    for (uint32_t limit : Limits) {
        EnginePtr engine = quietEngine();
        engine->maxDepth = 20;
        engine->nodeLimit = limit;
        MoveList list;
        generateMoves(engine->gameBoard, &list, AllPieceTypes, GenAll, true);
        StrengthRandom random{5};
        searchAtStrength(*engine, list, strengthLevel(1700), random);
        EXPECT_LE(engine->nodeCount, limit + PollInterval) << limit;
        EXPECT_EQ(engine->maxDepth, 20u);
        EXPECT_EQ(engine->nodeLimit, limit);
    }
}

TEST(StrengthRandom, ZeroStateStillRunsAndStatesDiffer) {
    StrengthRandom zero{0};
    StrengthRandom one{1};
    std::set<uint32_t> seen;
    for (int i = 0; i < 100; ++i) seen.insert(nextRandom(zero));
    EXPECT_GT(seen.size(), 95u);
    EXPECT_NE(nextRandom(one), nextRandom(zero));
}

}  // namespace
