// Start-up as the interface sees it: the banner, settings from tavrik.ini
// and the command line, and the log.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"

namespace {

// The banner with every setting at its default. Both tables give 65536 entries per MB, so 16 MB is
// 16 * 65536 = 1048576; the sizes expected in the cases below follow the same sum.
const std::string DefaultBanner =
    "# Tavrik 3.6.1 b2 (IID) QM   https://tavrik.example.org/\n"
    "# Configuration file (tavrik.ini) was not loaded.\n"
    "# Log file (tavrik.log): off.\n"
    "# Futility pruning: off.\n"
    "# Main hash table size:  16 MB =  1048576 entries.\n"
    "# Pawn hash table size:   1 MB =    65536 entries.\n"
    "# Opening book (tavrik.tbk): 0 positions.\n";

TEST(SessionStartup, BannerWithoutSettings) {
    SessionResult result = runLines({"quit"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
    // Compares the whole output, so an added line or a changed blank in the banner fails here, and
    // so does anything printed after the prompt in answer to "quit".
    EXPECT_EQ(result.output, DefaultBanner + "\ntavrik> ");
    EXPECT_FALSE(result.logExists);
}

// One start of the engine with the given file text and parameters. The fragments are looked for
// independently, so their order in the output is not checked; only text inside one fragment, line
// ends included, must be adjacent.
struct SettingsCase {
    const char* name;
    std::string ini;
    std::vector<std::string> arguments;
    std::vector<std::string> fragments;  // each must be in the output
};

const SettingsCase SettingsCases[] = {
    {"BlanksAroundEquals", "hash = 64\n", {}, {"(tavrik.ini) was loaded.", "  64 MB =  4194304 entries."}},
    {"UnitAfterNumber", "hash=64MB\n", {}, {"  64 MB =  4194304 entries."}},
    {"BadThirdLineAfterSectionAndComment",
     "[engine]\n# hash=2\nfoo\npawnhash=2\n",
     {},
     {"# Bad line in tavrik.ini: line 3: foo\n\n# Tavrik", "   2 MB =   131072 entries."}},
    {"BlankLinesCounted", "\n   \nfoo=1\r\n", {}, {"# Bad line in tavrik.ini: line 3: foo=1\r\n\n"}},
    {"LastLineWithoutLineEnd", "pruning=on\nhash=8", {}, {"# Futility pruning: on.", "   8 MB =   524288 entries."}},
    {"EmptyBookName", "bookfile=\n", {}, {"# Opening book (): 0 positions."}},
    {"IIDOffFromFile", "useIID=off\n", {}, {"Not using IID\n# Tavrik"}},
    {"DoubleDash", "", {"--hash=64"}, {"  64 MB =  4194304 entries."}},
    {"Slash", "", {"/hash=64"}, {"  64 MB =  4194304 entries."}},
    {"MixedPrefix", "", {"-/-pawnhash=4"}, {"   4 MB =   262144 entries."}},
    {"UnknownParameter", "", {"-foo"}, {"Unrecognised command-line parameter: -foo\n# Tavrik"}},
    {"IIDOffParameter", "", {"-useIID=off"}, {"Not using IID\n# Tavrik"}},
    {"ParameterBeatsFile", "hash=8\n", {"hash=2"}, {"   2 MB =   131072 entries."}},
    {"LogSwitchOff", "log=o\n", {}, {"# Log file (tavrik.log): off."}},
    {"LogOtherName", "log=1\nlogfile=game.log\n", {}, {"# Log file (game.log): on."}},
    {"LogCannotBeOpened",
     "log=1\nlogfile=nodir/game.log\n",
     {},
     {"# Cannot open the log file (nodir/game.log): No such file or directory; logging is off.\n# Tavrik",
      "# Log file (nodir/game.log): off."}},
    {"LogIsAFolder", "log=1\nlogfile=.\n", {}, {"# Cannot open the log file (.): Is a directory; logging is off.\n"}},
};

class SessionSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(SessionSettings, ShowsInBanner) {
    const SettingsCase& c = GetParam();
    SessionResult result = runLines({"quit"}, c.ini, c.arguments);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
    for (const std::string& fragment : c.fragments)
        EXPECT_TRUE(contains(result.output, fragment)) << fragment << "\n---\n" << result.output;
}

// Each row becomes a test of its own, so a new setting needs only a new row.
INSTANTIATE_TEST_SUITE_P(Cases, SessionSettings, testing::ValuesIn(SettingsCases), casename::CaseName());

// A setting too long to keep whole is refused, not cut short.
TEST(SessionStartup, OverlongParameterRefused) {
    // 609 characters in all. The message must repeat them whole, and the book name in the banner
    // must still be the default one, which shows that no shortened name was taken over.
    const std::string argument = "bookfile=" + std::string(600, 'b');
    SessionResult result = runLines({"quit"}, "", {argument});
    EXPECT_TRUE(contains(result.output, "Unrecognised command-line parameter: " + argument + "\n"));
    EXPECT_TRUE(contains(result.output, "# Opening book (tavrik.tbk): 0 positions."));
}

// Case does not matter for these values. The file on disk and the banner are checked separately,
// as the two could disagree.
TEST(SessionLog, ValuesThatSwitchItOn) {
    for (const char* value : {"yes", "ON", "1"}) {
        SessionResult result = runLines({"quit"}, std::string("log=") + value + "\n");
        EXPECT_TRUE(result.logExists) << value;
        EXPECT_TRUE(contains(result.output, "# Log file (tavrik.log): on.")) << value;
    }
}

// The log shows the dialogue in order; prompts, help and the messages of
// the settings, printed before the log opened, stay out of it.
TEST(SessionLog, CommandsAndRepliesInOrder) {
    // The bad line "bar" and "useIID=off" each cause a message before the banner; both are
    // expected on the screen at the end of this test and are absent from the expected log.
    SessionResult result = runLines({"ping 3", "help", "foo", "quit"}, "useIID=off\nlog=yes\nbar\n");
    ASSERT_EQ(result.exitStatus, 0);
    ASSERT_TRUE(result.logExists);
    // The banner opens the log, then each command follows its prompt on one line with its reply
    // below. Nothing stands between "help" and the next prompt, because the list of names is not
    // logged.
    const std::string expected =
        "# Tavrik 3.6.1 b2 (IID) QM   https://tavrik.example.org/\n"
        "# Configuration file (tavrik.ini) was loaded.\n"
        "# Log file (tavrik.log): on.\n"
        "# Futility pruning: off.\n"
        "# Main hash table size:  16 MB =  1048576 entries.\n"
        "# Pawn hash table size:   1 MB =    65536 entries.\n"
        "# Opening book (tavrik.tbk): 0 positions.\n"
        "tavrik> ping 3\n"
        "pong 3\n"
        "tavrik> help\n"
        "tavrik> foo\n"
        "Error (unknown command): foo\n"
        "tavrik> quit\n";
    EXPECT_EQ(result.log, expected);
    EXPECT_TRUE(contains(result.output, "Not using IID\n# Bad line in tavrik.ini: line 3: bar\n\n# Tavrik"));
}

// Without "quit" the log is still complete when input ends.
TEST(SessionLog, CompleteAtEndOfInput) {
    SessionResult result = runLines({"ping 1"}, "log=yes\n");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(contains(result.log, "tavrik> ping 1\npong 1\n"));
}

// A log that cannot be written (here a device that is always full) is
// given up at the first failure, said once, and the engine goes on.
TEST(SessionLog, AFailedWriteIsToldOnceAndPlayGoesOn) {
    // On Linux, writing to /dev/full fails with "No space left on device", although opening it
    // succeeds. The commands after the first one give the message chances to appear again.
    SessionResult result = runLines({"ping 1", "ping 2", "sd 2", "go", "ping 3"}, "log=yes\nlogfile=/dev/full\n");
    EXPECT_EQ(result.exitStatus, 0);
    const std::string told = "# Writing the log file (/dev/full) failed: No space left on device; logging is off.\n";
    size_t first = result.output.find(told);
    // Must stop the test here: npos + 1 wraps to 0, and the search for a second message would
    // start from the beginning.
    ASSERT_NE(first, std::string::npos) << result.output;
    EXPECT_EQ(result.output.find(told, first + 1), std::string::npos) << result.output;
    for (const char* reply : {"pong 1\n", "pong 2\n", "move ", "pong 3\n"})
        EXPECT_TRUE(contains(result.output, reply)) << reply << "\n---\n" << result.output;
}

// Polls the file for up to 600 * 50 ms, about 30 seconds, and returns false if the text never
// appears. The file is opened afresh and read into a new stream each time, so a file that is still
// missing or empty just counts as not containing the text yet.
bool waitForText(const std::string& path, const std::string& text) {
    for (int tries = 0; tries < 600; ++tries) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream contents;
        contents << in.rdbuf();
        if (contains(contents.str(), text)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Two engines told to log into one file: the second leaves the first one's
// log whole and says why it logs nothing.
TEST(SessionLog, ASecondEngineLeavesAnOpenLogAlone) {
    tempdir::TempDir folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string log = folder.path + "/shared.log";
    // The shell changes folder so that the relative log name lands in the temporary folder, and
    // "exec" puts the engine in the shell's place, so pclose reports the engine's own exit status.
    // Its output is thrown away; the test follows it through the log.
    const std::string command = std::string("cd '") + folder.path + "' && exec '" + TAVRIK_BINARY +
                                "' bookfile= log=on logfile=shared.log >/dev/null";
    FILE* first = popen(command.c_str(), "w");
    ASSERT_NE(first, nullptr);
    fputs("ping 1\n", first);
    // The pipe is buffered, so without the flush the command could stay in this process while the
    // wait below runs out.
    fflush(first);
    // The second engine may start only once the first has surely opened the log; otherwise either
    // could get it first. The first has not been told to quit, so it still holds the file.
    ASSERT_TRUE(waitForText(log, "pong 1\n"));

    SessionResult second = runLines({"ping 2"}, "", {"log=on", "logfile=" + log});
    EXPECT_TRUE(contains(second.output,
                         "# Cannot open the log file (" + log + "): in use by another engine; logging is off.\n"))
        << second.output;
    EXPECT_TRUE(contains(second.output, "pong 2\n"));

    fputs("ping 3\nquit\n", first);
    // pclose closes the pipe and waits for the engine to end, so the log is complete before it is
    // read.
    EXPECT_EQ(pclose(first), 0);
    std::ifstream in(log, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    const std::string text = contents.str();
    EXPECT_EQ(text.compare(0, 8, "# Tavrik"), 0) << text;
    EXPECT_TRUE(contains(text, "tavrik> ping 1\npong 1\ntavrik> ping 3\npong 3\ntavrik> quit\n")) << text;
    EXPECT_FALSE(contains(text, "ping 2")) << text;
    // If the file had been emptied while the first engine kept writing at its old position, the
    // gap would read as zero bytes.
    EXPECT_EQ(text.find('\0'), std::string::npos) << text;
}

}  // namespace

namespace {

// Every table size the user may choose gives its full entry count in the
// banner, and the engine plays with it; 0 MB plays without a table.
TEST(SessionHashSizes, EverySizePlays) {
    // The banner lines end right after "entries.", so a table smaller than asked for, which adds a
    // remark to its line, does not match. The largest case is 1024 * 65536 = 67108864 entries.
    const struct {
        const char* argument;
        const char* bannerLine;
    } cases[] = {
        {"hash=0", "# Main hash table size:   0 MB =        0 entries.\n"},
        {"hash=1", "# Main hash table size:   1 MB =    65536 entries.\n"},
        {"hash=256", "# Main hash table size: 256 MB = 16777216 entries.\n"},
        {"hash=1024", "# Main hash table size: 1024 MB = 67108864 entries.\n"},
        {"pawnhash=0", "# Pawn hash table size:   0 MB =        0 entries.\n"},
    };
    for (const auto& c : cases) {
        SessionResult result = runLines({"post", "sd 5", "go"}, "", {c.argument});
        ASSERT_FALSE(result.timedOut) << c.argument;
        EXPECT_EQ(result.exitStatus, 0) << c.argument;
        EXPECT_TRUE(contains(result.output, c.bannerLine)) << result.output;
        EXPECT_TRUE(contains(result.output, "  5 >>> ")) << result.output;
        EXPECT_TRUE(contains(result.output, "move ")) << result.output;
    }
}

// Under AddressSanitizer the program reserves far more address space than
// any limit that would starve the tables.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIK_TEST_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, while Clang is asked through __has_feature. That query sits in
// a nested #if because a compiler without it could not parse the call, even behind a failed
// "defined" on the same line.
#define TAVRIK_TEST_UNDER_ASAN 1
#endif

#ifndef TAVRIK_TEST_UNDER_ASAN
// With too little memory for the sizes asked for, the banner shows the
// smaller tables that were had and says that the request failed; the
// engine still plays.
TEST(SessionHashSizes, ABannerTellsOfTablesSmallerThanAskedFor) {
    SessionOptions options;
    options.program = "/bin/sh";
    // "ulimit -v" counts in units of 1024 bytes, so about 195 MB of address space is left, too
    // little for even one of the 1024 MB tables. The limit stays in force across "exec". The
    // binary's path is the first argument after the script, which the shell hands over as $0.
    options.arguments = {"-c", "ulimit -v 200000 && exec \"$0\" hash=1024 pawnhash=1024", TAVRIK_BINARY};
    options.steps = {SessionStep{"sd 3", "", nullptr}, SessionStep{"go", "", nullptr}};
    SessionResult result = runSession(options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.output << result.errors;
    for (const char* table : {"# Main hash table size: ", "# Pawn hash table size: "}) {
        size_t at = result.output.find(table);
        ASSERT_NE(at, std::string::npos) << result.output;
        // Cuts out just this table's line, so the remark about one table cannot pass for the
        // other's.
        std::string line = result.output.substr(at, result.output.find('\n', at) - at);
        EXPECT_TRUE(contains(line, " entries; the 1024 MB asked for could not be allocated.")) << line;
        // The line names 1024 MB as the size asked for, so only "1024 MB =", the form of the size
        // obtained, is ruled out.
        EXPECT_FALSE(contains(line, "1024 MB =")) << line;
    }
    EXPECT_TRUE(contains(result.output, "move ")) << result.output;
}
#endif

}  // namespace
