#!/usr/bin/env bash
# A 20-megapixel RGB picture resized to a quarter and turned by 90 degrees: ours
# (bench/ImageBench) beside ImageMagick's convert, on one core and on all of them, in one run.
# Run through scripts/bench image.
set -euo pipefail
cd "$(dirname "$0")/.."
im=/usr/bin/convert-im6.q16
[ -x "$im" ] || apt-get install -y -q imagemagick >/dev/null
out=bench/out
ppm=$out/image-20mp.ppm
mpc=$out/image-20mp.mpc
if [ ! -s "$ppm" ]; then
    # Smooth gradients with fine noise, so neither side meets flat areas only.
    "$im" -size 3648x5472 gradient:'#203040-#e0c080' -rotate 90 \
        \( -size 5472x3648 xc:gray50 +noise Gaussian -colorspace gray \) \
        -compose overlay -composite -depth 8 "$ppm"
fi
# ImageMagick's own cache format is read by mapping, so its times are the operation's.
[ -s "$mpc" ] || "$im" "$ppm" "$mpc"

peer() {  # label, threads, convert arguments...
    local label=$1 threads=$2
    shift 2
    local best=
    for _ in 1 2 3; do
        local t0 t1
        t0=$(date +%s.%N)
        "$im" -limit thread "$threads" "$mpc" "$@" null:
        t1=$(date +%s.%N)
        local ms
        ms=$(echo "($t1 - $t0) * 1000" | bc)
        if [ -z "$best" ] || [ "$(echo "$ms < $best" | bc)" = 1 ]; then best=$ms; fi
    done
    printf '%-44s %10.1f ms\n' "$label" "$best"
}

cores=$(nproc)
echo "-- ours (median of 3; /1 one core, /0 all cores)"
ZELIM_BENCH_PPM=$ppm "${ZELIM_BENCH_DIR:-build/bench}"/bench/ImageBench --benchmark_min_time=0.5 \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
    grep -E '^BM_.*_median'
echo "-- ImageMagick $("$im" -version | head -1 | awk '{print $3}') (best of 3, read from its cache)"
peer "read only, 1 thread" 1
peer "resize 25% (Lanczos), 1 thread" 1 -resize 25%
peer "resize 25% (Lanczos), $cores threads" "$cores" -resize 25%
peer "resize 25% (Triangle), 1 thread" 1 -filter Triangle -resize 25%
peer "resize 25% (Triangle), $cores threads" "$cores" -filter Triangle -resize 25%
peer "rotate 90, 1 thread" 1 -rotate 90
peer "rotate 90, $cores threads" "$cores" -rotate 90
