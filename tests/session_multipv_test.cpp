// Several lines through the real program: the UCI option MultiPV with its
// "info multipv" lines, searchmoves and the book, the xboard side's
// multipv setting for analysis only; and the UCI details match tools rely
// on: ucinewgame empties the tables, info lines carry seldepth, and
// currmove comes at most once a second after the first second.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/session.h"

namespace {

SessionResult runUciLines(const std::vector<std::string>& lines) {
    std::vector<SessionStep> steps;
    for (const std::string& line : lines) steps.push_back(send(line));
    return runUciSession(std::move(steps));
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> found;
    for (std::string word; stream >> word;) found.push_back(word);
    return found;
}

// The word after name, empty when there is none.
std::string after(const std::string& line, const std::string& name) {
    std::vector<std::string> list = words(line);
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i] == name) return list[i + 1];
    return std::string();
}

long long number(const std::string& line, const std::string& name) {
    std::string text = after(line, name);
    return text.empty() ? -1 : std::stoll(text);
}

std::vector<std::string> linesStartingWith(const std::string& output, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : splitLines(output))
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
}

std::string bestMove(const std::string& output) {
    std::vector<std::string> lines = linesStartingWith(output, "bestmove ");
    return lines.empty() ? std::string() : after(lines.back(), "bestmove");
}

// The info line just before the last "bestmove".
std::string finalInfo(const std::string& output) {
    std::vector<std::string> lines = splitLines(output);
    for (size_t i = lines.size(); i-- > 1;)
        if (lines[i].compare(0, 9, "bestmove ") == 0) return lines[i - 1];
    return std::string();
}

struct Line {
    long long score;  // centipawns; mates far beyond
    std::string move;
};

long long scoreOf(const std::string& line) {
    std::string kind = after(line, "score");
    long long value = std::stoll(after(line, kind));
    if (kind != "mate") return value;
    return value > 0 ? 100000 - value : -100000 - value;
}

// The lines shown for each depth, by their place.
std::map<long long, std::map<long long, Line>> linesByDepth(const std::string& output) {
    std::map<long long, std::map<long long, Line>> byDepth;
    for (const std::string& line : linesStartingWith(output, "info depth ")) {
        if (number(line, "multipv") < 1 || after(line, "pv").empty()) continue;
        byDepth[number(line, "depth")][number(line, "multipv")] = Line{scoreOf(line), after(line, "pv")};
    }
    return byDepth;
}

std::map<long long, Line> deepestLines(const std::string& output) {
    std::map<long long, std::map<long long, Line>> byDepth = linesByDepth(output);
    return byDepth.empty() ? std::map<long long, Line>() : byDepth.rbegin()->second;
}

const std::string Middlegame = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/R1BQK2R w KQkq - 4 4";
const std::string MateInOne = "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1";  // Ra8#
const std::string ThreeMoves = "k7/8/8/8/8/8/8/K6R b - - 0 1";         // a7, b7, b8

void expectOrderedDistinct(const std::map<long long, Line>& lines, size_t count, const std::string& output) {
    ASSERT_EQ(lines.size(), count) << output;
    std::set<std::string> moves;
    long long place = 1;
    for (const auto& [k, line] : lines) {
        EXPECT_EQ(k, place++) << output;
        moves.insert(line.move);
        if (k > 1) {
            EXPECT_LE(line.score, lines.at(k - 1).score) << output;
        }
    }
    EXPECT_EQ(moves.size(), count) << output;
}

}  // namespace

TEST(UciMultiPv, LinesBestFirstAndTheBestIsPlayed) {
    SessionResult plain = runUciLines({"position fen " + Middlegame, "go depth 7"});
    SessionResult result = runUciLines({"setoption name MultiPV value 3", "position fen " + Middlegame, "go depth 7"});
    ASSERT_FALSE(result.timedOut);
    std::map<long long, Line> lines = deepestLines(result.output);
    expectOrderedDistinct(lines, 3, result.output);
    EXPECT_EQ(lines[1].move, bestMove(result.output)) << result.output;
    EXPECT_EQ(bestMove(result.output), bestMove(plain.output)) << result.output;
    // Every iteration shows all three, and the summing-up line is line 1.
    EXPECT_EQ(linesStartingWith(result.output, "info depth 1 seldepth").size(), 3u) << result.output;
    std::string last = finalInfo(result.output);
    EXPECT_EQ(number(last, "multipv"), 1) << result.output;
    EXPECT_EQ(after(last, "pv"), lines[1].move) << result.output;
    // With one line the output has no multipv at all.
    EXPECT_TRUE(deepestLines(plain.output).empty()) << plain.output;
}

