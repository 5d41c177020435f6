// The fixed table of 32-bit keys from which `key` and `pawnKey` are formed.
//
// Opening-book files store keys made from this table, so its values are part
// of the book format: they come from a fixed-seed generator evaluated at
// compile time, with five entries pinned so that any change shows at once.

#include <array>
#include <cstdint>

#include "board/board.h"
#include "board/board_private.h"

uint32_t HashKeys[16][64];
uint32_t StartKey;
uint32_t StartPawnKey;

namespace {

// The twelve real piece codes: White's 1..6 and Black's 9..14.
constexpr int KeyRowCount = 12;
constexpr int codeOfRow(int row) { return row < 6 ? row + 1 : row + 3; }

using KeyRows = std::array<std::array<uint32_t, 64>, KeyRowCount>;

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

constexpr KeyRows ConstantRows = buildKeyRows();

constexpr int KeyCount = KeyRowCount * 64;
using KeyArray = std::array<uint32_t, KeyCount>;

constexpr void siftDown(KeyArray& keys, int root, int end) {
    for (int child = 2 * root + 1; child < end; root = child, child = 2 * root + 1) {
        if (child + 1 < end && keys[child] < keys[child + 1]) ++child;
        if (keys[root] >= keys[child]) return;
        const uint32_t larger = keys[child];
        keys[child] = keys[root];
        keys[root] = larger;
    }
}

// All keys in ascending order. A heapsort keeps the compile-time check to
// some ten thousand steps; comparing all pairs would take hundreds of
// thousands, beyond what some compilers allow a constant evaluation.
constexpr KeyArray sortedKeys() {
    KeyArray keys{};
    for (int i = 0; i < KeyCount; ++i) keys[i] = ConstantRows[i / 64][i % 64];
    for (int root = KeyCount / 2 - 1; root >= 0; --root) siftDown(keys, root, KeyCount);
    for (int end = KeyCount - 1; end > 0; --end) {
        const uint32_t largest = keys[0];
        keys[0] = keys[end];
        keys[end] = largest;
        siftDown(keys, 0, end);
    }
    return keys;
}

// A zero or repeated key would let two different positions share a key.
constexpr bool keysAreDistinctAndNonZero() {
    constexpr KeyArray keys = sortedKeys();
    if (keys[0] == 0) return false;
    for (int i = 1; i < KeyCount; ++i)
        if (keys[i] == keys[i - 1]) return false;
    return true;
}

static_assert(codeOfRow(0) == makePiece(White, King) && codeOfRow(11) == makePiece(Black, Pawn), "row order");
static_assert(ConstantRows[0][1] == 0x4890D6A4 && ConstantRows[11][0] == 0xB8D5F5EF, "pinned entries");
static_assert(keysAreDistinctAndNonZero(), "keys must be distinct and non-zero");

}  // namespace

void fillHashKeys() {
    for (auto& row : HashKeys)
        for (auto& key : row) key = 0;
    for (int row = 0; row < KeyRowCount; ++row)
        for (int s = 0; s < 64; ++s) HashKeys[codeOfRow(row)][s] = ConstantRows[row][s];

    StartPawnKey = 0;
    for (int file = 0; file < 8; ++file)
        StartPawnKey ^= HashKeys[makePiece(White, Pawn)][makeSquare(file, 1)] ^
                        HashKeys[makePiece(Black, Pawn)][makeSquare(file, 6)];
    StartKey = StartPawnKey;
    for (int file = 0; file < 8; ++file)
        StartKey ^= HashKeys[makePiece(White, BackRank[file])][makeSquare(file, 0)] ^
                    HashKeys[makePiece(Black, BackRank[file])][makeSquare(file, 7)];
}
