// The "uci" answer with the options, and "setoption". Each option takes
// effect at once; a name or value that does not fit changes nothing.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "book/book.h"
#include "driver/startup.h"
#include "driver/uci/internal.h"
#include "search/threads.h"

namespace {

// Answers "uci" by printing the identity, the options with their current values and "uciok", and
// carries out "setoption" by cutting its arguments into a name and a value. The name is looked up
// in UciOptionTable, and the setter found there checks the value and stores it in the session's
// configuration, its UCI options or the engine. A setter that returns false has refused the value,
// and setOption then sends the one message for that. Settings the engine keeps its own copy of are
// written to both places, so the two agree between searches.
constexpr uint32_t MaxTableMegabytes = 1024;
// Plies left below which the search stops asking the endgame tables.
constexpr int32_t MaxProbeDepth = 100;
constexpr const char* Author = "the Tavrik developers";

// The kind decides in setOption whether a value must be present: spins and checks need one, while
// buttons and strings may come without. The type words sent to the interface are written out
// separately in announceOptions.
enum OptionKind { SpinOption, CheckOption, ButtonOption, StringOption };

// Borrowed view of the value's text: it points into a string owned by setOption, so a setter must
// copy what it wants to keep.
struct OptionValue {
    const char* text;  // after "value", trailing blanks removed; "" when absent
    bool given;
};

using OptionSetter = bool (*)(Session& session, const OptionValue& value);

// One row of the option table. The setter returns false to refuse a value, and must then leave the
// old setting as it was.
struct UciOption {
    const char* name;
    OptionKind kind;
    OptionSetter set;
};

const char* checkText(bool on) { return on ? "true" : "false"; }

// The protocol writes checks as true or false and spins as plain numbers.
bool readCheck(const OptionValue& value, bool& on) {
    // The match is exact, so "True" or "1" is refused. Setters pass the stored setting itself as
    // the target, which is why nothing is written to it before a word has matched.
    if (strcmp(value.text, "true") == 0)
        on = true;
    else if (strcmp(value.text, "false") == 0)
        on = false;
    else
        return false;
    return true;
}

// Reads a whole number from 0 to MaxTableMegabytes; megabytes is left alone on failure.
bool readMegabytes(const OptionValue& value, uint32_t& megabytes) {
    const char* text = value.text;
    // The digit test comes first because strtoul would also take a sign or leading blanks and stop
    // silently at a letter. With at most four characters the number cannot overflow; "1024"
    // passes, "1025" fails the range test below, and "01024" is already too long.
    if (*text == 0 || strspn(text, "0123456789") != strlen(text) || strlen(text) > 4) return false;
    unsigned long number = strtoul(text, nullptr, 10);
    if (number > MaxTableMegabytes) return false;
    megabytes = uint32_t(number);
    return true;
}

using TableResizer = void (*)(SearchEngine& engine, uint64_t kilobytes);

// The setting keeps the size asked for, as start-up does; the entry count
// tells what could be had, and the message says so when it is less.
bool resizeTable(Session& session, const OptionValue& value, uint32_t& setting, TableResizer resize, const char* label,
                 const uint32_t& entryCount, uint32_t entryBytes) {
    uint32_t megabytes = 0;
    if (!readMegabytes(value, megabytes)) return false;
    // Stored before the resize and never corrected to what was obtained, so that clearHash later
    // asks for the full size again.
    setting = megabytes;
    // The resizers count in kilobytes: 64 megabytes are passed as 65536. Widening before the
    // multiplication keeps the product from wrapping at 32 bits.
    resize(*session.engine, uint64_t(megabytes) * 1024);
    // entryCount is a reference to the table's own field, so it is read here after the resize and
    // gives the new count. Passed by value, it would report the old table.
    uciInfoString(session, "%s", tableSizeText(label, megabytes, entryCount, entryBytes, false).c_str());
    return true;
}

bool setHash(Session& session, const OptionValue& value) {
    SearchEngine& engine = *session.engine;
    return resizeTable(session, value, session.config.hash, resizeTransTable, "Main", engine.transTable.entryCount,
                       sizeof(TransEntry));
}

bool setPawnHash(Session& session, const OptionValue& value) {
    SearchEngine& engine = *session.engine;
    return resizeTable(session, value, session.config.pawnhash, resizePawnTable, "Pawn", engine.pawnTable.entryCount,
                       sizeof(PawnInfo));
}

// Tables come back from allocation empty.
bool clearHash(Session& session, const OptionValue&) {
    SearchEngine& engine = *session.engine;
    // Both tables are allocated again at their configured sizes, not at the sizes they happen to
    // have now.
    resizeTransTable(engine, uint64_t(session.config.hash) * 1024);
    resizePawnTable(engine, uint64_t(session.config.pawnhash) * 1024);
    clearTables(engine);  // and the table of the lines after the best
    return true;
}

bool setPonder(Session& session, const OptionValue& value) { return readCheck(value, session.uci.options.ponder); }

bool setOwnBook(Session& session, const OptionValue& value) { return readCheck(value, session.uci.options.ownBook); }

bool setAnalyseMode(Session& session, const OptionValue& value) {
    return readCheck(value, session.uci.options.analyseMode);
}

// As many lines as the position has moves are shown whatever the number.
bool setMultiPv(Session& session, const OptionValue& value) {
    const char* text = value.text;
    // Same digit test as for the table sizes; an empty value fails here, and 0 fails the range
    // test below.
    if (*text == 0 || strspn(text, "0123456789") != strlen(text) || strlen(text) > 4) return false;
    unsigned long lines = strtoul(text, nullptr, 10);
    if (lines < 1 || lines > MaxMultiPv) return false;
    session.uci.options.multiPv = uint32_t(lines);
    return true;
}

bool setPruning(Session& session, const OptionValue& value) {
    SearchEngine& engine = *session.engine;
    // The configuration is written first and the engine copies it, so a refused value leaves both
    // as they were.
    if (!readCheck(value, session.config.pruning)) return false;
    engine.futilityPruning = session.config.pruning;
    return true;
}

bool setUseIid(Session& session, const OptionValue& value) {
    SearchEngine& engine = *session.engine;
    if (!readCheck(value, session.config.useIID)) return false;
    engine.useIID = session.config.useIID;
    return true;
}

bool setLimitStrength(Session& session, const OptionValue& value) {
    return readCheck(value, session.uci.options.limitStrength);
}

// A spin outside its range is refused, as for the table sizes.
bool setUciElo(Session& session, const OptionValue& value) {
    const char* text = value.text;
    if (*text == 0 || strspn(text, "0123456789") != strlen(text) || strlen(text) > 5) return false;
    unsigned long elo = strtoul(text, nullptr, 10);
    // Both ends of the range are allowed. The number is stored without touching limitStrength,
    // which has its own option.
    if (elo < unsigned(MinStrengthElo) || elo > unsigned(MaxStrengthElo)) return false;
    session.uci.options.uciElo = uint32_t(elo);
    return true;
}

// Taken between searches only, like every option.
bool setThreads(Session& session, const OptionValue& value) {
    uint32_t count = 0;
    if (!readThreadCount(value.text, count)) return false;
    setSearchThreads(*session.engine, count);
    // The count is read back from the engine because fewer threads may have started than were
    // asked for. The setting, and the default shown by the next "uci", then hold the real number.
    session.config.threads = searchThreadCount(*session.engine);
    if (session.config.threads != count)
        uciInfoString(session, "only %u search threads could be started", session.config.threads);
    return true;
}

// Found and loaded as start-up does for the bookfile setting, so the option
// takes every kind of book the setting takes.
void loadBookFile(Session& session) {
    char found[PATH_MAX];
    const char* book = locateBook(session.config.bookfile, found, sizeof found);
    // The count is reported whatever it is, so the interface also sees a line when no position was
    // loaded.
    uint32_t positions = loadBook(session.book, book, session.output);
    uciInfoString(session, "Opening book (%s): %u positions.", book, positions);
}

// An empty name, or the protocol's "<empty>", means no book.
bool setBookFile(Session& session, const OptionValue& value) {
    const char* name = strcmp(value.text, "<empty>") == 0 ? "" : value.text;
    // A name needs room for its terminating zero, so one exactly as long as the buffer is refused
    // too. Testing before the copy leaves the old name and book in place.
    if (strlen(name) >= sizeof session.config.bookfile) return false;
    strcpy(session.config.bookfile, name);
    loadBookFile(session);
    return true;
}

// Like the book file, "<empty>" or nothing means no tables.
bool setSyzygyPath(Session& session, const OptionValue& value) {
    const char* path = strcmp(value.text, "<empty>") == 0 ? "" : value.text;
    if (strlen(path) >= sizeof session.config.syzygypath) return false;
    strcpy(session.config.syzygypath, path);
    // The new path has to be applied before the tables are described, or the message would tell of
    // the old ones.
    applyTablebasePath(session);
    char text[2 * LineBufferSize];
    describeTablebases(session, text, sizeof text);
    uciInfoString(session, "%s", text);
    return true;
}

bool setSyzygyProbeDepth(Session& session, const OptionValue& value) {
    const char* text = value.text;
    if (*text == 0 || strspn(text, "0123456789") != strlen(text) || strlen(text) > 3) return false;
    long depth = strtol(text, nullptr, 10);
    // Zero is refused, matching the "min 1" announced. The depth goes straight to the engine, and
    // announceOptions reads it back from there.
    if (depth < 1 || depth > MaxProbeDepth) return false;
    session.engine->tablebaseProbeDepth = int32_t(depth);
    return true;
}

// The setter side of the options. A new one also needs its line in announceOptions, where the
// name, type and limits are repeated by hand and must agree with the setter's checks.
constexpr UciOption UciOptionTable[] = {
    {"Hash", SpinOption, setHash},
    {"PawnHash", SpinOption, setPawnHash},
    {"Clear Hash", ButtonOption, clearHash},
    {"Ponder", CheckOption, setPonder},
    {"OwnBook", CheckOption, setOwnBook},
    {"BookFile", StringOption, setBookFile},
    {"Pruning", CheckOption, setPruning},
    {"UseIID", CheckOption, setUseIid},
    {"UCI_AnalyseMode", CheckOption, setAnalyseMode},
    {"SyzygyPath", StringOption, setSyzygyPath},
    {"SyzygyProbeDepth", SpinOption, setSyzygyProbeDepth},
    {"MultiPV", SpinOption, setMultiPv},
    {"UCI_LimitStrength", CheckOption, setLimitStrength},
    {"UCI_Elo", SpinOption, setUciElo},
    {"Threads", SpinOption, setThreads},
};

// The configuration may hold more than the option allows, and a default above the announced
// maximum would contradict it: 2048 is shown as 1024. Only the shown number is cut, the setting
// stays.
uint32_t shownMegabytes(uint32_t megabytes) { return megabytes > MaxTableMegabytes ? MaxTableMegabytes : megabytes; }

// The defaults are the values in force now, so a second "uci" shows what "setoption" has changed
// since. Empty strings are sent as "<empty>", a word the string setters turn back into nothing.
void announceOptions(Session& session) {
    printProtocol(session.output, "option name Hash type spin default %u min 0 max %u\n",
                  shownMegabytes(session.config.hash), MaxTableMegabytes);
    printProtocol(session.output, "option name PawnHash type spin default %u min 0 max %u\n",
                  shownMegabytes(session.config.pawnhash), MaxTableMegabytes);
    printProtocol(session.output, "option name Clear Hash type button\n");
    printProtocol(session.output, "option name Ponder type check default %s\n", checkText(session.uci.options.ponder));
    printProtocol(session.output, "option name OwnBook type check default %s\n",
                  checkText(session.uci.options.ownBook));
    printProtocol(session.output, "option name BookFile type string default %s\n",
                  session.config.bookfile[0] != 0 ? session.config.bookfile : "<empty>");
    printProtocol(session.output, "option name Pruning type check default %s\n", checkText(session.config.pruning));
    printProtocol(session.output, "option name UseIID type check default %s\n", checkText(session.config.useIID));
    printProtocol(session.output, "option name UCI_AnalyseMode type check default %s\n",
                  checkText(session.uci.options.analyseMode));
    printProtocol(session.output, "option name SyzygyPath type string default %s\n",
                  session.config.syzygypath[0] != 0 ? session.config.syzygypath : "<empty>");
    printProtocol(session.output, "option name SyzygyProbeDepth type spin default %d min 1 max %d\n",
                  int(session.engine->tablebaseProbeDepth), int(MaxProbeDepth));
    printProtocol(session.output, "option name MultiPV type spin default %u min 1 max %u\n",
                  unsigned(session.uci.options.multiPv), unsigned(MaxMultiPv));
    printProtocol(session.output, "option name UCI_LimitStrength type check default %s\n",
                  checkText(session.uci.options.limitStrength));
    printProtocol(session.output, "option name UCI_Elo type spin default %u min %d max %d\n",
                  session.uci.options.uciElo, MinStrengthElo, MaxStrengthElo);
    printProtocol(session.output, "option name Threads type spin default %u min 1 max %u\n", session.config.threads,
                  MaxSearchThreads);
}

// Names are matched without regard to case, as the protocol asks, with
// the blanks between their words taken as one space.
const UciOption* findOption(const std::string& name) {
    // Only case is ignored here; setOption has already joined the words with single spaces, which
    // "Clear Hash" depends on.
    for (const UciOption& option : UciOptionTable)
        if (strcasecmp(option.name, name.c_str()) == 0) return &option;
    return nullptr;
}

}  // namespace

