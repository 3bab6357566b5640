// Dark scroll bar painting.
#include "CBlackScrollBar.h"

#include "CMemDC.h"
#include "DarkColors.h"
#include "SharedDrawing.h"

#include <algorithm>

namespace {
constexpr COLORREF kBarFrame = RGB(57, 69, 82);
}

void CBlackScrollBar::OnPaint()
{
    CPaintDC dc(this);
    Paint(dc);
}

LRESULT CBlackScrollBar::OnPrintClient(WPARAM wParam, LPARAM)
{
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    Paint(*dc);
    return 1;
}

// The arrow glyph: a filled triangle centred in the square glyph cell the button's size gives,
// drawn pixel-exact so that it looks the same wherever the symbol font is missing.
void DrawScrollArrowGlyph(CDC& dc, const CRect& button, ScrollArrow direction, COLORREF color)
{
    const int s = std::min(button.Width(), button.Height());
    if (s < 6)
        return;
    const int cell = s - 4;
    const int gx = button.left + (button.Width() - s) / 2 + 2;
    const int gy = button.top + (button.Height() - s) / 2 + 2;
    const int k = std::max(1, cell / 4);  // half the base; the triangle is k + 1 rows deep
    const int cx = gx + cell / 2, cy = gy + cell / 2;
    const int tip = (k + 1) / 2;          // rows from the centre to the tip side
    for (int r = 0; r <= k; ++r) {
        // Row r counts from the tip: 2r + 1 pixels wide.
        switch (direction) {
        case ScrollArrow::Up:
            dc.FillSolidRect(cx - r, cy - tip + r, 2 * r + 1, 1, color);
            break;
        case ScrollArrow::Down:
            dc.FillSolidRect(cx - r, cy + tip - r, 2 * r + 1, 1, color);
            break;
        case ScrollArrow::Left:
            dc.FillSolidRect(cx - tip + r, cy - r, 1, 2 * r + 1, color);
            break;
        case ScrollArrow::Right:
            dc.FillSolidRect(cx + tip - r, cy - r, 1, 2 * r + 1, color);
            break;
        }
    }
}

void CBlackScrollBar::DrawArrowButton(CDC& dc, const CRect& rc, bool enabled, bool first)
{
    const bool vertical = m_layout.vertical != 0;
    if (enabled)
        FillGradientRect(this, &dc, rc, RGB(173, 182, 189), RGB(140, 150, 156), vertical);
    dc.FrameSolidRect(rc, kBarFrame);
    const ScrollArrow direction = vertical ? (first ? ScrollArrow::Up : ScrollArrow::Down)
                                           : (first ? ScrollArrow::Left : ScrollArrow::Right);
    DrawScrollArrowGlyph(dc, rc, direction, enabled ? kScrollArrowColor : kScrollArrowDisabledColor);
    if (enabled) {
        CRect inner = rc;
        inner.DeflateRect(1, 1);
        dc.FrameSolidRect(inner, RGB(156, 158, 173));
    }
}

void CBlackScrollBar::Paint(CDC& target)
{
    CRect client;
    GetClientRect(&client);
    if (GetStyle() & SBS_SIZEBOX) {
        target.FillSolidRect(client, kFooterBackground);
        return;
    }
    if (!(m_tracking && m_tracking->dragging)) {
        SCROLLINFO info{};
        GetScrollInfo(&info);
        CalcLayout(client, m_layout, info);
    }
    const ScrollBarLayout& l = m_layout;
    CMemDC dc(&target, &client);
    if (l.crossEnd - l.crossStart <= 0)
        return;
    const bool vertical = l.vertical != 0;
    const bool enabled = (l.maximum - l.minimum + 1 - l.page) > 0 && IsEnabled();
    FillGradientRect(this, &dc, client, RGB(115, 117, 132), RGB(156, 158, 173), vertical);
    auto along = [&](int a0, int a1) {
        return vertical ? CRect(l.crossStart, a0, l.crossEnd, a1) : CRect(a0, l.crossStart, a1, l.crossEnd);
    };
    DrawArrowButton(dc, along(l.start, l.firstArrowEnd), enabled, true);
    DrawArrowButton(dc, along(l.secondArrowStart, l.end), enabled, false);
    CRect track = along(l.firstArrowEnd, l.secondArrowStart);
    CRect thumb = along(l.thumbStart, l.thumbEnd);
    if (enabled && l.thumbEnd <= l.secondArrowStart && !track.IsRectEmpty() && !thumb.IsRectEmpty()) {
        if (m_tracking && m_tracking->dragging) {
            dc.FillSolidRect(thumb, RGB(132, 168, 199));
        } else {
            dc.FillSolidRect(thumb, kThumbBlue);
            CRect bevel = thumb;
            bevel.DeflateRect(1, 1);
            dc.Draw3dRect(bevel, RGB(132, 168, 199), kThumbBlue);
        }
        dc.FrameSolidRect(thumb, kBarFrame);
        const COLORREF corner = RGB(115, 125, 140);
        dc.SetPixelV(thumb.left + 1, thumb.top + 1, corner);
        dc.SetPixelV(thumb.left + 1, thumb.bottom - 2, corner);
        dc.SetPixelV(thumb.right - 2, thumb.bottom - 2, corner);
        dc.SetPixelV(thumb.right - 2, thumb.top + 1, corner);
        const CPoint c = thumb.CenterPoint();
        for (int d : {-5, -3, -1, 1, 3, 5}) {
            if (vertical) {
                dc.SetPixelV(c.x - 2, c.y + d, kFooterBackground);
                dc.SetPixelV(c.x + 2, c.y + d, kFooterBackground);
            } else {
                dc.SetPixelV(c.x + d, c.y - 2, kFooterBackground);
                dc.SetPixelV(c.x + d, c.y + 2, kFooterBackground);
            }
        }
    }
    dc.FrameSolidRect(client, kBarFrame);
}
