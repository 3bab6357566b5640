# OpenCV's Mertens exposure fusion on the three rendered exposures; prints its time.
import sys
import time

import cv2

images = [cv2.imread(p) for p in sys.argv[1:4]]
start = time.perf_counter()
fused = cv2.createMergeMertens().process(images)
elapsed = time.perf_counter() - start
cv2.imwrite(sys.argv[4], (fused.clip(0, 1) * 255).astype("uint8"))
print(f"MergeMertens {elapsed:.3f} s (without file I/O), {cv2.getNumThreads()} threads")
