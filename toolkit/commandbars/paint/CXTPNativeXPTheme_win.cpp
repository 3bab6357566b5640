// The visual-style theme: toolbar buttons, split buttons, rebar background and grippers, combo
// buttons and frames and the status bar through UxTheme; the classic look otherwise.
#include "toolkit/commandbars/paint/CXTPNativeXPTheme.h"

#include "toolkit/commandbars/paint/PaintManagerInternal.h"
#include "platform/fw/CWinApp.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/commandbars/controls/CXTPControl.h"

#include <algorithm>

namespace {

// Visual-style parts, properties and states of the classes the theme draws.
constexpr int kNativeToolbarButton = 1;
constexpr int kNativeToolbarSplit = 3;
constexpr int kNativeToolbarSplitDrop = 4;
constexpr int kNativeRebarGripper = 1;
constexpr int kNativeRebarGripperVert = 2;
constexpr int kNativeRebarBand = 3;
constexpr int kNativeComboDropButton = 1;
constexpr int kNativeStatusPane = 1;
constexpr int kNativeStatusLastPane = 2;
constexpr int kNativeStatusGripper = 3;
constexpr int kNativePropBorderColor = 3801;
constexpr int kNativePropTextColor = 3803;
constexpr int kNativePropEdgeShadowColor = 3806;
constexpr int kNativePropFillColor = 3821;
// Toolbar buttons and combo drop buttons share the numbers 1 to 4 for these states; the two
// checked states are used here for toolbar parts only.
constexpr int kNativeStateNormal = 1;
constexpr int kNativeStateHot = 2;
constexpr int kNativeStatePressed = 3;
constexpr int kNativeStateDisabled = 4;
constexpr int kNativeStateChecked = 5;
constexpr int kNativeStateHotChecked = 6;
// Window style bits of a dock bar. FillDockBar needs just one of them to be set to choose the
// rebar background.
constexpr DWORD kNativeDockAlignTop = 0x2000;
constexpr DWORD kNativeDockBorderBottom = 0x0800;

}  // namespace

// The faded-icon flag makes the inherited DrawImage use faded icons for idle buttons. The call to
// RefreshMetrics runs this class's version, since virtual calls in a constructor do not go to a
// further derived class.
CXTPNativeXPTheme::CXTPNativeXPTheme()
{
    m_useFadedIcons = TRUE;
    m_iconsWithShadow = FALSE;
    m_popupTextColor = COLOR_MENUTEXT;
    RefreshMetrics();
}

// Closes the four theme handles that RefreshMetrics opens. Another theme class added there needs
// its own line here.
CXTPNativeXPTheme::~CXTPNativeXPTheme()
{
    m_themeRebar.CloseThemeData();
    m_themeToolbar.CloseThemeData();
    m_themeCombo.CloseThemeData();
    m_themeStatus.CloseThemeData();
}

// Opens the visual-style classes and takes over some of their colours. The base version runs
// first, so the style's colours are laid over whatever it sets. Each colour is fetched separately,
// and a failed lookup leaves the earlier value in place.
void CXTPNativeXPTheme::RefreshMetrics()
{
    CXTPDefaultTheme::RefreshMetrics();
    CWinApp* app = AfxGetApp();
    // Without an application object or main window the theme data is opened with a null window
    // handle.
    HWND main = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    m_themeRebar.OpenThemeData(main, L"REBAR");
    m_themeToolbar.OpenThemeData(main, L"TOOLBAR");
    m_themeCombo.OpenThemeData(main, L"COMBOBOX");
    m_themeStatus.OpenThemeData(main, L"STATUS");

    // The classic shadow colour serves as the band edge unless the rebar style supplies one, so
    // FillCommandBarEntry can use the member without testing for a theme.
    m_bandEdge = GetColor(COLOR_BTNSHADOW);
    if (m_themeRebar.IsAppThemed()) {
        COLORREF colour = 0;
        if (SUCCEEDED(m_themeRebar.GetThemeColor(kNativeRebarBand, 0, kNativePropEdgeShadowColor, &colour)))
            m_bandEdge = colour;
    }
    COLORREF colour = 0;
    if (m_themeToolbar.IsAppThemed() &&
        SUCCEEDED(m_themeToolbar.GetThemeColor(0, 0, kNativePropTextColor, &colour)))
        m_standard[COLOR_BTNTEXT] = colour;
    if (m_themeRebar.IsAppThemed() &&
        SUCCEEDED(m_themeRebar.GetThemeColor(0, 0, kNativePropFillColor, &colour)))
        m_standard[COLOR_3DFACE] = colour;
    if (m_themeStatus.IsAppThemed() &&
        SUCCEEDED(m_themeStatus.GetThemeColor(kNativeStatusPane, 0, kNativePropTextColor, &colour)))
        m_textColor = colour;
}

