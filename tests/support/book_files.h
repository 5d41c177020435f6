// Helpers for the opening-book tests: a scratch directory, whole-file byte
// I/O, an independent TBK encoder (so the loader is not tested against the
// builder's own bugs) and the book keys of a position reached by a move line.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "board/board.h"
#include "notation/notation.h"
#include "book/book.h"
#include "bookbuild/bookbuild.h"
#include "tests/support/stdout_capture.h"
#include "tests/support/temp_dir.h"

namespace booktest {

// Builds a book from the named file as the makebook command does; what it printed.
inline std::string runMakeBook(const std::string& name) {
    Output output{};
    StdoutCapture capture;
    makeBook(name.c_str(), output);
    return capture.finish();
}

using Bytes = std::vector<unsigned char>;

using ScratchDir = tempdir::TempDir;

inline void writeFile(const std::string& path, const Bytes& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

inline void writeText(const std::string& path, const std::string& text) {
    writeFile(path, Bytes(text.begin(), text.end()));
}

inline Bytes readFile(const std::string& path) {
    Bytes bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    int c;
    while ((c = fgetc(file)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    fclose(file);
    return bytes;
}

inline bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

inline void appendVarint(Bytes& out, uint32_t value) {
    do {
        unsigned char byte = value & 0x7F;
        value >>= 7;
        out.push_back(value != 0 ? (byte | 0x80) : byte);
    } while (value != 0);
}

inline void appendBigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

struct Record {
    uint32_t bookKey;
    uint32_t checkKey;
    uint32_t weight;
};

// Encodes the records in the order given; the declared count defaults to
// the true one.
inline Bytes encodeBook(const std::vector<Record>& records, int64_t declared = -1) {
    Bytes out = {'T', 'B', 'K', 0};
    appendBigEndian(out, declared < 0 ? uint32_t(records.size()) : uint32_t(declared));
    uint32_t previous = 0;
    for (const Record& record : records) {
        appendVarint(out, record.checkKey - previous);
        appendBigEndian(out, record.bookKey);
        appendVarint(out, record.weight);
        previous = record.checkKey;
    }
    return out;
}

// Decodes a TBK file written by makeBook; false when it is malformed.
inline bool decodeBook(const Bytes& bytes, std::vector<Record>& records) {
    if (bytes.size() < 8 || !std::equal(bytes.begin(), bytes.begin() + 4, "TBK")) return false;
    uint32_t count = uint32_t(bytes[4]) << 24 | uint32_t(bytes[5]) << 16 | uint32_t(bytes[6]) << 8 | bytes[7];
    size_t at = 8;
    auto varint = [&](uint32_t& value) {
        value = 0;
        for (int shift = 0; shift < 35 && at < bytes.size(); shift += 7) {
            unsigned char byte = bytes[at++];
            value |= uint32_t(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return true;
        }
        return false;
    };
    uint32_t checkKey = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t delta, weight;
        if (!varint(delta) || at + 4 > bytes.size()) return false;
        uint32_t bookKey =
            uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        at += 4;
        if (!varint(weight)) return false;
        checkKey += delta;
        records.push_back(Record{bookKey, checkKey, weight});
    }
    return at == bytes.size();
}

// The keys of the position a book line reaches from the initial position.
inline Record recordOf(const char* moves, uint32_t weight) {
    Board board;
    initBoard(board);
    setStartPosition(board);
    EXPECT_EQ(playMoveLine(board, moves), 0) << moves;
    return Record{bookKeyOf(board), checkKeyOf(board), weight};
}

}  // namespace booktest
