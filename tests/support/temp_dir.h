// A fresh folder for a test's files, under TMPDIR when that is set and in
// /tmp otherwise, so that tests run where the user keeps scratch files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tempdir {

// Makes a new folder whose name starts with `prefix`; "" when none can be made.
inline std::string makeTempDir(const std::string& prefix) {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/" + prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    return mkdtemp(name.data()) != nullptr ? std::string(name.data()) : std::string();
}

// The folder lives as long as the holder and goes with everything in it.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tavrik_test_") : path(makeTempDir(prefix)) {}
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

}  // namespace tempdir
