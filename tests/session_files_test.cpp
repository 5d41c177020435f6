// Files as users get them wrong, against the real program: a FIFO or a
// device where a file is expected must be refused without blocking or
// spinning (the engine still answers), a file size limit must fail a write
// rather than kill the engine, and a kill in the middle of makebook must
// leave the old book or the whole new one, never a piece.

#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "book/book.h"
#include "bookbuild/bookbuild.h"
#include "tests/support/book_files.h"
#include "tests/support/case_name.h"
#include "tests/support/session.h"
#include "tests/support/stdout_capture.h"

using booktest::Bytes;
using booktest::readFile;
using booktest::ScratchDir;

namespace {

using Clock = std::chrono::steady_clock;

struct ProgramRun {
    std::string output;
    int status = -1;  // as waitpid gives it; -1 when the program had to be killed
    bool timedOut = false;
};

// The program in `folder` with the input given at once and then closed; a
// file size limit when `fileSizeLimit` > 0; `watch` is called about every
// millisecond while the program runs. A program that has not ended after
// the timeout is killed: a hang.
ProgramRun runProgram(const std::string& folder, const std::vector<std::string>& arguments, const std::string& input,
                      rlim_t fileSizeLimit = 0, const std::function<void(pid_t)>& watch = nullptr,
                      int timeoutMs = 10000) {
    ProgramRun run;
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return run;
    std::vector<std::string> words = {TAVRIK_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (fileSizeLimit > 0) {
            rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    signal(SIGPIPE, SIG_IGN);
    // A program that blocks before reading leaves the pipe to fill; the
    // input is small enough for the pipe's buffer.
    ssize_t written = write(in[1], input.data(), input.size());
    (void)written;
    close(in[1]);
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool open = true;
    while (open && Clock::now() < deadline) {
        if (watch) watch(child);
        pollfd fd{out[0], POLLIN, 0};
        if (poll(&fd, 1, 1) <= 0) continue;
        char buffer[4096];
        ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got > 0)
            run.output.append(buffer, size_t(got));
        else
            open = false;
    }
    close(out[0]);
    run.timedOut = open;
    if (open) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!open) run.status = status;
    return run;
}

void makeFifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path; }

void writeText(const std::string& path, const std::string& text) {
    booktest::writeFile(path, Bytes(text.begin(), text.end()));
}

std::string repeatedSource(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "1 1.e4\n";
    return text;
}

bool holdsTemporaryFile(const std::string& folder) {
    bool found = false;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    while (dirent* entry = readdir(dir)) found = found || contains(entry->d_name, ".tmp");
    closedir(dir);
    return found;
}

const Bytes OldBook = booktest::encodeBook({booktest::recordOf("1.d4", 9)});

struct FileCase {
    const char* name;
    std::function<void(const std::string& folder)> prepare;
    std::vector<std::string> arguments;
    std::string input;
    std::vector<std::string> expected;  // each must appear in the output
};

const FileCase FileCases[] = {
    {"IniFifo",
     [](const std::string& folder) { makeFifo(folder + "/tavrik.ini"); },
     {"bookfile="},
     "ping 1\n",
     {"# Configuration file (tavrik.ini) cannot be read: not a regular file.\n", "pong 1\n"}},
    {"IniDevZero",
     [](const std::string& folder) { std::filesystem::create_symlink("/dev/zero", folder + "/tavrik.ini"); },
     {"bookfile="},
     "ping 1\n",
     {"# Configuration file (tavrik.ini) cannot be read: not a regular file.\n", "pong 1\n"}},
    {"SettingsBookFifoTbk",
     [](const std::string& folder) { makeFifo(folder + "/fifo.tbk"); },
     {"bookfile=fifo.tbk"},
     "ping 1\n",
     {"# Opening book file (fifo.tbk) is not a regular file.\n# Opening book (fifo.tbk): 0 positions.\n", "pong 1\n"}},
    {"SettingsBookFifoBin",
     [](const std::string& folder) { makeFifo(folder + "/fifo.bin"); },
     {"bookfile=fifo.bin"},
     "ping 1\n",
     {"# Opening book file (fifo.bin) is not a regular file.\n", "pong 1\n"}},
    // The default name in the working folder is taken as it is, and refused,
    // not passed over for an installed book.
    {"DefaultBookFifo",
     [](const std::string& folder) { makeFifo(folder + "/tavrik.tbk"); },
     {},
     "ping 1\n",
     {"# Opening book file (tavrik.tbk) is not a regular file.\n# Opening book (tavrik.tbk): 0 positions.\n",
      "pong 1\n"}},
    {"UciBookFileFifo",
     [](const std::string& folder) { makeFifo(folder + "/fifo.bin"); },
     {"bookfile="},
     "uci\nsetoption name BookFile value fifo.bin\nisready\n",
     {"info string # Opening book file (fifo.bin) is not a regular file.\n", "readyok\n"}},
    {"UciBookFileZeroFilled",
     [](const std::string& folder) {
         Bytes zeros = {'T', 'B', 'K', 0, 0xFF, 0xFF, 0xFF, 0xFF};
         zeros.resize(zeros.size() + (4 << 20), 0);
         booktest::writeFile(folder + "/zeros.tbk", zeros);
     },
     {"bookfile="},
     "uci\nsetoption name BookFile value zeros.tbk\nisready\n",
     {"info string # Opening book file (zeros.tbk) has corrupt data.\n"
      "info string Opening book (zeros.tbk): 0 positions.\nreadyok\n"}},
    {"TestFileFifo",
     [](const std::string& folder) { makeFifo(folder + "/positions.fen"); },
     {"bookfile="},
     "test positions.fen\nping 2\n",
     {"# Error opening file: positions.fen (not a regular file)\n", "pong 2\n"}},
    {"TestFileMissing",
     nullptr,
     {"bookfile="},
     "test absent.fen\nping 2\n",
     {"# Error opening file: absent.fen (No such file or directory)\n", "pong 2\n"}},
    {"MakebookFifoSource",
     [](const std::string& folder) { makeFifo(folder + "/fifo.txt"); },
     {"bookfile="},
     "makebook fifo.txt\nping 3\n",
     {"# Error opening file: fifo.txt (not a regular file)\n", "pong 3\n"}},
    {"MakebookDevZeroSource",
     nullptr,
     {"bookfile="},
     "makebook /dev/zero\nping 3\n",
     {"# Error opening file: /dev/zero (not a regular file)\n", "pong 3\n"}},
    // The message ends its line, so the protocol line after it (no prompt
    // between them under xboard) stands alone.
    {"MakebookTbkSourceEndsItsLine",
     nullptr,
     {"bookfile="},
     "xboard\nmakebook book.tbk\nping 4\n",
     {"# The input file is already in \"tbk\" format.\npong 4\n"}},
};

