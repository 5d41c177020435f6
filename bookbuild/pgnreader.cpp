// The PGN reader: one character at a time through a small state machine,
// so a file is read in blocks of any size and a move, tag or comment may
// straddle two of them. Lines are counted for the messages: a line ends at
// a line feed, a carriage return, or the two together.
#include <cstring>

#include "notation/movetext.h"
#include "notation/notation.h"
#include "book/book.h"
#include "bookbuild/pgnreader.h"
#include "base/output.h"

using namespace movetext;

namespace {

enum ReaderState : uint8_t { Between, InToken, InComment, InLineComment, InTag };
enum TagPart : uint8_t { TagName, BeforeValue, TagValue, AfterValue };

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// What ends a token besides white space; a '.' ends only a move number.
bool isDelimiter(char c) { return isSpace(c) || std::strchr("{}()[];\"", c) != nullptr; }

bool allDigits(const char* text) {
    for (; *text; ++text)
        if (!isDigit(*text)) return false;
    return true;
}

bool isResult(const char* text) {
    const char* const Results[] = {"1-0", "0-1", "1/2-1/2", "1/2", "*"};
    for (const char* result : Results)
        if (std::strcmp(text, result) == 0) return true;
    return false;
}

// Marks and evaluation signs written apart from their move (!?, +-, and
// the like in any encoding) hold no letter or digit; "--", a null move in
// some programs, is a move that fails, not a mark.
bool isMark(const char* text) {
    if (std::strcmp(text, "--") == 0) return false;
    for (; *text; ++text)
        if (isLetter(*text) || isDigit(*text)) return false;
    return true;
}

// Castling written with zeros (0-0, 0-0-0) reads as O-O; a trailing "e.p."
// names nothing the move does not already say.
void normaliseMove(char* token) {
    if (std::strncmp(token, "0-0", 3) == 0) {
        for (char* c = token; *c == '0' || *c == '-'; ++c)
            if (*c == '0') *c = 'O';
    }
    size_t length = std::strlen(token);
    if (length > 4 && std::strcmp(token + length - 4, "e.p.") == 0) token[length - 4] = 0;
}

void openGame(PgnReader& reader) {
    reader.game.number += 1;
    reader.game.count = 0;
    reader.gameOpen = true;
    reader.inMoves = false;
    reader.skipping = false;
    reader.boardReady = false;
    reader.hasFen = false;
    reader.variationDepth = 0;
}

void closeGame(PgnReader& reader) {
    if (reader.gameOpen && !reader.skipping && reader.game.count > 0) reader.sink(reader.context, reader.game);
    reader.gameOpen = false;
    reader.inMoves = false;
    reader.variationDepth = 0;
}

void skipGame(PgnReader& reader, uint32_t line, const char* what, const char* text) {
    printMessage(*reader.output, "# Skipped game %u (line %u): %s%s\n", reader.game.number, line, what, text);
    reader.skipping = true;
}

bool setUpBoard(PgnReader& reader) {
    reader.boardReady = true;
    if (!reader.hasFen) {
        setStartPosition(reader.board);
        return true;
    }
    if (!reader.fenTooLong && readFen(reader.board, reader.fen) == 0) return true;
    skipGame(reader, reader.fenLine, "the FEN tag is not a position: ", reader.fen);
    return false;
}

void notePosition(PgnReader& reader) {
    PgnPosition position{bookKeyOf(reader.board), checkKeyOf(reader.board)};
    PgnGame& game = reader.game;
    for (uint32_t i = 0; i < game.count; ++i)
        if (game.positions[i].bookKey == position.bookKey && game.positions[i].checkKey == position.checkKey) return;
    if (game.count < sizeof game.positions / sizeof game.positions[0]) game.positions[game.count++] = position;
}

void playToken(PgnReader& reader) {
    if (!reader.gameOpen) openGame(reader);
    reader.inMoves = true;
    if (reader.skipping) return;
    if (!reader.boardReady && !setUpBoard(reader)) return;
    const int number = moveNumber(reader.board);
    Move move;
    normaliseMove(reader.token);
    if (reader.tokenLength > PgnTokenSize || parseMove(reader.board, move, reader.token) != 0) {
        char named[PgnTokenSize + 16];
        snprintf(named, sizeof named, "%d%s%s", number, reader.board.sideToMove == White ? "." : "...", reader.token);
        skipGame(reader, reader.tokenLine, "cannot play ", named);
        return;
    }
    makeMove(reader.board, move);
    if (number <= LastBookMove) notePosition(reader);
}

void endToken(PgnReader& reader) {
    reader.state = Between;
    int kept = reader.tokenLength < PgnTokenSize ? reader.tokenLength : PgnTokenSize;
    reader.token[kept] = 0;
    if (reader.variationDepth > 0 || reader.token[0] == '$') return;
    if (isResult(reader.token)) {
        if (!reader.gameOpen) openGame(reader);
        closeGame(reader);
        return;
    }
    // Numbers and marks belong to a game but do not start one, so that a
    // byte-order mark or stray sign before the first game is not a game.
    if (allDigits(reader.token) || isMark(reader.token)) {
        if (reader.gameOpen) reader.inMoves = true;
        return;
    }
    playToken(reader);
}

void endTag(PgnReader& reader) {
    reader.state = Between;
    reader.tagName[reader.tagNameLength < PgnTokenSize ? reader.tagNameLength : PgnTokenSize] = 0;
    reader.tagValue[reader.tagValueLength < PgnTagSize ? reader.tagValueLength : PgnTagSize] = 0;
    if (std::strcmp(reader.tagName, "FEN") != 0) return;
    reader.hasFen = true;
    reader.fenTooLong = reader.tagValueLength > PgnTagSize;
    reader.fenLine = reader.line;
    std::memcpy(reader.fen, reader.tagValue, sizeof reader.fen);
}

void appendTo(char* buffer, int& length, int capacity, char c) {
    if (length < capacity) buffer[length] = c;
    if (length <= capacity) ++length;  // one past capacity marks "too long"
}

// Tags are one to a line: a line end closes a tag whatever part it is in.
void tagCharacter(PgnReader& reader, char c) {
    if (isLineEnd(c)) {
        endTag(reader);
        return;
    }
    switch (reader.tagPart) {
    case TagName:
        if (c == '"')
            reader.tagPart = TagValue;
        else if (c == ']')
            endTag(reader);
        else if (isSpace(c))
            reader.tagPart = reader.tagNameLength > 0 ? BeforeValue : TagName;
        else
            appendTo(reader.tagName, reader.tagNameLength, PgnTokenSize, c);
        break;
    case BeforeValue:
        if (c == '"')
            reader.tagPart = TagValue;
        else if (c == ']')
            endTag(reader);
        break;
    case TagValue:
        if (reader.tagEscape) {
            reader.tagEscape = false;
            appendTo(reader.tagValue, reader.tagValueLength, PgnTagSize, c);
        } else if (c == '\\') {
            reader.tagEscape = true;
        } else if (c == '"') {
            reader.tagPart = AfterValue;
        } else {
            appendTo(reader.tagValue, reader.tagValueLength, PgnTagSize, c);
        }
        break;
    case AfterValue:
        if (c == ']') endTag(reader);
        break;
    }
}

// A tag always begins a tag section: one after move text starts the next
// game, even when the last had no result or left a variation open.
void startTag(PgnReader& reader) {
    if (reader.inMoves) closeGame(reader);
    if (!reader.gameOpen) openGame(reader);
    reader.variationDepth = 0;
    reader.state = InTag;
    reader.tagPart = TagName;
    reader.tagEscape = false;
    reader.tagNameLength = 0;
    reader.tagValueLength = 0;
}

void startToken(PgnReader& reader, char c) {
    reader.state = InToken;
    reader.tokenLine = reader.line;
    reader.tokenLength = 0;
    appendTo(reader.token, reader.tokenLength, PgnTokenSize, c);
}

void betweenCharacter(PgnReader& reader, char c) {
    if (isSpace(c) || c == '.' || c == ']' || c == '}' || c == '"') return;
    switch (c) {
    case '{': reader.state = InComment; return;
    case ';': reader.state = InLineComment; return;
    case '(': ++reader.variationDepth; return;
    case ')':
        if (reader.variationDepth > 0) --reader.variationDepth;
        return;
    case '[': startTag(reader); return;
    case '%':
        if (reader.atLineStart) {
            reader.state = InLineComment;
            return;
        }
        break;
    default: break;
    }
    startToken(reader, c);
}

bool continuesToken(const PgnReader& reader, char c) {
    if (isDelimiter(c) || c == '$') return false;
    if (c == '.') {
        int kept = reader.tokenLength < PgnTokenSize ? reader.tokenLength : PgnTokenSize;
        for (int i = 0; i < kept; ++i)
            if (!isDigit(reader.token[i])) return true;
        return false;  // the dot after a move number
    }
    return true;
}

void readCharacter(PgnReader& reader, char c) {
    switch (reader.state) {
    case InComment:
        if (c == '}') reader.state = Between;
        return;
    case InLineComment:
        if (isLineEnd(c)) reader.state = Between;
        return;
    case InTag: tagCharacter(reader, c); return;
    case InToken:
        if (continuesToken(reader, c)) {
            appendTo(reader.token, reader.tokenLength, PgnTokenSize, c);
            return;
        }
        endToken(reader);
        break;
    default: break;
    }
    betweenCharacter(reader, c);
}

void countLine(PgnReader& reader, char c) {
    if (c == '\n' && !reader.lastWasCarriageReturn) ++reader.line;
    if (c == '\r') ++reader.line;
    reader.lastWasCarriageReturn = c == '\r';
    reader.atLineStart = isLineEnd(c);
}

}  // namespace

void startPgn(PgnReader& reader, PgnGameSink sink, void* context, Output& output) {
    initBoard(reader.board);
    reader.output = &output;
    reader.game.number = 0;
    reader.game.count = 0;
    reader.sink = sink;
    reader.context = context;
    reader.line = 1;
    reader.state = Between;
    reader.lastWasCarriageReturn = false;
    reader.atLineStart = true;
    reader.gameOpen = false;
    reader.inMoves = false;
    reader.variationDepth = 0;
}

void feedPgn(PgnReader& reader, const char* text, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        readCharacter(reader, text[i]);
        countLine(reader, text[i]);
    }
}

void finishPgn(PgnReader& reader) {
    if (reader.state == InToken) endToken(reader);
    if (reader.state == InTag) endTag(reader);
    reader.state = Between;
    closeGame(reader);
}
