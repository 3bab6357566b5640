/*
 * Works out customising and dialog-bar geometry from values alone, keeping no state between calls.
 * In a drop, FindDropPlace turns the point into a control index, a side and a marker; that place
 * then feeds DropOntoSelfGroup or PlanDropInsertion, and InsertionMarkerStrokes shapes the marker.
 * A width drag goes from InWidthDragZone through WidthDragTakesRightEdge to WidthDragEdge. Results
 * are returned by value, except that UpdateExpandingItems edits the caller's items and
 * DialogBarChildSize fills its last argument.
 */
#include "toolkit/commandbars/XTPCustomizeRules.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kSelfDropSlack = 4;
constexpr int kWidthZoneLeft = 3;
constexpr int kWidthZoneRight = 2;
constexpr int kSizingBorder = 3;

// Hit codes of the sizing borders.
constexpr int kHitLeft = 10;
constexpr int kHitRight = 11;
constexpr int kHitTop = 12;
constexpr int kHitTopLeft = 13;
constexpr int kHitTopRight = 14;
constexpr int kHitBottom = 15;
constexpr int kHitBottomLeft = 16;
constexpr int kHitBottomRight = 17;

constexpr DWORD kLayoutStretchBit = 0x001;
constexpr DWORD kLayoutVertDockBit = 0x010;

// Tells whether the marker may spill over onto the following control. A group start ends the run,
// and so does a wrap when sameRow is set.
BOOL NextInSameGroup(const std::vector<DropCandidate>& controls, int index, BOOL sameRow)
{
    if (index + 1 >= (int)controls.size())
        return FALSE;
    const DropCandidate& next = controls[index + 1];
    return !next.beginGroup && !(sameRow && next.wrap);
}

}  // namespace

