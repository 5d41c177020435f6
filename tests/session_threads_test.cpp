// Search threads through the real program: the setting, xboard's "cores",
// UCI's Threads option, thinking lines that count every thread's nodes,
// node limits, stops and "quit" in the middle of a search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/session.h"

namespace {

constexpr const char* Middlegame = "r1bqk2r/pp2bppp/2nppn2/8/3NP3/2N1B3/PPP1BPPP/R2QK2R w KQkq - 2 8";

// The sessions here go through this wrapper and so share one third argument; only the ini case
// calls runSession directly, because it has to supply a file.
SessionResult run(std::vector<SessionStep> steps, const std::vector<std::string>& arguments) {
    return runWithArguments(std::move(steps), arguments, 120);
}

// Both checks are needed: a search thread that never ends shows up as a timeout, a crash as a
// non-zero status. EXPECT lets the calling test go on to its own checks and print more output.
void expectCleanExit(const SessionResult& result) {
    EXPECT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitStatus, 0) << result.output << result.errors;
}

// A line shorter than the prefix compares unequal and is skipped. Matching only at the start keeps
// a word such as "move " in the middle of a line out of the counts.
std::vector<std::string> linesStartingWith(const std::string& output, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : splitLines(output))
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
}

// The number after a word of a UCI info line; -1 when absent.
long long fieldAfter(const std::string& line, const std::string& word) {
    // The spaces on both sides keep the word from matching inside a longer one. The match begins
    // at the leading space, so the number starts at the word's length plus 2: for "nodes" that is
    // 7 characters on.
    size_t at = line.find(" " + word + " ");
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + word.size() + 2);
}

// True once the output shows an xboard thinking line of at least this depth.
bool thinkingReached(const std::string& output, int depth) {
    // All four leading fields must be numbers. Other replies fail to parse and are passed over, as
    // are console lines with ">>>" in second place, so this works only in sessions that sent
    // "xboard". A last line still being written does not count before its depth is complete.
    for (const std::string& line : splitLines(output)) {
        std::istringstream fields(line);
        long long shown = 0, score = 0, time = 0, nodes = 0;
        if (fields >> shown >> score >> time >> nodes && shown >= depth) return true;
    }
    return false;
}

// The line, sent once the search has shown that it runs.
SessionStep sendWhenDeep(const std::string& line, int depth) {
    // The wait is a function rather than a text because any depth from the given one up will do.
    // The depth is captured by value, since the step is used after this function has returned.
    SessionStep step{line, "", nullptr};
    step.waitUntil = [depth](const std::string& output) { return thinkingReached(output, depth); };
    return step;
}

// The extra command comes before "go", so a thread count is in place when the search starts.
// "force" keeps the engine from playing before the position is set, and the ping waits for the
// move, so the input does not end in mid-search.
std::vector<SessionStep> xboardSearch(const std::string& extra) {
    return {send("xboard"), send("protover 2"), send("post"),
            send(extra),    send("force"),      send("setboard " + std::string(Middlegame)),
            send("sd 9"),   send("go"),         send("ping 1", "move ")};
}

}  // namespace

TEST(SessionThreads, SettingAndCoresPlayAMove) {
    struct Case {
        std::vector<std::string> arguments;
        std::string extra;
    };
    // The cases are the setting alone, "cores" raising the default of one, and "cores" lowering a
    // setting of 3. The "." merely fills the place of the extra command and must not draw an
    // error.
    const Case cases[] = {{{"threads=4"}, "."}, {{}, "cores 3"}, {{"threads=3"}, "cores 1"}};
    for (const Case& c : cases) {
        SessionResult result = run(xboardSearch(c.extra), c.arguments);
        expectCleanExit(result);
        EXPECT_EQ(linesStartingWith(result.output, "move ").size(), 1u) << result.output;
        EXPECT_FALSE(contains(result.output, "Error")) << result.output;
    }
}

TEST(SessionThreads, BadCountsAreRefused) {
    // The values are one below the range, one above it, a word, a number with a letter after it,
    // and nothing. Each must be refused whole: "2x" is not read as 2.
    for (const char* value : {"0", "257", "four", "2x", ""}) {
        SessionResult result = run({send("quit")}, {std::string("threads=") + value});
        expectCleanExit(result);
        EXPECT_TRUE(contains(result.output, std::string("Unrecognised command-line parameter: threads=") + value))
            << result.output;
        // With the setting refused, the program stays at one thread, and the banner names only
        // higher counts.
        EXPECT_FALSE(contains(result.output, "# Search threads")) << result.output;
    }
    // "cores" takes exactly one number, so a missing and a second argument are refused like a
    // value out of range.
    for (const char* line : {"cores 0", "cores 300", "cores", "cores 2 3"}) {
        SessionResult result = run({send("xboard"), send(line), send("quit")}, {});
        expectCleanExit(result);
        EXPECT_TRUE(contains(result.output, std::string("Error (bad value): ") + line)) << result.output;
    }
}

