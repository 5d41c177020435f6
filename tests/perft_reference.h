// Perft reference counts, taken once from an independent engine and kept
// here as data. Each case lists the leaves at depths 1.. and, for its
// deepest depth, the leaves below each root move (coordinate notation).
#pragma once

#include <cstdint>

// Holds known leaf counts for eleven positions, against which a move generator can be compared
// depth by depth and, when a total is wrong, root move by root move. Each PerftReference points to
// its own array of RootMoveCount, which breaks down the deepest total. The two must agree: an
// array has as many entries as there are leaves at depth 1, and its leaves add up to the count at
// the deepest depth. For epPinnedOnRank that is 4 moves and 865 + 1094 + 1384 + 882 = 4225.
struct RootMoveCount {
    // Must be spelled as movetest::coordinateText spells it, since moves are matched by text. A
    // promotion adds its piece letter (d7c8q), castling is the king's two-file step (e1g1), and en
    // passant names the square the pawn lands on.
    const char* move;
    uint64_t leaves;
};

// Sizes the leaves array. A case that stops at depth 4 leaves the fifth element zero, so nothing
// may read beyond its depth.
constexpr int MaxReferenceDepth = 5;

struct PerftReference {
    const char* name;
    const char* fen;
    // The deepest depth with a count, and the one that divide belongs to. The checked walk reads
    // the depth 3 count of every case and goes on to depth 4 when that is 20000 or less, so such a
    // case needs four counts.
    unsigned depth;
    uint64_t leaves[MaxReferenceDepth];  // leaves[d - 1] for depth d
    // Not owned; it points to one of the constexpr arrays below.
    const RootMoveCount* divide;
    // The pointer carries no length, so this is worked out with sizeof from the same array and
    // must name that array.
    unsigned divideCount;
};

// clang-format off
constexpr RootMoveCount startDivide[] = {
    {"a2a3", 181046}, {"a2a4", 217832}, {"b1a3", 198572}, {"b1c3", 234656},
    {"b2b3", 215255}, {"b2b4", 216145}, {"c2c3", 222861}, {"c2c4", 240082},
    {"d2d3", 328511}, {"d2d4", 361790}, {"e2e3", 402988}, {"e2e4", 405385},
    {"f2f3", 178889}, {"f2f4", 198473}, {"g1f3", 233491}, {"g1h3", 198502},
    {"g2g3", 217210}, {"g2g4", 214048}, {"h2h3", 181044}, {"h2h4", 218829},
};

// Both white castling moves are here, e1c1 and e1g1, beside the plain king steps e1d1 and e1f1.
constexpr RootMoveCount kiwipeteDivide[] = {
    {"a1b1", 83348}, {"a1c1", 83263}, {"a1d1", 79695}, {"a2a3", 94405},
    {"a2a4", 90978}, {"b2b3", 81066}, {"c3a4", 91447}, {"c3b1", 84773},
    {"c3b5", 81498}, {"c3d1", 84782}, {"d2c1", 83037}, {"d2e3", 90274},
    {"d2f4", 84869}, {"d2g5", 87951}, {"d2h6", 82323}, {"d5d6", 79551},
    {"d5e6", 97464}, {"e1c1", 79803}, {"e1d1", 79989}, {"e1f1", 77887},
    {"e1g1", 86975}, {"e2a6", 69334}, {"e2b5", 79739}, {"e2c4", 84835},
    {"e2d1", 74963}, {"e2d3", 85119}, {"e2f1", 88728}, {"e5c4", 77752},
    {"e5c6", 83885}, {"e5d3", 77431}, {"e5d7", 93913}, {"e5f7", 88799},
    {"e5g4", 79912}, {"e5g6", 83866}, {"f3d3", 83727}, {"f3e3", 92505},
    {"f3f4", 90488}, {"f3f5", 104992}, {"f3f6", 77838}, {"f3g3", 94461},
    {"f3g4", 92037}, {"f3h3", 98524}, {"f3h5", 95034}, {"g2g3", 77468},
    {"g2g4", 75677}, {"g2h3", 82759}, {"h1f1", 81563}, {"h1g1", 84876},
};

// After e2e4 or g2g4 the black f4 pawn may not take en passant: both pawns would leave the fourth
// rank and open the line from the b4 rook to the h4 king. The counts for b4f4 and g2g3 are small
// because both moves give check.
constexpr RootMoveCount position3Divide[] = {
    {"a5a4", 52943}, {"a5a6", 59028}, {"b4a4", 45591}, {"b4b1", 69665},
    {"b4b2", 48498}, {"b4b3", 59719}, {"b4c4", 63781}, {"b4d4", 59574},
    {"b4e4", 54192}, {"b4f4", 10776}, {"e2e3", 45326}, {"e2e4", 36889},
    {"g2g3", 14747}, {"g2g4", 53895},
};

