// Dark slider painting: groove, ticks, captions, value fill and thumb, or the jog strip.
#include "ui/controls/CBlackSlider.h"

#include "ui/controls/CMemDC.h"
#include "ui/controls/DarkColors.h"
#include "ui/controls/SharedDrawing.h"
#include "ui/controls/SliderGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
// Draws the slider from its current fields without changing them, either as a groove with a thumb
// or, for relative dragging, as a jog strip that looks like a turning wheel. The paint handler
// supplies a buffer context and the client rectangle, and the drag mode picks the routine.
// Position and range place the thumb or marker, the active flag selects the colours, and the glow
// counter set by the wheel timer draws a growing bar.
constexpr COLORREF kGripColor = RGB(99, 105, 124);
constexpr double kPi = 3.14159265358979323846;
}  // namespace

void CBlackSlider::OnPaint()
{
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    CMemDC dc(&paint, &rc);
    Paint(dc, rc);
}

void CBlackSlider::Paint(CDC& dc, const CRect& rc)
{
    dc.FillSolidRect(rc, kPaneBackground);
    if (m_relativeDrag)
        PaintRelative(dc, rc);
    else
        PaintNormal(dc, rc, m_active ? 0 : 30);
}

// The shift c lowers the contrast of an inactive slider: at 30 the groove's red goes up from 98 to
// 128 while its lower edge goes down from 185 to 155.
void CBlackSlider::PaintNormal(CDC& dc, const CRect& rc, int c)
{
    const int w = rc.Width();
    dc.FillSolidRect(CRect(rc.left, 10, rc.right, 15), RGB(98 + c, 105 + c, 121 + c));
    dc.FillSolidRect(CRect(rc.left, 10, rc.right, 11), m_active ? RGB(61, 66, 78) : RGB(112, 117, 130));
    dc.FillSolidRect(CRect(rc.left, 14, rc.right, 15), RGB(185 - c, 188 - c, 200 - c));
    if (m_active) {
        for (size_t i = 0; i < m_ticks.size(); ++i) {
            int t = TickValue(m_ticks[i]);
            // The same range test as in TickAt, so a tick that is not drawn cannot be hit either.
            if (t < m_minimum || t > m_maximum)
                continue;
            int x = SliderThumbX(t, m_minimum, m_maximum, w);
            CRect tick(x + 8, 0, x + 12, 6);
            bool hovered = static_cast<int>(i) == m_hoveredTick;
            if (TickMarked(m_ticks[i])) {
                // A marked tick is 2 pixels wide instead of 4.
                tick.DeflateRect(1, 0);
                dc.FillSolidRect(tick, hovered ? RGB(232, 177, 178) : RGB(202, 138, 138));
            } else {
                dc.FillSolidRect(tick, RGB(96, 162, 243));
                dc.FrameSolidRect(tick, RGB(119, 125, 144));
                if (hovered) {
                    tick.DeflateRect(1, 1);
                    dc.FillSolidRect(tick, RGB(224, 230, 236));
                }
            }
        }
    }
    if (!m_leftCaption.IsEmpty() || !m_rightCaption.IsEmpty()) {
        CFont font;
        font.CreateFont(-9, FW_NORMAL, "Arial");
        ScopedSelect sel(dc, font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(64, 64, 64));
        CRect text(rc.left, rc.top - 2, rc.right, rc.bottom);
        if (!m_leftCaption.IsEmpty())
            dc.DrawText(m_leftCaption, &text, DT_SINGLELINE);
        if (!m_rightCaption.IsEmpty())
            dc.DrawText(m_rightCaption, &text, DT_SINGLELINE | DT_RIGHT);
    }
    const int x = SliderThumbX(m_position, m_minimum, m_maximum, w);
    if (m_active) {
        // A range symmetric about zero fills from the middle. At width 200 the middle is 100: a
        // thumb at 40 fills 41 to 100 in red, one at 140 fills 100 to 141 in the normal colour.
        if (m_minimum == -m_maximum) {
            int mid = w / 2;
            COLORREF color = x + 1 < mid ? RGB(201, 129, 131) : m_fillColor;
            dc.FillSolidRect(CRect(std::min(x + 1, mid), 11, std::max(x + 1, mid), 15), color);
        } else {
            dc.FillSolidRect(CRect(rc.left, 11, x + 1, 15), m_fillColor);
        }
    }
    CRect thumb(x, 7, std::min<int>(x + 20, rc.right), 18);
    ScopedSaveDC saved(dc.m_hDC);
    // Cutting one pixel out of each corner makes the thumb look rounded. The saved state restores
    // the clipping on both ways out of the method.
    dc.ExcludeClipRect(thumb.left, thumb.top, thumb.left + 1, thumb.top + 1);
    dc.ExcludeClipRect(thumb.right - 1, thumb.top, thumb.right, thumb.top + 1);
    dc.ExcludeClipRect(thumb.left, thumb.bottom - 1, thumb.left + 1, thumb.bottom);
    dc.ExcludeClipRect(thumb.right - 1, thumb.bottom - 1, thumb.right, thumb.bottom);
    if (!m_active) {
        dc.FillSolidRect(thumb, RGB(112, 117, 130));
        dc.FrameSolidRect(thumb, kGripColor);
        for (int g : {6, 9, 12})
            dc.FillSolidRect(thumb.left + g, thumb.top + 3, 1, 5, kGripColor);
        return;
    }
    dc.FillSolidRect(thumb, RGB(224, 230, 236));
    dc.FrameSolidRect(thumb, RGB(28, 25, 25));
    CRect inner = thumb;
    inner.DeflateRect(2, 2);
    inner.OffsetRect(0, 1);
    FillGradientRect(this, &dc, inner, RGB(211, 217, 223), RGB(177, 186, 194), FALSE);
    if (m_glow > 0) {
        CRect bar = thumb;
        bar.DeflateRect(1, 1);
        // Each timer tick adds a tenth: an 18 pixel bar is full at 10, and the cap keeps it inside
        // the thumb.
        bar.right = bar.left + static_cast<int>(bar.Width() * 0.1 * std::min(m_glow, 10));
        dc.FillSolidRect(bar, RGB(224, 128, 128));
    }
    for (int g : {6, 9, 12}) {
        dc.FillSolidRect(thumb.left + g, thumb.top + 3, 1, 5, kGripColor);
        // The light edge beside each grip line is left out while the glow bar may lie under it.
        if (m_glow == 0)
            dc.FillSolidRect(thumb.left + g + 1, thumb.top + 4, 1, 5, RGB(184, 193, 202));
    }
}

