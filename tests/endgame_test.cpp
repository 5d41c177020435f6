// Endgame verdicts: worked positions for each rule, and the symmetries the
// rules promise (colour flip always, left-right mirror as well).

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "board/board.h"
#include "notation/notation.h"
#include "endgame/endgame.h"

namespace {

struct VerdictCase {
    const char* fen;
    // The score is for the side to move. The same win is 16 * 520 + 2 = 8322 for the strong side
    // and 16 * -520 + 3 = -8317 for the defender. A bare 2 or 3 is a bound at score 0: at least,
    // or at most, a draw. 0 leaves the position unjudged.
    RecognizerResult expected;
    const char* what;
};

// 16 * score + kind: 8322 is "at least +520", -8317 "at most -520".
const VerdictCase VerdictCases[] = {
    {"8/8/8/4k3/8/8/8/4K3 w - -", 1, "bare kings"},
    {"8/8/8/4k3/8/8/8/4KN2 w - -", 1, "a lone knight"},
    {"8/8/8/4k3/8/8/8/3QK3 w - -", 0, "a lone queen is left to the search"},
    // King and pawn against king.
    {"8/8/8/3P4/8/3k4/8/3K4 w - -", 8322, "defender behind the pawn, strong side to move"},
    {"8/8/8/3P4/8/3k4/8/3K4 b - -", -8317, "defender behind the pawn, defender to move"},
    {"3k4/8/3K4/8/3p4/8/8/8 b - -", 8322, "the same for Black's pawn"},
    {"8/8/8/3P4/7k/8/8/K7 w - -", 8322, "defender one rank behind cannot catch the pawn"},
    {"8/8/8/3P4/7k/8/8/K7 b - -", 1, "one rank behind with the move it catches the pawn"},
    {"8/k7/8/8/P7/8/8/1K6 w - -", 1, "rook pawn, defender on its file"},
    {"8/8/3k4/8/2P5/8/8/7K w - -", 1, "defender near the pawn, the strong king too far to save it"},
    {"8/8/3k4/8/2P5/8/8/7K b - -", 1, "defender near the pawn and to move wins it"},
    {"8/4k3/4P3/4K3/8/8/8/8 w - -", 1, "pawn on the sixth with the defender in front"},
    {"7k/8/2K5/8/3P4/8/8/8 w - -", 8242, "strong king two ranks ahead, file to the left"},
    {"7k/8/3K4/8/3P4/8/8/8 b - -", -8237, "strong king two ranks ahead, same file"},
    {"7k/8/4K3/8/3P4/8/8/8 w - -", 8242, "strong king two ranks ahead, file to the right"},
    {"7k/8/4K3/8/3P4/8/8/8 b - -", -8237, "strong king two ranks ahead, file to the right, defender to move"},
    {"8/3k4/8/3K4/3P4/8/8/8 w - -", 1, "opposition kept by the defender"},
    {"8/3k4/8/3K4/3P4/8/8/8 b - -", -8237, "defender must give way"},
    {"3k4/8/3K4/3P4/8/8/8/8 w - -", 8322, "on the fifth the pawn wins with either to move"},
    {"3k4/8/3K4/3P4/8/8/8/8 b - -", -8317, "on the fifth, defender to move"},
    // A rook pawn with the strong king two ranks ahead: the defender heads
    // for the corner and draws (these were once -8157, at most -510).
    {"8/8/5k2/7K/8/7P/8/8 b - -", 1, "h-pawn, defender on its way to h8"},
    {"8/8/2k5/K7/8/P7/8/8 b - -", 1, "the same on the a-file"},
    {"8/8/7p/8/7k/5K2/8/8 w - -", 1, "the same for Black's h-pawn"},
    {"8/8/p7/8/1k6/3K4/8/8 w - -", 1, "Black's a-pawn, the defender nearer a1"},
    {"8/8/p7/8/k7/3K4/8/8 w - -", 1, "Black's a-pawn, strong king on its file"},
    // Mating material.
    {"8/8/8/4k3/8/3B4/8/4KB2 w - -", 1, "two bishops on light squares"},
    {"7k/8/5K2/8/8/8/8/2BB4 w - -", 14082, "two bishops, defender in the corner"},
    {"7k/8/5K2/8/8/8/8/2BB4 b - -", 0, "two bishops, stalemate danger on the edge"},
    {"8/8/8/3k4/8/1K6/8/2BB4 w - -", 12882, "two bishops, defender in the centre"},
    {"8/8/8/3k4/8/1K6/8/2BB4 b - -", -12877, "two bishops, defender in the centre to move"},
    {"7k/8/8/8/8/8/8/4KNN1 w - -", 0, "two knights, waiting defender in the corner"},
    {"7k/8/8/8/8/8/8/4KNN1 b - -", 1, "two knights, defender to move"},
    {"8/8/3n4/4k3/8/8/8/2B1K3 w - -", 1, "a minor piece each"},
    {"7k/8/5K2/8/8/8/8/1NB5 w - -", 10882, "bishop and knight, defender in the bishop's corner"},
    {"7k/8/5K2/8/8/8/8/1NB5 b - -", 0, "bishop and knight, stalemate danger on the edge"},
    {"7k/8/5K2/8/8/8/8/1N1B4 w - -", 8082, "bishop and knight, defender in the wrong corner"},
    {"8/8/8/8/4k3/3N4/8/4K1B1 w - -", 0, "bishop and knight, knight next to the defender"},
    // Wrong bishop.
    {"6k1/8/8/7P/7P/8/8/4KB2 w - -", 1, "light bishop, h-pawns, defender at the queening square"},
    {"6k1/8/8/7P/7P/8/8/3KB3 w - -", 0, "dark bishop covers h8"},
    {"7k/8/7P/7P/7P/8/8/4KB2 w - -", 1, "light bishop and three h-pawns"},
    {"7k/8/7P/7P/7P/7P/8/4KB2 w - -", 0, "seven pieces are never judged"},
    {"k7/8/8/8/8/7p/7p/4b2K b - -", 1, "Black's dark bishop and h-pawns, defender on h1"},
    {"k7/8/8/8/8/1p5p/8/4b2K b - -", 0, "a pawn off the rook file can still queen"},
    // Minor piece against pawn.
    {"8/8/2k5/8/5p2/8/2N5/4K3 w - -", 3, "knight against pawn, knight side to move"},
    {"8/8/2k5/8/5p2/8/2N5/4K3 b - -", 2, "knight against pawn, pawn side to move"},
    {"8/8/8/8/8/8/p7/k1K3N1 w - -", 0, "own pawn boxes the king in: a mate is possible"},
    {"8/8/8/8/8/8/p7/k1K3N1 b - -", 2, "the same with the pawn side to move"},
    // Rook against bishop, rook against knight.
    {"R6K/8/8/3b4/3k4/8/8/8 w - -", 1, "bishop guards the king in the centre"},
    {"R6K/8/8/3b4/3k4/8/8/8 b - -", 1, "the same, bishop side to move"},
    {"R5K1/8/8/8/8/2b5/1k6/8 w - -", 0, "king on b2, rook side to move"},
    {"R5K1/8/8/8/8/2b5/1k6/8 b - -", 1, "king on b2, bishop side to move"},
    {"8/7R/8/8/8/1K1b4/8/1k6 b - -", 0, "strong king close"},
    {"7R/8/8/8/8/1K6/4n3/3k4 b - -", 1, "knight beside the king on d1, out of the strong king's reach"},
    {"7R/8/8/8/8/3K4/4n3/3k4 b - -", 0, "knight on d1's side attacked by the strong king"},
    {"k7/8/1n6/8/8/8/8/4K2R w - -", 0, "king in the corner, rook side to move"},
    // Queen against pawn: pawn f2, king e2 is c2, d2 after the mirror.
    {"8/8/K7/8/8/1Q6/4kp2/8 w - -", 1, "queen king on a6"},
    {"8/8/1K6/8/8/1Q6/4kp2/8 w - -", 1, "queen king on b6"},
    {"8/8/2K5/8/8/1Q6/4kp2/8 b - -", 1, "queen king on c6"},
    {"8/3K4/8/8/8/1Q6/4kp2/8 b - -", 1, "queen king on the seventh rank"},
    {"7K/8/8/8/8/1Q6/4kp2/8 w - -", 1, "queen king on h8"},
    {"8/8/3K4/8/8/1Q6/4kp2/8 w - -", 0, "queen king on d6 arrives in time"},
    {"8/8/7K/8/8/1Q6/4kp2/8 w - -", 0, "queen king on h6 arrives in time"},
    {"K7/8/8/8/8/5p2/4k3/1Q6 w - -", 0, "the pawn is not yet on its seventh rank"},
    // Rook against pawn.
    {"7R/8/8/8/8/8/pk6/3K4 w - -", 1, "rook king on d1"},
    {"7R/8/8/8/8/8/pk1K4/8 b - -", 1, "rook king on d2"},
    {"7R/8/8/8/8/3K4/pk6/8 w - -", 1, "rook king on d3"},
    {"7R/8/8/8/2K5/8/pk6/8 w - -", 1, "rook king on c4"},
    {"7R/8/8/8/8/8/pk6/4K3 w - -", 0, "rook king on e1 is in time"},
    {"7R/8/8/8/8/1k6/p7/3K4 w - -", 0, "the pawn's king is not beside it"},
};

// Gives each test a board of its own that has been through initBoard before a position is read
// into it.
class EndgameTest : public ::testing::Test {
protected:
    void SetUp() override { initBoard(board); }
    Board board;
};

TEST_F(EndgameTest, WorkedPositions) {
    for (const VerdictCase& c : VerdictCases) {
        SCOPED_TRACE(std::string(c.fen) + " (" + c.what + ")");
        // A FEN that can't be read ends the test here, since a verdict on whatever the board then
        // holds would say nothing about the case.
        ASSERT_EQ(readFen(board, c.fen), 0);
        EXPECT_EQ(recognize(board), c.expected);
    }
}

// Two bishops mate only in a corner: with the kings the same distance
// apart, the win must score higher the nearer the defender stands to one,
// so that the search drives it there.
TEST_F(EndgameTest, TwoBishopsScoreHigherNearerTheCorner) {
    // Corner distance 0 to 3 along the long diagonal, the strong king two
    // files away, strong side to move.
    const char* const fens[] = {
        "5K1k/8/8/8/8/8/8/2BB4 w - -",
        "8/4K1k1/8/8/8/8/8/2BB4 w - -",
        "8/8/3K1k2/8/8/8/8/2BB4 w - -",
        "8/8/8/2K1k3/8/8/8/2BB4 w - -",
    };
    // Not compared for the first position, which has no predecessor; from then on it holds the
    // score one step nearer the corner.
    int previous = 0;
    for (int corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(fens[corner]);
        ASSERT_EQ(readFen(board, fens[corner]), 0);
        RecognizerResult verdict = recognize(board);
        // The scores can be compared just because each is a lower bound. A draw or an unjudged
        // position would also score low and could pass for a win further from the corner.
        ASSERT_EQ(recognizerKind(verdict), LowerBound);
        if (corner > 0) {
            // Strictly less: with equal scores the search would have no reason to prefer the
            // position nearer the corner.
            EXPECT_LT(recognizerScore(verdict), previous);
        }
        previous = recognizerScore(verdict);
    }
}

TEST(EndgameResult, KindAndScoreUnpack) {
    // Negative verdicts must be unpacked by rounding down: -8077 is 16 * -505 + 3, while plain
    // division by 16 truncates to -504.
    EXPECT_EQ(recognizerKind(-8077), 3);
    EXPECT_EQ(recognizerScore(-8077), -505);
    EXPECT_EQ(recognizerKind(8322), 2);
    EXPECT_EQ(recognizerScore(8322), 520);
    EXPECT_EQ(recognizerScore(RecogDraw), 0);
}

TEST_F(EndgameTest, ManyPiecesAreNotJudged) {
    setStartPosition(board);
    EXPECT_EQ(recognize(board), RecogUnknown);
}

// ---------------------------------------------------------------------------
// Symmetry over random placements

struct Placement {
    uint8_t code;
    uint8_t square;
};

// The first count entries of pieces are in use. Eight are enough for the largest material, BPPPP,
// which makes seven pieces with the two kings.
struct Position {
    int count;
    Placement pieces[8];
    int sideToMove;
};

// Materials the rules look at, as White's and Black's pieces beside the
// kings, with a few neighbours that must stay unjudged.
struct Material {
    // One letter for each piece, kings left out because PlacementMaker adds them. White and black
    // trade places when make is told to swap colours.
    const char* white;
    const char* black;
};

const Material Materials[] = {
    {"", ""},   {"N", ""},  {"B", ""},  {"P", ""},  {"Q", ""},   {"R", ""},    {"Q", "P"},  {"R", "P"},    {"B", "P"},
    {"N", "P"}, {"BP", ""}, {"NP", ""}, {"P", "P"}, {"BB", ""},  {"BN", ""},   {"R", "B"},  {"R", "N"},    {"NN", ""},
    {"B", "B"}, {"B", "N"}, {"N", "N"}, {"Q", "R"}, {"BPP", ""}, {"BPPP", ""}, {"NPP", ""}, {"BPPPP", ""}, {"RP", "B"},
};
// Positions in the list above, counted from 0: {"Q", "P"} is entry 6 and {"R", "P"} entry 7. An
// entry inserted before them shifts both numbers.
constexpr int QueenPawnMaterial = 6;
constexpr int RookPawnMaterial = 7;

int typeOf(char letter) {
    switch (letter) {
    case 'Q': return Queen;
    case 'R': return Rook;
    case 'B': return Bishop;
    case 'N': return Knight;
    default: return Pawn;
    }
}

// Tells whether a piece of the given colour attacks target, by looking outwards from target along
// the eight directions and then at the knight's jumps. Random placements are filtered with it, so
// an error here would let impossible positions into the symmetry test.
bool attacks(const Board& board, int colour, int target) {
    for (uint8_t d : AllDirections) {
        int s = Neighbour[target][d];
        if (s == NoSquare) continue;
        // The adjacent square is looked at on its own first, because kings and pawns reach no
        // further than that.
        int code = board.squares[s];
        if (code == makePiece(colour, King)) return true;
        // The direction runs from the target to the attacker, so it is the reverse of the pawn's
        // capture: a white pawn attacking e5 stands on d4 or f4, to the south-west or south-east.
        bool pawnDirection = colour == White ? (d == SW || d == SE) : (d == NW || d == NE);
        if (pawnDirection && code == makePiece(colour, Pawn)) return true;
        while (s != NoSquare && board.squares[s] == Empty) s = Neighbour[s][d];
        // The walk starts on the adjacent square and stops at the first piece, so a slider next to
        // the target is found and one behind another piece isn't. Here it has run off the board
        // without meeting any.
        if (s == NoSquare) continue;
        code = board.squares[s];
        int slider = IsDiagonal[d] ? Bishop : Rook;
        if (code == makePiece(colour, Queen) || code == makePiece(colour, slider)) return true;
    }
    static const int Jumps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    for (const auto& jump : Jumps) {
        // File and rank are stepped separately so that a jump over the edge is seen as such.
        // Adding to the square number would wrap round to the other side of the board.
        int f = fileOf(target) + jump[0], r = rankOf(target) + jump[1];
        if (f >= 0 && f < 8 && r >= 0 && r < 8 && board.squares[makeSquare(f, r)] == makePiece(colour, Knight))
            return true;
    }
    return false;
}

// Replaces whatever the board held, so one board can serve many positions, but it must have been
// through initBoard. A failed ASSERT_EQ leaves just this helper; the caller goes on.
void setUp(Board& board, const Position& position) {
    clearBoard(board);
    for (int i = 0; i < position.count; ++i)
        ASSERT_EQ(addPiece(board, position.pieces[i].code, position.pieces[i].square), 0);
    board.sideToMove = uint8_t(position.sideToMove);
}

// Draws random legal placements. Each draw advances the one generator, so a seed gives the same
// series of positions only while the number and order of the calls to below stay the same.
class PlacementMaker {
public:
    explicit PlacementMaker(uint32_t seed) : rng(seed) { initBoard(scratch); }
    PlacementMaker(const PlacementMaker&) = delete;

