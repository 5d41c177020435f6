// Playing, stopping, pondering and analysing, through the real program.
// Searches are kept short by depth limits, or stopped by a command once
// the output shows that they run.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "board/board.h"
#include "notation/notation.h"
#include "book/book.h"
#include "tests/support/case_name.h"
#include "tests/support/session.h"

namespace {

SessionResult runSteps(std::vector<SessionStep> steps, std::vector<std::pair<std::string, std::string>> files = {}) {
    SessionOptions options;
    options.steps = std::move(steps);
    options.files = std::move(files);
    options.timeoutSeconds = 60;
    return runSession(options);
}

size_t countOf(const std::string& text, const std::string& fragment) {
    size_t count = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

// Where the first "move " announcement starts: at the start of a line, or
// after the prompt when the move follows a command read during the search.
size_t findAnnouncedMove(const std::string& text) {
    for (size_t at = text.find("move "); at != std::string::npos; at = text.find("move ", at + 1))
        if (at == 0 || text[at - 1] == '\n' || (at >= 2 && text.compare(at - 2, 2, "> ") == 0)) return at;
    return std::string::npos;
}

// The text between the first `from` and the next `to` after it.
std::string between(const std::string& text, const std::string& from, const std::string& to, size_t start = 0) {
    size_t begin = text.find(from, start);
    if (begin == std::string::npos) return std::string();
    size_t end = text.find(to, begin + from.size());
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

const std::string InitialDiagram =
    "   r n b q k b n r \n   p p p p p p p p \n   . . . . . . . . \n   . . . . . . . . \n"
    "   . . . . . . . . \n   . . . . . . . . \n   P P P P P P P P \n   R N B Q K B N R \n";

struct MoveCase {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;  // a fragment of the output
    size_t moves;          // how many "move " announcements
};

const MoveCase MoveCases[] = {
    {"SanMove", {"sd 2", "e4"}, "\ntavrik> move ", 1},
    {"CoordinateMove", {"sd 2", "g1f3"}, "\ntavrik> move ", 1},
    {"GoPlaysForTheSideToMove", {"sd 2", "go"}, "\ntavrik> move ", 1},
    {"ForceModePlaysNothing",
     {"force", "e4", "e5", "Nf3"},
     "\ntavrik> \ntavrik> \ntavrik> \ntavrik> \ntavrik> pong 99",
     0},
    // One legal reply is played at once, without a thinking line.
    {"SingleLegalMove", {"post", "setboard 7k/8/8/8/8/8/6q1/7K w - - 0 1"}, "\ntavrik> move Kxg2\n", 1},
    {"DrawFoundBeforeMoving", {"setboard 8/8/8/4k3/8/8/8/4K3 w - - 0 1"}, "1/2-1/2 {No mating material}\n", 0},
    {"MateAnnounced", {"sd 2", "setboard 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"}, "move Rd8#\n1-0 {White mates}\n", 1},
};

class SessionMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(SessionMoves, Announced) {
    const MoveCase& c = GetParam();
    std::vector<SessionStep> steps;
    for (const std::string& line : c.lines) steps.push_back(send(line));
    // Lines waiting while the engine thinks are read inside its search, so
    // the end of the session waits for the move.
    steps.push_back(send("ping 99", c.moves > 0 ? "move " : ""));
    steps.push_back(send("quit", "pong 99"));
    SessionResult result = runSteps(steps);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(contains(result.output, c.expected)) << result.output;
    EXPECT_EQ(countOf(result.output, "move "), c.moves) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionMoves, testing::ValuesIn(MoveCases), casename::CaseName());

// A long search is under way once its first iteration is reported.
const std::string FirstIteration = "  1 >>>";

// The time a thinking line reports, in milliseconds (xboard's lines count
// centiseconds); -1 for a line that is not one. Its leading numbers are
// the depth, the score, the time and the nodes, with a marker such as
// ">>>" after the depth in the engine's own format.
int thinkingTimeMs(const std::string& line, bool interfaceMode) {
    if (line.size() < 3 || line[0] != ' ' || line.find_first_not_of(' ') == std::string::npos ||
        !isdigit(static_cast<unsigned char>(line[line.find_first_not_of(' ')])))
        return -1;
    std::vector<long> numbers;
    size_t at = 0;
    while (numbers.size() < 4) {
        size_t start = line.find_first_not_of(' ', at);
        if (start == std::string::npos) return -1;
        size_t end = line.find(' ', start);
        std::string word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        char* rest = nullptr;
        long number = strtol(word.c_str(), &rest, 10);
        if (*rest == 0 && !word.empty())
            numbers.push_back(number);
        else if (numbers.size() != 1)  // only the marker stands between depth and score
            return -1;
        if (end == std::string::npos) break;
        at = end;
    }
    if (numbers.size() < 4) return -1;
    return int(numbers[2] * (interfaceMode ? 10 : 1));
}

// True once a thinking line reports the search at least this old. Its
// iterations take the longer the deeper it is, so a line that comes now
// lands in an iteration that lasts well past any answer a test allows.
std::function<bool(const std::string&)> searchedFor(int ms, bool interfaceMode = false) {
    return [ms, interfaceMode](const std::string& output) {
        for (const std::string& line : splitLines(output))
            if (thinkingTimeMs(line, interfaceMode) >= ms) return true;
        return false;
    };
}

TEST(SessionSearch, QuestionMarkPlaysAtOnce) {
    SessionResult result =
        runSteps({send("post"), send("st 600"), send("e4"), send("?", FirstIteration), send("quit", "move ")});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(countOf(result.output, "move "), 1u);
}

TEST(SessionSearch, MoveTypedWhileThinkingIsRefused) {
    SessionResult result = runSteps(
        {send("post"), send("st 600"), send("e4"), send("Nf6", FirstIteration), send("?"), send("quit", "move ")});
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(contains(result.output, "Error (move input while thinking): Nf6\n"));
    EXPECT_EQ(countOf(result.output, "move "), 2u);  // the error line holds one
}

// "new" stops the search; its move is played first, then the game starts over.
TEST(SessionSearch, NewWaitsForTheMove) {
    SessionResult result = runSteps({send("post"), send("st 600"), send("e4"), send("new", FirstIteration),
                                     send("printboard"), send("quit", "R N B Q K B N R")});
    ASSERT_FALSE(result.timedOut);
    size_t move = findAnnouncedMove(result.output);
    size_t board = result.output.find(InitialDiagram);
    ASSERT_NE(move, std::string::npos) << result.output;
    ASSERT_NE(board, std::string::npos) << result.output;
    EXPECT_LT(move, board);
}

const std::vector<std::pair<std::string, std::string>> TestFile = {{"positions.txt",
                                                                    "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n"
                                                                    "not a position\n"
                                                                    "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1\n"}};

TEST(SessionTestCommand, AnalysesEveryPositionAndPlaysNothing) {
    SessionResult result =
        runSteps({send("sd 2"), send("test positions.txt"), send("test missing.txt"), send("quit")}, TestFile);
    ASSERT_FALSE(result.timedOut);
    std::string out = result.output;
    size_t first = out.find("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n  1 ");
    size_t error = out.find("Illegal FEN position.\n");
    size_t second = out.find("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1\n  1 ");
    ASSERT_NE(first, std::string::npos) << out;
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_LT(first, error);
    EXPECT_LT(error, second);
    EXPECT_TRUE(contains(out, "  2 >>>"));
    EXPECT_FALSE(contains(out, "\n  3 ")) << out;  // no third iteration line
    EXPECT_EQ(countOf(out, "move "), 0u);
}

// A last line without its line end is shown with one, so that the thinking
// lines start on lines of their own.
TEST(SessionTestCommand, ALastLineWithoutItsLineEndIsEnded) {
    SessionResult result = runSteps({send("sd 1"), send("test last.txt"), send("quit")},
                                    {{"last.txt", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"}});
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(contains(result.output, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n  1 ")) << result.output;
}

// A batch must not start a second search inside a running one.
TEST(SessionTestCommand, WaitsForARunningSearch) {
    SessionResult result = runSteps({send("post"), send("st 600"), send("e4"), send("sd 2", FirstIteration),
                                     send("test positions.txt"), send("quit", "R3K2R b KQkq - 0 1\n")},
                                    TestFile);
    ASSERT_FALSE(result.timedOut);
    size_t move = findAnnouncedMove(result.output);
    size_t batch = result.output.find("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n");
    ASSERT_NE(move, std::string::npos) << result.output;
    EXPECT_LT(move, batch);
}

// A book move goes out as it stands; with thinking output on in xboard mode
// it is preceded by a thinking line that carries it.
TEST(SessionBook, MoveWithAndWithoutThinkingLine) {
    const std::vector<std::pair<std::string, std::string>> book = {{"tavrik.tbk", tbkBook("10 1.e4 e5\n")}};
    SessionResult plain = runSteps({send("e4"), send("quit", "move ")}, book);
    EXPECT_TRUE(contains(plain.output, "# Opening book (tavrik.tbk): 1 positions.\n")) << plain.output;
    EXPECT_TRUE(contains(plain.output, "> move e5\n")) << plain.output;
    SessionResult posted = runSteps({send("xboard"), send("post"), send("e4"), send("quit", "move ")}, book);
    EXPECT_TRUE(contains(posted.output, "\n 0  0  0  0  e5\nmove e5\n")) << posted.output;
}

// A Polyglot book answering 1.e4 with c5 (weight 5) and with an entry
// that names no legal move; the engine reads it from bookfile=NAME.bin.
TEST(SessionBook, PlaysFromAPolyglotBook) {
    Board board;
    initBoard(board);
    setStartPosition(board);
    ASSERT_EQ(playMoveLine(board, "1.e4"), 0);
    uint64_t key = polyglotKey(board);
    std::string bytes;
    auto entry = [&](uint16_t move, uint16_t weight) {
        for (int shift = 56; shift >= 0; shift -= 8) bytes += char(key >> shift);
        bytes += {char(move >> 8), char(move), char(weight >> 8), char(weight), 0, 0, 0, 0};
    };
    entry(uint16_t((2 + 8 * 4) | (2 + 8 * 6) << 6), 5);  // c7c5
    entry(uint16_t((0 + 8 * 3) | (0 + 8 * 3) << 6), 9);  // a4a4
    SessionOptions options;
    options.files = {{"games.bin", bytes}};
    options.arguments = {"bookfile=games.bin"};
    options.steps = {send("e4"), send("quit", "move ")};
    SessionResult result = runSession(options);
    EXPECT_TRUE(contains(result.output, "# Opening book (games.bin): 1 positions.\n")) << result.output;
    EXPECT_TRUE(contains(result.output, "> move c5\n")) << result.output;
}

// makebook on a PGN file at the prompt: a bad game is named, the rest is
// built, and a later start with that book answers from it.
TEST(SessionBook, BuildsABookFromPgnGames) {
    const std::string games =
        "[Event \"a\"]\r\n[Result \"1-0\"]\r\n\r\n1. e4 {best by test} c6 2. d4 d5 1-0\r\n\r\n"
        "[Event \"b\"]\r\n[Result \"0-1\"]\r\n\r\n1. e4 c6 2. Qxf7 0-1\r\n\r\n"
        "[Event \"c\"]\r\n[Result \"*\"]\r\n\r\n1. d4 (1. e4 e5) 1... d5 *\r\n";
    SessionOptions build;
    build.files = {{"Games.PGN", games}};
    build.steps = {send("makebook Games.PGN"), send("quit")};
    SessionResult built = runSession(build);
    EXPECT_TRUE(contains(built.output,
                         "# Skipped game 2 (line 9): cannot play 2.Qxf7\n"
                         "# Read 6 positions from Games.PGN\n"
                         "# Wrote 6 positions to Games.tbk\n"))
        << built.output;

    SessionResult played = runSteps({send("e4"), send("quit", "move ")}, {{"tavrik.tbk", tbkBook(games, "games.pgn")}});
    EXPECT_TRUE(contains(played.output, "# Opening book (tavrik.tbk): 6 positions.\n")) << played.output;
    EXPECT_TRUE(contains(played.output, "> move c6\n")) << played.output;
}

// A position set up far into a game is not taken for an opening, however
// large its move number: the search answers, not the book.
TEST(SessionBook, NotAtAHugeMoveNumber) {
    const std::vector<std::pair<std::string, std::string>> book = {{"tavrik.tbk", tbkBook("10 1.e4 e5\n")}};
    SessionResult result = runSteps(
        {send("post"), send("sd 2"), send("setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 32769"),
         send("quit", "move ")},
        book);
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(contains(result.output, "  20000...")) << result.output;
    EXPECT_FALSE(contains(result.output, "  1...")) << result.output;
    EXPECT_EQ(countOf(result.output, "move "), 1u) << result.output;
}

// The engine answers 1.e4 and then ponders on White's reply; the reply is
// sent once the ponder search has reached depth 3.
SessionResult ponderSession(std::string (*reply)(const std::string&)) {
    return runSteps({send("hard"), send("post"), send("st 1"), send("e4"), send(".", "# Pondering: "),
                     SessionStep{"", "  3 >>>", reply}, send("quit", "move ")});
}

// What the engine printed from the moment its ponder search had reached
// depth 3 (when the reply is sent) up to its next move.
std::string afterReply(const std::string& output) {
    std::string pondering = between(output, "# Pondering: ", "move ");
    size_t depth3 = pondering.find("  3 >>>");
    return depth3 == std::string::npos ? std::string() : pondering.substr(depth3);
}

TEST(SessionPonder, PredictedMoveContinuesTheSearch) {
    SessionResult result = ponderSession(predictedMove);
    ASSERT_FALSE(result.timedOut);
    std::string reply = afterReply(result.output);
    ASSERT_FALSE(reply.empty()) << result.output;
    EXPECT_FALSE(contains(reply, "\n  1 ")) << reply;
    EXPECT_EQ(countOf(result.output, "move "), 2u);
}

TEST(SessionPonder, OtherMoveSearchesAfresh) {
    SessionResult result = ponderSession(otherMove);
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(contains(afterReply(result.output), "\n  1 ")) << result.output;
    EXPECT_EQ(countOf(result.output, "move "), 2u);
}

TEST(SessionPonder, NotFromTheInitialPosition) {
    SessionResult result = runSteps({send("hard"), send("post"), send("sd 2"), send("ping 1"), send("new"),
                                     send("ping 2"), send("quit", "pong 2")});
    EXPECT_FALSE(contains(result.output, "# Pondering"));
}

// Analysis searches without playing; a move typed meanwhile stops it, and
// the position after the move is analysed.
TEST(SessionAnalysis, SearchesButPlaysNothing) {
    SessionResult result =
        runSteps({send("post"), send("st 1"), send("analyze"), send("e4"), send("exit"), send("quit")});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(countOf(result.output, "move "), 0u);
    EXPECT_TRUE(contains(result.output, "  1 ")) << result.output;
    EXPECT_TRUE(contains(result.output, "  1...")) << result.output;  // thinking after 1.e4, Black to move
}

TEST(SessionAnalysis, DrawsArePlainText) {
    SessionResult result =
        runSteps({send("force"), send("setboard 8/8/8/4k3/8/8/8/4K3 w - - 0 1"), send("analyze"), send("quit")});
    EXPECT_TRUE(contains(result.output, "> No mating material\n")) << result.output;
    EXPECT_FALSE(contains(result.output, "1/2-1/2"));
}

// Positions whose thinking lines tell them apart by their move numbers.
const std::string White30 = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 30";
const std::string Black30 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 30";
const std::string White40 = "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 6 40";

// An interface that lets the user change the position while the engine
// analyses expects the analysis of the new position at once.
struct FollowCase {
    const char* name;
    std::vector<std::string> setup;  // in force mode, before "analyze"
    std::string change;
    std::string newPosition;  // only the new position's thinking lines hold this
    bool interfaceMode = false;
};

const FollowCase FollowCases[] = {
    {"Move", {"setboard " + White30}, "Bc4", "  30..."},
    {"Undo", {"setboard " + Black30, "Nc6"}, "undo", "  30..."},
    {"Remove", {"setboard " + Black30, "Nc6", "Bc4"}, "remove", "  30..."},
    {"New", {"setboard " + White30}, "new", "  1."},
    {"Setboard", {"setboard " + White30}, "setboard " + White40, "  40."},
    // The interface's lines are kept back during a search's first moments,
    // but not in an analysis, whose first iterations the hash table may
    // answer at once: the move played is the one the analysis explored.
    {"BestMoveInInterfaceMode", {"xboard", "setboard " + White30}, "", "  30...", true},
};

// The first move of the latest whole line of White's thinking at move 30
// (a line may arrive in several writes, so the last one can be cut short).
std::string bestMoveAt30(const std::string& output) {
    size_t at = output.rfind("  30.", output.rfind('\n'));
    if (at == std::string::npos) return "?";
    size_t start = at + 5;
    return output.substr(start, output.find_first_of(" \n", start) - start);
}

class SessionAnalysisFollows : public testing::TestWithParam<FollowCase> {};

// The change comes once the analysis has run for 300 ms, into an iteration
// that takes longer than that, and whose depth the hash table then holds
// for the new position's first iterations; the new analysis must show
// within 300 ms, and after "exit" the engine must answer at once.
TEST_P(SessionAnalysisFollows, TheChangeOfPosition) {
    const FollowCase& c = GetParam();
    std::vector<SessionStep> steps = {send("force"), send("post"), send("st 30")};
    for (const std::string& line : c.setup) steps.push_back(send(line));
    steps.push_back(send("analyze"));
    SessionStep change = send(c.change, c.interfaceMode ? "  30." : FirstIteration);
    if (c.change.empty()) change.makeLine = bestMoveAt30;
    change.waitUntil = searchedFor(300, c.interfaceMode);
    steps.push_back(change);
    steps.push_back(send("exit", c.newPosition));
    steps.push_back(send("ping 9"));
    steps.push_back(send("quit", "pong 9"));
    SessionResult result = runSteps(steps);
    ASSERT_FALSE(result.timedOut);
    ASSERT_EQ(result.answerMs.size(), steps.size());
    int following = result.answerMs[steps.size() - 3];
    int pong = result.answerMs.back();
    EXPECT_GE(following, 0) << result.output;
    EXPECT_LT(following, 300) << result.output;
    EXPECT_GE(pong, 0) << result.output;
    EXPECT_LT(pong, 300) << result.output;
    EXPECT_EQ(countOf(result.output, "move "), 0u) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionAnalysisFollows, testing::ValuesIn(FollowCases), casename::CaseName());

// Lines that leave the position alone leave the analysis running: it is not
// started again from depth 1. Each line comes a few iterations into the
// analysis, and "exit" once an iteration has ended after the line: the
// analysis still runs.
TEST(SessionAnalysis, KeepsRunningThroughOtherLines) {
    for (const char* line : {".", "ping 3", "analyze", "go", "?", "hint", "otim 500"}) {
        SessionStep other = send(line, "  3 >>>");
        SessionStep exit = send("exit", "pong 77");
        exit.waitUntil = [](const std::string& output) {
            return output.find(" >>>", output.find("pong 77")) != std::string::npos;
        };
        SessionResult result = runSteps({send("post"), send("st 30"), send("analyze"), other, send("ping 77"), exit,
                                         send("ping 78"), send("quit", "pong 78")});
        ASSERT_FALSE(result.timedOut) << line;
        // From before the line came up to the end: a restart reports its
        // first iteration at once, before the line after it is answered.
        std::string after = between(result.output, "  3 >>>", "pong 78");
        ASSERT_TRUE(contains(after, "pong 77")) << line << result.output;
        EXPECT_FALSE(contains(after, FirstIteration)) << line << result.output;
        EXPECT_EQ(countOf(result.output, "move "), 0u) << line << result.output;
    }
}

// An analysis runs until the interface ends it: the clocks, which leave a
// move of this game a few milliseconds, do not stop it, nor does the whole
// clock running out; "exit" does, at once.
TEST(SessionAnalysis, RunsPastTheClocks) {
    SessionStep exit = send("exit");
    exit.waitUntil = searchedFor(2500, true);
    SessionResult result =
        runSteps({send("xboard"), send("protover 2"), send("post"), send("level 40 0:02 0"), send("time 200"),
                  send("otim 200"), send("analyze"), exit, send("ping 4"), send("quit", "pong 4")});
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_GE(result.answerMs.back(), 0) << result.output;
    EXPECT_LT(result.answerMs.back(), 300) << result.output;
    EXPECT_EQ(countOf(result.output, "move "), 0u) << result.output;
}

// A depth limit given during an analysis holds for it and for the
// analyses of the positions after it: the one after 1.e4 goes no deeper.
TEST(SessionAnalysis, FollowsADepthLimitGivenMeanwhile) {
    SessionStep ping = send("ping 6");
    ping.waitUntil = [](const std::string& output) {
        for (const std::string& line : splitLines(output))
            if (contains(line, "  2 >>>") && contains(line, " 1...")) return true;
        return false;
    };
    SessionResult result = runSteps(
        {send("post"), send("analyze"), send("sd 2", FirstIteration), send("e4"), ping, send("quit", "pong 6")});
    ASSERT_FALSE(result.timedOut) << result.output;
    int blackLines = 0;
    for (const std::string& line : splitLines(result.output)) {
        if (thinkingTimeMs(line, false) < 0 || !contains(line, " 1...")) continue;
        ++blackLines;
        EXPECT_LE(atoi(line.c_str()), 2) << line;
    }
    EXPECT_GT(blackLines, 0) << result.output;
}

// "?" after an analysis has ended stops a search for our own move again.
TEST(SessionAnalysis, MoveNowWorksAfterExit) {
    SessionResult result = runSteps({send("post"), send("st 30"), send("analyze"), send("exit", FirstIteration),
                                     send("go"), send("?", FirstIteration), send("quit", "move ")});
    ASSERT_FALSE(result.timedOut);
    EXPECT_GE(result.answerMs.back(), 0) << result.output;
    EXPECT_LT(result.answerMs.back(), 300) << result.output;
    EXPECT_EQ(countOf(result.output, "move "), 1u) << result.output;
}

// The engine used to ponder after this without reading input ever again.
TEST(SessionAnalysis, PonderingAfterExitReadsInput) {
    SessionResult result = runSteps(
        {send("analyze"), send("exit"), send("hard"), send("go"), send("ping 1", "move "), send("quit", "pong 1")});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(countOf(result.output, "move "), 1u) << result.output;
}

// Entered in force mode, the moves of a game that fill all but `left` places
// of the game record (an even number, so that White is to move), with no
// draw to claim at the end.
std::vector<SessionStep> gameFillingTheRecord(int left) {
    std::vector<SessionStep> steps = {send("xboard"), send("force")};
    const char* dance[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    const char* finish[] = {"e4", "e5", "d4", "d5"};
    int moves = 20000 - left;
    int tail = moves % 4 == 0 ? 4 : moves % 4;
    for (int ply = 0; ply < moves - tail; ++ply) steps.push_back(send(dance[ply % 4]));
    for (int ply = 0; ply < tail; ++ply) steps.push_back(send(finish[ply]));
    return steps;
}

const std::string RecordFull = "# The game record is full (20000 half-moves): nothing more can be played.\n";

// With no room left the engine says so instead of announcing a move the
// game could not take; once a move is taken back it plays again.
TEST(SessionFullRecord, RefusesToMoveAndStaysInStep) {
    std::vector<SessionStep> steps = gameFillingTheRecord(0);
    for (const char* line : {"sd 2", "go"}) steps.push_back(send(line));
    steps.push_back(send("Nc3", RecordFull));  // the opponent's move is refused as well
    for (const char* line : {"undo", "go"}) steps.push_back(send(line));
    steps.push_back(send("quit", "move "));
    SessionResult result = runSteps(steps);
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(contains(result.output, "Error (game record full): Nc3\n")) << result.output;
    EXPECT_EQ(countOf(result.output, "move "), 1u) << result.output;
    EXPECT_EQ(countOf(result.output, RecordFull), 1u) << result.output;
}

// The engine's move fills the record but one place; the predicted reply
// takes that, and the move found by the continued search has none.
TEST(SessionFullRecord, PonderHitAnnouncesNothingItCannotPlay) {
    std::vector<SessionStep> steps = gameFillingTheRecord(2);
    for (const char* line : {"hard", "post", "st 1", "go"}) steps.push_back(send(line));
    // The reply comes once the ponder search reports, past its first moments.
    SessionStep reply{"", "# Pondering: ", predictedMove};
    reply.waitUntil = [](const std::string& output) {
        return searchedFor(0, true)(output.substr(output.rfind("# Pondering: ")));
    };
    steps.push_back(reply);
    steps.push_back(send("ping 3", RecordFull));
    steps.push_back(send("quit", "pong 3"));
    SessionResult result = runSteps(steps);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(countOf(result.output, "move "), 1u) << result.output;
    EXPECT_EQ(countOf(result.output, RecordFull), 1u) << result.output;
}

TEST(SessionAnalysis, ExitThenGoPlays) {
    SessionResult result =
        runSteps({send("st 1"), send("analyze"), send("exit"), send("sd 2"), send("go"), send("quit", "move ")});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(countOf(result.output, "move "), 1u);
}

}  // namespace
