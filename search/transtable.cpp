// Sizing of the two hash tables and the transposition table's probe and
// replacement rules.
#include <cstdint>
#include <cstring>

#include "base/hashtable.h"
#include "search/engine.h"
#include "search/threads.h"

namespace {

constexpr uint8_t SingleReplyFlag = 4;
constexpr int SideShift = 3;
constexpr int CastlingShift = 4;

// The side to move is folded into the key, so the two sides' entries of one
// placement fall in different buckets.
uint32_t tableKey(uint32_t key, int sideToMove) { return sideToMove == Black ? ~key : key; }
uint32_t tableKey(const Board& board) { return tableKey(board.key, board.sideToMove); }

TransSlot* bucketOf(const SearchEngine& engine, uint32_t k) {
    return &engine.transTable.entries[hashSlot(engine.transTable, k) & ~1u];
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

// The entry's first eight bytes are its keys, the last eight the rest.
TransEntry loadTransEntry(const TransSlot& slot) {
    uint64_t words[2];
    words[1] = __atomic_load_n(&slot.words[1], __ATOMIC_RELAXED);
    words[0] = __atomic_load_n(&slot.words[0], __ATOMIC_RELAXED) ^ words[1];
    TransEntry entry;
    std::memcpy(&entry, words, sizeof entry);
    return entry;
}

void storeTransEntry(TransSlot& slot, const TransEntry& entry) {
    uint64_t words[2];
    std::memcpy(words, &entry, sizeof words);
    __atomic_store_n(&slot.words[0], words[0] ^ words[1], __ATOMIC_RELAXED);
    __atomic_store_n(&slot.words[1], words[1], __ATOMIC_RELAXED);
}

void resizeTransTable(SearchEngine& engine, uint64_t kilobytes) { resizeHashTable(engine.transTable, kilobytes); }

void resizePawnTable(SearchEngine& engine, uint64_t kilobytes) { resizeHashTable(engine.pawnTable, kilobytes); }

void releaseTables(SearchEngine& engine) {
    releaseSearchThreads(engine);
    resizeTransTable(engine, 0);
    resizePawnTable(engine, 0);
    resizeHashTable(engine.linesTable, 0);
}

void clearTables(SearchEngine& engine) {
    clearHashTable(engine.transTable);
    clearHashTable(engine.pawnTable);
    clearHashTable(engine.linesTable);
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
    const TransSlot* bucket = bucketOf(engine, k);
    TransEntry found = loadTransEntry(bucket[0]);
    if (found.key != k) found = loadTransEntry(bucket[1]);
    if (found.key != k) return NoBound;
    const TransEntry* entry = &found;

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
    TransSlot* bucket = bucketOf(engine, k);
    const TransEntry held[2] = {loadTransEntry(bucket[0]), loadTransEntry(bucket[1])};

    int target = -1;
    if (held[0].key == k && held[0].pawnKey == board.pawnKey)
        target = 0;
    else if (held[1].key == k && held[1].pawnKey == board.pawnKey)
        target = 1;

    if (target >= 0) {
        // The same position: a deeper result is worth more than a fresher one.
        const TransEntry& same = held[target];
        if (same.depth > depth) {
            if (same.move == 0 && move) {
                TransEntry kept = same;
                kept.move = packMove(*move);
                storeTransEntry(bucket[target], kept);
            }
            return;
        }
        if (same.depth == depth && (same.flags & 3) == ExactScore && kind != ExactScore) return;
    } else if ((held[0].flags & 3) == NoBound) {
        target = 0;
    } else if ((held[1].flags & 3) == NoBound) {
        target = 1;
    } else {
        // Entries of earlier searches go first, the shallower before the deeper.
        int deeper = held[1].depth > held[0].depth ? 1 : 0;
        int shallower = 1 - deeper;
        if (held[shallower].age != engine.hashAge)
            target = shallower;
        else if (held[deeper].age != engine.hashAge)
            target = deeper;
        else
            target = shallower;
    }

    TransEntry entry;
    entry.key = k;
    entry.pawnKey = board.pawnKey;
    entry.depth = uint8_t(depth);
    entry.score = int16_t(score);
    entry.flags = uint8_t(kind | (singleReply ? SingleReplyFlag : 0) | (board.sideToMove << SideShift) |
                          (board.castlingRights << CastlingShift));
    entry.age = engine.hashAge;
    entry.move = move ? packMove(*move) : 0;
    entry.epSquare = board.epSquare;
    storeTransEntry(bucket[target], entry);
}
