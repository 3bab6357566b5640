#!/usr/bin/env bash
# Full-size fusion of three 20-megapixel exposures (-2, 0, +2 EV rendered from one HDR scene)
# beside enfuse and OpenCV's MergeMertens, on all cores and on two, with peak memory.
# Run through scripts/bench fusion (which builds the bench preset first).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v enfuse >/dev/null || apt-get install -y -q enfuse >/dev/null
/usr/bin/python3 -c "import cv2" 2>/dev/null || apt-get install -y -q python3-opencv >/dev/null
W=5472
H=3648
out=bench/out
if [ ! -s "$out/fusion-p2.tif" ]; then
    PYTHONPATH=bench/lib PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 - "$out" "$W" "$H" <<'PY'
import sys
import numpy as np
from exposures import grid, write_bracket
out, W, H = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
x, y, u, v = grid(W, H)
rng = np.random.default_rng(7)
# Radiance: a bright sky over a dark textured ground, a sun, a lit window in the shadow.
sky = (3.0 + 4.0 * (1 - v))[..., None] * np.array([0.7, 0.85, 1.0], np.float32)
ground = (0.04 + 0.25 * (0.5 + 0.5 * np.sin(x * 0.05) * np.cos(y * 0.031)))[..., None] \
    * np.array([0.9, 0.75, 0.5], np.float32)
horizon = 0.45 + 0.05 * np.sin(u * 9)
scene = np.where((v < horizon)[..., None], sky, ground)
sun = np.exp(-((u - 0.7) ** 2 + (v - 0.2) ** 2) / 0.0005)[..., None] * 60
window = ((abs(u - 0.3) < 0.06) & (abs(v - 0.75) < 0.08))[..., None] * np.array([2.0, 1.6, 1.0])
scene = (scene + sun + window).astype(np.float32)
scene *= (1 + 0.08 * rng.standard_normal((H, W, 1))).astype(np.float32)
write_bracket(scene, out, "fusion")
PY
fi
bin=${ZELIM_BENCH_DIR:-build/bench}/bench/FusionBench
ins_rgb=("$out/fusion-m2.rgb" "$out/fusion-0.rgb" "$out/fusion-p2.rgb")
ins_tif=("$out/fusion-m2.tif" "$out/fusion-0.tif" "$out/fusion-p2.tif")
pixels=$((W * H))

label_width=28
. bench/lib/measure.sh

for cores in all two; do
    pin=()
    [ "$cores" = two ] && pin=(taskset -c 0,1)
    echo "-- $cores cores (${W}x${H}, three exposures)"
    measure "ZELIM" "${pin[@]}" "$bin" --fuse "$W" "$H" "$out/fused-zelim.rgb" "${ins_rgb[@]}"
    # Exposure weight alone, as ours; enfuse's default adds a saturation weight.
    measure "enfuse" "${pin[@]}" enfuse --exposure-weight=1 --saturation-weight=0 \
        --contrast-weight=0 -o "$out/fused-enfuse.tif" "${ins_tif[@]}"
    measure "OpenCV MergeMertens" "${pin[@]}" /usr/bin/python3 bench/fusion_opencv.py \
        "${ins_tif[@]}" "$out/fused-opencv.tif"
done
