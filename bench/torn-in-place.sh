#!/usr/bin/env bash
# A save that must write in place (the route file has a second name) is
# interrupted at a random moment, again and again, by each of a few signals;
# counts how often the file is left with the old text, the new text, or a
# mix of both. Every catchable signal waits until the new text is whole;
# SIGKILL cannot, and its mixed files are the cost of a write in place.
#
#   bench/torn-in-place.sh [KERBO-RTE] [RUNS] [SIGNAL...]
#   (defaults: build/cli/kerbo-rte, 300, KILL USR1 ALRM)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rte=$(realpath "${1:-$here/build/cli/kerbo-rte}")
runs=${2:-300}
shift $(($# > 2 ? 2 : $#))
signals=("$@")
[ ${#signals[@]} -gt 0 ] || signals=(KILL USR1 ALRM)
work=$(mktemp -d "${TMPDIR:-/tmp}/kerbo-torn-XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
cd "$work"

# 200,000 waypoints: about 9 MB of route text, written over a route file
# of the same length that holds other values.
awk 'BEGIN { printf "Breite\tLänge\r\n"; for (i = 0; i < 200000; i++) printf "48,%07d\t11,%07d\r\n", i, i }' > liste.txt
awk 'BEGIN { printf "Breite\tLänge\r\n"; for (i = 0; i < 200000; i++) printf "47,%07d\t10,%07d\r\n", i, i }' > alt.txt
"$rte" -o neu.rte liste.txt
"$rte" -o alt.rte alt.txt
cp alt.rte route.rte
ln route.rte zweiter-name.rte

# How long an uninterrupted save takes: the moments are spread over it.
start=$(date +%s%N)
for _ in 1 2 3; do
    "$rte" -f -o route.rte liste.txt
    cat alt.rte > route.rte
done
span=$((($(date +%s%N) - start) / 3000)) # microseconds per save
echo "an uninterrupted save in place: $((span / 1000)) ms"

for signal in "${signals[@]}"; do
    old=0 new=0 mixed=0
    for ((run = 0; run < runs; run++)); do
        cat alt.rte > route.rte
        delay=$((RANDOM * 32768 + RANDOM))
        delay=$((delay % (span + span / 10)))
        "$rte" -f -o route.rte liste.txt 2> /dev/null &
        pid=$!
        sleep "$(printf '0.%06d' "$delay")"
        kill -s "$signal" "$pid" 2> /dev/null || true
        wait "$pid" 2> /dev/null || true
        if cmp -s route.rte alt.rte; then
            old=$((old + 1))
        elif cmp -s route.rte neu.rte; then
            new=$((new + 1))
        else
            mixed=$((mixed + 1))
        fi
    done
    echo "SIG$signal: $runs runs, old text $old, new text $new, mixed $mixed"
done
