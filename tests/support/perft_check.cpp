/*
 * Counts the leaves of the legal move tree while testing move generation, making and unmaking
 * against each other. The recursive walk generates a node's moves, has them cross-checked before
 * any is played, then makes, descends and unmakes one after the other. The first failure is kept
 * in the shared Walk state, which ends the loops at all levels. The mirroring functions are
 * separate and work on text alone.
 */
#include "tests/support/perft_check.h"

#include <cctype>
#include <sstream>

#include "movegen/movegen.h"
#include "tests/support/board_compare.h"
#include "tests/support/move_text.h"

namespace perftcheck {

namespace {

bool isCapture(const Move& move) {
    // En passant is generated onto an empty square.
    return move.capturedPiece != Empty || (pieceType(move.movingPiece) == Pawn && fileOf(move.from) != fileOf(move.to));
}

// The space after the last move is needed: the captures-only message puts "instead of" straight
// after this text.
std::string listText(const MoveList& list) {
    std::string text;
    for (uint32_t i = 0; i < list.count; ++i) text += movetest::coordinateText(list.moves[i]) + " ";
    return text;
}

// Compares order, squares and promotion; other Move fields, such as the captured piece, are not
// seen here.
bool sameMoves(const MoveList& a, const MoveList& b) { return listText(a) == listText(b); }

// The checks of one node that do not need a move made; empty when all pass.
std::string checkGeneration(Board& board, const MoveList& all) {
    Board before;
    initBoard(before);
    copyPosition(before, board);
    MoveList captures, unchecked;
    generateMoves(board, &captures, AllPieceTypes, GenCaptures, true);
    // The king-step and en-passant tests edit squares and put them back.
    if (!samePosition(before, board) || !boardIsConsistent(board)) return "generation changed the position";
    MoveList expected;
    expected.count = 0;
    for (uint32_t i = 0; i < all.count; ++i)
        if (isCapture(all.moves[i])) expected.moves[expected.count++] = all.moves[i];
    if (!sameMoves(expected, captures))
        return "captures-only gives " + listText(captures) + "instead of " + listText(expected);
    if (!isInCheck(board)) {
        generateMoves(board, &unchecked, AllPieceTypes, GenAll, false);
        if (!sameMoves(all, unchecked)) return "generation without the check test differs";
    }
    for (uint32_t i = 0; i < all.count; ++i) {
        Move copy = all.moves[i];
        if (!isLegalMove(board, copy)) return "isLegalMove refuses " + movetest::coordinateText(copy);
    }
    return {};
}

struct Walk {
    std::string path;
    std::string failure;
};

// Depth 0 counts as one leaf and gets no checks. After a failure the count is partial, and the
// board may be left with the moves of the path still made.
uint64_t walk(Board& board, unsigned depth, Walk& state) {
    if (depth == 0) return 1;
    MoveList list;
    generateMoves(board, &list, AllPieceTypes, GenAll, true);
    state.failure = checkGeneration(board, list);
    if (!state.failure.empty()) return 0;
    Board saved;
    initBoard(saved);
    copyPosition(saved, board);
    uint64_t leaves = 0;
    for (uint32_t i = 0; i < list.count && state.failure.empty(); ++i) {
        Move& move = list.moves[i];
        // Taken before the move is made, so that messages name it as it was generated.
        const std::string text = movetest::coordinateText(move);
        makeMove(board, move);
        if (!boardIsConsistent(board)) state.failure = "inconsistent after making " + text;
        if (state.failure.empty()) leaves += walk(board, depth - 1, state);
        if (!state.failure.empty()) {
            // The path grows at the front as the recursion unwinds: "e7e5 " from the inner level
            // becomes "e2e4 e7e5 " one level up.
            state.path = text + " " + state.path;
            return leaves;
        }
        unmakeMove(board, move);
        if (!boardIsConsistent(board)) state.failure = "inconsistent after unmaking " + text;
        ::testing::AssertionResult same = samePosition(saved, board);
        // A consistency failure found just above is kept, not overwritten by the comparison.
        if (state.failure.empty() && !same) state.failure = "unmaking " + text + " differs: " + same.message();
    }
    return leaves;
}

}  // namespace

CheckedPerft checkedPerft(Board& board, unsigned depth) {
    Walk state;
    const uint64_t leaves = walk(board, depth, state);
    if (state.failure.empty()) return {leaves, {}};
    return {leaves, state.failure + " (after: " + state.path + ")"};
}

std::string mirrorFen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling, ep, rest;
    in >> placement >> side >> castling >> ep;
    // The rest keeps its leading space, which is why nothing is put between ep and rest at the
    // end.
    std::getline(in, rest);
    std::string ranks[8], mirrored;
    int rank = 0;
    for (char c : placement) {
        if (c == '/')
            ++rank;
        else if (rank < 8)
            ranks[rank] += char(std::isupper(c) ? std::tolower(c) : std::toupper(c));
    }
    for (int r = 7; r >= 0; --r) mirrored += ranks[r] + (r > 0 ? "/" : "");
    std::string swappedCastling;
    // Case is swapped in place, so "KQkq" becomes "kqKQ"; the letters are not put back in the
    // usual order.
    for (char c : castling) swappedCastling += c == '-' ? c : char(std::isupper(c) ? std::tolower(c) : std::toupper(c));
    // Ranks are reflected by character arithmetic: '3' gives '6'. A "-" has length 1 and stays.
    if (ep.size() == 2) ep[1] = char('1' + '8' - ep[1]);
    return mirrored + " " + (side == "w" ? "b" : "w") + " " + swappedCastling + " " + ep + rest;
}

// Needs at least four characters; the files and a promotion letter are kept.
std::string mirrorMove(const std::string& move) {
    std::string mirrored = move;
    mirrored[1] = char('1' + '8' - move[1]);
    mirrored[3] = char('1' + '8' - move[3]);
    return mirrored;
}

}  // namespace perftcheck
