// Settings texts: boolean words and key=value lines as the configuration
// file and the command line deliver them.
#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "driver/startup.h"

namespace {

// Checks how settings texts turn into an EngineConfig, mostly through tables that pair a text with
// the expected result. The applySetting tests start from a freshly reset config, hand in one or
// more key=value texts, then compare the returned flag, the fields and, where a setting announces
// something, the captured stdout. parseBool and tableSizeText are checked on their own, without a
// config.
struct BoolCase {
    const char* text;
    bool expected;
};

// A word matches when one of the two is a prefix of the other, so short
// abbreviations can match both lists and then mean false.
constexpr BoolCase BoolCases[] = {
    {"y", true},      {"Yes", true},    {"yesterday", true}, {"YES", true}, {"on", true},  {"ON", true},
    {"1", true},      {"10", true},     {"ja", true},        {"si", true},  {"oui", true}, {"t", true},
    {"o", false},     {"", false},      {"off", false},      {"0", false},  {"no", false}, {"n", false},
    {"false", false}, {"maybe", false}, {"01", false},
};

TEST(ParseBool, WordsAndPrefixes) {
    // The quotes in the failure message keep the empty word visible.
    for (const BoolCase& c : BoolCases) EXPECT_EQ(parseBool(c.text), c.expected) << '"' << c.text << '"';
}

// Returns a separate copy per call, so a case can't pass on a value that an earlier one left
// behind.
EngineConfig defaults() {
    EngineConfig config;
    resetConfig(config);
    return config;
}

TEST(ApplySetting, StartValues) {
    EngineConfig config = defaults();
    EXPECT_STREQ(config.bookfile, "tavrik.tbk");
    EXPECT_STREQ(config.logfile, "tavrik.log");
    EXPECT_EQ(config.hash, 16u);
    EXPECT_EQ(config.pawnhash, 1u);
    EXPECT_FALSE(config.pruning);
    EXPECT_TRUE(config.resign);
    EXPECT_TRUE(config.draw);
    EXPECT_FALSE(config.log);
    EXPECT_TRUE(config.useIID);
    EXPECT_EQ(config.elo, 0u);
}

struct NumberCase {
    const char* text;
    uint32_t hash;
};

// The number stops at the first non-digit; no digits give 0.
constexpr NumberCase NumberCases[] = {
    {"hash=64", 64}, {"hash = 64", 64}, {"  HASH\t=\t64 \r\n", 64}, {"hash=64MB", 64}, {"hash=", 0},
    {"hash=big", 0}, {"Hash=-5", 0},    {"hash=4095", 4095},
};

// Every text here is accepted, even one without digits, which sets 0; elo refuses such texts
// instead.
TEST(ApplySetting, HashValues) {
    Output output{};
    for (const NumberCase& c : NumberCases) {
        // With a reset per case, a text that failed to reach the field would show the default 16,
        // not the 64 of the case before.
        EngineConfig config = defaults();
        EXPECT_TRUE(applySetting(c.text, config, output)) << c.text;
        EXPECT_EQ(config.hash, c.hash) << c.text;
    }
}

// For a refused text, elo stays at its default of 0. An empty message means that nothing may be
// printed. The value 0 is taken as it stands although it lies below 800, while 1 is raised to 800.
struct EloCase {
    const char* text;
    bool taken;
    uint32_t elo;
    const char* message;
};

// A level is a number; one outside the range plays at its nearest end and
// says so, a word is refused rather than read as full strength.
const EloCase EloCases[] = {
    {"elo=1500", true, 1500, ""},
    {"ELO = 800", true, 800, ""},
    {"elo=0", true, 0, ""},
    {"elo=2000", true, 2000, ""},
    {"elo=799", true, 800, "# elo=799 is outside 800..2000: playing at 800.\n"},
    {"elo=1", true, 800, "# elo=1 is outside 800..2000: playing at 800.\n"},
    {"elo=3000", true, 2000, "# elo=3000 is outside 800..2000: playing at 2000.\n"},
    {"elo=", false, 0, ""},
    {"elo=weak", false, 0, ""},
    {"elo=1500elo", false, 0, ""},
    {"elo=-1200", false, 0, ""},
    {"elo=999999", false, 0, ""},
};

TEST(ApplySetting, EloValues) {
    for (const EloCase& c : EloCases) {
        Output output{};
        EngineConfig config = defaults();
        testing::internal::CaptureStdout();
        // The result is kept and checked only after the capture has ended, so that a failure
        // report isn't swallowed with the captured text.
        bool taken = applySetting(c.text, config, output);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.text;
        EXPECT_EQ(taken, c.taken) << c.text;
        EXPECT_EQ(config.elo, c.elo) << c.text;
    }
}

// All texts go into one config, and each value differs from its default, so every check proves
// that its own key was written.
TEST(ApplySetting, EveryKeyCaseInsensitive) {
    Output output{};
    EngineConfig config = defaults();
    // The blank inside the name stays, the trailing ones are dropped.
    EXPECT_TRUE(applySetting("BookFile=my book.tbk  ", config, output));
    EXPECT_TRUE(applySetting("LOGFILE = game.log", config, output));
    EXPECT_TRUE(applySetting("pawnhash=8", config, output));
    EXPECT_TRUE(applySetting("pruning=yes", config, output));
    EXPECT_TRUE(applySetting("resign=off", config, output));
    EXPECT_TRUE(applySetting("draw=0", config, output));
    EXPECT_TRUE(applySetting("log=ON", config, output));
    EXPECT_TRUE(applySetting("useiid=no", config, output));
    EXPECT_STREQ(config.bookfile, "my book.tbk");
    EXPECT_STREQ(config.logfile, "game.log");
    EXPECT_EQ(config.pawnhash, 8u);
    EXPECT_TRUE(config.pruning);
    EXPECT_FALSE(config.resign);
    EXPECT_FALSE(config.draw);
    EXPECT_TRUE(config.log);
    EXPECT_FALSE(config.useIID);
}

TEST(ApplySetting, ValueMayBeEmptyOrHoldEquals) {
    Output output{};
    EngineConfig config = defaults();
    EXPECT_TRUE(applySetting("bookfile=", config, output));
    EXPECT_STREQ(config.bookfile, "");
    // Only the first equals sign separates key from value.
    EXPECT_TRUE(applySetting("logfile=a=b", config, output));
    EXPECT_STREQ(config.logfile, "a=b");
    // "o" begins both "on" and "off", so it reads as false, yet the setting still counts as
    // accepted.
    EXPECT_TRUE(applySetting("log=o", config, output));
    EXPECT_FALSE(config.log);
}

TEST(ApplySetting, LastValueWins) {
    Output output{};
    EngineConfig config = defaults();
    EXPECT_TRUE(applySetting("hash=8", config, output));
    EXPECT_TRUE(applySetting("hash=32", config, output));
    EXPECT_EQ(config.hash, 32u);
}

TEST(ApplySetting, RefusedTextsChangeNothing) {
    Output output{};
    const std::string longValue = "bookfile=" + std::string(503, 'x');  // 512 characters
    // Near misses: an unknown key, no equals sign, an empty key, and "hashx", which must not pass
    // for "hash" the way longer words pass in parseBool. The last text is one character over the
    // limit.
    const char* refused[] = {"foo", "", "hash", "foo=1", "hashx=1", "=64", "hash 64", longValue.c_str()};
    for (const char* text : refused) {
        EngineConfig config = defaults();
        EXPECT_FALSE(applySetting(text, config, output)) << text;
        EXPECT_STREQ(config.bookfile, "tavrik.tbk");
        EXPECT_EQ(config.hash, 16u);
    }
}

TEST(ApplySetting, LongestAcceptedText) {
    Output output{};
    const std::string value(502, 'x');
    // The key and equals sign take 9 characters, so 9 + 502 = 511. Storing this value whole takes
    // 503 bytes with its terminator.
    const std::string text = "bookfile=" + value;  // 511 characters
    EngineConfig config = defaults();
    EXPECT_TRUE(applySetting(text.c_str(), config, output));
    EXPECT_EQ(std::string(config.bookfile), value);
}

// The line is printed on each call, in call order, and the later value stays.
TEST(ApplySetting, UseIIDAnnouncesItsValue) {
    Output output{};
    EngineConfig config = defaults();
    testing::internal::CaptureStdout();
    applySetting("useIID=off", config, output);
    applySetting("useIID=si", config, output);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Not using IID\nUsing IID\n");
    EXPECT_TRUE(config.useIID);
}

// The size line says what the table got; when that is less than asked
// for, it says so, in megabytes or, for a table that halved below whole
// megabytes, in kilobytes.
TEST(TableSizeText, ShowsWhatWasHadAndAShortfall) {
    // entries is what the table really got. With aligned set, the size is padded to three places
    // and the entry count to eight, so that lines for several tables can stand in columns.
    const struct {
        uint32_t asked, entries;
        bool aligned;
        const char* text;
    } cases[] = {
        {16, 1048576, true, "Main hash table size:  16 MB =  1048576 entries."},
        {0, 0, true, "Main hash table size:   0 MB =        0 entries."},
        {1, 65536, false, "Main hash table size: 1 MB = 65536 entries."},
        {1024, 0, true,
         "Main hash table size:   0 MB =        0 entries; the 1024 MB asked for could not be allocated."},
        {1024, 16777216, true,
         "Main hash table size: 256 MB = 16777216 entries; the 1024 MB asked for could not be allocated."},
        {3, 98304, true,
         "Main hash table size: 1536 KB =    98304 entries; the 3 MB asked for could not be allocated."},
        {1024, 0, false, "Main hash table size: 0 MB = 0 entries; the 1024 MB asked for could not be allocated."},
    };
    // The 16 is the size of an entry in bytes: 98304 * 16 = 1572864 bytes, or 1536 KB, which is
    // half of the 3 MB asked for.
    for (const auto& c : cases) EXPECT_EQ(tableSizeText("Main", c.asked, c.entries, 16, c.aligned), c.text);
}

}  // namespace
