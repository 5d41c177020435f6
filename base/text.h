// Blanks as every text the engine reads knows them (FEN, settings, command
// lines, book sources): space, tab, carriage return and line feed. Other
// control characters are not blanks, so they reach the parsers and fail
// there rather than being skipped silently.
#pragma once

// The longest line the engine reads: 511 characters and the terminator.
constexpr int LineBufferSize = 512;

constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline const char* skipBlanks(const char* text) {
    while (isBlank(*text)) ++text;
    return text;
}
