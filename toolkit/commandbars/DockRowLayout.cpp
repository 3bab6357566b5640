/*
 * Packs toolbars into rows along a dock bar and edits the array whose nulls separate such rows.
 * The layout tries to fit all remaining bars into one row; on failure it moves a single bar to the
 * next row and tries again from the preferred starts. One attempt first resolves overlaps by
 * shifting and shrinks bars only if the row is still too long. The array functions rely on a null
 * at the front and after each row, and find a row by walking from null to null.
 */
#include "toolkit/commandbars/DockRowLayout.h"

#include <algorithm>

namespace {

struct DockRowRecord {
    int bar;  // position in the caller's list
    int index;  // position in this row's list
    int left;
    int right;
    int preferred;
    int minLength = 0;
    int minBefore = 0;
    bool moved = false;
};

// Lays out one row's records; -1 on success, else the row-list index of the bar to move out.
int PlaceDockRow(std::vector<DockRowRecord>& recs, const std::vector<XTPDockRowBar>& bars,
                 int length, const XTPDockMeasure& measure)
{
    // Equal left edges keep the list order, so a layout repeats.
    std::stable_sort(recs.begin(), recs.end(), [](const DockRowRecord& a, const DockRowRecord& b) {
        return a.left < b.left;
    });
    const int n = (int)recs.size();
    auto shift = [](DockRowRecord& r, int newLeft) {
        r.right += newLeft - r.left;
        r.left = newLeft;
        r.moved = true;
    };
    // An overlapping bar moves aside, unless the bar it overlaps stayed and comes later in
    // the list (that one gives way below).
    for (int k = 1; k < n; ++k) {
        // Of two overlapping bars the one earlier in the list holds its place. With list position
        // 1 at 30..90 and position 0 at 70..120, this pass leaves both alone and the next one
        // moves the former to 10..70.
        const DockRowRecord& prev = recs[k - 1];
        if (recs[k].left < prev.right && !(!prev.moved && prev.index >= recs[k].index))
            shift(recs[k], prev.right);
    }
    int limit = length;
    for (int k = n - 1; k >= 0; --k) {
        if (recs[k].right > limit) {
            const bool keep =
                k + 1 < n && !recs[k + 1].moved && recs[k + 1].index >= recs[k].index;
            if (!keep)
                shift(recs[k], limit - (recs[k].right - recs[k].left));
        }
        limit = recs[k].left;
    }
    // The leftward pass can push starts below 0 or leave an overlap, and this pass undoes both.
    // After it only the right end can exceed the length, so testing the last bar is enough.
    int prevRight = 0;
    for (DockRowRecord& r : recs) {
        if (r.left < prevRight)
            shift(r, prevRight);
        prevRight = r.right;
    }
    if (n == 0 || recs[n - 1].right <= length)
        return -1;

    // Too long: shrink from the right, each bar down to its minimum.
    int before = 0;
    for (DockRowRecord& r : recs) {
        // A bar that may not hide claims the entire length as its minimum, so it cannot shrink
        // beside a bar with a nonzero minimum, and the row gives up its rightmost bar instead.
        r.minLength = bars[r.bar].canHide ? measure(r.bar, 1).cx : length;
        r.minBefore = before;
        before += r.minLength;
    }
    int avail = length;
    for (int k = n - 1; k >= 0; --k) {
        DockRowRecord& r = recs[k];
        // A larger start means a shorter bar. The second term keeps the bar from growing, and
        // minBefore leaves room for the minimums to its left. At length 100, bars now at 0..80 and
        // 80..140 that prefer 0 and 50, with minimums 30 and 40, end as 0..50 and 50..100.
        int candidate = std::max(std::min(r.left, r.preferred), r.left + (avail - r.right));
        candidate = std::max(candidate, r.minBefore);
        if (avail - candidate < r.minLength)
            candidate = avail - r.minLength;
        // A lone bar is accepted even when its minimum exceeds the length, so each row keeps at
        // least one bar and the caller's loop ends.
        if (avail - candidate >= r.minLength && (candidate >= r.minBefore || n == 1)) {
            r.left = std::max(candidate, 0);
            r.right = avail;
            avail = r.left;
        } else {
            return recs[n - 1].index;
        }
    }
    return -1;
}

}  // namespace

