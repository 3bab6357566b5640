// The gradient look's bars: shaded menu bars, dock bars and toolbars, the round expand buttons,
// square-dot grippers, double separators, tear-off handles and the status-bar gripper.
#include "toolkit/commandbars/paint/CXTPOffice2003Theme.h"

#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/paint/PaintManagerInternal.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/XTPDCGuards.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Dock bars with any of these style bits (the right one) are filled flat.
constexpr DWORD kFlatDockStyle = 0x4100;
constexpr int kStatusGripperPart = 3;

// The far edge (bottom, or right on vertical bars) of the last visible control.
int LastControlEdge(CXTPCommandBar* bar, BOOL vertical)
{
    // Stays 0 when no control is visible. Later controls overwrite earlier ones, so the result
    // belongs to the last visible control in list order, not to the one reaching furthest.
    int edge = 0;
    CXTPControls* controls = bar->GetControls();
    for (int i = 0; controls && i < controls->GetCount(); ++i) {
        CXTPControl* control = controls->GetAt(i);
        if (control->IsVisible())
            edge = vertical ? control->GetRect().right : control->GetRect().bottom;
    }
    return edge;
}

void Square(CDC* dc, int l, int t, int r, int b, COLORREF colour)
{
    dc->FillSolidRect(CRect(l, t, r, b), colour);
}

}  // namespace

void CXTPOffice2003Theme::FillDockBarBehind(CDC* dc, CXTPCommandBar* bar, const CRect& rc,
                                            BOOL vertical)
{
    HWND dock = ::GetParent(bar->GetSafeHwnd());
    // Without a parent window nothing is painted here, and the caller's plain face colour remains.
    if (!dock)
        return;
    // The dock's left edge in the bar's coordinates. A bar 200 pixels in from that edge gets
    // origin.x = -200, so it shows the gradient from 200 pixels onwards instead of starting it
    // afresh.
    POINT origin{0, 0};
    ::MapWindowPoints(dock, bar->GetSafeHwnd(), &origin, 1);
    const BOOL flat = (::GetWindowLongA(dock, GWL_STYLE) & kFlatDockStyle) != 0;
    const int screen = ::GetSystemMetrics(SM_CXFULLSCREEN);
    if (vertical && flat) {
        dc->FillSolidRect(rc, m_clrDockRight);
        return;
    }
    GradientFill(dc, CRect(origin.x, rc.top, origin.x + screen, rc.bottom), m_clrDockLeft,
                 m_clrDockRight, TRUE);
}

