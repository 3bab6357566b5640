// Geometry of the dark scroll bar: arrows, track and thumb along the bar's axis.
#pragma once

#include "WinTypes.h"

struct ScrollBarLayout {
    int minimum = 0, maximum = 0, page = 0, position = 0;
    int start = 0, end = 0;
    int crossStart = 0, crossEnd = 0;
    int thumbLength = 0;
    int firstArrowEnd = 0;
    int secondArrowStart = 0;
    int dragOrigin = 0;
    int thumbEnd = 0;
    int thumbStart = 0;
    int travel = 0;
    int trackStart = 0;
    RECT clientRect{};
    int hitCode = 0;
    int vertical = 1;
};

// Parts under a point.
enum ScrollBarHit {
    kHitNone = 0,
    kHitFirstArrow = 60,
    kHitSecondArrow = 61,
    kHitTrackBefore = 62,
    kHitTrackAfter = 63,
    kHitThumb = 64,
};

// metric: the arrow size of the system (SM_CYVSCROLL or SM_CXHSCROLL). Returns thumb end.
int CalcScrollBarLayout(const RECT& client, bool vertical, int metric, const SCROLLINFO& info,
                        ScrollBarLayout& layout);
int ScrollBarHitTest(const ScrollBarLayout& layout, POINT pt);
// The value a thumb start at pixel a stands for.
int ScrollBarValueAt(const ScrollBarLayout& layout, int a);
