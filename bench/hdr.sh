#!/usr/bin/env bash
# Merge of three 20-megapixel 8-bit exposures (-2, 0, +2 EV rendered from one HDR scene) into
# a Radiance file, beside luminance-hdr-cli and OpenCV's MergeDebevec; then Radiance read and
# write beside OpenCV's imread/imwrite and pfstools' pfsin/pfsout; peak memory of each run.
# Run through scripts/bench hdr (which builds the bench preset first).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v luminance-hdr-cli >/dev/null || apt-get install -y -q luminance-hdr >/dev/null
command -v pfsin >/dev/null || apt-get install -y -q pfstools >/dev/null
/usr/bin/python3 -c "import cv2" 2>/dev/null || apt-get install -y -q python3-opencv >/dev/null
W=5472
H=3648
out=bench/out
if [ ! -s "$out/hdr-p2.tif" ]; then
    PYTHONPATH=bench/lib PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 - "$out" "$W" "$H" <<'PY'
import sys
import numpy as np
import cv2
from exposures import grid, write_bracket
out, W, H = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
x, y, u, v = grid(W, H)
rng = np.random.default_rng(11)
# Radiance over about 14 stops: sky gradient, a sun, a shaded textured ground, a lit window.
sky = (2.0 + 6.0 * (1 - v))[..., None] * np.array([0.65, 0.8, 1.0], np.float32)
ground = (0.02 + 0.3 * (0.5 + 0.5 * np.sin(x * 0.043) * np.cos(y * 0.027)))[..., None] \
    * np.array([0.9, 0.7, 0.45], np.float32)
scene = np.where((v < 0.5 + 0.06 * np.sin(u * 7))[..., None], sky, ground)
scene += np.exp(-((u - 0.75) ** 2 + (v - 0.18) ** 2) / 0.0004)[..., None] * 80
scene += ((abs(u - 0.25) < 0.05) & (abs(v - 0.8) < 0.07))[..., None] * np.array([3.0, 2.4, 1.5])
scene = (scene * (1 + 0.06 * rng.standard_normal((H, W, 1)))).astype(np.float32)
# Uncompressed, so the peers' loading costs about what reading our raw buffers does.
write_bracket(scene, out, "hdr", [cv2.IMWRITE_TIFF_COMPRESSION, 1])
PY
fi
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
