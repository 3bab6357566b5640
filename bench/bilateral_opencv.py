# OpenCV side of bench/bilateral.sh: bilateralFilter on the same 6000 x 4000 input with the
# sigmas our call uses (spatial 15 px, range 38.4 levels).
import sys
import time

import cv2
import numpy as np

W, H = 6000, 4000

img = np.fromfile(sys.argv[1], dtype=np.uint8).reshape(H, W, 3)
for threads, label in ((1, "1 thread"), (cv2.getNumberOfCPUs(), "all cores")):
    cv2.setNumThreads(threads)
    for d in (-1, 9):
        t = time.perf_counter()
        cv2.bilateralFilter(img, d, 38.4, 15)
        ms = (time.perf_counter() - t) * 1000
        print(f"opencv bilateralFilter d={d} sigmaColor=38.4 sigmaSpace=15, {label}: {ms:.0f} ms")
