// The length arithmetic of splitter rows; integer divisions truncate as the layout expects.
#include "toolkit/docking/XTPSplitterArithmetic.h"

#include <algorithm>

namespace {

// Turns the docking sizes of a row or column into rectangles, and a dragged bar back into docking
// sizes. XTPComputeSplitterLengths fills each child's work value, positive for a weight and
// negative for a fixed length, and returns totals that cover the weighted children alone.
// XTPLayoutSplitterRow depends on exactly those work values and totals, so it has to run second.
// XTPComputeSplitterChildRect chains the two on a copy to preview one child, and
// XTPComputeSplitRect builds on that. Merging limits and tracking a bar stand apart from this
// path.
void SetAlong(SIZE& s, BOOL horizontal, long long value)
{
    (horizontal ? s.cx : s.cy) = static_cast<LONG>(value);
}

// One pass of fixing lengths; TRUE when a child changed (the pass then starts over).
bool FixOneLength(std::vector<XTPSplitterChild>& children, XTPSplitterTotals& t, BOOL horizontal,
                  bool* overflowed)
{
    for (XTPSplitterChild& c : children) {
        // A child fixed in an earlier pass is already out of both totals, and a zero total would
        // divide by zero below.
        if (c.work < 0 || t.total == 0)
            continue;
        const int m = XTPAlong(c.minMax.minTrack, horizontal);
        const int M = XTPAlong(c.minMax.maxTrack, horizontal);
        const long long share = t.available * c.work / t.total;
        const int weight = c.work;
        // With weights 100 and 300 sharing 200, the first child's share is 50; a minimum of 80
        // turns its work into -80 and leaves 120 for the weight of 300.
        if (share < m)
            c.work = -m;
        else if (share > M)
            c.work = -M;
        if (c.work >= 0)
            continue;
        t.available += c.work;
        t.total -= weight;
        // The fixed length took more than was left, so it is cut back to what there was: -50 with
        // only 30 available becomes -30. The flag then ends the caller's loop, as nothing remains
        // to share.
        if (t.available < 0) {
            c.work = static_cast<int>(c.work - t.available);
            t.available = 0;
            *overflowed = true;
        }
        // Both totals have changed, so shares that passed earlier in this loop must be tested
        // again. Each restart has made one more child negative, which bounds the number of passes.
        return true;
    }
    return false;
}

}  // namespace

XTPSplitterTotals XTPComputeSplitterLengths(std::vector<XTPSplitterChild>& children,
                                            int areaLength, int gap, BOOL horizontal,
                                            BOOL hideClient, BOOL setSizes)
{
    XTPSplitterTotals t;
    bool clientSeen = false;
    for (size_t i = 0; i < children.size(); ++i) {
        XTPSplitterChild& c = children[i];
        const int m = XTPAlong(c.minMax.minTrack, horizontal);
        const int M = XTPAlong(c.minMax.maxTrack, horizontal);
        // The maximum is applied before the minimum, so the minimum wins when the two contradict
        // each other.
        c.work = std::min(XTPAlong(c.dockingSize, horizontal), M);
        if (c.work < m)
            c.work = m;
        // Only the first child holding the client is considered. If hideClient is set and that
        // child has a docking size, it keeps its ordinary weight and t.client stays -1.
        if (c.containsClient && !clientSeen) {
            clientSeen = true;
            if (!hideClient || (c.dockingSize.cx == 0 && c.dockingSize.cy == 0)) {
                t.client = static_cast<int>(i);
                c.work = 0;
                if (setSizes)
                    c.dockingSize = SIZE{0, 0};
            }
        }
        t.total += c.work;
    }
    // There is one gap fewer than children: 500 with three children and a gap of 4 leaves 492. The
    // cast to a signed type keeps an empty list from wrapping around.
    t.available =
        areaLength - static_cast<long long>(gap) * (static_cast<long long>(children.size()) - 1);

    // The client's weight fills the total up to the available length, so every share equals its
    // weight: others of 100 and 150 in 492 give the client 242. If the others already use
    // everything, its weight stays 0 and only its minimum can give it length.
    if (t.client >= 0 && t.total < t.available) {
        XTPSplitterChild& c = children[t.client];
        c.work = static_cast<int>(t.available - t.total);
        if (setSizes)
            SetAlong(c.dockingSize, horizontal, c.work);
        t.total = t.available;
    }

    if (t.available > 0) {
        bool overflowed = false;
        while (!overflowed && FixOneLength(children, t, horizontal, &overflowed)) {
        }
    }
    return t;
}