struct LineCountCase {
    const char* name;
    std::string fen;
    std::string go;
    size_t lines;
    std::set<std::string> allowed;  // empty: any
};

const LineCountCase LineCountCases[] = {
    {"FewerLegalMoves", ThreeMoves, "go depth 5", 3, {"a8a7", "a8b7", "a8b8"}},
    {"SearchMoves", Middlegame, "go depth 5 searchmoves d2d3 c2c3", 2, {"d2d3", "c2c3"}},
    {"MateFirst", MateInOne, "go depth 5", 4, {}},
};

class UciMultiPvCount : public testing::TestWithParam<LineCountCase> {};

TEST_P(UciMultiPvCount, NeverMoreThanTheMovesSearched) {
    const LineCountCase& c = GetParam();
    SessionResult result = runUciLines({"setoption name MultiPV value 4", "position fen " + c.fen, c.go});
    ASSERT_FALSE(result.timedOut);
    std::map<long long, Line> lines = deepestLines(result.output);
    expectOrderedDistinct(lines, c.lines, result.output);
    for (const auto& [k, line] : lines) {
        if (!c.allowed.empty()) {
            EXPECT_EQ(c.allowed.count(line.move), 1u) << line.move << result.output;
        }
    }
    EXPECT_EQ(bestMove(result.output), lines[1].move) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, UciMultiPvCount, testing::ValuesIn(LineCountCases), casename::CaseName());

struct MultiPvOptionCase {
    const char* name;
    std::string value;
    bool taken;
};

const MultiPvOptionCase MultiPvOptionCases[] = {
    {"One", "1", true},        {"Sixteen", "16", true},       {"Most", "256", true},     {"Zero", "0", false},
    {"TooMany", "257", false}, {"NotANumber", "four", false}, {"Negative", "-2", false}, {"Empty", "", false},
};

class UciMultiPvOption : public testing::TestWithParam<MultiPvOptionCase> {};

TEST_P(UciMultiPvOption, TakesOneToTheMost) {
    const MultiPvOptionCase& c = GetParam();
    SessionResult result = runUciLines({"setoption name MultiPV value " + c.value, "isready"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(contains(result.output, "option name MultiPV type spin default 1 min 1 max 256\n")) << result.output;
    EXPECT_EQ(contains(result.output, "info string bad value for option MultiPV"), !c.taken) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, UciMultiPvOption, testing::ValuesIn(MultiPvOptionCases), casename::CaseName());

// Several lines are an analysis: the book does not answer them.
TEST(UciMultiPv, NotAnsweredFromTheBook) {
    const std::vector<std::pair<std::string, std::string>> book = {{"tavrik.tbk", tbkBook("10 1.e4 e5\n")}};
    SessionResult result = runUciSession({send("setoption name MultiPV value 2"), send("position startpos moves e2e4"),
                                          send("go wtime 60000 btime 60000 depth 3")},
                                         {}, book);
    ASSERT_FALSE(result.timedOut);
    EXPECT_FALSE(contains(result.output, "book move")) << result.output;
    expectOrderedDistinct(deepestLines(result.output), 2, result.output);
}

// A ponder search shows its lines too, and a stop in the middle of an
// iteration still answers with line 1's move and a legal reply.
TEST(UciMultiPv, PonderAndStop) {
    SessionResult result =
        runUciSession({send("setoption name MultiPV value 3"), send("position fen " + Middlegame), send("go ponder"),
                       send("stop", "info depth 6 seldepth"), send("isready", "bestmove ")});
    ASSERT_FALSE(result.timedOut);
    expectOrderedDistinct(linesByDepth(result.output)[6], 3, result.output);
    // A stop while the lines after the best are searched shows the best of
    // the new depth alone.
    std::map<long long, Line> lines = deepestLines(result.output);
    EXPECT_TRUE(lines.size() == 3 || lines.size() == 1) << result.output;
    std::string best = bestMove(result.output);
    EXPECT_EQ(lines[1].move, best) << result.output;
    EXPECT_FALSE(best.empty()) << result.output;
    EXPECT_EQ(number(finalInfo(result.output), "multipv"), 1) << result.output;
    EXPECT_EQ(after(finalInfo(result.output), "pv"), best) << result.output;
}

// A match tool's next game starts from empty tables: the same search after
// "ucinewgame" counts the same nodes; without it the table remembers.
TEST(UciNewGame, EmptiesTheTables) {
    const std::string position = "position fen " + Middlegame;
    // Each line waits for the answer before it: a new game or position
    // during a search would stop it.
    SessionResult result = runUciSession(
        {send("ucinewgame"), send(position), send("go depth 7"), send("ucinewgame", "bestmove "), send(position),
         send("go depth 7"), send(position, "bestmove "), send("go depth 7"), send("isready", "bestmove ")});
    ASSERT_FALSE(result.timedOut);
    std::vector<long long> nodes;
    std::vector<std::string> lines = splitLines(result.output);
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].compare(0, 9, "bestmove ") == 0) nodes.push_back(number(lines[i - 1], "nodes"));
    ASSERT_EQ(nodes.size(), 3u) << result.output;
    EXPECT_GT(nodes[0], 0);
    EXPECT_EQ(nodes[1], nodes[0]) << result.output;
    EXPECT_LT(nodes[2], nodes[1]) << result.output;
}

