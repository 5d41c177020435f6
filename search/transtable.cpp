// Sizing of the two hash tables and the transposition table's probe and
// replacement rules.
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "base/remainder.h"
#include "search/engine.h"

namespace {

constexpr uint64_t EntryBytes = 16;
static_assert(sizeof(TransEntry) == EntryBytes && sizeof(PawnInfo) == EntryBytes, "both tables hold 16-byte entries");

// Kilobytes beyond this would need more than 32 bits of entries.
constexpr uint64_t MaxKilobytes = uint64_t(1) << 26;
constexpr uint32_t MaxEntries = 0xFFFFFFFEu;

constexpr uint8_t SingleReplyFlag = 4;
constexpr int SideShift = 3;
constexpr int CastlingShift = 4;

// The entries start on a cache-line boundary, so that the two entries of a
// bucket always share one line and a probe waits for one miss, not two.
constexpr uint64_t LineBytes = 64;

// Tables up to this size are backed by huge pages where the system grants
// them: a probe lands anywhere in the table, and with 4 KB pages most probes
// also miss the address-translation cache. Their pages are touched at once,
// so that they are assigned now rather than in a search, where a fault that
// must first gather 2 MB of free memory would stall it; for larger tables
// that would slow the start too much, so they keep ordinary pages that
// arrive as they are first used.
constexpr uint64_t HugePageBytes = uint64_t(2) << 20;
constexpr uint64_t HugeBackedBytes = uint64_t(64) << 20;

uint64_t alignmentFor(uint64_t bytes) { return bytes <= HugeBackedBytes ? HugePageBytes : LineBytes; }

void* backWithHugePages(void* start, uint64_t bytes) {
#ifdef MADV_HUGEPAGE
    madvise(start, size_t(bytes), MADV_HUGEPAGE);  // only a hint: refused, nothing changes
#endif
    std::memset(start, 0, size_t(bytes));
    return start;
}

// The entry count is computed in 64 bits and kept even, so the second entry
// of a bucket always lies inside the table. When the memory cannot be had,
// the table shrinks by halves until it can, down to no table at all.
template <typename Table>
void allocateTable(Table& table, uint64_t kilobytes) {
    using Entry = typename std::remove_pointer<decltype(table.entries)>::type;
    std::free(table.block);
    table.block = nullptr;
    table.entries = nullptr;
    if (kilobytes > MaxKilobytes) kilobytes = MaxKilobytes;
    uint64_t wanted = kilobytes * 1024 / EntryBytes;
    uint32_t count = wanted > MaxEntries ? MaxEntries : uint32_t(wanted);
    count &= ~1u;
    uint64_t alignment = LineBytes;
    while (count > 0) {
        const uint64_t bytes = uint64_t(count) * EntryBytes;
        alignment = alignmentFor(bytes);
        if (bytes + alignment <= SIZE_MAX) {
            // calloc leaves every flags byte (and pawn key) 0: all entries empty.
            table.block = std::calloc(size_t(bytes + alignment), 1);
            if (table.block) break;
        }
        count = (count / 2) & ~1u;
    }
    table.entryCount = count;
    table.indexMultiplier = remainderMultiplier(count);
    if (!table.block) return;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(table.block) + alignment - 1) & ~uintptr_t(alignment - 1);
    void* entries = reinterpret_cast<void*>(start);
    if (alignment == HugePageBytes) entries = backWithHugePages(entries, uint64_t(count) * EntryBytes);
    table.entries = static_cast<Entry*>(entries);
}

// The side to move is folded into the key, so the two sides' entries of one
// placement fall in different buckets.
uint32_t tableKey(uint32_t key, int sideToMove) { return sideToMove == Black ? ~key : key; }
uint32_t tableKey(const Board& board) { return tableKey(board.key, board.sideToMove); }

TransEntry* bucketOf(const SearchEngine& engine, uint32_t k) {
    const TransTable& table = engine.transTable;
    uint32_t slot = fastRemainder(k, table.entryCount, table.indexMultiplier) & ~1u;
    return &engine.transTable.entries[slot];
}

bool isMateScore(int score) { return score > MateBound || score < -MateBound; }

// Seen from a node with a legal move, no real score beats a mate in one, and
// none is worse than being mated after one's own move and the reply.
constexpr int QuickestMateGiven = MateValue - 1;
constexpr int QuickestMateSuffered = 2 - MateValue;

// A bound past these is the edge of a window returned by a search that never
// looked (the stop, the ply limit); kept, it would read as a mate later.
bool claimsTheImpossible(BoundKind kind, int nodeScore) {
    return (kind != UpperBound && nodeScore > QuickestMateGiven) ||
           (kind != LowerBound && nodeScore < QuickestMateSuffered);
}

}  // namespace

void resizeTransTable(SearchEngine& engine, uint64_t kilobytes) { allocateTable(engine.transTable, kilobytes); }

void resizePawnTable(SearchEngine& engine, uint64_t kilobytes) { allocateTable(engine.pawnTable, kilobytes); }

void releaseTables(SearchEngine& engine) {
    resizeTransTable(engine, 0);
    resizePawnTable(engine, 0);
}