// Maps the button flags to one toolbar state, testing them in order of priority: disabled, popped,
// pressed or unchecked, then checked.
int CXTPNativeXPTheme::ButtonState(int selected, int pressed, BOOL enabled, BOOL checked,
                                   BOOL popped, BOOL buttonFace)
{
    if (!enabled)
        return checked && !buttonFace ? kNativeStatePressed : kNativeStateDisabled;
    if (popped)
        return kNativeStatePressed;
    // A press overrides the checked look. Checked with selected and pressed both 1 gives state 3,
    // and checked with pressed 1 but no selection gives state 1, as for an unchecked button.
    if (!checked || pressed) {
        if ((selected && pressed) || pressed == 2)
            return kNativeStatePressed;
        return selected ? kNativeStateHot : kNativeStateNormal;
    }
    return selected ? kNativeStateHotChecked : kNativeStateChecked;
}

// The inherited DrawControlState and the menu rows call this method virtually, so they get the
// visual style without overrides of their own.
void CXTPNativeXPTheme::DrawRectangle(CDC* dc, CRect rc, int selected, int pressed,
                                      BOOL enabled, BOOL checked, BOOL popped, BOOL buttonFace,
                                      int barPosition)
{
    if (!m_themeToolbar.IsAppThemed()) {
        CXTPDefaultTheme::DrawRectangle(dc, rc, selected, pressed, enabled, checked, popped,
                                        buttonFace, barPosition);
        return;
    }
    m_themeToolbar.DrawThemeBackground(
        dc->GetSafeHdc(), kNativeToolbarButton,
        ButtonState(selected, pressed, enabled, checked, popped, buttonFace), &rc, nullptr);
}

