#!/usr/bin/env python3
"""Draws the main frame's toolbar strips as 4-bit, 16-colour bitmaps of 16 x 15 icons and writes
their toolbar layouts (resource type 241): toolbar_128 (the "Standard" bar), toolbar_243 (edit
commands) and toolbar_306 (the View menu's pane commands). Magenta is the transparent colour.
Run from this folder; the .bmp and .bin files are committed beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from bitmap_files import Canvas, write_bmp, write_toolbar_layout  # noqa: E402

# The standard 16-colour palette, as red, green, blue.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8, 16)
W, H = 16, 15


class Strip(Canvas):
    """count icons side by side; drawing goes to the current icon and stays inside it."""

    def __init__(self, count):
        super().__init__(W * count, H, MAGENTA)
        self.o = 0

    def icon(self, index):
        self.o = index * W

    def put(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][self.o + x] = c

    def write(self, path):
        write_bmp(path, self.px, PALETTE)


def layout(path, ids):
    write_toolbar_layout(path, W, H, ids)


def page(s, fill=WHITE):
    s.rect(3, 1, 12, 14, BLACK, fill)


def folder(s):
    s.rect(1, 4, 14, 13, OLIVE, YELLOW)
    s.hline(2, 6, 3, OLIVE)


def disk(s):
    s.rect(2, 1, 13, 14, BLACK, NAVY)
    s.rect(4, 2, 11, 7, BLACK, WHITE)
    s.rect(5, 10, 10, 14, BLACK, SILVER)


def lens(s, sign):
    s.rect(2, 2, 10, 10, BLACK, WHITE)
    for d in range(4):
        s.put(10 + d, 10 + d, MAROON)
        s.put(11 + d, 10 + d, MAROON)
    s.hline(4, 8, 6, BLACK)
    if sign == "+":
        s.vline(6, 4, 8, BLACK)
    if sign == "1":
        s.hline(4, 8, 6, WHITE)
        s.vline(6, 4, 8, BLACK)
        s.put(5, 5, BLACK)


def undo(s):
    s.hline(4, 11, 4, NAVY)
    s.vline(12, 5, 9, NAVY)
    s.hline(6, 11, 10, NAVY)
    for d in range(3):
        s.put(3 + d, 4 - d, NAVY)
        s.put(3 + d, 4 + d, NAVY)


def redo(s):
    s.hline(4, 11, 4, NAVY)
    s.vline(3, 5, 9, NAVY)
    s.hline(4, 9, 10, NAVY)
    for d in range(3):
        s.put(12 - d, 4 - d, NAVY)
        s.put(12 - d, 4 + d, NAVY)


def standard():
    s = Strip(15)
    s.icon(0)  # New Project
    page(s)
    s.hline(5, 10, 5, SILVER)
    s.icon(1)  # Open
    folder(s)
    s.icon(2)  # Save
    disk(s)
    s.icon(3)  # Undo
    undo(s)
    s.icon(4)  # Redo
    redo(s)
    s.icon(5)  # Browser
    s.rect(0, 2, 15, 13, BLACK, GREY)
    for x0 in (2, 6, 10):
        s.rect(x0, 4, x0 + 3, 7, WHITE, TEAL)
        s.rect(x0, 9, x0 + 3, 11, WHITE, GREEN)
    s.icon(6)  # Save HDR
    disk(s)
    s.hline(5, 10, 4, RED)
    s.hline(5, 10, 5, YELLOW)
    s.hline(5, 10, 6, BLUE)
    s.icon(7)  # Save tone-mapped
    disk(s)
    s.rect(4, 2, 11, 7, BLACK, LIME)
    s.icon(8)  # Save final
    disk(s)
    s.rect(4, 2, 11, 7, BLACK, RED)
    s.icon(9)  # Actual pixels
    lens(s, "1")
    s.icon(10)  # Fit
    s.rect(1, 2, 14, 12, BLACK, WHITE)
    s.rect(4, 5, 11, 9, BLUE, CYAN)
    s.icon(11)  # Zoom in
    lens(s, "+")
    s.icon(12)  # Zoom out
    lens(s, "-")
    s.icon(13)  # Print
    s.rect(4, 1, 11, 6, BLACK, WHITE)
    s.rect(1, 6, 14, 11, BLACK, SILVER)
    s.rect(4, 10, 11, 14, BLACK, WHITE)
    s.put(12, 8, LIME)
    s.icon(14)  # About
    s.rect(4, 1, 11, 14, NAVY, BLUE)
    s.vline(7, 6, 12, WHITE)
    s.vline(8, 6, 12, WHITE)
    s.hline(7, 8, 3, WHITE)
    s.write("toolbar_128.bmp")
    layout("toolbar_128.bin", [32929, 57601, 57603, 0, 57643, 57644, 0, 32791, 0, 32927, 32928,
                               32931, 0, 32807, 32810, 32808, 32809, 0, 57607, 0, 57664])


def edit():
    s = Strip(4)
    s.icon(0)  # Undo
    undo(s)
    s.icon(1)  # Redo
    redo(s)
    s.icon(2)  # Guess EV
    s.rect(1, 3, 14, 12, BLACK, GREY)
    s.hline(3, 12, 6, WHITE)
    s.hline(3, 8, 9, YELLOW)
    s.icon(3)  # Send to the companion program
    s.rect(1, 4, 9, 12, BLACK, WHITE)
    s.hline(9, 14, 8, GREEN)
    for d in range(3):
        s.put(13 - d, 8 - d, GREEN)
        s.put(13 - d, 8 + d, GREEN)
    s.write("toolbar_243.bmp")
    layout("toolbar_243.bin", [57643, 57644, 32933, 32940])


def panes():
    s = Strip(5)
    s.icon(0)  # Show Objects Panel
    s.rect(0, 1, 15, 13, BLACK, WHITE)
    s.rect(1, 2, 5, 12, GREY, TEAL)
    s.icon(1)  # Show Adjustment Panel
    s.rect(0, 1, 15, 13, BLACK, WHITE)
    s.rect(10, 2, 14, 12, GREY, TEAL)
    s.icon(2)  # Quick help
    s.rect(3, 1, 12, 13, NAVY, YELLOW)
    s.hline(6, 9, 3, BLACK)
    s.vline(10, 4, 6, BLACK)
    s.hline(7, 9, 7, BLACK)
    s.put(7, 11, BLACK)
    s.icon(3)  # Lock Layout
    s.rect(3, 7, 12, 13, OLIVE, YELLOW)
    s.rect(5, 2, 10, 7, GREY)
    s.icon(4)  # Reset Layout
    s.rect(0, 1, 15, 13, BLACK, WHITE)
    s.rect(1, 2, 4, 12, GREY, TEAL)
    s.rect(11, 2, 14, 12, GREY, TEAL)
    s.hline(6, 9, 7, RED)
    s.write("toolbar_306.bmp")
    layout("toolbar_306.bin", [32792, 32795, 32794, 32888, 32790])


standard()
edit()
panes()