uint16_t packMove(const Move& move) { return uint16_t((move.from << 10) | (move.to << 4) | (move.promotion & 15)); }

void prefetchTransTable(const SearchEngine& engine) {
    if (engine.transTable.entryCount == 0) return;
    __builtin_prefetch(bucketOf(engine, tableKey(engine.searchBoard)));
}

// The key after `move`, as far as a guess needs it: castling's rook and the
// pawn taken en passant are left out, and a wrong guess only fetches a line
// that is not used. An empty square's keys are 0, so a quiet move needs no
// test; the move needs only its squares, moving piece and promotion.
void prefetchAfterMove(const SearchEngine& engine, const Move& move) {
    if (engine.transTable.entryCount == 0) return;
    const Board& board = engine.searchBoard;
    const int mover = pieceColour(move.movingPiece);
    const int arriving = move.promotion != Empty ? makePiece(mover, move.promotion) : move.movingPiece;
    const uint32_t key = board.key ^ HashKeys[move.movingPiece][move.from] ^ HashKeys[arriving][move.to] ^
                         HashKeys[board.squares[move.to]][move.to];
    __builtin_prefetch(bucketOf(engine, tableKey(key, mover ^ 1)));
}

int probeTransTable(SearchEngine& engine, int depth, int* score, Move* move, bool* singleReply) {
    if (move) {
        move->from = NoSquare;
        move->to = NoSquare;
    }
    if (engine.transTable.entryCount == 0) return NoBound;
    const Board& board = engine.searchBoard;
    uint32_t k = tableKey(board);
    TransEntry* bucket = bucketOf(engine, k);
    TransEntry* entry = bucket[0].key == k ? &bucket[0] : bucket[1].key == k ? &bucket[1] : nullptr;
    if (!entry) return NoBound;

    int kind = entry->flags & 3;
    if (kind == NoBound || entry->pawnKey != board.pawnKey || ((entry->flags >> SideShift) & 1) != board.sideToMove ||
        (entry->flags >> CastlingShift) != board.castlingRights || entry->epSquare != board.epSquare)
        return NoBound;

    if (move && entry->move != 0) {
        move->from = uint8_t(entry->move >> 10);
        move->to = uint8_t((entry->move >> 4) & 63);
        move->promotion = uint8_t(entry->move & 15);
        move->movingPiece = board.squares[move->from];
    }
    if (singleReply) *singleReply = (entry->flags & SingleReplyFlag) != 0;

    if (entry->depth >= depth) {
        if (score) {
            // Stored mates count from the node; turn them back into distances from the root.
            int stored = entry->score;
            if (stored > MateBound) stored -= int(engine.ply);
            if (stored < -MateBound) stored += int(engine.ply);
            *score = stored;
        }
        return kind;
    }
    return depth > entry->depth + 2 ? TooShallow : NoBound;
}

void storeTransTable(SearchEngine& engine, int depth, BoundKind kind, int score, const Move* move, bool singleReply) {
    // Once the search is stopped every node returns its alpha: nothing learnt.
    if (engine.transTable.entryCount == 0 || engine.stopRequested) return;
    if (isMateScore(score)) score += score > 0 ? int(engine.ply) : -int(engine.ply);
    if (claimsTheImpossible(kind, score)) return;
    const Board& board = engine.searchBoard;
    uint32_t k = tableKey(board);
    TransEntry* bucket = bucketOf(engine, k);

    TransEntry* target = nullptr;
    if (bucket[0].key == k && bucket[0].pawnKey == board.pawnKey)
        target = &bucket[0];
    else if (bucket[1].key == k && bucket[1].pawnKey == board.pawnKey)
        target = &bucket[1];

    if (target) {
        // The same position: a deeper result is worth more than a fresher one.
        if (target->depth > depth) {
            if (target->move == 0 && move) target->move = packMove(*move);
            return;
        }
        if (target->depth == depth && (target->flags & 3) == ExactScore && kind != ExactScore) return;
    } else if ((bucket[0].flags & 3) == NoBound) {
        target = &bucket[0];
    } else if ((bucket[1].flags & 3) == NoBound) {
        target = &bucket[1];
    } else {
        // Entries of earlier searches go first, the shallower before the deeper.
        TransEntry* deeper = bucket[1].depth > bucket[0].depth ? &bucket[1] : &bucket[0];
        TransEntry* shallower = deeper == &bucket[0] ? &bucket[1] : &bucket[0];
        if (shallower->age != engine.hashAge)
            target = shallower;
        else if (deeper->age != engine.hashAge)
            target = deeper;
        else
            target = shallower;
    }

    target->key = k;
    target->pawnKey = board.pawnKey;
    target->depth = uint8_t(depth);
    target->score = int16_t(score);
    target->flags = uint8_t(kind | (singleReply ? SingleReplyFlag : 0) | (board.sideToMove << SideShift) |
                            (board.castlingRights << CastlingShift));
    target->age = engine.hashAge;
    target->move = move ? packMove(*move) : 0;
    target->epSquare = board.epSquare;
}
