// The syzygypath setting: loading the tables it names and saying what
// they were.
#include <cstdio>

#include "driver/session.h"

// Can be called again after the setting changes: the new set replaces the old one, and the
// engine's piece limit is refreshed with it, so the two must be updated together.
void applyTablebasePath(Session& session) {
    session.tablebases = loadTablebases(session.config.syzygypath);
    session.engine->tablebasePieces = session.tablebases.largestPieces;
}

void describeTablebases(const Session& session, char* text, size_t size) {
    const char* path = session.config.syzygypath;
    const TablebaseSet& set = session.tablebases;
    // The empty path is tested first, so without a setting the answer is the same in every build.
    // The count and piece limit are printed only once largestPieces is known to be above zero.
    if (path[0] == 0)
        snprintf(text, size, "Syzygy tables: none.");
    else if (!tablebasesCompiled())
        snprintf(text, size,
                 "Syzygy tables (%s): this build has no table support (built without libfathom); "
                 "playing without them.",
                 path);
    else if (set.largestPieces == 0)
        snprintf(text, size, "Syzygy tables (%s): no tables found; playing without them.", path);
    else
        snprintf(text, size, "Syzygy tables (%s): %u tables, up to %u pieces.", path, set.tableCount,
                 set.largestPieces);
}
