// What the fuzz targets share: a private working directory, quiet standard
// output with a way to read back what was printed, files written from the
// fuzzer's bytes, a position comparison and a FEN writer, and the one way a
// target reports a broken property (abort, which libFuzzer records with the
// input that caused it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "board/board.h"
#include "tests/support/stdout_capture.h"

// The entry point every target defines, as libFuzzer (or the replay test)
// calls it with one input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// Once per process: a fresh scratch directory (removed at exit), and
// standard output to /dev/null unless TAVRIK_FUZZ_SHOW is set.
void setUpProcess();

// The full path of a file in the scratch directory.
std::string scratchFile(const char* name);

// The scratch directory is the working directory while one of these lives,
// for the readers that open files by bare name. Only then: libFuzzer
// itself reads and writes files relative to the directory it started in.
class InScratch {
public:
    InScratch();
    ~InScratch();
    InScratch(const InScratch&) = delete;
    InScratch& operator=(const InScratch&) = delete;

private:
    int saved;
};

void writeFile(const std::string& path, const uint8_t* data, size_t size);

// The file a StdoutCapture (tests/support/stdout_capture.h) reuses for
// every capture of the process, so that no input makes a file of its own.
std::FILE* captureFile();

[[noreturn]] void fail(const char* what, const std::string& detail = std::string());

inline void check(bool holds, const char* what, const std::string& detail = std::string()) {
    if (!holds) fail(what, detail);
}

// The position: squares, side to move, castling, en passant, both clocks
// and both keys. Piece-list order is not compared.
bool samePosition(const Board& a, const Board& b);

// The Board written as FEN with all six fields.
std::string fenOf(const Board& board);

}  // namespace fuzz
