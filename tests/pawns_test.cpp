// Pawn structure: hand-computed scores and passed-pawn masks, the storm
// scores, pawns that outrun the king in pawn endings, and the cache.
#include <gtest/gtest.h>

#include <cstring>

#include "eval/eval.h"
#include "search/engine.h"
#include "tests/support/engine_fixture.h"

namespace {

struct PawnCase {
    const char* name;
    const char* fen;
    int pawnScore;
    unsigned passedWhite;
    unsigned passedBlack;
};

class PawnsTest : public ::testing::Test {
protected:
    enginetest::EnginePtr engine = enginetest::makeEngine();

    PawnInfo pawnsOf(const char* fen) {
        EXPECT_TRUE(enginetest::setPosition(*engine, fen)) << fen;
        PawnInfo info;
        evaluatePawns(engine->searchBoard, engine->pawnTable, info);
        return info;
    }

    PawnInfo& entryFor(const Board& board) {
        return engine->pawnTable.entries[board.pawnKey % engine->pawnTable.entryCount];
    }
};

// Rooks on both sides keep these out of the pawn-ending rules.
TEST_F(PawnsTest, StructureScores) {
    const PawnCase cases[] = {
        // e4 and d5 are isolated and open (-24 each) and block each other.
        {"e4 against d5: neither passed", "r3k3/8/8/3p4/4P3/8/8/R3K3 w - - 0 1", 0, 0, 0},
        // e4: 8 - 24 + 3*25/4; d3: 16 - 24 + 3*80/4.
        {"e4 against d3: both passed", "r3k3/8/8/8/4P3/3p4/8/R3K3 w - - 0 1", 2 - 52, 1u << 4, 1u << 3},
        // c2 c3: 3 - 16 doubled - 32 isolated - 16 open + 3*15/4; h7: -24 + 10*3/4*3/4.
        {"isolated doubled pawns on a half-open file", "r3k3/7p/8/8/8/2P5/2P5/R3K3 w - - 0 1", -50 + 19, 1u << 2,
         1u << 7},
        // c2 beside an empty b-file counts as supported (15), and is backward
        // (-20); d4 passed 25; PST 8. Black h7 -19.
        {"second-rank pawn beside an empty file is supported", "r3k3/7p/8/8/3P4/8/2P5/R3K3 w - - 0 1", 28 + 19,
         (1u << 2) | (1u << 3), 1u << 7},
        // d3 behind c4 and e4 is backward on a file with an enemy pawn (-10).
        {"backward pawn facing an enemy pawn", "r3k3/8/8/3p4/2P1P3/3P4/8/R3K3 w - - 0 1", 8 - (-8), 0, 0},
        // Without d5 the d3 pawn is backward on an open file (-20) and all
        // three are passed, c4 and e4 supported by d3 (3*25/2).
        {"backward pawn on an open file", "r3k3/8/8/8/2P1P3/3P4/8/R3K3 w - - 0 1", 18 + 37 - 20 + 15 + 37, 0x1c, 0},
    };
    for (const PawnCase& c : cases) {
        PawnInfo info = pawnsOf(c.fen);
        EXPECT_EQ(c.pawnScore, info.pawnScore) << c.name;
        EXPECT_EQ(c.passedWhite, info.passedFilesWhite) << c.name;
        EXPECT_EQ(c.passedBlack, info.passedFilesBlack) << c.name;
    }
}

TEST_F(PawnsTest, NoPawnsGiveAnEmptyResult) {
    PawnInfo info = pawnsOf("r3k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_EQ(0u, info.pawnKey);
    EXPECT_EQ(0u, info.check);
    EXPECT_EQ(0, info.pawnScore);
    EXPECT_EQ(0, info.stormWhiteQueenside);
    EXPECT_EQ(0, info.stormWhiteKingside);
    EXPECT_EQ(0, info.passedFilesWhite);
    EXPECT_EQ(0, info.passedFilesBlack);
}

TEST_F(PawnsTest, StormScoresAndVerificationWord) {
    // White's f2 g2 h2 shelter a king on the king side (+36 read mirrored)
    // and would storm nothing from the queen side (-36); Black's a7 is +12
    // as shelter for a queen-side king, -12 mirrored.
    PawnInfo info = pawnsOf("r3k3/p7/8/8/8/8/5PPP/R3K3 w - - 0 1");
    EXPECT_EQ(-36 + 12, info.stormWhiteQueenside);
    EXPECT_EQ(36 - 12, info.stormWhiteKingside);
    EXPECT_EQ(35 + 19, info.pawnScore);  // f2 supported by the empty e-file, h2 by the edge slot
    EXPECT_EQ(0xe0, info.passedFilesWhite);
    // g2 is light, f2 and h2 dark; a7 is dark.
    EXPECT_EQ(1u << 12 | 1u << 8 | 3u << 4 | 1u, info.check);
}

// King and pawn against king: the pawn that outruns the king to its
// queening square is worth 500 more, if it has reached its third rank.
TEST_F(PawnsTest, PawnEndingRace) {
    const PawnCase cases[] = {
        {"e3 outruns a king on a1", "8/8/8/8/8/4P3/8/k6K w - - 0 1", -9 + 500, 1u << 4, 0},
        {"e2 outruns it too but gains nothing", "8/8/8/8/8/8/4P3/k6K w - - 0 1", -21, 1u << 4, 0},
        {"a king on e5 catches e3", "8/8/8/4k3/8/4P3/8/7K w - - 0 1", -9, 1u << 4, 0},
        {"a king on a2 is one step short with White to move", "8/8/8/8/8/4P3/k7/7K w - - 0 1", -9 + 500, 1u << 4, 0},
        {"and in time with Black to move", "8/8/8/8/8/4P3/k7/7K b - - 0 1", -9, 1u << 4, 0},
        {"black pawn e6 against a king on h8", "7K/8/4p3/8/8/8/8/7k b - - 0 1", 9 - 500, 0, 1u << 4},
    };
    for (const PawnCase& c : cases) {
        PawnInfo info = pawnsOf(c.fen);
        EXPECT_EQ(c.pawnScore, info.pawnScore) << c.name;
        EXPECT_EQ(c.passedWhite, info.passedFilesWhite) << c.name;
        EXPECT_EQ(c.passedBlack, info.passedFilesBlack) << c.name;
    }
}

TEST_F(PawnsTest, SecondProbeOfAStructureComesFromTheTable) {
    PawnInfo first = pawnsOf("r3k3/7p/8/8/8/2P5/2P5/R3K3 w - - 0 1");
    PawnInfo& entry = entryFor(engine->searchBoard);
    EXPECT_EQ(first.pawnKey, entry.pawnKey);
    EXPECT_EQ(first.check, entry.check);
    EXPECT_EQ(first.pawnScore, entry.pawnScore);
    // Marked, the entry shows that the second probe read it.
    entry.pawnScore = 1234;
    PawnInfo second;
    evaluatePawns(engine->searchBoard, engine->pawnTable, second);
    EXPECT_EQ(1234, second.pawnScore);
    // The same pawns behind other pieces share the entry.
    EXPECT_EQ(1234, pawnsOf("4k3/7p/8/8/8/2P5/2P5/3QK3 w - - 0 1").pawnScore);
    // A stale entry whose verification word differs is recomputed.
    entry.check ^= 1;
    EXPECT_EQ(-31, pawnsOf("r3k3/7p/8/8/8/2P5/2P5/R3K3 w - - 0 1").pawnScore);
}

TEST_F(PawnsTest, PawnEndingsBypassTheTable) {
    const char* fen = "8/8/8/8/8/4P3/k7/7K w - - 0 1";
    PawnInfo first = pawnsOf(fen);
    PawnInfo& entry = entryFor(engine->searchBoard);
    EXPECT_EQ(0u, entry.pawnKey);
    // Even a matching entry is not read: the kings decide the race.
    entry = first;
    entry.pawnScore = 1234;
    EXPECT_EQ(first.pawnScore, pawnsOf(fen).pawnScore);
    EXPECT_EQ(1234, entry.pawnScore);
}

// With pawnhash=0 the table has no entries: nothing is read or written and
// the results are those of a real table.
TEST_F(PawnsTest, TableWithoutEntriesGivesTheSameResults) {
    const char* fens[] = {
        "r3k3/7p/8/8/8/2P5/2P5/R3K3 w - - 0 1",
        "r1bqkb1r/pp3ppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQK2R w KQkq - 0 1",
        "8/8/8/8/8/4P3/k7/7K w - - 0 1",
    };
    auto bare = enginetest::makeEngine();
    resizePawnTable(*bare, 0);
    ASSERT_EQ(0u, bare->pawnTable.entryCount);
    for (const char* fen : fens) {
        ASSERT_TRUE(enginetest::setPosition(*engine, fen));
        ASSERT_TRUE(enginetest::setPosition(*bare, fen));
        for (int probe = 0; probe < 2; ++probe) {
            PawnInfo withTable, without;
            evaluatePawns(engine->searchBoard, engine->pawnTable, withTable);
            evaluatePawns(bare->searchBoard, bare->pawnTable, without);
            EXPECT_EQ(0, std::memcmp(&withTable, &without, sizeof(PawnInfo))) << fen;
            EXPECT_EQ(evaluate(engine->searchBoard, engine->pawnTable, -32001, 32001),
                      evaluate(bare->searchBoard, bare->pawnTable, -32001, 32001))
                << fen;
        }
    }
}

}  // namespace
