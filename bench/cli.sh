#!/usr/bin/env bash
# Whole-process timing of kerbo-rte against an awk one-liner doing the same
# conversion (mawk) and against `wc -l`, on a generated list of 4,000,000
# lines (about 97 MB). Prints the median of several runs and the peak memory.
#
#   bench/cli.sh [KERBO-RTE] [RUNS]      (defaults: build/cli/kerbo-rte, 7)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rte=$(realpath "${1:-$here/build/cli/kerbo-rte}")
runs=${2:-7}
work=$(mktemp -d "${TMPDIR:-/tmp}/kerbo-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

list=$work/liste.txt
mawk 'BEGIN { srand(1); printf "Breite\tL\344nge\r\n"
              for (i = 1; i < 4000000; i++)
                  printf "%d,%07d\t%d,%07d\r\n", int(rand() * 178) - 89, int(rand() * 1e7),
                                                 int(rand() * 358) - 179, int(rand() * 1e7) }' > "$list"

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
printf '%-34s %12s %12s %10s\n' Befehl "Median [s]" "Spitze [MiB]" "x Eingabe"

measure() { # name, command...
    local name=$1; shift
    local times=() peak=0 i
    for ((i = 0; i < runs; i++)); do
        /usr/bin/time -f '%e %M' -o "$work/time" "$@" > "$work/out" 2>/dev/null
        read -r seconds kb < "$work/time"
        times+=("$seconds")
        (( kb > peak )) && peak=$kb
    done
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
    printf '%-34s %12s %12d %10s\n' "$name" "$median" $((peak / 1024)) \
        "$(awk -v p="$peak" -v i="$input_kb" 'BEGIN { printf "%.2f", p / i }')"
}

measure "kerbo-rte -f -o DATEI (mit fsync)" "$rte" -f -o "$work/kerbo.rte" "$list"
measure "kerbo-rte -o - > DATEI" "$rte" -o - "$list"
measure "mawk -f rte.awk > DATEI" mawk -f "$work/rte.awk" "$list"
measure "wc -l" wc -l "$list"
