// Middlegame-only terms: castling rights while queens can attack, the king's
// pawn and bishop shelter, rooks shut in by an uncastled king, the pawn
// centre and development of the minor pieces.
#include "board/bitboard.h"
#include "board/square_names.h"
#include "eval/terms.h"

namespace {

constexpr int32_t CastlingRightBonus = 10;
constexpr int32_t ShelterBonus = 12;
constexpr int32_t TrappedRookPenalty = 35;
constexpr int32_t PawnCentreBonus = 15;
constexpr int32_t DevelopmentBonus = 8;

// Squares are named from White's side; Black's are their rank mirror. The
// squares of one rank are read as a byte, one bit per file, which is the
// same for both colours.
using namespace square_names;

int ownSquare(int colour, int square) { return colour == White ? square : mirrorRanks(square); }

// The colour's pieces of one set on its own relative rank, one bit per file.
unsigned onOwnRank(Bitboard set, int colour, int relative) {
    return unsigned(set >> (8 * (colour == White ? relative : 7 - relative))) & 0xFF;
}

constexpr unsigned fileBit(int square) { return 1u << fileOf(square); }

int32_t castlingTerms(const Board& board, int colour) {
    if (board.codeCount[makePiece(1 - colour, Queen)] == 0) return 0;
    int rights = colour == White ? board.castlingRights : board.castlingRights >> 2;
    return CastlingRightBonus * ((rights & 1) + ((rights >> 1) & 1));
}

int32_t shelterTerms(const Board& board, int colour) {
    int king = ownSquare(colour, board.pieceList[colour][0]);  // as if White
    if (rankOf(king) != 0) return 0;
    const Bitboard* bits = board.pieceBits + 8 * colour;
    int32_t score = 0;
    if (king != D1 && king != E1) {
        // The three squares in front of the king, fewer on the edge.
        const unsigned front = ((7u << fileOf(king)) >> 1) & 0xFF;
        score += ShelterBonus * BitsInByte[onOwnRank(bits[Pawn] | bits[Bishop], colour, 1) & front];
    }
    // A king stepped aside without castling shuts its rook in the corner.
    const unsigned rooks = onOwnRank(bits[Rook], colour, 0), rooksAhead = onOwnRank(bits[Rook], colour, 1);
    if ((king == F1 || king == G1) && ((rooks & (fileBit(G1) | fileBit(H1))) || (rooksAhead & fileBit(H2))))
        score -= TrappedRookPenalty;
    if ((king == B1 || king == C1) && ((rooks & (fileBit(B1) | fileBit(A1))) || (rooksAhead & fileBit(A2))))
        score -= TrappedRookPenalty;
    return score;
}

int32_t centreTerms(const Board& board, int colour) {
    const Bitboard pawns = board.pieceBits[ownPawn(colour)];
    bool dPawn = (pawns & (squareBit(D4) | squareBit(D5))) != 0;
    bool ePawn = (pawns & (squareBit(E4) | squareBit(E5))) != 0;
    return dPawn && ePawn ? PawnCentreBonus : 0;
}

int32_t developmentTerms(const Board& board, int colour) {
    const Bitboard* bits = board.pieceBits + 8 * colour;
    const unsigned home = (onOwnRank(bits[Knight], colour, 0) & (fileBit(B1) | fileBit(G1))) |
                          (onOwnRank(bits[Bishop], colour, 0) & (fileBit(C1) | fileBit(F1)));
    return DevelopmentBonus * (4 - BitsInByte[home]);
}

}  // namespace

void addMiddlegameTerms(const Board& board, EvalSums& sums) {
    for (int c = 0; c < 2; ++c)
        sums.mg[c] +=
            castlingTerms(board, c) + shelterTerms(board, c) + centreTerms(board, c) + developmentTerms(board, c);
}