// White starts in check from the b6 bishop, so the six moves are five ways to block the diagonal
// and the king step to h1.
constexpr RootMoveCount position4Divide[] = {
    {"b4c5", 2027632}, {"c4c5", 2145218}, {"d2d4", 2816009}, {"f1f2", 2703427},
    {"f3d4", 2928923}, {"g1h1", 3212083},
};

// The capture on c8 appears four times, once for each promotion piece, and each has a count of its
// own.
constexpr RootMoveCount position5Divide[] = {
    {"a2a3", 46833}, {"a2a4", 48882}, {"b1a3", 44378}, {"b1c3", 50303},
    {"b1d2", 40560}, {"b2b3", 46497}, {"b2b4", 46696}, {"c1d2", 46881},
    {"c1e3", 53637}, {"c1f4", 52350}, {"c1g5", 45601}, {"c1h6", 40913},
    {"c2c3", 49406}, {"c4a6", 41884}, {"c4b3", 43453}, {"c4b5", 45559},
    {"c4d3", 43565}, {"c4d5", 48002}, {"c4e6", 49872}, {"c4f7", 43289},
    {"d1d2", 48843}, {"d1d3", 57153}, {"d1d4", 57744}, {"d1d5", 56899},
    {"d1d6", 43766}, {"d7c8b", 65053}, {"d7c8n", 62009}, {"d7c8q", 44226},
    {"d7c8r", 38077}, {"e1d2", 33423}, {"e1f1", 49775}, {"e1f2", 36783},
    {"e1g1", 47054}, {"e2c3", 54792}, {"e2d4", 52109}, {"e2f4", 51127},
    {"e2g1", 48844}, {"e2g3", 51892}, {"g2g3", 44509}, {"g2g4", 45506},
    {"h1f1", 46101}, {"h1g1", 44668}, {"h2h3", 46762}, {"h2h4", 47811},
};

// c4f7 gives check, which leaves Black few replies: 8203 leaves where no other move here has fewer
// than 72167.
constexpr RootMoveCount position6Divide[] = {
    {"a1a2", 80000}, {"a1b1", 83917}, {"a1c1", 81943}, {"a1d1", 79961},
    {"a1e1", 76017}, {"a3a4", 89719}, {"b2b3", 83959}, {"b2b4", 85907},
    {"c3a2", 81990}, {"c3a4", 83785}, {"c3b1", 74196}, {"c3b5", 86102},
    {"c3d1", 72167}, {"c3d5", 84310}, {"c4a2", 83990}, {"c4a6", 87691},
    {"c4b3", 84078}, {"c4b5", 84686}, {"c4d5", 82111}, {"c4e6", 88890},
    {"c4f7", 8203}, {"d3d4", 93464}, {"e2d1", 82176}, {"e2d2", 89961},
    {"e2e1", 84117}, {"e2e3", 90128}, {"f1b1", 83966}, {"f1c1", 85946},
    {"f1d1", 87918}, {"f1e1", 87928}, {"f3d2", 87558}, {"f3d4", 98744},
    {"f3e1", 77246}, {"f3e5", 111761}, {"f3h4", 89355}, {"g1h1", 95870},
    {"g2g3", 89798}, {"g5c1", 81175}, {"g5d2", 89433}, {"g5e3", 91743},
    {"g5f4", 99547}, {"g5f6", 79097}, {"g5h4", 83607}, {"g5h6", 89238},
    {"h2h3", 93404}, {"h2h4", 87792},
};

// Taking en passant removes the d5 pawn that shields the d1 king from the d8 rook, but the
// capturing pawn lands on d6 and closes the file again, so e5d6 is legal.
constexpr RootMoveCount epBlockedFileDivide[] = {
    {"d1c1", 1017}, {"d1c2", 1512}, {"d1d2", 1550}, {"d1e1", 1051},
    {"d1e2", 1563}, {"e5d6", 889}, {"e5e6", 1025},
};

// The e5 pawn is pinned to the h2 king by the b8 bishop. Taking on d6 keeps it on that diagonal
// and is legal; e5e6 would leave it and is absent.
constexpr RootMoveCount epBlockedDiagonalDivide[] = {
    {"e5d6", 284}, {"h2g1", 501}, {"h2g2", 752}, {"h2g3", 684},
    {"h2h1", 334}, {"h2h3", 507},
};