void answerUci(Session& session) {
    printProtocol(session.output, "id name Tavrik %s\n", VersionText);
    printProtocol(session.output, "id author %s\n", Author);
    announceOptions(session);
    printProtocol(session.output, "uciok\n");
    // Start-up's messages and the book wait until the interface knows us.
    releaseHeldMessages(session.output, InfoStringMessages);
    // A repeated "uci" gets the identity and options again but does not load the book a second
    // time; resetUciSession clears the flag.
    if (!session.uci.bookLoaded) {
        loadBookFile(session);
        // Tables named at start-up are reported once, like the book.
        if (session.config.syzygypath[0] != 0) {
            char text[2 * LineBufferSize];
            describeTablebases(session, text, sizeof text);
            uciInfoString(session, "%s", text);
        }
    }
    session.uci.bookLoaded = true;
}

void setOption(Session& session, const char* arguments) {
    const char* token = skipBlanks(arguments);
    if (!tokenIs(token, "name")) {
        uciInfoString(session, "setoption needs a name");
        return;
    }
    std::string name;
    OptionValue value{"", false};
    // Declared outside the loop because value.text points into it until the setter has run; it
    // must not be changed once value is set.
    std::string valueText;
    // Words are added to the name until "value" appears: "name Clear  Hash" gives "Clear Hash",
    // and "name Hash value 64" gives "Hash" and "64".
    for (token = skipBlanks(tokenEnd(token)); *token != 0; token = skipBlanks(tokenEnd(token))) {
        if (tokenIs(token, "value")) {
            // Everything after the first "value" is taken as it stands, so blanks inside a file
            // path survive.
            valueText = skipBlanks(tokenEnd(token));
            while (!valueText.empty() && strchr(" \t\r", valueText.back()) != nullptr) valueText.pop_back();
            value = OptionValue{valueText.c_str(), true};
            break;
        }
        if (!name.empty()) name += ' ';
        name += tokenText(token);
    }
    const UciOption* option = findOption(name);
    if (option == nullptr) {
        uciInfoString(session, "unknown option: %.200s", name.c_str());
        return;
    }
    bool needsValue = option->kind == SpinOption || option->kind == CheckOption;
    // A missing value is caught before the setter is called. For a string option the setter does
    // run and sees "", so "setoption name BookFile" alone clears the book name.
    if ((needsValue && !value.given) || !option->set(session, value))
        uciInfoString(session, "bad value for option %s: %.200s", option->name, value.text);
}
