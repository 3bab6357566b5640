#!/usr/bin/env bash
# A 10-layer stack rendered at 24 megapixels (bench/LayersBench), and the Normal, Multiply,
# Screen and Overlay blends beside ImageMagick's -compose on the same two pictures, one core
# and all cores, in one run. Run through scripts/bench layers.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib/measure.sh
im=/usr/bin/convert-im6.q16
[ -x "$im" ] || apt-get install -y -q imagemagick >/dev/null
# The bench's own limits, so ImageMagick keeps both pictures in memory.
export MAGICK_CONFIGURE_PATH=$PWD/bench/magick
out=bench/out
mkdir -p "$out"
. bench/lib/layer-pictures.sh
echo "-- ImageMagick limits in force: $("$im" -list resource | awk '/Memory|Area/ {printf "%s %s %s  ", $1, $2, $3}')"


cores=$(nproc)
bin=${ZELIM_BENCH_DIR:-build/bench}/bench/LayersBench
echo "-- ours (median of 3; threads/0 = all $cores cores)"
ours=$(ZELIM_BENCH_BASE_PPM=$base ZELIM_BENCH_LAYER_PPM=$layer "$bin" --benchmark_min_time=0.2 \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_counters_tabular=true 2>/dev/null | grep -E '^Benchmark|_median')
echo "$ours"
peak=$(peak_kib env ZELIM_BENCH_BASE_PPM=$base ZELIM_BENCH_LAYER_PPM=$layer "$bin" \
    --benchmark_filter='RenderStack10' --benchmark_min_time=0.01)
echo "peak memory of the 10-layer render run (inputs, output and the render's images): $((peak / 1024)) MiB"

echo "-- ImageMagick $("$im" -version | head -1 | awk '{print $3}') -compose (best of 3, minus reading both pictures)"
printf '%-10s %8s %12s %12s %8s\n' mode threads "IM ms" "ours ms" "ratio"
for threads in 1 0; do
    lim=$threads
    [ "$threads" = 0 ] && lim=$cores
    read_ms=$(best_ms 3 "$im" -limit thread "$lim" "${base%.ppm}.mpc" "${layer%.ppm}.mpc" null:)
    for mode in Normal Multiply Screen Overlay; do
        imop=$mode
        [ "$mode" = Normal ] && imop=Over
        ms=$(best_ms 3 "$im" -limit thread "$lim" "${base%.ppm}.mpc" "${layer%.ppm}.mpc" \
            -compose "$imop" -composite null:)
        ms=$(echo "$ms - $read_ms" | bc)
        our=$(echo "$ours" | awk -v t="$threads" -v m="$mode" \
            '$0 ~ "BM_Blend/" t "/" && $0 ~ m {print $2}' | head -1)
        printf '%-10s %8s %12.1f %12.1f %8.2f\n' "$mode" "$lim" "$ms" "$our" "$(echo "$our / $ms" | bc -l)"
    done
done
peak_im=$(peak_kib "$im" "${base%.ppm}.mpc" "${layer%.ppm}.mpc" -compose Multiply -composite null:)
echo "peak memory of one ImageMagick compose: $((peak_im / 1024)) MiB"
