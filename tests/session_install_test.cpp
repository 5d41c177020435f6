// The program started from anywhere, as a GUI or a user on the PATH starts
// it: which book it loads, and the questions the command line may ask
// before the engine starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/book_files.h"
#include "tests/support/session.h"

namespace {

// A book of `count` positions with made-up keys: enough for the banner's
// count to tell which file was loaded.
std::string bookOf(unsigned count) {
    std::string bytes("TBK\0\0\0\0", 7);
    bytes += char(count);
    for (unsigned index = 0; index < count; ++index) bytes += std::string("\x01\x00\x00\x00\x00\x01", 6);
    return bytes;
}

void writeFile(const std::string& path, const std::string& contents) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

bool installedBookPresent() { return std::filesystem::exists(TAVRIK_INSTALLED_BOOK); }

struct LookupCase {
    const char* name;
    std::string workingBook;  // tavrik.tbk in the working directory, none when empty
    std::string sharedBook;   // share/tavrik/tavrik.tbk of the program's tree
    std::string besideBook;   // tavrik.tbk beside the program
    std::vector<std::string> arguments;
    std::string bannerLine;     // "ROOT" stands for the program's tree
    bool needsNoInstalledBook;  // the book installed on this machine would come first
};

const LookupCase LookupCases[] = {
    {"NoBookAnywhere",
     "",
     "",
     "",
     {},
     "# Opening book file (tavrik.tbk) cannot be opened: No such file or directory.\n"
     "# Opening book (tavrik.tbk): 0 positions.\n",
     true},
    {"BesideTheProgram", "", "", bookOf(2), {}, "# Opening book (ROOT/bin/tavrik.tbk): 2 positions.\n", true},
    {"InstalledTreeBeforeBeside",
     "",
     bookOf(3),
     bookOf(2),
     {},
     "# Opening book (ROOT/share/tavrik/tavrik.tbk): 3 positions.\n",
     true},
    {"WorkingDirectoryFirst",
     bookOf(1),
     bookOf(3),
     bookOf(2),
     {},
     "# Opening book (tavrik.tbk): 1 positions.\n",
     false},
    {"BadWorkingBookStillWins",
     "TBKX",
     bookOf(3),
     bookOf(2),
     {},
     "# Opening book file (tavrik.tbk) has a corrupt header.\n# Opening book (tavrik.tbk): 0 positions.\n",
     false},
    {"ExplicitNameAsGiven",
     "",
     bookOf(3),
     bookOf(2),
     {"bookfile=openings.tbk"},
     "# Opening book file (openings.tbk) cannot be opened: No such file or directory.\n"
     "# Opening book (openings.tbk): 0 positions.\n",
     false},
    {"ExplicitOtherFormat",
     "",
     bookOf(3),
     bookOf(2),
     {"bookfile=openings.bin"},
     "# Opening book file (openings.bin) cannot be opened: No such file or directory.\n"
     "# Opening book (openings.bin): 0 positions.\n",
     false},
};

class SessionBookLookup : public testing::TestWithParam<LookupCase> {};

// The program is a copy in ROOT/bin, started from a working directory of
// its own, as an installed engine is.
TEST_P(SessionBookLookup, BannerNamesTheBookLoaded) {
    const LookupCase& c = GetParam();
    if (c.needsNoInstalledBook && installedBookPresent()) GTEST_SKIP() << TAVRIK_INSTALLED_BOOK << " is installed";
    booktest::ScratchDir root;
    ASSERT_FALSE(root.path.empty());
    std::filesystem::create_directories(root.path + "/bin");
    SessionOptions options;
    options.program = copyProgram(root.path + "/bin");
    ASSERT_FALSE(options.program.empty());
    if (!c.sharedBook.empty()) writeFile(root.path + "/share/tavrik/tavrik.tbk", c.sharedBook);
    if (!c.besideBook.empty()) writeFile(root.path + "/bin/tavrik.tbk", c.besideBook);
    options.emptyBook = false;
    if (!c.workingBook.empty()) options.files.push_back({"tavrik.tbk", c.workingBook});
    options.arguments = c.arguments;
    options.steps.push_back(SessionStep{"quit", "", nullptr});

    SessionResult result = runSession(options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
    std::string expected = c.bannerLine;
    size_t at = expected.find("ROOT");
    if (at != std::string::npos) expected.replace(at, 4, root.path);
    EXPECT_TRUE(contains(result.output, "entries.\n" + expected + "\ntavrik> ")) << expected << "---\n"
                                                                                 << result.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionBookLookup, testing::ValuesIn(LookupCases), casename::CaseName());

// The program as built, started from an unrelated folder, finds the book
// built beside it (or the installed one) and plays from it, in either
// protocol.
TEST(SessionBookLookup, BuiltProgramPlaysFromItsBook) {
    const struct {
        std::vector<std::string> lines;
        std::string bookLine;  // up to the folder of the book
        std::string moveLine;
        std::string searchSign;  // shows that a search ran instead of the book
    } protocols[] = {
        {{"new", "go"}, "# Opening book (/", "> move ", ">>>"},
        {{"uci", "position startpos", "go depth 3"}, "info string Opening book (/", "\nbestmove ", "info depth"},
    };
    for (const auto& protocol : protocols) {
        SessionOptions options;
        options.emptyBook = false;
        for (const std::string& line : protocol.lines) options.steps.push_back(SessionStep{line, "", nullptr});
        options.steps.push_back(SessionStep{"quit", protocol.moveLine, nullptr});
        SessionResult result = runSession(options);
        ASSERT_FALSE(result.timedOut) << protocol.lines.front();
        size_t line = result.output.find(protocol.bookLine);
        ASSERT_NE(line, std::string::npos) << result.output;
        EXPECT_TRUE(contains(result.output.substr(line), "/tavrik.tbk): ")) << result.output;
        EXPECT_FALSE(contains(result.output, " 0 positions.")) << result.output;
        EXPECT_TRUE(contains(result.output, protocol.moveLine)) << result.output;
        EXPECT_FALSE(contains(result.output, protocol.searchSign)) << "searched instead of playing from the book\n"
                                                                   << result.output;
    }
}

const std::string UsageStart = "Usage: tavrik [key=value ...]\n";

struct QuestionCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string ini;
    std::vector<std::string> fragments;  // each must be in the output
    bool exact;                          // the one fragment is the whole output
};

const QuestionCase QuestionCases[] = {
    {"Help",
     {"--help"},
     "",
     {UsageStart, "    bookfile=tavrik.tbk ", "    hash=16 ", "    useIID=on ", "    elo=0 ", "xboard -fcp tavrik",
      "tavrik elo=1200", "PLAYING STRENGTH in tavrik(6)"},
     false},
    {"ShortHelp", {"-h"}, "", {UsageStart}, false},
    // The usage shows the defaults, and the engine is not started: no
    // settings are read, no log is opened.
    {"HelpAfterSettings",
     {"hash=64", "--help"},
     "log=on\npawnhash=8\n",
     {UsageStart, "    hash=16 ", "    pawnhash=1 "},
     false},
    {"Version", {"--version"}, "", {"Tavrik 3.6.1 b2 (IID) QM\n"}, true},
    {"ShortVersion", {"-v"}, "", {"Tavrik 3.6.1 b2 (IID) QM\n"}, true},
    {"FirstQuestionAnswered", {"-v", "-h"}, "", {"Tavrik 3.6.1 b2 (IID) QM\n"}, true},
};

class SessionQuestions : public testing::TestWithParam<QuestionCase> {};

TEST_P(SessionQuestions, AnsweredWithoutStarting) {
    const QuestionCase& c = GetParam();
    SessionResult result = runLines({}, c.ini, c.arguments);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_FALSE(result.logExists);
    EXPECT_FALSE(contains(result.output, "# Tavrik")) << result.output;
    EXPECT_FALSE(contains(result.output, "\ntavrik> ")) << result.output;
    if (c.exact) {
        EXPECT_EQ(result.output, c.fragments.front());
    }
    for (const std::string& fragment : c.fragments)
        EXPECT_TRUE(contains(result.output, fragment)) << fragment << "\n---\n" << result.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionQuestions, testing::ValuesIn(QuestionCases), casename::CaseName());

// Words near the questions are parameters like any other: reported, and
// the engine starts.
TEST(SessionQuestions, NearMissesStartTheEngine) {
    for (const char* word : {"-help", "help", "--h", "-version", "-V", "/h", "--help=1"}) {
        SessionResult result = runLines({"quit"}, "", {word});
        EXPECT_EQ(result.exitStatus, 0) << word;
        EXPECT_TRUE(contains(result.output, std::string("Unrecognised command-line parameter: ") + word + "\n# Tavrik"))
            << word << "\n---\n"
            << result.output;
    }
}

}  // namespace
