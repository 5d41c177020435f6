/*
 * Drives the program as a child process through pipes on its three standard streams and gathers
 * what it prints. A session writes its files into a temporary directory, spawns the program there,
 * sends the steps, closes the input, drains both outputs and reaps the child, then reads the log
 * before the directory is removed. One deadline covers the steps and the draining. The other
 * session functions just fill in options for runSession, while the remaining helpers prepare books
 * and program copies or pick text out of the output.
 */
#include "tests/support/session.h"

#include "book/book.h"
#include "bookbuild/bookbuild.h"
#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

std::string makeWorkingDirectory() { return tempdir::makeTempDir("tavrik-session-"); }

void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

// A file that cannot be opened gives an empty text, so exists is what tells it from an empty file.
std::string readFile(const std::string& path, bool& exists) {
    std::ifstream in(path, std::ios::binary);
    exists = bool(in);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Spawned rather than forked: the child runs nothing of the test's before
// the program starts, and a failure is told to the parent, not the child.
pid_t startProgram(const std::string& directory, const SessionOptions& options, int& input, int& output, int& errors) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // File actions run in the order added, so the originals are closed after they have been
    // duplicated. A copy of inPipe[1] left open in the child would keep it from seeing the end of
    // its own input.
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    // Changes the child's directory, not the test's. The program is started after this, so a
    // relative program path would be looked up from the new directory.
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(options.program.c_str()));
    for (const std::string& argument : options.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    int failed = posix_spawn(&child, options.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up the child's ends; while it held a writing end of the output pipes,
    // reading them would never reach the end.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    if (failed != 0) {
        for (int fd : {inPipe[1], outPipe[0], errPipe[0]}) close(fd);
        return -1;
    }
    input = inPipe[1];
    output = outPipe[0];
    errors = errPipe[0];
    signal(SIGPIPE, SIG_IGN);  // a program that quits early must not kill the test
    return child;
}

// Waits up to the timeout for output and appends what came; false once the
// program has closed its output.
bool readSome(int output, std::string& text, int timeoutMs) {
    pollfd fd{output, POLLIN, 0};
    // A timeout counts as "still open", so callers loop and watch the deadline themselves.
    if (poll(&fd, 1, timeoutMs) <= 0) return true;
    char buffer[4096];
    ssize_t got = read(output, buffer, sizeof buffer);
    if (got <= 0) return false;
    text.append(buffer, size_t(got));
    return true;
}

}  // namespace

SessionResult runSession(const SessionOptions& options) {
    SessionResult result;
    std::string directory = makeWorkingDirectory();
    if (directory.empty()) return result;
    if (options.emptyBook) writeFile(directory + "/tavrik.tbk", EmptyBook);
    for (const auto& file : options.files) writeFile(directory + "/" + file.first, file.second);

    int input = -1, output = -1, errors = -1;
    pid_t child = startProgram(directory, options, input, output, errors);
    if (child < 0) return result;
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(options.timeoutSeconds);

    // Searches start after the last match, so a text awaited by two steps has to appear twice.
    // With "ok\nok\n" the first match moves the cursor to 2 and the second, found at 3, moves it
    // to 5.
    size_t cursor = 0;
    Clock::time_point lastSent = Clock::now();
    for (const SessionStep& step : options.steps) {
        int answered = -1;
        // When the deadline passes or the output closes first, the wait is given up with -1
        // recorded, and the step still goes on to send its line.
        while (!step.waitFor.empty() && Clock::now() < deadline) {
            size_t found = result.output.find(step.waitFor, cursor);
            if (found != std::string::npos) {
                cursor = found + step.waitFor.size();
                // Text that had already been read before the last line was sent matches at once,
                // giving a time near 0.
                answered = int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastSent).count());
                break;
            }
            if (!readSome(output, result.output, 50)) break;
        }
        result.answerMs.push_back(answered);
        // The condition sees the whole output, not just the part past the cursor.
        while (step.waitUntil && !step.waitUntil(result.output) && Clock::now() < deadline)
            if (!readSome(output, result.output, 50)) break;
        // The pause keeps reading, so that a talkative program does not block on a full pipe; it
        // ends early when the output closes.
        Clock::time_point pauseEnd = Clock::now() + std::chrono::milliseconds(step.delayMs);
        while (Clock::now() < pauseEnd && Clock::now() < deadline) {
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(pauseEnd - Clock::now()).count());
            if (!readSome(output, result.output, left > 0 ? left : 0)) break;
        }
        std::string line = (step.makeLine ? step.makeLine(result.output) : step.line) + "\n";
        // With SIGPIPE ignored, writing to a program that has quit returns -1. Leaving the loop
        // here means answerMs can hold fewer entries than there are steps.
        if (write(input, line.data(), line.size()) < 0) break;
        lastSent = Clock::now();
    }
    close(input);

    // Both pipes end when the program exits; anything else is a hang.
    int status = 0;
    bool exited = false;
    while (Clock::now() < deadline) {
        char buffer[4096];
        // poll skips negative descriptors and reports no events for them, so a stream set to -1
        // after closing drops out by itself.
        pollfd fds[2] = {{output, POLLIN, 0}, {errors, POLLIN, 0}};
        if (poll(fds, 2, 50) > 0) {
            for (int index = 0; index < 2; ++index) {
                int& fd = index == 0 ? output : errors;
                if (fd < 0 || fds[index].revents == 0) continue;
                // A hang-up also sets revents, without data to read; read then returns 0 and the
                // stream is closed.
                ssize_t got = read(fd, buffer, sizeof buffer);
                if (got > 0)
                    (index == 0 ? result.output : result.errors).append(buffer, size_t(got));
                else {
                    close(fd);
                    fd = -1;
                }
            }
        }
        // Once the child is reaped it must not be waited for again, and status keeps its result.
        // Exit alone does not end the loop, since output may still be in the pipes.
        if (!exited && waitpid(child, &status, WNOHANG) == child) exited = true;
        if (exited && output < 0 && errors < 0) break;
    }
    if (!exited) {
        kill(child, SIGKILL);
        // The blocking wait after the kill reaps the child, so no zombie is left behind.
        waitpid(child, &status, 0);
        result.timedOut = true;
    } else if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    }
    if (output >= 0) close(output);
    if (errors >= 0) close(errors);

    result.log = readFile(directory + "/" + options.logName, result.logExists);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
    return result;
}