    // Gives 0 to n - 1, and n must be positive. The plain remainder keeps the series the same with
    // any standard library, which the library's distributions don't promise.
    int below(int n) { return int(rng() % uint32_t(n)); }

    // A random placement of the material, often with the pawns placed the
    // way the rules about them need (near promotion with their king beside
    // them, or on a rook file) so that those rules get to speak.
    Position make(const Material& material, bool swapColours) {
        // Draws a whole new placement until one is legal, so the material given must have a legal
        // placement or this never ends.
        for (;;) {
            Position p{};
            p.sideToMove = below(2);
            // Independent choices, each made half the time. Where both hold, the escort's square
            // replaces the one on the rook file, because it is assigned later.
            bool escort = below(2) == 0, rookFile = below(2) == 0;
            // Chosen once for the placement, so that several pawns share the same rook file, as
            // the wrong-bishop rule needs.
            int pawnFile = below(2) ? 0 : 7;
            const char* sides[2] = {material.white, material.black};
            for (int side = 0; side < 2; ++side) {
                int colour = swapColours ? side ^ 1 : side;
                // Remembers where the king is stored, because an escorted pawn drawn later moves
                // it.
                int king = p.count;
                p.pieces[p.count++] = {makePiece(colour, King), uint8_t(below(64))};
                for (const char* letter = sides[side]; *letter; ++letter) {
                    int type = typeOf(*letter);
                    int square = below(64);
                    // 1 + below(6) is 1 to 6, the second to seventh ranks, so the pawn never lands
                    // on a rank where it can't stand.
                    if (type == Pawn && rookFile) square = makeSquare(pawnFile, 1 + below(6));
                    if (type == Pawn && escort) {
                        int promotionRank = colour == White ? 7 : 0;
                        // One to three ranks short of promotion: 6, 5 or 4 for White and 1, 2 or 3
                        // for Black, counted from 0.
                        int rank = promotionRank + (colour == White ? -1 - below(3) : 1 + below(3));
                        square = makeSquare(below(8), rank);
                        // A direction that leads off the board leaves the king where it was. With
                        // several pawns, the last one to give a square on the board decides.
                        int kingSquare = Neighbour[square][AllDirections[below(8)]];
                        if (kingSquare != NoSquare) p.pieces[king].square = uint8_t(kingSquare);
                    }
                    p.pieces[p.count++] = {makePiece(colour, type), uint8_t(square)};
                }
            }
            if (isLegal(p)) return p;
        }
    }

private:
    bool isLegal(const Position& p) {
        uint64_t used = 0;
        int kings[2] = {0, 0};
        for (int i = 0; i < p.count; ++i) {
            int s = p.pieces[i].square;
            // The shift binds tighter than the &, so this tests bit s of used: two pieces on one
            // square make the placement illegal.
            if (used >> s & 1) return false;
            used |= uint64_t(1) << s;
            if (pieceType(p.pieces[i].code) == Pawn && (rankOf(s) == 0 || rankOf(s) == 7)) return false;
            if (pieceType(p.pieces[i].code) == King) kings[pieceColour(p.pieces[i].code)] = s;
        }
        if (squareDistance(kings[0], kings[1]) <= 1) return false;
        setUp(scratch, p);
        // The side that has just moved can't have left its king in check. The side to move may be
        // in check, so its king isn't tested.
        return !attacks(scratch, p.sideToMove, kings[p.sideToMove ^ 1]);
    }

