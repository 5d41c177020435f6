// What the fuzz targets share: a private working directory, quiet standard
// output with a way to read back what was printed, files written from the
// fuzzer's bytes, a position comparison and a FEN writer, and the one way a
// target reports a broken property (abort, which libFuzzer records with the
// input that caused it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "board/board.h"

namespace fuzz {

// Once per process: a fresh scratch directory becomes the working
// directory (removed at exit), and standard output goes to /dev/null
// unless TAVRIK_FUZZ_SHOW is set.
void setUpProcess();

// Writes the bytes to a file of that name in the working directory.
void writeFile(const char* name, const uint8_t* data, size_t size);

// Everything written to standard output between begin and end.
class OutputCapture {
public:
    void begin();
    std::string end();
};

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
