// The dark command-bar look.
#include "frame/CXTPOffice2003BlackTheme.h"

#include "frame/FrameRules.h"
#include "platform/fw/CDC.h"
#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/paint/XTPPaintRules.h"

#include <algorithm>
#include <iterator>

namespace {

// Paints command bars, popups, control highlights and the status bar in slate colours, falling
// back on the gradient theme where its shapes still fit. RefreshMetrics lets the base compute its
// values and then overwrites them, and the painters read those members and indexed colours
// afterwards. Control states go through one shared painter, whether they arrive as a control or as
// a plain rectangle. Several methods serve both layout and painting: with draw false they only
// report a size.
constexpr int kDarkBarBorder = 43;

CRect DarkBarClientRect(CWnd* window)
{
    // A null window or one without a handle is not queried; the caller gets the rectangle as
    // constructed.
    CRect rc;
    if (window && window->GetSafeHwnd())
        window->GetClientRect(&rc);
    return rc;
}

}  // namespace

CXTPOffice2003BlackTheme::CXTPOffice2003BlackTheme()
{
    CXTPOffice2003BlackTheme::RefreshMetrics();
}

CXTPOffice2003BlackTheme::~CXTPOffice2003BlackTheme() = default;

void CXTPOffice2003BlackTheme::RefreshMetrics()
{
    // The gradient theme's refresh opens the status-bar style data and computes its colours;
    // the dark values replace them.
    CXTPOffice2003Theme::RefreshMetrics();
    // Pairs set to one colour make the gradients drawn between them flat.
    m_clrDockLeft = m_clrDockRight = RGB(80, 85, 100);
    m_clrToolbarDark = m_clrToolbarLight = RGB(132, 137, 150);
    m_clrToolbarShadow = RGB(59, 59, 59);
    m_clrCaption = RGB(42, 102, 201);
    m_clrExpandDark = m_clrExpandLight = RGB(80, 85, 100);
    m_clrColumnRarelyDark = m_clrColumnRarelyLight = RGB(132, 137, 150);
    m_clrGlyphLight = RGB(129, 169, 226);
    m_clrGlyphDark = RGB(227, 239, 254);
    m_clrStatusBar = RGB(97, 104, 121);

    // DrawSpecialControl uses 20 for the expand glyph's shadow and 46 for the glyph itself;
    // FillCommandBarEntry uses 51 as the face of bars that are neither docked nor popups.
    SetCustomColor(12, RGB(102, 107, 121));
    SetCustomColor(20, RGB(132, 137, 150));
    SetCustomColor(46, RGB(255, 255, 255));
    SetCustomColor(51, RGB(132, 137, 150));
    SetCustomColor(52, RGB(80, 85, 100));
    SetCustomColor(53, RGB(19, 20, 23));
    SetCustomColor(55, RGB(0, 53, 145));
    SetCustomColor(56, RGB(189, 211, 247));
    m_shadowColor = RGB(22, 30, 54);

    // Entries match by position in the two arrays, and the assertion checks only their lengths.
    // Here 41 is the popup background, 43 the border, 38 the gripper dots and 39 the dark
    // separator line.
    static const UINT kIndices[] = {44, 38, 39, 40, 41, 43, 31, 32, 50, 37, 33, 36, 30, 47};
    static const COLORREF kColours[] = {
        RGB(255, 255, 255), RGB(80, 85, 100),   RGB(19, 20, 23),    RGB(174, 176, 189),
        RGB(80, 85, 100),   RGB(19, 20, 23),    RGB(85, 152, 233),  RGB(0, 0, 128),
        RGB(0, 0, 128),     RGB(0, 0, 128),     RGB(124, 191, 255), RGB(124, 191, 255),
        RGB(158, 190, 245), RGB(0, 0, 0)};
    static_assert(std::size(kIndices) == std::size(kColours));
    SetColors(static_cast<int>(std::size(kIndices)), kIndices, kColours);
    // Called last, when all the dark colours are already in place.
    BuildRoundGlyphImage();
}

