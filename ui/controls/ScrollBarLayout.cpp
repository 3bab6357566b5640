// Dark scroll bar geometry.
#include "ui/controls/ScrollBarLayout.h"

#include <algorithm>

// Turns a scroll bar's rectangle and SCROLLINFO into pixel positions along its axis, then answers
// mouse questions from them. CalcScrollBarLayout must fill the layout first, since the hit test
// and the pixel-to-value conversion read only its stored edges.
int CalcScrollBarLayout(const RECT& r, bool vertical, int metric, const SCROLLINFO& info, ScrollBarLayout& l)
{
    l.clientRect = r;
    l.vertical = vertical ? 1 : 0;
    l.start = vertical ? r.top : r.left;
    l.end = vertical ? r.bottom : r.right;
    l.crossStart = vertical ? r.left : r.top;
    l.crossEnd = vertical ? r.right : r.bottom;
    l.thumbLength = 2 * metric;
    l.minimum = info.nMin;
    l.maximum = info.nMax;
    l.page = static_cast<int>(info.nPage);
    l.position = info.nPos;
    const int range = l.maximum - l.minimum + 1;
    const int arrow = std::min(metric, (l.end - l.start) / 2);
    l.firstArrowEnd = l.start + arrow;
    l.secondArrowStart = l.end - arrow;
    // The thumb takes the page's share of the track but never less than metric: track 166, page
    // 10, range 100 gives 17.
    if (l.page != 0 && range != 0)
        l.thumbLength = std::max(MulDiv(l.secondArrowStart - l.firstArrowEnd, l.page, range), metric);
    l.trackStart = l.start + arrow;
    l.travel = l.end - l.thumbLength - l.trackStart - arrow;
    // Span counts the steps the position can move: range 100 with page 10 leaves 90, so position
    // 90 puts the thumb against the second arrow.
    const int span = range - std::max(l.page, 1);
    l.thumbStart = span != 0 ? MulDiv(l.position - l.minimum, l.travel, span) + l.trackStart : l.trackStart - 1;
    l.thumbEnd = l.thumbStart + l.thumbLength;
    return l.thumbEnd;
}

int ScrollBarHitTest(const ScrollBarLayout& l, POINT pt)
{
    const RECT& r = l.clientRect;
    if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom)
        return kHitNone;
    const int c = l.vertical ? pt.y : pt.x;
    if (c < l.firstArrowEnd)
        return kHitFirstArrow;
    if (c >= l.secondArrowStart)
        return kHitSecondArrow;
    if (c < l.thumbStart)
        return kHitTrackBefore;
    if (c < l.thumbEnd)
        return kHitThumb;
    return kHitTrackAfter;
}

int ScrollBarValueAt(const ScrollBarLayout& l, int a)
{
    const int pageLess = l.page == 0 ? 0 : l.page - 1;
    if (a < l.trackStart)
        return l.minimum;
    // Together with the test above, this leaves only a positive travel as the divisor below.
    if (a >= l.trackStart + l.travel)
        return l.page == 0 ? l.maximum : l.maximum - pageLess;
    return l.minimum + MulDiv(a - l.trackStart, l.maximum - l.minimum - pageLess, l.travel);
}
