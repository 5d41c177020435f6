// The one output routine and the optional log that mirrors it.
#include "base/output.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

void vprintProtocol(Output& output, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    vfprintf(screenOf(output), format, args);
    if (output.log != nullptr) {
        vfprintf(output.log, format, copy);
        fflush(output.log);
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

void openLog(Output& output, const char* path) {
    if (output.log != nullptr) return;
    output.log = fopen(path, "w");
}

void closeLog(Output& output) {
    if (output.log == nullptr) return;
    fclose(output.log);
    output.log = nullptr;
}

void writeLogLine(Output& output, const char* line) {
    if (output.log == nullptr) return;
    fprintf(output.log, "tavrik> %s\n", line);
    fflush(output.log);
}

void writeThinking(Output* output, const char* text) {
    if (output == nullptr) {
        fputs(text, stdout);
        return;
    }
    fputs(text, screenOf(*output));
    if (output->log != nullptr) fputs(text, output->log);
}

void printEngineMessage(Output* output, const char* text) {
    if (output == nullptr)
        fputs(text, stdout);
    else
        printMessage(*output, "%s", text);
}
