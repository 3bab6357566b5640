#!/usr/bin/env bash
# Stack blur at radius 40 and a 10-level Laplacian pyramid (build + collapse) on 24 megapixels,
# beside OpenCV's box and Gaussian blurs and its pyrDown/pyrUp pyramid, in the same run.
# Run through scripts/bench kernels (which builds the bench preset first).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! /usr/bin/python3 -c "import cv2" 2>/dev/null; then
    apt-get install -y -q python3-opencv >/dev/null
fi
input=bench/out/kernels-24mp.rgb
if [ ! -s "$input" ]; then
    /usr/bin/python3 - "$input" <<'PY'
import sys
import numpy as np
W, H = 6000, 4000
y, x = np.mgrid[0:H, 0:W].astype(np.float32)
rng = np.random.default_rng(1)
img = np.stack([127 + 100 * np.sin(x * 0.003 * (c + 1)) * np.cos(y * 0.002) for c in range(3)], -1)
img += rng.integers(0, 16, (H, W, 3))
np.clip(img, 0, 255).astype(np.uint8).tofile(sys.argv[1])
PY
fi
bin=${ZELIM_BENCH_DIR:-build/bench}/bench/KernelsBench
echo "-- ZELIM (Arg 1 = one thread, Arg 0 = all cores)"
"$bin" --benchmark_min_time=2
echo "-- OpenCV"
/usr/bin/python3 bench/kernels_opencv.py "$input"
