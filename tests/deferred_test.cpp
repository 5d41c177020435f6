// The held command line both protocols share: one line at a time, handed
// out once, and a UCI "position" line of a whole long game kept whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/deferred.h"

TEST(DeferredLine, HoldsOneLineAndHandsItOutOnce) {
    std::unique_ptr<DeferredLine> deferred(new DeferredLine());
    std::string line = "untouched";
    EXPECT_FALSE(takeDeferredLine(*deferred, line));
    EXPECT_EQ(line, "untouched");

    deferLine(*deferred, "undo");
    deferLine(*deferred, "setboard 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1");  // the later line wins
    EXPECT_TRUE(lineDeferred(*deferred));
    ASSERT_TRUE(takeDeferredLine(*deferred, line));
    EXPECT_EQ(line, "setboard 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1");
    EXPECT_FALSE(lineDeferred(*deferred));
    EXPECT_FALSE(takeDeferredLine(*deferred, line));
}

TEST(DeferredLine, KeepsTheLongestLineWholeAndCutsBeyondIt) {
    std::unique_ptr<DeferredLine> deferred(new DeferredLine());
    std::string line;
    for (size_t length : {size_t(600), MaxCommandLineLength, MaxCommandLineLength + 7}) {
        std::string text = "position startpos moves" + std::string(length - 23, 'x');
        deferLine(*deferred, text.c_str());
        ASSERT_TRUE(takeDeferredLine(*deferred, line));
        EXPECT_EQ(line, text.substr(0, MaxCommandLineLength)) << length;
    }
}
