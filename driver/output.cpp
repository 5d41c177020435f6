// The one output routine and the optional log that mirrors it.
#include "driver/output.h"

#include <cstdarg>
#include <cstdio>

namespace {

FILE* logStream = nullptr;

}  // namespace

FILE* logFile() { return logStream; }

void printMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vfprintf(stdout, format, args);
    va_end(args);
    if (logStream == nullptr) return;
    // The first vfprintf leaves args indeterminate, so the list is started afresh before the log
    // takes the same arguments.
    va_start(args, format);
    vfprintf(logStream, format, args);
    va_end(args);
    fflush(logStream);
}

void openLog(const char* path) {
    if (logStream != nullptr) return;
    // "w" empties an existing file. A failed open leaves the stream null, which the other
    // functions take as logging off.
    logStream = fopen(path, "w");
}

void closeLog() {
    if (logStream == nullptr) return;
    fclose(logStream);
    // Null again, so later writes are skipped and openLog can open another file.
    logStream = nullptr;
}

void writeLogLine(const char* line) {
    if (logStream == nullptr) return;
    fprintf(logStream, "tavrik> %s\n", line);
    fflush(logStream);
}
