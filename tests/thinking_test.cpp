// The thinking line, exactly: both layouts, move numbers, the illegal-move
// guard, the quiet start in interface mode and the copy to the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "search/search.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/stdout_capture.h"

using namespace enginetest;

namespace {

// Puts a hand-made principal variation and a fixed node count into the engine and calls
// printThinking directly, so no search runs and the exact text is known. The test framework builds
// a new fixture, and so a new engine, for each test.
class ThinkingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine->postThinking = true;
        engine->nodeCount = 56789;
    }

    // Row 0 of the principal variation becomes these moves, each legal
    // after the ones before it (or, for the guard, written as found).
    void setLine(const std::vector<std::string>& moves) {
        Board& board = engine->searchBoard;
        std::vector<Move> made;
        PvLine& row = engine->pvTable[0];
        row.length = 0;
        for (const std::string& text : moves) {
            Move move{};
            if (!movetest::findLegalMove(board, text, move)) {
                // Needs at least one move already in the row, so an unplayable text cannot come
                // first.
                move = row.moves[row.length - 1];  // repeat the last: illegal now
            } else {
                made.push_back(move);
                makeMove(board, made.back());
            }
            row.moves[row.length++] = move;
        }
        // Taken back last to first, so the search board stands again where the line begins, which
        // is where printing has to start.
        for (auto it = made.rbegin(); it != made.rend(); ++it) unmakeMove(board, *it);
    }

    // Starts the clock the given milliseconds ago.
    void startedAgo(int ms) {
        setStartTimeNow(*engine);
        // Moving the start back makes the elapsed time at least this long; the clock runs on, so
        // tests can only check a lower bound.
        engine->startMs -= ms;
    }

    std::string print(int depth, int score, const char* marker) {
        StdoutCapture capture;
        printThinking(*engine, depth, score, marker);
        return capture.finish();
    }

    EnginePtr engine = makeEngine();
};

}  // namespace

TEST_F(ThinkingTest, ConsoleLineShowsMarkerSignedScoreAndMilliseconds) {
    setLine({"e2e4", "e7e5", "g1f3"});
    startedAgo(0);
    std::string line = print(7, 35, ">>>");
    // The time may be any number in its five columns, since the real clock is running; everything
    // else must match exactly. A score of 35 prints as +35, and zero below as +0.
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(  7 >>>    \+35 [ \d]{4}\d     56789  1\.e4 e5 2\.Nf3\n)")))
        << line;
    line = print(12, -250, "");
    EXPECT_TRUE(std::regex_match(line, std::regex(R"( 12       -250 [ \d]{4}\d     56789  1\.e4 e5 2\.Nf3\n)")))
        << line;
    line = print(3, 0, "--");
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(  3 --      \+0 [ \d]{4}\d     56789  1\.e4 e5 2\.Nf3\n)")))
        << line;
}

TEST_F(ThinkingTest, InterfaceLineShowsCentisecondsAndNoMarker) {
    engine->xboardMode = true;
    setLine({"e2e4", "e7e5", "g1f3"});
    startedAgo(1230);
    std::string line = print(7, 35, ">>>");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, std::regex(R"(  7     35 ([ \d]{4}\d)     56789  1\.e4 e5 2\.Nf3\n)")))
        << line;
    // 1230 milliseconds are 123 centiseconds, and a slow run may only add to that.
    EXPECT_GE(std::stoi(match[1]), 123);
}

TEST_F(ThinkingTest, InterfaceModeIsQuietDuringTheFirstFiftyMilliseconds) {
    engine->xboardMode = true;
    setLine({"e2e4"});
    startedAgo(0);
    EXPECT_EQ(print(1, 10, ">>>"), "");
    // An analysis shows its lines at once.
    engine->postFromStart = true;
    EXPECT_NE(print(1, 10, ">>>"), "");
}

TEST_F(ThinkingTest, NothingWithoutPost) {
    engine->postThinking = false;
    setLine({"e2e4"});
    EXPECT_EQ(print(5, 10, "++"), "");
}

TEST_F(ThinkingTest, MoveNumbersFollowTheSideToMove) {
    // Black moves first at move 12, so the line opens with "12..." and White's reply starts number
    // 13.
    ASSERT_TRUE(setPosition(*engine, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 12"));
    engine->nodeCount = 56789;
    setLine({"e7e5", "g1f3", "b8c6"});
    startedAgo(0);
    std::string line = print(2, 5, "");
    EXPECT_EQ(line.substr(line.find("  12")), "  12...e5 13.Nf3 Nc6\n") << line;
}

TEST_F(ThinkingTest, MateAndCheckMarksAreWritten) {
    ASSERT_TRUE(setPosition(*engine, "6k1/5ppp/8/8/8/8/5q2/R5K1 w - - 0 1"));
    // The score 31997 is 32000 less three plies, the length of this line. The rook mates on a8
    // because Black's own pawns shut in the king.
    setLine({"g1f2", "g8h8", "a1a8"});
    std::string line = print(3, 31997, "");
    EXPECT_NE(line.find("  1.Kxf2 Kh8 2.Ra8#\n"), std::string::npos) << line;
}

TEST_F(ThinkingTest, AnIllegalMoveEndsTheLineAndTheBoardIsUnchanged) {
    // "xxxx" matches no legal move, so setLine repeats e7e5, which cannot be played with White to
    // move.
    setLine({"e2e4", "e7e5", "xxxx"});
    Board before;
    initBoard(before);
    copyPosition(before, engine->searchBoard);
    std::string line = print(4, 1, "");
    EXPECT_NE(line.find("  1.e4 e5 <illegal>\n"), std::string::npos) << line;
    EXPECT_EQ(engine->searchBoard.key, before.key);
    EXPECT_EQ(engine->searchBoard.sideToMove, before.sideToMove);
    // Square 28 is e4 (file 4 plus 3 times 8), empty again once the printed moves are taken back.
    EXPECT_EQ(engine->searchBoard.squares[28], Empty);
}

TEST_F(ThinkingTest, AnEmptyLineStillEnds) {
    engine->pvTable[0].length = 0;
    std::string line = print(1, 0, "");
    ASSERT_GE(line.size(), 3u);
    // The last eight characters are the five digits of the node count, two spaces and the newline,
    // with no move between.
    EXPECT_EQ(line.substr(line.size() - 8), "56789  \n");
}

TEST_F(ThinkingTest, TheLogGetsTheSameText) {
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    Output output{};
    output.log = log;
    engine->output = &output;
    setLine({"d2d4", "g8f6"});
    std::string line = print(6, -12, "++");
    // The log was just written, so its position is at the end; reading has to start from the
    // beginning.
    std::rewind(log);
    char buffer[256] = {};
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, log);
    EXPECT_EQ(std::string(buffer, n), line);
    std::fclose(log);
}
