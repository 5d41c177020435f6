// Settings: the configuration file, key=value texts and boolean words.
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/files.h"
#include "base/text.h"
#include "driver/driver.h"
#include "search/strength.h"
#include "search/threads.h"

namespace {

constexpr const char* ConfigFileName = "tavrik.ini";

enum SettingKey {
    BookFileKey,
    LogFileKey,
    HashKey,
    PawnHashKey,
    PruningKey,
    ResignKey,
    DrawKey,
    LogKey,
    UseIIDKey,
    SyzygyPathKey,
    MultiPvKey,
    EloKey,
    ThreadsKey,
    KeyCount
};

constexpr const char* KeyNames[KeyCount] = {"bookfile", "logfile", "hash",   "pawnhash", "pruning",
                                            "resign",   "draw",    "log",    "useIID",   "syzygypath",
                                            "multipv",  "elo",     "threads"};

#ifdef TAVRIK_HAVE_FATHOM
constexpr const char* SyzygyPathMeaning = "Syzygy endgame table folders, separated by ':'";
#else
constexpr const char* SyzygyPathMeaning = "Syzygy endgame table folders (not in this build: built without libfathom)";
#endif

// What --help says of each key, in the order of the keys.
constexpr const char* KeyMeanings[KeyCount] = {"opening book",
                                               "log file",
                                               "main hash table in MB",
                                               "pawn hash table in MB",
                                               "futility pruning",
                                               "resign hopeless games",
                                               "offer and accept draws",
                                               "copy all output and every command read to the log",
                                               "internal iterative deepening",
                                               SyzygyPathMeaning,
                                               "lines an analysis shows, one per best move",
                                               "play at this rating, 800 to 2000; 0 is full strength",

                                               "search threads, 1 to 256"};

// Interfaces and users write switches in many languages and abbreviations;
// a word counts when it and a list word are prefixes one of the other.
constexpr const char* TrueWords[] = {"true", "yes", "on", "1", "ja", "si", "oui"};
constexpr const char* FalseWords[] = {"false", "no", "off", "0"};

void trimTrailingBlanks(char* text) {
    size_t length = strlen(text);
    while (length > 0 && isBlank(text[length - 1])) text[--length] = 0;
}

bool prefixEitherWay(const char* text, const char* word) {
    size_t shorter = strlen(text) < strlen(word) ? strlen(text) : strlen(word);
    return strncasecmp(text, word, shorter) == 0;
}

template <size_t Count>
bool matchesAny(const char* text, const char* const (&words)[Count]) {
    for (const char* word : words)
        if (prefixEitherWay(text, word)) return true;
    return false;
}

int findKey(const char* key) {
    for (int index = 0; index < KeyCount; ++index)
        if (strcasecmp(key, KeyNames[index]) == 0) return index;
    return -1;
}

// Reading stops at the first non-digit, so "64MB" is 64 and "big" is 0.
uint32_t readUnsigned(const char* text) {
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + uint32_t(*text - '0');
    return value;
}

void copyText(char* destination, const char* source) {
    strncpy(destination, source, LineBufferSize - 1);
    destination[LineBufferSize - 1] = 0;
}

// A line count that is not a whole number in range changes nothing, so a
// slip cannot turn a few lines into a search over every move.
void storeLineCount(const char* value, EngineConfig& config, Output& output) {
    uint32_t lines = readUnsigned(value);
    bool whole = *value != 0 && strspn(value, "0123456789") == strlen(value) && strlen(value) <= 4;
    if (!whole || lines < 1 || lines > MaxMultiPv) {
        printMessage(output, "# multipv must be a number from 1 to %u, not %s\n", unsigned(MaxMultiPv), value);
        return;
    }
    config.multipv = lines;
}

// A level is a plain number: a word here would otherwise read as 0 and
// quietly give full strength. One outside the range plays at its nearest end.
bool storeElo(const char* value, EngineConfig& config, Output& output) {
    if (*value == 0 || strspn(value, "0123456789") != strlen(value) || strlen(value) > 5) return false;
    uint32_t elo = readUnsigned(value);
    uint32_t held = elo == 0               ? 0
                    : elo < MinStrengthElo ? uint32_t(MinStrengthElo)
                    : elo > MaxStrengthElo ? uint32_t(MaxStrengthElo)
                                           : elo;
    if (held != elo)
        printMessage(output, "# elo=%u is outside %d..%d: playing at %u.\n", elo, MinStrengthElo, MaxStrengthElo, held);
    config.elo = held;
    return true;
}

// False only for a value the key cannot take.
bool storeValue(int key, const char* value, EngineConfig& config, Output& output) {
    switch (key) {
    case BookFileKey: copyText(config.bookfile, value); break;
    case LogFileKey: copyText(config.logfile, value); break;
    case SyzygyPathKey: copyText(config.syzygypath, value); break;
    case HashKey: config.hash = readUnsigned(value); break;
    case PawnHashKey: config.pawnhash = readUnsigned(value); break;
    case PruningKey: config.pruning = parseBool(value); break;
    case ResignKey: config.resign = parseBool(value); break;
    case DrawKey: config.draw = parseBool(value); break;
    case LogKey: config.log = parseBool(value); break;
    case UseIIDKey:
        config.useIID = parseBool(value);
        printMessage(output, config.useIID ? "Using IID\n" : "Not using IID\n");
        break;
    case MultiPvKey: storeLineCount(value, config, output); break;
    case EloKey: return storeElo(value, config, output);
    case ThreadsKey: return readThreadCount(value, config.threads);
    }
    return true;
}

// The setting as a key=value text that, given back, sets the same value.
void formatSetting(int key, const EngineConfig& config, char* text, size_t size) {
    const char* name = KeyNames[key];
    const bool switches[KeyCount] = {false,         false,       false,      false,         config.pruning,
                                     config.resign, config.draw, config.log, config.useIID, false};
    switch (key) {
    case BookFileKey: snprintf(text, size, "%s=%s", name, config.bookfile); break;
    case LogFileKey: snprintf(text, size, "%s=%s", name, config.logfile); break;
    case SyzygyPathKey: snprintf(text, size, "%s=%s", name, config.syzygypath); break;
    case HashKey: snprintf(text, size, "%s=%u", name, config.hash); break;
    case PawnHashKey: snprintf(text, size, "%s=%u", name, config.pawnhash); break;
    case MultiPvKey: snprintf(text, size, "%s=%u", name, config.multipv); break;
    case EloKey: snprintf(text, size, "%s=%u", name, config.elo); break;
    case ThreadsKey: snprintf(text, size, "%s=%u", name, config.threads); break;
    default: snprintf(text, size, "%s=%s", name, switches[key] ? "on" : "off"); break;
    }
}

}  // namespace

