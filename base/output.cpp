// The one output routine and the optional log that mirrors it.
#include "base/output.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void printToScreen(Output& output, const std::string& text);

// The log is given up at its first failed write (a full disk, a file size
// limit): later lines would leave gaps that the log would not show, and the
// message would be repeated at every line.
void giveUpLog(Output& output, int error) {
    FILE* log = output.log;
    output.log = nullptr;
    fclose(log);
    printToScreen(output,
                  "# Writing the log file (" + output.logName + ") failed: " + strerror(error) + "; logging is off.\n");
}

// After the text, whose write may be buffered: a failure shows at the flush
// if not before.
void flushLog(Output& output) {
    if (output.log == nullptr) return;
    errno = 0;
    if (fflush(output.log) != 0 || ferror(output.log)) giveUpLog(output, errno != 0 ? errno : EIO);
}

void vprintProtocol(Output& output, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    vfprintf(screenOf(output), format, args);
    if (output.log != nullptr) {
        vfprintf(output.log, format, copy);
        flushLog(output);
    }
    va_end(copy);
}

std::string formatted(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return std::string();
    std::string text(size_t(length) + 1, '\0');
    vsnprintf(&text[0], text.size(), format, args);
    text.resize(size_t(length));
    return text;
}

// A UCI interface reads only its own lines, so every line of a message
// becomes an "info string"; blank lines carry nothing and are dropped.
void writeAsInfoStrings(Output& output, const std::string& text, bool toLog) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            if (toLog)
                printProtocol(output, "info string %s\n", line.c_str());
            else
                fprintf(screenOf(output), "info string %s\n", line.c_str());
        }
        start = end + 1;
    }
}

void vprintMessage(Output& output, const char* format, va_list args) {
    if (output.mode == PlainMessages)
        vprintProtocol(output, format, args);
    else if (output.mode == HeldMessages)
        output.heldText += formatted(format, args);
    else
        writeAsInfoStrings(output, formatted(format, args), true);
}

void printToScreen(Output& output, const std::string& text) {
    if (output.mode == InfoStringMessages)
        writeAsInfoStrings(output, text, false);
    else if (output.mode == HeldMessages)
        output.heldText += text;
    else
        fputs(text.c_str(), screenOf(output));
}

// Opened without waiting, so that a FIFO with no reader is refused rather
// than holding up the start; writes to it then wait as to any file.
int openLogFile(const char* path, std::string& why) {
    int fd = open(path, O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = strerror(errno);
        return -1;
    }
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        // The lock goes with the descriptor, so it ends with the process
        // however that ends; only then is the file emptied.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            why = errno == EWOULDBLOCK ? "in use by another engine" : strerror(errno);
            close(fd);
            return -1;
        }
        if (ftruncate(fd, 0) != 0) {
            why = strerror(errno);
            close(fd);
            return -1;
        }
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace

FILE* screenOf(const Output& output) { return output.screen != nullptr ? output.screen : stdout; }

void printMessage(Output& output, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintMessage(output, format, args);
    va_end(args);
}

void printProtocol(Output& output, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintProtocol(output, format, args);
    va_end(args);
}

void printScreen(Output& output, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vfprintf(screenOf(output), format, args);
    va_end(args);
}

void setMessageMode(Output& output, MessageMode mode) { output.mode = mode; }

void releaseHeldMessages(Output& output, MessageMode mode) {
    output.mode = mode;
    if (mode == InfoStringMessages)
        writeAsInfoStrings(output, output.heldText, false);
    else
        fputs(output.heldText.c_str(), screenOf(output));
    output.heldText.clear();
}

bool openLog(Output& output, const char* path, std::string& why) {
    if (output.log != nullptr) return true;
    int fd = openLogFile(path, why);
    if (fd < 0) return false;
    output.log = fdopen(fd, "w");
    if (output.log == nullptr) {
        why = strerror(errno);
        close(fd);
        return false;
    }
    output.logName = path;
    return true;
}

void closeLog(Output& output) {
    if (output.log == nullptr) return;
    flushLog(output);
    if (output.log == nullptr) return;
    fclose(output.log);
    output.log = nullptr;
}

void writeLogLine(Output& output, const char* line) {
    if (output.log == nullptr) return;
    fprintf(output.log, "tavrik> %s\n", line);
    flushLog(output);
}

void writeThinking(Output* output, const char* text) {
    if (output == nullptr) {
        fputs(text, stdout);
        return;
    }
    fputs(text, screenOf(*output));
    if (output->log == nullptr) return;
    // Unflushed, a write fails only when the buffer fills; the reason is
    // known just then.
    errno = 0;
    if (fputs(text, output->log) == EOF || ferror(output->log)) giveUpLog(*output, errno != 0 ? errno : EIO);
}

void printEngineMessage(Output* output, const char* text) {
    if (output == nullptr)
        fputs(text, stdout);
    else
        printMessage(*output, "%s", text);
}