int XTPLayoutDockRows(const std::vector<XTPDockRowBar>& bars, int length,
                      const XTPDockMeasure& measure, std::vector<XTPDockRowPlace>& places)
{
    places.assign(bars.size(), XTPDockRowPlace());
    std::vector<int> row(bars.size());
    for (size_t i = 0; i < bars.size(); ++i)
        row[i] = (int)i;
    int total = 0;
    while (!row.empty()) {
        std::vector<int> overflow;
        std::vector<DockRowRecord> recs;
        for (;;) {
            recs.clear();
            for (size_t i = 0; i < row.size(); ++i) {
                const int bar = row[i];
                const CSize size = measure(bar, length);
                const int pref = bars[bar].preferred;
                recs.push_back({bar, (int)i, pref, pref + size.cx, pref});
            }
            const int failing = PlaceDockRow(recs, bars, length, measure);
            if (failing < 0)
                break;
            overflow.push_back(row[failing]);
            row.erase(row.begin() + failing);
        }
        int thickness = 0;
        for (const DockRowRecord& r : recs) {
            XTPDockRowPlace& p = places[r.bar];
            p.left = r.left;
            p.length = r.right - r.left;
            // Measured again because a shortened bar may have another thickness, and the thickest
            // bar decides where the next row begins.
            p.size = measure(r.bar, p.length);
            p.across = total;
            thickness = std::max(thickness, (int)p.size.cy);
        }
        total += thickness;
        row = overflow;
    }
    return total;
}

int XTPDockArrayAppend(XTPDockBarArray& bars, void* bar)
{
    if (bars.empty())
        bars.push_back(nullptr);
    bars.push_back(bar);
    bars.push_back(nullptr);
    return (int)bars.size() - 2;
}

int XTPDockArrayInsert(XTPDockBarArray& bars, void* bar, int c,
                       const std::function<int(void*)>& farEdge)
{
    if (bars.empty())
        bars.push_back(nullptr);
    int start = 0;  // the null before the current row
    int edge = 0;  // far edge of the current row's visible bars
    int prevEdge = 0;  // far edge of the previous row
    auto newRow = [&](int after) {
        bars.insert(bars.begin() + after + 1, nullptr);
        bars.insert(bars.begin() + after + 1, bar);
        return after + 1;
    };
    if (c < 0)
        return newRow(0);
    for (int i = 1; i < (int)bars.size(); ++i) {
        void* entry = bars[(size_t)i];
        if (entry) {
            const int e = farEdge(entry);
            if (e >= 0)
                edge = std::max(edge, e);
            continue;
        }
        // With rows ending at 25 and 50, c = 30 joins the second row as its first bar, c = 25
        // opens a row between them, and c = 50 falls through to a new last row. A row without
        // visible bars has edge 0 and is passed over.
        if (c < edge) {
            if (c == prevEdge)
                return newRow(start);
            bars.insert(bars.begin() + start + 1, bar);
            return start + 1;
        }
        start = i;
        prevEdge = edge;
        edge = 0;
    }
    // Past every row: a new last row.
    return newRow(start);
}

int XTPDockArrayFind(const XTPDockBarArray& bars, const void* bar, int skip)
{
    for (int i = 0; i < (int)bars.size(); ++i)
        if (i != skip && bars[(size_t)i] == bar)
            return i;
    return -1;
}

BOOL XTPDockArrayRemove(XTPDockBarArray& bars, const void* bar, int skip)
{
    const int index = XTPDockArrayFind(bars, bar, skip);
    if (index < 0)
        return FALSE;
    bars.erase(bars.begin() + index);
    // Two adjacent nulls would stand for an empty row: {null, A, null, B, null} without A becomes
    // {null, B, null}.
    if (index > 0 && index < (int)bars.size() && !bars[(size_t)index - 1] &&
        !bars[(size_t)index])
        bars.erase(bars.begin() + index);
    return TRUE;
}

void XTPDockArraySeparateStretched(XTPDockBarArray& bars,
                                   const std::function<bool(void*)>& stretched)
{
    for (int i = 0; i < (int)bars.size(); ++i) {
        void* entry = bars[(size_t)i];
        if (!entry || !stretched(entry))
            continue;
        if (i > 0 && bars[(size_t)i - 1]) {
            bars.insert(bars.begin() + i, nullptr);
            // Keeps i on the bar that the new null pushed along, so the check after it looks at
            // the right neighbour.
            ++i;
        }
        if (i + 1 < (int)bars.size() && bars[(size_t)i + 1])
            bars.insert(bars.begin() + i + 1, nullptr);
    }
}
