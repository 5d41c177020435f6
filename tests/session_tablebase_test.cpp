// Endgame tables through the real program: the banner line a path adds, a
// path without tables, the table move played at once in both protocols,
// and the UCI options.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "endgame/tablebase.h"
#include "tests/support/session.h"

namespace {

// The same string is sent as the syzygypath value and built into the expected messages, so those
// matches hold only if the program repeats the path unchanged.
const std::string TableFolder = TAVRIK_SYZYGY_DIR;

// An existing directory is enough here. Whether it holds the expected set is left to the tests,
// which ask for 35 tables with up to 4 pieces.
bool tablesAtHand() {
    struct stat info;
    return tablebasesCompiled() && stat(TableFolder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// This has to stay a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// it would leave only the helper and the test would run on. Build support is tested first so that
// the skip message tells a missing library from a missing folder.
#define SKIP_WITHOUT_TABLES()                                                                        \
    do {                                                                                             \
        if (!tablebasesCompiled()) GTEST_SKIP() << "this build has no table support (no libfathom)"; \
        if (!tablesAtHand()) GTEST_SKIP() << "no endgame tables at " << TableFolder;                 \
    } while (false)

std::vector<std::string> linesWith(const std::string& output, const std::string& fragment) {
    std::vector<std::string> found;
    for (const std::string& line : splitLines(output))
        if (contains(line, fragment)) found.push_back(line);
    return found;
}

// Queen against rook, White to move: the queen takes the rook.
const std::string QueenAgainstRook = "8/8/8/4k3/8/8/2r5/KQ6 w - - 0 1";

}  // namespace

// Needs no tables, so it runs in every build. It looks for the bare word anywhere in the output,
// which also rules out a message about tables not being found.
TEST(SessionTablebases, NoPathNoBannerLine) {
    SessionResult result = runLines({"quit"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_FALSE(contains(result.output, "Syzygy")) << result.output;
}

TEST(SessionTablebases, BannerNamesTablesAndLargestPieceCount) {
    SKIP_WITHOUT_TABLES();
    // The path is given once as a line of the ini text and once as a command-line argument; both
    // must lead to the same banner.
    for (const std::string& where : {std::string("ini"), std::string("argument")}) {
        std::string setting = "syzygypath=" + TableFolder;
        SessionResult result = where == "ini" ? runLines({"quit"}, setting + "\n") : runLines({"quit"}, "", {setting});
        ASSERT_FALSE(result.timedOut);
        // The two lines are matched as one string, which also fixes their order: the tables line
        // comes directly after the book line.
        EXPECT_TRUE(contains(result.output, "# Opening book (tavrik.tbk): 0 positions.\n# Syzygy tables (" +
                                                TableFolder + "): 35 tables, up to 4 pieces.\n"))
            << where << "\n"
            << result.output;
    }
}

// A folder without tables is named as such, and the game goes on.
TEST(SessionTablebases, PathWithoutTablesIsSaidAndPlayGoesOn) {
    // The second value is a list of two folders parted by a colon. The message must repeat the
    // whole list, not just one of its folders.
    for (const char* path : {"/nonexistent/syzygy", "/tmp:/nonexistent"}) {
        // No table can supply the move here, so the engine has to search; "st 1" keeps that short.
        // "force" stops it from playing before the position is set up.
        SessionResult result = runLines({"xboard", "protover 2", "st 1", "force", "setboard " + QueenAgainstRook, "go"},
                                        "", {std::string("syzygypath=") + path});
        ASSERT_FALSE(result.timedOut);
        std::string expected =
            tablebasesCompiled()
                ? std::string("# Syzygy tables (") + path + "): no tables found; playing without them.\n"
                : std::string("# Syzygy tables (") + path + "): this build has no table support";
        EXPECT_TRUE(contains(result.output, expected)) << result.output;
        // The line breaks on both sides make this a whole line, so no longer move text can match.
        // The queen on b1 takes the undefended rook on c2.
        EXPECT_TRUE(contains(result.output, "\nmove Qxc2\n")) << result.output;
    }
}

// The table's move comes at once, with its thinking line, though the clock
// would allow a long search.
TEST(SessionTablebases, XboardPlaysTheTableMoveAtOnce) {
    SKIP_WITHOUT_TABLES();
    // King and queen against king with Black to move. At 30 seconds a move, a real search would
    // have time to print many thinking lines, so a single one shows that none took place.
    SessionResult result =
        runLines({"xboard", "protover 2", "post", "st 30", "force", "setboard 8/8/8/3k4/8/8/7q/K7 b - - 0 1", "go"}, "",
                 {"syzygypath=" + TableFolder});
    ASSERT_FALSE(result.timedOut);
    std::vector<std::string> thinking = linesWith(result.output, "30000");
    ASSERT_EQ(thinking.size(), 1u) << result.output;
    // The columns are depth 1, score 30000, time 0 and nodes 0. The score is positive although
    // Black is winning, so it is given from the side to move, and "1..." numbers a Black move.
    EXPECT_TRUE(contains(thinking[0], "  1  30000     0         0  1...")) << thinking[0];
    EXPECT_EQ(linesWith(result.output, "move ").size(), 1u) << result.output;
}

TEST(SessionTablebases, UciOptionLoadsTablesAndInfoCountsHits) {
    SKIP_WITHOUT_TABLES();
    SessionOptions options;
    // The path must be set before "go". Ten minutes on each clock would permit a long search, so a
    // quick answer has to come from the tables.
    const std::vector<std::string> lines = {"uci",
                                            "setoption name SyzygyPath value " + TableFolder,
                                            "setoption name SyzygyProbeDepth value 3",
                                            "position fen " + QueenAgainstRook,
                                            "go wtime 600000 btime 600000",
                                            "isready"};
    // The empty text and the null function mean that no step waits for output or computes its line
    // from it.
    for (const std::string& line : lines) options.steps.push_back(SessionStep{line, "", nullptr});
    options.arguments = {"bookfile=none"};
    SessionResult result = runSession(options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(
        contains(result.output, "info string Syzygy tables (" + TableFolder + "): 35 tables, up to 4 pieces.\n"))
        << result.output;
    std::vector<std::string> infos = linesWith(result.output, "info depth");
    ASSERT_FALSE(infos.empty()) << result.output;
    // Each info line must carry the table result: the fixed score, one counted hit for the root,
    // and b1c2, the coordinate form of Qxc2.
    for (const std::string& info : infos) {
        EXPECT_TRUE(contains(info, " score cp 30000 ")) << info;
        EXPECT_TRUE(contains(info, " tbhits 1 ")) << info;
        EXPECT_TRUE(contains(info, " pv b1c2 ")) << info;
    }
    // The tables' reply completes the line and becomes the move to ponder on.
    EXPECT_TRUE(contains(result.output, "bestmove b1c2 ponder ")) << result.output;
}

TEST(SessionTablebases, UciOptionValuesChecked) {
    SessionOptions options;
    // The accepted range is 1 to 100: 0 and 101 lie just outside it, x is no number, and 100 is
    // the largest value allowed. That makes the three refusals counted below.
    for (const char* line :
         {"uci", "setoption name SyzygyProbeDepth value 0", "setoption name SyzygyProbeDepth value 101",
          "setoption name SyzygyProbeDepth value x", "setoption name SyzygyProbeDepth value 100",
          "setoption name SyzygyPath value /nonexistent", "setoption name SyzygyPath value <empty>", "isready"})
        options.steps.push_back(SessionStep{line, "", nullptr});
    options.arguments = {"bookfile=none"};
    SessionResult result = runSession(options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(linesWith(result.output, "bad value for option SyzygyProbeDepth").size(), 3u) << result.output;
    // A build without table support words its message differently, so this text is expected only
    // where support is compiled in.
    if (tablebasesCompiled()) {
        EXPECT_TRUE(contains(result.output,
                             "info string Syzygy tables (/nonexistent): no tables found; playing without them.\n"))
            << result.output;
    }
    // The value <empty> clears the path again, and the program confirms that no tables are in use.
    EXPECT_TRUE(contains(result.output, "info string Syzygy tables: none.\n")) << result.output;
    EXPECT_TRUE(contains(result.output, "readyok\n")) << result.output;
}

TEST(SessionTablebases, HelpNamesTheSetting) {
    SessionResult result = runLines({}, "", {"--help"});
    EXPECT_TRUE(contains(result.output, "    syzygypath= ")) << result.output;
}
