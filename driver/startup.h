// Start-up of the program, shared by the main loop only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "driver/session.h"

// Makes the session and brings settings, tables and log in, its messages
// in the given mode; null when memory is short.
SessionPtr startSession(int argc, char** argv, MessageMode mode, bool& configLoaded);
// The banner loads the book as it names it; an xboard session or a user
// at a terminal sees it, a UCI interface does not.
void printBanner(Session& session, bool configLoaded);

// "Main hash table size:  16 MB =  1048576 entries." for a table of the
// given label and entry size after a resize to `askedMegabytes`, the
// numbers in columns when `aligned` (the banner's form). When less was had
// than asked for, it shows what was had and says that the request failed.
std::string tableSizeText(const char* label, uint32_t askedMegabytes, uint32_t entryCount, uint32_t entryBytes,
                          bool aligned);

// The book file to load for the bookfile setting: the setting itself, unless
// it is the default name and no such file is in the working directory; then
// the installed book or the one beside the program, when there is one. The
// path found is written into `path`.
const char* locateBook(const char* setting, char* path, size_t size);

// Prints the usage or the version line when an argument asks for one
// (--help, -h, --version, -v) and returns true; the program then ends.
bool answerInformationRequest(int argc, char** argv);
// "tavrik bench [threads]" runs the short search signature, printing
// "Nodes searched: N" and "Nodes/second: M", and returns true with the exit
// status; false for any other command line.
bool answerBenchRequest(int argc, char** argv, int& status);
