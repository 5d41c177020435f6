// The command interpreter as a terminal user and an interface see it:
// replies of the fixed commands, errors, xboard mode and end of input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/session.h"

namespace {

// The text after the banner: what the commands made the program print.
std::string afterBanner(const std::string& output) {
    const std::string lastBannerLine = " positions.\n";
    size_t at = output.find(lastBannerLine);
    return at == std::string::npos ? output : output.substr(at + lastBannerLine.size());
}

struct ReplyCase {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;  // everything after the banner; the program quits through end of input
};

const std::string Prompt = "\ntavrik> ";

const ReplyCase ReplyCases[] = {
    {"PingWithNumber", {"ping 7"}, Prompt + "pong 7\n" + Prompt},
    {"PingWithoutArgument", {"ping"}, Prompt + "pong \n" + Prompt},
    {"PingKeepsTextAsGiven", {"ping  a b"}, Prompt + "pong  a b\n" + Prompt},
    {"EmptyAndBlankLines", {"", "  \t", "."}, Prompt + Prompt + Prompt + Prompt},
    {"UnknownWord", {"foo"}, Prompt + "Error (unknown command): foo\n" + Prompt},
    {"TabIsNoSeparator", {"ping\t7"}, Prompt + "Error (unknown command): ping\t7\n" + Prompt},
    {"LeadingBlanksSkipped", {"  ping 2"}, Prompt + "pong 2\n" + Prompt},
    {"IllegalMove", {"e5"}, Prompt + "Error (unknown command): e5\n" + Prompt},
    {"CaseMatters", {"PING 1"}, Prompt + "Error (unknown command): PING 1\n" + Prompt},
    {"Book", {"bk"}, Prompt + "   No book information.\n\n" + Prompt},
    {"Modes",
     {"force", "hard", "modes", "easy", "playother", "modes"},
     Prompt + Prompt + Prompt + "# Force: 1\n# Ponder: 1\n" + Prompt + Prompt + Prompt + "# Force: 0\n# Ponder: 0\n" +
         Prompt},
    {"SilentCommands",
     {"accepted x", "computer", "draw", "hint", "random", "rejected y", "result 1-0", "nopost", "otim 5", "time 9"},
     Prompt + Prompt + Prompt + Prompt + Prompt + Prompt + Prompt + Prompt + Prompt + Prompt + Prompt},
    {"PerftUsage",
     {"perft", "perft x", "perft -1"},
     Prompt + "Usage: perft <depth>\n" + Prompt + "Usage: perft <depth>\n" + Prompt + "Usage: perft <depth>\n" +
         Prompt},
    // Deeper than the stack can hold one move list per ply.
    {"PerftTooDeep",
     {"perft 5000", "perft 4294967295"},
     Prompt + "Usage: perft <depth>\n" + Prompt + "Usage: perft <depth>\n" + Prompt},
    {"MakeBookUsage",
     {"makebook"},
     Prompt +
         "\nUsage: makebook file.txt\n\nCreates Tavrik opening book (TBK) file from a text file.\n"
         "Does not affect the current opening book data in memory.\n"
         "The text file should have one position per line, in the format\n"
         " '<frequency> <moves>', e.g. '1234  1.e4 c5 2.Nf3'.\n"
         "A file named *.pgn is read as PGN games instead: each position\n"
         "of the first 30 moves of a game counts once.\n\n" +
         Prompt},
    {"Protover",
     {"protover 2"},
     Prompt +
         "feature myname=\"Tavrik 3.6.1 b2 (IID) QM\"\nfeature san=1\nfeature time=1\nfeature raw=1\n"
         "feature setboard=1\nfeature playother=1\nfeature sigint=0\nfeature sigterm=0\nfeature colors=0\n"
         "feature analyze=1\nfeature reuse=0\nfeature ping=0\nfeature done=1\n" +
         Prompt},
    // After "xboard" no prompt is shown and FEN errors go to the user.
    {"XboardMode",
     {"xboard", "ping 1", "force", "setboard nonsense"},
     Prompt + "\nfeature done=0\npong 1\ntellusererror Illegal FEN position.\n"},
    {"IllegalFenAtTerminal",
     {"force", "setboard 8/8/8 w - - 0 1"},
     Prompt + Prompt + "Illegal FEN position.\n" + Prompt},
    // Adjacent kings are named on a line of their own before the refusal.
    {"AdjacentKingsInXboard",
     {"xboard", "force", "setboard 8/8/8/8/8/8/8/kK6 w - - 0 1"},
     Prompt + "\nfeature done=0\nKings adjacent\ntellusererror Illegal FEN position.\n"},
    {"AdjacentKingsAtTerminal",
     {"force", "setboard 8/8/8/8/8/8/8/kK6 w - - 0 1"},
     Prompt + Prompt + "Kings adjacent\nIllegal FEN position.\n" + Prompt},
    {"QuitEndsAtOnce", {"quit", "ping 1"}, Prompt},
    // The K right names a rook that is not on h1, so its return there gives
    // no right to castle.
    {"CastlingRightWithoutItsRook",
     {"force", "setboard 4k3/8/8/8/7R/8/8/4K3 w K - 0 1", "Rh1", "Kd7", "O-O"},
     Prompt + Prompt + Prompt + Prompt + Prompt + "Error (unknown command): O-O\n" + Prompt},
};

class SessionReplies : public testing::TestWithParam<ReplyCase> {};

TEST_P(SessionReplies, PrintsExactly) {
    const ReplyCase& c = GetParam();
    SessionResult result = runLines(c.lines);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(afterBanner(result.output), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionReplies, testing::ValuesIn(ReplyCases), casename::CaseName());

const char* const HelpNames[] = {
    ".",         "?",       "accepted",   "bk",       "computer", "draw",   "easy",     "force",  "go",     "hard",
    "help",      "hint",    "level",      "makebook", "modes",    "new",    "nopost",   "otim",   "perft",  "ping",
    "playother", "post",    "printboard", "protover", "quit",     "random", "rejected", "remove", "result", "sd",
    "setboard",  "analyze", "st",         "exit",     "time",     "undo",   "xboard",
};
static_assert(sizeof HelpNames / sizeof HelpNames[0] == 37, "help lists 37 names");

TEST(SessionHelp, ListsTheNamesInOrderButNotTest) {
    std::string expected = Prompt;
    for (const char* name : HelpNames) expected += std::string(name) + "\n";
    SessionResult result = runLines({"xboard", "help"});
    EXPECT_EQ(afterBanner(runLines({"help"}).output), expected + Prompt);
    EXPECT_EQ(afterBanner(result.output), Prompt + "\nfeature done=0\n" + expected.substr(Prompt.size()));
}

// A line longer than the buffer is taken in pieces, each a line of its own.
TEST(SessionInput, OverlongLineInPieces) {
    const std::string line = "ping " + std::string(506, 'x') + "ping 9";
    SessionResult result = runLines({line});
    EXPECT_EQ(afterBanner(result.output),
              Prompt + "pong " + std::string(506, 'x') + "\n" + Prompt + "pong 9\n" + Prompt);
}

TEST(SessionInput, PositionCommands) {
    SessionResult result = runLines(
        {"force", "e4", "e5", "Nf3", "undo", "printboard", "remove", "printboard", "undo", "undo", "printboard"});
    std::string out = afterBanner(result.output);
    const std::string afterE4E5 =
        "   r n b q k b n r \n   p p p p . p p p \n   . . . . . . . . \n   . . . . p . . . \n"
        "   . . . . P . . . \n   . . . . . . . . \n   P P P P . P P P \n   R N B Q K B N R \n";
    const std::string initial =
        "   r n b q k b n r \n   p p p p p p p p \n   . . . . . . . . \n   . . . . . . . . \n"
        "   . . . . . . . . \n   . . . . . . . . \n   P P P P P P P P \n   R N B Q K B N R \n";
    EXPECT_EQ(out, Prompt + Prompt + Prompt + Prompt + Prompt + Prompt + afterE4E5 + Prompt + Prompt + initial +
                       Prompt + Prompt + Prompt + initial + Prompt);
}

TEST(SessionInput, PerftCountsAndTimes) {
    SessionResult result =
        runLines({"perft 3", "force", "setboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                  "perft 2"});
    std::string out = afterBanner(result.output);
    EXPECT_TRUE(contains(out, "Moves: 8902  Time: ")) << out;
    EXPECT_TRUE(contains(out, "Moves: 2039  Time: ")) << out;
}

// End of input ends the program cleanly, also while it is thinking, and
// the last line is never run again.
// A search for the engine's own move still announces its move; a ponder
// search does not keep the program alive.
TEST(SessionInput, EndOfInputExitsWithoutRepeating) {
    for (const std::vector<std::string>& lines :
         {std::vector<std::string>{"ping 1"}, {"xboard", "st 1", "go"}, {"hard", "sd 3", "e4"}}) {
        SessionOptions options;
        for (const std::string& line : lines) options.steps.push_back(SessionStep{line, "", nullptr});
        options.timeoutSeconds = 20;
        SessionResult result = runSession(options);
        EXPECT_FALSE(result.timedOut) << lines.back();
        EXPECT_EQ(result.exitStatus, 0) << lines.back();
        if (lines.size() == 1) {
            size_t first = result.output.find("pong 1");
            EXPECT_EQ(result.output.find("pong 1", first + 1), std::string::npos);
        } else {
            EXPECT_NE(result.output.find("move "), std::string::npos) << lines.back() << "\n" << result.output;
        }
    }
}

}  // namespace
