// Reading one command line and handing it to the table that applies.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/select.h>

#include "board/text.h"
#include "driver/commands.h"

namespace {

// Set once standard input has ended: no command can follow.
bool inputEnded = false;

bool standardInputWaiting() {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(0, &readable);
    timeval noWait{0, 0};
    return select(1, &readable, nullptr, nullptr, &noWait) > 0;
}

bool readStandardInput(char* line, int size) { return fgets(line, size, stdin) != nullptr; }

constexpr InputSource StandardInput{standardInputWaiting, readStandardInput};
const InputSource* input = &StandardInput;

// The deferred line was logged when it was first read, so only a line that
// comes from standard input is logged. End of input ends the program, but a
// search for our own move still finishes and announces its move first, so
// that "go" piped in from a script is answered; a ponder search has nothing
// to wait for and ends at once.
void readLine(char* line) {
    if (driverState.pendingLine[0] != 0) {
        strcpy(line, driverState.pendingLine);
        driverState.pendingLine[0] = 0;
        return;
    }
    if (inputEnded || !input->readLine(line, LineBufferSize)) {
        inputEnded = true;
        if (driverState.searchState != Thinking) quitProgram();
        line[0] = 0;
        return;
    }
    size_t length = strlen(line);
    while (length > 0 && line[length - 1] == '\n') line[--length] = 0;
    writeLogLine(line);
}

}  // namespace

bool deferLine(const CommandLine& command) {
    strcpy(driverState.pendingLine, command.line);
    return true;
}

bool gameUnderSearch() { return driverState.searchState == Thinking || driverState.searchState == Analysing; }

void quitProgram() {
    closeLog();
    exit(0);
}

bool handleCommand(SearchEngine& engine) {
    if (!engine.xboardMode) fputs("\ntavrik> ", stdout);

    char line[LineBufferSize];
    readLine(line);
    const char* text = skipBlanks(line);

    // Only a space ends the command word: "go\tx" is one unknown word.
    char word[LineBufferSize];
    const char* space = strchr(text, ' ');
    size_t wordLength = space != nullptr ? size_t(space - text) : strlen(text);
    memcpy(word, text, wordLength);
    word[wordLength] = 0;
    if (wordLength == 0) return false;

    CommandLine command{line, text, word, space != nullptr ? space + 1 : text + wordLength};
    if (driverState.searchState == Pondering) {
        const CommandEntry* entry = findPonderCommand(word);
        return entry != nullptr ? entry->handler(engine, command) : readPonderReply(engine, command);
    }
    const CommandEntry* entry = findMainCommand(word);
    return entry != nullptr ? entry->handler(engine, command) : readMoveInput(engine, command);
}

bool inputPending() {
    if (driverState.pendingLine[0] != 0) return true;
    // After the end of input the main loop must come back to read (and
    // quit), while a search for our own move must no longer be disturbed.
    if (inputEnded) return driverState.searchState != Thinking;
    return input->waiting();
}

void setInputSource(const InputSource* source) { input = source != nullptr ? source : &StandardInput; }

bool pollInput(SearchEngine& engine, intptr_t) {
    if (!inputPending()) return false;
    return handleCommand(engine);
}
