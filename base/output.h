// The one way out for everything the engine prints: an Output owns the log
// that mirrors standard output and the message mode, and every layer writes
// through the Output it is given, so a message never needs the driver.
//
// Standard output is unbuffered, so a message reaches the interface at once;
// the log is flushed after every message so that it is complete even when
// the interface kills the engine without a "quit".
#pragma once

#include <cstdio>
#include <string>

// Start-up holds its messages back until it knows which protocol it
// speaks; the UCI front end then has every message sent as "info string".
enum MessageMode { PlainMessages, HeldMessages, InfoStringMessages };

struct Output {
    FILE* screen;  // null: standard output
    FILE* log;     // null: no log
    MessageMode mode;
    // Messages of start-up, before the protocol is known; the log is not
    // open then, so they are meant for the screen alone.
    std::string heldText;
    std::string logName;  // of the open log, for the message when writing it fails
};

// Writes to the screen and, when the log is open, the same text to it,
// worded as the message mode has it.
void printMessage(Output& output, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Protocol output as it stands, to the screen and the log, whatever the
// message mode; printMessage uses it unless messages are reworded.
void printProtocol(Output& output, const char* format, ...) __attribute__((format(printf, 2, 3)));
// To the screen alone: the prompt, the board diagram, the help list.
void printScreen(Output& output, const char* format, ...) __attribute__((format(printf, 2, 3)));
FILE* screenOf(const Output& output);

// Creates the log or empties it. It is locked while open, so that a second
// engine told to log into the same file leaves it alone instead of
// destroying the first one's lines. False, with the reason in `why`, when
// it cannot be opened; logging then stays off.
bool openLog(Output& output, const char* path, std::string& why);
// A log that cannot take what is written to it is closed, once, with a
// message on the screen: what it holds up to there is kept.
void closeLog(Output& output);
void writeLogLine(Output& output, const char* line);  // "tavrik> %s\n" to the log only

void setMessageMode(Output& output, MessageMode mode);
// Ends holding: the held text goes to the screen only, since the log was
// not open when it was printed, in the mode now in force.
void releaseHeldMessages(Output& output, MessageMode mode);

// For the search, whose engine may have been made without an Output (the
// tests and benchmarks make such engines): null is the screen alone.
// Thinking text goes out as it stands and leaves the log unflushed.
void writeThinking(Output* output, const char* text);
// A message from below the driver, worded as the front end has its
// messages worded.
void printEngineMessage(Output* output, const char* text);
