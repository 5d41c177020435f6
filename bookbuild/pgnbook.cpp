// Building a book from PGN: every game counts each position it reaches in
// the first thirty moves once, and the counts are the weights. Records are
// merged by key whenever the array fills, so a large file needs room only
// for its distinct positions.
#include <algorithm>
#include <memory>
#include <new>

#include "book/book.h"
#include "bookbuild/bookbuild.h"
#include "bookbuild/bookrecords.h"
#include "bookbuild/pgnreader.h"
#include "base/output.h"

namespace {

constexpr size_t ReadBlockSize = 65536;

struct PgnCollector {
    // Borrowed from the caller, so the merged records stay in it when the run ends.
    RecordArray* array;
    uint32_t count;
    uint32_t sorted;  // records [0, sorted) are merged already
    // Positions taken in from games, repeats across games included; merging lowers count but not
    // this.
    uint32_t counted;
    bool full;
    bool outOfMemory;
    Output* output;
};

// A merge passes over the whole array, so it must free a good part of it:
// an array still this full after merging counts as a full book.
constexpr uint32_t LeastRoomAfterMerge = MaxBookRecords / 16;

// The array grows to its largest size before records are merged.
bool makeRoom(PgnCollector& collector, uint32_t wanted) {
    RecordArray& array = *collector.array;
    if (array.capacity < MaxBookRecords && !reserveRecords(array, collector.count + wanted, collector.count)) {
        collector.outOfMemory = true;
        return false;
    }
    // Past this line the array already has MaxBookRecords capacity, since reserveRecords otherwise
    // made enough room; only merging can free more.
    if (collector.count + wanted <= array.capacity) return true;
    collector.count = collector.sorted = mergeRecords(array.records.get(), collector.sorted, collector.count);
    // With a limit of 1600 the margin is 100: 1450 merged records and a game of 40 go on (1590),
    // but 1470 merged records stop the run (1610).
    return collector.count + wanted + LeastRoomAfterMerge <= MaxBookRecords;
}

// Takes a game whole or not at all, as room is made before anything is copied. Once full is set,
// later games are ignored, so the message appears once.
void collectGame(void* context, const PgnGame& game) {
    PgnCollector& collector = *static_cast<PgnCollector*>(context);
    if (collector.full) return;
    if (!makeRoom(collector, game.count)) {
        if (!collector.outOfMemory)
            printMessage(*collector.output, "# Book full: positions from game %u on are left out.\n", game.number);
        collector.full = true;
        return;
    }
    BookRecord* records = collector.array->records.get();
    for (uint32_t i = 0; i < game.count; ++i)
        records[collector.count++] = BookRecord{game.positions[i].bookKey, game.positions[i].checkKey, 1};
    collector.counted += game.count;
}

struct PgnRun {
    PgnReader reader;
    PgnCollector collector;
};

// The reader keeps the address of run.collector, so the run must stay where it is until finishRun.
void startRun(PgnRun& run, RecordArray& records, Output& output) {
    run.collector = PgnCollector{&records, 0, 0, 0, false, false, &output};
    startPgn(run.reader, collectGame, &run.collector, output);
}

uint32_t finishRun(PgnRun& run, uint32_t& counted) {
    // This can still hand a last game to collectGame, so it comes before the counts are read.
    finishPgn(run.reader);
    counted = run.collector.counted;
    if (run.collector.count == 0) return 0;
    return mergeRecords(run.collector.array->records.get(), run.collector.sorted, run.collector.count);
}

}  // namespace

// Expects [0, sorted) in recordBefore order. Only the tail is sorted, then merged with the head,
// and equal keys are folded together: A1 B1 | B1 C1 becomes A1 B2 C1 and returns 3. Records past
// the returned count are leftovers.
uint32_t mergeRecords(BookRecord* records, uint32_t sorted, uint32_t count) {
    std::sort(records + sorted, records + count, recordBefore);
    std::inplace_merge(records, records + sorted, records + count, recordBefore);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count; ++i) {
        BookRecord* last = kept > 0 ? &records[kept - 1] : nullptr;
        if (last != nullptr && last->bookKey == records[i].bookKey && last->checkKey == records[i].checkKey) {
            // Weights stop at the largest value instead of wrapping: at 0xFFFFFFFE room is 1, so
            // adding 3 adds 1.
            uint32_t room = 0xFFFFFFFFu - last->weight;
            last->weight += records[i].weight < room ? records[i].weight : room;
        } else {
            records[kept++] = records[i];
        }
    }
    return kept;
}

// True may mean less room than asked, because wanted is cut to MaxBookRecords; makeRoom therefore
// checks again. On failure the old array and its records are untouched.
bool reserveRecords(RecordArray& array, uint32_t wanted, uint32_t kept) {
    if (wanted > MaxBookRecords) wanted = MaxBookRecords;
    if (wanted <= array.capacity) return true;
    uint32_t doubled = array.capacity < MaxBookRecords / 2 ? 2 * array.capacity : MaxBookRecords;
    // At least doubling keeps copies few: from 1000, a wish for 1200 gives 2000 and one for 5000
    // gives 5000.
    uint32_t capacity = wanted > doubled ? wanted : doubled;
    std::unique_ptr<BookRecord[]> grown(new (std::nothrow) BookRecord[capacity]);
    if (!grown) return false;
    if (kept > 0) std::copy(array.records.get(), array.records.get() + kept, grown.get());
    array.records = std::move(grown);
    array.capacity = capacity;
    return true;
}

// Half a record per byte plus 1024: 2048 bytes give 2048 records.
uint32_t initialRecords(long long size) {
    constexpr long long Least = 1024;
    long long wanted = size / 2 + Least;
    return wanted < MaxBookRecords ? uint32_t(wanted) : MaxBookRecords;
}

uint32_t collectPgnRecords(FILE* file, RecordArray& records, uint32_t& counted, bool& complete, Output& output) {
    std::unique_ptr<PgnRun> run(new (std::nothrow) PgnRun);
    std::unique_ptr<char[]> block(new (std::nothrow) char[ReadBlockSize]);
    counted = 0;
    complete = run && block;
    if (!complete) return 0;
    startRun(*run, records, output);
    size_t got;
    while ((got = fread(block.get(), 1, ReadBlockSize, file)) > 0) feedPgn(run->reader, block.get(), got);
    uint32_t count = finishRun(*run, counted);
    // Read after finishRun, since the last game may be the one that runs out of memory. A full
    // book still counts as complete.
    complete = !run->collector.outOfMemory;
    return count;
}

uint32_t countPgnPositions(const char* text, size_t size, Output& output) {
    RecordArray records;
    std::unique_ptr<PgnRun> run(new (std::nothrow) PgnRun);
    if (!run || !reserveRecords(records, initialRecords(static_cast<long long>(size)), 0)) return 0;
    startRun(*run, records, output);
    feedPgn(run->reader, text, size);
    uint32_t counted = 0;
    return finishRun(*run, counted);
}
