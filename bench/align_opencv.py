# OpenCV side of bench/align.sh: AlignMTB.calculateShift on the same greys, and warpAffine of
# the same RGB16 picture with the mapping the transform uses.
import math
import sys
import time

import cv2
import numpy as np


def best_of(fn, runs=3):
    best, result = float("inf"), None
    for _ in range(runs):
        t = time.perf_counter()
        result = fn()
        best = min(best, time.perf_counter() - t)
    return best * 1000, result


def main():
    out, W, H = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    jobs = sys.argv[4:] or ["mtb", "warp"]  # a single job when measuring peak memory
    if "mtb" in jobs:
        grey = {n: np.fromfile(f"{out}/align-{n}.grey", np.uint8).reshape(H, W)
                for n in ("m2", "0", "p2")}
    if "warp" in jobs:
        rgb16 = np.fromfile(f"{out}/align-0.rgb", np.uint8).reshape(H, W, 3).astype(np.uint16) * 257
    mtb = cv2.createAlignMTB(max_bits=6, exclude_range=3, cut=True)
    # The transform: output (q, r) reads source (X, Y), rotation 1.5 degrees about the centre
    # after an offset of (3, -2).
    angle = 1.5 * 3.1415926535 * 0.005555555555555556
    c, s = math.cos(angle), math.sin(angle)
    cx, cy, ox, oy = W // 2, H // 2, 3, -2
    inverse = np.array([[c, s, cx - c * (cx + ox) - s * (cy + oy)],
                        [-s, c, cy + s * (cx + ox) - c * (cy + oy)]], np.float64)
    default_threads = cv2.getNumThreads()
    runs = ((1, "1 thread"), (default_threads, f"default ({default_threads} threads)"))
    for threads, label in runs:
        cv2.setNumThreads(threads)
        print(f"opencv {cv2.__version__}, {label}:")
        if "mtb" in jobs:
            ms, shifts = best_of(
                lambda: [mtb.calculateShift(grey["0"], grey[n]) for n in ("m2", "p2")])
            print(f"  AlignMTB.calculateShift, 2 pairs      {ms:8.1f} ms   "
                  f"shifts -2 EV {tuple(shifts[0])}, +2 EV {tuple(shifts[1])}")
        if "warp" in jobs:
            dst = np.empty_like(rgb16)  # allocated once, as the transform reuses its aligned block
            ms, _ = best_of(lambda: cv2.warpAffine(rgb16, inverse, (W, H), dst=dst,
                                                   flags=cv2.INTER_CUBIC | cv2.WARP_INVERSE_MAP,
                                                   borderMode=cv2.BORDER_REPLICATE))
            print(f"  warpAffine cubic RGB16 1.5 deg        {ms:8.1f} ms")


if __name__ == "__main__":
    main()
