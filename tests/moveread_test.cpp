// Reading moves: typed SAN and coordinates (parseMove), book-source lines
// (playMoveLine) and the matchers beneath them, including refusals and
// hostile input.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "notation/notation.h"
#include "movegen/movegen.h"
#include "tests/support/board_compare.h"
#include "tests/support/move_text.h"
#include "tests/support/square_name.h"

using movetest::coordinateText;
using movetest::findLegalMove;
using movetest::loadPosition;

namespace {

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Knights on b1 and f3 both reach d2, so a bare Nd2 is ambiguous.
const char* const TwoKnights = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";
// The b2 pawn and the e5 bishop can both capture on c3, which makes the case of the letter b
// matter.
const char* const PawnOrBishop = "4k3/8/8/4B3/8/2n5/1P6/4K3 w - - 0 1";
const char* const BishopOnly = "4k3/8/8/8/8/2n5/8/B3K3 w - - 0 1";
const char* const Promoting = "8/4P3/8/8/8/8/k7/4K3 w - - 0 1";
// The a2 pawn can promote straight ahead on a1 or by taking the rook on b1.
const char* const BlackPromoting = "4k3/8/8/8/8/8/p7/1R2K3 b - - 0 1";
const char* const EnPassant = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
const char* const Castling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";

// One text to read in one position. Since a refusal is an empty string, the test picks its branch
// from the first character of move.
struct ReadCase {
    const char* fen;
    const char* text;
    const char* move;  // coordinates of the expected move, "" for a refusal
};

// Near twins show what decides a row. With a black knight on e3 both e4 and e3 are refused, since
// the pawn is blocked at once; with the knight on e4 only e3 is left. Likewise e8=Q is read but a
// bare e8 is refused, because no promotion piece is assumed.
const ReadCase ReadCases[] = {
    {StartFen, "e4", "e2e4"},
    {StartFen, "e2e4", "e2e4"},
    {StartFen, "e2-e4", "e2e4"},
    {StartFen, "e3", "e2e3"},
    {StartFen, "e4!?", "e2e4"},
    {StartFen, "  e4\n", "e2e4"},
    {StartFen, "Nf3", "g1f3"},
    {StartFen, "nf3", "g1f3"},
    {StartFen, "Ng1f3", "g1f3"},
    {StartFen, "Ng1-f3", "g1f3"},
    {StartFen, "g1f3", "g1f3"},
    {StartFen, "Nf3+", "g1f3"},
    {StartFen, "Nf4", ""},
    {StartFen, "e5", ""},
    {StartFen, "e2e5", ""},
    {StartFen, "Ke2", ""},
    {StartFen, "O-O", ""},
    {StartFen, "0-0", ""},
    {StartFen, "Nz3", ""},
    {StartFen, "Ni3", ""},
    {StartFen, "e9", ""},
    {StartFen, "g9f3", ""},
    {StartFen, "i2i4", ""},
    {StartFen, "Xe4", ""},
    {StartFen, "", ""},
    {StartFen, " \t", ""},
    {StartFen, "1.", ""},
    {StartFen, "x", ""},
    {StartFen, "Ng1f3=====", ""},  // ten kept characters
    {StartFen, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", ""},
    // A lower-case b is a pawn first and a bishop only when no pawn fits.
    {PawnOrBishop, "bxc3", "b2c3"},
    {PawnOrBishop, "bc3", "b2c3"},
    {PawnOrBishop, "Bxc3", "e5c3"},
    {BishopOnly, "bxc3", "a1c3"},
    {BishopOnly, "bc3", "a1c3"},
    {BishopOnly, "b3", ""},
    // Two knights reach d2: the text must say which.
    {TwoKnights, "Nd2", ""},
    {TwoKnights, "Nbd2", "b1d2"},
    {TwoKnights, "N1d2", "b1d2"},
    {TwoKnights, "Nb1d2", "b1d2"},
    {TwoKnights, "Nf3d2", "f3d2"},
    {TwoKnights, "Nfd2", "f3d2"},
    {TwoKnights, "N3d2", "f3d2"},
    {TwoKnights, "Nb9d2", "b1d2"},  // 9 clears a rank hint
    {TwoKnights, "N19d2", ""},      // ... so no hint is left
    {TwoKnights, "Ncd2", ""},
    {TwoKnights, "N2d2", ""},
    {TwoKnights, "Nh4", "f3h4"},
    // The pinned knight on d2 leaves g1 as the only one for f3.
    {"4k3/8/8/8/1b6/8/3N4/4K1N1 w - - 0 1", "Nf3", "g1f3"},
    {"4k3/8/8/8/1b6/8/3N4/4K1N1 w - - 0 1", "Ndf3", ""},
    {"4k3/8/8/8/8/8/r2PK3/8 w - - 0 1", "d3", ""},  // pinned along the rank
    {Promoting, "e8=Q", "e7e8q"},
    {Promoting, "e8Q", "e7e8q"},
    {Promoting, "e8q", "e7e8q"},
    {Promoting, "e8=N", "e7e8n"},
    {Promoting, "e8=R+", "e7e8r"},
    {Promoting, "e7e8q", "e7e8q"},
    {Promoting, "e7e8N", "e7e8n"},
    {Promoting, "e8", ""},
    {Promoting, "e8=K", ""},
    {Promoting, "e8=P", ""},
    {Promoting, "e8=", ""},
    {Promoting, "e7e8", ""},
    {Promoting, "e7e8k", ""},
    {BlackPromoting, "axb1=Q", "a2b1q"},
    {BlackPromoting, "ab1=N", "a2b1n"},
    {BlackPromoting, "ab=Q", "a2b1q"},
    {BlackPromoting, "a1=Q", "a2a1q"},
    {BlackPromoting, "ab1", ""},
    {BlackPromoting, "a1", ""},
    {EnPassant, "exd6", "e5d6"},
    {EnPassant, "ed6", "e5d6"},
    {EnPassant, "e5d6", "e5d6"},
    {EnPassant, "exf6", ""},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "exd6", ""},
    // An en-passant square with no pawn behind it names no capture.
    {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", "exd6", ""},
    {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", "e4", ""},
    {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", "e3", ""},
    {"4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", "e4", ""},
    {"4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", "e3", "e2e3"},
    {Castling, "O-O", "e1g1"},
    {Castling, "O-O-O", "e1c1"},
    {Castling, "OO", "e1g1"},
    {Castling, "O-O+", "e1g1"},
    {Castling, "e1g1", "e1g1"},
    {Castling, "e1c1", "e1c1"},
    {Castling, "Kg1", "e1g1"},  // the king's two-square move is castling
    {Castling, "O", ""},
    {Castling, "OOOO", ""},
    {Castling, "O-O-O-O", ""},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O", "e8g8"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O", "e8c8"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "O-O", ""},    // right gone
    {"r3k2r/8/8/8/8/8/8/R3KB1R w KQkq - 0 1", "O-O", ""},  // f1 occupied
    {"r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1", "O-O", ""},  // g1 occupied
    {"r3k2r/8/8/8/4r3/8/8/R3K2R w KQk - 0 1", "O-O", ""},  // in check
    {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "O-O", ""},      // f1 attacked
    {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "O-O-O", "e1c1"},
    {"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "O-O", ""},        // g1 attacked
    {"4k3/8/8/8/8/8/8/R3K3 w KQ - 0 1", "O-O", ""},           // no rook on h1
    {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", "O-O-O", ""},       // b1 occupied
    {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "O-O-O", "e1c1"},  // b1 attacked is no bar
    {"8/8/8/8/8/8/6k1/4K2R w K - 0 1", "O-O", ""},            // next to the enemy king
    {"3k4/8/8/8/8/8/8/4RK1R w - - 0 1", "O-O", ""},           // king not on e1
    {"4k3/8/8/8/8/8/8/7K w - - 0 1", "Ka2", ""},              // one index, not one step
    {"4k3/8/8/8/8/8/8/7K w - - 0 1", "Kg2", "h1g2"},
    {"8/8/8/8/8/3k4/8/4K3 w - - 0 1", "Kd2", ""},
    {"8/8/8/8/8/3k4/8/4K3 w - - 0 1", "Ke2", ""},
    {"8/8/8/8/8/3k4/8/4K3 w - - 0 1", "Kf2", "e1f2"},
    {"8/8/8/8/8/3k4/8/4K3 w - - 0 1", "Ke3", ""},
    {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "Kxd2", "e1d2"},
    {"4k3/8/8/8/8/4p3/3p4/4K3 w - - 0 1", "Kxd2", ""},  // the pawn is defended
    {"4k3/8/8/8/8/4p3/3p4/4K3 w - - 0 1", "Kf2", ""},
    {"4k3/8/8/8/8/4p3/3p4/4K3 w - - 0 1", "Kd1", "e1d1"},
    {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "Kf1", ""},  // still on the checking rank
    {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "Ke2", "e1e2"},
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ReadCase; without it a failing parameter would be shown as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << "\" in " << c.fen; }

class ParseMoveTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ParseMoveTest, ReadsTheOneLegalMoveOrRefuses) {
    const ReadCase& c = GetParam();
    Board board, before;
    ASSERT_EQ(loadPosition(board, c.fen), 0) << c.fen;
    // The copy is taken before parsing, so the last check can tell whether the reader left any
    // trace on the board.
    initBoard(before);
    copyPosition(before, board);
    Move move{};
    uint16_t status = parseMove(board, move, c.text);
    if (*c.move) {
        ASSERT_EQ(status, 0) << '"' << c.text << "\" in " << c.fen;
        // The text includes the promotion letter, as in "e7e8q", so a wrong promotion piece fails
        // here too.
        EXPECT_EQ(coordinateText(move), c.move) << c.text;
        Move legal;
        ASSERT_TRUE(findLegalMove(board, c.move, legal));
        EXPECT_EQ(move.movingPiece, legal.movingPiece) << c.text;
        // For an en-passant capture this is Empty: exd6 lands on the vacant d6, while the pawn
        // taken stands on d5.
        EXPECT_EQ(move.capturedPiece, board.squares[move.to]) << c.text;
    } else {
        EXPECT_EQ(status, ERROR_INVALID_MOVE) << '"' << c.text << "\" read as " << coordinateText(move);
    }
    // Applies to accepted and refused texts alike: reading a move must not play it.
    EXPECT_TRUE(samePosition(before, board)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseMoveTest, ::testing::ValuesIn(ReadCases));

TEST(ParseMove, ReadMovesPlayToTheExpectedPosition) {
    // An en-passant capture read from text removes the pawn behind it.
    Board board;
    ASSERT_EQ(loadPosition(board, EnPassant), 0);
    Move move{};
    ASSERT_EQ(parseMove(board, move, "exd6"), 0);
    makeMove(board, move);
    // The pawn taken stood on d5, not on the target square d6, so both squares need checking.
    EXPECT_EQ(board.squares[sq("d5")], Empty);
    EXPECT_EQ(board.squares[sq("d6")], makePiece(White, Pawn));
    EXPECT_TRUE(boardIsConsistent(board));

    ASSERT_EQ(loadPosition(board, Castling), 0);
    ASSERT_EQ(parseMove(board, move, "O-O-O"), 0);
    makeMove(board, move);
    EXPECT_EQ(board.squares[sq("d1")], makePiece(White, Rook));
    // White's king move gives up both of White's rights; Black's two remain.
    EXPECT_EQ(board.castlingRights, BlackKingside | BlackQueenside);
    EXPECT_TRUE(boardIsConsistent(board));
}

TEST(Matchers, RefuseArgumentsOffTheBoardWithAnEmptyList) {
    Board board;
    ASSERT_EQ(loadPosition(board, StartFen), 0);
    MoveList list;
    for (int target : {-1, 64, int(NoSquare), 255}) {
        // A stale count of 7 is planted before the call, so the zero afterwards proves that the
        // matcher cleared the list itself.
        list.count = 7;
        EXPECT_EQ(matchKingMove(board, list, target), ERROR_INVALID_MOVE) << target;
        EXPECT_EQ(list.count, 0u);
        list.count = 7;
        EXPECT_EQ(matchPawnMove(board, list, 4, target, Empty), ERROR_INVALID_MOVE) << target;
        EXPECT_EQ(list.count, 0u);
    }
    for (int file : {-1, 8, 100})
        EXPECT_EQ(matchPawnMove(board, list, file, sq("e4"), Empty), ERROR_INVALID_MOVE) << file;
    EXPECT_EQ(matchPawnMove(board, list, 4, sq("e4"), Queen), ERROR_INVALID_MOVE);  // no promotion here
    // The same call without a promotion succeeds, so the refusals above come from the bad
    // arguments. Only e2e4 is listed, since the target excludes e2e3.
    ASSERT_EQ(matchPawnMove(board, list, 4, sq("e4"), Empty), 0);
    EXPECT_EQ(list.count, 1u);
    EXPECT_EQ(coordinateText(list.moves[0]), "e2e4");
}

TEST(Matchers, PromotionNeedsARealPieceType) {
    Board board;
    ASSERT_EQ(loadPosition(board, Promoting), 0);
    MoveList list;
    // King and Pawn are real piece types that a pawn cannot become; Empty is refused too, since a
    // pawn reaching e8 must promote.
    for (int promotion : {0, int(King), int(Pawn), int(Empty), 9, 200})
        EXPECT_EQ(matchPawnMove(board, list, 4, sq("e8"), promotion), ERROR_INVALID_MOVE) << promotion;
    EXPECT_EQ(matchPawnMove(board, list, 4, sq("e8"), Bishop), 0);
}

TEST(ReadCoordinateMove, NeedsFourOrFiveCharactersNamingSquares) {
    Board board;
    ASSERT_EQ(loadPosition(board, StartFen), 0);
    Move move{};
    EXPECT_EQ(readCoordinateMove(board, move, "g1f3"), 0);
    EXPECT_EQ(readCoordinateMove(board, move, "g1f3x"), 0);  // an unknown fifth letter means no promotion
    // Too short, too long, a space where a file letter belongs, an upper-case file, a rank of 0,
    // and no string at all. The cast gives the null entry the same type as the literals; a bare
    // nullptr would stop the list's type from being deduced.
    for (const char* text : {"", "g1f", "g1f3qq", "g1 f3", "G1f3", "g0f3", static_cast<const char*>(nullptr)})
        EXPECT_EQ(readCoordinateMove(board, move, text), ERROR_INVALID_MOVE) << (text ? text : "null");
}

TEST(ReadMove, RefusesATokenLongerThanItsBuffer) {
    Board board;
    ASSERT_EQ(loadPosition(board, StartFen), 0);
    Move move{};
    std::string longToken = "N" + std::string(40, '1') + "f3";
    EXPECT_EQ(readMove(board, move, longToken.c_str(), PieceMove), ERROR_INVALID_MOVE);
    // The same knight move in a short token is accepted, so neither the position nor the kind is
    // what gets the long one refused.
    EXPECT_EQ(readMove(board, move, "Nf3", PieceMove), 0);
    EXPECT_EQ(readMove(board, move, "Nf3", MoveKind(3)), ERROR_INVALID_MOVE);  // no such kind
    EXPECT_EQ(readMove(board, move, "", PawnMove), ERROR_INVALID_MOVE);
    EXPECT_EQ(readMove(board, move, "=", Promotion), ERROR_INVALID_MOVE);
}

// Squares, side to move and key are what a replayed line must reproduce; the
// piece-list order legitimately differs from a Board read from FEN.
::testing::AssertionResult samePlacement(const char* fen, const Board& board) {
    Board expected;
    if (loadPosition(expected, fen) != 0) return ::testing::AssertionFailure() << "bad FEN " << fen;
    // Each difference gets its own message, and the squares are compared before the key so that a
    // misplaced piece is named first.
    if (std::memcmp(expected.squares, board.squares, 64) != 0) return ::testing::AssertionFailure() << "squares";
    if (expected.sideToMove != board.sideToMove) return ::testing::AssertionFailure() << "side to move";
    if (expected.key != board.key) return ::testing::AssertionFailure() << "key";
    return ::testing::AssertionSuccess();
}

struct LineCase {
    const char* text;
    bool accepted;
    const char* finalFen;  // the position left on the Board either way
};

// A refused line keeps the moves played before the bad token: "1. e4 Qh4 2. e5" ends after e4, and
// e5 is never tried. Move numbers and a result such as 1-0 are passed over, so "  1-0 " is
// accepted with nothing played. The bb2 and Bb2 rows show that a lower-case b is not read as a
// bishop here, unlike in parseMove.
const LineCase LineCases[] = {
    {"1. e4 e5 2. Nf3 Nc6", true, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"},
    {"1.e4 c5 2.Nf3", true, "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"},
    {"1. e4 e5 2. Nf3 Nc6 1-0", true, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"},
    {"1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Bxc6 dxc6 5. O-O", true,
     "r1bqkbnr/1pp2ppp/p1p5/4p3/4P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 0 5"},
    {"1. d4 d5 2. c4 dxc4 3. e4 b5 4. a4 c6 5. axb5 cxb5", true,
     "rnbqkbnr/p3pppp/8/1p6/2pPP3/8/1P3PPP/RNBQKBNR w KQkq - 0 6"},
    {"", true, StartFen},
    {"  1-0 ", true, StartFen},
    {"1. e4 Qh4 2. e5", false, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
    {"1. e4 e5 2. O-O", false, "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2"},
    {"1. e4 O", false, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
    {"1. e4 OOOO", false, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
    {"1. e4 Zf6", false, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
    {"1. e4 {comment}", false, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
    {"1. Nf3 Nf6 2. b3 e6 3. bb2", false, "rnbqkb1r/pppp1ppp/4pn2/8/8/1P3N2/P1PPPPPP/RNBQKB1R w KQkq - 0 3"},
    {"1. Nf3 Nf6 2. b3 e6 3. Bb2", true, "rnbqkb1r/pppp1ppp/4pn2/8/8/1P3N2/PBPPPPPP/RN1QKB1R b KQkq - 1 3"},
    // A 33-character token exceeds the token buffer; 32 are still read.
    {"1. e4 Nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxf6", false, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
    {"1. e4 Nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxf6", true, "rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 1 2"},
};

// The position is left out because each line starts from StartFen.
void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class PlayMoveLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(PlayMoveLineTest, PlaysMovesUntilTheFirstFailure) {
    const LineCase& c = GetParam();
    Board board;
    ASSERT_EQ(loadPosition(board, StartFen), 0);
    uint16_t status = playMoveLine(board, c.text);
    EXPECT_EQ(status, c.accepted ? 0 : ERROR_INVALID_MOVE) << c.text;
    // Checked for accepted and refused lines alike: a failure must neither undo the earlier moves
    // nor leave part of the bad one on the board.
    EXPECT_TRUE(samePlacement(c.finalFen, board)) << c.text;
    EXPECT_TRUE(boardIsConsistent(board));
}

INSTANTIATE_TEST_SUITE_P(Lines, PlayMoveLineTest, ::testing::ValuesIn(LineCases));

// Hostile input: random bytes and mutated SAN. parseMove must leave the Board
// untouched and accept only legal moves; playMoveLine may play moves on its
// scratch Board but must keep it consistent.
class Fuzz : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so positions starts empty and random starts
    // from its seed each time.
    void SetUp() override {
        const char* const fens[] = {
            StartFen,   Castling,       EnPassant,
            TwoKnights, BlackPromoting, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"};
        for (const char* fen : fens) positions.push_back(fen);
    }

    // An accepted text is no failure in itself, since random bytes may happen to spell a move; it
    // only has to name a legal one.
    void checkParse(const char* fen, const std::string& text) {
        Board board, before;
        ASSERT_EQ(loadPosition(board, fen), 0);
        initBoard(before);
        copyPosition(before, board);
        Move move{};
        if (parseMove(board, move, text.c_str()) == 0) {
            Move legal;
            EXPECT_TRUE(findLegalMove(board, coordinateText(move), legal)) << '"' << text << '"';
        }
        // ASSERT returns from this helper only, not from the test that called it, which is why the
        // loops look at HasFailure.
        ASSERT_TRUE(samePosition(before, board)) << '"' << text << '"';
    }

    // The status is ignored because any line may be refused; what counts is the Board left behind
    // by the moves that were played.
    void checkLine(const char* fen, const std::string& text) {
        Board scratch;
        ASSERT_EQ(loadPosition(scratch, fen), 0);
        playMoveLine(scratch, text.c_str());
        ASSERT_TRUE(boardIsConsistent(scratch)) << '"' << text << '"';
    }

    std::vector<const char*> positions;
    // A fixed seed repeats the same texts on each run, so a failure can be reproduced. The tests
    // reduce the raw output with %, whereas standard distributions may differ between libraries.
    std::mt19937 random{31337};
};

TEST_F(Fuzz, RandomBytesNeverChangeTheBoard) {
    for (int i = 0; i < 1000; ++i) {
        std::string text(random() % 48, ' ');
        // Bytes run from 1 to 255. A zero would end the string early when it is passed on as
        // c_str().
        for (char& c : text) c = char(1 + random() % 255);
        const char* fen = positions[random() % positions.size()];
        checkParse(fen, text);
        checkLine(fen, text);
        if (HasFailure()) return;
    }
}

TEST_F(Fuzz, MutatedSanNeverChangesTheBoard) {
    const char alphabet[] = "abcdefghijklmnopqrstuvwxyzKQRBNO0123456789=+#-x!? ";
    for (const char* fen : positions) {
        Board board;
        ASSERT_EQ(loadPosition(board, fen), 0);
        MoveList legal;
        // The legal moves supply the texts to damage, so the mutations stay closer to real SAN
        // than random bytes would.
        generateMoves(board, &legal, AllPieceTypes, GenAll, true);
        std::string line;
        for (uint32_t i = 0; i < legal.count; ++i) {
            char san[SanBufferSize];
            writeSan(board, legal.moves[i], san, CheckAndMateSuffix);
            for (int round = 0; round < 12; ++round) {
                // Each round starts again from the written move, so edits do not pile up beyond
                // three.
                std::string text = san;
                for (int edits = 1 + random() % 3; edits > 0; --edits) {
                    // The position may equal the length, which is a valid place to insert but has
                    // no character to replace or erase; the two guards below turn those cases into
                    // no edit. An emptied text, where it can only be 0, is covered the same way.
                    size_t at = random() % (text.size() + 1);
                    // sizeof counts the terminating zero, so one is subtracted to keep it from
                    // being drawn.
                    char c = alphabet[random() % (sizeof alphabet - 1)];
                    switch (random() % 3) {
                    case 0: text.insert(at, 1, c); break;
                    case 1:
                        if (at < text.size()) text[at] = c;
                        break;
                    default:
                        if (at < text.size()) text.erase(at, 1);
                        break;
                    }
                }
                checkParse(fen, text);
                line += text + " ";
                if (HasFailure()) return;
            }
        }
        // The texts made for this position are run together into one line; playMoveLine stops at
        // the first it refuses, so how far it gets depends on the mutations.
        checkLine(fen, line);
    }
}

}  // namespace
