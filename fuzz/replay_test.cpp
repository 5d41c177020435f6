// Every fuzz target as a regular test: its checks run on each file of its
// seed corpus and of its findings (fuzz/findings/<name>, the inputs of
// faults found and mended), with any compiler and without libFuzzer. A
// check that fails aborts, so the test fails with the check's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/support.h"

namespace {

std::vector<std::string> inputFiles() {
    std::vector<std::string> files;
    for (const char* folder : {"corpus", "findings"}) {
        std::filesystem::path directory =
            std::filesystem::path(TAVRIK_SOURCE_DIR) / "fuzz" / folder / TAVRIK_FUZZ_TARGET;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(directory, error))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzReplay, EveryCorpusAndFindingInputHoldsTheChecks) {
    std::vector<std::string> files = inputFiles();
    ASSERT_FALSE(files.empty()) << "no inputs for " << TAVRIK_FUZZ_TARGET;
    for (const std::string& file : files) {
        // Standard output is silenced by the targets; a failed check aborts
        // with its message on standard error, after this line.
        fprintf(stderr, "replaying %s\n", file.c_str());
        std::ifstream stream(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        bytes.push_back(0);  // as from libFuzzer, the data pointer is never null, even for no bytes
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 1);
    }
}

}  // namespace
