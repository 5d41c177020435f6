// The two questions a user asks a program before running it: how it is
// used, and which version it is. Both are answered before the engine is
// set up, so nothing else is printed or opened.
#include <cstdio>
#include <cstring>

#include "driver/startup.h"

namespace {

// Printed up to "Defaults:", where the list from printSettings follows directly, so this text must
// end with its line feed: fputs adds none.
constexpr const char* UsageHead =
    "Usage: tavrik [key=value ...]\n"
    "       tavrik --help | --version\n"
    "       tavrik bench [threads]\n"
    "\n"
    "Tavrik is a chess engine for the xboard/WinBoard protocol, version 2;\n"
    "when the first line it reads is \"uci\", it speaks UCI instead.\n"
    "At a terminal it shows the prompt \"tavrik> \": type a move such as e4 and\n"
    "it answers; \"new\" starts a game, \"help\" lists the commands and \"quit\"\n"
    "leaves. A chess GUI starts it as its engine program, for example\n"
    "    xboard -fcp tavrik -fd FOLDER\n"
    "where FOLDER becomes the working directory (tavrik.ini, the log, a book).\n"
    "\n"
    "Settings are read from tavrik.ini in the working directory, then from the\n"
    "command line, which wins (leading '-' and '/' are ignored). Defaults:\n";

// Opens with a blank line to set it off from the settings list. The MultiPV range and default here
// are plain text, so a change to that option must be repeated by hand.
constexpr const char* UsageTail =
    "\n"
    "Over UCI the option MultiPV (1 to 256, default 1) sets the number of lines\n"
    "shown, as multipv does for an analysis on the xboard side.\n"
    "To play a weaker game choose a rating with elo: 800 for a beginner, 1200\n"
    "for a casual player, 1600 for a club player, 2000 for a strong one, for\n"
    "example \"tavrik elo=1200\" (in a UCI program: UCI_LimitStrength and\n"
    "UCI_Elo). See PLAYING STRENGTH in tavrik(6).\n"
    "Without a tavrik.tbk in the working directory the installed book is used.\n"
    "\"tavrik bench\" runs the search signature and prints its node count and speed.\n"
    "See tavrik(6) for the commands and files.\n";

void printUsage() {
    // A local config holding only what resetConfig sets, so the list shows the built-in defaults
    // even when tavrik.ini or other arguments say otherwise.
    EngineConfig defaults;
    resetConfig(defaults);
    fputs(UsageHead, stdout);
    printSettings(stdout, defaults);
    fputs(UsageTail, stdout);
}

}  // namespace

// Scans the arguments in order and answers the first request found: "elo=1200 --version --help"
// prints the version alone. True means an answer was printed. Words must match exactly, case
// included, and others are passed over without complaint.
bool answerInformationRequest(int argc, char** argv) {
    // Starts at 1 because argv[0] is the program's name.
    for (int index = 1; index < argc; ++index) {
        const char* word = argv[index];
        if (strcmp(word, "--help") == 0 || strcmp(word, "-h") == 0) {
            printUsage();
            return true;
        }
        if (strcmp(word, "--version") == 0 || strcmp(word, "-v") == 0) {
            printf("Tavrik %s\n", VersionText);
            return true;
        }
    }
    return false;
}