// One thread keeps the banner as it was; more are named in it.
TEST(SessionThreads, BannerNamesMoreThanOne) {
    SessionResult one = run({send("quit")}, {"threads=1"});
    EXPECT_FALSE(contains(one.output, "# Search threads")) << one.output;
    SessionResult four = run({send("quit")}, {"threads=4"});
    EXPECT_TRUE(contains(four.output, "# Search threads: 4.\n")) << four.output;
    // The ini line has spaces around the equals sign, unlike the arguments above, and must be
    // understood all the same.
    SessionOptions options;
    options.steps = {send("quit")};
    options.files = {{"tavrik.ini", "threads = 2\n"}};
    SessionResult fromFile = runSession(options);
    EXPECT_TRUE(contains(fromFile.output, "# Search threads: 2.\n")) << fromFile.output;
}

TEST(SessionThreads, UciOptionAndSummedNodes) {
    // The position waits for "readyok", by which time the thread option has been handled, and the
    // last "isready" waits for the move, so the search is not cut short by the end of input.
    SessionResult result = run(
        {send("uci"), send("setoption name Threads value 4"), send("isready"),
         send("position fen " + std::string(Middlegame), "readyok"), send("go depth 9"), send("isready", "bestmove ")},
        {"bookfile=none"});
    expectCleanExit(result);
    EXPECT_TRUE(contains(result.output, "option name Threads type spin default 1 min 1 max 256\n")) << result.output;
    EXPECT_FALSE(contains(result.output, "bad value")) << result.output;
    std::vector<std::string> infos = linesStartingWith(result.output, "info depth ");
    ASSERT_FALSE(infos.empty()) << result.output;
    long long previous = 0;
    for (const std::string& line : infos) {
        if (line.find(" nodes ") == std::string::npos) continue;  // a currmove line
        long long nodes = fieldAfter(line, "nodes");
        // The total over all threads may stay the same from one line to the next but must not
        // fall, as it could if a line counted only some of the threads.
        EXPECT_GE(nodes, previous) << line;
        previous = nodes;
    }
    EXPECT_EQ(linesStartingWith(result.output, "bestmove ").size(), 1u) << result.output;
}

TEST(SessionThreads, UciRefusesBadCountsAndChangesDuringASearch) {
    // The first three values are refused while idle. The fourth is valid but is sent only after
    // "info depth 2 " has shown that the search runs, so it is refused for its timing and gets a
    // different message; hence three "bad value" lines and not four.
    SessionResult result = run(
        {send("uci"), send("setoption name Threads value 0"), send("setoption name Threads value 257"),
         send("setoption name Threads value x"), send("position fen " + std::string(Middlegame)), send("go infinite"),
         send("setoption name Threads value 2", "info depth 2 "), send("stop"), send("isready", "bestmove ")},
        {"bookfile=none", "threads=3"});
    expectCleanExit(result);
    // The command-line setting appears as the default of the UCI option.
    EXPECT_TRUE(contains(result.output, "option name Threads type spin default 3 min 1 max 256\n")) << result.output;
    EXPECT_EQ(linesStartingWith(result.output, "info string bad value for option Threads").size(), 3u) << result.output;
    EXPECT_TRUE(contains(result.output, "info string setoption is not taken while searching")) << result.output;
    EXPECT_EQ(linesStartingWith(result.output, "bestmove ").size(), 1u) << result.output;
}

// "go nodes" counts the nodes of every thread.
TEST(SessionThreads, UciNodeLimitIsATotal) {
    SessionResult result = run({send("uci"), send("position fen " + std::string(Middlegame)), send("go nodes 300000"),
                                send("isready", "bestmove ")},
                               {"bookfile=none", "threads=4"});
    expectCleanExit(result);
    std::vector<std::string> infos = linesStartingWith(result.output, "info depth ");
    ASSERT_FALSE(infos.empty()) << result.output;
    // If each of the four threads had the limit to itself, the total could come near 1200000. The
    // margin below is 16 * 1024 = 16384 nodes, or 4096 for each thread, so the total may reach
    // 316384. Should the last line lack a node count, fieldAfter gives -1 and the lower bound
    // fails.
    long long nodes = fieldAfter(infos.back(), "nodes");
    EXPECT_GE(nodes, 300000) << infos.back();
    // Every thread may run a few poll intervals past the limit before the
    // counts it reports and the stop meet.
    EXPECT_LE(nodes, 300000 + 16 * 1024) << infos.back();
}

