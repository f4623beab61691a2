#!/usr/bin/env bash
# Whole-process time and peak memory of kerbo-rte on GPX files of hostile
# shapes, against a normal GPX of about the same size: one comment, one
# attribute value, one element name and one processing instruction of 12,
# 25, 50 and 100 MB, one text of that size (no token: Expat passes text on
# as it comes), and elements nested 10^5, 10^6 and 10^7 levels deep.
# Each is converted (or refused) once into /dev/null; the status shows
# which. Time should grow with the size alone: a token within 3 times of a
# normal GPX of its size, nesting and memory bounded whatever the size.
#
#   bench/gpx-shapes.sh [KERBO-RTE] [SIZES-MB]   (defaults: build/cli/kerbo-rte, "12 25 50 100")
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rte=$(realpath "${1:-$here/build/cli/kerbo-rte}")
sizes=${2:-12 25 50 100}
work=$(mktemp -d "${TMPDIR:-/tmp}/kerbo-shapes-XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

head='<?xml version="1.0"?><gpx xmlns="http://www.topografix.com/GPX/1/1"><wpt lat="1" lon="2"/>'
# filler BYTES: that many "x".
filler() { head -c "$1" /dev/zero | tr '\0' x; }

shape() {
    local kind=$1 bytes=$2 file=$3
    {
        printf '%s' "$head"
        case $kind in
        normal)
            mawk -v n="$((bytes / 40))" 'BEGIN { for (i = 0; i < n; i++) printf "<wpt lat=\"48.12345\" lon=\"11.5\"/>\n" }' ;;
        comment) printf '<!--'; filler "$bytes"; printf -- '-->' ;;
        attribute) printf '<wpt lat="1" lon="2" a="'; filler "$bytes"; printf '"/>' ;;
        name) printf '<'; filler "$bytes"; printf '/>' ;;
        pi) printf '<?x '; filler "$bytes"; printf '?>' ;;
        text) printf '<wpt lat="3" lon="4"><desc>'; filler "$bytes"; printf '</desc></wpt>' ;;
        esac
        printf '</gpx>\n'
    } > "$file"
}

nested() {
    local levels=$1 file=$2
    {
        printf '%s' "$head"
        mawk -v n="$levels" 'BEGIN { for (i = 0; i < n; i++) printf "<e>"; for (i = 0; i < n; i++) printf "</e>" }'
        printf '</gpx>\n'
    } > "$file"
}

run() {
    local name=$1 file=$2 status
    set +e
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$rte" -f -o /dev/null "$file" 2> "$work/err"
    status=$?
    set -e
    # A failed run puts "Command exited with non-zero status" first.
    read -r wall user sys kb < <(tail -n 1 "$work/time")
    printf '%-22s %8s %8.2f %10.1f  %s %s\n' "$name" "$wall" "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" \
        "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$status" "$(head -c 90 "$work/err" | tr '\n' ' ')"
}

printf '%-22s %8s %8s %10s  %s\n' Form "Zeit [s]" "CPU [s]" "Spitze [MiB]" "Status, Meldung"
for mb in $sizes; do
    for kind in normal comment attribute name pi text; do
        shape "$kind" "$((mb * 1000000))" "$work/s.gpx"
        run "$kind $mb MB" "$work/s.gpx"
    done
done
for levels in 100000 1000000 10000000; do
    nested "$levels" "$work/n.gpx"
    run "$levels Ebenen" "$work/n.gpx"
done
