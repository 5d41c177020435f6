// The output leaf: what a message becomes in each mode, on the screen and
// in the log, and the way the search's own messages and thinking text take
// through it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/output.h"
#include "tests/support/temp_dir.h"

namespace {

std::string contents(FILE* file) {
    std::string text;
    fflush(file);
    rewind(file);
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

// An Output on two scratch files, so that screen and log are read back.
struct Recorded {
    Recorded() : output{tmpfile(), tmpfile(), PlainMessages, std::string(), std::string()} {}
    ~Recorded() {
        fclose(output.screen);
        fclose(output.log);
    }
    Recorded(const Recorded&) = delete;
    Recorded& operator=(const Recorded&) = delete;

    Output output;
};

constexpr const char* HashMoveMessage = "# Yikes! Hash table move not in move list! Bug?\n";

// The xboard side keeps the message as it always was; a UCI interface gets
// it as an info string, the only kind of line it reads.
TEST(EngineMessage, IsWordedForTheFrontEnd) {
    struct Case {
        MessageMode mode;
        std::string shown;
    };
    const Case cases[] = {
        {PlainMessages, HashMoveMessage},
        {InfoStringMessages, "info string # Yikes! Hash table move not in move list! Bug?\n"},
    };
    for (const Case& c : cases) {
        Recorded recorded;
        ASSERT_NE(recorded.output.screen, nullptr);
        ASSERT_NE(recorded.output.log, nullptr);
        setMessageMode(recorded.output, c.mode);
        printEngineMessage(&recorded.output, HashMoveMessage);
        EXPECT_EQ(contents(recorded.output.screen), c.shown);
        EXPECT_EQ(contents(recorded.output.log), c.shown);
    }
}

TEST(EngineMessage, HeldAtStartUpUntilTheProtocolIsKnown) {
    Recorded recorded;
    ASSERT_NE(recorded.output.screen, nullptr);
    setMessageMode(recorded.output, HeldMessages);
    printMessage(recorded.output, "# one\n\n# two\n");
    EXPECT_EQ(contents(recorded.output.screen), "");
    releaseHeldMessages(recorded.output, InfoStringMessages);
    EXPECT_EQ(contents(recorded.output.screen), "info string # one\ninfo string # two\n");
    EXPECT_EQ(contents(recorded.output.log), "") << "the log was not open when they were printed";
}

// Thinking text is protocol output: never reworded, whatever the mode.
TEST(Thinking, GoesOutAsItStands) {
    Recorded recorded;
    ASSERT_NE(recorded.output.screen, nullptr);
    setMessageMode(recorded.output, InfoStringMessages);
    writeThinking(&recorded.output, "  5     23     0      3223  1.d4 d5\n");
    EXPECT_EQ(contents(recorded.output.screen), "  5     23     0      3223  1.d4 d5\n");
    EXPECT_EQ(contents(recorded.output.log), "  5     23     0      3223  1.d4 d5\n");
}

// An engine made without a session still shows what it says.
TEST(EngineMessage, WithoutAnOutputGoesToStandardOutput) {
    testing::internal::CaptureStdout();
    printEngineMessage(nullptr, HashMoveMessage);
    writeThinking(nullptr, "thinking\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(HashMoveMessage) + "thinking\n");
}

std::string fileText(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) return std::string();
    std::string text = contents(file);
    fclose(file);
    return text;
}

// A log is emptied when opened and held against a second opening while
// open; a refusal gives the reason and leaves logging off.
TEST(LogFile, OpenedEmptyAndRefusedWhileInUse) {
    tempdir::TempDir folder;
    const std::string path = folder.file("engine.log");
    FILE* old = fopen(path.c_str(), "w");
    ASSERT_NE(old, nullptr);
    fputs("an old game\n", old);
    fclose(old);

    Output first{tmpfile(), nullptr, PlainMessages, std::string(), std::string()};
    Output second{tmpfile(), nullptr, PlainMessages, std::string(), std::string()};
    std::string why;
    ASSERT_TRUE(openLog(first, path.c_str(), why)) << why;
    printMessage(first, "first line\n");
    EXPECT_FALSE(openLog(second, path.c_str(), why));
    EXPECT_EQ(why, "in use by another engine");
    EXPECT_EQ(second.log, nullptr);
    printMessage(second, "second line\n");
    printMessage(first, "first again\n");
    closeLog(first);
    EXPECT_EQ(fileText(path), "first line\nfirst again\n");

    // Closed, it may be opened again, and is emptied then.
    ASSERT_TRUE(openLog(second, path.c_str(), why)) << why;
    closeLog(second);
    EXPECT_EQ(fileText(path), "");

    EXPECT_FALSE(openLog(second, folder.file("no/such/folder.log").c_str(), why));
    EXPECT_EQ(why, "No such file or directory");
    fclose(first.screen);
    fclose(second.screen);
}

// The first write the log cannot take closes it with one message on the
// screen, in the words of the message mode; the screen goes on as before.
TEST(LogFile, AFailedWriteIsToldOnce) {
    const struct {
        MessageMode mode;
        const char* told;
    } cases[] = {
        {PlainMessages, "# Writing the log file (/dev/full) failed: No space left on device; logging is off.\n"},
        {InfoStringMessages,
         "info string # Writing the log file (/dev/full) failed: No space left on device; logging is off.\n"},
    };
    for (const auto& c : cases) {
        Output output{tmpfile(), nullptr, c.mode, std::string(), std::string()};
        std::string why;
        ASSERT_TRUE(openLog(output, "/dev/full", why)) << why;
        printProtocol(output, "one\n");
        EXPECT_EQ(output.log, nullptr);
        printProtocol(output, "two\n");
        writeLogLine(output, "three");
        closeLog(output);
        EXPECT_EQ(contents(output.screen), std::string("one\n") + c.told + "two\n");
        fclose(output.screen);
    }
}

// Thinking text goes to the log unflushed; once the log's buffer must be
// written and cannot be, the log is given up there with its reason.
TEST(LogFile, AFailedThinkingWriteIsToldOnce) {
    Output output{tmpfile(), nullptr, PlainMessages, std::string(), std::string()};
    std::string why;
    ASSERT_TRUE(openLog(output, "/dev/full", why)) << why;
    const std::string line(100, 'x');
    for (int i = 0; i < 200 && output.log != nullptr; ++i) writeThinking(&output, (line + "\n").c_str());
    EXPECT_EQ(output.log, nullptr);
    writeThinking(&output, "after\n");
    const std::string screen = contents(output.screen);
    const std::string told = "# Writing the log file (/dev/full) failed: No space left on device; logging is off.\n";
    EXPECT_EQ(screen.find(told), screen.rfind(told));
    EXPECT_NE(screen.find(line + "\n" + told), std::string::npos);
    EXPECT_EQ(screen.compare(screen.size() - 6, 6, "after\n"), 0);
    fclose(output.screen);
}

}  // namespace
