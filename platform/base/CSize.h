// The framework's extent: a SIZE with arithmetic.
#pragma once

#include "WinTypes.h"

// Adds construction and member-wise arithmetic to the plain SIZE without adding fields. Extents
// are signed and not range-checked, so subtraction and negation can leave negative values, which
// CPoint::Offset and CRect::OffsetRect take as moves to the left or up.
class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int x, int y) : SIZE{x, y} {}
    CSize(SIZE size) : SIZE(size) {}
    // Reads the point's coordinates as an extent measured from the origin; explicit, so a point
    // doesn't turn into a size unasked.
    explicit CSize(POINT pt) : SIZE{pt.x, pt.y} {}
    // Low word cx, high word cy, both signed.
    explicit CSize(DWORD packed)
        : SIZE{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))}
    {
    }

    void SetSize(int x, int y)
    {
        cx = x;
        cy = y;
    }

    bool operator==(SIZE other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(SIZE other) const { return !(*this == other); }
    void operator+=(SIZE other)
    {
        cx += other.cx;
        cy += other.cy;
    }
    void operator-=(SIZE other)
    {
        cx -= other.cx;
        cy -= other.cy;
    }
    CSize operator+(SIZE other) const { return CSize(cx + other.cx, cy + other.cy); }
    CSize operator-(SIZE other) const { return CSize(cx - other.cx, cy - other.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};
