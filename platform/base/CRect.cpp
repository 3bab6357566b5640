/*
 * Holds the rectangle operations that move edges or combine two rectangles. The binary operators
 * work on a local rectangle and pass the job to the in-place methods, so each rule stands in one
 * place. Their operands stay unchanged.
 */
#include "platform/base/CRect.h"

#include <algorithm>

void CRect::OffsetRect(int dx, int dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void CRect::InflateRect(int l, int t, int r, int b)
{
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void CRect::MoveToX(int x)
{
    // The right edge goes first because Width() still needs the old left: (2, 0, 10, 5) moved to
    // 20 gets right 28, then left 20.
    right = x + Width();
    left = x;
}

void CRect::MoveToY(int y)
{
    bottom = y + Height();
    top = y;
}

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b)
{
    // Built aside because operator&= passes this very object as a. Rectangles that merely touch,
    // such as (0, 0, 10, 10) and (10, 0, 20, 10), give left 10 and right 10, which counts as
    // empty.
    CRect result(std::max(a->left, b->left), std::max(a->top, b->top),
                 std::min(a->right, b->right), std::min(a->bottom, b->bottom));
    if (result.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    *this = result;
    return TRUE;
}

BOOL CRect::UnionRect(LPCRECT a, LPCRECT b)
{
    // Copies, since operator|= passes this object as a.
    const CRect ra(a), rb(b);
    if (ra.IsRectEmpty() && rb.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    // An empty operand is ignored, so its position doesn't stretch the result.
    if (ra.IsRectEmpty())
        *this = rb;
    else if (rb.IsRectEmpty())
        *this = ra;
    else
        SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                std::max(ra.bottom, rb.bottom));
    return TRUE;
}

CRect CRect::operator+(POINT pt) const
{
    CRect rc(*this);
    rc.OffsetRect(pt);
    return rc;
}

CRect CRect::operator+(SIZE size) const
{
    CRect rc(*this);
    rc.OffsetRect(size);
    return rc;
}

CRect CRect::operator-(POINT pt) const
{
    CRect rc(*this);
    rc.OffsetRect(-pt.x, -pt.y);
    return rc;
}

CRect CRect::operator-(SIZE size) const
{
    CRect rc(*this);
    rc.OffsetRect(-size.cx, -size.cy);
    return rc;
}

CRect CRect::operator&(const RECT& rc) const
{
    CRect result;
    result.IntersectRect(this, &rc);
    return result;
}

CRect CRect::operator|(const RECT& rc) const
{
    CRect result;
    result.UnionRect(this, &rc);
    return result;
}
