// The held command line.
#include "driver/deferred.h"

#include <cstring>

// An empty line stores length 0, which reads as nothing held, so it also discards a line already
// waiting.
void deferLine(DeferredLine& deferred, const char* line) {
    size_t length = strlen(line);
    if (length > MaxCommandLineLength) length = MaxCommandLineLength;
    memcpy(deferred.text, line, length);
    deferred.text[length] = 0;
    deferred.length = length;
}

// When nothing is held, the caller's string keeps its old contents.
bool takeDeferredLine(DeferredLine& deferred, std::string& line) {
    if (deferred.length == 0) return false;
    line.assign(deferred.text, deferred.length);
    deferred.length = 0;
    deferred.text[0] = 0;
    return true;
}
