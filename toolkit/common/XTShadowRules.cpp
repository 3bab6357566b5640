// Shadow darkness, strip placement, joins and the cut-out of the exclude rectangle.
#include "toolkit/common/XTShadowRules.h"

namespace {

// Computes classic drop shadows as plain arithmetic on pixels and rectangles, with no window or
// drawing involved. The table holds the darkness along the straight part of a strip, by distance
// from the popup's edge.
constexpr int kBand[4] = {60, 45, 30, 15};

}  // namespace

int XTShadowDarkness(BOOL bottom, int x, int y, int w, int h)
{
    if (bottom) {
        if (y < 0 || y > 3 || x < 0 || x >= w)
            return 0;
        // Both ends of the bottom strip fade, c counting inwards from the nearer one. With w = 20
        // and y = 0, x = 17 gives c = 2 and darkness 3 * 3 * 4 = 36; x = 10 gives 60.
        const int c = x < 4 ? x : x > w - 5 ? w - 1 - x : -1;
        return c >= 0 ? 3 * (c + 1) * (4 - y) : kBand[y];
    }
    if (x < 0 || x > 3 || y < 0 || y >= h)
        return 0;
    return y < 4 ? 3 * (y + 1) * (4 - x) : kBand[x];
}

CRect XTShadowStripRect(BOOL bottom, const RECT& owner, int depth)
{
    const CRect o = owner;
    if (o.IsRectEmpty())
        return CRect(0, 0, 0, 0);
    if (bottom)
        return CRect(o.left + depth, o.bottom, o.right + depth, o.bottom + depth);
    return CRect(o.right, o.top + depth, o.right + depth, o.bottom);
}

CRect XTShadowJoin(BOOL bottom, const RECT& mine, const RECT& other)
{
    CRect r = mine;
    if (!bottom) {
        if (other.bottom == r.top + 1 && other.left < r.right && r.right < other.right)
            r.top -= 2 * (other.bottom - other.top);
    } else {
        // With other 4 wide, the left edge moves 9 to the left.
        if (other.right == r.left + 1 && other.top < r.top && r.top < other.bottom)
            r.left -= 2 * (other.right - other.left) + 1;
    }
    return r;
}

BOOL XTShadowCutOut(const RECT& window, const RECT& exclude, CRect& cut)
{
    if (!cut.IntersectRect(&window, &exclude))
        return FALSE;
    cut.OffsetRect(-window.left, -window.top);
    return TRUE;
}
