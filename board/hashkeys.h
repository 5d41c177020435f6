// The fixed table of 32-bit keys from which `key` and `pawnKey` are formed,
// and the keys of the initial position.
//
// Opening-book files store keys made from this table, so its values are part
// of the book format: they come from a fixed-seed generator evaluated at
// compile time, with five entries pinned so that any change shows at once.
// Being constants, the keys need no filling before the first Board exists,
// and the start keys fold into the code that uses them.
#pragma once

#include <array>
#include <cstdint>

#include "board/types.h"

// Back-rank piece types of the initial position, from the a-file to the h-file.
constexpr uint8_t BackRank[8] = {Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};

namespace hashkeys_detail {

// The twelve real piece codes: White's 1..6 and Black's 9..14.
constexpr int KeyRowCount = 12;
constexpr int codeOfRow(int row) { return row < 6 ? row + 1 : row + 3; }

using KeyRows = std::array<std::array<uint32_t, 64>, KeyRowCount>;
using KeyTable = std::array<std::array<uint32_t, 64>, 16>;

// SplitMix64, keeping the high half of each output.
constexpr uint32_t nextKey(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

constexpr KeyRows buildKeyRows() {
    KeyRows rows{};
    uint64_t state = 0x54415652494B3336ull;
    for (auto& row : rows)
        for (auto& key : row) key = nextKey(state);
    // The entries every build must agree on.
    rows[0][0] = 0x039B11BF;   // White king a1
    rows[0][1] = 0x4890D6A4;   // White king b1
    rows[1][0] = 0x3E47B851;   // White queen a1
    rows[5][0] = 0x43D75E3F;   // White pawn a1
    rows[11][0] = 0xB8D5F5EF;  // Black pawn a1
    return rows;
}

// Rows of the codes that name no piece stay zero, so that an empty square
// changes no key.
constexpr KeyTable buildKeyTable() {
    const KeyRows rows = buildKeyRows();
    KeyTable table{};
    for (int row = 0; row < KeyRowCount; ++row) table[codeOfRow(row)] = rows[row];
    return table;
}

}  // namespace hashkeys_detail

// Hash keys by piece code and square; rows 0, 7, 8 and 15 are zero.
inline constexpr hashkeys_detail::KeyTable HashKeys = hashkeys_detail::buildKeyTable();

namespace hashkeys_detail {

constexpr uint32_t startPawnKey() {
    uint32_t key = 0;
    for (int file = 0; file < 8; ++file)
        key ^= HashKeys[makePiece(White, Pawn)][makeSquare(file, 1)] ^
               HashKeys[makePiece(Black, Pawn)][makeSquare(file, 6)];
    return key;
}

constexpr uint32_t startKey() {
    uint32_t key = startPawnKey();
    for (int file = 0; file < 8; ++file)
        key ^= HashKeys[makePiece(White, BackRank[file])][makeSquare(file, 0)] ^
               HashKeys[makePiece(Black, BackRank[file])][makeSquare(file, 7)];
    return key;
}

}  // namespace hashkeys_detail

constexpr uint32_t StartPawnKey = hashkeys_detail::startPawnKey();
constexpr uint32_t StartKey = hashkeys_detail::startKey();
