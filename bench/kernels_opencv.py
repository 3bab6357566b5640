# OpenCV side of bench/kernels.sh: the same jobs on the same 6000 x 4000 input.
import sys
import time

import cv2
import numpy as np

W, H = 6000, 4000


def load(path):
    rgb = np.fromfile(path, dtype=np.uint8)
    return rgb.reshape(H, W, 3)


def best_of(fn, runs=5):
    best = float("inf")
    for _ in range(runs):
        t = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - t)
    return best * 1000


def laplacian_build_collapse(img16, levels=10):
    gauss = [img16]
    for _ in range(levels - 1):
        h, w = gauss[-1].shape[:2]
        if (w + 1) // 2 < 2 or (h + 1) // 2 < 2:
            break
        gauss.append(cv2.pyrDown(gauss[-1]))
    lap = []
    for k in range(len(gauss) - 1):
        h, w = gauss[k].shape[:2]
        lap.append(cv2.subtract(gauss[k], cv2.pyrUp(gauss[k + 1], dstsize=(w, h))))
    cur = gauss[-1]
    for k in range(len(lap) - 1, -1, -1):
        h, w = lap[k].shape[:2]
        cur = cv2.add(cv2.pyrUp(cur, dstsize=(w, h)), lap[k])
    return cur


def main():
    rgb = load(sys.argv[1])
    gray = cv2.cvtColor(rgb, cv2.COLOR_RGB2GRAY)
    img16 = rgb.astype(np.int16)
    default_threads = cv2.getNumThreads()
    for threads, label in ((1, "1 thread"), (default_threads, f"default ({default_threads} threads)")):
        cv2.setNumThreads(threads)
        print(f"opencv {cv2.__version__}, {label}:")
        print(f"  cv2.blur 81x81, gray               {best_of(lambda: cv2.blur(gray, (81, 81))):8.1f} ms")
        print(f"  cv2.blur 41x41 twice, gray         {best_of(lambda: cv2.blur(cv2.blur(gray, (41, 41)), (41, 41))):8.1f} ms")
        print(f"  cv2.GaussianBlur 81x81 s16.7, gray {best_of(lambda: cv2.GaussianBlur(gray, (81, 81), 16.7)):8.1f} ms")
        print(f"  pyrDown+pyrUp Laplacian 10 levels, build+collapse, RGB int16 "
              f"{best_of(lambda: laplacian_build_collapse(img16), 3):8.1f} ms")


if __name__ == "__main__":
    main()
