// Start-up: the engine object, the settings, the tables, the log, the
// banner and the book, in the order in which each depends on the last.
#include <climits>
#include <cstdio>

#include "book/book.h"
#include "driver/startup.h"
#include "search/threads.h"

namespace {

constexpr const char* ConfigFileName = "tavrik.ini";
constexpr const char* WebAddress = "https://tavrik.example.org/";

}  // namespace

void printBanner(Session& session, bool configLoaded) {
    const SearchEngine& engine = *session.engine;
    const EngineConfig& config = session.config;
    printMessage(session.output, "# Tavrik %s   %s\n", VersionText, WebAddress);
    printMessage(session.output, "# Configuration file (%s) was %s.\n", ConfigFileName,
                 configLoaded ? "loaded" : "not loaded");
    printMessage(session.output, "# Log file (%s): %s.\n", config.logfile,
                 session.output.log != nullptr ? "on" : "off");
    printMessage(session.output, "# Futility pruning: %s.\n", engine.futilityPruning ? "on" : "off");
    printMessage(session.output, "# Main hash table size: %3u MB = %8u entries.\n", config.hash,
                 engine.transTable.entryCount);
    printMessage(session.output, "# Pawn hash table size: %3u MB = %8u entries.\n", config.pawnhash,
                 engine.pawnTable.entryCount);
    // One thread is the program as it always was, banner and all.
    if (searchThreadCount(engine) > 1)
        printMessage(session.output, "# Search threads: %u.\n", searchThreadCount(engine));
    char found[PATH_MAX];
    const char* book = locateBook(config.bookfile, found, sizeof found);
    uint32_t positions = loadBook(session.book, book, session.output);
    printMessage(session.output, "# Opening book (%s): %u positions.\n", book, positions);
}

SessionPtr startSession(int argc, char** argv, MessageMode mode, bool& configLoaded) {
    setvbuf(stdin, nullptr, _IONBF, 0);
    setvbuf(stdout, nullptr, _IONBF, 0);
    SessionPtr session = makeSession();
    if (session == nullptr) return session;
    setMessageMode(session->output, mode);
    SearchEngine& engine = *session->engine;
    EngineConfig& config = session->config;
    configLoaded = readConfigFile(config, session->output);
    applyArguments(argc, argv, config, session->output);
    resizeTransTable(engine, uint64_t(config.hash) * 1024);
    resizePawnTable(engine, uint64_t(config.pawnhash) * 1024);
    engine.futilityPruning = config.pruning;
    engine.useIID = config.useIID;
    setSearchThreads(engine, config.threads);
    if (config.log) openLog(session->output, config.logfile);
    return session;
}
