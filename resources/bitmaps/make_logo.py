#!/usr/bin/env python3
"""Draws logo.bmp (bitmap 357: the view's logo over the information panel), 24-bit, 442 x 196."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from bitmap_files import write_bmp  # noqa: E402
from make_splash import draw_text  # noqa: E402

W, H = 442, 196


def pixel(x, y):
    # The view's dark grey, with a sun whose rings stand for the bracketed exposures.
    r, g, b = 16, 16, 16
    d = math.hypot(x - 330, y - 98)
    if d < 30:
        r, g, b = 255, 214, 120
    elif d < 80 and int(d) % 12 < 4:
        k = 1 - (d - 30) / 50
        r, g, b = r + (240 - r) * k, g + (150 - g) * k, b + (70 - b) * k
    return int(r), int(g), int(b)


def main():
    rows = [[pixel(x, y) for x in range(W)] for y in range(H)]
    draw_text(rows, "ZELIM 6", 6, 20, 77, (170, 205, 245))
    write_bmp('logo.bmp', rows)


if __name__ == '__main__':
    main()
