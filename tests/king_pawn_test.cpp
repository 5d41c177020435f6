// King and pawn against king: the engine's verdicts against the ending
// solved here independently, by a plain retrograde analysis one position at
// a time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "board/board.h"
#include "endgame/endgame.h"
#include "search/search.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/stdout_capture.h"
#include "tests/support/square_name.h"

namespace {

// The solved ending, White with the pawn. Index: side to move, white king,
// pawn, black king; the value is true when White wins.
class SolvedKingPawn {
public:
    SolvedKingPawn() : wins_(2 * 64 * 64 * 64, false), legal_(2 * 64 * 64 * 64, false) { solve(); }

    bool legal(int stm, int wk, int p, int bk) const { return legal_[index(stm, wk, p, bk)]; }
    bool whiteWins(int stm, int wk, int p, int bk) const { return wins_[index(stm, wk, p, bk)]; }

private:
    static int index(int stm, int wk, int p, int bk) { return ((stm * 64 + wk) * 64 + p) * 64 + bk; }
    static int file(int s) { return s & 7; }
    static int rank(int s) { return s >> 3; }
    static int distance(int a, int b) {
        int df = std::abs(file(a) - file(b)), dr = std::abs(rank(a) - rank(b));
        return df > dr ? df : dr;
    }
    static bool pawnAttacks(int p, int s) { return rank(s) == rank(p) + 1 && std::abs(file(s) - file(p)) == 1; }

    // Kings apart, no square shared, the pawn off the first and last ranks,
    // and the side not to move not in check.
    static bool isLegal(int stm, int wk, int p, int bk) {
        if (wk == p || bk == p || distance(wk, bk) <= 1 || rank(p) == 0 || rank(p) == 7) return false;
        return !(stm == 0 && pawnAttacks(p, bk));
    }

    // A new queen or rook on q with Black to move: White wins unless Black
    // takes it or is stalemated.
    static bool promotionWins(int wk, int q, int bk, bool rook) {
        auto attacked = [&](int s) {
            if (distance(s, wk) <= 1) return true;
            bool straight = file(s) == file(q) || rank(s) == rank(q);
            bool diagonal = std::abs(file(s) - file(q)) == std::abs(rank(s) - rank(q));
            if (s == q || !(straight || (!rook && diagonal))) return false;
            int df = (file(s) > file(q)) - (file(s) < file(q)), dr = (rank(s) > rank(q)) - (rank(s) < rank(q));
            // The black king does not shield the squares behind it.
            for (int f = file(q) + df, r = rank(q) + dr; f != file(s) || r != rank(s); f += df, r += dr)
                if (r * 8 + f == wk) return false;
            return true;
        };
        if (distance(q, bk) == 1 && distance(q, wk) > 1) return false;
        for (int s = 0; s < 64; ++s)
            if (distance(s, bk) == 1 && s != q && !attacked(s)) return true;
        return attacked(bk);  // no move: mate, or stalemate when not in check
    }

    bool whiteMoveWins(int wk, int p, int bk) const {
        for (int s = 0; s < 64; ++s)
            if (distance(s, wk) == 1 && legal_[index(1, s, p, bk)] && wins_[index(1, s, p, bk)]) return true;
        int one = p + 8;
        if (one == wk || one == bk) return false;
        if (rank(one) == 7) return promotionWins(wk, one, bk, false) || promotionWins(wk, one, bk, true);
        if (legal_[index(1, wk, one, bk)] && wins_[index(1, wk, one, bk)]) return true;
        int two = p + 16;
        return rank(p) == 1 && two != wk && two != bk && legal_[index(1, wk, two, bk)] && wins_[index(1, wk, two, bk)];
    }

    // Black loses when it has a move and every move loses; taking the
    // undefended pawn draws.
    bool blackMoveLoses(int wk, int p, int bk) const {
        bool anyMove = false;
        for (int s = 0; s < 64; ++s) {
            if (distance(s, bk) != 1 || distance(s, wk) <= 1 || pawnAttacks(p, s)) continue;
            if (s == p || !wins_[index(0, wk, p, s)]) return false;
            anyMove = true;
        }
        return anyMove || pawnAttacks(p, bk);  // no move: mated, or stalemated
    }

