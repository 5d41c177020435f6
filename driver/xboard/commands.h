// The command interpreter's private face: one read line split into its
// parts, the two command tables and the helpers their rows share.
#pragma once

#include "driver/session.h"

struct CommandLine {
    const char* line;       // as read, line feed removed; what a deferral keeps
    const char* text;       // from the first non-blank character
    const char* word;       // the command word alone
    const char* arguments;  // everything after the first space, or ""
};

using CommandHandler = bool (*)(Session& session, const CommandLine& command);

struct CommandEntry {
    const char* name;
    CommandHandler handler;
};

// Returns the row for the word, or null when the word names no command.
const CommandEntry* findMainCommand(const char* word);
const CommandEntry* findPonderCommand(const char* word);

// Keeps the line for the main loop and tells the running search to stop.
bool deferCommand(Session& session, const CommandLine& command);
// True while a search for our own move or an analysis runs on the game
// position, which commands that change it must then leave alone.
bool gameUnderSearch(const Session& session);
void reportIllegalFen(Session& session);

// Rows shared by both tables or too large for the table file.
bool runTestFile(Session& session, const CommandLine& command);
bool runPerft(Session& session, const CommandLine& command);
bool readMoveInput(Session& session, const CommandLine& command);
bool readPonderReply(Session& session, const CommandLine& command);
bool runNew(Session& session, const CommandLine& command);
bool runRemove(Session& session, const CommandLine& command);
bool runUndo(Session& session, const CommandLine& command);
bool runSetboard(Session& session, const CommandLine& command);
bool setOpponentClock(Session& session, const CommandLine& command);
bool setClock(Session& session, const CommandLine& command);
bool setLevel(Session& session, const CommandLine& command);
bool answerPing(Session& session, const CommandLine& command);
bool setCores(Session& session, const CommandLine& command);
bool noteDrawOffer(Session& session, const CommandLine& command);
bool doNothing(Session& session, const CommandLine& command);
