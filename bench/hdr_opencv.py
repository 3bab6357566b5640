# OpenCV's side of bench/hdr.sh.
#   merge a.tif b.tif c.tif out.hdr   Debevec merge of -2/0/+2 EV, timed by stage
#   radiance in.hdr out.hdr           imread and imwrite of a Radiance file, timed
import sys
import time

import cv2
import numpy as np


def merge(paths, out):
    start = time.perf_counter()
    images = [cv2.imread(p) for p in paths]
    load = time.perf_counter() - start
    times = np.array([0.25, 1.0, 4.0], dtype=np.float32)
    start = time.perf_counter()
    hdr = cv2.createMergeDebevec().process(images, times)
    merged = time.perf_counter() - start
    start = time.perf_counter()
    cv2.imwrite(out, hdr)
    write = time.perf_counter() - start
    print(f"load {load:.3f} s, merge {merged:.3f} s, write {write:.3f} s, "
          f"{cv2.getNumThreads()} threads")


def radiance(src, out):
    start = time.perf_counter()
    image = cv2.imread(src, cv2.IMREAD_UNCHANGED)
    read = time.perf_counter() - start
    start = time.perf_counter()
    cv2.imwrite(out, image)
    write = time.perf_counter() - start
    print(f"read {read:.3f} s, write {write:.3f} s")


if sys.argv[1] == "merge":
    merge(sys.argv[2:5], sys.argv[5])
else:
    radiance(sys.argv[2], sys.argv[3])
