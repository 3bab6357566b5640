#!/usr/bin/env bash
# Median-threshold alignment of three 24-megapixel exposures (-2, 0, +2 EV, the outer two moved
# by known shifts) beside OpenCV's AlignMTB.calculateShift with the same radius (1), levels
# (max_bits 6: depth 5) and exclusion (3), both fed the same (R+G+B)/3 grey; then the bicubic
# shift-and-rotate of a 24-megapixel RGB16 image beside OpenCV's warpAffine (cubic, replicated
# border), on one thread and on all cores.
# Run through scripts/bench align (which builds the bench preset first).
set -euo pipefail
cd "$(dirname "$0")/.."
/usr/bin/python3 -c "import cv2" 2>/dev/null || apt-get install -y -q python3-opencv >/dev/null
W=6000
H=4000
out=bench/out
if [ ! -s "$out/align-p2.grey" ]; then
    /usr/bin/python3 - "$out" "$W" "$H" <<'PY'
import sys
import numpy as np
import cv2
out, W, H = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
M = 32  # scene margin for the shifts
rng = np.random.default_rng(17)
Ws, Hs = W + 2 * M, H + 2 * M
# Radiance: smooth large-scale light, fine texture and sharp-edged patches, no period.
scene = cv2.resize(rng.random((40, 60), np.float32), (Ws, Hs), interpolation=cv2.INTER_CUBIC)
scene = 0.05 + 0.5 * np.clip(scene, 0, 1)
scene += 0.08 * cv2.resize(rng.random((Hs // 8, Ws // 8), np.float32), (Ws, Hs),
                           interpolation=cv2.INTER_LINEAR)
for _ in range(600):
    x, y = int(rng.integers(0, Ws)), int(rng.integers(0, Hs))
    w, h = int(rng.integers(8, 500)), int(rng.integers(8, 500))
    v = float(rng.uniform(-0.1, 0.4))
    sub = scene[y:y + h, x:x + w]
    sub += v
np.maximum(scene, 0, out=scene)
shifts = {"m2": (7, -4), "0": (0, 0), "p2": (-11, 5)}
for name, ev in (("m2", -2), ("0", 0), ("p2", 2)):
    dx, dy = shifts[name]
    # This exposure shows the scene at (x + dx, y + dy): the offset (dx, dy) aligns it.
    crop = scene[M + dy:M + dy + H, M + dx:M + dx + W]
    lin = np.clip(crop * (0.5 * 2.0 ** ev), 0, 1) ** (1 / 2.2)
    rgb = np.stack([lin * 0.9, lin, lin * 0.95], -1) * 255
    rgb += rng.normal(0, 2.0, rgb.shape).astype(np.float32)
    rgb = np.clip(rgb + 0.5, 0, 255).astype(np.uint8)
    rgb.tofile(f"{out}/align-{name}.rgb")
    grey = (rgb.astype(np.uint16).sum(-1) // 3).astype(np.uint8)
    grey.tofile(f"{out}/align-{name}.grey")
PY
fi
bin=${ZELIM_BENCH_DIR:-build/bench}/bench/AlignBench
echo "-- known offsets: -2 EV (+7, -4), +2 EV (-11, +5)"
echo "-- ZELIM (Arg 1 = one thread, Arg 0 = all cores)"
"$bin" --benchmark_min_time=1
echo "-- OpenCV"
/usr/bin/python3 bench/align_opencv.py "$out" "$W" "$H"

pixels=$((W * H))
label_width=34
. bench/lib/measure.sh
echo "-- peak memory of each job alone (inputs included)"
measure "ZELIM median threshold" "$bin" --benchmark_filter='TwoPairs<false>/0' \
    --benchmark_min_time=0.01
measure "OpenCV AlignMTB" /usr/bin/python3 bench/align_opencv.py "$out" "$W" "$H" mtb
measure "ZELIM shift-and-rotate RGB16" "$bin" --benchmark_filter='Rotate/0' \
    --benchmark_min_time=0.01
measure "OpenCV warpAffine RGB16" /usr/bin/python3 bench/align_opencv.py "$out" "$W" "$H" warp