void CBlackSlider::PaintRelative(CDC& dc, const CRect& rc)
{
    const int w = rc.Width();
    CRect strip(rc.left, rc.top + 4, rc.right, rc.bottom - 5);
    const int m = rc.left + w / 2;
    if (m_active) {
        // Two mirrored gradients meet in the middle, lightest there, which gives the strip its
        // rounded look.
        FillGradientRect(this, &dc, CRect(rc.left, strip.top, m, strip.bottom), RGB(78, 85, 101), RGB(185, 188, 200), TRUE);
        FillGradientRect(this, &dc, CRect(m, strip.top, rc.right, strip.bottom), RGB(185, 188, 200), RGB(78, 85, 101), TRUE);
        FillGradientRect(this, &dc, CRect(rc.left, strip.top, m, strip.top + 2), RGB(118, 125, 141), RGB(205, 208, 220), TRUE);
        FillGradientRect(this, &dc, CRect(m, strip.top, rc.right, strip.top + 2), RGB(205, 208, 220), RGB(118, 125, 141), TRUE);
        FillGradientRect(this, &dc, CRect(rc.left, strip.bottom - 1, m, strip.bottom), RGB(58, 65, 81), RGB(145, 148, 160), TRUE);
        FillGradientRect(this, &dc, CRect(m, strip.bottom - 1, rc.right, strip.bottom), RGB(145, 148, 160), RGB(58, 65, 81), TRUE);
        if (m_glow > 0)
            dc.FillSolidRect(CRect(rc.left, strip.top, rc.left + static_cast<int>(w * 0.1 * std::min(m_glow, 10)), strip.top + 2),
                             RGB(192, 128, 128));
        // The lines are 10 degrees apart, so the remainder by 10 repeats the pattern without a
        // jump. Dragging right by 3 pixels gives -3, which moves the first line from 5 to 2
        // degrees, further right.
        const int phase = (m_pressPoint.x - m_currentPoint.x) % 10;
        for (int a = 5; a <= 165; a += 10) {
            double angle = (a + phase) * kPi / 180.0;
            // The cosine crowds the lines together towards the ends, as on a cylinder seen from
            // the side.
            int x = static_cast<int>(std::cos(angle) * w * 0.5 + w / 2);
            // A negative phase can push the first angle below zero, where the sine is negative;
            // the floor keeps the colour value valid.
            int g = std::max(0, static_cast<int>(std::sin(angle) * 128));
            dc.FillSolidRect(CRect(x, strip.top + 1, x + 1, strip.bottom - 1), RGB(g, g, g));
        }
    }
    // With width 202, range 0 to 99 and position 50 this gives 50 * 200 / 100 = 100, so the line
    // is drawn at 101. The divisor is held at 1 or more for an empty range.
    int p = static_cast<int>(static_cast<float>(m_position - m_minimum) * static_cast<float>(w - 2) /
                             static_cast<float>(std::max(m_maximum + 1 - m_minimum, 1)));
    // An unbounded position can lie outside the range, and then no marker is drawn.
    if (0 < p + 1 && p + 1 < rc.right)
        dc.FillSolidRect(CRect(p + 1, strip.top + 1, p + 2, strip.bottom), m_active ? RGB(255, 0, 0) : RGB(98, 105, 121));
    if (m_active) {
        CRect frame = strip;
        frame.InflateRect(0, 1);
        dc.FrameSolidRect(frame, RGB(28, 25, 25));
    } else {
        dc.FrameSolidRect(strip, RGB(155, 158, 170));
    }
}
