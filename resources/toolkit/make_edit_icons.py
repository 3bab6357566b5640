#!/usr/bin/env python3
# Draws the edit menu's five 16 x 15 icons (Undo, Cut, Copy, Paste, Delete) as one 80 x 15
# 24-bit bitmap (the grey of pixel (0, 0) is the mask colour) and writes the toolbar layout
# that names their commands.
import struct, os

W, H = 80, 15
BACK = (192, 192, 192)
px = [[BACK] * W for _ in range(H)]

def put(x, y, c):
    if 0 <= x < W and 0 <= y < H:
        px[y][x] = c

def rect(x0, y0, x1, y1, c, fill=None):
    for x in range(x0, x1 + 1):
        put(x, y0, c); put(x, y1, c)
    for y in range(y0, y1 + 1):
        put(x0, y, c); put(x1, y, c)
    if fill:
        for y in range(y0 + 1, y1):
            for x in range(x0 + 1, x1):
                put(x, y, fill)

BLACK, NAVY, WHITE, RED, BROWN, YELLOW = (0, 0, 0), (0, 0, 128), (255, 255, 255), (200, 0, 0), (128, 64, 0), (255, 255, 0)
# Undo: a curved arrow pointing left.
o = 0
for x in range(4, 12):
    put(o + x, 4, NAVY)
for y in range(5, 10):
    put(o + 12, y, NAVY)
for x in range(6, 12):
    put(o + x, 10, NAVY)
for d in range(3):
    put(o + 3 + d, 4 - d, NAVY); put(o + 3 + d, 4 + d, NAVY)
# Cut: scissors.
o = 16
for d in range(7):
    put(o + 4 + d, 1 + d, BLACK); put(o + 11 - d, 1 + d, BLACK)
rect(o + 2, 8, o + 6, 12, NAVY)
rect(o + 9, 8, o + 13, 12, NAVY)
# Copy: two pages.
o = 32
rect(o + 1, 1, o + 8, 10, BLACK, WHITE)
rect(o + 6, 4, o + 14, 13, BLACK, WHITE)
for y in (6, 8, 10):
    for x in range(8, 13):
        put(o + x, y, NAVY)
# Paste: clipboard with a page.
o = 48
rect(o + 1, 2, o + 10, 13, BLACK, BROWN)
rect(o + 4, 1, o + 7, 3, BLACK, YELLOW)
rect(o + 6, 6, o + 14, 14, BLACK, WHITE)
# Delete: a red cross.
o = 64
for d in range(9):
    for t in (0, 1):
        put(o + 3 + d + t, 3 + d, RED); put(o + 12 - d - t, 3 + d, RED)

stride = (W * 3 + 3) & ~3
rows = b''
for y in range(H - 1, -1, -1):
    row = b''.join(bytes((b, g, r)) for (r, g, b) in px[y])
    rows += row + b'\0' * (stride - len(row))
header = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
data = b'BM' + struct.pack('<IHHI', 14 + 40 + len(rows), 0, 0, 54) + header + rows
open(os.path.join(os.path.dirname(__file__), 'edit_icons.bmp'), 'wb').write(data)

# Toolbar layout: version, image width and height, item count, then the command IDs.
layout = struct.pack('<9H', 1, 16, 15, 5, 57643, 57635, 57634, 57637, 57632)
open(os.path.join(os.path.dirname(__file__), 'edit_toolbar.bin'), 'wb').write(layout)
