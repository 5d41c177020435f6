// The search as the driver uses it: mates found, the iteration lines, no
// legal move, a search without a table, reproducible node counts.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "movegen/movegen.h"
#include "search/search.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/stdout_capture.h"

using namespace enginetest;

namespace {

// Runs whole searches and judges them by the returned score, the root list, the node count and the
// captured console lines. The search helper generates the legal moves, lets searchPosition work on
// that list and takes its first entry as the chosen move. Where the output matters, a test sets
// postThinking and opens a StdoutCapture before searching, then splits the text with linesOf and
// reads the marker field with markerOf. A ">>>" marker stands for one completed iteration, so
// counting them tells how deep a search got.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The console marker field of a thinking line.
std::string markerOf(const std::string& line) { return line.size() > 7 ? line.substr(4, 3) : ""; }

struct Outcome {
    int score;
    std::string move;
    uint64_t nodes;
};

Outcome search(SearchEngine& engine) {
    MoveList list;
    generateMoves(engine.searchBoard, &list, AllPieceTypes, GenAll, true);
    // The list may be read only after this call, which puts the best move first; before it, entry
    // 0 is just the first move generated.
    int score = searchPosition(engine, &list);
    return {score, list.count ? movetest::coordinateText(list.moves[0]) : "", engine.nodeCount};
}

}  // namespace

// A mate scores 32000 less the number of plies to it, seen from the side to move, so the cases
// with Black to move expect positive scores too. 32000 - 3 is a mate on the third ply: own move,
// reply, mating move.
TEST(Search, FindsMates) {
    struct Case {
        const char* fen;
        uint32_t depth;
        int score;
        const char* move;  // "" when more than one move mates as fast
    };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 4, 32000 - 1, "a1a8"},
        {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", 4, 32000 - 1, "a8a1"},
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 5, 32000 - 3, ""},
        {"7r/8/8/8/8/2k5/8/K7 b - - 0 1", 5, 32000 - 3, ""},
    };
    for (const Case& c : cases) {
        EnginePtr engine = makeUntimedEngine(c.depth);
        ASSERT_TRUE(setPosition(*engine, c.fen));
        Outcome outcome = search(*engine);
        EXPECT_EQ(outcome.score, c.score) << c.fen;
        if (*c.move) {
            EXPECT_EQ(outcome.move, c.move) << c.fen;
        }
        // The principal variation plays out to the mate.
        Board& board = engine->searchBoard;
        uint32_t length = engine->pvTable[0].length;
        // Turns the score back into plies: 31997 gives 3, and that many moves of the principal
        // variation must end in checkmate.
        int mateIn = 32000 - (c.score > 0 ? c.score : -c.score);
        ASSERT_GE(length, uint32_t(mateIn)) << c.fen;
        // The moves are copied out because they are played and later taken back on the engine's
        // own search board.
        std::vector<Move> line(engine->pvTable[0].moves, engine->pvTable[0].moves + mateIn);
        for (Move& move : line) {
            // Legality is tested before each move is made, so a broken variation ends the test
            // instead of being played.
            ASSERT_TRUE(isLegalMove(board, move)) << c.fen;
            makeMove(board, move);
        }
        EXPECT_TRUE(isCheckmate(board)) << c.fen;
        // The moves are taken back last first, as each one can only be undone from the position it
        // led to.
        for (auto it = line.rbegin(); it != line.rend(); ++it) unmakeMove(board, *it);
    }
}

TEST(Search, NoLegalMoveReturnsAtOnceWithoutOutput) {
    struct Case {
        const char* fen;
        int score;
    };
    // On b7 the queen is guarded by its king and gives mate, a loss at ply 0 and so the full
    // -32000. On c7 it gives no check but covers a7, b7 and b8, which is stalemate and scores 0.
    const Case cases[] = {{"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", -32000}, {"k7/2Q5/8/8/8/8/8/K7 b - - 0 1", 0}};
    for (const Case& c : cases) {
        EnginePtr engine = makeUntimedEngine(5);
        engine->postThinking = true;
        ASSERT_TRUE(setPosition(*engine, c.fen));
        StdoutCapture capture;
        // The move list is optional: a null pointer is accepted here and in the depth-one test.
        int score = searchPosition(*engine, nullptr);
        EXPECT_EQ(capture.finish(), "") << c.fen;
        EXPECT_EQ(score, c.score) << c.fen;
        EXPECT_EQ(engine->pvTable[0].length, 0u) << c.fen;
        EXPECT_EQ(engine->nodeCount, 0u) << c.fen;
    }
}