TEST(UciInfo, SeldepthIsAtLeastTheDepth) {
    SessionResult result = runUciLines({"position fen " + Middlegame, "go depth 6"});
    std::vector<std::string> infos = linesStartingWith(result.output, "info depth ");
    ASSERT_FALSE(infos.empty()) << result.output;
    for (const std::string& line : infos) {
        EXPECT_GE(number(line, "seldepth"), number(line, "depth")) << line;
        EXPECT_LE(number(line, "seldepth"), 86) << line;
    }
}

// The first "currmove" comes after a second, and they never come faster
// than one a second: never more than the whole seconds searched.
TEST(UciInfo, CurrentMoveAtMostOnceASecond) {
    SessionResult result = runUciSession({send("position fen " + Middlegame), send("go infinite"),
                                          send("stop", "currmovenumber"), send("isready", "bestmove ")});
    ASSERT_FALSE(result.timedOut);
    std::vector<std::string> moves = linesStartingWith(result.output, "info depth ");
    size_t shown = 0;
    for (const std::string& line : moves) {
        if (after(line, "currmove").empty()) continue;
        ++shown;
        EXPECT_EQ(words(line).size(), 7u) << line;
        EXPECT_EQ(after(line, "currmove").size(), 4u) << line;
        EXPECT_GE(number(line, "currmovenumber"), 1) << line;
        EXPECT_LE(number(line, "currmovenumber"), 40) << line;
    }
    long long searched = number(finalInfo(result.output), "time");
    EXPECT_GE(shown, 1u) << result.output;
    EXPECT_GE(searched, 1000) << result.output;
    EXPECT_LE(shown, size_t(searched / 1000)) << result.output;
}

// The xboard side shows several lines in analysis only, each in the usual
// thinking line format; a game move thinks in one line.
TEST(XboardMultiPv, AnalysisShowsTheLinesAndGamesDoNot) {
    SessionOptions options;
    options.arguments = {"bookfile=none", "multipv=3"};
    options.timeoutSeconds = 60;
    options.steps = {send("force"),   send("post"),
                     send("st 30"),   send("setboard " + Middlegame),
                     send("analyze"), send("exit", "  4 >>>"),
                     send("ping 5"),  send("sd 4"),
                     send("go"),      send("quit", "move ")};
    options.steps[5].waitUntil = [](const std::string& output) { return output.find("  5 >>>") != std::string::npos; };
    SessionResult result = runSession(options);
    ASSERT_FALSE(result.timedOut);
    std::string analysis = result.output.substr(0, result.output.find("pong 5"));
    std::string game = result.output.substr(analysis.size());
    std::map<int, std::vector<std::string>> completed;  // by depth: first moves of the ">>>" lines
    for (const std::string& line : splitLines(analysis)) {
        std::vector<std::string> list = words(line);
        if (!list.empty() && list[0] == "tavrik>") list.erase(list.begin());  // after the prompt
        // A line held down to the best line's score is marked as a bound.
        if (list.size() < 6 || (list[1] != ">>>" && list[1] != "++")) continue;
        completed[std::stoi(list[0])].push_back(list[5]);
    }
    ASSERT_GE(completed.size(), 4u) << result.output;
    for (const auto& [depth, moves] : completed) {
        if (depth == completed.rbegin()->first) continue;  // may have been cut short by "exit"
        EXPECT_EQ(moves.size(), 3u) << depth << result.output;
        EXPECT_EQ(std::set<std::string>(moves.begin(), moves.end()).size(), 3u) << depth << result.output;
    }
    size_t gameLines = 0;
    for (const std::string& line : splitLines(game)) gameLines += contains(line, "  4 >>>");
    EXPECT_EQ(gameLines, 1u) << game;
}

// A count that is not a number from 1 to 256 is refused with a message.
TEST(XboardMultiPv, BadSettingIsRefused) {
    for (const char* value : {"0", "300", "many"}) {
        SessionResult result = runLines({"quit"}, std::string(), {"bookfile=none", std::string("multipv=") + value});
        EXPECT_TRUE(contains(result.output, std::string("# multipv must be a number from 1 to 256, not ") + value))
            << result.output;
    }
}
