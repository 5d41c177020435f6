// The TBK book loader, on any bytes as a book file. A book that loads must
// hold no more entries than its bytes allow (six bytes a record after the
// eight-byte header) nor than its header declares, each entry must be the
// record an independent decoding of the bytes finds at that place, and the
// buckets must hold every entry exactly once, each in its own bucket. A
// record of weight 0 (what zero bytes read as) ends the book. Once a
// process, a FIFO named as either kind of book must be refused at once.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "book/book.h"
#include "fuzz/support.h"

namespace {

struct Record {
    uint32_t bookKey;
    uint32_t checkKey;
    uint32_t weight;
};

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at;

    bool varint(uint32_t& value) {
        value = 0;
        for (int shift = 0; shift <= 28; shift += 7) {
            if (at == size) return false;
            uint8_t byte = data[at++];
            value += uint32_t(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return true;
        }
        return false;
    }
    bool bigEndian(uint32_t& value) {
        if (size - at < 4) return false;
        value = uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
        at += 4;
        return true;
    }
};

// The complete records the bytes hold, up to the declared count and the
// first record of weight 0.
std::vector<Record> decode(const uint8_t* data, size_t size, uint32_t& declared) {
    std::vector<Record> records;
    declared = 0;
    static const uint8_t Magic[4] = {'T', 'B', 'K', 0};
    Reader reader{data, size, 0};
    if (size < 4 || memcmp(data, Magic, 4) != 0) return records;
    reader.at = 4;
    if (!reader.bigEndian(declared)) return records;
    uint32_t running = 0;
    for (uint32_t i = 0; i < declared; ++i) {
        uint32_t delta, key, weight;
        if (!reader.varint(delta) || !reader.bigEndian(key) || !reader.varint(weight) || weight == 0) break;
        running += delta;
        records.push_back(Record{key, running, weight});
    }
    return records;
}

// Only the buckets the file's keys name are walked: a full sweep of all
// 65536 would cost more than the load itself.
void checkBuckets(const OpeningBook& book, const std::vector<Record>& records) {
    std::vector<uint32_t> buckets;
    for (const Record& record : records) buckets.push_back(record.bookKey & (BookBuckets - 1));
    std::sort(buckets.begin(), buckets.end());
    buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
    size_t seen = 0;
    const BookEntry* end = book.entries + records.size();
    for (uint32_t bucket : buckets) {
        for (const BookEntry* entry = book.buckets[bucket]; entry != nullptr; entry = entry->next) {
            fuzz::check(entry >= book.entries && entry < end, "a bucket points outside the entry array");
            fuzz::check((entry->bookKey & (BookBuckets - 1)) == bucket, "an entry sits in another key's bucket");
            fuzz::check(++seen <= records.size(), "the buckets hold more entries than were loaded");
        }
    }
    fuzz::check(seen == records.size(), "the buckets miss loaded entries");
}

void refuseFifosOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const char* name : {"fifo.tbk", "fifo.bin"}) {
        std::string path = fuzz::scratchFile(name);
        if (mkfifo(path.c_str(), 0600) != 0) fuzz::fail("cannot make a FIFO", path);
        std::unique_ptr<Book> book(new Book());
        Output output{};
        StdoutCapture capture(fuzz::captureFile());
        uint32_t count = loadBook(*book, path.c_str(), output);
        std::string said = capture.finish();
        fuzz::check(count == 0 && said == "# Opening book file (" + path + ") is not a regular file.\n",
                    "a FIFO as book was not refused", said);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpProcess();
    refuseFifosOnce();
    static const std::string path = fuzz::scratchFile("book.tbk");
    fuzz::writeFile(path, data, size);
    std::unique_ptr<Book> book(new Book());
    Output output{};
    uint32_t count = loadBook(*book, path.c_str(), output);
    const OpeningBook& loaded = book->tbk;
    fuzz::check(count == loaded.positionCount, "loadBook's result is not the position count");

    size_t room = size >= 8 ? (size - 8) / 6 : 0;
    fuzz::check(count <= room, "more entries were loaded than the bytes can hold");
    uint32_t declared = 0;
    std::vector<Record> records = decode(data, size, declared);
    fuzz::check(count <= declared, "more entries were loaded than the header declares");
    fuzz::check(count == records.size(), "the loaded count differs from the complete records in the file");
    for (uint32_t i = 0; i < count; ++i) {
        const BookEntry& entry = loaded.entries[i];
        fuzz::check(entry.bookKey == records[i].bookKey && entry.checkKey == records[i].checkKey &&
                        entry.weight == records[i].weight,
                    "an entry differs from the record in the file");
    }
    checkBuckets(loaded, records);
    return 0;
}
