#!/usr/bin/env python3
"""Draws splash.bmp (bitmap 132: the start-up picture and the About picture), 24-bit, 320 x 180."""
import math

from bitmap_files import write_bmp

W, H = 320, 180
FONT = {  # 5 x 7 glyphs, rows top to bottom
    'Z': ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'I': ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    '6': ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    ' ': ["00000"] * 7,
}


def pixel(x, y):
    # Dusk sky above a dark ridge, with a bright sun whose rings stand for the exposure range.
    t = y / H
    r, g, b = 40 + 60 * t, 48 + 50 * t, 72 + 40 * t
    d = math.hypot(x - 230, y - 78)
    if d < 26:
        r, g, b = 255, 226, 150
    elif d < 60 and int(d) % 9 < 3:
        k = 1 - (d - 26) / 34
        r, g, b = r + (255 - r) * k * 0.6, g + (190 - g) * k * 0.6, b + (120 - b) * k * 0.6
    ridge = 120 + 18 * math.sin(x / 37.0) + 9 * math.sin(x / 11.0)
    if y > ridge:
        r, g, b = 22, 25, 32
    return int(r), int(g), int(b)


def draw_text(rows, text, scale, left, top, colour):
    """Draws text in the 5 x 7 glyphs, each pixel a scale x scale square."""
    for i, ch in enumerate(text):
        for gy, line in enumerate(FONT[ch]):
            for gx, bit in enumerate(line):
                if bit == '1':
                    for dy in range(scale):
                        for dx in range(scale):
                            rows[top + gy * scale + dy][left + (i * 6 + gx) * scale + dx] = colour


def main():
    rows = [[pixel(x, y) for x in range(W)] for y in range(H)]
    draw_text(rows, "ZELIM 6", 4, 24, 138, (226, 232, 240))
    write_bmp('splash.bmp', rows)


if __name__ == '__main__':
    main()
