// A weaker level through the real program: the elo setting on the xboard
// side and at the terminal, the UCI strength options, and that analysis
// stays at full strength.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/session.h"

namespace {

// The deepest iteration of the console thinking lines (" depth marker ...").
int deepestConsoleLine(const std::string& output) {
    int deepest = 0;
    for (const std::string& line : splitLines(output)) {
        std::istringstream words(line);
        int depth = 0;
        std::string marker;
        if (words >> depth >> marker && marker == ">>>" && depth > deepest) deepest = depth;
    }
    return deepest;
}

// The deepest "info depth N" line of a UCI search.
int deepestInfoLine(const std::string& output) {
    int deepest = 0;
    for (const std::string& line : splitLines(output)) {
        std::istringstream words(line);
        std::string info, word;
        int depth = 0;
        if (words >> info >> word >> depth && info == "info" && word == "depth" && depth > deepest) deepest = depth;
    }
    return deepest;
}

TEST(SessionStrength, WeakestLevelSearchesShallowAndStillMoves) {
    SessionResult result = runWithArguments({send("post"), send("e4"), send("quit", "move ")}, {"elo=800"});
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_TRUE(contains(result.output, "move ")) << result.output;
    int depth = deepestConsoleLine(result.output);
    EXPECT_GE(depth, 1) << result.output;
    EXPECT_LE(depth, 2) << result.output;
}

// A weaker level does not think on the opponent's time, which would only
// make it stronger; full strength does.
TEST(SessionStrength, WeakerLevelDoesNotPonder) {
    // The full-strength run waits for its pondering line: a ping sent as soon
    // as the move appears may be answered before pondering begins.
    auto run = [](const std::vector<std::string>& arguments, const char* awaited) {
        return runWithArguments(
            {send("hard"), send("post"), send("sd 3"), send("e4"), send("ping 1", awaited), send("quit", "pong 1")},
            arguments);
    };
    SessionResult weaker = run({"elo=1500"}, "move ");
    SessionResult full = run({}, "# Pondering: ");
    ASSERT_FALSE(weaker.timedOut || full.timedOut);
    EXPECT_FALSE(contains(weaker.output, "# Pondering: ")) << weaker.output;
    EXPECT_TRUE(contains(full.output, "# Pondering: ")) << full.output;
}

TEST(SessionStrength, AnalysisIsAtFullStrength) {
    SessionResult result = runWithArguments(
        {send("post"), send("sd 5"), send("analyze"), send("exit", " 5 >>>"), send("quit")}, {"elo=800"});
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(deepestConsoleLine(result.output), 5) << result.output;
}

// The setting is where the UCI options start; the options then decide.
TEST(SessionStrength, UciOptionsStartFromTheSettingAndDecide) {
    SessionResult set = runWithArguments({send("uci"), send("isready")}, {"bookfile=none", "elo=1200"});
    EXPECT_TRUE(contains(set.output, "option name UCI_LimitStrength type check default true\n")) << set.output;
    EXPECT_TRUE(contains(set.output, "option name UCI_Elo type spin default 1200 min 800 max 2000\n")) << set.output;

    auto depthAt = [](const std::vector<std::string>& options) {
        std::vector<SessionStep> steps{send("uci")};
        for (const std::string& option : options) steps.push_back(send(option));
        steps.push_back(send("position startpos moves e2e4"));
        steps.push_back(send("go depth 5"));
        steps.push_back(send("quit", "bestmove "));
        SessionResult result = runWithArguments(std::move(steps), {"bookfile=none"});
        EXPECT_FALSE(result.timedOut) << result.output;
        return deepestInfoLine(result.output);
    };
    const std::string limit = "setoption name UCI_LimitStrength value true";
    const std::string weakest = "setoption name UCI_Elo value 800";
    EXPECT_EQ(depthAt({}), 5);
    EXPECT_EQ(depthAt({weakest}), 5);  // the rating alone changes nothing
    EXPECT_LE(depthAt({limit, weakest}), 2);
    EXPECT_EQ(depthAt({limit, weakest, "setoption name UCI_AnalyseMode value true"}), 5);
}

}  // namespace
