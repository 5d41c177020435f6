// The checks over the whole key table, compiled once here rather than in
// every file that includes the table.

#include <array>
#include <cstdint>

#include "board/hashkeys.h"

namespace {

using hashkeys_detail::codeOfRow;
using hashkeys_detail::KeyRowCount;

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

// All keys of real pieces in ascending order. A heapsort keeps the
// compile-time check to some ten thousand steps; comparing all pairs would
// take hundreds of thousands, beyond what some compilers allow a constant
// evaluation.
constexpr KeyArray sortedKeys() {
    KeyArray keys{};
    for (int i = 0; i < KeyCount; ++i) keys[i] = HashKeys[codeOfRow(i / 64)][i % 64];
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
static_assert(HashKeys[makePiece(White, King)][1] == 0x4890D6A4 && HashKeys[makePiece(Black, Pawn)][0] == 0xB8D5F5EF,
              "pinned entries");
static_assert(keysAreDistinctAndNonZero(), "keys must be distinct and non-zero");

}  // namespace
