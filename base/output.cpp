// The one output routine and the optional log that mirrors it.
#include "base/output.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

FILE* logStream = nullptr;
MessageMode messageMode = PlainMessages;
// Messages of start-up, before the protocol is known; the log is not open
// then, so they are meant for standard output alone.
std::string heldText;

void vprintProtocol(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    vfprintf(stdout, format, args);
    if (logStream != nullptr) {
        vfprintf(logStream, format, copy);
        fflush(logStream);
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
void writeAsInfoStrings(const std::string& text, bool toLog) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            if (toLog)
                printProtocol("info string %s\n", line.c_str());
            else
                fprintf(stdout, "info string %s\n", line.c_str());
        }
        start = end + 1;
    }
}

}  // namespace

FILE* logFile() { return logStream; }

void printMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (messageMode == PlainMessages)
        vprintProtocol(format, args);
    else if (messageMode == HeldMessages)
        heldText += formatted(format, args);
    else
        writeAsInfoStrings(formatted(format, args), true);
    va_end(args);
}

void printProtocol(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintProtocol(format, args);
    va_end(args);
}

void setMessageMode(MessageMode mode) { messageMode = mode; }

void releaseHeldMessages(MessageMode mode) {
    messageMode = mode;
    if (mode == InfoStringMessages)
        writeAsInfoStrings(heldText, false);
    else
        fputs(heldText.c_str(), stdout);
    heldText.clear();
}

void openLog(const char* path) {
    if (logStream != nullptr) return;
    logStream = fopen(path, "w");
}

void closeLog() {
    if (logStream == nullptr) return;
    fclose(logStream);
    logStream = nullptr;
}

void writeLogLine(const char* line) {
    if (logStream == nullptr) return;
    fprintf(logStream, "tavrik> %s\n", line);
    fflush(logStream);
}
