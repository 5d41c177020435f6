// UCI mode through the real program: the handshake, options, positions,
// every form of "go", stop, ponderhit, isready during a search, mate
// scores, bad input and roots without a legal move. Searches are kept
// short by depth limits, or stopped by a command once the output shows
// that they run.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/session.h"

namespace {

SessionResult runUciLines(const std::vector<std::string>& lines,
                          const std::vector<std::string>& arguments = {"bookfile=none"}) {
    std::vector<SessionStep> steps;
    for (const std::string& line : lines) steps.push_back(send(line));
    return runUciSession(std::move(steps), arguments);
}

// What followed the handshake.
std::string afterUciOk(const std::string& output) {
    size_t at = output.find("uciok\n");
    return at == std::string::npos ? output : output.substr(at + 6);
}

std::vector<std::string> linesStartingWith(const std::string& output, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : splitLines(output))
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
}

std::string lastBestMove(const std::string& output) {
    std::vector<std::string> lines = linesStartingWith(output, "bestmove ");
    return lines.empty() ? std::string() : lines.back();
}

// The info line just before the last "bestmove".
std::string finalInfo(const std::string& output) {
    std::vector<std::string> lines = splitLines(output);
    for (size_t i = lines.size(); i-- > 1;)
        if (lines[i].compare(0, 9, "bestmove ") == 0) return lines[i - 1];
    return std::string();
}

// The number after a word of an info line, -1 when the word is missing.
long long field(const std::string& line, const std::string& word) {
    std::istringstream words(line);
    std::string token;
    while (words >> token)
        if (token == word && words >> token) return std::stoll(token);
    return -1;
}

void expectCleanExit(const SessionResult& result) {
    EXPECT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitStatus, 0) << result.output;
}

// Only UCI lines reach standard output: no banner, no prompt, no xboard reply.
void expectOnlyUciLines(const std::string& output) {
    const char* const Words[] = {"id ", "option ", "uciok", "readyok", "info ", "bestmove "};
    for (const std::string& line : splitLines(output)) {
        bool known = false;
        for (const char* word : Words) known = known || line.compare(0, strlen(word), word) == 0;
        EXPECT_TRUE(known) << "not a UCI line: " << line;
    }
}

// The harness names a book that is not there, so that none is loaded.
const std::string MissingNone = "info string # Opening book file (none) cannot be opened: No such file or directory.\n";

const std::string MateInOne = "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1";  // Ra8#
const std::string MateInTwo = "6k1/8/5K2/8/8/8/8/7R w - - 0 1";
const std::string MatedInOne = "7k/p7/6K1/8/8/8/8/1R6 b - - 0 1";  // every move allows Rb8#
const std::string Checkmated = "R5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1";
const std::string Stalemate = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
const std::string Middlegame = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";

TEST(UciHandshake, NamesItselfListsOptionsAndPrintsNothingElse) {
    SessionResult result = runUciLines({"isready"});
    expectCleanExit(result);
    const std::string expected =
        "id name Tavrik 3.6.1 b2 (IID) QM\n"
        "id author the Tavrik developers\n"
        "option name Hash type spin default 16 min 0 max 1024\n"
        "option name PawnHash type spin default 1 min 0 max 1024\n"
        "option name Clear Hash type button\n"
        "option name Ponder type check default false\n"
        "option name OwnBook type check default true\n"
        "option name BookFile type string default none\n"
        "option name Pruning type check default false\n"
        "option name UseIID type check default true\n"
        "option name UCI_AnalyseMode type check default false\n"
        "option name SyzygyPath type string default <empty>\n"
        "option name SyzygyProbeDepth type spin default 1 min 1 max 100\n"
        "option name MultiPV type spin default 1 min 1 max 256\n"
        "option name UCI_LimitStrength type check default false\n"
        "option name UCI_Elo type spin default 1500 min 800 max 2000\n"
        "option name Threads type spin default 1 min 1 max 256\n"
        "uciok\n"
        "info string # Opening book file (none) cannot be opened: No such file or directory.\n"
        "info string Opening book (none): 0 positions.\n"
        "readyok\n";
    EXPECT_EQ(result.output, expected);
}