    std::mt19937 rng;
    Board scratch;
};

// Exchanging the colours, the ranks and the side to move gives the same position seen by the other
// player. Verdicts are relative to the side to move, so the twin's must be equal, not negated.
Position colourFlipped(const Position& p) {
    Position q = p;
    q.sideToMove ^= 1;
    for (int i = 0; i < q.count; ++i)
        q.pieces[i] = {uint8_t(p.pieces[i].code ^ 8), uint8_t(mirrorRanks(p.pieces[i].square))};
    return q;
}

// Colours and side to move stay; a piece on the a-file goes to the h-file and so on. No castling
// rights are involved, so the two wings are equivalent.
Position leftRightMirrored(const Position& p) {
    Position q = p;
    for (int i = 0; i < q.count; ++i) q.pieces[i].square = uint8_t(mirrorFiles(q.pieces[i].square));
    return q;
}

std::string describe(const Position& p) {
    std::string text = p.sideToMove == White ? "white to move:" : "black to move:";
    for (int i = 0; i < p.count; ++i) {
        int s = p.pieces[i].square;
        text += std::string(" ") + PieceChars[p.pieces[i].code] + char('a' + fileOf(s)) + char('1' + rankOf(s));
    }
    return text;
}

TEST_F(EndgameTest, VerdictsDoNotDependOnColourOrWing) {
    constexpr int Positions = 10000;
    constexpr int MaterialCount = int(sizeof(Materials) / sizeof(Materials[0]));
    // A fixed seed keeps a failure repeatable; the trace set up for each position spells out its
    // pieces.
    PlacementMaker maker(20240611);
    Board twin;
    initBoard(twin);
    int kinds[4] = {0, 0, 0, 0};
    int tableDraws[MaterialCount] = {};
    for (int n = 0; n < Positions; ++n) {
        // Taking the materials in turn gives each of the 27 entries 370 or 371 of the 10000
        // positions, whatever the generator does.
        int m = n % MaterialCount;
        Position p = maker.make(Materials[m], maker.below(2) == 0);
        SCOPED_TRACE(describe(p));
        setUp(board, p);
        RecognizerResult verdict = recognize(board);
        setUp(twin, colourFlipped(p));
        EXPECT_EQ(recognize(twin), verdict) << "colour-flipped twin";
        setUp(twin, leftRightMirrored(p));
        EXPECT_EQ(recognize(twin), verdict) << "left-right mirror";
        // The two low bits of the packed verdict are its kind, 0 to 3, which fits the four
        // counters.
        ++kinds[recognizerKind(verdict)];
        if (verdict == RecogDraw) ++tableDraws[m];
    }
    // The sample must reach every kind of verdict and both drawn-square tables.
    for (int kind = 0; kind < 4; ++kind) EXPECT_GT(kinds[kind], 0) << "kind " << kind;
    // If no queen-against-pawn position came out drawn, the symmetry checks above could pass
    // without the drawn squares having had a say.
    EXPECT_GT(tableDraws[QueenPawnMaterial], 0);
    EXPECT_GT(tableDraws[RookPawnMaterial], 0);
}

}  // namespace
