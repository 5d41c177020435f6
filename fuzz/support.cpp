/*
 * Gives the fuzz targets a private scratch directory, a quiet standard output, a file for captured
 * output, and a common way to fail. setUpProcess must run first: it sets the path and the capture
 * stream that the other helpers read, and later calls return at once. Failures go to standard
 * error, which is never redirected here, and end in abort.
 */
#include "fuzz/support.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "notation/notation.h"

namespace fuzz {

namespace {

std::string scratchPath;
std::FILE* capture = nullptr;

void removeScratch() {
    std::error_code ignored;
    if (!scratchPath.empty()) std::filesystem::remove_all(scratchPath, ignored);
}

}  // namespace

void setUpProcess() {
    if (!scratchPath.empty()) return;
    // Every input is written to a file, so memory beats a disk by far.
    char pattern[] = "/dev/shm/tavrik_fuzz_XXXXXX";
    char fallback[] = "/tmp/tavrik_fuzz_XXXXXX";
    // mkdtemp writes the chosen name over the X's, so both patterns are writable arrays; the path
    // is copied out because they die with this call.
    char* made = mkdtemp(pattern);
    if (made == nullptr) made = mkdtemp(fallback);
    if (made == nullptr) fail("cannot make a scratch directory");
    scratchPath = made;
    atexit(removeScratch);
    // Full buffering: the targets print a great deal that nobody reads.
    setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    // TAVRIK_FUZZ_SHOW=1 lets the output through, to see what an input does.
    bool show = getenv("TAVRIK_FUZZ_SHOW") != nullptr;
    // Either way quiet is a new descriptor, so the dup2 and close below serve both cases.
    int quiet = show ? dup(STDOUT_FILENO) : open("/dev/null", O_WRONLY);
    // O_TMPFILE makes a file without a name in that directory, so scratchFile cannot collide with
    // it.
    int captured = open(made, O_TMPFILE | O_RDWR, 0600);
    capture = captured >= 0 ? fdopen(captured, "w+") : nullptr;
    if (quiet < 0 || capture == nullptr) fail("cannot open the output files");
    dup2(quiet, STDOUT_FILENO);
    close(quiet);
}

std::string scratchFile(const char* name) { return scratchPath + "/" + name; }

// Holds the old directory as a descriptor, which the destructor returns to without needing its
// path.
InScratch::InScratch() : saved(open(".", O_RDONLY | O_DIRECTORY)) {
    if (saved < 0 || chdir(scratchPath.c_str()) != 0) fail("cannot enter the scratch directory");
}

InScratch::~InScratch() {
    if (fchdir(saved) != 0) fail("cannot leave the scratch directory");
    close(saved);
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) fail("cannot write a scratch file", path);
    // With size 0 data is not read, and an empty file results.
    if (size > 0 && fwrite(data, 1, size, file) != size) fail("short write to a scratch file", path);
    fclose(file);
}

std::FILE* captureFile() { return capture; }

void fail(const char* what, const std::string& detail) {
    fprintf(stderr, "\n*** tavrik fuzz check failed: %s\n", what);
    if (!detail.empty()) fprintf(stderr, "*** %s\n", detail.c_str());
    abort();
}

bool samePosition(const Board& a, const Board& b) {
    return memcmp(a.squares, b.squares, 64) == 0 && a.sideToMove == b.sideToMove &&
           a.castlingRights == b.castlingRights && a.epSquare == b.epSquare && a.halfMoveClock == b.halfMoveClock &&
           a.plyNumber == b.plyNumber && a.key == b.key && a.pawnKey == b.pawnKey;
}

std::string fenOf(const Board& board) {
    char fen[FenBufferSize];
    writeFen(board, fen, sizeof fen);
    return fen;
}

}  // namespace fuzz
