// The search over several root lines: the best line is the plain search's,
// the lines are distinct legal moves ordered by score, there are never more
// than the legal moves, each finished iteration prints them together, a
// stop leaves the move at the front of the list named by the line kept,
// and the deepest ply counted does not change what the search does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "movegen/movegen.h"
#include "search/search.h"
#include "tests/support/engine_fixture.h"

using namespace enginetest;

namespace {

struct Printed {
    int depth;
    int score;
    uint32_t line;
    std::string marker;
    std::string move;
};

std::vector<Printed>* printedLines = nullptr;

void recordLine(SearchEngine& engine, int depth, int score, const char* marker) {
    std::string move = engine.pvTable[0].length > 0 ? movetest::coordinateText(engine.pvTable[0].moves[0]) : "";
    printedLines->push_back(Printed{depth, score, engine.thinkingLine, marker, move});
}

struct Searched {
    MoveList list;
    int score;
    uint32_t nodes;
};

Searched searchLinesOf(SearchEngine& engine, const char* fen, uint32_t depth, uint32_t lines) {
    EXPECT_TRUE(setPosition(engine, fen)) << fen;
    engine.maxDepth = depth;
    engine.multiPv = lines;
    Searched searched;
    generateMoves(engine.searchBoard, &searched.list, AllPieceTypes, GenAll, true);
    searched.score = searchPosition(engine, &searched.list);
    searched.nodes = engine.nodeCount;
    return searched;
}

const char* const Positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bq1rk1/ppp2ppp/2n5/2bpP3/3Nn3/2P5/PP3PPP/RNBQKB1R w KQ - 1 8",
    "6k1/5pp1/7p/8/8/1q5P/5PP1/3Q2K1 w - - 0 1",  // a queen to win at once
    "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1",       // Ra8 mates
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
};

// The completed iterations' lines, or with several lines the best of each.
std::vector<Printed> bestLines(SearchEngine& engine, const char* fen, uint32_t depth, uint32_t lines,
                               Searched& searched) {
    std::vector<Printed> printed;
    printedLines = &printed;
    engine.postThinking = true;
    engine.thinkingCallback = recordLine;
    searched = searchLinesOf(engine, fen, depth, lines);
    printedLines = nullptr;
    std::vector<Printed> best;
    for (const Printed& line : printed)
        if (line.marker == ">>>" && line.line <= 1) best.push_back(line);
    return best;
}

}  // namespace

// Each iteration begins as the plain search's own, so the best line is
// the plain search's move and score at every depth, however the searches
// for the other lines fill the tables.
TEST(MultiPvSearch, BestLineIsThePlainSearchsAndTheOthersFollowInOrder) {
    for (const char* fen : Positions) {
        EnginePtr plainEngine = makeUntimedEngine();
        Searched plain;
        std::vector<Printed> plainBest = bestLines(*plainEngine, fen, 7, 1, plain);
        EnginePtr engine = makeUntimedEngine();
        Searched lines;
        std::vector<Printed> linesBest = bestLines(*engine, fen, 7, 4, lines);
        ASSERT_EQ(linesBest.size(), plainBest.size()) << fen;
        for (size_t i = 0; i < plainBest.size(); ++i) {
            EXPECT_EQ(linesBest[i].score, plainBest[i].score) << fen << " depth " << i + 1;
            EXPECT_EQ(linesBest[i].move, plainBest[i].move) << fen << " depth " << i + 1;
        }

        EXPECT_EQ(movetest::coordinateText(lines.list.moves[0]), movetest::coordinateText(plain.list.moves[0])) << fen;
        EXPECT_EQ(lines.score, plain.score) << fen;
        EXPECT_GT(lines.nodes, plain.nodes) << fen;
        const RootLines& found = engine->rootLines;
        ASSERT_EQ(found.count, 4u) << fen;
        EXPECT_EQ(found.scores[0], lines.score) << fen;
        std::vector<std::string> seen;
        for (uint32_t k = 0; k < found.count; ++k) {
            ASSERT_GT(found.rows[k].length, 0u) << fen;
            Move first = found.rows[k].moves[0];
            EXPECT_TRUE(isLegalMove(engine->searchBoard, first)) << fen;
            std::string text = movetest::coordinateText(first);
            for (const std::string& earlier : seen) EXPECT_NE(text, earlier) << fen;
            seen.push_back(text);
            if (k > 0) {
                EXPECT_LE(found.scores[k], found.scores[k - 1]) << fen << " line " << k + 1;
            }
        }
        // Row 0 names the move to be played, for the reply to ponder on.
        EXPECT_EQ(movetest::coordinateText(engine->pvTable[0].moves[0]), seen[0]) << fen;
    }
}

