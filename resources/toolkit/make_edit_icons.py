#!/usr/bin/env python3
# Draws the edit menu's five 16 x 15 icons (Undo, Cut, Copy, Paste, Delete) as one 80 x 15
# 24-bit bitmap (the grey of pixel (0, 0) is the mask colour) and writes the toolbar layout
# that names their commands.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from bitmap_files import Canvas, write_bmp, write_toolbar_layout  # noqa: E402

W, H = 80, 15
BACK = (192, 192, 192)
canvas = Canvas(W, H, BACK)
put, rect = canvas.put, canvas.rect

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

write_bmp(os.path.join(os.path.dirname(__file__), 'edit_icons.bmp'), canvas.px)

# Toolbar layout: version, image width and height, item count, then the command IDs.
write_toolbar_layout(os.path.join(os.path.dirname(__file__), 'edit_toolbar.bin'), 16, 15,
                     [57643, 57635, 57634, 57637, 57632])
