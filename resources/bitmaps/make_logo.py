#!/usr/bin/env python3
"""Draws logo.bmp (bitmap 357: the view's logo over the information panel), 24-bit, 442 x 196."""
import math
import struct

W, H = 442, 196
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
    text, scale, left, top = "ZELIM 6", 6, 20, 77
    for i, ch in enumerate(text):
        for gy, line in enumerate(FONT[ch]):
            for gx, bit in enumerate(line):
                if bit == '1':
                    for dy in range(scale):
                        for dx in range(scale):
                            rows[top + gy * scale + dy][left + (i * 6 + gx) * scale + dx] = (170, 205, 245)
    stride = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray()
        for r, g, b in rows[y]:
            line += bytes((b, g, r))
        data += line + b'\0' * (stride - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open('logo.bmp', 'wb') as f:
        f.write(header + info + data)


if __name__ == '__main__':
    main()
