// The command interpreter's private face: one read line split into its
// parts, the two command tables and the helpers their rows share.
#pragma once

#include "driver/driver.h"

struct CommandLine {
    const char* line;       // as read, line feed removed; what a deferral keeps
    const char* text;       // from the first non-blank character
    const char* word;       // the command word alone
    const char* arguments;  // everything after the first space, or ""
};

using CommandHandler = bool (*)(SearchEngine& engine, const CommandLine& command);

struct CommandEntry {
    const char* name;
    CommandHandler handler;
};

// Returns the row for the word, or null when the word names no command.
const CommandEntry* findMainCommand(const char* word);
const CommandEntry* findPonderCommand(const char* word);

// Keeps the line for the main loop and tells the running search to stop.
bool deferLine(const CommandLine& command);
// True while a search for our own move or an analysis runs on the game
// position, which commands that change it must then leave alone.
bool gameUnderSearch();
[[noreturn]] void quitProgram();
void reportIllegalFen(const SearchEngine& engine);

// Rows shared by both tables or too large for the table file.
bool runTestFile(SearchEngine& engine, const CommandLine& command);
bool runPerft(SearchEngine& engine, const CommandLine& command);
bool readMoveInput(SearchEngine& engine, const CommandLine& command);
bool readPonderReply(SearchEngine& engine, const CommandLine& command);
bool runNew(SearchEngine& engine, const CommandLine& command);
bool runRemove(SearchEngine& engine, const CommandLine& command);
bool runUndo(SearchEngine& engine, const CommandLine& command);
bool runSetboard(SearchEngine& engine, const CommandLine& command);
bool setOpponentClock(SearchEngine& engine, const CommandLine& command);
bool setClock(SearchEngine& engine, const CommandLine& command);
bool answerPing(SearchEngine& engine, const CommandLine& command);
bool noteDrawOffer(SearchEngine& engine, const CommandLine& command);
bool doNothing(SearchEngine& engine, const CommandLine& command);