// "quit" during a search of several threads ends the program at once, with
// status 0, in either protocol.
TEST(SessionThreads, QuitDuringASearch) {
    // "go infinite" cannot end by itself, so "quit" surely meets a running search. No "bestmove"
    // may follow, unlike after "stop".
    SessionResult uci = run({send("uci"), send("position fen " + std::string(Middlegame)), send("go infinite"),
                             send("quit", "info depth 4 ")},
                            {"bookfile=none", "threads=4"});
    expectCleanExit(uci);
    EXPECT_TRUE(linesStartingWith(uci.output, "bestmove ").empty()) << uci.output;
    // "st 100" allows far more time than depth 6 should need, so "quit" arrives while the threads
    // are still searching.
    SessionResult xboard =
        run({send("xboard"), send("protover 2"), send("post"), send("force"),
             send("setboard " + std::string(Middlegame)), send("st 100"), send("go"), sendWhenDeep("quit", 6)},
            {"threads=4"});
    expectCleanExit(xboard);
    EXPECT_TRUE(linesStartingWith(xboard.output, "move ").empty()) << xboard.output;
}

// "?" stops a search of several threads with its move; analysis and its
// "exit" work as with one.
TEST(SessionThreads, MoveNowAndAnalysis) {
    // With so long a time per move, the move must come from "?" and not from the clock. The ping
    // waits for it before the input ends.
    SessionResult moveNow = run(
        {send("xboard"), send("protover 2"), send("post"), send("force"), send("setboard " + std::string(Middlegame)),
         send("st 100"), send("go"), sendWhenDeep("?", 6), send("ping 1", "move ")},
        {"threads=4"});
    expectCleanExit(moveNow);
    EXPECT_EQ(linesStartingWith(moveNow.output, "move ").size(), 1u) << moveNow.output;
    // Leaving analysis must not play a move. The ping is sent without waiting, and its answer
    // shows that commands are served again once the threads have stopped.
    SessionResult analysis = run(
        {send("xboard"), send("protover 2"), send("post"), send("force"), send("setboard " + std::string(Middlegame)),
         send("st 1"), send("analyze"), sendWhenDeep("exit", 3), send("ping 2")},
        {"threads=4"});
    expectCleanExit(analysis);
    EXPECT_TRUE(linesStartingWith(analysis.output, "move ").empty()) << analysis.output;
    EXPECT_TRUE(contains(analysis.output, "pong 2\n")) << analysis.output;
}

// A ponder hit goes on with the running search of every thread; another
// reply stops them all and searches afresh.
TEST(SessionThreads, PonderHitAndMiss) {
    // The reply is computed from the output so far, because the move the engine ponders on is
    // known only while the session runs.
    struct Case {
        std::string (*reply)(const std::string&);
        bool searchesAfresh;
    };
    for (const Case& c : {Case{predictedMove, false}, Case{otherMove, true}}) {
        // The engine answers e4 and starts to ponder. The user's reply is held back until a depth
        // 3 line appears, so a hit has a search in progress to go on with.
        SessionResult result = run({send("hard"), send("post"), send("st 1"), send("e4"), send(".", "# Pondering: "),
                                    SessionStep{"", "  3 >>>", c.reply}, send("quit", "move ")},
                                   {"threads=3"});
        expectCleanExit(result);
        size_t pondering = result.output.find("# Pondering: ");
        ASSERT_NE(pondering, std::string::npos) << result.output;
        // The search for the first move prints depth 3 lines too, so the text is cut at the first
        // one after the pondering notice. Between there and the next move, a new depth 1 line
        // means that the search began again: expected on a miss, wrong on a hit.
        std::string after = result.output.substr(result.output.find("  3 >>>", pondering));
        EXPECT_EQ(contains(after.substr(0, after.find("move ")), "\n  1 "), c.searchesAfresh) << result.output;
        size_t moves = 0;
        for (size_t at = result.output.find("move "); at != std::string::npos; at = result.output.find("move ", at + 1))
            ++moves;
        // One move answers e4 and one answers the reply. They are counted anywhere in the text,
        // since this session never sends "xboard" and a console prompt may stand before them on
        // the line.
        EXPECT_EQ(moves, 2u) << result.output;
    }
}
