#!/usr/bin/env bash
# Merge of three 20-megapixel 8-bit exposures (-2, 0, +2 EV rendered from one HDR scene) into
# a Radiance file, beside luminance-hdr-cli and OpenCV's MergeDebevec; then Radiance read and
# write beside OpenCV's imread/imwrite and pfstools' pfsin/pfsout; peak memory of each run.
# Run through scripts/bench hdr (which builds the bench preset first).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v luminance-hdr-cli >/dev/null || apt-get install -y -q luminance-hdr >/dev/null
command -v pfsin >/dev/null || apt-get install -y -q pfstools >/dev/null
. bench/lib/hdr_bracket.sh
bin=${ZELIM_BENCH_DIR:-build/bench}/bench/HdrBench
ins_rgb=("$out/hdr-m2.rgb" "$out/hdr-0.rgb" "$out/hdr-p2.rgb")
ins_tif=("$out/hdr-m2.tif" "$out/hdr-0.tif" "$out/hdr-p2.tif")
pixels=$((W * H))

label_width=30
. bench/lib/measure.sh

echo "-- merge of three exposures to .hdr (${W}x${H})"
measure "ZELIM" "$bin" --merge "$W" "$H" "$out/hdr-zelim.hdr" "${ins_rgb[@]}"
measure "luminance-hdr-cli" luminance-hdr-cli -e -2,0,2 --hdrModel debevec \
    --hdrWeight triangular --hdrResponseCurve srgb -s "$out/hdr-luminance.hdr" "${ins_tif[@]}"
measure "OpenCV MergeDebevec" /usr/bin/python3 bench/hdr_opencv.py merge "${ins_tif[@]}" \
    "$out/hdr-opencv.hdr"

echo "-- Radiance read and write of the merged picture"
measure "ZELIM" "$bin" --radiance "$out/hdr-zelim.hdr" "$out/hdr-rw-zelim.hdr"
cmp -s "$out/hdr-zelim.hdr" "$out/hdr-rw-zelim.hdr" && echo "    rewritten file identical"
measure "OpenCV imread/imwrite" /usr/bin/python3 bench/hdr_opencv.py radiance \
    "$out/hdr-zelim.hdr" "$out/hdr-rw-opencv.hdr"
measure "pfsin | pfsout" bash -c \
    "pfsin '$out/hdr-zelim.hdr' | pfsout '$out/hdr-rw-pfs.hdr'"
