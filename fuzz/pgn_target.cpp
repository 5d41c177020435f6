// The PGN reader behind makebook's .pgn books, on any bytes as a PGN file.
// The reader is fed in pieces of any size, so the same bytes fed whole and
// fed in small pieces must give the same games and the same messages. Every
// game handed on must be numbered after the one before it, hold each
// position at most once and no more than the book serves, and come from a
// Board that is consistent and legal where the game stands.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bookbuild/pgnreader.h"
#include "fuzz/support.h"
#include "movegen/movegen.h"

namespace {

struct GameSeen {
    uint32_t number;
    std::vector<uint64_t> positions;
    bool operator==(const GameSeen& other) const { return number == other.number && positions == other.positions; }
};

struct Collected {
    const PgnReader* reader;
    std::vector<GameSeen> games;
};

void collect(void* context, const PgnGame& game) {
    Collected& collected = *static_cast<Collected*>(context);
    const Board& board = collected.reader->board;
    fuzz::check(boardIsConsistent(board), "a game was handed on from an inconsistent Board");
    int mover = board.sideToMove;
    fuzz::check(attackersOf(board, mover, board.pieceList[mover ^ 1][0], nullptr) == 0,
                "a game was handed on from a position where the side that moved is in check", fuzz::fenOf(board));
    fuzz::check(game.count <= sizeof game.positions / sizeof game.positions[0], "a game holds too many positions");
    fuzz::check(collected.games.empty() || game.number > collected.games.back().number,
                "games are not handed on in file order");
    GameSeen seen{game.number, {}};
    for (uint32_t i = 0; i < game.count; ++i) {
        uint64_t position = uint64_t(game.positions[i].bookKey) << 32 | game.positions[i].checkKey;
        for (uint64_t earlier : seen.positions) fuzz::check(earlier != position, "a game holds a position twice");
        seen.positions.push_back(position);
    }
    collected.games.push_back(seen);
}

// The games and messages of one reading, fed in pieces of the given sizes
// in turn (all of it at once when there are none).
std::vector<GameSeen> readGames(const char* text, size_t size, const std::vector<size_t>& pieces, std::string& said) {
    std::unique_ptr<PgnReader> reader(new PgnReader{});
    Collected collected{reader.get(), {}};
    Output output{};
    StdoutCapture capture(fuzz::captureFile());
    startPgn(*reader, collect, &collected, output);
    if (pieces.empty()) {
        feedPgn(*reader, text, size);
    } else {
        for (size_t at = 0, turn = 0; at < size; ++turn) {
            size_t piece = std::min(pieces[turn % pieces.size()], size - at);
            feedPgn(*reader, text + at, piece);
            at += piece;
        }
    }
    finishPgn(*reader);
    said = capture.finish();
    return collected.games;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpProcess();
    const char* text = reinterpret_cast<const char*>(data);
    std::string wholeSaid, piecesSaid;
    std::vector<GameSeen> whole = readGames(text, size, {}, wholeSaid);
    std::vector<GameSeen> inPieces = readGames(text, size, {1, 2, 3, 5, 8, 13, 1, 1}, piecesSaid);
    fuzz::check(whole == inPieces, "fed in pieces, the reader finds other games");
    fuzz::check(wholeSaid == piecesSaid, "fed in pieces, the reader says other things", wholeSaid + "|" + piecesSaid);
    return 0;
}