void printSettings(FILE* stream, const EngineConfig& config) {
    for (int key = 0; key < KeyCount; ++key) {
        char text[LineBufferSize + 16];
        formatSetting(key, config, text, sizeof text);
        fprintf(stream, "    %-20s %s\n", text, KeyMeanings[key]);
    }
}

// No count that a typo gives is harmless, so none is stored.
bool readThreadCount(const char* text, uint32_t& count) {
    if (*text == 0 || strspn(text, "0123456789") != strlen(text) || strlen(text) > 3) return false;
    uint32_t value = readUnsigned(text);
    if (value < 1 || value > MaxSearchThreads) return false;
    count = value;
    return true;
}

bool parseBool(const char* text) {
    if (*text == 0) return false;
    return matchesAny(text, TrueWords) && !matchesAny(text, FalseWords);
}

bool applySetting(const char* text, EngineConfig& config, Output& output) {
    // A longer text cannot be a setting we would store whole; refuse it
    // rather than act on a truncated value.
    if (strlen(text) > LineBufferSize - 1) return false;
    char buffer[LineBufferSize];
    strcpy(buffer, text);

    char* key = const_cast<char*>(skipBlanks(buffer));
    char* equals = strchr(key, '=');
    if (equals == nullptr) return false;
    *equals = 0;
    char* value = const_cast<char*>(skipBlanks(equals + 1));
    trimTrailingBlanks(key);
    trimTrailingBlanks(value);

    int index = findKey(key);
    if (index < 0) return false;
    return storeValue(index, value, config, output);
}

// Settings may be written -key=value, --key=value or /key=value.
void applyArguments(int argc, char** argv, EngineConfig& config, Output& output) {
    for (int index = 1; index < argc; ++index) {
        const char* text = argv[index];
        while (*text == '-' || *text == '/') ++text;
        if (!applySetting(text, config, output))
            printMessage(output, "Unrecognised command-line parameter: %s\n", argv[index]);
    }
}

bool readConfigFile(EngineConfig& config, Output& output) {
    int error = 0;
    FILE* file = openRegularFile(ConfigFileName, "r", error);
    // No file is the usual case, told by the banner; any other failure is
    // worth a word.
    if (file == nullptr && error != ENOENT)
        printMessage(output, "# Configuration file (%s) cannot be read: %s.\n", ConfigFileName, openErrorText(error));
    if (file == nullptr) return false;
    char line[LineBufferSize];
    unsigned lineNumber = 0;
    while (fgets(line, sizeof line, file) != nullptr) {
        ++lineNumber;
        const char* start = skipBlanks(line);
        if (*start == 0 || *start == '#' || *start == '[') continue;
        if (!applySetting(start, config, output))
            printMessage(output, "# Bad line in %s: line %u: %s\n", ConfigFileName, lineNumber, line);
    }
    if (ferror(file))
        printMessage(output, "# Configuration file (%s) cannot be read past line %u.\n", ConfigFileName, lineNumber);
    fclose(file);
    return true;
}
