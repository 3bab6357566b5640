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
    /usr/bin/python3 - "$out" "$W" "$H" <<'PY'
import sys
import numpy as np
import cv2
out, W, H = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
y, x = np.mgrid[0:H, 0:W].astype(np.float32)
rng = np.random.default_rng(7)
u, v = x / W, y / H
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
for name, ev in (("m2", -2), ("0", 0), ("p2", 2)):
    img = np.clip(scene * (0.25 * 2.0 ** ev), 0, 1) ** (1 / 2.2)
    rgb = (img * 255 + 0.5).astype(np.uint8)
    rgb.tofile(f"{out}/fusion-{name}.rgb")
    cv2.imwrite(f"{out}/fusion-{name}.tif", rgb[..., ::-1])
PY
fi
bin=${ZELIM_BENCH_DIR:-build/bench}/bench/FusionBench
ins_rgb=("$out/fusion-m2.rgb" "$out/fusion-0.rgb" "$out/fusion-p2.rgb")
ins_tif=("$out/fusion-m2.tif" "$out/fusion-0.tif" "$out/fusion-p2.tif")
pixels=$((W * H))

measure() {  # label, command...: wall time, peak memory and bytes per input pixel
    local label=$1
    shift
    /usr/bin/time -v "$@" 2>"$out/time.txt" | sed "s/^/    /"
    local wall rss
    wall=$(grep "Elapsed (wall clock)" "$out/time.txt" | awk '{print $NF}')
    rss=$(grep "Maximum resident" "$out/time.txt" | awk '{print $NF}')
    printf "  %-28s wall %8s  peak %5d MiB  %5.1f bytes/pixel\n" "$label" "$wall" \
        $((rss / 1024)) "$(echo "$rss * 1024 / $pixels" | bc -l)"
}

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