void CXTPOffice2003BlackTheme::PaintDarkControlState(CDC* dc, const CRect& rc, int selected,
                                                     int pressed, BOOL enabled, BOOL checked,
                                                     BOOL popped, int barType)
{
    const DarkControlState state = ChooseDarkControlState(selected, pressed, enabled, checked,
                                                          popped);
    // A state without a highlight leaves the bar's background untouched.
    if (!state.draw)
        return;
    dc->FillSolidRect(rc, state.fill);
    // The frame goes on after the fill, which would otherwise cover it. The state holds its fill
    // as a colour but its frame as an index.
    dc->FrameSolidRect(rc, GetColor(state.frameIndex));
    // Popped controls keep square corners too, not just those on the menu bar.
    if (popped || barType == kBarTypeMenuBar)
        return;
    // Right and bottom lie just outside the rectangle, hence the minus one: (10, 5, 33, 27) has
    // its corner pixels at x 10 and 32, y 5 and 26. Repainting them in the dock colour makes the
    // corners look rounded.
    for (POINT p : {POINT{rc.left, rc.top}, POINT{rc.right - 1, rc.top},
                    POINT{rc.left, rc.bottom - 1}, POINT{rc.right - 1, rc.bottom - 1}})
        dc->SetPixelV(p.x, p.y, m_clrDockLeft);
}

void CXTPOffice2003BlackTheme::DrawControlState(CDC* dc, CRect rc, BOOL enabled, int selected,
                                                int pressed, BOOL checked, BOOL popped,
                                                int barPosition, int barType)
{
    PaintDarkControlState(dc, rc, selected, pressed, enabled, checked, popped, barType);
    // The text colour and transparent mode are left set on the DC for the text drawn after this
    // call.
    dc->SetTextColor(GetColor(
        XTPOfficeStateTextColor(selected, pressed, enabled, checked, popped, barPosition)));
    dc->SetBkMode(TRANSPARENT);
}

void CXTPOffice2003BlackTheme::DrawRectangle(CDC* dc, CRect rc, int selected, int pressed,
                                             BOOL enabled, BOOL checked, BOOL popped, BOOL,
                                             int barPosition)
{
    // Popup rows and list fields come here directly.
    PaintDarkControlState(dc, rc, selected, pressed, enabled, checked, popped,
                          barPosition == kBarPopup ? kBarTypePopup : kBarTypeNormal);
}