// The totals come by value because they are used up child by child.
std::vector<CRect> XTPLayoutSplitterRow(const std::vector<XTPSplitterChild>& children,
                                        XTPSplitterTotals t, const RECT& area, int gap,
                                        BOOL horizontal, std::vector<CRect>* bars)
{
    std::vector<CRect> rects;
    rects.reserve(children.size());
    long long pos = horizontal ? area.left : area.top;
    for (size_t i = 0; i < children.size(); ++i) {
        const XTPSplitterChild& c = children[i];
        long long length;
        if (c.work >= 1) {
            // Dividing what is left by the weights left carries rounding forward: three weights of
            // 1 in 100 get 33, 33 and 34.
            length = t.total ? t.available * c.work / t.total : 0;
            t.total -= c.work;
            t.available = std::max(t.available - length, 0LL);
        } else {
            length = -static_cast<long long>(c.work);
        }
        long long end = pos + length;
        // The last child absorbs any slack, for instance when every child is fixed at its maximum.
        // Its own bar entry therefore starts at the area's end and lies outside it.
        if (i + 1 == children.size())
            end = horizontal ? area.right : area.bottom;
        const int p = static_cast<int>(pos), e = static_cast<int>(end);
        if (horizontal) {
            rects.emplace_back(p, area.top, e, area.bottom);
            if (bars)
                bars->emplace_back(e, area.top, e + gap, area.bottom);
        } else {
            rects.emplace_back(area.left, p, area.right, e);
            if (bars)
                bars->emplace_back(area.left, e, area.right, e + gap);
        }
        pos = end + gap;
    }
    return rects;
}

CRect XTPComputeSplitterChildRect(BOOL horizontal, std::vector<XTPSplitterChild> children,
                                  const RECT& area, int index, int gap, BOOL hideClient)
{
    if (index < 0 || index >= static_cast<int>(children.size()))
        return CRect();
    const CRect a(area);
    // The work values go into the by-value copy, and FALSE for setSizes leaves its docking sizes
    // alone.
    const XTPSplitterTotals t = XTPComputeSplitterLengths(
        children, horizontal ? a.Width() : a.Height(), gap, horizontal, hideClient, FALSE);
    return XTPLayoutSplitterRow(children, t, area, gap, horizontal)[index];
}

CRect XTPComputeSplitRect(const XTPSplitterChild& neighbour, const XTPSplitterChild& object,
                          const RECT& neighbourRect, int direction, int gap)
{
    const BOOL horizontal = direction == 0 || direction == 1;
    const bool after = direction == 1 || direction == 3;
    std::vector<XTPSplitterChild> pair;
    if (after)
        pair = {neighbour, object};
    else
        pair = {object, neighbour};
    // The index picks the object, not the neighbour. With direction 1, weights 200 and 100, no
    // minimums and a gap of 4, a rectangle from 0 to 304 gives the object 204 to 304.
    return XTPComputeSplitterChildRect(horizontal, pair, neighbourRect, after ? 1 : 0, gap, FALSE);
}

XTPMinMax XTPMergeSplitterMinMax(const std::vector<XTPMinMax>& children, BOOL horizontal,
                                 int gap)
{
    XTPMinMax result;
    if (children.empty())
        return result;
    result = children.front();
    // These references alias result, so the loop below edits the returned value directly.
    LONG& minAlong = horizontal ? result.minTrack.x : result.minTrack.y;
    LONG& maxAlong = horizontal ? result.maxTrack.x : result.maxTrack.y;
    LONG& minAcross = horizontal ? result.minTrack.y : result.minTrack.x;
    LONG& maxAcross = horizontal ? result.maxTrack.y : result.maxTrack.x;
    for (size_t i = 1; i < children.size(); ++i) {
        const XTPMinMax& c = children[i];
        minAlong += XTPAlong(c.minTrack, horizontal);
        maxAlong += XTPAlong(c.maxTrack, horizontal);
        minAcross = std::max<LONG>(minAcross, XTPAlong(c.minTrack, !horizontal));
        maxAcross = std::min<LONG>(maxAcross, XTPAlong(c.maxTrack, !horizontal));
    }
    const LONG bars = static_cast<LONG>(gap * (children.size() - 1));
    minAlong += bars;
    maxAlong += bars;
    return result;
}

