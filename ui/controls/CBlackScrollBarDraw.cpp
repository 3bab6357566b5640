// Dark scroll bar painting.
#include "ui/controls/CBlackScrollBar.h"

#include "ui/controls/CMemDC.h"
#include "ui/controls/DarkColors.h"
#include "ui/controls/SharedDrawing.h"

#include <algorithm>

namespace {
// Paints the bar for both screen and print requests: each entry point obtains a device context and
// hands it to the same paint routine. That routine refreshes the shared layout from the current
// scroll info, unless a thumb drag is running, and then draws from the layout alone. The gradient
// goes down first, then the two arrow buttons, the thumb and the outer frame, so each step covers
// the one before.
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

void DrawScrollArrowGlyph(CDC& dc, const CRect& button, ScrollArrow direction, COLORREF color)
{
    const int s = std::min(button.Width(), button.Height());
    // The font is 4 pixels smaller than the cell, so a cell of 4 would ask for height 0, which GDI
    // takes as a default size.
    if (s < 6)
        return;
    CFont font;
    font.CreateFont(s - 4, FW_NORMAL, "MARLETT", SYMBOL_CHARSET);
    // Destructors run in reverse: colour and mode are restored first, then the font is deselected,
    // and only then is it destroyed.
    ScopedSelect selected(dc, font);
    ScopedSaveDC saved(dc.m_hDC);
    dc.SetTextColor(color);
    dc.SetBkMode(TRANSPARENT);
    // The symbol font's arrow characters.
    static const char kGlyphs[] = {'5', '6', '3', '4'};
    const char glyph = kGlyphs[static_cast<int>(direction)];
    // Centres the square cell in the button: for 17 x 20, s is 17 and the glyph starts 2 pixels
    // from the left and 1 + 2 = 3 from the top.
    dc.TextOut(button.left + (button.Width() - s) / 2 + 2, button.top + (button.Height() - s) / 2 + 2,
               &glyph, 1);
}

void CBlackScrollBar::DrawArrowButton(CDC& dc, const CRect& rc, bool enabled, bool first)
{
    const bool vertical = m_layout.vertical != 0;
    // A disabled button gets no fill of its own, so the bar's gradient shows through.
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
    // During a drag the layout is kept as it stands; recalculating here would replace the dragged
    // thumb position with one derived from the scroll info.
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
    // There must be something to scroll: range 0 to 99 with page 100 gives 0 and disables the bar,
    // page 20 gives 80.
    const bool enabled = (l.maximum - l.minimum + 1 - l.page) > 0 && IsEnabled();
    FillGradientRect(this, &dc, client, RGB(115, 117, 132), RGB(156, 158, 173), vertical);
    // Turns a span along the bar into a rectangle, so the code below serves both orientations.
    auto along = [&](int a0, int a1) {
        return vertical ? CRect(l.crossStart, a0, l.crossEnd, a1) : CRect(a0, l.crossStart, a1, l.crossEnd);
    };
    DrawArrowButton(dc, along(l.start, l.firstArrowEnd), enabled, true);
    DrawArrowButton(dc, along(l.secondArrowStart, l.end), enabled, false);
    CRect track = along(l.firstArrowEnd, l.secondArrowStart);
    CRect thumb = along(l.thumbStart, l.thumbEnd);
    // The thumb is left out when it would run into the second arrow.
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
        // Right and bottom are exclusive: with right at 17 the frame is on 16, so the corner pixel
        // inside it is 15.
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
