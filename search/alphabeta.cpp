// The inner nodes: principal-variation alpha-beta with the transposition
// table, internal iterative deepening, null move, futility pruning near the
// leaves and the check, mate-threat, single-reply and pawn-push extensions.
#include "board/movelist.h"
#include "movegen/movegen.h"
#include "search/internal.h"
#include "search/search.h"

using namespace search_detail;

namespace {

constexpr int HashMoveScore = 100000000;
// Null-move depth: the move's own ply plus a reduction of 3 deep, 2 shallow.
constexpr int DeepNullDepth = 6;
// Futility margins by remaining depth (index 1 and 2).
constexpr int FutilityMargin[3] = {0, 200, 500};

// A side with only king and pawns risks zugzwang, so it gets no null move.
int piecesOtherThanPawns(const Board& board, int colour) {
    return int(board.pieceCount[colour]) - board.codeCount[makePiece(colour, Pawn)];
}

bool bothSidesHavePieces(const Board& board) {
    return piecesOtherThanPawns(board, White) > 1 && piecesOtherThanPawns(board, Black) > 1;
}

// Sets repeated when the position stands earlier in the game or the line.
bool isDrawn(SearchEngine& engine, bool& repeated) {
    repeated = false;
    if (noMatingMaterial(engine) || fiftyMoveRule(engine)) return true;
    // Near the root a repetition may be the engine's way out, so it is searched.
    unsigned repetitions = repetitionCount(engine);
    repeated = repetitions == 2;
    return repetitions > 2 || (repetitions == 2 && engine.ply > 2);
}

// The null move: the opponent moves twice. Returns the score seen from
// this side, searched with a reduced depth and a null window at beta.
int nullMoveScore(SearchEngine& engine, int depth, int beta) {
    Board& board = engine.searchBoard;
    board.sideToMove ^= 1;
    uint8_t epSquare = board.epSquare;
    board.epSquare = NoSquare;
    ++engine.nullMoveNesting;
    int nullDepth = depth > DeepNullDepth ? depth - 4 : depth - 3;
    if (nullDepth > 0) prefetchTransTable(engine);
    int value = -alphaBeta(engine, nullDepth, -beta, -beta + 1, false);
    --engine.nullMoveNesting;
    board.epSquare = epSquare;
    board.sideToMove ^= 1;
    return value;
}

void generateScored(SearchEngine& engine, MoveList& list) {
    generateMoves(engine.searchBoard, &list, AllPieceTypes, GenAll, engine.inCheck[engine.ply]);
    scoreMoves(engine, list);
}

// Pushes to the seventh or eighth rank (of either colour) are extended; the
// total is held to one ply near the root and halved deeper.
int moveExtension(const Move& move, int extensions, int depth, uint32_t ply) {
    int e = extensions;
    int rank = rankOf(move.to);
    if (pieceType(move.movingPiece) == Pawn && (rank <= 1 || rank >= 6)) ++e;
    if (e == 0) return 0;
    if (int(ply) < 2 * depth) return e < 1 ? e : 1;
    return e / 2;
}

// A quiet frontier move that cannot lift the material near best is skipped.
bool futile(SearchEngine& engine, int depth, int best, bool check, bool singleReply, int extension) {
    if (!engine.futilityPruning || extension != 0 || engine.ply <= 2 || depth > 2 || check || best > MateBound ||
        singleReply || !bothSidesHavePieces(engine.searchBoard))
        return false;
    int margin = -materialBalance(engine) + FutilityMargin[depth];
    return margin < best;
}

}  // namespace