XTPMinMax XTPMergeStackedMinMax(const std::vector<XTPMinMax>& children)
{
    // The default maximum of 32000 is the starting point, so the merged maximum can't exceed it.
    XTPMinMax result;
    if (children.empty())
        return result;
    result.minTrack = POINT{0, 0};
    for (const XTPMinMax& c : children) {
        result.minTrack.x = std::max(result.minTrack.x, c.minTrack.x);
        result.minTrack.y = std::max(result.minTrack.y, c.minTrack.y);
        result.maxTrack.x = std::min(result.maxTrack.x, c.maxTrack.x);
        result.maxTrack.y = std::min(result.maxTrack.y, c.maxTrack.y);
    }
    return result;
}

BOOL XTPSplitterTrackBounds(const RECT& r1, const RECT& r2, const XTPMinMax& m1,
                            const XTPMinMax& m2, int splitterMinimum, int gap, BOOL horizontal,
                            CRect* bounds, CRect* unionRect)
{
    CRect u(std::min(r1.left, r2.left), std::min(r1.top, r2.top), std::max(r1.right, r2.right),
            std::max(r1.bottom, r2.bottom));
    CRect b = u;
    const int S = splitterMinimum;
    if (horizontal) {
        // The gap counts only at this end because the limits hold the bar's leading edge. For a
        // union from 0 to 300, a gap of 4 and minimums of 50 and 60, that edge may move from 50 to
        // 236 if S is no larger.
        b.right -= std::max<int>(S, gap + m2.minTrack.x);
        b.left += std::max<int>(S, m1.minTrack.x);
        if (m1.maxTrack.x < u.Width())
            b.right = std::min<int>(b.right, u.left + m1.maxTrack.x);
        if (m2.maxTrack.x < u.Width())
            b.left = std::max<int>(b.left, u.right - m2.maxTrack.x - gap);
    } else {
        b.bottom -= std::max<int>(S, gap + m2.minTrack.y);
        b.top += std::max<int>(S, m1.minTrack.y);
        if (m1.maxTrack.y < u.Height())
            b.bottom = std::min<int>(b.bottom, u.top + m1.maxTrack.y);
        if (m2.maxTrack.y < u.Height())
            b.top = std::max<int>(b.top, u.bottom - m2.maxTrack.y - gap);
    }
    if (bounds)
        *bounds = b;
    if (unionRect)
        *unionRect = u;
    return horizontal ? b.left < b.right : b.top < b.bottom;
}

void XTPApplyTrackRect(const RECT& bar, const RECT& unionRect, int gap, BOOL horizontal,
                       BOOL rightToLeft, SIZE* first, SIZE* second)
{
    if (horizontal) {
        // T is in docking-size units, which need not match pixels, so the bar's position is
        // applied as a ratio. Sizes 100 and 96 with a gap of 4 make 200; a bar at 300 of 400 gives
        // 150 and 46.
        const int T = first->cx + second->cx + gap;
        const int range = unionRect.right - unionRect.left;
        const double ratio = range ? double(bar.left - unionRect.left) / range : 0.0;
        const int share = static_cast<int>(T * ratio);
        // From right to left the share left of the bar belongs to the second child, so the same
        // drag gives 46 and 150.
        first->cx = rightToLeft ? T - share - gap : share;
        second->cx = T - first->cx - gap;
    } else {
        const int T = first->cy + second->cy + gap;
        const int range = unionRect.bottom - unionRect.top;
        const double ratio = range ? double(bar.top - unionRect.top) / range : 0.0;
        first->cy = static_cast<int>(T * ratio);
        second->cy = T - first->cy - gap;
    }
}
