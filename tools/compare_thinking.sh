#!/usr/bin/env bash
# Whether two builds search alike: each searches the same positions to a
# fixed depth with thinking output on, and the thinking lines (depth,
# score, node count, principal variation; the time column left out) and
# the move played must be the same line for line. A change meant to make
# the engine faster without changing its play must leave every position
# SAME; exits 1 when one differs.
#
#   tools/compare_thinking.sh OLD/tavrik build/tavrik [OUTDIR]
set -u
old=$(realpath "$1") new=$(realpath "$2")
out=${3:-$(mktemp -d "${TMPDIR:-/tmp}/thinking.XXXXXX")}
mkdir -p "$out"
# depth|FEN: middlegames at depth 10, endings deeper.
positions=(
    "10|r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8"
    "10|2r2rk1/1b2qppp/p3pn2/1p6/3N4/P1B1P3/1P2QPPP/2R2RK1 b - - 0 18"
    "10|r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
    "10|r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
    "10|r2q1rk1/pp2bppp/2n1bn2/3p4/3N4/2N1B1P1/PP2PPBP/R2Q1RK1 w - - 4 11"
    "10|r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"
    "12|8/5pk1/6p1/8/3K4/8/5PPP/8 w - - 0 40"
    "12|6k1/5p2/4p1p1/3pP3/3P4/2B3P1/5PK1/2b5 w - - 0 35"
    "12|8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"
    "11|8/5pk1/6p1/8/3R4/6P1/r4PK1/8 w - - 0 1"
    "14|8/pp3k2/2p5/3p4/3P4/2P5/PP3K2/8 w - - 0 1"
    "10|6k1/5pp1/7p/8/8/1q5P/5PP1/3Q2K1 w - - 0 1"
)

# The lines of one search, the time column replaced by T; no book, so that
# both builds search the position whatever books they find.
think() { # binary depth fen
    printf 'post\nlevel 0 900 0\nforce\nsetboard %s\nsd %s\ngo\n' "$3" "$2" |
        (cd "$out" && timeout 900 "$1" bookfile=no-book.tbk 2>&1) |
        sed 's/^\(tavrik> \)*//' | sed -n '/^ *[0-9]/p;/^move/p' |
        awk '{ if ($1 ~ /^[0-9]+$/) { if ($2 ~ /^(>>>|\+\+|--)$/) $4 = "T"; else $3 = "T" } print }'
}

i=0 same=0
for p in "${positions[@]}"; do
    depth=${p%%|*} fen=${p#*|} i=$((i + 1))
    think "$old" "$depth" "$fen" >"$out/old-$i.txt"
    think "$new" "$depth" "$fen" >"$out/new-$i.txt"
    verdict=DIFFER
    if [ -s "$out/old-$i.txt" ] && cmp -s "$out/old-$i.txt" "$out/new-$i.txt"; then verdict=SAME same=$((same + 1)); fi
    nodes=$(grep -v '^move' "$out/old-$i.txt" | tail -1 | awk '{ print ($2 ~ /^(>>>|\+\+|--)$/) ? $5 : $4 }')
    echo "$verdict depth $depth lines $(wc -l <"$out/old-$i.txt") last-line nodes $nodes  $fen"
done
echo "$same of $i identical (outputs in $out)"
[ "$same" = "$i" ]
