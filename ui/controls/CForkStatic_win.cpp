/*
 * Draws the whole connector while the background is erased. OnEraseBkgnd gets the two ends from
 * Ends, samples a cubic Bezier curve between them and puts a dot on each, all in doubled
 * coordinates.
 */
#include "ui/controls/CForkStatic.h"

#include "ui/controls/CMemDC.h"

#include <algorithm>
#include <vector>

BEGIN_MESSAGE_MAP(CForkStatic, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CForkStatic::SetSelectedBranch(int index)
{
    m_selectedBranch = index;
    // Must ask for erasing, because OnPaint draws nothing.
    if (m_hWnd && IsWindowVisible())
        Invalidate(TRUE);
}

void CForkStatic::Ends(int w, int h, int branches, int selected, POINT& start, POINT& end)
{
    const CRect box(3, 3, 2 * w - 3, 2 * h - 3);
    // At least two branches keeps n - 1 above zero. For h = 53 the box runs from 3 to 103, so
    // three branches start at 3, 53 and 103 and the end sits at 53.
    const int n = std::max(branches, 2);
    start = {box.left, static_cast<LONG>(selected * (double(box.bottom - box.top) / (n - 1)) + box.top)};
    end = {box.right, static_cast<LONG>((box.bottom - box.top) * 0.5 + box.top)};
}

void CForkStatic::OnPaint()
{
    CPaintDC dc(this);  // validates only; the connector is drawn on erasing
}

BOOL CForkStatic::OnEraseBkgnd(CDC* target)
{
    CRect client;
    GetClientRect(&client);
    const CRect doubled(0, 0, client.Width() * 2, client.Height() * 2);
    CMemDC dc(target, &doubled);
    dc.m_scale = 0.5;
    dc.FillSolidRect(doubled, RGB(132, 138, 149));
    POINT p0, p3;
    Ends(client.Width(), client.Height(), m_branchCount, m_selectedBranch, p0, p3);
    // With the ends this close there is no curve to draw, and the plain background is left.
    if (std::abs(p3.x - p0.x) < 2 && std::abs(p3.y - p0.y) < 2)
        return TRUE;
    // Both inner control points share the middle x and take the y of their nearer end, so the
    // curve leaves and arrives horizontally.
    const int xm = p0.x + (p3.x - p0.x) / 2;
    const double xs[4] = {double(p0.x), double(xm), double(xm), double(p3.x)};
    const double ys[4] = {double(p0.y), double(p0.y), double(p3.y), double(p3.y)};
    // The lower limit keeps m - 1 above zero; t then runs from exactly 0 to exactly 1.
    const int m = std::max(m_curvePoints, 4);
    std::vector<POINT> line(m);
    for (int i = 0; i < m; ++i) {
        const double t = double(i) / (m - 1), u = 1 - t;
        const double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
        line[i] = {static_cast<LONG>(b[0] * xs[0] + b[1] * xs[1] + b[2] * xs[2] + b[3] * xs[3]),
                   static_cast<LONG>(b[0] * ys[0] + b[1] * ys[1] + b[2] * ys[2] + b[3] * ys[3])};
    }
    const COLORREF color = RGB(80, 87, 97);
    HPEN pen = ::CreatePen(PS_SOLID, 2, color);
    HBRUSH brush = m_fillDots ? ::CreateSolidBrush(color) : nullptr;
    HGDIOBJ oldPen = ::SelectObject(dc.m_hDC, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc.m_hDC, brush ? brush : ::GetStockObject(HOLLOW_BRUSH));
    ::Polyline(dc.m_hDC, line.data(), m);
    for (const POINT& p : {p0, p3})
        ::Ellipse(dc.m_hDC, p.x - 3, p.y - 3, p.x + 3, p.y + 3);
    ::SelectObject(dc.m_hDC, oldBrush);
    ::SelectObject(dc.m_hDC, oldPen);
    ::DeleteObject(pen);
    // Only the created brush is deleted; the hollow one is a stock object.
    if (brush)
        ::DeleteObject(brush);
    return TRUE;
}
