// Building a TBK book from text: every line is a frequency and a move
// sequence from the initial position, and yields the position it reaches.
// A file named .pgn is read as games instead. Records are collected in one
// array, sorted once and written in one pass, to a new file that replaces
// the old book only when it is whole.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "board/board.h"
#include "base/files.h"
#include "base/text.h"
#include "notation/notation.h"
#include "book/book.h"
#include "bookbuild/bookbuild.h"
#include "bookbuild/bookrecords.h"
#include "bookbuild/replacefile.h"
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

// Reads every line into records; returns the number collected, with
// `complete` false when memory ran out.
uint32_t collectRecords(FILE* text, RecordArray& records, bool& complete, Output& output) {
    Board board;
    initBoard(board);
    char line[LineBufferSize];
    uint32_t lineNumber = 0;
    uint32_t count = 0;
    complete = true;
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
        if (count == records.capacity && !reserveRecords(records, count + 1, count)) {
            complete = false;
            break;
        }
        records.records[count++] = BookRecord{bookKeyOf(board), checkKeyOf(board), frequency};
    }
    return count;
}

// Returns false when a write failed; the replacement holds the error.
bool writeRecords(FileReplacement& file, const BookRecord* records, uint32_t count) {
    unsigned char bytes[tbk::MaxRecordSize];
    tbk::encodeBigEndian(count, bytes);
    writeReplacement(file, tbk::Magic, 4);
    writeReplacement(file, bytes, 4);
    uint32_t previousCheckKey = 0;
    for (uint32_t i = 0; i < count && file.error == 0; ++i) {
        int length = tbk::encodeVarint(records[i].checkKey - previousCheckKey, bytes);
        tbk::encodeBigEndian(records[i].bookKey, bytes + length);
        length += 4;
        length += tbk::encodeVarint(records[i].weight, bytes + length);
        writeReplacement(file, bytes, static_cast<size_t>(length));
        previousCheckKey = records[i].checkKey;
    }
    return file.error == 0;
}

void reportOpenFailure(Output& output, const char* what, const char* name, int error) {
    if (error == NotRegularFile)
        printMessage(output, "# %s: %s (not a regular file)\n", what, name);
    else
        printMessage(output, "# %s: %s\n", what, name);
}

// The book replaces the old one only once it is wholly on the disk; until
// then, and after any failure, the old book is there as it was.
void writeBook(const char* outputName, const BookRecord* records, uint32_t count, Output& output) {
    FileReplacement file;
    if (!beginReplacement(file, outputName)) {
        reportOpenFailure(output, "Error opening file for writing", outputName, file.error);
        return;
    }
    writeRecords(file, records, count);
    if (!finishReplacement(file)) {
        printMessage(output, "# Error writing %s (%s): the book is left as it was.\n", outputName,
                     openErrorText(file.error));
        return;
    }
    printMessage(output, "# Wrote %u positions to %s\n", count, outputName);
}

}  // namespace

void makeBook(const char* name, Output& output) {
    if (isTbkName(name)) {
        printMessage(output, "# The input file is already in \"tbk\" format.\n");
        return;
    }
    bool games = hasExtension(name, "pgn");
    int error = 0;
    FILE* text = openRegularFile(name, games ? "rb" : "r", error);
    if (text == nullptr) {
        reportOpenFailure(output, "Error opening file", name, error);
        return;
    }
    RecordArray records;
    bool complete = reserveRecords(records, initialRecords(openFileSize(text)), 0);
    // A PGN book counts positions per game and merges them as it goes; a
    // text book keeps one record per line.
    uint32_t read = 0;
    uint32_t count = 0;
    if (complete) {
        count = games ? collectPgnRecords(text, records, read, complete, output)
                      : collectRecords(text, records, complete, output);
        if (!games) read = count;
    }
    // A read that failed is no end of the file: what came before it is not
    // the whole source.
    bool broken = ferror(text) != 0;
    fclose(text);
    if (!complete) {
        printMessage(output, "# Not enough memory to build a book from %s\n", name);
        return;
    }
    if (broken) {
        printMessage(output, "# Error reading file: %s\n", name);
        return;
    }
    printMessage(output, "# Read %u positions from %s\n", read, name);
    // A source that yields nothing (a typo for the right file, a binary
    // file) must not cost the user the book it would replace.
    if (count == 0) {
        printMessage(output, "# No positions, so no book written.\n");
        return;
    }
    std::sort(records.records.get(), records.records.get() + count, recordBefore);

    char outputName[2 * LineBufferSize];
    if (!bookOutputName(name, outputName, sizeof outputName)) {
        printMessage(output, "# Error opening file for writing: %s\n", outputName);
        return;
    }
    writeBook(outputName, records.records.get(), count, output);
}