// Settings still apply before the first command; what start-up had to say
// comes after "uciok", as info strings.
TEST(UciHandshake, SettingsApplyAndTheirMessagesBecomeInfoStrings) {
    SessionResult result = runUciLines({}, {"bookfile=", "hash=2", "-useIID=off", "-foo", "pruning=on"});
    expectCleanExit(result);
    EXPECT_TRUE(contains(result.output, "option name Hash type spin default 2 min 0 max 1024\n")) << result.output;
    EXPECT_TRUE(contains(result.output, "option name BookFile type string default <empty>\n")) << result.output;
    EXPECT_TRUE(contains(result.output, "option name UseIID type check default false\n")) << result.output;
    EXPECT_TRUE(contains(result.output, "option name Pruning type check default true\n")) << result.output;
    EXPECT_TRUE(contains(afterUciOk(result.output),
                         "info string Not using IID\ninfo string Unrecognised command-line parameter: -foo\n"))
        << result.output;
    expectOnlyUciLines(result.output);
}

// Anything but "uci" first keeps the xboard interpreter, banner and all;
// a later "uci" is just an unknown command there.
TEST(UciHandshake, OnlyTheFirstLineSwitches) {
    SessionResult result = runLines({"ping 1", "uci"}, std::string(), {"bookfile=none"});
    expectCleanExit(result);
    EXPECT_EQ(result.output.compare(0, 8, "# Tavrik"), 0) << result.output;
    EXPECT_TRUE(contains(result.output, "\ntavrik> pong 1\n\ntavrik> Error (unknown command): uci\n")) << result.output;
    EXPECT_FALSE(contains(result.output, "uciok"));
}

struct OptionCase {
    const char* name;
    std::string line;
    std::string reply;  // what follows the handshake before "readyok"
};

const OptionCase OptionCases[] = {
    {"HashResizes", "setoption name Hash value 1", "info string Main hash table size: 1 MB = 65536 entries.\n"},
    {"NameIgnoresCase", "setoption name hash value 1", "info string Main hash table size: 1 MB = 65536 entries.\n"},
    {"PawnHashResizes", "setoption name PawnHash value 2",
     "info string Pawn hash table size: 2 MB = 131072 entries.\n"},
    {"HashTooLarge", "setoption name Hash value 1025", "info string bad value for option Hash: 1025\n"},
    {"HashNotANumber", "setoption name Hash value 12MB", "info string bad value for option Hash: 12MB\n"},
    {"HashWithoutValue", "setoption name Hash", "info string bad value for option Hash: \n"},
    {"CheckNeedsTrueOrFalse", "setoption name OwnBook value yes", "info string bad value for option OwnBook: yes\n"},
    {"CheckTakesFalse", "setoption name Pruning value false", ""},
    {"ButtonWithSpaceInName", "setoption name Clear   Hash", ""},
    {"AnalyseModeAccepted", "setoption name UCI_AnalyseMode value true", ""},
    {"LimitStrengthAccepted", "setoption name UCI_LimitStrength value true", ""},
    {"EloInRange", "setoption name UCI_Elo value 2000", ""},
    {"EloBelowRange", "setoption name UCI_Elo value 799", "info string bad value for option UCI_Elo: 799\n"},
    {"EloAboveRange", "setoption name UCI_Elo value 2001", "info string bad value for option UCI_Elo: 2001\n"},
    {"EloNotANumber", "setoption name UCI_Elo value 1500+", "info string bad value for option UCI_Elo: 1500+\n"},
    {"UnknownOption", "setoption name Contempt value 10", "info string unknown option: Contempt\n"},
    {"NoName", "setoption", "info string setoption needs a name\n"},
    {"BookFileLoads", "setoption name BookFile value missing.tbk",
     "info string # Opening book file (missing.tbk) cannot be opened: No such file or directory.\n"
     "info string Opening book (missing.tbk): 0 positions.\n"},
};

class UciOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(UciOptions, AnswersAndKeepsServing) {
    const OptionCase& c = GetParam();
    SessionResult result = runUciLines({c.line, "isready"});
    expectCleanExit(result);
    EXPECT_EQ(afterUciOk(result.output),
              MissingNone + "info string Opening book (none): 0 positions.\n" + c.reply + "readyok\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, UciOptions, testing::ValuesIn(OptionCases), casename::CaseName());

// The options that change the search reach it: the same fixed-depth search
// with and without internal iterative deepening visits different nodes.
TEST(UciOptions, SearchSwitchesTakeEffect) {
    auto nodes = [](const std::string& option) {
        SessionResult result = runUciLines({option, "position fen " + Middlegame, "go depth 6"});
        return field(finalInfo(result.output), "nodes");
    };
    long long withIid = nodes("setoption name UseIID value true");
    long long withoutIid = nodes("setoption name UseIID value false");
    long long pruning = nodes("setoption name Pruning value true");
    EXPECT_GT(withIid, 0);
    EXPECT_NE(withIid, withoutIid);
    EXPECT_NE(withIid, pruning);
}

// The nodes of the last completed iteration of a console search: the
// console thinking line is " depth marker score time nodes  moves".
long long xboardNodes(const std::string& output) {
    long long nodes = -1;
    for (const std::string& line : splitLines(output)) {
        std::istringstream words(line);
        std::string depth, marker, score, time, count;
        if (words >> depth >> marker >> score >> time >> count && marker == ">>>") nodes = std::stoll(count);
    }
    return nodes;
}

// A fixed-depth UCI search and the xboard one from the same position and
// settings are the same search.
TEST(UciSearch, FixedDepthVisitsTheSameNodesAsXboard) {
    for (const std::string& fen : {Middlegame, std::string("8/2k5/3p4/p2P1p2/P2P1P2/8/3K4/8 w - - 0 1")}) {
        SessionResult xboard = runLines({"force", "post", "sd 7", "level 0 100 0", "setboard " + fen, "go"},
                                        std::string(), {"bookfile=none"});
        SessionResult uci = runUciLines({"position fen " + fen, "go depth 7"});
        expectCleanExit(uci);
        long long expected = xboardNodes(xboard.output);
        ASSERT_GT(expected, 0) << xboard.output;
        EXPECT_EQ(field(finalInfo(uci.output), "nodes"), expected) << fen;
        EXPECT_EQ(field(finalInfo(uci.output), "depth"), 7);
    }
}

TEST(UciSearch, InfoLinesCarryTheFieldsAndAFinalLineComesFirst) {
    SessionResult result = runUciLines({"position startpos moves e2e4 e7e5", "go depth 5"});
    expectCleanExit(result);
    std::vector<std::string> infos = linesStartingWith(result.output, "info depth");
    ASSERT_FALSE(infos.empty()) << result.output;
    for (const std::string& line : infos) {
        for (const char* word : {" score ", " nodes ", " nps ", " time ", " hashfull ", " pv "})
            EXPECT_TRUE(contains(line, word)) << word << "missing: " << line;
        EXPECT_FALSE(contains(line, "#") || contains(line, "...")) << "xboard notation: " << line;
    }
    std::string last = finalInfo(result.output);
    EXPECT_EQ(field(last, "depth"), 5) << result.output;
    std::string best = lastBestMove(result.output);
    // bestmove is the first move of the final line, ponder its second.
    std::istringstream pv(last.substr(last.find(" pv ") + 4));
    std::string first, second;
    pv >> first >> second;
    EXPECT_EQ(best, "bestmove " + first + " ponder " + second) << result.output;
    expectOnlyUciLines(result.output);
}

TEST(UciSearch, AspirationFailuresAreReportedAsBounds) {
    SessionResult result = runUciLines({"position fen " + Middlegame, "go depth 8"});
    bool bounded = false;
    for (const std::string& line : linesStartingWith(result.output, "info depth"))
        bounded = bounded || contains(line, " lowerbound ") || contains(line, " upperbound ");
    EXPECT_TRUE(bounded) << result.output;
    EXPECT_FALSE(contains(finalInfo(result.output), "bound")) << result.output;
}

struct MateCase {
    const char* name;
    std::string fen;
    std::string go;
    std::string score;  // in the final info line
    std::string best;
};

const MateCase MateCases[] = {
    {"MateInOne", MateInOne, "go depth 4", "score mate 1 ", "bestmove a1a8"},
    {"MateInTwo", MateInTwo, "go depth 6", "score mate 2 ", ""},
    {"MatedInOne", MatedInOne, "go depth 4", "score mate -1 ", ""},
    // "go mate 2" stops once the mate is found, without a depth limit.
    {"GoMate", MateInTwo, "go mate 2", "score mate 2 ", ""},
    {"CheckmatedRoot", Checkmated, "go depth 3", "info depth 0 score mate 0", "bestmove 0000"},
    {"StalemateRoot", Stalemate, "go wtime 1000 btime 1000", "info depth 0 score cp 0", "bestmove 0000"},
};

class UciMates : public testing::TestWithParam<MateCase> {};

TEST_P(UciMates, ScoreAndMove) {
    const MateCase& c = GetParam();
    SessionResult result = runUciLines({"position fen " + c.fen, c.go});
    expectCleanExit(result);
    EXPECT_TRUE(contains(finalInfo(result.output), c.score)) << result.output;
    if (!c.best.empty()) {
        EXPECT_EQ(lastBestMove(result.output), c.best) << result.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UciMates, testing::ValuesIn(MateCases), casename::CaseName());

// Roots without a legal move wait for "stop" like any infinite search.
TEST(UciSearch, NoLegalMoveWaitsForStopWhenInfinite) {
    SessionResult result = runUciSession({send("position fen " + Checkmated), send("go infinite"), send("isready"),
                                          send("stop", "readyok\n"), send("isready", "bestmove ")});
    expectCleanExit(result);
    std::string after = afterUciOk(result.output);
    EXPECT_LT(after.find("readyok\n"), after.find("bestmove 0000\n")) << after;
}

TEST(UciGo, NodesLimitStopsWithinOnePollInterval) {
    SessionResult result = runUciLines({"position fen " + Middlegame, "go nodes 20000"});
    expectCleanExit(result);
    long long nodes = field(finalInfo(result.output), "nodes");
    EXPECT_GE(nodes, 20000) << result.output;
    EXPECT_LT(nodes, 20000 + 1024) << result.output;
}

TEST(UciGo, MoveTimeAnswersWithinTheTime) {
    SessionResult result = runUciLines({"position fen " + Middlegame, "go movetime 600"});
    expectCleanExit(result);
    long long time = field(finalInfo(result.output), "time");
    EXPECT_GT(time, 200) << result.output;
    EXPECT_LT(time, 600) << result.output;
}

TEST(UciGo, ClocksGiveABudgetAndTheTighterLimitWins) {
    // 100 ms left and nothing to come: the search ends long before depth 30.
    SessionResult clocks = runUciLines({"position fen " + Middlegame, "go wtime 3000 btime 3000 winc 0 binc 0"});
    expectCleanExit(clocks);
    EXPECT_LT(field(finalInfo(clocks.output), "time"), 1000) << clocks.output;
    SessionResult togo = runUciLines({"position fen " + Middlegame, "go wtime 600000 btime 1 movestogo 40 depth 4"});
    EXPECT_EQ(field(finalInfo(togo.output), "depth"), 4) << togo.output;
    // The clock alone would allow seconds here. How closely a movetime is
    // kept is the test above, with room for a loaded machine under the
    // sanitizers; at 200 ms a bound at the movetime itself was too tight.
    SessionResult both = runUciLines({"position fen " + Middlegame, "go wtime 600000 movetime 200"});
    EXPECT_LT(field(finalInfo(both.output), "time"), 1000) << both.output;
    // Black's clock is the one that counts when Black is to move.
    SessionResult black = runUciLines({"position startpos moves e2e4", "go wtime 1 btime 600000 binc 1000 depth 5"});
    EXPECT_EQ(field(finalInfo(black.output), "depth"), 5) << black.output;
}

TEST(UciGo, SearchMovesRestrictTheRoot) {
    SessionResult result = runUciLines({"position startpos", "go depth 4 searchmoves a2a3 h2h3 e2e5"});
    expectCleanExit(result);
    std::string best = lastBestMove(result.output);
    EXPECT_TRUE(best.compare(0, 13, "bestmove a2a3") == 0 || best.compare(0, 13, "bestmove h2h3") == 0) << best;
    EXPECT_TRUE(contains(result.output, "info string searchmoves: e2e5 is not a legal move here\n"));
}

TEST(UciGo, InfiniteRunsUntilStop) {
    SessionResult result = runUciSession({send("position fen " + MateInOne), send("go infinite"),
                                          send("stop", "info depth 12 "), send("isready", "bestmove ")});
    expectCleanExit(result);
    // A mate found at depth 1 does not end an infinite search by itself.
    EXPECT_TRUE(contains(result.output, "info depth 12 ")) << result.output;
    EXPECT_EQ(lastBestMove(result.output), "bestmove a1a8");
}

TEST(UciGo, IsReadyIsAnsweredDuringTheSearch) {
    SessionResult result =
        runUciSession({send("position fen " + Middlegame), send("go infinite"), send("isready", "info depth 3 "),
                       send("stop", "readyok\n"), send("isready", "bestmove ")});
    expectCleanExit(result);
    std::string after = afterUciOk(result.output);
    size_t ready = after.find("readyok\n");
    EXPECT_LT(ready, after.find("bestmove ")) << after;
    EXPECT_TRUE(contains(after.substr(ready), "info depth")) << "the search went on after readyok: " << after;
}

// A ponder search waits for the opponent's move; "ponderhit" turns it into
// a timed search, "stop" ends it, and either way it answers once.
TEST(UciGo, PonderHitAndPonderStop) {
    const std::string go = "go ponder wtime 2000 btime 2000 winc 0 binc 0";
    SessionResult hit = runUciSession(
        {send("setoption name Ponder value true"), send("position fen " + Middlegame + " moves e1g1 f8c5"), send(go),
         send("isready", "info depth 4 "), send("ponderhit", "readyok\n"), send("isready", "bestmove ")});
    expectCleanExit(hit);
    std::string after = afterUciOk(hit.output);
    EXPECT_EQ(linesStartingWith(after, "bestmove ").size(), 1u) << after;
    EXPECT_LT(after.find("readyok\n"), after.find("bestmove ")) << after;

    SessionResult stopped = runUciSession({send("position fen " + Middlegame + " moves e1g1 f8c5"), send(go),
                                           send("stop", "info depth 4 "), send("isready", "bestmove ")});
    expectCleanExit(stopped);
    EXPECT_EQ(linesStartingWith(stopped.output, "bestmove ").size(), 1u) << stopped.output;
}

// A ponder search that ends by itself (here at its depth limit) keeps its
// bestmove until the interface releases it.
TEST(UciGo, FinishedPonderSearchWaitsForPonderHit) {
    SessionResult result = runUciSession({send("position fen " + Middlegame), send("go ponder depth 3"),
                                          send("isready", "info depth 3 "), send("ponderhit", "readyok\n")});
    expectCleanExit(result);
    std::string after = afterUciOk(result.output);
    EXPECT_LT(after.find("readyok\n"), after.find("bestmove ")) << after;
}

TEST(UciGo, PositionDuringASearchWaitsForItsBestMove) {
    SessionResult result = runUciSession({send("position fen " + Middlegame), send("go infinite"),
                                          send("position fen " + MateInOne, "info depth 3 "),
                                          send("go depth 3", "bestmove "), send("isready", "bestmove a1a8")});
    expectCleanExit(result);
    std::vector<std::string> moves = linesStartingWith(result.output, "bestmove ");
    ASSERT_EQ(moves.size(), 2u) << result.output;
    EXPECT_NE(moves[0].compare(0, 13, "bestmove a1a8"), 0);
    EXPECT_EQ(moves[1], "bestmove a1a8");
}

// The end of input ends an infinite search with its answer, and the
// program with status 0; "quit" ends it at once.
TEST(UciGo, EndOfInputAndQuit) {
    SessionResult ended = runUciSession({send("position fen " + Middlegame), send("go infinite")});
    expectCleanExit(ended);
    EXPECT_EQ(linesStartingWith(ended.output, "bestmove ").size(), 1u) << ended.output;
    SessionResult quit =
        runUciSession({send("position fen " + Middlegame), send("go infinite"), send("quit", "info depth 3 ")});
    expectCleanExit(quit);
    EXPECT_TRUE(linesStartingWith(quit.output, "bestmove ").empty()) << quit.output;
}

// A bad position command changes nothing: Ra8 is still mate afterwards.
struct BadInputCase {
    const char* name;
    std::string line;
    std::string message;
};

// Legal moves that fill the game record, and one more.
std::string movesPastAFullRecord() {
    std::string line = "position startpos moves";
    for (int i = 0; i < 5000; ++i) line += " g1f3 g8f6 f3g1 f6g8";
    return line + " e2e4";
}

const BadInputCase BadInputCases[] = {
    {"BadFen", "position fen 8/8/8 w - - 0 1", "info string illegal FEN, position unchanged: 8/8/8 w - - 0 1\n"},
    {"EmptyFen", "position fen", "info string illegal FEN, position unchanged: \n"},
    {"IllegalMoveInList", "position startpos moves e2e4 e7e5 e1e3",
     "info string illegal move e1e3, position unchanged\n"},
    {"NotAMove", "position startpos moves e2e4 xyz", "info string illegal move xyz, position unchanged\n"},
    {"SanIsNotCoordinates", "position startpos moves e4", "info string illegal move e4, position unchanged\n"},
    {"MovePastAFullRecord", movesPastAFullRecord(),
     "info string game record full (20000 half-moves) at move e2e4, position unchanged\n"},
    {"CastlingRightWithoutItsRook", "position fen 4k3/8/8/8/7R/8/8/4K3 w K - 0 1 moves h4h1 e8d7 e1g1",
     "info string illegal move e1g1, position unchanged\n"},
    {"EmptyPosition", "position", "info string position needs startpos or fen: \n"},
    {"JunkAfterStart", "position startpos e2e4", "info string position: expected moves, found e2e4\n"},
    {"UnknownCommand", "frobnicate 3", "info string unknown command: frobnicate 3\n"},
};

class UciBadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(UciBadInput, IsReportedAndChangesNothing) {
    const BadInputCase& c = GetParam();
    SessionResult result = runUciLines({"position fen " + MateInOne, c.line, "go depth 3"});
    expectCleanExit(result);
    EXPECT_TRUE(contains(result.output, c.message)) << result.output;
    EXPECT_EQ(lastBestMove(result.output), "bestmove a1a8") << result.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, UciBadInput, testing::ValuesIn(BadInputCases), casename::CaseName());

// Why a position is refused reaches the interface too, but only in lines a
// UCI interface reads: a bare "Kings adjacent" would break the protocol.
TEST(UciInput, ARefusedPositionIsToldInInfoStringsOnly) {
    const char* refused[] = {"8/8/8/8/8/8/8/kK6 w - - 0 1", "4k3/8/8/8/8/8/8/P3K3 w - - 0 1"};
    for (const char* fen : refused) {
        SessionResult result = runUciLines({std::string("position fen ") + fen, "isready"});
        expectCleanExit(result);
        std::string told = afterUciOk(result.output);
        for (const std::string& line : splitLines(told)) {
            if (line == "readyok" || line.empty()) continue;
            EXPECT_EQ(line.compare(0, 12, "info string "), 0) << line;
        }
        EXPECT_TRUE(contains(told, std::string("info string illegal FEN, position unchanged: ") + fen + "\n")) << told;
    }
    SessionResult kings = runUciLines({"position fen 8/8/8/8/8/8/8/kK6 w - - 0 1"});
    EXPECT_TRUE(contains(afterUciOk(kings.output), "info string Kings adjacent\ninfo string illegal FEN"))
        << kings.output;
}

TEST(UciInput, UnknownWordsAreSkippedAndOddLinesSurvived) {
    std::string binary("is\x01\xff\x80 ready\t\r", 13);
    SessionResult result =
        runUciLines({"joho isready", std::string(5000, 'x'), binary, "", "  \t", "debug on", "isready"});
    expectCleanExit(result);
    EXPECT_EQ(linesStartingWith(result.output, "readyok").size(), 2u) << result.output;
    expectOnlyUciLines(result.output);
}

// A game's position lines grow by one move each time; a long game is read
// whole, and its repetitions count.
TEST(UciInput, LongGamesAndRepetitions) {
    std::string moves;
    for (int i = 0; i < 60; ++i) moves += " g1f3 g8f6 f3g1 f6g8";
    SessionResult result = runUciLines({"position startpos moves" + moves + " e2e4", "go depth 3"});
    expectCleanExit(result);
    EXPECT_FALSE(contains(result.output, "illegal")) << result.output;
    std::string best = lastBestMove(result.output);
    ASSERT_FALSE(best.empty()) << result.output;
    EXPECT_TRUE(best[10] == '7' || best[10] == '8') << "Black is to move after 241 plies: " << best;

    // After Nf3 Nf6 Ng1 Ng8 twice the start has been seen three times, so
    // repeating it once more is a draw the search sees.
    SessionResult repeated =
        runUciLines({"position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1",
                     "go depth 4 searchmoves f6g8"});
    EXPECT_TRUE(contains(finalInfo(repeated.output), "score cp 0 ")) << repeated.output;
}

// With OwnBook on, a move request is answered from the book; off, or for
// an analysis, the engine searches.
TEST(UciBook, OwnBookDecides) {
    const std::vector<std::pair<std::string, std::string>> book = {{"tavrik.tbk", tbkBook("10 1.e4 e5\n")}};
    const std::string go = "go wtime 60000 btime 60000 depth 3";
    SessionResult own = runUciSession({send("position startpos moves e2e4"), send(go)}, {}, book);
    expectCleanExit(own);
    EXPECT_TRUE(contains(own.output, "info string Opening book (tavrik.tbk): 1 positions.\n")) << own.output;
    EXPECT_TRUE(contains(own.output, "info string book move\nbestmove e7e5\n")) << own.output;

    SessionResult off = runUciSession(
        {send("setoption name OwnBook value false"), send("position startpos moves e2e4"), send(go)}, {}, book);
    EXPECT_FALSE(contains(off.output, "book move")) << off.output;
    EXPECT_EQ(field(finalInfo(off.output), "depth"), 3) << off.output;

    SessionResult analysis = runUciSession(
        {send("position startpos moves e2e4"), send("go infinite"), send("stop", "info depth 3 ")}, {}, book);
    EXPECT_FALSE(contains(analysis.output, "book move")) << analysis.output;
}

// The book file option loads through the same loader as the setting.
TEST(UciBook, BookFileOptionLoads) {
    const std::vector<std::pair<std::string, std::string>> book = {{"other.tbk", tbkBook("10 1.e4 e5\n")}};
    SessionResult result = runUciSession({send("setoption name BookFile value other.tbk"),
                                          send("position startpos moves e2e4"), send("go movetime 1000")},
                                         {"bookfile=none"}, book);
    expectCleanExit(result);
    EXPECT_TRUE(contains(result.output, "info string Opening book (other.tbk): 1 positions.\n")) << result.output;
    EXPECT_EQ(lastBestMove(result.output), "bestmove e7e5") << result.output;
}

}  // namespace
