#!/usr/bin/env bash
# Bilateral filter on 24 megapixels: ours (bench/BilateralBench) beside OpenCV's bilateralFilter
# at the same sigmas, in one run. Run through scripts/bench bilateral.
set -euo pipefail
cd "$(dirname "$0")/.."
py=/usr/bin/python3
if ! "$py" -c "import cv2" 2>/dev/null; then
    sudo apt-get install -y python3-opencv >/dev/null || apt-get install -y python3-opencv >/dev/null
fi
in=bench/out/bilateral-24mp.rgb
if [ ! -s "$in" ]; then
    "$py" - "$in" <<'PY'
import sys
import numpy as np
H, W = 4000, 6000
rng = np.random.default_rng(2024)
y, x = np.mgrid[0:H, 0:W]
base = np.where(((x // 400 + y // 300) % 2) == 1, 190, 60)
img = np.stack([base + c * 10 for c in range(3)], axis=-1) + rng.integers(-8, 8, (H, W, 3))
np.clip(img, 0, 255).astype(np.uint8).tofile(sys.argv[1])
PY
fi
build/bench/bench/BilateralBench --benchmark_min_time=0.5
"$py" bench/bilateral_opencv.py "$in"
