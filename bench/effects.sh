#!/usr/bin/env bash
# Every built-in effect layer at 24 megapixels as a ratio to the Normal blend's time in the same
# run (bench/EffectLayersBench), and the Gaussian Blur and Sharpen layers beside ImageMagick's
# -blur and -unsharp on the same picture at several radii. Run through scripts/bench effects.
# Radius to sigma: the layer's radius r is a Gaussian that falls to 1/255 of its peak at
# r + 1 pixels, sigma = (r + 1) / sqrt(2 ln 255); ImageMagick gets -blur 0x<sigma> and
# -unsharp 0x<sigma>+0.3+0 (the Sharpen layer's default amount 0.3 and threshold 0).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib/measure.sh
im=/usr/bin/convert-im6.q16
[ -x "$im" ] || apt-get install -y -q imagemagick >/dev/null
export MAGICK_CONFIGURE_PATH=$PWD/bench/magick
out=bench/out
mkdir -p "$out"
. bench/lib/layer-pictures.sh


cores=$(nproc)
bin=${ZELIM_BENCH_DIR:-build/bench}/bench/EffectLayersBench
echo "-- ours, all $cores cores, each layer's Apply at its defaults (the input copy not timed)"
ours=$(ZELIM_BENCH_OUT=$out ZELIM_BENCH_BASE_PPM=$base "$bin" --benchmark_min_time=0.01 \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
    grep -E '_median')
normal=$(echo "$ours" | awk '/BM_NormalBlend/ {print $2}')
printf '%-6s %-26s %10s %8s\n' type layer "ms" "x Normal"
echo "$ours" | awk -v n="$normal" '/BM_Layer\// {
    split($1, a, "/"); name = ""; for (i = 7; i <= NF; ++i) name = name $i " ";
    printf "%-6s %-26s %10.1f %8.2f\n", a[2], name, $2, $2 / n }'
printf '%-6s %-26s %10.1f %8.2f\n' "-" "Normal blend" "$normal" 1

peak=$(peak_kib env ZELIM_BENCH_OUT=$out ZELIM_BENCH_BASE_PPM=$base "$bin" \
    --benchmark_filter='BM_Radius/5/500' --benchmark_min_time=0.01)
echo "peak memory of the Gaussian Blur run (picture, bitmap and the two 16-bit buffers): $((peak / 1024)) MiB"

echo "-- ImageMagick $("$im" -version | head -1 | awk '{print $3}') on all $cores cores (best of 3, minus reading the picture)"
printf '%-8s %7s %7s %10s %10s %7s\n' op radius sigma "IM ms" "ours ms" ratio
read_ms=$(best_ms 3 "$im" "${base%.ppm}.mpc" null:)
for r10 in 10 25 100 500; do
    radius=$(echo "$r10 / 10" | bc -l)
    sigma=$(echo "($radius + 1) / sqrt(2 * l(255))" | bc -l)
    for op in blur sharpen; do
        if [ $op = blur ]; then
            ms=$(best_ms 3 "$im" "${base%.ppm}.mpc" -blur "0x$sigma" null:)
            type=5
        else
            ms=$(best_ms 3 "$im" "${base%.ppm}.mpc" -unsharp "0x$sigma+0.3+0" null:)
            type=13
        fi
        ms=$(echo "$ms - $read_ms" | bc)
        our=$(echo "$ours" | awk -v k="BM_Radius/$type/$r10/" 'index($1, k) == 1 {print $2}' | head -1)
        printf '%-8s %7.1f %7.2f %10.1f %10.1f %7.2f\n' $op "$radius" "$sigma" "$ms" "$our" \
            "$(echo "$our / $ms" | bc -l)"
    done
done
peak_im=$(peak_kib "$im" "${base%.ppm}.mpc" -blur 0x15 null:)
echo "peak memory of one ImageMagick -blur: $((peak_im / 1024)) MiB"
