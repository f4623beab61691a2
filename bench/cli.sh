#!/usr/bin/env bash
# Whole-process timing of kerbo-rte as a filter, on a generated list of
# 4,000,000 lines (about 97 MB): its route text into a pipe (`| cat`) against
# an awk one-liner doing the same conversion (mawk) and against `cat` of the
# same file into the same pipe, and a save into a file. Prints the median of
# several runs (wall clock and processor time), the peak memory of the
# program in front of the pipe and the goals: at least 10 times as fast as
# mawk, within 3 times of cat, under 32 MiB.
#
#   bench/cli.sh [KERBO-RTE] [RUNS]      (defaults: build/cli/kerbo-rte, 7)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rte=$(realpath "${1:-$here/build/cli/kerbo-rte}")
runs=${2:-7}
work=$(mktemp -d "${TMPDIR:-/tmp}/kerbo-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
# shellcheck source=bench/measure.sh
. "$here/bench/measure.sh"

list=$work/liste.txt
make_list "$list"

# The conversion of the program in awk: each value ends at its tab and keeps
# five characters after its first "," (else "."), which becomes ".".
cat > "$work/rte.awk" <<'AWK'
BEGIN { RS = "\r\n"; ORS = "\r\n" }
function cut(s,   p) { p = index(s, ","); if (!p) p = index(s, "."); if (p) s = substr(s, 1, p + 5); sub(/,/, ".", s); return s }
NR > 1 { l = substr($0, 1, 4096)
         if (l > " ") { n = index(l, "\t")
                        if (n) { lat = substr(l, 1, n - 1); r = substr(l, n + 1); m = index(r, "\t"); lon = m ? substr(r, 1, m - 1) : r }
                        else { lat = l; lon = "" }
                        print "-|-|-|-|-|-|-|-|-|-|-|" cut(lon) "|" cut(lat) "|-|-|" } }
AWK

"$rte" -f -o "$work/kerbo.rte" "$list"
mawk -f "$work/rte.awk" "$list" > "$work/awk.rte"
cmp "$work/kerbo.rte" "$work/awk.rte" || { echo "cli.sh: awk und kerbo-rte liefern Verschiedenes" >&2; exit 1; }

input_kb=$(( $(stat -c %s "$list") / 1024 ))
echo "Eingabe: $(wc -l < "$list") Zeilen, $((input_kb / 1024)) MiB; $runs Läufe je Befehl"
measure_header

measure "kerbo-rte -o - DATEI | cat" pipe "$rte" -o - "$list"
kerbo=$seconds kerbo_cpu=$cpu kerbo_peak=$last_peak
measure "mawk -f rte.awk DATEI | cat" pipe mawk -f "$work/rte.awk" "$list"
awk_seconds=$seconds awk_cpu=$cpu
measure "cat DATEI | cat" pipe cat "$list"
cat_seconds=$seconds cat_cpu=$cpu
measure "kerbo-rte -f -o DATEI (mit fsync)" file "$rte" -f -o "$work/kerbo.rte" "$list"

awk -v k="$kerbo" -v a="$awk_seconds" -v c="$cat_seconds" -v p="$kerbo_peak" \
    -v kc="$kerbo_cpu" -v ac="$awk_cpu" -v cc="$cat_cpu" 'BEGIN {
    printf "mawk / kerbo-rte: %.1fx, CPU %.1fx (Ziel: mindestens 10x)\n", a / k, ac / kc
    printf "kerbo-rte / cat:  %.1fx, CPU %.1fx (Ziel: höchstens 3x)\n", k / c, kc / cc
    printf "Spitze kerbo-rte: %.1f MiB (Ziel: unter 32 MiB)\n", p / 1024 }'
