# What the whole-process benchmarks share, sourced by bench/cli.sh and
# bench/gpx.sh after they have set $work (their scratch folder) and $runs.

# make_list FILE: the 4,000,000-line waypoint list (about 97 MB) both time.
make_list() {
    mawk 'BEGIN { srand(1); printf "Breite\tL\344nge\r\n"
                  for (i = 1; i < 4000000; i++)
                      printf "%d,%07d\t%d,%07d\r\n", int(rand() * 178) - 89, int(rand() * 1e7),
                                                     int(rand() * 358) - 179, int(rand() * 1e7) }' > "$1"
}

median() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

measure_header() { printf '%-52s %10s %10s %13s\n' Befehl "Median [s]" "CPU [s]" "Spitze [MiB]"; }

# measure NAME PIPE COMMAND...: the median wall-clock time of COMMAND (with
# its output into `| cat` when PIPE is "pipe", on /dev/null otherwise), the
# median processor time of everything that ran (both ends of the pipe; on a
# busy machine the steadier figure) and the peak memory of COMMAND. Sets
# $seconds, $cpu and $last_peak.
measure() {
    local name=$1 pipe=$2; shift 2
    local times=() cpus=() peak=0 kb i wall user sys
    for ((i = 0; i < runs; i++)); do
        if [ "$pipe" = pipe ]; then
            /usr/bin/time -f '%e %U %S' -o "$work/time" \
                bash -c '/usr/bin/time -f %M -o "$0" "$@" | cat > /dev/null' "$work/peak" "$@"
        else
            /usr/bin/time -f '%e %U %S' -o "$work/time" \
                bash -c '/usr/bin/time -f %M -o "$0" "$@" > /dev/null' "$work/peak" "$@"
        fi
        read -r wall user sys < "$work/time"
        times+=("$wall")
        cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')")
        read -r kb < "$work/peak"
        (( kb > peak )) && peak=$kb
    done
    seconds=$(printf '%s\n' "${times[@]}" | median)
    cpu=$(printf '%s\n' "${cpus[@]}" | median)
    printf '%-52s %10s %10s %13.1f\n' "$name" "$seconds" "$cpu" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
    last_peak=$peak
}
