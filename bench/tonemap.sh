#!/usr/bin/env bash
# Every tone-mapping method at full size on a merged 20-megapixel picture (the bracket of
# bench/hdr.sh): one timed run each, the results written 1600 pixels wide as PNG files in
# bench/out/ for viewing; then the Google Benchmark of the methods, the photographic operator
# and the Enhancer's retinex, with peak memory. No peer does these methods.
# Run through scripts/bench tonemap (which builds the bench preset first).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib/hdr_bracket.sh
dir=${ZELIM_BENCH_DIR:-build/bench}/bench
ins_rgb=("$out/hdr-m2.rgb" "$out/hdr-0.rgb" "$out/hdr-p2.rgb")
[ -s "$out/hdr-zelim.hdr" ] ||
    "$dir/HdrBench" --merge "$W" "$H" "$out/hdr-zelim.hdr" "${ins_rgb[@]}"

label_width=28
pixels=$((W * H))
. bench/lib/measure.sh

echo "-- each method once at full size (${W}x${H})"
measure "ZELIM all methods" "$dir/ToneMapBench" --render "$out/hdr-zelim.hdr" "$W" "$H" \
    "${ins_rgb[@]}" "$out"
for f in "$out"/tonemap-*.ppm; do
    /usr/bin/python3 -c "import sys, cv2; cv2.imwrite(sys.argv[2], cv2.imread(sys.argv[1]))" \
        "$f" "${f%.ppm}.png" && rm -f "$f"
done
echo "-- benchmark"
"$dir/ToneMapBench" --benchmark_counters_tabular=true
