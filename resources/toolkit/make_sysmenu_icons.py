#!/usr/bin/env python3
# Draws the icons of the four window commands a maximised MDI child's system menu shows:
# restore, minimise, maximise and close, 16 x 16 each, side by side in one 64 x 16 24-bit
# bitmap. The grey of pixel (0, 0) is the mask colour.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from bitmap_files import Canvas, write_bmp  # noqa: E402

W, H = 64, 16
BACK = (192, 192, 192)
INK = (32, 32, 40)
TITLE = (40, 70, 140)
RED = (180, 40, 40)
canvas = Canvas(W, H, BACK)
put = canvas.put

def frame(x0, y0, x1, y1, top):
    # A window outline with a title strip of the given thickness.
    for x in range(x0, x1 + 1):
        put(x, y1, INK)
        for t in range(top):
            put(x, y0 + t, TITLE)
    for y in range(y0, y1 + 1):
        put(x0, y, INK); put(x1, y, INK)

def restore(ox):
    frame(ox + 5, 2, ox + 13, 9, 2)
    for x in range(ox + 2, ox + 11):       # the front window hides the back one
        for y in range(6, 14):
            put(x, y, BACK)
    frame(ox + 2, 6, ox + 10, 13, 2)

def minimise(ox):
    for x in range(ox + 3, ox + 11):
        for y in (11, 12):
            put(x, y, INK)

def maximise(ox):
    frame(ox + 2, 2, ox + 13, 13, 2)

def close(ox):
    for i in range(9):
        for d in (0, 1):
            put(ox + 3 + i + d, 3 + i, RED)
            put(ox + 12 - i + d, 3 + i, RED)

for i, draw in enumerate((restore, minimise, maximise, close)):
    draw(i * 16)

write_bmp(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'sysmenu_icons.bmp'), canvas.px)
