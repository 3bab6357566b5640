#!/usr/bin/env bash
# A finished parameter edit in the tone-mapping step on a 24-megapixel project (three 6000 x 4000
# JPEG exposures, -2/0/+2 EV) in a 1920 x 1080 view: the view-sized preview rendered again with
# its undo snapshot, per method (median of 9 changes, the method's caches warm). Beside it,
# luminance-hdr-cli tone-mapping the very same preview-sized HDR (written by the bench) with
# four of its operators, each whole process timed (best of 3). The blit of the preview to the
# screen is left out of both.
# Run through scripts/bench paramchange (which builds the bench preset first).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v luminance-hdr-cli >/dev/null || apt-get install -y -q luminance-hdr >/dev/null
BRACKET_W=6000 BRACKET_H=4000
. bench/lib/hdr_bracket.sh
bin=${ZELIM_BENCH_DIR:-build/bench}/bench/ParamChangeBench
. bench/lib/jpeg_bracket.sh
pixels=$((W * H))
label_width=30
. bench/lib/measure.sh

preview=$out/paramchange-preview.hdr
echo "-- ZELIM: a finished edit to the repainted-size preview, ${W}x${H} project"
measure "ZELIM nine methods" "$bin" --run "$preview" 9 -2,0,2 "${ins[@]}"

echo "-- luminance-hdr-cli on the same preview-sized HDR (whole process, best of 3)"
for tmo in reinhard02 drago mantiuk06 fattal; do
    ms=$(best_ms 3 luminance-hdr-cli -l "$preview" --tmo "$tmo" -o "$out/paramchange-$tmo.jpg")
    kib=$(peak_kib luminance-hdr-cli -l "$preview" --tmo "$tmo" -o "$out/paramchange-$tmo.jpg")
    printf "  %-*s %8.1f ms  peak %5d MiB\n" "$label_width" "luminance-hdr-cli $tmo" "$ms" \
        $((kib / 1024))
done
