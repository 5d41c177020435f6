// "level MPS BASE INC": the moves per period, the base time in minutes or
// minutes:seconds, and the increment in seconds, which interfaces write
// with a fraction ("0.1") for the fast games engines are tested at.
#include <cctype>
#include <climits>
#include <cstdlib>

#include "driver/xboard/commands.h"

namespace {

constexpr int32_t HundredthsPerMinute = 6000;
constexpr int32_t HundredthsPerSecond = 100;
constexpr int32_t MsPerSecond = 1000;

// The interface's numbers are used as they come; an absurd one wraps in
// 32 bits rather than overflow, as the other clock commands do.
int32_t wrapping(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

// A signed whole number after optional blanks, like "%d"; false when no
// digit follows. Digits beyond what 64 bits hold are still read, not kept.
bool readWhole(const char*& text, int64_t& value) {
    const char* at = text;
    while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == '\v' || *at == '\f') ++at;
    bool negative = *at == '-';
    if (*at == '-' || *at == '+') ++at;
    if (!isdigit(static_cast<unsigned char>(*at))) return false;
    uint64_t magnitude = 0;
    for (; isdigit(static_cast<unsigned char>(*at)); ++at)
        if (magnitude < (uint64_t(1) << 40)) magnitude = magnitude * 10 + uint64_t(*at - '0');
    value = negative ? -int64_t(magnitude) : int64_t(magnitude);
    text = at;
    return true;
}

// Digits straight after a separator, no sign: the seconds of "1:30".
bool readDigits(const char*& text, int64_t& value) {
    return isdigit(static_cast<unsigned char>(*text)) && readWhole(text, value);
}

// BASE as minutes ("5") or minutes:seconds ("0:30"), in hundredths.
bool readBase(const char*& text, int32_t& hundredths) {
    int64_t minutes = 0, seconds = 0;
    if (!readWhole(text, minutes)) return false;
    if (*text == ':') {
        ++text;
        if (!readDigits(text, seconds)) return false;
        if (minutes < 0) seconds = -seconds;
    }
    hundredths = wrapping(minutes * HundredthsPerMinute + seconds * HundredthsPerSecond);
    return true;
}

// INC in seconds, whole ("12") or with a fraction ("0.1", ".5"), in
// milliseconds; digits past the millisecond are dropped.
bool readIncrement(const char*& text, int32_t& ms) {
    const char* at = text;
    while (*at == ' ' || *at == '\t') ++at;
    bool negative = *at == '-';
    int64_t seconds = 0;
    bool whole = readWhole(at, seconds);
    if (!whole) {
        if (*at == '-' || *at == '+') ++at;
        if (*at != '.' || !isdigit(static_cast<unsigned char>(at[1]))) return false;
    }
    int64_t fraction = 0;
    if (*at == '.') {
        ++at;
        int64_t scale = MsPerSecond;
        for (; isdigit(static_cast<unsigned char>(*at)); ++at) {
            scale /= 10;
            fraction += scale * (*at - '0');
        }
    }
    int64_t total = (seconds < 0 ? -seconds : seconds) * MsPerSecond + fraction;
    ms = wrapping(negative ? -total : total);
    text = at;
    return true;
}

bool readLevel(const char* text, TimeControl& tc) {
    int64_t moves = 0;
    int32_t clock = 0, incrementMs = 0;
    if (!readWhole(text, moves) || !readBase(text, clock) || !readIncrement(text, incrementMs)) return false;
    tc.movesPerSession = wrapping(moves);
    tc.clock = clock;
    tc.incrementMs = incrementMs;
    tc.fixedTime = false;
    return true;
}

}  // namespace

// A line that does not read as three numbers leaves the clocks alone.
bool setLevel(Session& session, const CommandLine& command) {
    readLevel(command.arguments, session.timeControl);
    return false;
}
