// Reading one command line and handing it to the table that applies.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "driver/xboard/commands.h"

namespace {

// Shown by start-up before it peeked at the first line, so not again.
bool promptShown = false;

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
    if (!readInputLine(line)) {
        if (driverState.searchState != Thinking) quitProgram();
        line[0] = 0;
    }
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
    if (!engine.xboardMode && !promptShown) showPrompt();
    promptShown = false;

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

void showPrompt() { fputs("\ntavrik> ", stdout); }

void notePromptShown() { promptShown = true; }

bool inputPending() {
    if (driverState.pendingLine[0] != 0) return true;
    // After the end of input the main loop must come back to read (and
    // quit), while a search for our own move must no longer be disturbed.
    if (inputEnded()) return driverState.searchState != Thinking;
    return inputReadable();
}

bool pollInput(SearchEngine& engine, intptr_t) {
    if (!inputPending()) return false;
    return handleCommand(engine);
}