// Lines that are the only legal moves; one legal move is the plain search.
TEST(MultiPvSearch, NeverMoreLinesThanLegalMoves) {
    struct Case {
        const char* fen;
        uint32_t lines;
    };
    const Case cases[] = {
        {"k7/8/8/8/8/8/8/K6R b - - 0 1", 3},  // a7, b7 and b8
        {"k7/8/8/8/8/8/8/KR6 b - - 0 1", 0},  // a8a7 alone
    };
    for (const Case& c : cases) {
        EnginePtr engine = makeUntimedEngine();
        Searched searched = searchLinesOf(*engine, c.fen, 4, 16);
        EXPECT_EQ(engine->rootLines.count, c.lines) << c.fen;
        EXPECT_EQ(engine->rootLines.count, c.lines == 0 ? 0u : searched.list.count) << c.fen;
    }
}

TEST(MultiPvSearch, EachIterationPrintsItsLinesTogetherBestFirst) {
    std::vector<Printed> printed;
    printedLines = &printed;
    EnginePtr engine = makeUntimedEngine();
    engine->postThinking = true;
    engine->thinkingCallback = recordLine;
    searchLinesOf(*engine, Positions[2], 5, 3);
    printedLines = nullptr;

    ASSERT_EQ(printed.size(), 15u);
    for (size_t i = 0; i < printed.size(); ++i) {
        EXPECT_EQ(printed[i].depth, int(i / 3) + 1);
        EXPECT_EQ(printed[i].line, i % 3 + 1);
        // A line after the best that scored above it is shown at the best
        // line's score, as a bound.
        const Printed& best = printed[i - i % 3];
        EXPECT_TRUE(printed[i].marker == ">>>" || (i % 3 > 0 && printed[i].marker == "++")) << printed[i].marker;
        if (printed[i].marker == "++") {
            EXPECT_EQ(printed[i].score, best.score);
        }
        if (i % 3 > 0) {
            EXPECT_LE(printed[i].score, printed[i - 1].score);
        }
    }
    EXPECT_EQ(engine->thinkingLine, 0u);
}

// A stop in the middle of an iteration leaves the list's first move and
// row 0 in agreement, whichever line was being searched.
TEST(MultiPvSearch, AStopKeepsTheBestLineAndItsMove) {
    for (uint32_t limit : {3000u, 20000u, 60000u, 150000u}) {
        EnginePtr engine = makeUntimedEngine();
        engine->nodeLimit = limit;
        Searched searched = searchLinesOf(*engine, Positions[1], 30, 4);
        ASSERT_GT(engine->pvTable[0].length, 0u) << limit;
        EXPECT_EQ(movetest::coordinateText(engine->pvTable[0].moves[0]),
                  movetest::coordinateText(searched.list.moves[0]))
            << limit;
        EXPECT_GT(searched.score, -MateValue) << limit;
    }
}

// The deepest ply is counted, reaches past the nominal depth where
// captures and checks are followed, and starts again with every search.
TEST(MultiPvSearch, SelectiveDepthIsCountedPerSearch) {
    EnginePtr engine = makeUntimedEngine();
    searchLinesOf(*engine, Positions[2], 6, 1);
    EXPECT_GT(engine->selDepth, 6u);
    EXPECT_LT(engine->selDepth, uint32_t(MaxPly));
    searchLinesOf(*engine, Positions[5], 1, 1);
    EXPECT_LE(engine->selDepth, 3u);
}

// The empty tables of a new engine and the emptied tables of a used one
// give the same search.
TEST(MultiPvSearch, ClearedTablesRepeatTheSearch) {
    EnginePtr fresh = makeUntimedEngine();
    Searched first = searchLinesOf(*fresh, Positions[2], 7, 1);
    Searched again = searchLinesOf(*fresh, Positions[2], 7, 1);
    EXPECT_NE(again.nodes, first.nodes);  // the table remembered the first
    clearTables(*fresh);
    Searched cleared = searchLinesOf(*fresh, Positions[2], 7, 1);
    EXPECT_EQ(cleared.nodes, first.nodes);
}