TEST(Search, DepthOneIsOneIterationWithTheWidestWindow) {
    EnginePtr engine = makeUntimedEngine(1);
    engine->postThinking = true;
    StdoutCapture capture;
    searchPosition(*engine, nullptr);
    std::vector<std::string> lines = linesOf(capture.finish());
    ASSERT_FALSE(lines.empty());
    int completed = 0;
    for (const std::string& line : lines) {
        // The depth fills the first four characters, which puts the marker at index 4, where
        // markerOf cuts it out.
        EXPECT_EQ(line.substr(0, 4), "  1 ") << line;
        EXPECT_NE(markerOf(line), "++ ") << line;
        EXPECT_NE(markerOf(line), "-- ") << line;
        if (markerOf(line) == ">>>") ++completed;
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(markerOf(lines.back()), ">>>");
}

TEST(Search, ASingleLegalMoveStillDeepens) {
    EnginePtr engine = makeUntimedEngine(4);
    engine->postThinking = true;
    // The rook on b1 covers b7 and b8, leaving a7 as the king's only square.
    ASSERT_TRUE(setPosition(*engine, "k7/8/8/8/8/8/8/KR6 b - - 0 1"));
    StdoutCapture capture;
    Outcome outcome = search(*engine);
    int completed = 0;
    for (const std::string& line : linesOf(capture.finish()))
        if (markerOf(line) == ">>>") ++completed;
    // Every depth from 1 to 4 must complete, so a forced move may not end the search early.
    EXPECT_EQ(completed, 4);
    EXPECT_EQ(outcome.move, "a8a7");
}

TEST(Search, RunsWithoutATranspositionTable) {
    EnginePtr engine = makeUntimedEngine(5);
    engine->postThinking = true;
    // Size 0 takes the table away, and it has to happen before the search.
    resizeTransTable(*engine, 0);
    StdoutCapture capture;
    Outcome outcome = search(*engine);
    std::vector<std::string> lines = linesOf(capture.finish());
    int completed = 0;
    for (const std::string& line : lines)
        if (markerOf(line) == ">>>") ++completed;
    EXPECT_EQ(completed, 5);
    EXPECT_FALSE(outcome.move.empty());
    // The line must run past its first move even with no table to take a continuation from.
    EXPECT_GT(engine->pvTable[0].length, 1u);

    ASSERT_TRUE(setPosition(*engine, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"));
    engine->maxDepth = 3;
    // postThinking is still on from the first search, so this capture keeps the second one's lines
    // off the console.
    StdoutCapture quiet;
    EXPECT_EQ(search(*engine).score, 32000 - 1);
}

// Killers, history counters, principal variation and ply must not leak
// from one search into the next; without a table nothing else carries over.
TEST(Search, TheSameSearchAfterANewGameGivesTheSameResult) {
    const char* const fen = "r1bqk2r/pp2bppp/2nppn2/8/3NP3/2N1B3/PPP1BPPP/R2QK2R w KQkq - 2 8";
    EnginePtr engine = makeUntimedEngine(6);
    // With the table gone, a difference in node counts points to state the engine kept elsewhere.
    resizeTransTable(*engine, 0);
    ASSERT_TRUE(setPosition(*engine, fen));
    Outcome first = search(*engine);
    ASSERT_TRUE(setPosition(*engine, "8/5pk1/6p1/8/3R4/6P1/r4PK1/8 w - - 0 1"));
    // An unrelated rook ending is searched in between so that leftovers from it would disturb the
    // second run.
    search(*engine);
    ASSERT_TRUE(setPosition(*engine, fen));
    Outcome second = search(*engine);
    EXPECT_EQ(first.nodes, second.nodes);
    EXPECT_EQ(first.move, second.move);
    EXPECT_EQ(first.score, second.score);

    // With a table, a fresh table gives the node count of a fresh engine.
    EnginePtr fresh = makeUntimedEngine(6);
    ASSERT_TRUE(setPosition(*fresh, fen));
    Outcome reference = search(*fresh);
    // Both tables are set up anew, so the engine starts this search as the fresh one did, although
    // it has three searches behind it.
    resizeTransTable(*engine, 32);
    resizePawnTable(*engine, 1);
    ASSERT_TRUE(setPosition(*engine, fen));
    Outcome again = search(*engine);
    EXPECT_EQ(again.nodes, reference.nodes);
    EXPECT_EQ(again.move, reference.move);
}

TEST(Search, ThinkingLinesHaveTheConsoleLayout) {
    EnginePtr engine = makeUntimedEngine(5);
    engine->postThinking = true;
    ASSERT_TRUE(setPosition(*engine, "r1bqk2r/pp2bppp/2nppn2/8/3NP3/2N1B3/PPP1BPPP/R2QK2R b KQkq - 2 8"));
    StdoutCapture capture;
    search(*engine);
    std::vector<std::string> lines = linesOf(capture.finish());
    ASSERT_GE(lines.size(), 5u);
    // depth, marker, signed score, milliseconds, nodes, then the moves.
    const std::regex layout(
        R"(^ [ \d]\d (>>>|\+\+ |-- |   ) [ +-]{0,5}[+-]\d+ [ \d]{4}\d [ \d]{8}\d  8\.\.\.\S+( \d+\.\S+ \S+)*( \d+\.\S+)?( <illegal>)?$)");
    // Black is to move at move 8, so the moves open with "8..." and go on in numbered pairs such
    // as "9." with White's move and the reply; the last pair may lack its reply.
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, layout)) << line;
}

// The node limit is looked at with the clock, once per 1024 nodes, and only
// after the input has been polled, so a search bounded to its first poll
// still reads a waiting command.
TEST(Search, StopsAtTheNodeLimitAfterPollingInput) {
    const char* const fen = "r1bqk2r/pp2bppp/2nppn2/8/3NP3/2N1B3/PPP1BPPP/R2QK2R w KQkq - 2 8";
    EnginePtr engine = makeUntimedEngine(30);
    ASSERT_TRUE(setPosition(*engine, fen));
    static int polls;
    // A static keeps its value between runs of the test, so it is cleared before use and again
    // before the second search.
    polls = 0;
    engine->pollCallback = [](SearchEngine&, intptr_t) {
        ++polls;
        // Returning false lets the search go on.
        return false;
    };
    engine->nodeLimit = 1024;
    Outcome bounded = search(*engine);
    EXPECT_GE(bounded.nodes, 1024u);
    // The limit is already met at the first check, at 1024 nodes, so the search must end before a
    // second check at 2048.
    EXPECT_LT(bounded.nodes, 2048u);
    EXPECT_EQ(polls, 1);
    EXPECT_FALSE(bounded.move.empty());

    engine->nodeLimit = 5000;
    polls = 0;
    Outcome later = search(*engine);
    EXPECT_GE(later.nodes, 5000u);
    EXPECT_LT(later.nodes, 5000u + 1024u);
    // Checks fall at 1024, 2048, 3072, 4096 and 5120 nodes; the fifth is the first to find 5000
    // reached. This also needs the node count to start again from zero with each search.
    EXPECT_EQ(polls, 5);
}

// An analysis left running for hours counts past 2^32 nodes: the count, the
// thinking lines and the node limit go on from there, and no root move's
// ordering score turns negative. The poll makes the jump of hours at once.
TEST(Search, CountsPastFourBillionNodes) {
    constexpr uint64_t Jump = uint64_t(1) << 32;
    EnginePtr engine = makeUntimedEngine(30);
    engine->postThinking = true;
    ASSERT_TRUE(setPosition(*engine, "r1bqk2r/pp2bppp/2nppn2/8/3NP3/2N1B3/PPP1BPPP/R2QK2R w KQkq - 2 8"));
    engine->pollCallback = [](SearchEngine& searching, intptr_t) {
        // The condition lets the jump happen once: after the first poll the count is already above
        // Jump, and later polls leave it alone.
        if (searching.nodeCount < Jump) searching.nodeCount += Jump;
        return false;
    };
    // The limit lies past the jump, which leaves roughly 200000 real nodes to search and print
    // lines for.
    engine->nodeLimit = Jump + 200000;
    // The list is kept here instead of inside the search helper because the scores of all root
    // moves are read at the end.
    MoveList list;
    generateMoves(engine->searchBoard, &list, AllPieceTypes, GenAll, true);
    StdoutCapture capture;
    searchPosition(*engine, &list);
    std::vector<std::string> lines = linesOf(capture.finish());
    EXPECT_GE(engine->nodeCount, Jump + 200000);
    EXPECT_LT(engine->nodeCount, Jump + 200000 + 1024);
    ASSERT_FALSE(lines.empty());
    const std::string& last = lines.back();
    std::smatch match;
    // The one captured group is the node field, which follows depth, marker, score and
    // milliseconds.
    ASSERT_TRUE(std::regex_search(last, match, std::regex(R"(^ *\d+ (?:>>>|\+\+ |-- |   ) *[+-]\d+ +\d+ +(\d+)  )")))
        << last;
    EXPECT_GT(std::stoull(match[1]), Jump) << last;
    for (uint32_t i = 0; i < list.count; ++i) EXPECT_GE(list.moves[i].score, 0) << i;
}
