// Start-up: the engine object, the settings, the tables, the log, the
// banner and the book, in the order in which each depends on the last.
#include <climits>
#include <cstdio>

#include "book/book.h"
#include "driver/startup.h"

namespace {

constexpr const char* ConfigFileName = "tavrik.ini";
constexpr const char* WebAddress = "https://tavrik.example.org/";

}  // namespace

void printBanner(Session& session, bool configLoaded) {
    const SearchEngine& engine = *session.engine;
    const EngineConfig& config = session.config;
    printMessage("# Tavrik %s   %s\n", VersionText, WebAddress);
    printMessage("# Configuration file (%s) was %s.\n", ConfigFileName, configLoaded ? "loaded" : "not loaded");
    printMessage("# Log file (%s): %s.\n", config.logfile, logFile() != nullptr ? "on" : "off");
    printMessage("# Futility pruning: %s.\n", engine.futilityPruning ? "on" : "off");
    printMessage("# Main hash table size: %3u MB = %8u entries.\n", config.hash, engine.transTable.entryCount);
    printMessage("# Pawn hash table size: %3u MB = %8u entries.\n", config.pawnhash, engine.pawnTable.entryCount);
    char found[PATH_MAX];
    const char* book = locateBook(config.bookfile, found, sizeof found);
    uint32_t positions = loadBook(book);
    printMessage("# Opening book (%s): %u positions.\n", book, positions);
}

SessionPtr startSession(int argc, char** argv, bool& configLoaded) {
    setvbuf(stdin, nullptr, _IONBF, 0);
    setvbuf(stdout, nullptr, _IONBF, 0);
    SessionPtr session = makeSession();
    if (session == nullptr) return session;
    SearchEngine& engine = *session->engine;
    EngineConfig& config = session->config;
    configLoaded = readConfigFile(config);
    applyArguments(argc, argv, config);
    resizeTransTable(engine, uint64_t(config.hash) * 1024);
    resizePawnTable(engine, uint64_t(config.pawnhash) * 1024);
    engine.futilityPruning = config.pruning;
    engine.useIID = config.useIID;
    if (config.log) {
        openLog(config.logfile);
        engine.logStream = logFile();
    }
    return session;
}