DropPlace FindDropPlace(const std::vector<DropCandidate>& controls, CPoint point, BOOL vertical,
                        const CRect& client, int dragged)
{
    DropPlace place;
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < (int)controls.size(); ++i) {
        const DropCandidate& c = controls[i];
        if (!c.visible || c.noMouse)
            continue;
        const int centre = vertical ? (c.rect.top + c.rect.bottom) / 2
                                    : (c.rect.left + c.rect.right) / 2;
        const int distance = std::abs((vertical ? point.y : point.x) - centre);
        if (c.wrap) {
            // A later row only counts once the point has reached it; a vertical bar's later
            // columns grow to the left, so a column entirely left of the point ends the search.
            if (vertical ? c.rect.right < point.x : point.y < c.rect.top)
                break;
            // The first control of a row the point has reached replaces the best so far whatever
            // its distance, so controls of earlier rows no longer compete.
            best = i;
            bestDistance = distance;
            continue;
        }
        // On equal distances the earlier control wins.
        if (best == -1 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    // With no eligible control, position stays -1 and after is TRUE, which PlanDropInsertion turns
    // into index 0.
    if (best == -1) {
        place.marker.SetRect(client.left + 2, client.top + 2, client.left + 8, client.bottom - 2);
        place.after = TRUE;
        return place;
    }
    const CRect& r = controls[best].rect;
    place.position = best;
    place.verticalMarker = vertical;
    if (!vertical) {
        place.after = point.x > (r.left + r.right) / 2;
        int left = r.left;
        // The marker covers the start of a following control of the same group, otherwise it is
        // pulled back inside this one. With right = 60 it spans 60 to 66 or 54 to 60.
        if (place.after)
            left = NextInSameGroup(controls, best, TRUE) ? r.right : r.right - kDropMarkerThickness;
        place.marker.SetRect(left, r.top, left + kDropMarkerThickness, r.bottom);
    } else {
        place.after = point.y > (r.top + r.bottom) / 2;
        int top = r.top;
        if (place.after)
            top = NextInSameGroup(controls, best, FALSE) ? r.bottom
                                                         : r.bottom - kDropMarkerThickness;
        place.marker.SetRect(r.left, top, r.right, top + kDropMarkerThickness);
    }
    // Only the marker is emptied; position and side stay valid for DropOntoSelfGroup. A dragged
    // index of -1 never matches here.
    if (best == dragged)
        place.marker.SetRectEmpty();
    return place;
}

BOOL DropOntoSelfGroup(BOOL currentGroup, const DropPlace& place, CPoint point, CPoint start)
{
    // A move of at most 4 pixels on both axes counts as a click and leaves the group start alone.
    // Beyond that, the far half of the control sets it and the near half clears it, but the
    // control at position 0 never gets one.
    if (std::abs(point.x - start.x) <= kSelfDropSlack &&
        std::abs(point.y - start.y) <= kSelfDropSlack)
        return currentGroup;
    return place.after && place.position != 0;
}

DropInsertion PlanDropInsertion(const DropPlace& place, BOOL foundBeginsGroup)
{
    DropInsertion plan;
    plan.insertAt = place.position + (place.after ? 1 : 0);
    // Landing ahead of a group's first control, the copy takes over the group start. Otherwise the
    // separator would fall between the copy and the group it joins.
    if (!place.after && foundBeginsGroup) {
        plan.newGroup = TRUE;
        plan.clearFoundGroup = TRUE;
    }
    return plan;
}

std::array<CRect, 5> InsertionMarkerStrokes(const CRect& m, BOOL vertical)
{
    const int w = m.Width(), h = m.Height();
    if (!vertical)
        return {CRect(m.left, m.top, w, 1), CRect(m.left + 1, m.top + 1, w - 2, 1),
                CRect(m.left + 2, m.top + 2, 2, h - 4), CRect(m.left, m.bottom - 1, w, 1),
                CRect(m.left + 1, m.bottom - 2, w - 2, 1)};
    return {CRect(m.left, m.top, 1, h), CRect(m.left + 1, m.top + 1, 1, h - 2),
            CRect(m.left + 2, m.top + 2, w - 4, 2), CRect(m.right - 1, m.top, 1, h),
            CRect(m.right - 2, m.top + 1, 1, h - 2)};
}

UINT DragCursorId(BOOL hasTarget, BOOL move, BOOL copyOnly)
{
    if (!hasTarget)
        return kCursorDragDelete;
    return move && !copyOnly ? kCursorDragMove : kCursorDragCopy;
}

BOOL InWidthDragZone(const CRect& rect, CPoint point)
{
    if (!rect.PtInRect(point))
        return FALSE;
    // PtInRect leaves out the right edge, so for a box from 0 to 100 the zone is x = 0 to 2 and 98
    // to 99.
    return point.x - rect.left < kWidthZoneLeft || rect.right - point.x <= kWidthZoneRight;
}

BOOL WidthDragTakesRightEdge(const CRect& rect, int x)
{
    // Matches the left zone of InWidthDragZone: offsets 0 to 2 take the left edge, everything
    // further right the right one.
    return x - rect.left > 2;
}

int WidthDragEdge(const CRect& start, BOOL rightEdge, int cursorX, int offset, int minWidth)
{
    // The offset keeps the edge from jumping to the cursor. For a box from 100 to 200 with
    // minWidth 30, the right edge stops at 130 and the left edge at 170.
    const int edge = cursorX + offset;
    return rightEdge ? std::max<int>(edge, start.left + minWidth)
                     : std::min<int>(edge, start.right - minWidth);
}

ExpandingResult UpdateExpandingItems(std::vector<ExpandingItem>& items, BOOL alwaysFullMenus,
                                     BOOL expanded)
{
    ExpandingResult result;
    if (alwaysFullMenus) {
        for (ExpandingItem& item : items)
            item.usageHidden = FALSE;
        result.expanded = TRUE;
        return result;
    }
    result.expanded = expanded;
    BOOL anyVisible = FALSE;
    // Flag 0x20 is ignored because it is recomputed below, and 0x08 because a control scrolled out
    // of view still belongs to the menu. If nothing else would remain, no item is hidden, so the
    // popup never opens empty on account of usage.
    for (const ExpandingItem& item : items)
        if (!item.usageHidden && !item.expandButton && (item.hideFlags & ~(0x08 | 0x20)) == 0)
            anyVisible = TRUE;
    for (ExpandingItem& item : items) {
        // Cleared first, so the flag reflects this pass and not an earlier one.
        item.hideFlags &= ~0x20;
        if (item.usageHidden && !expanded && anyVisible) {
            item.hideFlags |= 0x20;
            result.expandButtonShown = TRUE;
        }
    }
    return result;
}

BOOL TearOffInside(const CRect& popupScreen, CPoint point)
{
    CRect grown = popupScreen;
    grown.InflateRect(kTearOffMargin, kTearOffMargin);
    return grown.PtInRect(point);
}

CPoint TornOffBarOrigin(CPoint point, CSize size)
{
    // Centres the bar on the cursor with its top 10 pixels above: point 200,100 and width 80 give
    // 160,90.
    return CPoint(point.x - size.cx / 2, point.y - kTearOffMargin);
}

DialogBarLayoutResult LayoutDialogBar(const DialogBarGeometry& g, int length, DWORD mode,
                                      CSize child)
{
    DialogBarLayoutResult out;
    const CRect& m = g.margins;
    CSize size(child.cx + m.left + m.right, child.cy + m.top + m.bottom);
    if (g.captionVisible) {
        const int h = g.caption.cy;
        out.captionHeight = h + m.top;
        size.cy += h;
        // Stretching raises the size to length, and the limit below then cuts it to length. A
        // horizontal bar 120 wide with length 300 becomes 300 when stretched and stays 120
        // otherwise; one 400 wide is cut to 300.
        if (mode & kLayoutStretchBit) {
            if (mode & kLayoutVertDockBit)
                size.cy = std::max<int>(size.cy, length);
            else
                size.cx = std::max<int>(size.cx, length);
        }
        if (mode & kLayoutHorz)
            size.cx = std::min<int>(size.cx, length);
        else
            size.cy = std::min<int>(size.cy, length);
        int right = size.cx - m.right;
        // Centres the button on the caption: top margin 3 and caption height 20 give 3 + 10 - 8 =
        // 5.
        const int top = m.top + h / 2 - kDialogBarButtonSize / 2;
        if (g.closeable) {
            out.closeButton.SetRect(right - kDialogBarButtonSize, top, right,
                                    top + kDialogBarButtonSize);
            // The caption control ends where the close button begins, or at the right margin
            // without one.
            right -= kDialogBarButtonSize;
        }
        out.captionControl.SetRect(m.left + g.caption.cx, top, right, top + kDialogBarButtonSize);
    }
    out.size = size;
    return out;
}

DialogBarCaptionParts DialogBarCaptionLayout(const CRect& rect, BOOL dropDown)
{
    DialogBarCaptionParts parts;
    parts.text = rect;
    parts.text.left += 2;
    // The 15 pixels keep the text clear of the arrow, whose leftmost point lies 13 from the right
    // edge.
    parts.text.right -= dropDown ? 15 : 2;
    parts.arrow = dropDown;
    if (dropDown) {
        const int mid = (rect.top + rect.bottom) / 2;
        parts.arrowPoints[0] = CPoint(rect.right - 13, mid - 2);
        parts.arrowPoints[1] = CPoint(rect.right - 5, mid - 2);
        parts.arrowPoints[2] = CPoint(rect.right - 9, mid + 2);
    }
    return parts;
}

BOOL DialogBarChildSize(CSize size, CSize minimum, const CRect& clientMargins, CSize& child)
{
    // One side below the minimum is enough to refuse, and child is then left as it was.
    if (size.cx < minimum.cx || size.cy < minimum.cy)
        return FALSE;
    child = CSize(size.cx - clientMargins.left - clientMargins.right,
                  size.cy - clientMargins.top - clientMargins.bottom);
    return TRUE;
}

int DialogBarHitTest(int position, const CRect& window, CPoint pt, BOOL stretched)
{
    CRect r = window;
    r.DeflateRect(kSizingBorder, kSizingBorder);
    switch (position) {
    case 4: {
        const BOOL left = pt.x < r.left, right = pt.x >= r.right;
        const BOOL top = pt.y < r.top, bottom = pt.y >= r.bottom;
        // Corners come before edges, because a corner point also satisfies both edge tests.
        if (top && left)
            return kHitTopLeft;
        if (top && right)
            return kHitTopRight;
        if (bottom && left)
            return kHitBottomLeft;
        if (bottom && right)
            return kHitBottomRight;
        if (top)
            return kHitTop;
        if (bottom)
            return kHitBottom;
        if (left)
            return kHitLeft;
        if (right)
            return kHitRight;
        return 0;
    }
    // A docked bar is sized at the edge facing away from its dock side and, unless stretched, at
    // its far end. The vertical test comes first in each docked case, so a corner where both apply
    // gives the top or bottom code.
    case 1:
        if (pt.y <= r.top)
            return kHitTop;
        if (!stretched && pt.x >= r.right)
            return kHitRight;
        return 0;
    case 0:
        if (pt.y >= r.bottom)
            return kHitBottom;
        if (!stretched && pt.x >= r.right)
            return kHitRight;
        return 0;
    case 2:
        if (!stretched && pt.y >= r.bottom)
            return kHitBottom;
        if (pt.x >= r.right)
            return kHitRight;
        return 0;
    case 3:
        if (!stretched && pt.y >= r.bottom)
            return kHitBottom;
        if (pt.x <= r.left)
            return kHitLeft;
        return 0;
    default:
        return 0;
    }
}
