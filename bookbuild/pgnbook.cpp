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
    BookRecord* records;
    uint32_t count;
    uint32_t sorted;  // records [0, sorted) are merged already
    uint32_t counted;
    bool full;
    Output* output;
};

// A merge passes over the whole array, so it must free a good part of it:
// an array still this full after merging counts as a full book.
constexpr uint32_t LeastRoomAfterMerge = MaxBookRecords / 16;

bool makeRoom(PgnCollector& collector, uint32_t wanted) {
    if (collector.count + wanted <= MaxBookRecords) return true;
    collector.count = collector.sorted = mergeRecords(collector.records, collector.sorted, collector.count);
    return collector.count + wanted + LeastRoomAfterMerge <= MaxBookRecords;
}

void collectGame(void* context, const PgnGame& game) {
    PgnCollector& collector = *static_cast<PgnCollector*>(context);
    if (collector.full) return;
    if (!makeRoom(collector, game.count)) {
        printMessage(*collector.output, "# Book full: positions from game %u on are left out.\n", game.number);
        collector.full = true;
        return;
    }
    for (uint32_t i = 0; i < game.count; ++i)
        collector.records[collector.count++] = BookRecord{game.positions[i].bookKey, game.positions[i].checkKey, 1};
    collector.counted += game.count;
}

struct PgnRun {
    PgnReader reader;
    PgnCollector collector;
};

void startRun(PgnRun& run, BookRecord* records, Output& output) {
    run.collector = PgnCollector{records, 0, 0, 0, false, &output};
    startPgn(run.reader, collectGame, &run.collector, output);
}

uint32_t finishRun(PgnRun& run, uint32_t& counted) {
    finishPgn(run.reader);
    counted = run.collector.counted;
    return mergeRecords(run.collector.records, run.collector.sorted, run.collector.count);
}

}  // namespace

uint32_t mergeRecords(BookRecord* records, uint32_t sorted, uint32_t count) {
    std::sort(records + sorted, records + count, recordBefore);
    std::inplace_merge(records, records + sorted, records + count, recordBefore);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count; ++i) {
        BookRecord* last = kept > 0 ? &records[kept - 1] : nullptr;
        if (last != nullptr && last->bookKey == records[i].bookKey && last->checkKey == records[i].checkKey) {
            uint32_t room = 0xFFFFFFFFu - last->weight;
            last->weight += records[i].weight < room ? records[i].weight : room;
        } else {
            records[kept++] = records[i];
        }
    }
    return kept;
}

uint32_t collectPgnRecords(FILE* file, BookRecord* records, uint32_t& counted, Output& output) {
    std::unique_ptr<PgnRun> run(new (std::nothrow) PgnRun);
    std::unique_ptr<char[]> block(new (std::nothrow) char[ReadBlockSize]);
    counted = 0;
    if (!run || !block) return 0;
    startRun(*run, records, output);
    size_t got;
    while ((got = fread(block.get(), 1, ReadBlockSize, file)) > 0) feedPgn(run->reader, block.get(), got);
    return finishRun(*run, counted);
}

uint32_t countPgnPositions(const char* text, size_t size, Output& output) {
    std::unique_ptr<BookRecord[]> records(new (std::nothrow) BookRecord[MaxBookRecords]);
    std::unique_ptr<PgnRun> run(new (std::nothrow) PgnRun);
    if (!records || !run) return 0;
    startRun(*run, records.get(), output);
    feedPgn(run->reader, text, size);
    uint32_t counted = 0;
    return finishRun(*run, counted);
}
