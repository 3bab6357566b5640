#!/usr/bin/env bash
# The local photographic operator and the photoreceptor compression at full size (one
# 20-megapixel HDR scene) beside pfstmo and Luminance HDR running the same operators, with wall
# time and peak memory of each process; then Ultra-Contrast and Auto-Adaptive at full size and
# the operator-only times from Google Benchmark. Run through scripts/bench photographic.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v pfstmo_reinhard02 >/dev/null || apt-get install -y -q pfstools pfstmo >/dev/null
command -v luminance-hdr-cli >/dev/null ||
    apt-get install -y -q --no-install-recommends luminance-hdr >/dev/null
export QT_QPA_PLATFORM=offscreen  # Luminance HDR's command line still starts Qt
out=bench/out
bin=${ZELIM_BENCH_DIR:-build/bench}/bench/PhotographicBench
scene=$out/tonemap-20mp.hdr
[ -s "$scene" ] || "$bin" --scene "$scene"
[ -s "$out/tonemap-20mp.pfs" ] || pfsin "$scene" >"$out/tonemap-20mp.pfs"
pixels=$((5472 * 3648))
. bench/lib/measure.sh

measure() {  # label, command...: wall time, peak memory and bytes per pixel
    local label=$1
    shift
    /usr/bin/time -v "$@" 2>"$out/time.txt" | grep -E "operator|msec" | grep -v -i "xyz" |
        sed "s/^/    /" || true
    peak_report "$label" 34
}

echo "-- photographic local operator, 8 scales 1..43, key 0.18, phi 1 (5472x3648)"
measure "ZELIM PhotographicToneMap" "$bin" --once photographic "$scene"
measure "pfstmo_reinhard02 --scales" sh -c "pfstmo_reinhard02 --scales <'$out/tonemap-20mp.pfs' >/dev/null"
measure "luminance-hdr-cli reinhard02" luminance-hdr-cli -l "$scene" --tmo reinhard02 \
    --tmoR02Scales true -o "$out/lhdr-reinhard02.jpg"

echo "-- photoreceptor compression, brightness 0, light adaptation 1"
measure "ZELIM PhotoreceptorCompress" "$bin" --once photoreceptor "$scene"
measure "pfstmo_reinhard05" sh -c "pfstmo_reinhard05 <'$out/tonemap-20mp.pfs' >/dev/null"
measure "luminance-hdr-cli reinhard05" luminance-hdr-cli -l "$scene" --tmo reinhard05 \
    -o "$out/lhdr-reinhard05.jpg"

echo "-- our methods at full size"
for op in ultra-contrast ultra-contrast-blend auto-adaptive; do
    measure "ZELIM $op" "$bin" --once "$op" "$scene"
done

echo "-- operator times alone (Google Benchmark)"
ZELIM_TONEMAP_SCENE=$scene "$bin" --benchmark_min_time=0.1 --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true