    void solve() {
        for (int stm = 0; stm < 2; ++stm)
            for (int wk = 0; wk < 64; ++wk)
                for (int p = 0; p < 64; ++p)
                    for (int bk = 0; bk < 64; ++bk) legal_[index(stm, wk, p, bk)] = isLegal(stm, wk, p, bk);
        for (bool changed = true; changed;) {
            changed = false;
            for (int stm = 0; stm < 2; ++stm)
                for (int wk = 0; wk < 64; ++wk)
                    for (int p = 8; p < 56; ++p)
                        for (int bk = 0; bk < 64; ++bk) {
                            int i = index(stm, wk, p, bk);
                            if (!legal_[i] || wins_[i]) continue;
                            if (stm == 0 ? whiteMoveWins(wk, p, bk) : blackMoveLoses(wk, p, bk)) {
                                wins_[i] = true;
                                changed = true;
                            }
                        }
        }
    }

    std::vector<bool> wins_;
    std::vector<bool> legal_;
};

// The position as FEN, with White's pawn, or with every square mirrored top
// to bottom and the colours and side to move swapped when `flipped`.
std::string fenOf(int stm, int wk, int p, int bk, bool flipped = false) {
    std::string fen;
    for (int r = 7; r >= 0; --r) {
        int empty = 0;
        for (int f = 0; f < 8; ++f) {
            int s = (flipped ? 7 - r : r) * 8 + f;
            char c = s == wk ? 'K' : s == p ? 'P' : s == bk ? 'k' : 0;
            if (!c) {
                ++empty;
                continue;
            }
            if (empty) fen += char('0' + empty);
            empty = 0;
            fen += flipped ? char(c ^ 0x20) : c;
        }
        if (empty) fen += char('0' + empty);
        if (r) fen += '/';
    }
    return fen + ((stm == 0) != flipped ? " w - - 0 1" : " b - - 0 1");
}

const SolvedKingPawn& solvedEnding() {
    static const SolvedKingPawn solved;
    return solved;
}

// Calls the visitor with every legal position of the ending, White's pawn
// and then the same with Black's: its FEN, whether the pawn's side wins,
// whether that side is to move, and the pawn's rank counted from its side.
template <typename Visit>
void forEachPosition(Visit visit) {
    const SolvedKingPawn& solved = solvedEnding();
    for (bool flipped : {false, true})
        for (int stm = 0; stm < 2; ++stm)
            for (int wk = 0; wk < 64; ++wk)
                for (int p = 8; p < 56; ++p)
                    for (int bk = 0; bk < 64; ++bk)
                        if (solved.legal(stm, wk, p, bk))
                            visit(fenOf(stm, wk, p, bk, flipped), solved.whiteWins(stm, wk, p, bk), stm == 0, p >> 3);
}

}  // namespace

// Every placement, for either colour's pawn: a draw is the exact draw, a win
// the proven win for the pawn's side, and no placement is left to the search.
TEST(KingPawn, EveryVerdictIsTheSolvedResult) {
    // How often a verdict went wrong one way, with the first few positions.
    struct Tally {
        int count = 0;
        std::string examples;
        void add(const std::string& fen) {
            if (count++ < 5) examples += "\n  " + fen;
        }
    };
    Tally falseWins, falseDraws, unknown, wrongScore;
    Board board;
    initBoard(board);
    int positions = 0;
    forEachPosition([&](const std::string& fen, bool wins, bool pawnSideToMove, int pawnRank) {
        ASSERT_EQ(readFen(board, fen.c_str()), 0) << fen;
        ++positions;
        RecognizerResult verdict = recognize(board);
        int kind = recognizerKind(verdict);
        if (kind == NoBound) return unknown.add(fen);
        if (kind == ExactScore) {
            if (wins) falseDraws.add(fen);
            if (verdict != RecogDraw) wrongScore.add(fen);
            return;
        }
        if (!wins) return falseWins.add(fen);
        int win = 500 + 5 * pawnRank;
        RecognizerResult expected = pawnSideToMove ? win * 16 + LowerBound : -win * 16 + UpperBound;
        if (verdict != expected) wrongScore.add(fen);
    });
    EXPECT_EQ(falseWins.count, 0) << "claimed wins:" << falseWins.examples;
    EXPECT_EQ(falseDraws.count, 0) << "claimed draws:" << falseDraws.examples;
    EXPECT_EQ(unknown.count, 0) << "left to the search:" << unknown.examples;
    EXPECT_EQ(wrongScore.count, 0) << "scored otherwise:" << wrongScore.examples;
    EXPECT_GT(positions, 600000);
}

