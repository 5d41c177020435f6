// The byte-level encodings of a TBK file, shared by the loader and the
// builder so the two cannot drift apart.
//
// Fixed-width numbers are big-endian. A varint carries 7 bits per byte,
// least significant group first, with 0x80 marking that another byte
// follows; a 32-bit value never needs more than five bytes, so a sixth is
// taken as corrupt data rather than read on.
#pragma once

#include <cstdint>
#include <cstdio>

namespace tbk {

constexpr unsigned char Magic[4] = {'T', 'B', 'K', 0};
constexpr int HeaderSize = 8;  // magic and record count
constexpr int MaxVarintBytes = 5;
constexpr int MinRecordSize = 6;  // one-byte delta, key, one-byte weight
constexpr int MaxRecordSize = 14;
static_assert(MinRecordSize == 1 + 4 + 1 && MaxRecordSize == MaxVarintBytes + 4 + MaxVarintBytes,
              "a record is a varint, a 4-byte key and a varint");

// Returns the number of bytes written to out (1 to 5).
inline int encodeVarint(uint32_t value, unsigned char* out) {
    int length = 0;
    while (value > 127) {
        out[length++] = static_cast<unsigned char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out[length++] = static_cast<unsigned char>(value);
    return length;
}

inline void encodeBigEndian(uint32_t value, unsigned char* out) {
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

// Both readers return false at the end of the file or on a varint that runs
// past five bytes.
inline bool readVarint(FILE* file, uint32_t& value) {
    value = 0;
    for (int i = 0; i < MaxVarintBytes; ++i) {
        int byte = fgetc(file);
        if (byte == EOF) return false;
        value += static_cast<uint32_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

inline bool readBigEndian(FILE* file, uint32_t& value) {
    unsigned char bytes[4];
    if (fread(bytes, 1, 4, file) != 4) return false;
    value = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    return true;
}

}  // namespace tbk