int alphaBeta(SearchEngine& engine, int depth, int alpha, int beta, bool allowNull) {
    Board& board = engine.searchBoard;
    // Horizon: leaves go to the quiescence search, and nothing is searched
    // below the deepest ply the per-ply arrays hold.
    if (engine.ply <= DeepestPly) engine.pvTable[engine.ply].length = engine.ply;
    if (depth <= 0) return quiesce(engine, alpha, beta);
    if (engine.ply > DeepestPly) return alpha;

    // Draws come before the count, so a repetition costs no node; then the
    // stop test, which may end the search here.
    bool repeated;
    if (isDrawn(engine, repeated)) return 0;
    ++engine.nodeCount;
    if (timeUp(engine)) return alpha;

    // Endgame tables, then the rules: a known verdict ends the node or
    // narrows its window.
    int verdict;
    if (probeTablebases(engine, depth, verdict)) return verdict;
    if (applyRecognizer(engine, alpha, beta, verdict)) return verdict;

    // Transposition table: a deep enough entry ends the node or narrows the
    // window; its move is tried first in any case.
    int hashScore = alpha;
    Move hashMove{};
    bool singleReply = false;
    int kind = probeTransTable(engine, depth, &hashScore, &hashMove, &singleReply);
    // A position met before may be one move from a third occurrence that the
    // stored score, found with another history, never saw: search it.
    if (repeated && kind != NoBound) kind = TooShallow;
    switch (kind) {
    case ExactScore:
        if (hashScore <= alpha || hashScore >= beta) return hashScore;
        if (pvMayChange(engine)) updatePv(engine, hashMove);
        return hashScore;
    case LowerBound:
        if (hashScore >= beta) return hashScore;
        if (hashScore > alpha) alpha = hashScore;
        break;
    case UpperBound:
        if (hashScore <= alpha) return hashScore;
        if (hashScore < beta) beta = hashScore;
        break;
    case NoBound:
        // Internal iterative deepening: the shallow searches leave killers,
        // history counters and table entries below that order this node.
        if (allowNull && engine.nullMoveNesting == 0 && engine.useIID) {
            if (alphaBeta(engine, depth - 2, alpha, beta, true) < alpha)
                alphaBeta(engine, depth - 2, -MateValue, alpha + 1, true);
        }
        break;
    default: break;
    }

    // Extensions and the null move: a side in check searches one ply deeper;
    // otherwise passing the move shows whether the node is far above beta,
    // or whether a mate threat deserves the extra ply.
    int extensions = 0;
    if (engine.inCheck[engine.ply]) {
        extensions = 1;
    } else if (depth != 1 && allowNull && piecesOtherThanPawns(board, board.sideToMove) > 2) {
        int value = nullMoveScore(engine, depth, beta);
        if (value >= beta) return beta;
        if (value < -MateBound) extensions = 1;
    }

    // Move list: the hash move alone first, since it often cuts off at once;
    // the full list is generated only when it does not.
    MoveList list;
    bool hashOnly = false;
    if (isLegalMove(board, hashMove)) {
        list.count = 1;
        list.moves[0] = hashMove;
        list.moves[0].score = HashMoveScore;
        hashOnly = true;
    } else {
        generateScored(engine, list);
        if (list.count == 1) singleReply = true;
    }
    if (singleReply) ++extensions;
    if (list.count == 0) return engine.inCheck[engine.ply] ? int(engine.ply) - MateValue : 0;

    // Principal variation search: the first move with the full window, the
    // others with a null window and a re-search when they land inside it.
    int best = alpha;
    int bestIndex = -1;
    for (uint32_t i = 0; i < list.count; ++i) {
        // The first move has not cut off, so the others will most likely
        // all be searched: their table buckets are fetched together now.
        if (i == 1 && depth > 1)
            for (uint32_t j = 1; j < list.count; ++j) prefetchAfterMove(engine, list.moves[j]);
        selectBest(list, int(i));
        Move& move = list.moves[i];
        int extension = moveExtension(move, extensions, depth, engine.ply);
        searchMake(engine, move);
        if (depth - 1 + extension > 0) prefetchTransTable(engine);
        bool check = givesCheck(engine, move);
        engine.inCheck[engine.ply] = check;
        if (futile(engine, depth, best, check, singleReply, extension)) {
            searchUnmake(engine, move);
            continue;
        }
        int childDepth = depth - 1 + extension;
        int value;
        if (i == 0) {
            value = -alphaBeta(engine, childDepth, -beta, -best, true);
        } else {
            value = -alphaBeta(engine, childDepth, -best - 1, -best, true);
            if (best < value && value < beta) value = -alphaBeta(engine, childDepth, -beta, -value, true);
        }
        searchUnmake(engine, move);

        if (value >= beta) {
            rememberGoodMove(engine, move, depth);
            storeTransTable(engine, depth, LowerBound, value, &move, singleReply);
            return beta;
        }
        if (value > best) {
            bestIndex = int(i);
            if (pvMayChange(engine)) updatePv(engine, move);
            best = value;
        }
        if (i == 0 && hashOnly && !singleReply) {
            // The hash move did not cut off: now the rest of the moves.
            Move searched = hashMove;
            generateScored(engine, list);
            int j = findMove(list, searched);
            if (j == -1) {
                printEngineMessage(engine.output, "# Yikes! Hash table move not in move list! Bug?\n");
            } else {
                swapWithFirst(list, j);
            }
        }
    }

    // Result: what the table, the killers and the history learn from it.
    if (best == alpha) {
        storeTransTable(engine, depth, UpperBound, alpha, nullptr, singleReply);
        return alpha;
    }
    rememberGoodMove(engine, list.moves[bestIndex], depth);
    storeTransTable(engine, depth, ExactScore, best, &list.moves[bestIndex], singleReply);
    return best;
}
