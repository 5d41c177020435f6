// The search at a chosen level, and the choice among the moves it finds
// close to the best.
#include "search/strength.h"

#include "board/movelist.h"
#include "search/search.h"

namespace {

// Levels between two anchors are interpolated; below the first and above
// the last the end anchor holds.
struct LevelAnchor {
    int elo;
    uint32_t depth;
    uint32_t nodes;
    int32_t margin;
};
constexpr LevelAnchor Anchors[] = {
    {800, 2, 600, 350},   {1000, 2, 1500, 200},  {1200, 2, 4000, 130},   {1400, 3, 20000, 85},
    {1600, 4, 60000, 45}, {1800, 7, 300000, 25}, {2000, 12, 800000, 10},
};
constexpr int AnchorCount = int(sizeof Anchors / sizeof Anchors[0]);
static_assert(Anchors[0].elo == MinStrengthElo && Anchors[AnchorCount - 1].elo == MaxStrengthElo,
              "the anchors span the levels offered");

// The rivals of the best move are searched again this deep at most, and
// only the likeliest of them: those the search spent most nodes on.
constexpr uint32_t ChoiceDepth = 4;
constexpr uint32_t MaxChoices = 8;
// What searching the rivals again may cost, beyond the search itself.
constexpr uint32_t MinChoiceNodes = 4096;

int interpolate(int low, int high, int elo, int eloLow, int eloHigh) {
    return low + (high - low) * (elo - eloLow) / (eloHigh - eloLow);
}

int interpolateRounded(int low, int high, int elo, int eloLow, int eloHigh) {
    int span = eloHigh - eloLow;
    return low + (2 * (high - low) * (elo - eloLow) + span) / (2 * span);
}

int scoreRootMove(SearchEngine& engine, Move& move, int depth, int alpha, int beta) {
    searchMake(engine, move);
    engine.inCheck[engine.ply] = givesCheck(engine, move);
    int score = -alphaBeta(engine, depth - 1, -beta, -alpha, true);
    searchUnmake(engine, move);
    return score;
}

struct Candidate {
    uint32_t index;
    int score;
};

// Scores the best move and its likeliest rivals at the same depth; returns
// how many were scored, the best first. A rival is only scored exactly when
// it comes within the margin of the best so far.
uint32_t scoreCandidates(SearchEngine& engine, MoveList& list, const StrengthLevel& level, Candidate* candidates,
                         int& top) {
    int depth = int(level.depth < ChoiceDepth ? level.depth : ChoiceDepth);
    uint32_t rivals = list.count < MaxChoices ? list.count : MaxChoices;
    uint32_t count = 0;
    for (uint32_t i = 0; i < rivals; ++i) {
        int alpha = i == 0 ? -InfiniteScore : top - level.margin - 1;
        int score = scoreRootMove(engine, list.moves[i], depth, alpha, InfiniteScore);
        if (engine.stopRequested) break;
        if (i == 0 || score > top) top = score;
        if (i == 0 || score >= top - level.margin) candidates[count++] = Candidate{i, score};
    }
    return count;
}

// Each candidate's score plus a random share of the margin: near-equal
// moves are played about equally often, and one further below the best
// more rarely the further it is. The best move counts as the top score
// even where the shallower scoring puts a rival above it.
uint32_t pickCandidate(const Candidate* candidates, uint32_t count, int top, int margin, StrengthRandom& random) {
    uint32_t chosen = 0;
    int64_t bestValue = INT64_MIN;
    for (uint32_t i = 0; i < count; ++i) {
        int score = i == 0 ? top : candidates[i].score;
        if (score < top - margin) continue;
        int64_t value = int64_t(score) + int64_t(nextRandom(random) % uint32_t(margin + 1));
        if (value > bestValue) {
            bestValue = value;
            chosen = i;
        }
    }
    return chosen;
}

// The rivals are searched without reading input: the search that chose the
// move has answered what came in, and a command now could change the game.
// The caller's own node limit (0: none) bounds them as well.
int chooseMove(SearchEngine& engine, MoveList& list, const StrengthLevel& level, StrengthRandom& random, int score,
               uint64_t callerLimit) {
    uint32_t budget = level.nodes / 2 > MinChoiceNodes ? level.nodes / 2 : MinChoiceNodes;
    if (callerLimit != 0) {
        uint64_t left = engine.nodeCount < callerLimit ? callerLimit - engine.nodeCount : 0;
        if (left < budget) budget = uint32_t(left);
    }
    if (budget < PollInterval) return score;
    PollCallback callback = engine.pollCallback;
    engine.pollCallback = nullptr;
    clearStopFlags(engine);
    engine.nodeLimit = engine.nodeCount + budget;
    Candidate candidates[MaxChoices];
    int top = score;
    uint32_t count = scoreCandidates(engine, list, level, candidates, top);
    engine.pollCallback = callback;
    uint32_t chosen = count > 1 ? pickCandidate(candidates, count, top, level.margin, random) : 0;
    if (chosen == 0) return score;
    const Candidate& pick = candidates[chosen];
    moveToFront(list, int(pick.index));
    // The line shown and pondered on is that of the move played.
    engine.pvTable[0].moves[0] = list.moves[0];
    engine.pvTable[0].length = 1;
    return pick.score;
}

}  // namespace

StrengthLevel strengthLevel(int elo) {
    if (elo <= Anchors[0].elo) return StrengthLevel{Anchors[0].depth, Anchors[0].nodes, Anchors[0].margin};
    for (int i = 1; i < AnchorCount; ++i) {
        const LevelAnchor& low = Anchors[i - 1];
        const LevelAnchor& high = Anchors[i];
        if (elo > high.elo) continue;
        uint32_t depth = uint32_t(interpolateRounded(int(low.depth), int(high.depth), elo, low.elo, high.elo));
        int nodes = interpolate(int(low.nodes), int(high.nodes), elo, low.elo, high.elo);
        int margin = interpolate(low.margin, high.margin, elo, low.elo, high.elo);
        return StrengthLevel{depth, uint32_t(nodes), margin};
    }
    const LevelAnchor& last = Anchors[AnchorCount - 1];
    return StrengthLevel{last.depth, last.nodes, last.margin};
}

// xorshift64*: fast, and any non-zero state gives a long period.
uint32_t nextRandom(StrengthRandom& random) {
    if (random.state == 0) random.state = 0x9E3779B97F4A7C15ull;
    random.state ^= random.state >> 12;
    random.state ^= random.state << 25;
    random.state ^= random.state >> 27;
    return uint32_t((random.state * 0x2545F4914F6CDD1Dull) >> 32);
}

int searchAtStrength(SearchEngine& engine, MoveList& list, const StrengthLevel& level, StrengthRandom& random) {
    uint32_t maxDepth = engine.maxDepth;
    uint64_t nodeLimit = engine.nodeLimit;
    if (level.depth < engine.maxDepth) engine.maxDepth = level.depth;
    if (nodeLimit == 0 || level.nodes < nodeLimit) engine.nodeLimit = level.nodes;
    int score = searchPosition(engine, &list);
    // Only a search that ran to its depth or its nodes has chosen; one that
    // the clock or a command stopped plays what it found.
    bool finished = !engine.stopRequested || engine.nodeCount >= engine.nodeLimit;
    bool decided = score > MateBound || score < -MateBound;
    if (finished && !decided && list.count > 1 && level.margin > 0)
        score = chooseMove(engine, list, level, random, score, nodeLimit);
    engine.maxDepth = maxDepth;
    engine.nodeLimit = nodeLimit;
    return score;
}
