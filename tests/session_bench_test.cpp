// "tavrik bench" as a testing framework calls it: the short search
// signature's node count, the stored one, and its speed, with status 0.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/session.h"

namespace {

std::string storedShortSignature() {
    std::ifstream file(std::string(TAVRIK_SOURCE_DIR) + "/bench/signature.txt");
    for (std::string line; std::getline(file, line);)
        if (line.compare(0, 6, "short ") == 0) return line.substr(6);
    return "";
}

SessionResult runBench(const std::vector<std::string>& arguments) {
    SessionOptions options;
    options.arguments = arguments;
    options.timeoutSeconds = 600;
    return runSession(options);
}

}  // namespace

TEST(SessionBench, PrintsTheStoredSignature) {
    const std::string expected = storedShortSignature();
    ASSERT_FALSE(expected.empty());
    SessionResult result = runBench({"bench"});
    EXPECT_EQ(result.exitStatus, 0) << result.output << result.errors;
    EXPECT_TRUE(contains(result.output, "\nNodes searched: " + expected + "\n")) << result.output;
    EXPECT_TRUE(contains(result.output, "\nNodes/second: ")) << result.output;
    // Nothing of the interactive program: no banner, no prompt.
    EXPECT_FALSE(contains(result.output, "# Tavrik")) << result.output;
}

TEST(SessionBench, BadArgumentsAreRefused) {
    for (const char* argument : {"0", "x", "300"}) {
        SessionResult result = runBench({"bench", argument});
        EXPECT_EQ(result.exitStatus, 2) << argument;
        EXPECT_TRUE(contains(result.errors, "Usage: tavrik bench [threads]")) << result.errors;
        EXPECT_FALSE(contains(result.output, "Nodes searched")) << result.output;
    }
}
