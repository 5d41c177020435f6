// Playing below full strength, for people: a level given as a rating on
// the scale chess GUIs offer (800 to 2000) limits how deep and how far the
// search looks, and the move played is then chosen among those the search
// finds close to the best, within an error that grows as the level falls.
//
// The error is bounded rather than noise on every score, so the play stays
// that of a weaker player and not of a random one: from 1500 up a move that
// loses a piece to the next move is never among the choices, because the
// bound stays well below a piece and every choice is searched deep enough
// to see the reply that takes it.
#pragma once

#include <cstdint>

#include "search/engine.h"

constexpr int MinStrengthElo = 800;
constexpr int MaxStrengthElo = 2000;

struct StrengthLevel {
    uint32_t depth;  // deepest iteration of the search
    uint32_t nodes;  // the search stops after about this many nodes
    int32_t margin;  // the most, in centipawns, a chosen move may score below the best
};

// The level for a rating, which is first held to MinStrengthElo..MaxStrengthElo.
StrengthLevel strengthLevel(int elo);

// A small generator of its own, so that a level's choices neither take
// from nor disturb the book's random numbers.
struct StrengthRandom {
    uint64_t state;
};
uint32_t nextRandom(StrengthRandom& random);

// Searches the root moves as searchPosition does, under the level's depth
// and node limits as well as the engine's own, and leaves first in the list
// the move to play. Returns that move's score as far as the search knows it.
int searchAtStrength(SearchEngine& engine, MoveList& list, const StrengthLevel& level, StrengthRandom& random);
