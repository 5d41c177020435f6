// The one output routine and the optional log that mirrors it: a leaf that
// every part of the engine may use, so a message never needs the driver.
//
// Standard output is unbuffered, so a message reaches the interface at once;
// the log is flushed after every write so that it is complete even when the
// interface kills the engine without a "quit".
#pragma once

#include <cstdio>

// Writes to standard output and, when the log is open, the same text to it.
void printMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void openLog(const char* path);
void closeLog();
void writeLogLine(const char* line);  // "tavrik> %s\n" to the log only
FILE* logFile();
// Protocol output as it stands, to standard output and the log, whatever
// the message mode; printMessage uses it unless messages are reworded.
void printProtocol(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Start-up holds its messages back until it knows which protocol it
// speaks; the UCI front end then has every message sent as "info string".
enum MessageMode { PlainMessages, HeldMessages, InfoStringMessages };
void setMessageMode(MessageMode mode);
// Ends holding: the held text goes to standard output only, since the log
// was not open when it was printed, in the mode now in force.
void releaseHeldMessages(MessageMode mode);
