// The theme factory, the default theme's captions, buttons and frames, and the Office theme's
// caption colours. The further themes' drawing lives beside it.
#include "toolkit/docking/CXTPDockingPaneThemes.h"

#include "toolkit/docking/CXTPDockingPaneCaptionButton.h"
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"
#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneTabbedContainer.h"
#include "toolkit/docking/CXTPTabPaintManager.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/XTPDCGuards.h"

namespace XTPDockingPanePaintThemes {

namespace {

// Paints docked captions and floating frames in the default look, sets the Office theme's caption
// colours and creates a theme from its number. Both painting paths fill a face-coloured band, lay
// the caption colour inside it, draw the buttons and put the title on last. They share
// m_captionHeight and m_highlightActive, so docked and floating captions keep the same height and
// the same rule for looking active. The Office theme runs the default theme's setup first and then
// replaces what differs.
constexpr int kDefaultButtonSize = 12;
constexpr int kDefaultButtonGap = 2;

// The pin as the default theme draws it, upright or lying, in the pen selected.
void DrawDefaultPin(CDC* dc, const CRect& r, BOOL lying, BOOL pressed)
{
    // A raised pin sits one pixel up and left of a pressed one, so it moves with the button. For r
    // = (0, 0, 10, 10) the upright tip is at (4, 9) raised and (5, 10) pressed.
    const int less = pressed ? 0 : 1;
    if (lying) {
        const int E = r.left - less, M = (r.top + r.bottom) / 2 - less;
        // Polyline leaves out the final pixel. Both outlines end on a point they have already
        // passed through, so no gap shows.
        const POINT p[] = {{E, M},         {E + 2, M},     {E + 2, M - 3}, {E + 4, M - 1},
                           {E + 5, M - 2}, {E + 6, M - 2}, {E + 6, M + 2}, {E + 5, M + 2},
                           {E + 4, M + 1}, {E + 2, M + 3}, {E + 2, M}};
        ::Polyline(dc->m_hDC, p, static_cast<int>(std::size(p)));
        return;
    }
    const int L = (r.left + r.right) / 2 - less, B = r.bottom - less;
    const POINT p[] = {{L, B},         {L, B - 2},     {L - 3, B - 2}, {L - 3, B - 3}, {L - 1, B - 6},
                       {L - 2, B - 7}, {L - 2, B - 8}, {L + 2, B - 8}, {L + 2, B - 7}, {L + 1, B - 6},
                       {L + 3, B - 3}, {L + 3, B - 2}, {L, B - 2}};
    ::Polyline(dc->m_hDC, p, static_cast<int>(std::size(p)));
}

}  // namespace

// Derived constructors run after this one, so the Office theme's tab appearances replace those set
// here and its own RefreshMetrics runs again on top.
CXTPDockingPaneDefaultTheme::CXTPDockingPaneDefaultTheme()
{
    m_containerTabs->SetAppearance(kTabAppearancePropertyPage);
    m_autoHideTabs->SetAppearance(kTabAppearancePropertyPage);
    CXTPDockingPaneDefaultTheme::RefreshMetrics();
}

void CXTPDockingPaneDefaultTheme::DrawCaption(CDC* dc, CXTPDockingPaneTabbedContainer* pane,
                                              CRect rect)
{
    // With m_captionHeight 17 and rect.top 0, the caption covers rows 2 to 18 and the
    // face-coloured band 0 to 20, which leaves a two-pixel strip above and below. The band
    // overlaps the caption, so it has to be filled first.
    CRect caption(rect.left, rect.top + 2, rect.right, rect.top + m_captionHeight + 1);
    const BOOL active = m_highlightActive && pane->IsActive();
    dc->FillSolidRect(CRect(rect.left, rect.top, rect.right, caption.bottom + 2),
                      GetColor(COLOR_BTNFACE));
    dc->FillSolidRect(caption, GetColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    // Narrowed only after the fill: the colour reaches the right edge while the buttons stay two
    // pixels clear of it.
    caption.right -= 2;
    DrawCaptionButtons(dc, pane->GetCaptionButtons(), caption, GetColor(COLOR_BTNTEXT),
                       kDefaultButtonSize, kDefaultButtonGap);
    // With no selected pane the band and buttons are still drawn, just without a title.
    if (CXTPDockingPane* selected = pane->GetSelected()) {
        CRect text = caption;
        text.left += 4;
        text.top += 1;
        DrawCaptionText(dc, selected->GetTitle(), text,
                        GetColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    }
}

void CXTPDockingPaneDefaultTheme::DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                                                    COLORREF glyph)
{
    CRect r = button->GetRect();
    const BOOL pressed = button->IsPressed();
    const UINT pushed = pressed ? DFCS_PUSHED : 0;
    // The system draws the close button whole, so the glyph colour has no effect on it. Any other
    // ID gets the pin.
    if (button->GetID() == kCaptionButtonClose) {
        ::DrawFrameControl(dc->m_hDC, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | pushed);
        return;
    }
    ::DrawFrameControl(dc->m_hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | pushed);
    // DFCS_ADJUSTRECT has by now shrunk r to the inside of the push button, so the pin is placed
    // within its edges. DrawDefaultPin takes no colour, so this pen must still be selected when it
    // runs.
    CXTPPenDC pen(dc->m_hDC, glyph);
    DrawDefaultPin(dc, r, (button->GetState() & kCaptionButtonStateUnpinned) != 0, pressed);
}

BOOL CXTPDockingPaneDefaultTheme::IsFrameActive(CXTPDockingPaneMiniWnd* frame) const
{
    // The frame's own flag, which its idle update sets from where the focus is.
    return m_highlightActive && frame->GetSafeHwnd() && frame->IsActive();
}

// Draws three nested one-pixel rings and returns the caption band, not the area left for content.
// The third ring is not deflated past, so the band covers its top. For rect (0, 0, 200, 100) and
// m_captionHeight 17 the band is (2, 2, 198, 22).
CRect CXTPDockingPaneDefaultTheme::DrawFrameAndCaptionBand(CDC* dc, CRect rect)
{
    dc->Draw3dRect(rect, GetColor(COLOR_BTNFACE), GetColor(0));
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, GetColor(COLOR_BTNHIGHLIGHT), GetColor(COLOR_BTNSHADOW));
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, GetColor(COLOR_BTNFACE), GetColor(COLOR_BTNFACE));
    const CRect caption(rect.left, rect.top, rect.right, rect.top + m_captionHeight + 3);
    dc->FillSolidRect(caption, GetColor(COLOR_BTNFACE));
    return caption;
}

