// The output leaf: what a message becomes in each mode, on the screen and
// in the log, and the way the search's own messages and thinking text take
// through it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/output.h"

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
    Recorded() : output{tmpfile(), tmpfile(), PlainMessages, std::string()} {}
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

}  // namespace
