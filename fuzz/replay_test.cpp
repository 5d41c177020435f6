// Every fuzz target as a regular test: its checks run on each file of its
// seed corpus and of its findings (fuzz/findings/<name>, the inputs of
// faults found and mended), with any compiler and without libFuzzer. A
// check that fails aborts, so the test fails with the check's message.
//
// All targets share this one program. Each target's entry point is built
// under a name of its own (fuzzOneInput_<name>, see tests/CMakeLists.txt);
// the build lists the targets in fuzz_targets.inc. ctest runs every target
// in a process of its own, as libFuzzer would, so no target sees another's
// scratch directory or globals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/support.h"
#include "tests/support/case_name.h"

#define TAVRIK_FUZZ_TARGET(name) extern "C" int fuzzOneInput_##name(const uint8_t* data, size_t size);
#include "fuzz_targets.inc"
#undef TAVRIK_FUZZ_TARGET

namespace {

struct FuzzTarget {
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
};

const FuzzTarget Targets[] = {
#define TAVRIK_FUZZ_TARGET(name) {#name, fuzzOneInput_##name},
#include "fuzz_targets.inc"
#undef TAVRIK_FUZZ_TARGET
};

std::vector<std::string> inputFiles(const char* target) {
    std::vector<std::string> files;
    for (const char* folder : {"corpus", "findings"}) {
        std::filesystem::path directory = std::filesystem::path(TAVRIK_SOURCE_DIR) / "fuzz" / folder / target;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(directory, error))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplay : public testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, EveryCorpusAndFindingInputHoldsTheChecks) {
    const FuzzTarget& target = GetParam();
    std::vector<std::string> files = inputFiles(target.name);
    ASSERT_FALSE(files.empty()) << "no inputs for " << target.name;
    for (const std::string& file : files) {
        // Standard output is silenced by the targets; a failed check aborts
        // with its message on standard error, after this line.
        fprintf(stderr, "replaying %s\n", file.c_str());
        std::ifstream stream(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        bytes.push_back(0);  // as from libFuzzer, the data pointer is never null, even for no bytes
        target.testOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(Targets), casename::CaseName());

}  // namespace