// b5c6 is absent: taking en passant would clear both b5 and c5 and open the fifth rank from the h5
// rook to the a5 king. b5b6 is legal because the c5 pawn still blocks.
constexpr RootMoveCount epPinnedOnRankDivide[] = {
    {"a5a4", 865}, {"a5a6", 1094}, {"a5b6", 1384}, {"b5b6", 882},
};
// No e1g1 at the root. h4h7 has the fewest leaves because it holds the black king on its back rank
// with two replies.
constexpr RootMoveCount whiteRookOffHomeDivide[] = {
    {"e1d1", 578}, {"e1d2", 680}, {"e1e2", 680}, {"e1f1", 578}, {"e1f2", 680},
    {"h4a4", 578}, {"h4b4", 578}, {"h4c4", 533}, {"h4d4", 330}, {"h4e4", 336},
    {"h4f4", 330}, {"h4g4", 533}, {"h4h1", 431}, {"h4h2", 578}, {"h4h3", 578},
    {"h4h5", 578}, {"h4h6", 497}, {"h4h7", 116}, {"h4h8", 327},
};

// The total is 34 above the white case, 9553 against 9519, and all of that lies in the rook's move
// home: 465 for a6a8 against 431 for h4h1.
constexpr RootMoveCount blackRookOffHomeDivide[] = {
    {"a6a1", 327}, {"a6a2", 116}, {"a6a3", 497}, {"a6a4", 578}, {"a6a5", 578},
    {"a6a7", 578}, {"a6a8", 465}, {"a6b6", 578}, {"a6c6", 533}, {"a6d6", 330},
    {"a6e6", 336}, {"a6f6", 330}, {"a6g6", 533}, {"a6h6", 578}, {"e8d7", 680},
    {"e8d8", 578}, {"e8e7", 680}, {"e8f7", 680}, {"e8f8", 578},
};
// clang-format on

constexpr PerftReference PerftReferences[] = {
    {"start",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     5,
     {20, 400, 8902, 197281, 4865609},
     startDivide,
     sizeof startDivide / sizeof startDivide[0]},
    {"kiwipete",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     4,
     {48, 2039, 97862, 4085603},
     kiwipeteDivide,
     sizeof kiwipeteDivide / sizeof kiwipeteDivide[0]},
    {"position3",
     "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
     5,
     {14, 191, 2812, 43238, 674624},
     position3Divide,
     sizeof position3Divide / sizeof position3Divide[0]},
    {"position4",
     "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     5,
     {6, 264, 9467, 422333, 15833292},
     position4Divide,
     sizeof position4Divide / sizeof position4Divide[0]},
    {"position5",
     "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
     4,
     {44, 1486, 62379, 2103487},
     position5Divide,
     sizeof position5Divide / sizeof position5Divide[0]},
    {"position6",
     "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
     4,
     {46, 2079, 89890, 3894594},
     position6Divide,
     sizeof position6Divide / sizeof position6Divide[0]},
    {"epBlockedFile",
     "3r3k/8/8/3pP3/8/8/8/3K4 w - d6 0 1",
     4,
     {7, 83, 581, 8607},
     epBlockedFileDivide,
     sizeof epBlockedFileDivide / sizeof epBlockedFileDivide[0]},
    {"epBlockedDiagonal",
     "1b5k/8/8/3pP3/8/8/7K/8 w - d6 0 1",
     4,
     {6, 46, 282, 3062},
     epBlockedDiagonalDivide,
     sizeof epBlockedDiagonalDivide / sizeof epBlockedDiagonalDivide[0]},
    {"epPinnedOnRank",
     "8/8/8/KPp4r/8/8/8/7k w - c6 0 1",
     4,
     {4, 56, 259, 4225},
     epPinnedOnRankDivide,
     sizeof epPinnedOnRankDivide / sizeof epPinnedOnRankDivide[0]},
    // A castling right named for a rook that is not in its corner is void:
    // after the rook comes home the king still may not castle with it.
    {"whiteRookOffHome",
     "4k3/8/8/8/7R/8/8/4K3 w K - 0 1",
     4,
     {19, 85, 1631, 9519},
     whiteRookOffHomeDivide,
     sizeof whiteRookOffHomeDivide / sizeof whiteRookOffHomeDivide[0]},
    {"blackRookOffHome",
     "4k3/8/r7/8/8/8/8/4K3 b q - 0 1",
     4,
     {19, 85, 1636, 9553},
     blackRookOffHomeDivide,
     sizeof blackRookOffHomeDivide / sizeof blackRookOffHomeDivide[0]},
};
