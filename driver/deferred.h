// A command line held back while a search runs and executed once it has
// returned: a line that would change the game the search works on. Both
// protocols hold their lines here; a session has one.
#pragma once

#include <cstddef>
#include <string>

// Room for a UCI "position" line of the longest game the record can hold;
// the xboard interpreter's lines are far shorter.
constexpr size_t MaxCommandLineLength = 256 * 1024;

struct DeferredLine {
    size_t length;  // 0: no line is held
    char text[MaxCommandLineLength + 1];
};

// Keeps the line (cut at MaxCommandLineLength), replacing one held before.
void deferLine(DeferredLine& deferred, const char* line);
inline bool lineDeferred(const DeferredLine& deferred) { return deferred.length != 0; }
// Hands the held line out and forgets it; false when none is held.
bool takeDeferredLine(DeferredLine& deferred, std::string& line);
