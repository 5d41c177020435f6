// The bridge to Fathom: the Board as the library's bitboards, its answers
// as this engine's scores and moves, and the count of table files a path
// holds, which the library does not tell.
#include "endgame/tablebase.h"

#include "board/movelist.h"

#ifdef TAVRIK_HAVE_FATHOM
#include <dirent.h>
#include <tbprobe.h>

#include <cstring>
#include <string>

namespace {

// The WDL files of one folder; a folder that cannot be read holds none.
uint32_t countTableFiles(const std::string& folder) {
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr) return 0;
    uint32_t count = 0;
    constexpr const char* Suffix = ".rtbw";
    const size_t suffixLength = strlen(Suffix);
    while (const dirent* entry = readdir(directory)) {
        size_t length = strlen(entry->d_name);
        if (length > suffixLength && strcmp(entry->d_name + length - suffixLength, Suffix) == 0) ++count;
    }
    closedir(directory);
    return count;
}

uint32_t countTableFilesOnPath(const char* path) {
    uint32_t count = 0;
    std::string folder;
    for (const char* c = path;; ++c) {
        if (*c == ':' || *c == 0) {
            if (!folder.empty()) count += countTableFiles(folder);
            folder.clear();
            if (*c == 0) break;
        } else {
            folder += *c;
        }
    }
    return count;
}

// What the library holds, and whether the engine may probe it: the library
// cannot be loaded again once it has freed its tables, so it never frees
// them, and an empty path only stops the probes.
uint32_t loadedPieces = 0;
std::string loadedPath;
TablebaseSet loadedSet{0, 0};

struct FathomPosition {
    uint64_t white, black, kings, queens, rooks, bishops, knights, pawns;
    unsigned ep;
    bool whiteToMove;
};

FathomPosition fathomPosition(const Board& board) {
    FathomPosition p;
    p.white = board.colourBits[White];
    p.black = board.colourBits[Black];
    auto both = [&board](int type) {
        return board.pieceBits[makePiece(White, type)] | board.pieceBits[makePiece(Black, type)];
    };
    p.kings = both(King);
    p.queens = both(Queen);
    p.rooks = both(Rook);
    p.bishops = both(Bishop);
    p.knights = both(Knight);
    p.pawns = both(Pawn);
    // The library's "no square" is 0: a1 is never an en-passant square.
    p.ep = board.epSquare < 64 ? board.epSquare : 0;
    p.whiteToMove = board.sideToMove == White;
    return p;
}

bool probeable(const Board& board) {
    return loadedPieces != 0 && totalPieces(board) <= loadedPieces && board.castlingRights == 0;
}

// The library's promotion codes are queen 1 to knight 4, in this engine's
// type order from the queen on.
int promotionType(unsigned promotes) { return promotes == TB_PROMOTES_NONE ? Empty : int(Queen + promotes - 1); }

int findResultMove(const MoveList& list, unsigned result) {
    int from = int(TB_GET_FROM(result)), to = int(TB_GET_TO(result));
    int promotion = promotionType(TB_GET_PROMOTES(result));
    for (uint32_t i = 0; i < list.count; ++i) {
        const Move& move = list.moves[i];
        if (move.from == from && move.to == to && move.promotion == promotion) return int(i);
    }
    return -1;
}

// Higher is better for the side to move: the result first, then within a
// win the shorter way to the next zeroing move, within a loss the longer.
int64_t resultRank(unsigned result) {
    int64_t wdl = int64_t(TB_GET_WDL(result));
    int64_t dtz = int64_t(TB_GET_DTZ(result));
    int64_t within = wdl > TB_DRAW ? -dtz : wdl < TB_DRAW ? dtz : 0;
    return wdl * 4096 + within;
}

}  // namespace

bool tablebasesCompiled() { return true; }

TablebaseSet loadTablebases(const char* path) {
    if (path == nullptr || *path == 0) {
        loadedPieces = 0;
        return TablebaseSet{0, 0};
    }
    if (loadedPath != path) {
        // A new path replaces the tables the library holds.
        bool loaded = tb_init(path);
        uint32_t largest = loaded ? TB_LARGEST : 0;
        loadedSet = TablebaseSet{largest != 0 ? countTableFilesOnPath(path) : 0, largest};
        loadedPath = path;
    }
    loadedPieces = loadedSet.largestPieces;
    return loadedSet;
}

bool probeWdl(const Board& board, int& wdl) {
    if (!probeable(board) || board.halfMoveClock != 0) return false;
    FathomPosition p = fathomPosition(board);
    unsigned result = tb_probe_wdl(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights, p.pawns, 0, 0,
                                   p.ep, p.whiteToMove);
    if (result == TB_RESULT_FAILED) return false;
    wdl = int(result) - int(TB_DRAW);
    return true;
}

bool chooseTablebaseMove(const Board& board, MoveList& list, int& score) {
    if (!probeable(board) || list.count == 0) return false;
    FathomPosition p = fathomPosition(board);
    unsigned results[TB_MAX_MOVES];
    unsigned answer = tb_probe_root(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights, p.pawns,
                                    board.halfMoveClock, 0, p.ep, p.whiteToMove, results);
    if (answer == TB_RESULT_FAILED || answer == TB_RESULT_CHECKMATE || answer == TB_RESULT_STALEMATE) return false;
    int best = -1;
    int64_t bestRank = 0;
    unsigned bestWdl = TB_DRAW;
    uint32_t found = 0;
    for (unsigned i = 0; i < TB_MAX_MOVES && results[i] != TB_RESULT_FAILED; ++i) {
        int index = findResultMove(list, results[i]);
        if (index < 0) continue;  // a move the caller left out
        ++found;
        int64_t rank = resultRank(results[i]);
        if (best < 0 || rank > bestRank) {
            best = index;
            bestRank = rank;
            bestWdl = TB_GET_WDL(results[i]);
        }
    }
    // Every move the caller gave must have its answer, or the choice is not
    // the tables' choice among them.
    if (best < 0 || found != list.count) return false;
    moveToFront(list, best);
    score = bestWdl == TB_WIN ? TablebaseWin : bestWdl == TB_LOSS ? -TablebaseWin : 0;
    return true;
}

#else

bool tablebasesCompiled() { return false; }

TablebaseSet loadTablebases(const char*) { return TablebaseSet{0, 0}; }

bool probeWdl(const Board&, int&) { return false; }

bool chooseTablebaseMove(const Board&, MoveList&, int&) { return false; }

#endif
