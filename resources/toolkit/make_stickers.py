#!/usr/bin/env python3
# Draws the docking stickers: the 43 x 43 cross background and three 120 x 109 sheets (blue or no
# scheme, olive, silver) holding each arrow and the centre target, normal and highlighted, at
# the places the sticker table reads them from. Pure green is transparent; nothing drawn is pure
# black, because the sticker windows take their shape from every non-black pixel.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from bitmap_files import write_bmp  # noqa: E402

GREEN = (0, 255, 0)

def canvas(w, h):
    return [[GREEN] * w for _ in range(h)]

def box(px, x0, y0, x1, y1, frame, fill, shade):
    # A rounded box over [x0, x1) x [y0, y1): frame, a fill darkening towards the bottom.
    for y in range(y0, y1):
        for x in range(x0, x1):
            corner = min(x - x0, x1 - 1 - x) + min(y - y0, y1 - 1 - y)
            if corner < 2:
                continue
            edge = x in (x0, x1 - 1) or y in (y0, y1 - 1) or corner == 2
            if edge:
                px[y][x] = frame
            else:
                t = (y - y0) / max(1, y1 - y0 - 1)
                px[y][x] = tuple(int(f + (s - f) * t) for f, s in zip(fill, shade))

def arrow(px, cx, cy, direction, colour):
    # A solid triangle of 5 rows with a 3-pixel stem, pointing at direction.
    for d in range(5):
        for s in range(-d, d + 1):
            a, b = d - 6, s
            put_dir(px, cx, cy, direction, a, b, colour)
    for d in range(-1, 4):
        for s in (-1, 0, 1):
            put_dir(px, cx, cy, direction, d, s, colour)

def put_dir(px, cx, cy, direction, along, across, colour):
    # along grows away from the arrow's point; direction names where the point is.
    if direction == 'top':
        x, y = cx + across, cy + along
    elif direction == 'bottom':
        x, y = cx + across, cy - along
    elif direction == 'left':
        x, y = cx + along, cy + across
    else:
        x, y = cx - along, cy + across
    if 0 <= y < len(px) and 0 <= x < len(px[0]):
        px[y][x] = colour

def pane_mark(px, x0, y0, x1, y1, frame, caption):
    # A small window: caption strip and frame, the pane the arrow docks.
    for x in range(x0, x1):
        px[y0][x] = frame; px[y1 - 1][x] = frame
        px[y0 + 1][x] = caption; px[y0 + 2][x] = caption
    for y in range(y0, y1):
        px[y][x0] = frame; px[y][x1 - 1] = frame

SCHEMES = {
    # frame, fill top, fill bottom, highlighted fill top, bottom, arrow, caption
    9904: ((59, 97, 156), (235, 242, 252), (176, 200, 236), (255, 231, 162), (255, 190, 90),
           (33, 72, 140), (89, 135, 214)),
    9905: ((96, 119, 66), (244, 247, 222), (196, 210, 160), (255, 231, 162), (255, 190, 90),
           (74, 94, 44), (143, 162, 96)),
    9906: ((110, 109, 143), (244, 244, 248), (200, 200, 216), (255, 231, 162), (255, 190, 90),
           (84, 84, 117), (150, 150, 180)),
}

def sheet(s):
    frame, top, bottom, htop, hbottom, ink, caption = s
    px = canvas(120, 109)
    for hi, fill, shade in ((0, top, bottom), (1, htop, hbottom)):
        oy = 76 * hi
        # Top and bottom arrows, 43 x 30.
        box(px, 0, oy, 43, oy + 30, frame, fill, shade)
        arrow(px, 21, oy + 11, 'top', ink)
        pane_mark(px, 14, oy + 19, 29, oy + 27, frame, caption)
        box(px, 43, oy, 86, oy + 30, frame, fill, shade)
        arrow(px, 64, oy + 18, 'bottom', ink)
        pane_mark(px, 57, oy + 3, 72, oy + 11, frame, caption)
        # The centre target, 33 x 33: a window with tabs.
        box(px, 86, oy, 119, oy + 33, frame, fill, shade)
        pane_mark(px, 92, oy + 6, 113, oy + 24, frame, caption)
        for x in range(94, 101):
            px[oy + 25][x] = frame; px[oy + 26][x] = ink
        for x in range(102, 109):
            px[oy + 25][x] = frame
    # Right and left arrows, 30 x 43; highlighted at 60 and 90.
    for x0, direction, fill, shade in ((0, 'right', top, bottom), (30, 'left', top, bottom),
                                       (60, 'right', htop, hbottom), (90, 'left', htop, hbottom)):
        box(px, x0, 33, x0 + 30, 76, frame, fill, shade)
        if direction == 'right':
            arrow(px, x0 + 18, 54, 'right', ink)
            pane_mark(px, x0 + 3, 47, x0 + 11, 62, frame, caption)
        else:
            arrow(px, x0 + 11, 54, 'left', ink)
            pane_mark(px, x0 + 19, 47, x0 + 27, 62, frame, caption)
    return px

def cross_background():
    # A diamond behind the four arrows of the cross.
    px = canvas(43, 43)
    for y in range(43):
        for x in range(43):
            d = abs(x - 21) + abs(y - 21)
            if d <= 21:
                px[y][x] = (118, 128, 150) if d >= 20 else (214, 219, 229)
    return px

here = os.path.dirname(os.path.abspath(__file__))
write_bmp(os.path.join(here, 'sticker_cross.bmp'), cross_background())
for ident, name in ((9904, 'sticker_blue.bmp'), (9905, 'sticker_olive.bmp'), (9906, 'sticker_silver.bmp')):
    write_bmp(os.path.join(here, name), sheet(SCHEMES[ident]))
