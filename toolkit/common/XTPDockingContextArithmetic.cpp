/*
 * Computes the rectangles of a drag from plain coordinates, keeping no state between calls. One
 * function shifts a rectangle after the mouse and another picks a docking side; the attach frame's
 * two parts share one tab height, and a last step pulls a floating rectangle down to the top edge.
 */
#include "toolkit/common/XTPDockingContextArithmetic.h"

#include <algorithm>

namespace {
constexpr int kDockingEdgeReach = 20;
}

void XTPAdjustRectangle(RECT& rect, POINT point)
{
    // With left 100 and right 200, x 230 gives 30 and x 150 gives 0, so the size never changes.
    const LONG dx = point.x < rect.left    ? point.x - rect.left
                  : point.x > rect.right ? point.x - rect.right
                                         : 0;
    const LONG dy = point.y < rect.top      ? point.y - rect.top
                  : point.y > rect.bottom ? point.y - rect.bottom
                                          : 0;
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}

int XTPNearestDockingEdge(const RECT& rect, POINT point, bool inside)
{
    RECT area = rect;
    if (!inside) {
        area.left -= kDockingEdgeReach;
        area.top -= kDockingEdgeReach;
        area.right += kDockingEdgeReach;
        area.bottom += kDockingEdgeReach;
    }
    if (point.x < area.left || point.x >= area.right || point.y < area.top ||
        point.y >= area.bottom)
        return -1;
    // Outside, only an edge the point has passed qualifies: at x 90 a left edge at 100 gives -10,
    // which the sign turns positive.
    const int sign = inside ? 1 : -1;
    // Signed towards the inside, in the order top, bottom, left, right.
    const struct {
        LONG towardsInside;
        int direction;
    } edges[] = {{point.y - rect.top, 2},
                 {rect.bottom - point.y, 3},
                 {point.x - rect.left, 0},
                 {rect.right - point.x, 1}};
    LONG best = kDockingEdgeReach;
    int direction = -1;
    for (const auto& edge : edges) {
        const LONG distance = edge.towardsInside < 0 ? -edge.towardsInside : edge.towardsInside;
        // The strict comparison leaves out a distance of 20 and lets the earlier edge win a tie.
        if (distance < best && edge.towardsInside * sign >= 0) {
            best = distance;
            direction = edge.direction;
        }
    }
    return direction;
}

int XTPAttachTabHeight(const RECT& rect)
{
    // Low rectangles give up half their height: 30 pixels give a tab of 15.
    return std::min<LONG>((rect.bottom - rect.top) / 2, kDockingEdgeReach);
}

void XTPAttachFrameParts(const RECT& rect, RECT& main, RECT& tab)
{
    main = rect;
    main.bottom -= XTPAttachTabHeight(rect);
    const LONG width = std::min<LONG>(rect.right - rect.left - 5, 50);
    // The tab starts 4 pixels above main's bottom, so the two parts overlap.
    tab = RECT{rect.left + 5, main.bottom - 4, rect.left + 5 + width, rect.bottom};
}

void XTPClampFloatingTop(RECT& rect)
{
    if (rect.top < 0) {
        // Top is negative, so this lowers the bottom and keeps the height: -15 to 85 becomes 0 to
        // 100.
        rect.bottom -= rect.top;
        rect.top = 0;
    }
}