void CXTPNativeXPTheme::DrawSplitButtonFrame(CDC* dc, CXTPControl* control, CRect rc)
{
    if (!m_themeToolbar.IsAppThemed()) {
        CXTPDefaultTheme::DrawSplitButtonFrame(dc, control, rc);
        return;
    }
    const BOOL enabled = control->GetEnabled(), popped = XTPControlPopped(control);
    const int selected = control->GetSelected(), pressed = control->GetPressed();
    // The order differs from ButtonState: checked is tested before hover and there is no combined
    // state, so a checked button under the mouse gives 5 and not 6. An open drop-down makes the
    // main part hot, while the drop part below is drawn pressed.
    const int state = !enabled              ? kNativeStateDisabled
                      : pressed && selected ? kNativeStatePressed
                      : control->GetChecked() ? kNativeStateChecked
                      : popped || selected  ? kNativeStateHot
                                            : kNativeStateNormal;
    const CRect button(rc.left, rc.top, rc.right - 12, rc.bottom);
    const CRect drop(rc.right - 12, rc.top, rc.right, rc.bottom);
    m_themeToolbar.DrawThemeBackground(dc->GetSafeHdc(), kNativeToolbarSplit, state, &button, nullptr);
    m_themeToolbar.DrawThemeBackground(dc->GetSafeHdc(), kNativeToolbarSplitDrop,
                                       popped ? kNativeStatePressed : state, &drop, nullptr);
    // As in the classic version, the caller finds the text colour and background mode ready in the
    // DC. No triangle is drawn because the drop-down part of the style brings its own arrow.
    dc->SetTextColor(GetColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    dc->SetBkMode(TRANSPARENT);
}

// Converts the reference window's screen rectangle to the painted window's client coordinates, so
// the background continues across both windows instead of starting anew. If the reference starts
// at (100,50) on screen and the client area at (110,53), the background starts at (-10,-3) and is
// clipped to the client area.
void CXTPNativeXPTheme::FillRebarBackground(CDC* dc, CWnd* window, CWnd* reference)
{
    CRect client = XTPClientRect(window);
    CRect area;
    reference->GetWindowRect(&area);
    window->ScreenToClient(&area);
    m_themeRebar.DrawThemeBackground(dc->GetSafeHdc(), 0, 0, &area, &client);
}

void CXTPNativeXPTheme::FillCommandBarEntry(CDC* dc, CXTPCommandBar* bar)
{
    if (!m_themeRebar.IsAppThemed()) {
        CXTPDefaultTheme::FillCommandBarEntry(dc, bar);
        return;
    }
    CRect rc = XTPClientRect(bar);
    const int position = XTPBarPositionOf(bar);
    // Popups and floating bars are painted in plain colours even when the style is active, and
    // they return before the band edge is drawn.
    if (position == kBarPopup) {
        DrawFramedRect(dc, rc, COLOR_BTNSHADOW, COLOR_MENU);
        return;
    }
    if (position == kBarFloating) {
        dc->FillSolidRect(rc, GetColor(COLOR_3DFACE));
        dc->Draw3dRect(rc, GetColor(COLOR_3DFACE), RGB(0, 0, 0));
        rc.DeflateRect(1, 1);
        Draw3dRect(dc, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        return;
    }
    CWnd* parent = bar->GetParent();
    // Only a bar docked at the top, with a live parent window, continues its parent's rebar
    // background. Bars on the other sides get a solid face colour.
    if (position == kBarTop && parent && parent->GetSafeHwnd())
        FillRebarBackground(dc, bar, parent);
    else
        dc->FillSolidRect(rc, GetColor(COLOR_3DFACE));
    dc->Draw3dRect(rc, GetColor(COLOR_BTNHIGHLIGHT), m_bandEdge);
}

// The dock bar is its own reference here. Top bars on it use their parent as the reference, so the
// two backgrounds match when that parent is the dock bar.
void CXTPNativeXPTheme::FillDockBar(CDC* dc, CWnd* dockBar)
{
    const DWORD style = dockBar->GetStyle();
    if (m_themeRebar.IsAppThemed() && (style & (kNativeDockAlignTop | kNativeDockBorderBottom)))
        FillRebarBackground(dc, dockBar, dockBar);
    else
        dc->FillSolidRect(XTPClientRect(dockBar), GetColor(COLOR_3DFACE));
}

// Reports the gripper's space as the classic version does, but 8 wide instead of 6 on horizontal
// bars, because the themed gripper runs from 2 to 8.
CSize CXTPNativeXPTheme::DrawCommandBarGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw)
{
    if (!m_themeRebar.IsAppThemed())
        return CXTPDefaultTheme::DrawCommandBarGripper(dc, bar, draw);
    if (bar->IsDialogBar())
        return DrawDialogBarGripper(dc, bar, draw);
    const CRect client = XTPClientRect(bar);
    switch (XTPBarPositionOf(bar)) {
    case kBarTop:
    case kBarBottom: {
        const CRect grip(client.left + 2, client.top, client.left + 8, client.bottom);
        if (draw)
            m_themeRebar.DrawThemeBackground(dc->GetSafeHdc(), kNativeRebarGripper, 1, &grip, nullptr);
        return CSize(8, 0);
    }
    case kBarLeft:
    case kBarRight: {
        const CRect grip(client.left, client.top + 2, client.right, client.top + 8);
        if (draw)
            m_themeRebar.DrawThemeBackground(dc->GetSafeHdc(), kNativeRebarGripperVert, 1, &grip,
                                             nullptr);
        return CSize(0, 8);
    }
    case kBarFloating:
        // A floating bar keeps the classic caption, which is not drawn from the rebar style.
        return CXTPDefaultTheme::DrawCommandBarGripper(dc, bar, draw);
    default:
        return CSize(0, 0);
    }
}

CSize CXTPNativeXPTheme::DrawDialogBarGripper(CDC* dc, CWnd* dialogBar, BOOL draw)
{
    if (!m_themeRebar.IsAppThemed())
        return CXTPDefaultTheme::DrawDialogBarGripper(dc, dialogBar, draw);
    const XTPMeasureDC measure(dc);
    CXTPFontDC font(measure.get(), &m_fontRegular);
    // The height follows the regular font but does not go below 22: a text height of 16 gives 22,
    // and 20 gives 24.
    const int height = std::max(22, (int)measure.get()->GetTextExtent(" ", 1).cy + 4);
    if (draw) {
        const CRect grip(2, 3, 8, height);
        m_themeRebar.DrawThemeBackground(dc->GetSafeHdc(), kNativeRebarGripper, 1, &grip, nullptr);
    }
    return CSize(8, height);
}

// With the style active only popup items are adjusted; combo boxes and controls on other bars keep
// their rectangle, unlike in the classic look.
void CXTPNativeXPTheme::AdjustExcludeRect(CRect& rc, CXTPControl* control, BOOL vertical)
{
    if (!m_themeRebar.IsAppThemed()) {
        CXTPDefaultTheme::AdjustExcludeRect(rc, control, vertical);
        return;
    }
    if (control->GetType() == kControlComboBox)
        return;
    if (XTPBarPositionOf(control->GetParent()) == kBarPopup)
        rc.InflateRect(-3, 3);
}

void CXTPNativeXPTheme::DrawControlFrame(CDC* dc, CRect rc, BOOL enabled, int selected)
{
    if (!m_themeCombo.IsAppThemed()) {
        CXTPDefaultTheme::DrawControlFrame(dc, rc, enabled, selected);
        return;
    }
    COLORREF border = 0;
    // A style that defines no border colour for this state falls back to the shadow colour. The
    // frame is flat, with the same colour on all sides, and selected matters only in the classic
    // version.
    if (FAILED(m_themeCombo.GetThemeColor(kNativeComboDropButton, enabled ? kNativeStateNormal : kNativeStateDisabled,
                                          kNativePropBorderColor, &border)))
        border = GetColor(COLOR_BTNSHADOW);
    dc->Draw3dRect(rc, border, border);
}

void CXTPNativeXPTheme::DrawComboDropButton(CDC* dc, CRect rc, BOOL enabled, int selected,
                                            BOOL dropped)
{
    if (!m_themeCombo.IsAppThemed()) {
        CXTPDefaultTheme::DrawComboDropButton(dc, rc, enabled, selected, dropped);
        return;
    }
    // Keeps the button inside the frame, one pixel further left than the classic one: edges of 100
    // and 112 become 98 and 109. Unlike there, a disabled button is moved as well.
    rc.OffsetRect(-2, 0);
    rc.top += 1;
    rc.right -= 1;
    rc.bottom -= 1;
    // Disabled comes before dropped and dropped before hot, so an open list keeps its button
    // pressed while the mouse is over it.
    const int state = !enabled ? kNativeStateDisabled
                      : dropped ? kNativeStatePressed
                      : selected ? kNativeStateHot
                                 : kNativeStateNormal;
    m_themeCombo.DrawThemeBackground(dc->GetSafeHdc(), kNativeComboDropButton, state, &rc, nullptr);
}

void CXTPNativeXPTheme::FillStatusBar(CDC* dc, CWnd* statusBar)
{
    if (!m_themeStatus.IsAppThemed()) {
        CXTPDefaultTheme::FillStatusBar(dc, statusBar);
        return;
    }
    const CRect client = XTPClientRect(statusBar);
    m_themeStatus.DrawThemeBackground(dc->GetSafeHdc(), 0, 0, &client, nullptr);
}

// The last pane has a part of its own in the status style, so the caller has to say which pane it
// is drawing.
void CXTPNativeXPTheme::DrawStatusBarPaneBorder(CDC* dc, CRect rc, BOOL lastPane)
{
    if (!m_themeStatus.IsAppThemed()) {
        CXTPDefaultTheme::DrawStatusBarPaneBorder(dc, rc, lastPane);
        return;
    }
    m_themeStatus.DrawThemeBackground(dc->GetSafeHdc(), lastPane ? kNativeStatusLastPane : kNativeStatusPane,
                                      0, &rc, nullptr);
}

void CXTPNativeXPTheme::DrawStatusBarGripper(CDC* dc, CRect rc)
{
    if (!m_themeStatus.IsAppThemed()) {
        CXTPDefaultTheme::DrawStatusBarGripper(dc, rc);
        return;
    }
    // Limits the gripper to the last 18 pixels, whatever the width of the rectangle passed in.
    const CRect grip(rc.right - 18, rc.top, rc.right, rc.bottom);
    m_themeStatus.DrawThemeBackground(dc->GetSafeHdc(), kNativeStatusGripper, 0, &grip, nullptr);
}
