// Building a TBK book from text: every line is a frequency and a move
// sequence from the initial position, and yields the position it reaches.
// A file named .pgn is read as games instead. Records are collected in one
// array, sorted once and written in one pass.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "board/board.h"
#include "base/text.h"
#include "notation/notation.h"
#include "book/book.h"
#include "bookbuild/bookbuild.h"
#include "bookbuild/bookrecords.h"
#include "book/tbkformat.h"
#include "base/output.h"

namespace {

// Returns the move text after the frequency, or null for a line that holds
// no position: blank, a comment, no leading number, or frequency 0.
const char* parseFrequency(const char* line, uint32_t& frequency) {
    line = skipBlanks(line);
    if (!isdigit(static_cast<unsigned char>(*line))) return nullptr;
    frequency = 0;
    while (isdigit(static_cast<unsigned char>(*line))) frequency = frequency * 10 + uint32_t(*line++ - '0');
    return frequency != 0 ? line : nullptr;
}

// Reads every line into records; returns the number collected.
uint32_t collectRecords(FILE* text, BookRecord* records, Output& output) {
    Board board;
    initBoard(board);
    char line[LineBufferSize];
    uint32_t lineNumber = 0;
    uint32_t count = 0;
    while (fgets(line, sizeof line, text) != nullptr) {
        ++lineNumber;
        setStartPosition(board);
        uint32_t frequency = 0;
        const char* moves = parseFrequency(line, frequency);
        if (moves == nullptr) continue;
        if (playMoveLine(board, moves) != 0) {
            printMessage(output, "# Error parsing line %u: %s\n", lineNumber, line);
            continue;
        }
        if (count == MaxBookRecords) {
            printMessage(output, "# Book full: positions from line %u on are left out.\n", lineNumber);
            break;
        }
        records[count++] = BookRecord{bookKeyOf(board), checkKeyOf(board), frequency};
    }
    return count;
}

void writeRecords(FILE* file, const BookRecord* records, uint32_t count) {
    unsigned char bytes[tbk::MaxRecordSize];
    tbk::encodeBigEndian(count, bytes);
    fwrite(tbk::Magic, 1, 4, file);
    fwrite(bytes, 1, 4, file);
    uint32_t previousCheckKey = 0;
    for (uint32_t i = 0; i < count; ++i) {
        int length = tbk::encodeVarint(records[i].checkKey - previousCheckKey, bytes);
        tbk::encodeBigEndian(records[i].bookKey, bytes + length);
        length += 4;
        length += tbk::encodeVarint(records[i].weight, bytes + length);
        fwrite(bytes, 1, static_cast<size_t>(length), file);
        previousCheckKey = records[i].checkKey;
    }
}

}  // namespace

void makeBook(const char* name, Output& output) {
    if (isTbkName(name)) {
        printMessage(output, "# The input file is already in \"tbk\" format.");
        return;
    }
    bool games = hasExtension(name, "pgn");
    FILE* text = fopen(name, games ? "rb" : "r");
    if (text == nullptr) {
        printMessage(output, "# Error opening file: %s\n", name);
        return;
    }
    std::unique_ptr<BookRecord[]> records(new (std::nothrow) BookRecord[MaxBookRecords]);
    if (!records) {
        printMessage(output, "# Not enough memory to build a book from %s\n", name);
        fclose(text);
        return;
    }
    // A PGN book counts positions per game and merges them as it goes; a
    // text book keeps one record per line.
    uint32_t read = 0;
    uint32_t count =
        games ? collectPgnRecords(text, records.get(), read, output) : collectRecords(text, records.get(), output);
    if (!games) read = count;
    fclose(text);
    printMessage(output, "# Read %u positions from %s\n", read, name);
    std::sort(records.get(), records.get() + count, recordBefore);

    char outputName[2 * LineBufferSize];
    FILE* file = bookOutputName(name, outputName, sizeof outputName) ? fopen(outputName, "wb") : nullptr;
    if (file == nullptr) {
        printMessage(output, "# Error opening file for writing: %s\n", outputName);
        return;
    }
    writeRecords(file, records.get(), count);
    fclose(file);
    printMessage(output, "# Wrote %u positions to %s\n", count, outputName);
}