void CXTPOffice2003BlackTheme::FillCommandBarEntry(CDC* dc, CXTPCommandBar* bar)
{
    // A null bar counts as a normal bar with no position, so it takes the plain framed branch and
    // is not dereferenced below.
    const CRect rc = DarkBarClientRect(bar);
    const int position = bar ? bar->GetPosition() : kBarNone;
    const int type = bar ? bar->GetType() : kBarTypeNormal;
    if (type == kBarTypeMenuBar || position == kBarTop || position == kBarBottom ||
        position == kBarLeft || position == kBarRight) {
        CXTPOffice2003Theme::FillCommandBarEntry(dc, bar);
        return;
    }
    if (position == kBarPopup && type == kBarTypePopup) {
        DrawFramedRect(dc, rc, 41, kDarkBarBorder);
        // The column starts two rows down and is four rows shorter than the popup: at a height of
        // 200 it covers rows 2 to 197, clear of the border.
        FillIconColumn(dc, 1, 2, GetIconColumnWidth(bar), rc.bottom - 4, FALSE);
    } else {
        DrawFramedRect(dc, rc, 51, kDarkBarBorder);
    }
    if (position == kBarPopup && bar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
        FillIntersectRect(dc, static_cast<CXTPPopupBar*>(bar), GetColor(41));
    // This removes whatever clip region the DC has, including one set by the caller. The docked
    // path above returns before reaching it.
    dc->SelectClipRgn(nullptr);
}

CSize CXTPOffice2003BlackTheme::DrawCommandBarGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw)
{
    const CRect client = DarkBarClientRect(bar);
    const COLORREF dot = GetColor(38);
    switch (bar ? bar->GetPosition() : kBarNone) {
    case kBarTop:
    case kBarBottom:
        // For docked bars the size is returned only when measuring; a drawing call returns zero.
        if (!draw)
            return CSize(6, 0);
        // Dots are two pixels square, four apart, and stop short of the far end: a height of 26
        // gives y = 5, 9, 13 and 17.
        for (int y = 5; y < client.Height() - 8; y += 4)
            dc->FillSolidRect(5, y, 2, 2, dot);
        return CSize(0, 0);
    case kBarLeft:
    case kBarRight:
        if (!draw)
            return CSize(0, 9);
        for (int x = 5; x < client.Width() - 8; x += 4)
            dc->FillSolidRect(x, 6, 2, 2, dot);
        return CSize(0, 0);
    case kBarFloating: {
        CClientDC screen(static_cast<HWND>(nullptr));
        // Measuring may come without a DC, so the screen's stands in. Drawing uses dc itself,
        // which must then be non-null.
        CDC* target = dc ? dc : &screen;
        CFont* font = GetCommandBarFont(bar, FALSE);
        ScopedSelect select(target->m_hDC, font ? font->GetSafeHandle() : nullptr);
        int height = target->GetTextExtent(" ", 1).cy + 3;
        // A text height of 13 gives 16, which is kept, while 11 gives 14 and is raised to 18. The
        // value is the band's bottom edge, and since the band starts at 3, a value of 16 makes it
        // 13 pixels high.
        if (height < 15)
            height = 18;
        const CRect band(3, 3, client.Width() - 3, height);
        if (draw) {
            dc->FillSolidRect(band, m_clrCaption);
            dc->SetTextColor(RGB(224, 224, 224));
            dc->SetBkMode(TRANSPARENT);
            // Two squares of the band's height stay free at the right end. With a client width of
            // 200 and a band 13 high, the title stops at 197 - 26 = 171.
            CRect text(5, band.top, band.right - 2 * band.Height(), band.bottom);
            if (text.right > text.left)
                dc->DrawText(bar->GetTitle(), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        return CSize(band.Width(), band.Height());
    }
    default:
        return CSize(0, 0);
    }
}

CSize CXTPOffice2003BlackTheme::DrawCommandBarSeparator(CDC* dc, CXTPCommandBar* bar,
                                                        CXTPControl* control, BOOL draw)
{
    // Measuring goes to CXTPOfficeTheme directly, bypassing the gradient theme's version. When
    // drawing, only popups get a line.
    if (!draw)
        return CXTPOfficeTheme::DrawCommandBarSeparator(dc, bar, control, draw);
    if (bar && bar->GetType() == kBarTypePopup) {
        // The line starts beyond the icon column. A column width of 25 gives 20 and a left edge of
        // 34; a two-column control adds 24 more and starts at 58.
        const int column = GetIconColumnWidth(bar) - 5;
        const int left = column + 14 + (control->GetTwoColumn() ? column + 4 : 0);
        const int right = DarkBarClientRect(bar).right - 1;
        // Both lines lie in the two rows just above the control's own rectangle.
        const int top = control->GetRect().top;
        Line(dc, left, top - 2, right, top - 2, 39);
        Line(dc, left, top - 1, right, top - 1, static_cast<int>(RGB(97, 104, 121)));
    }
    return CSize(0, 0);
}

void CXTPOffice2003BlackTheme::DrawStatusBarGripper(CDC* dc, CRect rc)
{
    // With a system theme open for the status bar, the base draws the grip; the lines below are
    // for the unthemed case.
    if (m_themeStatus.GetThemeHandle()) {
        CXTPOffice2003Theme::DrawStatusBarGripper(dc, rc);
        return;
    }
    const int w = rc.right, h = rc.bottom;
    // Each pass draws four touching diagonals and moves on by five, leaving a one-pixel gap
    // between the three ridges.
    for (int k = 0; k <= 10; k += 5) {
        Line(dc, w - k - 1, h - 1, w, h - k - 2, kDarkBarBorder);
        Line(dc, w - k - 2, h - 1, w, h - k - 3, kDarkBarBorder);
        Line(dc, w - k - 3, h - 1, w, h - k - 4, kDarkBarBorder);
        Line(dc, w - k - 4, h - 1, w, h - k - 5, kDarkBarBorder);
    }
}

void CXTPOffice2003BlackTheme::FillDockBar(CDC* dc, CWnd* dockBar)
{
    CRect rc = DarkBarClientRect(dockBar);
    // The fill begins 100 pixels above the client area; being a solid colour, it looks the same
    // inside whatever its height.
    rc.top -= 100;
    dc->FillSolidRect(rc, m_clrDockRight);
}

void CXTPOffice2003BlackTheme::FillStatusBar(CDC* dc, CWnd* statusBar)
{
    dc->FillSolidRect(DarkBarClientRect(statusBar), m_clrStatusBar);
}

void CXTPOffice2003BlackTheme::DrawStatusBarPaneBorder(CDC* dc, CRect rc, BOOL)
{
    dc->FrameSolidRect(rc, GetColor(kDarkBarBorder));
}

void CXTPOffice2003BlackTheme::FillIconColumn(CDC* dc, int x, int y, int width, int height,
                                              BOOL rarelyUsed)
{
    const CRect rc(x, y, x + width, y + height);
    // Both branches come out flat with the dark palette: the rarely used pair is equal, and the
    // other branch passes one colour twice.
    if (rarelyUsed)
        GradientFill(dc, rc, m_clrColumnRarelyLight, m_clrColumnRarelyDark, TRUE);
    else
        GradientFill(dc, rc, m_clrDockRight, m_clrDockRight, TRUE);
}

CSize CXTPOffice2003BlackTheme::DrawTearOffGripper(CDC* dc, CRect rc, BOOL selected, BOOL draw)
{
    if (draw) {
        // Only the size of rc is used; the box is always placed at (1, 1). A 100 by 9 rectangle
        // gives (1, 1, 101, 10), and the inner box is (2, 2, 100, 9).
        CRect box(1, 1, rc.Width() + 1, rc.Height() + 1);
        dc->FillSolidRect(box, GetColor(41));
        box.DeflateRect(1, 1);
        if (selected)
            DrawFramedRect(dc, box, 31, 32);
        else
            dc->FillSolidRect(box, GetColor(30));
    }
    return CSize(0, 9);
}

CSize CXTPOffice2003BlackTheme::DrawSpecialControl(CDC* dc, int kind, CXTPControl* control,
                                                   CXTPCommandBar* bar, BOOL draw, void* extra)
{
    // Measuring stays with the base, so the button keeps the size the base reports.
    if (kind != xtpButtonExpandToolbar || !draw)
        return CXTPOffice2003Theme::DrawSpecialControl(dc, kind, control, bar, draw, extra);
    const int position = bar ? bar->GetPosition() : kBarNone;
    // A popup position is treated like a vertical bar, which puts the outer corners at the bottom
    // instead of the right.
    const BOOL vertical = position == kBarLeft || position == kBarRight || position == kBarPopup;
    const CRect rc = control->GetRect();
    // Restores the DC on return, so the corner exclusions do not affect later drawing.
    ScopedSaveDC saved(*dc);
    // The two outer corners stay the bar's.
    if (!vertical) {
        dc->ExcludeClipRect(rc.right - 1, rc.top, rc.right, rc.top + 1);
        dc->ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
    } else {
        dc->ExcludeClipRect(rc.left, rc.bottom - 1, rc.left + 1, rc.bottom);
        dc->ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
    }
    // Only a popup control can count as pressed, namely while its popup exists; for other controls
    // the cast gives null. Pressed takes precedence over selected in the fill.
    auto* popup = dynamic_cast<CXTPControlPopup*>(control);
    const BOOL pressed = popup && popup->GetPopup();
    const BOOL selected = control->GetSelected() != 0;
    if (pressed)
        dc->FillSolidRect(rc, GetColor(36));
    else if (selected)
        dc->FillSolidRect(rc, GetColor(31));
    else
        GradientFill(dc, rc, m_clrExpandLight, m_clrExpandDark, vertical);
    // The caller may pass a BOOL through extra; null means nothing is hidden.
    const BOOL hidden = extra && *static_cast<BOOL*>(extra);
    CRect shadow = rc;
    shadow.OffsetRect(1, 1);
    // The shadow is drawn first, one pixel down and right, so that the glyph proper lies over it.
    DrawExpandGlyph(dc, vertical, shadow, hidden, GetColor(20));
    DrawExpandGlyph(dc, vertical, rc, hidden, GetColor(!pressed && selected ? 45 : 46));
    return CSize(0, 0);
}
