// Static exchange evaluation: the material balance of a capture sequence on
// one square, each side recapturing with its cheapest piece while that pays.
// Attackers are gathered cheapest kind first (pawns, knights, sliders,
// kings), with early answers wherever the first capture already decides the
// outcome; pieces behind a slider join once the slider has captured.
#include "search/search.h"

#include "board/bitboard.h"
#include "movegen/movegen.h"

namespace {

constexpr int32_t ExchangeValue[8] = {0, 10000, 900, 500, 300, 300, 100, 0};
constexpr int32_t PromotionGain = 800;
constexpr int32_t PromotedValue = 900;
static_assert(ExchangeValue[Queen] - ExchangeValue[Pawn] == PromotionGain, "promotion turns a pawn into a queen");

struct Attackers {
    uint32_t count;
    uint8_t squares[68];
};

// Only the counts of the attacker lists get a start value: every square is
// written before it is read, and clearing them showed in the profile.
struct Exchange {
    Exchange(const Board& b, int f, int t, int colour, int32_t firstGain)
        : board(b), from(f), to(t), moverColour(colour), gain(firstGain) {
        side[White].count = 0;
        side[Black].count = 0;
    }
    const Board& board;
    int from;
    int to;
    int moverColour;
    int32_t gain;  // first capture alone, for the early answers
    Attackers side[2];
};

int typeOn(const Board& board, int square) { return pieceType(board.squares[square]); }

void add(Exchange& x, int square) {
    Attackers& list = x.side[pieceColour(x.board.squares[square])];
    if (square != x.from && list.count < 68) list.squares[list.count++] = uint8_t(square);
}

void addPawns(Exchange& x) {
    const Board& b = x.board;
    for (uint8_t d : {SW, SE})
        if (b.squares[Neighbour[x.to][d]] == makePiece(White, Pawn)) add(x, Neighbour[x.to][d]);
    for (uint8_t d : {NW, NE})
        if (b.squares[Neighbour[x.to][d]] == makePiece(Black, Pawn)) add(x, Neighbour[x.to][d]);
}

// Returns false with *result set when a defending knight settles it.
bool addKnights(Exchange& x, int32_t* result) {
    const Board& b = x.board;
    const int otherColour = 1 - squareColour(x.to);
    const int knightsOnOtherColour =
        b.colourCount[makePiece(White, Knight)][otherColour] + b.colourCount[makePiece(Black, Knight)][otherColour];
    if (knightsOnOtherColour == 0) return true;
    // Lowest square first: the ascending order of the knight targets.
    Bitboard knights = (b.pieceBits[makePiece(White, Knight)] | b.pieceBits[makePiece(Black, Knight)]) &
                       KnightMask[x.to] & ~squareBit(x.from);
    while (knights != 0) {
        const int s = takeLowest(knights);
        if (x.gain < -300 && pieceColour(b.squares[s]) != x.moverColour) {
            *result = x.gain + 150;
            return false;
        }
        add(x, s);
    }
    return true;
}

bool pawnAttacksFrom(const Board& b, int square, int to, uint8_t direction) {
    int code = b.squares[square];
    if (pieceType(code) != Pawn || Neighbour[to][direction] != square) return false;
    return pieceColour(code) == Black ? (direction == NW || direction == NE) : (direction == SW || direction == SE);
}

// Walks one line from `to`; returns false with *result set on an early answer.
bool scanLine(Exchange& x, uint8_t d, int32_t* result) {
    const Board& b = x.board;
    const bool diagonal = IsDiagonal[d];
    // The moving piece has left `from`, so the scan looks through it.
    const Bitboard occupied = b.occupied & ~squareBit(x.from);
    for (int s = firstOccupied(occupied, x.to, d); s != NoSquare; s = firstOccupied(occupied, s, d)) {
        int type = typeOn(b, s);
        if (type == Pawn) {
            // A pawn guarding `to` diagonally may have a bishop or queen behind it.
            if (diagonal && pawnAttacksFrom(b, s, x.to, d)) continue;
            return true;
        }
        if (type == King || type == Knight) return true;
        if ((type == Rook && diagonal) || (type == Bishop && !diagonal)) return true;
        bool opponent = pieceColour(b.squares[s]) != x.moverColour;
        if (opponent && type == Bishop && x.gain < -300) {
            *result = x.gain + 150;
            return false;
        }
        if (opponent && type == Rook && x.gain < -500) {
            *result = x.gain + 250;
            return false;
        }
        add(x, s);
        return true;
    }
    return true;
}

// The directions in the order rank, file, rank + file diagonal, the other
// diagonal. A ray is scanned only when a queen or a slider of its kind,
// other than the moving piece, stands somewhere on it: without one the
// scan could neither add an attacker nor answer early, so skipping it
// changes nothing.
bool addSliders(Exchange& x, int32_t* result) {
    const Board& b = x.board;
    const Bitboard others = ~squareBit(x.from);
    const Bitboard queens = b.pieceBits[makePiece(White, Queen)] | b.pieceBits[makePiece(Black, Queen)];
    const Bitboard straight =
        (queens | b.pieceBits[makePiece(White, Rook)] | b.pieceBits[makePiece(Black, Rook)]) & others;
    const Bitboard diagonal =
        (queens | b.pieceBits[makePiece(White, Bishop)] | b.pieceBits[makePiece(Black, Bishop)]) & others;
    const auto& rays = RayMask[x.to];
    auto scanIf = [&](Bitboard sliders, uint8_t d) { return sliders == 0 || scanLine(x, d, result); };
    return scanIf(rays[W] & straight, W) && scanIf(rays[E] & straight, E) && scanIf(rays[N] & straight, N) &&
           scanIf(rays[S] & straight, S) && scanIf(rays[NW] & diagonal, NW) && scanIf(rays[SE] & diagonal, SE) &&
           scanIf(rays[NE] & diagonal, NE) && scanIf(rays[SW] & diagonal, SW);
}

void addKing(Exchange& x) {
    const int white = x.board.pieceList[White][0], black = x.board.pieceList[Black][0];
    const bool whiteNear = squareDistance(white, x.to) <= 1, blackNear = squareDistance(black, x.to) <= 1;
    if (whiteNear != blackNear) add(x, whiteNear ? white : black);
}

int cheapestAttacker(const Exchange& x, const Attackers& list) {
    int best = 0;
    for (uint32_t i = 1; i < list.count && typeOn(x.board, list.squares[best]) != Pawn; ++i)
        if (ExchangeValue[typeOn(x.board, list.squares[i])] < ExchangeValue[typeOn(x.board, list.squares[best])])
            best = int(i);
    return best;
}

// After a slider captured, the next piece on its line can follow it.
void addXray(Exchange& x, int square) {
    const Board& b = x.board;
    const uint8_t d = DirectionBetween[x.to][square];
    const int s = firstOccupied(b.occupied, square, d);
    if (s == NoSquare) return;
    const int type = typeOn(b, s);
    if (type == Queen || (type == Rook && !IsDiagonal[d]) || (type == Bishop && IsDiagonal[d])) add(x, s);
}

int32_t resolve(Exchange& x, int moverType, int32_t captured) {
    const bool promotionRank = rankOf(x.to) == 0 || rankOf(x.to) == 7;
    int32_t gains[32];
    int32_t onTo = ExchangeValue[moverType];
    gains[0] = captured;
    if (promotionRank && moverType == Pawn) {
        gains[0] += PromotionGain;
        onTo = PromotedValue;
    }
    int n = 1, side = x.moverColour;
    while (n < 32) {
        side = 1 - side;
        Attackers& list = x.side[side];
        if (list.count == 0) break;
        const int index = cheapestAttacker(x, list);
        const int square = list.squares[index];
        const int type = typeOn(x.board, square);
        gains[n] = onTo - gains[n - 1];
        ++n;
        onTo = ExchangeValue[type];
        if (promotionRank && type == Pawn) {
            gains[n - 1] += PromotionGain;
            onTo = PromotedValue;
        }
        list.squares[index] = list.squares[--list.count];
        if (type == Queen || type == Rook || type == Bishop) addXray(x, square);
    }
    for (int i = n - 1; i >= 1; --i)
        if (gains[i] > -gains[i - 1]) gains[i - 1] = -gains[i];
    return gains[0];
}

// Whether the opponent has anything that could take back on `to`, with a
// margin: a slider anywhere on a line from `to` counts, blocked or not.
// Without one there is no recapture and no early answer, so the exchange
// is the first capture alone.
bool mayRecapture(const Board& b, int to, int opponent) {
    const int pawn = makePiece(opponent, Pawn);
    const uint8_t left = opponent == Black ? NW : SW, right = opponent == Black ? NE : SE;
    if (b.squares[Neighbour[to][left]] == pawn || b.squares[Neighbour[to][right]] == pawn) return true;
    if (squareDistance(b.pieceList[opponent][0], to) <= 1) return true;
    if (b.pieceBits[makePiece(opponent, Knight)] & KnightMask[to]) return true;
    const auto& rays = RayMask[to];
    const Bitboard queens = b.pieceBits[makePiece(opponent, Queen)];
    const Bitboard straight = queens | b.pieceBits[makePiece(opponent, Rook)];
    const Bitboard diagonal = queens | b.pieceBits[makePiece(opponent, Bishop)];
    return ((rays[W] | rays[E] | rays[N] | rays[S]) & straight) != 0 ||
           ((rays[NW] | rays[NE] | rays[SW] | rays[SE]) & diagonal) != 0;
}

}  // namespace

int staticExchange(SearchEngine& engine, int from, int to) {
    const Board& board = engine.searchBoard;
    const int mover = board.squares[from];
    const int moverType = pieceType(mover);
    const int32_t captured = ExchangeValue[typeOn(board, to)];
    if (moverType == King) return captured;

    Exchange x(board, from, to, pieceColour(mover), captured - ExchangeValue[moverType]);
    // Winning more than a minor piece outright: no recapture can undo it.
    if (x.gain > 300 && moverType != Rook) return x.gain;
    if (!mayRecapture(board, to, 1 - x.moverColour)) {
        const bool promotes = moverType == Pawn && (rankOf(to) == 0 || rankOf(to) == 7);
        return captured + (promotes ? PromotionGain : 0);
    }

    addPawns(x);
    if (x.gain < -100 && x.side[1 - x.moverColour].count > 0) return x.gain;
    int32_t result = 0;
    if (!addKnights(x, &result) || !addSliders(x, &result)) return result;
    addKing(x);
    return resolve(x, moverType, captured);
}