void CXTPOffice2003Theme::FillCommandBarEntry(CDC* dc, CXTPCommandBar* bar)
{
    const CRect rc = XTPClientRect(bar);
    const int position = XTPBarPositionOf(bar), type = XTPBarTypeOf(bar);
    if (type == kBarTypeMenuBar) {
        CRect span = rc;
        // The gradient is stretched over at least half the screen width, so a short bar shows only
        // its beginning: with a full-screen width of 1920, a bar of 400 pixels shows the first 400
        // of 960.
        span.right = rc.left + std::max(::GetSystemMetrics(SM_CXFULLSCREEN) / 2,
                                        static_cast<int>(rc.Width()));
        GradientFill(dc, span, m_clrDockLeft, m_clrDockRight, TRUE);
        if (position == kBarFloating) {
            Draw3dRect(dc, rc, 43, 43);
            CRect inner = rc;
            inner.DeflateRect(1, 1);
            Draw3dRect(dc, inner, 43, 43);
            // Four single pixels soften the corners just inside the double frame. On a bar 100
            // pixels wide the frame takes columns 0, 1, 98 and 99, and the dots fall in columns 2
            // and 97.
            const COLORREF corner = GetColor(43);
            for (POINT p : {POINT{2, 2}, POINT{inner.right - 2, 2}, POINT{2, inner.bottom - 2},
                            POINT{inner.right - 2, inner.bottom - 2}})
                dc->SetPixelV(p.x, p.y, corner);
        }
        return;
    }
    if (position == kBarTop || position == kBarBottom || XTPIsVerticalPosition(position)) {
        const BOOL vertical = XTPIsVerticalPosition(position);
        // Remains as the background if FillDockBarBehind finds no parent window.
        dc->FillSolidRect(rc, GetColor(COLOR_3DFACE));
        // The dock bar shows behind the whole bar: through the strip before the face and its
        // rounded corners.
        FillDockBarBehind(dc, bar, rc, vertical);
        // What is clipped out from here on keeps the dock gradient just painted, so the dock fill
        // has to come before the clipping.
        ScopedSaveDC saved(*dc);
        // The gradient ends one pixel past the last control's edge, and the rest of a larger bar
        // is filled with the dark end colour, so the shading does not stretch with empty space.
        const int edge = LastControlEdge(bar, vertical) + 1;
        if (!vertical) {
            dc->ExcludeClipRect(rc.left, rc.top, rc.left + 3, rc.bottom);
            const CRect body(rc.left + 3, rc.top + 1, rc.right, rc.bottom - 1);
            CXTPDrawHelpers::ExcludeCorners(dc, body);
            // Clamped so that neither fill gets an inverted rectangle. With a body from 1 to 25,
            // an edge of 20 shades 1 to 20 and fills 20 to 25 flat; an edge of 40 becomes 25 and
            // leaves no flat part.
            const int split = std::min(std::max(edge, static_cast<int>(body.top)),
                                       static_cast<int>(body.bottom));
            GradientFill(dc, CRect(body.left, body.top, body.right, split), m_clrToolbarLight,
                         m_clrToolbarDark, FALSE);
            dc->FillSolidRect(CRect(body.left, split, body.right, body.bottom), m_clrToolbarDark);
            // Along the bar's last row.
            dc->FillSolidRect(rc.left + 5, rc.bottom - 1, rc.Width() - 7, 1, m_clrToolbarShadow);
        } else {
            dc->ExcludeClipRect(rc.left, rc.top, rc.right, rc.top + 3);
            // The same layout turned by a quarter: the dock shows through three rows at the top,
            // and the last column is left out of the body for the shadow line.
            const CRect body(rc.left + 1, rc.top + 3, rc.right - 1, rc.bottom);
            CXTPDrawHelpers::ExcludeCorners(dc, body);
            const int split = std::min(std::max(edge, static_cast<int>(body.left)),
                                       static_cast<int>(body.right));
            GradientFill(dc, CRect(body.left, body.top, split, body.bottom), m_clrToolbarLight,
                         m_clrToolbarDark, TRUE);
            dc->FillSolidRect(CRect(split, body.top, body.right, body.bottom), m_clrToolbarDark);
            // Along the bar's last column.
            dc->FillSolidRect(rc.right - 1, rc.top + 5, 1, rc.Height() - 7, m_clrToolbarShadow);
        }
        dc->SelectClipRgn(nullptr);
        return;
    }
    if (position == kBarPopup) {
        DrawFramedRect(dc, rc, 43, 41);
        // The column stays inside the frame, with two rows free above and below: in a popup 200
        // pixels high it covers rows 2 to 197.
        if (type == kBarTypePopup)
            FillIconColumn(dc, 1, 2, GetIconColumnWidth(bar), rc.bottom - 4, FALSE);
        // Comes after the frame, because the join to the opening control has to paint over it.
        if (bar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
            FillIntersectRect(dc, static_cast<CXTPPopupBar*>(bar), GetColor(41));
        return;
    }
    CXTPOfficeTheme::FillCommandBarEntry(dc, bar);
}

void CXTPOffice2003Theme::FillDockBar(CDC* dc, CWnd* dockBar)
{
    const CRect rc = XTPClientRect(dockBar);
    if (dockBar && (dockBar->GetStyle() & kFlatDockStyle)) {
        dc->FillSolidRect(rc, m_clrDockRight);
        return;
    }
    // As with the menu bar, the gradient covers at least half the screen. A narrow dock on the
    // left or right therefore stays close to m_clrDockLeft instead of squeezing the whole range
    // into a few pixels.
    CRect span = rc;
    span.right = rc.left + std::max(::GetSystemMetrics(SM_CXFULLSCREEN) / 2,
                                    static_cast<int>(rc.Width()));
    GradientFill(dc, span, m_clrDockLeft, m_clrDockRight, TRUE);
}

// For the toolbar expand button, extra changes its type with draw: a CSize with the bar's size
// while measuring, a BOOL telling whether controls are hidden while drawing. Passing the wrong one
// misreads memory; null is accepted in both cases.
CSize CXTPOffice2003Theme::DrawSpecialControl(CDC* dc, int kind, CXTPControl* control,
                                              CXTPCommandBar* bar, BOOL draw, void* extra)
{
    const int position = XTPBarPositionOf(bar);
    // Popups count as vertical here, so their expand button lies along the bottom edge.
    const BOOL vertical = XTPIsVerticalPosition(position) || position == kBarPopup;
    if (kind == xtpButtonExpandToolbar) {
        if (!draw) {
            // Measuring also places the button, in the last 12 pixels of the bar, so it has to
            // happen before drawing reads the rectangle. A horizontal bar of 300 by 26 gives (288,
            // 1, 300, 26). The returned size is zero in either mode.
            const CSize size = extra ? *static_cast<CSize*>(extra) : CSize(0, 0);
            control->SetRect(vertical ? CRect(0, size.cy - 12, size.cx, size.cy)
                                      : CRect(size.cx - 12, 1, size.cx, size.cy));
            return CSize(0, 0);
        }
        const CRect rc = control->GetRect();
        ScopedSaveDC saved(*dc);
        // Clipping out the two outer corner pixels and the one-pixel line on the side of the
        // controls lets the bar's background show there, which rounds the end and sets the button
        // apart.
        if (!vertical) {
            dc->ExcludeClipRect(rc.right - 1, rc.top, rc.right, rc.top + 1);
            dc->ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
            dc->ExcludeClipRect(rc.left, rc.top, rc.left + 1, rc.bottom);
        } else {
            dc->ExcludeClipRect(rc.left, rc.bottom - 1, rc.left + 1, rc.bottom);
            dc->ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
            dc->ExcludeClipRect(rc.left, rc.top, rc.right, rc.top + 1);
        }
        const BOOL popped = XTPControlPopped(control);
        const int selected = control->GetSelected();
        COLORREF from = 0, to = 0;
        // An open button takes precedence over a selected one. Without an active scheme both ends
        // get the same colour, which turns the gradient into a flat fill.
        if (popped) {
            XTPWarmGradientColors(XTPWarmGradient::Pressed, from, to);
            if (!m_schemeActive)
                from = to = GetColor(36);
        } else if (!selected) {
            from = m_clrExpandLight, to = m_clrExpandDark;
        } else {
            XTPWarmGradientColors(XTPWarmGradient::Hot, from, to);
            if (!m_schemeActive)
                from = to = GetColor(31);
        }
        // The gradient runs across the bar's thickness, like the bar's own: top to bottom on
        // horizontal bars, left to right on vertical ones.
        GradientFill(dc, rc, from, to, vertical);
        const BOOL hidden = extra && *static_cast<BOOL*>(extra);
        // The highlight copy lies one pixel right and down and is drawn first, so that the glyph
        // itself covers the overlap.
        CRect shadow = rc;
        shadow.OffsetRect(1, 1);
        DrawExpandGlyph(dc, vertical, shadow, hidden, GetColor(COLOR_BTNHIGHLIGHT));
        DrawExpandGlyph(dc, vertical, rc, hidden, GetColor(popped || !selected ? 46 : 45));
        dc->SelectClipRgn(nullptr);
        return CSize(0, 0);
    }
    if (kind == xtpButtonExpandMenu) {
        if (draw) {
            DrawControlEntry(dc, control);
            const CRect rc = control->GetRect();
            const int m = rc.CenterPoint().x;
            // The 16-pixel image starts one row down, which leaves one free row above and below it
            // in the reported height of 18. If the image could not be built, the arrows are still
            // drawn.
            if (m_roundGlyph)
                ImageList_Draw(m_roundGlyph, 0, *dc, m - 7, rc.top + 1, ILD_TRANSPARENT);
            // Two chevrons, each two lines thick (5 and 6, 9 and 10). Polyline leaves out the last
            // pixel, so the right arm aims one step further: for d = 5 it heads for (m + 3, 4) and
            // ends at (m + 2, 5), level with the left arm.
            for (int d : {5, 6, 9, 10}) {
                const POINT points[3] = {{m - 2, rc.top + d}, {m, rc.top + d + 2},
                                         {m + 3, rc.top + d - 1}};
                ::Polyline(*dc, points, 3);
            }
        }
        return CSize(0, 18);
    }
    return CXTPOfficeTheme::DrawSpecialControl(dc, kind, control, bar, draw, extra);
}

CRect CXTPOffice2003Theme::GetCommandBarBorders(CXTPCommandBar* bar)
{
    const int position = XTPBarPositionOf(bar);
    // The face of a bar docked at the top or bottom starts at column 3, so a left border of 4
    // keeps the controls one pixel inside it.
    if (position == kBarTop || position == kBarBottom)
        return CRect(4, 2, 2, 2);
    return CXTPOfficeTheme::GetCommandBarBorders(bar);
}

// On docked bars only the measuring call returns the space needed; the drawing call returns zero.
CSize CXTPOffice2003Theme::DrawCommandBarGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw)
{
    if (bar->IsDialogBar())
        return DrawDialogBarGripper(dc, bar, draw);
    const CRect client = XTPClientRect(bar);
    const COLORREF light = GetColor(COLOR_BTNHIGHLIGHT), dark = GetColor(38);
    switch (XTPBarPositionOf(bar)) {
    case kBarTop:
    case kBarBottom:
        if (!draw)
            return CSize(6, 0);
        // One dot every four rows, stopping short of the bottom. A height of 26 gives y = 8, 12,
        // 16 and 20. The light square goes first because the dark one, shifted up and left, must
        // cover the shared pixel.
        for (int y = 8; y - 3 < client.Height() - 8; y += 4) {
            Square(dc, 6, y - 2, 8, y, light);
            Square(dc, 5, y - 3, 7, y - 1, dark);
        }
        return CSize(0, 0);
    case kBarLeft:
    case kBarRight:
        if (!draw)
            return CSize(0, 9);
        // The same spacing across the width; the dots take rows 6 to 8, within the nine rows
        // reported when measuring.
        for (int x = 8; x - 3 < client.Width() - 8; x += 4) {
            Square(dc, x - 2, 7, x, 9, light);
            Square(dc, x - 3, 6, x - 1, 8, dark);
        }
        return CSize(0, 0);
    case kBarFloating:
        return DrawFloatingCaption(dc, bar, draw, m_clrCaption);
    default:
        return CSize(0, 0);
    }
}

