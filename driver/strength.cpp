// The search for one of our own moves at the level the player chose.
#include <chrono>

#include "driver/session.h"
#include "search/search.h"
#include "search/strength.h"

int searchForMove(Session& session, MoveList& moves, int elo) {
    SearchEngine& engine = *session.engine;
    if (elo == 0) return searchPosition(engine, &moves);
    StrengthRandom& random = session.strengthRandom;
    // Seeded at the first weaker move, so that games differ from run to run.
    if (random.state == 0) random.state = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
    return searchAtStrength(engine, moves, strengthLevel(elo), random);
}
