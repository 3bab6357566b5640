// How a row or column of docked objects shares its length: weights, minimum and maximum
// tracking sizes, the client child that takes the rest, and how a dragged bar becomes weights.
// No windows here; the containers copy their children's values in and the results out.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"

#include <vector>

constexpr int kXTPMaxTrackSize = 32000;

// Minimum and maximum tracking sizes (x across a row, y down a column).
struct XTPMinMax {
    POINT minTrack{0, 0};
    POINT maxTrack{kXTPMaxTrackSize, kXTPMaxTrackSize};
};

// One child of a row as the length arithmetic sees it.
struct XTPSplitterChild {
    SIZE dockingSize{0, 0};  // the weight is the value along the row
    XTPMinMax minMax;
    BOOL containsClient = FALSE;  // holds the client placeholder
    int work = 0;                 // out: positive a weight, negative a fixed length
};

// 64-bit sums: weights come from stored layouts and may be anything.
struct XTPSplitterTotals {
    long long total = 0;      // sum of the remaining weights
    long long available = 0;  // length the weights share
    int client = -1;    // index of the client child, -1 without one
};

inline int XTPAlong(const SIZE& s, BOOL horizontal)
{
    return horizontal ? s.cx : s.cy;
}
inline int XTPAlong(const POINT& p, BOOL horizontal)
{
    return horizontal ? p.x : p.y;
}

// Clamps each weight, lets the client child take what the others leave and fixes the lengths
// of children whose share breaks their limits. With setSizes the client child's docking size
// changes as the layout does (0 x 0, then the rest along the row).
XTPSplitterTotals XTPComputeSplitterLengths(std::vector<XTPSplitterChild>& children,
                                            int areaLength, int gap, BOOL horizontal,
                                            BOOL hideClient, BOOL setSizes);

// The rectangles of the children after the lengths above; the last ends at the area's end.
// bars gets the bar rectangle after each child when not null.
std::vector<CRect> XTPLayoutSplitterRow(const std::vector<XTPSplitterChild>& children,
                                        XTPSplitterTotals totals, const RECT& area, int gap,
                                        BOOL horizontal, std::vector<CRect>* bars = nullptr);

// The rectangle of child index when the children are laid out in area (sizes unchanged).
CRect XTPComputeSplitterChildRect(BOOL horizontal, std::vector<XTPSplitterChild> children,
                                  const RECT& area, int index, int gap, BOOL hideClient);

// The rectangle an object would get sharing a neighbour's rectangle: side by side for
// directions 0 and 1, stacked for 2 and 3, after the neighbour for 1 and 3.
CRect XTPComputeSplitRect(const XTPSplitterChild& neighbour, const XTPSplitterChild& object,
                          const RECT& neighbourRect, int direction, int gap);

// A row's tracking sizes: along it minima and maxima add up (plus the bars), across it the
// larger minimum and the smaller maximum win.
XTPMinMax XTPMergeSplitterMinMax(const std::vector<XTPMinMax>& children, BOOL horizontal,
                                 int gap);
// Panes sharing one place: the larger minimum and the smaller maximum on both axes.
XTPMinMax XTPMergeStackedMinMax(const std::vector<XTPMinMax>& children);

// Where a bar between two neighbours (screen rectangles r1, r2) may be dragged; FALSE when it
// has no room. unionRect gets r1 and r2 together.
BOOL XTPSplitterTrackBounds(const RECT& r1, const RECT& r2, const XTPMinMax& m1,
                            const XTPMinMax& m2, int splitterMinimum, int gap, BOOL horizontal,
                            CRect* bounds, CRect* unionRect);

// New docking sizes of the two neighbours for a bar released at bar within unionRect.
void XTPApplyTrackRect(const RECT& bar, const RECT& unionRect, int gap, BOOL horizontal,
                       BOOL rightToLeft, SIZE* first, SIZE* second);