CSize CXTPOffice2003Theme::DrawDialogBarGripper(CDC* dc, CWnd* dialogBar, BOOL draw)
{
    // A control height of 22 gives 28; one of 17 would give 23 and is raised to 25.
    const CSize size(8, std::max(25, m_controlHeight + 6));
    if (!draw)
        return size;
    CRect rc = XTPClientRect(dialogBar);
    rc.DeflateRect(3, 3);
    // On a taller bar only the top part is shaded. With a height of 28 the strip covers rows 3 to
    // 30 and the loop draws five dots, for y = 10 to 26.
    rc.bottom = std::min(static_cast<int>(rc.bottom), static_cast<int>(rc.top + size.cy));
    GradientFill(dc, rc, m_clrToolbarLight, m_clrToolbarDark, FALSE);
    for (int y = rc.top + 7; y - 3 < rc.bottom - 5; y += 4) {
        Square(dc, 6, y - 2, 8, y, GetColor(COLOR_BTNHIGHLIGHT));
        Square(dc, 5, y - 3, 7, y - 1, GetColor(38));
    }
    return size;
}

CSize CXTPOffice2003Theme::DrawCommandBarSeparator(CDC* dc, CXTPCommandBar* bar,
                                                   CXTPControl* control, BOOL draw)
{
    const int position = XTPBarPositionOf(bar);
    if (!draw || position == kBarPopup)
        return CXTPOfficeTheme::DrawCommandBarSeparator(dc, bar, control, draw);
    const CRect a = control->GetRect(), w = control->GetRowRect();
    const BOOL wrap = control->GetWrap();
    const int colours[2] = {39, COLOR_BTNHIGHLIGHT};
    // The second pass shifts the line by one pixel and uses the highlight colour, which gives an
    // engraved look. On a horizontal bar, a control at x = 50 that does not wrap gets its lines at
    // 46 and 47; a wrapping one gets them above its row instead.
    for (int k = 0; k < 2; ++k) {
        const int c = colours[k];
        if (!XTPIsVerticalPosition(position)) {
            if (wrap)
                Line(dc, w.left + 4 + k, w.top - 4 + k, w.right, w.top - 4 + k, c);
            else
                Line(dc, a.left - 4 + k, w.top + 4 + k, a.left - 4 + k, w.bottom - 4 + k, c);
        } else {
            if (wrap)
                Line(dc, w.right + 2 + k, w.top + 4 + k, w.right + 2 + k, w.bottom, c);
            else
                Line(dc, w.left + 4 + k, a.top - 4 + k, w.right - 4 + k, a.top - 4 + k, c);
        }
    }
    return CSize(0, 0);
}

