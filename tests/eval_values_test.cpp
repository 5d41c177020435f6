// Full-window evaluations of a fixed set of positions, for either side to
// move, as the square-by-square evaluation computed them before its terms
// were read from bitboards. Any change of a term's value, however small,
// shows here; a deliberate change of the evaluation recomputes the table.
// The positions are random games' middlegames and endings plus a few that
// set off rarer terms (trapped bishops, a lone king, rooks on the seventh).
#include <gtest/gtest.h>

#include <string>

#include "eval/eval.h"
#include "search/engine.h"
#include "tests/support/engine_fixture.h"

namespace {

// Loads each tabled position once with White and once with Black to move and compares its static
// evaluation with a stored number. A row holds a FEN whose side field is left out; withSide puts
// it back, setPosition loads the text into the engine, and evaluate reads the engine's search
// board and pawn table. One engine serves the whole table, so a row depends on setPosition
// replacing the position before it. Rows are filled in brace order, so these fields must keep
// theirs.
struct VendoredEval {
    // The other FEN fields follow the placement after one blank, which is where withSide cuts. The
    // en-passant field is '-' in every row, since a square there could suit only one side to move:
    // rank 6 for White, rank 3 for Black.
    const char* position;  // FEN without the side to move
    // Scores are seen by the side to move, so a plus here means White stands better. White's lone
    // pawn on e6 with its king on f5 gives 975 here and -975 in the next field.
    int whiteToMove;
    // In every row the negation of whiteToMove. A bonus for having the move would break that: 10
    // points to the mover would turn the 0, 0 of the row with kings on f4 and e6 into 10, 10.
    int blackToMove;
};

// clang-format off
constexpr VendoredEval Cases[] = {
        {"1nbqkbnr/rp1N1ppp/8/pBp5/4P3/2P5/PP1P1PPP/RNBQK2R KQk - 0 1", 250, -250},
        {"1nbqkbnr/rp1pp3/p4p2/2pKP1pp/5P2/6PP/PPPP4/RNB1QBNR k - 0 1", -110, 110},
        {"r1b1k2B/p1pp1p1p/1pn1B2n/6b1/6pP/4P2R/P1PP2P1/RNQ1K3 Qq - 0 1", 1003, -1003},
        {"rnbq1bnr/ppppkBpp/8/4p3/4P3/1P6/P1PP1PPP/RNBQK1NR KQ - 0 1", 168, -168},
        {"rn1qkbnr/3pp1pp/p4p2/1pp5/4Q2P/1PP5/P2P1PPN/RNB1KB1R KQkq - 0 1", 303, -303},
        {"r1bqk2r/1ppp3p/8/p5p1/PN2n3/7P/1PPPQPP1/RNB1K2R KQ - 0 1", 474, -474},
        {"rnbqkb1r/pppppppp/7n/8/8/8/PPPPPPPP/RNBQKBNR KQkq - 0 1", -10, 10},
        {"2b1k1nr/1ppp1p1p/r1n5/1B4p1/P1PBP3/1P4K1/3Pq1PP/RN4NR k - 0 1", -463, 463},
        {"1n2k2r/rb3pbp/p6p/1NPpq2P/6P1/2P2P2/P3P3/R1Q1KBR1 k - 0 1", -173, 173},
        {"r5k1/p1pb2pp/1pN2P2/3p4/5P2/P1n1r1P1/1P1K3P/RN1Q1BbR - - 0 1", 827, -827},
        {"rn2k1n1/p3Pp1r/1p5b/2p3pp/2P3bP/N4P2/PP1QK3/R1B2BNR q - 0 1", 1016, -1016},
        {"rnbqkb1r/ppp2pp1/4p2p/3p3n/3PN3/1PP2N2/P3PPPP/R1BQKB1R KQkq - 0 1", 24, -24},
        {"rbbqk2r/1p1p1ppp/B4n2/2p1n3/4P1P1/NP1P1P2/P1P4P/R1BQKR2 Qkq - 0 1", -192, 192},
        {"r1bqkb1r/pppp1p1p/n3pn2/4B1p1/8/1P3N2/P1PPPPPP/RN1QKB1R KQkq - 0 1", 10, -10},
        {"r1bqkbnr/p1pppppp/1p6/8/2BnP3/8/PPP2PPP/RNBQK1NR KQkq - 0 1", -21, 21},
        {"r4rk1/1pp1qppp/p1np4/2b1p1Bn/2B1P1b1/PPNP1N2/2PQ1PPP/R4RK1 - - 0 1", -6, 6},
        {"rr4k1/1ppq1p1p/p1nN1np1/4p1B1/P1B1P1b1/1P1P4/2P2RPP/R2QN1K1 - - 0 1", 465, -465},
        {"r1b1kbn1/pp1q1p1r/2p1p2p/3p2P1/1n6/PR1BP2N/2PP2PP/1NBQK1R1 q - 0 1", -4, 4},
        {"r1b1r3/1ppB2p1/2nk3p/p3p3/7q/R1N4P/1PPPKPP1/2BQR3 - - 0 1", 484, -484},
        {"rn1q1k1r/p1p1n1pp/3p4/1p2p3/4b3/P6N/1PPP1PPP/RNB1K2R Q - 0 1", -996, 996},
        {"r1b3nr/p2pkp1p/p6b/2p1PPpQ/7N/3P3P/PP1NK1P1/n1B4R - - 0 1", 181, -181},
        {"rnq2k1r/pp3ppp/2p2b2/B2B4/n4N2/7P/2P3P1/RN2K2R KQ - 0 1", -833, 833},
        {"2b1kb1r/1p1p1p2/r1P1p2p/2n3q1/2P2P2/8/P3K1PP/RN3BNR - - 0 1", -966, 966},
        {"7r/1k1ppp2/1pp3r1/p5pp/P4P2/8/1PPPP1PP/1K2R2R - - 0 1", -29, 29},
        {"r3kBr1/q7/3bb1p1/3P4/1P1n3P/8/N4K2/1N6 q - 0 1", -1883, 1883},
        {"rqb2kn1/p2r4/1p6/4Rp2/2P1pp2/1Pb4P/P4KPR/5BN1 - - 0 1", -1260, 1260},
        {"r4bnr/1p1b2pp/5k2/pBp5/3Pp1P1/7P/4QP2/2B1NK1R - - 0 1", 250, -250},
        {"8/1Bp5/6pn/5k2/3K4/PN4P1/P2P3P/R1BR4 - - 0 1", 1884, -1884},
        {"4r3/pP2p3/5pp1/7k/P2PP3/1P5P/5P2/1R5K - - 0 1", 447, -447},
        {"r3k3/1p5p/1b4b1/p1p5/2P3PP/Pn3R2/3B4/3K4 q - 0 1", -632, 632},
        {"5rk1/4q1pp/4p3/B7/p7/2r1P3/1P3P1P/5QK1 - - 0 1", -796, 796},
        {"r1b3n1/pp3pkr/4p3/1N4b1/1P2P3/1RN5/2P2P1P/3K2QR - - 0 1", 655, -655},
        {"5b1N/1pP4p/p1p4k/P1p3pb/R7/2P3PP/3N4/2B2RK1 - - 0 1", 1228, -1228},
        {"r5k1/p1pQ4/np2p3/6P1/4N2r/8/P1P1K3/3R1B1R - - 0 1", 1151, -1151},
        {"5q2/2q1k3/3q4/1Q2q3/5q2/2Q1Q3/1QQ4Q/Q1QQK3 - - 0 1", 3585, -3585},
        {"4br2/1p3pk1/q5p1/r2p1B1p/3p4/1Q5P/2R3PR/4N1K1 - - 0 1", 54, -54},
        {"r4k1r/3pp1pp/1p6/p1p2p2/3P4/4P1P1/PPP2P1P/R4K1R - - 0 1", -10, 10},
        {"8/1k5P/8/4Q1K1/P1P5/4N3/8/8 - - 0 1", 1753, -1753},
        {"8/6k1/1p3bp1/7p/3P4/1P5P/8/rNB1K1Nn - - 0 1", -245, 245},
        {"b7/8/8/pk5p/3p1P2/3r4/P1K4P/R7 - - 0 1", -469, 469},
        {"8/8/7B/1Q6/3P4/7k/5K2/R5R1 - - 0 1", 2554, -2554},
        {"8/5kp1/2B5/8/2pp4/B7/7r/3K4 - - 0 1", -367, 367},
        {"8/6k1/1P3pp1/8/2bN4/2r5/6K1/8 - - 0 1", -731, 731},
        {"3k4/1rR1p3/1p5b/p2P4/4p3/5b2/P1N2K2/8 - - 0 1", -521, 521},
        {"7k/1p6/3n4/5P1K/1P6/1P1P4/7P/8 - - 0 1", 35, -35},
        {"3k2rr/1p1b1q2/2pp2p1/p5P1/8/3n4/6K1/8 - - 0 1", -3024, 3024},
        {"5r2/1pk4p/1N1n1np1/p7/5P2/6P1/1P6/1K6 - - 0 1", -906, 906},
        {"5k2/7r/7p/P2P2p1/P1p3P1/8/2P4P/1K6 - - 0 1", -277, 277},
        {"8/1b2k1P1/3p4/8/r1P2N1N/n2B4/8/2K5 - - 0 1", -11, 11},
        {"3r4/p2k3p/p7/2pK4/b2n3P/8/5r2/7R - - 0 1", -1437, 1437},
        {"5k1r/p3n1r1/5K2/1b5p/4P2P/8/8/8 - - 0 1", -1617, 1617},
        {"1R6/8/8/6k1/8/4K3/8/2R5 - - 0 1", 1195, -1195},
        {"8/5r2/8/4K3/8/k7/8/8 - - 0 1", -602, 602},
        {"8/2K5/8/8/8/8/k7/8 - - 0 1", 50, -50},
        {"8/8/8/8/8/1K3k2/8/8 - - 0 1", -25, 25},
        {"8/6k1/8/8/2b5/8/8/2K4N - - 0 1", -35, 35},
        {"8/8/8/1K6/8/8/8/7k - - 0 1", 100, -100},
        {"8/8/4P3/5K2/8/8/8/2k5 - - 0 1", 975, -975},
        {"8/8/4k3/8/5K2/8/8/8 - - 0 1", 0, 0},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R KQkq - 0 1", 66, -66},
        {"r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 - - 0 8", 28, -28},
        {"2r2rk1/1b2qppp/p3pn2/1p6/3N4/P1B1P3/1P2QPPP/2R2RK1 - - 0 18", 9, -9},
        {"6k1/5p2/4p1p1/3pP3/3P4/2B3P1/5PK1/2b5 - - 0 35", 5, -5},
        {"rn1qk2r/pB3ppp/1p2pn2/2pp4/3P4/2P1PN2/PP1N1PPP/R2QKB1R KQkq - 0 1", 735, -735},
        {"r2q1rk1/1b3ppp/p2p1n2/1p1Np3/4P3/1B6/PPP2PPP/R2Q1RK1 - - 0 1", 38, -38},
        {"5rk1/1R4pp/8/8/8/8/6PP/6K1 - - 0 1", 34, -34},
        {"1k6/8/8/8/8/8/8/3QK2R K - 0 1", 1626, -1626},
        {"8/8/4k3/8/8/8/3K4/5N2 - - 0 1", 174, -174},
        {"8/5pk1/6p1/8/3K4/8/5PPP/8 - - 0 1", 150, -150},
        {"8/8/1k6/8/8/8/P6p/K7 - - 0 1", -722, 722},
        {"r4rk1/pp3ppp/8/8/8/8/PP3PPP/R4RK1 - - 0 1", 0, 0},
        {"rnbq1bnr/ppppkppp/8/4p3/3PP3/8/PPP2PPP/RNBQKBNR KQ - 0 1", 92, -92},
        {"4k3/8/8/8/8/8/B7/4K3 - - 0 1", 226, -226},
        {"rnbqk1nr/pppp1ppp/3b4/4p3/4P3/3B4/PPPP1PPP/RNBQK1NR KQkq - 0 1", 0, 0},
        {"r3k2r/Bpppqppp/1p6/8/8/6P1/PPPPQPPb/R3K2R KQkq - 0 1", -14, 14},
        {"r3k2r/pppbqppp/8/8/8/6P1/PPPPQPPb/R3K2R KQkq - 0 1", -515, 515},
};
// clang-format on

std::string withSide(const char* position, char side) {
    std::string fen = position;
    // The first blank ends the placement. A row without one would give npos, and the last substr
    // below would then throw std::out_of_range.
    const size_t end = fen.find(' ');
    // The tail keeps its own leading blank, so just one is added here. For "8/8/4k3/8/5K2/8/8/8 -
    // - 0 1" the cut falls at index 19, and side 'w' gives "8/8/4k3/8/5K2/8/8/8 w - - 0 1".
    return fen.substr(0, end) + ' ' + side + fen.substr(end);
}

// Each row is evaluated four times: two sides to move, each probed twice. The window from -32001
// to 32001 reaches far beyond the largest stored value, 3585, so no expected score lies at or past
// a bound.
TEST(EvalValues, AsVendoredForEitherSideToMove) {
    auto engine = enginetest::makeEngine();
    for (const VendoredEval& c : Cases)
        for (char side : {'w', 'b'}) {
            const std::string fen = withSide(c.position, side);
            // A refused position ends the whole test, because the board would not hold the row to
            // be compared. A row must therefore load with either side to move.
            ASSERT_TRUE(enginetest::setPosition(*engine, fen.c_str())) << fen;
            // The row 1195, -1195 expects 1195 in the 'w' pass and -1195 in the 'b' pass. Both
            // probes share the number, because a score built from a stored pawn entry must equal
            // one computed afresh.
            const int expected = side == 'w' ? c.whiteToMove : c.blackToMove;
            // The second call finds the pawn structure in the table.
            for (int probe = 0; probe < 2; ++probe)
                EXPECT_EQ(expected, evaluate(engine->searchBoard, engine->pawnTable, -32001, 32001)) << fen;
        }
}

}  // namespace
