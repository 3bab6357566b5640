# Sourced by the bench/<topic>.sh scripts: timing of one process with its peak memory.
# The topic sets out (where the time report goes) and pixels (the input's pixel count).

# Wall time, peak memory and bytes per pixel of the run last timed into $out/time.txt.
peak_report() {  # label, width of the label column
    local wall rss
    wall=$(grep "Elapsed (wall clock)" "$out/time.txt" | awk '{print $NF}')
    rss=$(grep "Maximum resident" "$out/time.txt" | awk '{print $NF}')
    printf "  %-*s wall %8s  peak %5d MiB  %5.1f bytes/pixel\n" "$2" "$1" "$wall" \
        $((rss / 1024)) "$(echo "$rss * 1024 / $pixels" | bc -l)"
}

# Runs the command under /usr/bin/time -v, its output indented, then its peak_report.
measure() {  # label, command...; label column $label_width wide
    local label=$1
    shift
    /usr/bin/time -v "$@" 2>"$out/time.txt" | sed "s/^/    /"
    peak_report "$label" "$label_width"
}

# The best wall time in milliseconds of a number of whole-process runs of the command.
best_ms() {  # runs, command...
    local runs=$1 best= t0 t1 ms i
    shift
    for ((i = 0; i < runs; ++i)); do
        t0=$(date +%s.%N)
        "$@" >/dev/null
        t1=$(date +%s.%N)
        ms=$(echo "($t1 - $t0) * 1000" | bc)
        if [ -z "$best" ] || [ "$(echo "$ms < $best" | bc)" = 1 ]; then best=$ms; fi
    done
    echo "$best"
}

# The peak resident size in KiB of one run of the command.
peak_kib() {  # command...
    /usr/bin/time -f %M -o "$out/peak.txt" "$@" >/dev/null 2>&1
    tail -1 "$out/peak.txt"
}
