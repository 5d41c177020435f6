// The search: iterative deepening with aspiration windows over the root
// moves, principal-variation alpha-beta with the transposition table, null
// move, internal iterative deepening, futility pruning and extensions, a
// capture-only quiescence search, move ordering with killers and history
// counters, static exchange evaluation, draw tests and thinking output.
//
// Every node calls `timeUp`; once per 1024 nodes it reads the clock and
// calls the engine's poll callback, which may run one protocol command on
// this same thread.
#pragma once

#include "search/engine.h"

// Iterative deepening and root search. list may be null: the legal moves of
// searchBoard are generated into its ownMoves.
int searchPosition(SearchEngine& engine, MoveList* list);
int searchRoot(SearchEngine& engine, int depth, int alpha, int beta, MoveList& list);
// A root position the endgame tables answer needs no search: their move goes
// to the front of the list and into the principal variation, one thinking
// line reports it, and score is set (a mate in one scores as one). False
// when they cannot answer.
bool answerFromTablebases(SearchEngine& engine, MoveList& list, int& score);

int alphaBeta(SearchEngine& engine, int depth, int alpha, int beta, bool allowNull);
bool givesCheck(SearchEngine& engine, const Move& move);
int quiesce(SearchEngine& engine, int alpha, int beta);

// Move ordering
void scoreMoves(SearchEngine& engine, MoveList& list);
void rememberGoodMove(SearchEngine& engine, const Move& move, int depth);

// Static exchange evaluation on searchBoard, before the move.
int staticExchange(SearchEngine& engine, int from, int to);

// Draw tests and material balance on searchBoard and positionHistory.
int materialBalance(const SearchEngine& engine);
bool noMatingMaterial(const SearchEngine& engine);
bool fiftyMoveRule(const SearchEngine& engine);
unsigned repetitionCount(const SearchEngine& engine);

// Search clock and stop test.
int elapsedMs(const SearchEngine& engine);
// The clock and the input are looked at once per this many nodes, so the
// cost of the stop test is one flag and one counter test at other nodes.
constexpr uint32_t PollInterval = 1024;
bool pollStop(SearchEngine& engine);  // the clock, the input and the node limit
inline bool timeUp(SearchEngine& engine) {
    if (engine.stopRequested) return true;
    return engine.nodeCount % PollInterval == 0 && pollStop(engine);
}
void setStartTimeNow(SearchEngine& engine);

// Thinking output; marker is "", "++", "--" or ">>>".
void printThinking(SearchEngine& engine, int depth, int score, const char* marker);