// A drawn placement searched one ply deep scores as the draw it is, from
// either side and with either colour's pawn: whatever reply the search
// looks at, pawn taken, pushed or promoted, is judged at once.
TEST(KingPawn, EveryDrawScoresZeroAtDepthOne) {
    enginetest::EnginePtr engine = enginetest::makeUntimedEngine(1);
    engine->postThinking = false;
    int draws = 0, wrong = 0;
    std::string examples;
    forEachPosition([&](const std::string& fen, bool wins, bool, int) {
        if (wins) return;
        ASSERT_TRUE(enginetest::setPosition(*engine, fen.c_str())) << fen;
        ++draws;
        int score = searchPosition(*engine, nullptr);
        if (score != 0 && wrong++ < 5) examples += "\n  " + fen + " scores " + std::to_string(score);
    });
    EXPECT_EQ(wrong, 0) << examples;
    EXPECT_GT(draws, 100000);
}

// Placements the ending's rules of thumb once got wrong, with their true
// verdicts.
TEST(KingPawn, PlacementsOnceMisjudged) {
    struct Case {
        const char* fen;
        RecognizerResult expected;
        const char* what;
    };
    const Case cases[] = {
        {"8/8/8/8/K7/2k5/1P6/8 b - - 0 1", RecogDraw, "the defender to move takes the pawn"},
        {"8/4k3/7P/8/8/8/8/K7 w - - 0 1", 525 * 16 + LowerBound, "the pawn outruns the king"},
        {"K7/8/8/8/1k3P2/8/8/8 b - - 0 1", RecogDraw, "the defender catches the pawn"},
        {"8/8/8/1K3p2/8/8/8/k7 w - - 0 1", RecogDraw, "the same with Black's pawn"},
    };
    Board board;
    initBoard(board);
    for (const Case& c : cases) {
        ASSERT_EQ(readFen(board, c.fen), 0) << c.fen;
        EXPECT_EQ(recognize(board), c.expected) << c.fen << " (" << c.what << ")";
    }
}

// Spot checks of the solved table itself, against a strong engine's verdicts.
TEST(KingPawn, TheSolvedEndingKnowsTheClassicPositions) {
    const SolvedKingPawn& solved = solvedEnding();
    struct Case {
        int stm, wk, p, bk;
        bool wins;
    };
    const Case cases[] = {
        {1, sq("h5"), sq("h3"), sq("f6"), false},  // the defender reaches h8
        {0, sq("e6"), sq("e5"), sq("e8"), true},   // king in front, opposition taken
        {1, sq("e6"), sq("e5"), sq("e8"), true},
        {0, sq("e5"), sq("e4"), sq("e7"), false},  // the defender holds the opposition
        {0, sq("a1"), sq("h6"), sq("e7"), true},   // the pawn outruns the defender
        {1, sq("a4"), sq("b2"), sq("c3"), false},  // the defender takes the pawn
        {0, sq("b6"), sq("a6"), sq("b8"), false},  // stalemate in the corner
        {0, sq("c7"), sq("a5"), sq("h1"), true},   // the strong king shelters the pawn
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(solved.legal(c.stm, c.wk, c.p, c.bk)) << fenOf(c.stm, c.wk, c.p, c.bk);
        EXPECT_EQ(solved.whiteWins(c.stm, c.wk, c.p, c.bk), c.wins) << fenOf(c.stm, c.wk, c.p, c.bk);
    }
}

// Drawn rook-pawn endings, in both colours and on both wings, search as
// draws: no claimed win below the root lifts them to about +-5.
TEST(KingPawn, DrawnRookPawnEndingsSearchAsDraws) {
    const char* const fens[] = {
        "8/8/5k2/7K/8/7P/8/8 b - - 0 1", "8/8/2k5/K7/8/P7/8/8 b - - 0 1", "8/8/7p/8/7k/5K2/8/8 w - - 0 1",
        "8/8/p7/k7/8/3K4/8/8 b - - 0 1", "8/8/7p/7k/8/4K3/8/8 b - - 0 1", "8/8/3k4/8/K7/P7/8/8 w - - 0 1",
    };
    for (const char* fen : fens) {
        enginetest::EnginePtr engine = enginetest::makeUntimedEngine(20);
        ASSERT_TRUE(enginetest::setPosition(*engine, fen));
        StdoutCapture quiet;
        int score = searchPosition(*engine, nullptr);
        quiet.finish();
        EXPECT_LT(std::abs(score), 100) << fen;
    }
}
