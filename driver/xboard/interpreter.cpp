// Reading one command line and handing it to the table that applies.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/text.h"
#include "driver/session.h"
#include "driver/xboard/commands.h"

namespace {

// The deferred line was logged when it was first read, so only a line that
// comes from standard input is logged. End of input ends the session, but a
// search for our own move still finishes and announces its move first, so
// that "go" piped in from a script is answered; a ponder search has nothing
// to wait for and ends at once.
void readLine(Session& session, char* line) {
    std::string held;
    if (takeDeferredLine(session.deferred, held)) {
        snprintf(line, LineBufferSize, "%s", held.c_str());
        return;
    }
    if (!readInputLine(session, line)) {
        if (session.state.searchState != Thinking) session.quitting = true;
        line[0] = 0;
    }
}

}  // namespace

bool deferCommand(Session& session, const CommandLine& command) {
    deferLine(session.deferred, command.line);
    return true;
}

bool gameUnderSearch(const Session& session) {
    return session.state.searchState == Thinking || session.state.searchState == Analysing;
}

bool handleCommand(Session& session) {
    if (!session.engine->xboardMode && !session.promptShown) showPrompt(session);
    session.promptShown = false;

    char line[LineBufferSize];
    readLine(session, line);
    if (session.quitting) return true;
    const char* text = skipBlanks(line);

    // Only a space ends the command word: "go\tx" is one unknown word.
    char word[LineBufferSize];
    const char* space = strchr(text, ' ');
    size_t wordLength = space != nullptr ? size_t(space - text) : strlen(text);
    memcpy(word, text, wordLength);
    word[wordLength] = 0;
    if (wordLength == 0) return false;

    CommandLine command{line, text, word, space != nullptr ? space + 1 : text + wordLength};
    if (session.state.searchState == Pondering) {
        const CommandEntry* entry = findPonderCommand(word);
        return entry != nullptr ? entry->handler(session, command) : readPonderReply(session, command);
    }
    const CommandEntry* entry = findMainCommand(word);
    return entry != nullptr ? entry->handler(session, command) : readMoveInput(session, command);
}

void showPrompt(Session& session) { printScreen(session.output, "\ntavrik> "); }

void notePromptShown(Session& session) { session.promptShown = true; }

bool inputPending(Session& session) {
    if (lineDeferred(session.deferred)) return true;
    // After the end of input the main loop must come back to read (and
    // quit), while a search for our own move must no longer be disturbed.
    if (inputEnded(session)) return session.state.searchState != Thinking;
    return inputReadable(session);
}

bool pollInput(SearchEngine& engine, intptr_t) {
    Session& session = sessionOf(engine);
    if (!inputPending(session)) return false;
    return handleCommand(session);
}
