// Start-up: the engine object, the settings, the tables, the log, the
// banner and the book, in the order in which each depends on the last.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "book/book.h"
#include "driver/startup.h"

namespace {

constexpr const char* ConfigFileName = "tavrik.ini";
constexpr const char* WebAddress = "https://tavrik.example.org/";

}  // namespace

void printBanner(const SearchEngine& engine, bool configLoaded) {
    printMessage("# Tavrik %s   %s\n", VersionText, WebAddress);
    printMessage("# Configuration file (%s) was %s.\n", ConfigFileName, configLoaded ? "loaded" : "not loaded");
    printMessage("# Log file (%s): %s.\n", engineConfig.logfile, logFile() != nullptr ? "on" : "off");
    printMessage("# Futility pruning: %s.\n", engine.futilityPruning ? "on" : "off");
    printMessage("# Main hash table size: %3u MB = %8u entries.\n", engineConfig.hash, engine.transTable.entryCount);
    printMessage("# Pawn hash table size: %3u MB = %8u entries.\n", engineConfig.pawnhash, engine.pawnTable.entryCount);
    char found[PATH_MAX];
    const char* book = locateBook(engineConfig.bookfile, found, sizeof found);
    uint32_t positions = loadBook(book);
    printMessage("# Opening book (%s): %u positions.\n", book, positions);
}

SearchEngine& startEngine(int argc, char** argv, bool& configLoaded) {
    if (answerInformationRequest(argc, argv)) exit(0);
    setvbuf(stdin, nullptr, _IONBF, 0);
    setvbuf(stdout, nullptr, _IONBF, 0);
    resetTimeControl(timeControl);
    resetDriverState(driverState);
    resetConfig(engineConfig);

    // The engine lives until the process ends and is never destroyed.
    SearchEngine* engine = new (std::nothrow) SearchEngine;
    if (engine == nullptr) exit(1);
    initEngine(*engine);
    engine->pollCallback = pollInput;
    engine->pollData = 0;

    configLoaded = readConfigFile(engineConfig);
    applyArguments(argc, argv, engineConfig);
    resizeTransTable(*engine, uint64_t(engineConfig.hash) * 1024);
    resizePawnTable(*engine, uint64_t(engineConfig.pawnhash) * 1024);
    engine->futilityPruning = engineConfig.pruning;
    engine->useIID = engineConfig.useIID;
    if (engineConfig.log) {
        openLog(engineConfig.logfile);
        engine->logStream = logFile();
    }
    return *engine;
}