CSize CXTPOffice2003Theme::DrawTearOffGripper(CDC* dc, CRect rc, BOOL selected, BOOL draw)
{
    if (!draw)
        return CSize(0, 9);
    const CRect handle = DrawTearOffBox(dc, rc, selected, 43, 32);
    // Dots start at the handle's left edge and repeat every four pixels: a handle from 10 to 30
    // has them at 10, 14, 18, 22 and 26.
    for (int x = handle.left + 3; x - 3 < handle.right; x += 4) {
        Square(dc, x - 2, 5, x, 7, GetColor(COLOR_BTNHIGHLIGHT));
        Square(dc, x - 3, 4, x - 1, 6, GetColor(38));
    }
    return CSize(0, 9);
}

void CXTPOffice2003Theme::DrawStatusBarGripper(CDC* dc, CRect rc)
{
    if (m_themeStatus.GetThemeHandle()) {
        const CRect part(rc.right - 18, rc.top, rc.right, rc.bottom);
        m_themeStatus.DrawThemeBackground(*dc, kStatusGripperPart, 0, &part, nullptr);
        return;
    }
    // From here width and height serve as coordinates, so the lines rely on rc starting at (0, 0).
    const int w = rc.Width(), h = rc.Height();
    // Each ridge repeats after five pixels: three shadow diagonals, one highlight from the second
    // loop and one left unpainted. For k = 5 they start at w - 5, w - 6, w - 7 and w - 8.
    for (int k = 0; k <= 10; k += 5) {
        Line(dc, w - k, h - 1, w, h - k - 1, COLOR_BTNSHADOW);
        Line(dc, w - k - 1, h - 1, w, h - k - 2, COLOR_BTNSHADOW);
        Line(dc, w - k - 2, h - 1, w, h - k - 3, COLOR_BTNSHADOW);
    }
    for (int k = 0; k <= 10; k += 5)
        Line(dc, w - k - 3, h - 1, w, h - k - 4, COLOR_BTNHIGHLIGHT);
}

void CXTPOffice2003Theme::DrawStatusBarPaneBorder(CDC* dc, CRect rc, BOOL)
{
    dc->Draw3dRect(rc, m_clrPaneBorder, m_clrPaneBorder);
}
