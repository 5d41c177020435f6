// Start-up: the engine object, the settings, the tables, the log, the
// banner and the book, in the order in which each depends on the last.
#include <signal.h>

#include <climits>
#include <cstdio>

#include "book/book.h"
#include "driver/startup.h"
#include "search/threads.h"

namespace {

constexpr const char* ConfigFileName = "tavrik.ini";
constexpr const char* WebAddress = "https://tavrik.example.org/";

constexpr uint64_t Megabyte = uint64_t(1) << 20;

}  // namespace

// Recomputes the entry count a resize to the asked size aims for and compares it with the count
// the table has. Equal counts give the short line, any other count the line about the failed
// request.
std::string tableSizeText(const char* label, uint32_t askedMegabytes, uint32_t entryCount, uint32_t entryBytes,
                          bool aligned) {
    // A width of 0 adds no padding, so one format string serves both forms; aligned, 16 is printed
    // as " 16".
    const int sizeWidth = aligned ? 3 : 0, countWidth = aligned ? 8 : 0;
    char text[200];
    if (entryCount == requestedEntryCount(uint64_t(askedMegabytes) * 1024, entryBytes)) {
        snprintf(text, sizeof text, "%s hash table size: %*u MB = %*u entries.", label, sizeWidth, askedMegabytes,
                 countWidth, entryCount);
        return text;
    }
    // Each fall-back halves the table, so what was had need not be whole
    // megabytes.
    const uint64_t bytes = uint64_t(entryCount) * entryBytes;
    // If 1 MB was asked for and 32768 entries of 16 bytes were had, that is 524288 bytes, not a
    // multiple of 1048576, so the line says 512 KB. With 8388608 bytes it says 8 MB.
    const bool wholeMegabytes = bytes % Megabyte == 0;
    snprintf(text, sizeof text,
             "%s hash table size: %*llu %s = %*u entries; the %u MB asked for could not be allocated.", label,
             sizeWidth, static_cast<unsigned long long>(wholeMegabytes ? bytes / Megabyte : bytes / 1024),
             wholeMegabytes ? "MB" : "KB", countWidth, entryCount, askedMegabytes);
    return text;
}

// Expects a session from startSession: the table sizes, log state and thread count shown are those
// the start-up left, not only those the settings asked for.
void printBanner(Session& session, bool configLoaded) {
    const SearchEngine& engine = *session.engine;
    const EngineConfig& config = session.config;
    printMessage(session.output, "# Tavrik %s   %s\n", VersionText, WebAddress);
    printMessage(session.output, "# Configuration file (%s) was %s.\n", ConfigFileName,
                 configLoaded ? "loaded" : "not loaded");
    printMessage(session.output, "# Log file (%s): %s.\n", config.logfile,
                 session.output.log != nullptr ? "on" : "off");
    printMessage(session.output, "# Futility pruning: %s.\n", engine.futilityPruning ? "on" : "off");
    printMessage(session.output, "# %s\n",
                 tableSizeText("Main", config.hash, engine.transTable.entryCount, sizeof(TransEntry), true).c_str());
    printMessage(session.output, "# %s\n",
                 tableSizeText("Pawn", config.pawnhash, engine.pawnTable.entryCount, sizeof(PawnInfo), true).c_str());
    // One thread is the program as it always was, banner and all.
    if (searchThreadCount(engine) > 1)
        printMessage(session.output, "# Search threads: %u.\n", searchThreadCount(engine));
    // Must live as long as the book pointer, which may point into it.
    char found[PATH_MAX];
    const char* book = locateBook(config.bookfile, found, sizeof found);
    // Loaded before its line is printed, since the line gives the number of positions.
    uint32_t positions = loadBook(session.book, book, session.output);
    printMessage(session.output, "# Opening book (%s): %u positions.\n", book, positions);
    if (config.syzygypath[0] != 0) {
        char tables[2 * LineBufferSize];
        describeTablebases(session, tables, sizeof tables);
        printMessage(session.output, "# %s\n", tables);
    }
}

// Settings are complete before anything is sized or opened from them: the file is read, then the
// arguments, then tables, threads and log follow. Only a failed makeSession ends the start-up
// early.
SessionPtr startSession(int argc, char** argv, MessageMode mode, bool& configLoaded) {
    // setvbuf has to come before any other use of the stream. Without a buffer, no input waits
    // unseen inside stdio, and output reaches a pipe at once instead of when a block fills.
    setvbuf(stdin, nullptr, _IONBF, 0);
    setvbuf(stdout, nullptr, _IONBF, 0);
    // Past the file size limit a write would kill the engine mid-game and
    // mid-book; ignored, the write fails (EFBIG) and the writer says so.
    signal(SIGXFSZ, SIG_IGN);
    SessionPtr session = makeSession();
    if (session == nullptr) return session;
    // Set ahead of the configuration calls, which report through this output.
    setMessageMode(session->output, mode);
    SearchEngine& engine = *session->engine;
    EngineConfig& config = session->config;
    configLoaded = readConfigFile(config, session->output);
    // Applied after the file to the same config, so that an argument can replace a setting from
    // the file.
    applyArguments(argc, argv, config, session->output);
    // The setting is in megabytes, the resize takes kilobytes: 16 becomes 16384. Widening to 64
    // bits first keeps the product from wrapping.
    resizeTransTable(engine, uint64_t(config.hash) * 1024);
    resizePawnTable(engine, uint64_t(config.pawnhash) * 1024);
    engine.futilityPruning = config.pruning;
    engine.useIID = config.useIID;
    setSearchThreads(engine, config.threads);
    if (config.syzygypath[0] != 0) applyTablebasePath(*session);
    std::string why;
    // The log's name and switch are final only now. A log that cannot be opened costs a message,
    // and the session is still returned.
    if (config.log && !openLog(session->output, config.logfile, why))
        printMessage(session->output, "# Cannot open the log file (%s): %s; logging is off.\n", config.logfile,
                     why.c_str());
    return session;
}
