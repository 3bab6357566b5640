#!/usr/bin/env bash
# The batch at full size: ten sets of three 20-megapixel JPEG exposures (-2, 0, +2 EV) each
# loaded, aligned, merged, tone-mapped, rendered and written as a JPEG in one process, with the
# time of each set and the resident memory after it; beside luminance-hdr-cli run once per set
# (MTB alignment, the hdr topic's merge options, Reinhard 02, JPEG out).
# Run through scripts/bench batch (which builds the bench preset first).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v luminance-hdr-cli >/dev/null || apt-get install -y -q luminance-hdr >/dev/null
. bench/lib/hdr_bracket.sh
bin=${ZELIM_BENCH_DIR:-build/bench}/bench/BatchBench
sets=${BATCH_SETS:-10}
. bench/lib/jpeg_bracket.sh
pixels=$((W * H))
label_width=30
. bench/lib/measure.sh

mkdir -p "$out/batch-zelim" "$out/batch-luminance"
echo "-- $sets sets of three ${W}x${H} JPEGs to tone-mapped JPEGs, one process"
measure "ZELIM batch" "$bin" --run "$sets" "$out/batch-zelim" "${ins[@]}"

echo "-- luminance-hdr-cli once per set"
for ((s = 1; s <= sets; ++s)); do
    measure "luminance-hdr-cli set $s" luminance-hdr-cli -a MTB -e -2,0,2 --hdrModel debevec \
        --hdrWeight triangular --hdrResponseCurve srgb --tmo reinhard02 \
        -o "$out/batch-luminance/set$s.jpg" "${ins[@]}"
done
