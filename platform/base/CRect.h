// The framework's rectangle: a RECT with Win32's rules (right and bottom are exclusive).
#pragma once

#include "platform/base/CPoint.h"
#include "platform/base/CSize.h"

// Adds construction, tests, movement and set operations to the plain RECT without adding fields.
// Edges are stored as given: neither the constructors nor SetRect put them in order, so width and
// height can be negative until NormalizeRect is called. Overloads taking a point, size or
// rectangle pass their numbers down to the plain integer forms, and deflating is inflating by
// negated amounts.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rc) : RECT(rc) {}
    // Dereferences rc at once, so it must not be null.
    CRect(LPCRECT rc) : RECT(*rc) {}
    CRect(POINT pt, SIZE size) : RECT{pt.x, pt.y, pt.x + size.cx, pt.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}
    {
    }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // The corners alias the rectangle's own fields, as POINT pairs.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division drops the half towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // A rectangle with reversed edges counts as empty too, so normalize first if the edges may be
    // backwards. Empty is wider than null: (5, 5, 5, 9) is empty, yet IsRectNull is false for it.
    BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT pt) const
    {
        // With (0, 0, 10, 10), the point (9, 9) is inside and (10, 9) is not, so adjoining
        // rectangles don't both claim a shared edge.
        return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom;
    }
    BOOL EqualRect(LPCRECT rc) const
    {
        return left == rc->left && top == rc->top && right == rc->right && bottom == rc->bottom;
    }

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRect(POINT topLeft, POINT bottomRight)
    {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT rc) { *static_cast<RECT*>(this) = *rc; }

    void OffsetRect(int dx, int dy);
    void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // Each amount applies to both opposite edges, so the width grows by twice dx: (10, 10, 20, 20)
    // inflated by 2, 3 becomes (8, 7, 22, 23).
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    // The fields of rc are read as four separate margins, not as a position.
    void InflateRect(LPCRECT rc) { InflateRect(rc->left, rc->top, rc->right, rc->bottom); }
    void InflateRect(int l, int t, int r, int b);
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(LPCRECT rc) { InflateRect(-rc->left, -rc->top, -rc->right, -rc->bottom); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void MoveToX(int x);
    void MoveToY(int y);
    void MoveToXY(int x, int y)
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT pt) { MoveToXY(pt.x, pt.y); }
    // Swaps the edges of a rectangle given backwards.
    void NormalizeRect();
    // Both set this to an empty rectangle and return FALSE when the result is empty.
    BOOL IntersectRect(LPCRECT a, LPCRECT b);
    BOOL UnionRect(LPCRECT a, LPCRECT b);

    CRect& operator=(const RECT& rc)
    {
        CopyRect(&rc);
        return *this;
    }
    bool operator==(const RECT& rc) const { return EqualRect(&rc) != FALSE; }
    bool operator!=(const RECT& rc) const { return !(*this == rc); }
    void operator+=(POINT pt) { OffsetRect(pt); }
    void operator+=(SIZE size) { OffsetRect(size); }
    void operator-=(POINT pt) { OffsetRect(-pt.x, -pt.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    // Passing this as an input works because IntersectRect and UnionRect finish reading both
    // operands before they store a result here.
    void operator&=(const RECT& rc) { IntersectRect(this, &rc); }
    void operator|=(const RECT& rc) { UnionRect(this, &rc); }
    CRect operator+(POINT pt) const;
    CRect operator+(SIZE size) const;
    CRect operator-(POINT pt) const;
    CRect operator-(SIZE size) const;
    CRect operator&(const RECT& rc) const;
    CRect operator|(const RECT& rc) const;
};
