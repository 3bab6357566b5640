// Arithmetic of the shaped tab looks and the stacked-bars look: outlines drawn once as on a
// top strip and turned to the strip's side, and where stacked bars and their client lie.
#pragma once

#include "WinTypes.h"

#include <vector>

// A point of a tab drawn as on a top strip (along: from the item's leading edge; across: down
// from its tab-side edge) placed on item at position; bottom and right strips mirror.
POINT TabTurnPoint(const RECT& item, int position, int along, int across);
// Length along the strip and depth across it of an item rectangle.
int TabItemLengthAlong(const RECT& item, int position);
int TabItemDepth(const RECT& item, int position);

// Slanted-tab (2003-style) outline of an item as on a top strip, in (along, across) pairs.
struct TabSlantedShape {
    std::vector<POINT> face;     // the filled polygon
    std::vector<POINT> outline;  // the dark outline
    std::vector<POINT> light;    // inner light line along the trailing edge and corner
    std::vector<POINT> innerLight;  // second inner light line along the top and the slant
    POINT joinFrom, joinTo;      // the selected item's line into the client area
};
TabSlantedShape TabSlantedOutline(int length, int depth);

// Spreadsheet-style trapezoid of an item as on a top strip.
struct TabTrapezoidShape {
    POINT face[4];
    int slant;           // h: the rise of each side
    int left, right;     // the item's ends moved inward by half the slant
    int base;            // B': the row along the client area
};
TabTrapezoidShape TabTrapezoid(int length, int depth);

// Stacked bars: the bars of count items in area (already deflated by the control margin),
// each height high, the selected one's followers gathered at the bottom edge.
std::vector<RECT> TabStackedBarPlaces(RECT area, int height, int count, int selected,
                                      BOOL frameNone);
// The client area between the selected bar and its followers (whole area less the frame
// when nothing is selected).
RECT TabStackedClientRect(RECT area, int height, int count, int selected, BOOL frameNone);

// Frame-wide gradient: the blend weights of a bar's two ends within the owning frame.
struct TabFrameGradientEnds {
    float first, second;
};
TabFrameGradientEnds TabFrameGradientWeights(int barLeft, int barRight, int frameLeft,
                                              int frameWidth, int screenWidth);

// A tab image drawn as on a top strip (width x height pixels, rows top first) turned for the
// strip at position into out, whose size is height x width for left and right strips: the
// edge away from the client stays outside, the leading end stays first.
void TurnTabPixels(const unsigned* pixels, int width, int height, int position, unsigned* out);
// The size of a position's image drawn as on a top strip.
void TabUnturnedSize(int turnedWidth, int turnedHeight, int position, int* width, int* height);
