#!/usr/bin/env bash
# Whole-process timing of kerbo-rte with GPX, in one run:
# - a generated GPX of 1,000,000 route points with names and elevations
#   (about 86 MB) into a route file, against gpsbabel reading the same file
#   into CSV (`gpsbabel -r -i gpx -f F -o unicsv -F /dev/null`) and against
#   libxml2's parse alone (`xmllint --stream --noout F`), with kerbo-rte's
#   peak memory;
# - `--to=gpx` on the 4,000,000-line list of bench/cli.sh against `-o -` of
#   the same list, both into a pipe.
# Prints the median of several runs (wall clock and processor time) and the
# goals: at least 8 times as fast as gpsbabel, at most 0.7 times xmllint's
# time, under 16 MiB; --to=gpx within 2 times of -o -.
#
#   bench/gpx.sh [KERBO-RTE] [RUNS]      (defaults: build/cli/kerbo-rte, 5)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rte=$(realpath "${1:-$here/build/cli/kerbo-rte}")
runs=${2:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/kerbo-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
# shellcheck source=bench/measure.sh
. "$here/bench/measure.sh"

gpx=$work/tour.gpx
mawk 'BEGIN { srand(1)
              printf "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              printf "<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n<rte>\n"
              for (i = 0; i < 1000000; i++)
                  printf "<rtept lat=\"%d.%07d\" lon=\"%d.%07d\"><ele>%d.%d</ele><name>P%06d</name></rtept>\n",
                         int(rand() * 178) - 89, int(rand() * 1e7), int(rand() * 358) - 179, int(rand() * 1e7),
                         int(rand() * 3000), int(rand() * 10), i
              printf "</rte>\n</gpx>\n" }' > "$gpx"

list=$work/liste.txt
make_list "$list"

# The same points, the same route text, whichever way they came.
"$rte" -f -o "$work/tour.rte" "$gpx"
[ "$(wc -l < "$work/tour.rte")" -eq 1000000 ] || { echo "gpx.sh: nicht jeder Punkt umgewandelt" >&2; exit 1; }
"$rte" -f --to=gpx -o "$work/liste.gpx" "$list"
"$rte" -f -o "$work/zurueck.rte" "$work/liste.gpx"
"$rte" -f -o "$work/liste.rte" "$list"
cmp "$work/zurueck.rte" "$work/liste.rte" || { echo "gpx.sh: --to=gpx und zurück ergibt Anderes" >&2; exit 1; }

echo "GPX: 1000000 Routenpunkte, $(( $(stat -c %s "$gpx") / 1000000 )) MB; Liste: 4000000 Zeilen; $runs Läufe je Befehl"
measure_header

measure "kerbo-rte -f -o tour.rte tour.gpx" file "$rte" -f -o "$work/tour.rte" "$gpx"
kerbo=$seconds kerbo_cpu=$cpu kerbo_peak=$last_peak
measure "kerbo-rte -o - tour.gpx | cat" pipe "$rte" -o - "$gpx"
pipe_peak=$last_peak
measure "gpsbabel -r -i gpx -f tour.gpx -o unicsv -F /dev/null" file \
    gpsbabel -r -i gpx -f "$gpx" -o unicsv -F /dev/null
babel=$seconds babel_cpu=$cpu
measure "xmllint --stream --noout tour.gpx" file xmllint --stream --noout "$gpx"
lint=$seconds lint_cpu=$cpu
measure "kerbo-rte --to=gpx -o - liste.txt | cat" pipe "$rte" --to=gpx -o - "$list"
to_gpx=$seconds to_gpx_cpu=$cpu
measure "kerbo-rte -o - liste.txt | cat" pipe "$rte" -o - "$list"
to_rte=$seconds to_rte_cpu=$cpu

awk -v k="$kerbo" -v kc="$kerbo_cpu" -v b="$babel" -v bc="$babel_cpu" -v l="$lint" -v lc="$lint_cpu" \
    -v p="$kerbo_peak" -v pp="$pipe_peak" -v g="$to_gpx" -v gc="$to_gpx_cpu" -v r="$to_rte" -v rc="$to_rte_cpu" 'BEGIN {
    printf "gpsbabel / kerbo-rte:          %.1fx, CPU %.1fx (Ziel: mindestens 8x)\n", b / k, bc / kc
    printf "kerbo-rte / xmllint --stream:  %.2fx, CPU %.2fx (Ziel: höchstens 0.7x)\n", k / l, kc / lc
    printf "Spitze kerbo-rte: %.1f MiB in eine Datei, %.1f MiB in eine Pipe (Ziel: unter 16 MiB)\n", p / 1024, pp / 1024
    printf "--to=gpx / -o -:               %.2fx, CPU %.2fx (Ziel: höchstens 2x)\n", g / r, gc / rc }'