class SessionFiles : public testing::TestWithParam<FileCase> {};

}  // namespace

TEST_P(SessionFiles, RefusedWithAMessageAndTheEngineGoesOn) {
    const FileCase& c = GetParam();
    ScratchDir folder;
    ASSERT_FALSE(folder.path.empty());
    if (c.prepare) c.prepare(folder.path);
    ProgramRun run = runProgram(folder.path, c.arguments, c.input + "quit\n");
    ASSERT_FALSE(run.timedOut) << "the engine hung\n" << run.output;
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    for (const std::string& part : c.expected) EXPECT_TRUE(contains(run.output, part)) << part << "---\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionFiles, testing::ValuesIn(FileCases), casename::CaseName());

// Under `ulimit -f` a write past the limit raises SIGXFSZ, which would end
// the engine (status 153 from a shell); the write must fail instead, be
// reported, and cost nothing.
TEST(SessionFileWrites, AFileSizeLimitFailsTheWriteNotTheEngine) {
    ScratchDir folder;
    writeText(folder.file("big.txt"), repeatedSource(2000));  // some 14 KB of book
    booktest::writeFile(folder.file("big.tbk"), OldBook);
    ProgramRun run = runProgram(folder.path, {"bookfile="}, "makebook big.txt\nping 1\nquit\n", 4096);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << (WIFSIGNALED(run.status) ? "killed by signal " + std::to_string(WTERMSIG(run.status)) : "") << "\n"
        << run.output;
    EXPECT_TRUE(contains(run.output, "# Error writing big.tbk (File too large): the book is left as it was.\n"))
        << run.output;
    EXPECT_TRUE(contains(run.output, "pong 1\n")) << run.output;
    EXPECT_EQ(readFile(folder.file("big.tbk")), OldBook);
    EXPECT_FALSE(holdsTemporaryFile(folder.path));
}

// A kill while makebook writes (Ctrl-C, a GUI closing the engine): the
// book is, at every moment and after the kill, the old one or the whole
// new one, and no other file is left. The kill comes as soon as the write
// shows, by the new file beside the book or by a change to the book itself.
TEST(SessionFileWrites, AKillDuringTheWriteLeavesTheOldBookOrTheWholeNewOne) {
    ScratchDir folder, reference;
    std::string source = repeatedSource(100000);
    writeText(reference.file("big.txt"), source);
    {
        Output output{};
        StdoutCapture quiet;
        makeBook(reference.file("big.txt").c_str(), output);
    }
    const Bytes newBook = readFile(reference.file("big.tbk"));
    ASSERT_GT(newBook.size(), 100000u);

    writeText(folder.file("big.txt"), source);
    std::string book = folder.file("big.tbk");
    booktest::writeFile(book, OldBook);
    bool killed = false;
    off_t pieceSize = -1;
    auto watch = [&](pid_t child) {
        struct stat status;
        off_t size = stat(book.c_str(), &status) == 0 ? status.st_size : 0;
        if (size != off_t(OldBook.size()) && size != off_t(newBook.size()) && pieceSize < 0) pieceSize = size;
        if (!killed && (size != off_t(OldBook.size()) || holdsTemporaryFile(folder.path))) {
            kill(child, SIGTERM);
            killed = true;
        }
    };
    ProgramRun run = runProgram(folder.path, {"bookfile="}, "makebook big.txt\nping 1\n", 0, watch, 20000);
    ASSERT_FALSE(run.timedOut);
    EXPECT_TRUE(killed) << run.output;
    EXPECT_EQ(pieceSize, -1) << "the book was seen cut to " << pieceSize << " bytes";
    Bytes after = readFile(book);
    EXPECT_TRUE(after == OldBook || after == newBook) << after.size() << " bytes";
    // The kill waits until the new file is renamed or removed.
    EXPECT_FALSE(holdsTemporaryFile(folder.path));
}
