// Building a book never costs the user the book there was: the new one is
// written beside it and takes its name only when whole, so a failed write
// leaves the old book as it was and no file behind; sources and targets
// that are not regular files are refused, and a read error is no end of
// the source.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "book/book.h"
#include "bookbuild/bookbuild.h"
#include "tests/support/book_files.h"
#include "tests/support/stdout_capture.h"

using booktest::Bytes;
using booktest::decodeBook;
using booktest::encodeBook;
using booktest::readFile;
using booktest::Record;
using booktest::recordOf;
using booktest::runMakeBook;
using booktest::ScratchDir;
using booktest::writeText;

namespace {

std::vector<std::string> namesIn(const ScratchDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A source of `lines` book lines, each its own record of about 7 bytes.
void writeRepeatedSource(const std::string& path, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "1 1.e4\n";
    writeText(path, text);
}

// A file size limit for this process while it lives, with SIGXFSZ ignored
// as the engine ignores it, so that a write past the limit fails (EFBIG)
// instead of killing the test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active;

private:
    rlimit saved;
    sighandler_t previous;
};

const Bytes OldBook = encodeBook({recordOf("1.d4", 9)});

}  // namespace

TEST(MakeBookFiles, AFailedWriteKeepsTheOldBookAndLeavesNothingBehind) {
    ScratchDir dir;
    std::string text = dir.file("big.txt"), book = dir.file("big.tbk");
    writeRepeatedSource(text, 2000);  // some 14 KB of book
    booktest::writeFile(book, OldBook);
    std::string output;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active);
        output = runMakeBook(text);
    }
    EXPECT_EQ(output, "# Read 2000 positions from " + text + "\n# Error writing " + book +
                          " (File too large): the book is left as it was.\n");
    EXPECT_EQ(readFile(book), OldBook);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"big.tbk", "big.txt"}));

    // Without the limit the same build goes through.
    EXPECT_EQ(runMakeBook(text), "# Read 2000 positions from " + text + "\n# Wrote 2000 positions to " + book + "\n");
    std::vector<Record> records;
    EXPECT_TRUE(decodeBook(readFile(book), records));
    EXPECT_EQ(records.size(), 2000u);
}

// The new book takes the old one's place whole: the old file's mode stays,
// a link to the book stays a link (the file it names is replaced), and no
// other file is left.
TEST(MakeBookFiles, TheNewBookReplacesTheOldOneWhole) {
    ScratchDir dir;
    std::string text = dir.file("games.txt"), book = dir.file("games.tbk");
    writeText(text, "5 1.e4\n");
    booktest::writeFile(book, OldBook);
    ASSERT_EQ(chmod(book.c_str(), 0640), 0);
    runMakeBook(text);
    EXPECT_EQ(readFile(book), encodeBook({recordOf("1.e4", 5)}));
    struct stat status;
    ASSERT_EQ(stat(book.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"games.tbk", "games.txt"}));

    std::filesystem::create_directory(dir.file("shared"));
    booktest::writeFile(dir.file("shared/real.tbk"), OldBook);
    std::filesystem::create_symlink("shared/real.tbk", dir.file("linked.tbk"));
    writeText(dir.file("linked.txt"), "7 1.c4\n");
    runMakeBook(dir.file("linked.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("linked.tbk")));
    EXPECT_EQ(readFile(dir.file("shared/real.tbk")), encodeBook({recordOf("1.c4", 7)}));
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"games.tbk", "games.txt", "linked.tbk", "linked.txt", "shared"}));
}

// A FIFO would block the open until a writer came, /dev/zero would feed
// zeros for ever and a folder holds no lines: each is refused at once, as
// source or as target, and what the target name held stays.
TEST(MakeBookFiles, RefusesWhatIsNotARegularFile) {
    ScratchDir dir;
    ASSERT_EQ(mkfifo(dir.file("fifo.txt").c_str(), 0600), 0);
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("folder.txt")));
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.txt"));
    for (const char* name : {"fifo.txt", "folder.txt", "zero.txt"}) {
        std::string source = dir.file(name);
        std::string book = source.substr(0, source.size() - 3) + "tbk";
        booktest::writeFile(book, OldBook);
        EXPECT_EQ(runMakeBook(source), "# Error opening file: " + source + " (not a regular file)\n") << name;
        EXPECT_EQ(readFile(book), OldBook) << name;
    }

    std::string text = dir.file("piped.txt"), target = dir.file("piped.tbk");
    writeText(text, "1 1.e4\n");
    ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
    EXPECT_EQ(runMakeBook(text), "# Read 1 positions from " + text + "\n# Error opening file for writing: " + target +
                                     " (not a regular file)\n");
    struct stat status;
    ASSERT_EQ(lstat(target.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// /proc/self/mem is a regular file whose first read fails (EIO): what was
// read before a failed read is not the whole source, so nothing is written.
TEST(MakeBookFiles, AReadErrorIsAnErrorNotTheEndOfTheSource) {
    if (access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc";
    ScratchDir dir;
    std::string source = dir.file("broken.txt"), book = dir.file("broken.tbk");
    std::filesystem::create_symlink("/proc/self/mem", source);
    booktest::writeFile(book, OldBook);
    EXPECT_EQ(runMakeBook(source), "# Error reading file: " + source + "\n");
    EXPECT_EQ(readFile(book), OldBook);
}
