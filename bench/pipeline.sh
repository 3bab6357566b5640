#!/usr/bin/env bash
# The main road at full size: three 20-megapixel JPEG exposures (-2, 0, +2 EV) loaded, merged,
# tone-mapped to the first preview of a 1920 x 1080 view and to the full result written as a
# JPEG, for every tone-mapping method, beside luminance-hdr-cli doing the same end to end
# (the hdr topic's merge options, Reinhard 02). Wall time and peak memory of each process.
# Run through scripts/bench pipeline (which builds the bench preset first).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v luminance-hdr-cli >/dev/null || apt-get install -y -q luminance-hdr >/dev/null
. bench/lib/hdr_bracket.sh
bin=${ZELIM_BENCH_DIR:-build/bench}/bench/PipelineBench
. bench/lib/jpeg_bracket.sh
pixels=$((W * H))

label_width=30
. bench/lib/measure.sh

echo "-- three ${W}x${H} JPEGs to a tone-mapped JPEG"
methods=("Eye-Catching" "Ultra Contrast" "Enhancer" "Exposure Fusion" "Smooth Compressor"
         "Auto Adaptive" "Negative Film" "Vivid Film" "Helix")
for m in 0 1 2 3 4 5 6 7 8; do
    measure "ZELIM ${methods[$m]}" "$bin" --run "$m" "$out/pipe-zelim-$m.jpg" -2,0,2 "${ins[@]}"
done
measure "luminance-hdr-cli reinhard02" luminance-hdr-cli -e -2,0,2 --hdrModel debevec \
    --hdrWeight triangular --hdrResponseCurve srgb --tmo reinhard02 \
    -o "$out/pipe-luminance.jpg" "${ins[@]}"