void CXTPDockingPaneDefaultTheme::DrawFloatingFrame(CDC* dc, CXTPDockingPaneMiniWnd* frame,
                                                    CRect rect)
{
    const CRect caption = DrawFrameAndCaptionBand(dc, rect);
    // From a band of (2, 2, 198, 22) this gives (3, 4, 197, 20), 16 pixels high like the docked
    // caption.
    CRect inner(caption.left + 1, caption.top + 2, caption.right - 1, caption.bottom - 2);
    const BOOL active = IsFrameActive(frame);
    dc->FillSolidRect(inner, GetColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    inner.right -= 2;
    DrawCaptionButtons(dc, frame->GetCaptionButtons(), inner, GetColor(COLOR_BTNTEXT),
                       kDefaultButtonSize, kDefaultButtonGap);
    CRect text = inner;
    text.left += 4;
    text.top += 1;
    DrawCaptionText(dc, frame->GetSafeHwnd() ? frame->GetWindowText() : CString(), text,
                    GetColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
}

// RefreshMetrics asks through this pointer, so another function can stand in for the real check.
// Null counts as not old.
BOOL (*CXTPDockingPaneOfficeTheme::s_oldVersionProbe)() = XTPIsOldWindowsVersion;

CXTPDockingPaneOfficeTheme::CXTPDockingPaneOfficeTheme()
{
    m_autoHideTabs->SetAppearance(kTabAppearanceFlat);
    m_containerTabs->SetAppearance(kTabAppearanceVisualStudio);
    CXTPDockingPaneOfficeTheme::RefreshMetrics();
}

void CXTPDockingPaneOfficeTheme::RefreshMetrics()
{
    CXTPDockingPaneDefaultTheme::RefreshMetrics();
    m_activeCaption.SetStandardValues(GetColor(COLOR_ACTIVECAPTION),
                                      GetColor(COLOR_GRADIENTACTIVECAPTION));
    m_inactiveCaption.SetStandardValues(GetColor(COLOR_INACTIVECAPTION),
                                        ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
    m_inactiveCaptionText = GetColor(COLOR_INACTIVECAPTIONTEXT);
    // Windows 95 and NT 4.0 have no gradient caption colours, so there each caption falls back to
    // one plain colour. This must follow the calls above, whose values it replaces.
    if (s_oldVersionProbe && s_oldVersionProbe()) {
        m_activeCaption.SetStandardValue(GetColor(COLOR_ACTIVECAPTION));
        m_inactiveCaption.SetStandardValue(GetColor(COLOR_INACTIVECAPTION));
    }
}

}  // namespace XTPDockingPanePaintThemes

// Returns TRUE up to version 4.0: 4.0 is old, while 4.10 and 5.1 are not. If the version can't be
// read, the system counts as not old.
BOOL XTPIsOldWindowsVersion()
{
    OSVERSIONINFOA info{};
    // GetVersionExA fails unless the structure's size is filled in beforehand.
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExA(&info))
        return FALSE;
#pragma GCC diagnostic pop
    return info.dwMajorVersion <= 3 || (info.dwMajorVersion == 4 && info.dwMinorVersion == 0);
}

// The caller owns the returned theme. An unknown number gives the default theme rather than null.
CXTPDockingPanePaintManager* XTPCreatePaneTheme(int number)
{
    using namespace XTPDockingPanePaintThemes;
    switch (number) {
    case kPaneThemeOffice: return new CXTPDockingPaneOfficeTheme;
    case kPaneThemeGrippered: return new CXTPDockingPaneGripperedTheme;
    case kPaneThemeVisio: return new CXTPDockingPaneVisioTheme;
    case kPaneThemeOffice2003: return new CXTPDockingPaneOffice2003Theme;
    case kPaneThemeNativeXP: return new CXTPDockingPaneNativeXPTheme;
    case kPaneThemeWhidbey: return new CXTPDockingPaneWhidbeyTheme;
    case kPaneThemeShortcutBar2003: return new CXTPDockingPaneShortcutBar2003Theme;
    case kPaneThemeExplorer: return new CXTPDockingPaneExplorerTheme;
    default: return new CXTPDockingPaneDefaultTheme;
    }
}