// The explicit length is needed: built from the literal alone, the string would stop at the first
// zero byte, after three characters.
const std::string EmptyBook("TBK\0\0\0\0\0", 8);

std::string copyProgram(const std::string& folder) {
    std::string copy = folder + "/tavrik";
    std::error_code failed;
    std::filesystem::copy_file(TAVRIK_BINARY, copy, std::filesystem::copy_options::overwrite_existing, failed);
    return failed ? std::string() : copy;
}

SessionResult runLines(const std::vector<std::string>& lines, const std::string& ini,
                       const std::vector<std::string>& arguments) {
    SessionOptions options;
    for (const std::string& line : lines) options.steps.push_back(SessionStep{line, "", nullptr});
    if (!ini.empty()) options.files.push_back({"tavrik.ini", ini});
    options.arguments = arguments;
    return runSession(options);
}

// A line feed at the end adds no empty line, but empty lines inside are kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool contains(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

// Relies on the builder writing its book beside the source under the same stem: "games.pgn" is
// read back from "games.tbk". If no such file appears, the result is empty.
std::string tbkBook(const std::string& source, const std::string& sourceName) {
    std::string directory = makeWorkingDirectory();
    writeFile(directory + "/" + sourceName, source);
    // What the builder says goes nowhere: a tmpfile screen the book never reads.
    Output quiet{};
    quiet.screen = tmpfile();
    makeBook((directory + "/" + sourceName).c_str(), quiet);
    if (quiet.screen != nullptr) fclose(quiet.screen);
    std::string stem = sourceName.substr(0, sourceName.rfind('.'));
    bool exists = false;
    std::string bytes = readFile(directory + "/" + stem + ".tbk", exists);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
    return bytes;
}

SessionResult runUciSession(std::vector<SessionStep> steps, const std::vector<std::string>& arguments,
                            std::vector<std::pair<std::string, std::string>> files) {
    SessionOptions options;
    // The added step shifts the results by one: the caller's first step has its time in
    // answerMs[1].
    options.steps.push_back(send("uci"));
    for (SessionStep& step : steps) options.steps.push_back(std::move(step));
    options.arguments = arguments;
    options.files = std::move(files);
    options.timeoutSeconds = 60;
    return runSession(options);
}

SessionResult runWithArguments(std::vector<SessionStep> steps, const std::vector<std::string>& arguments,
                               int timeoutSeconds) {
    SessionOptions options;
    options.steps = std::move(steps);
    options.arguments = arguments;
    options.timeoutSeconds = timeoutSeconds;
    return runSession(options);
}

std::string predictedMove(const std::string& output) {
    const std::string marker = "# Pondering: ";
    size_t at = output.rfind(marker);
    if (at == std::string::npos) return std::string();
    // On an unfinished last line end is npos, and substr then returns whatever follows the marker
    // so far.
    size_t end = output.find('\n', at);
    return output.substr(at + marker.size(), end - at - marker.size());
}

// Without a prediction the comparison is with an empty string, so the reply is a3.
std::string otherMove(const std::string& output) { return predictedMove(output) == "a3" ? "h3" : "a3"; }
