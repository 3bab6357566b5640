// The further pane themes: grippered, rebar-caption, the plain and gradient captions, the
// stacked-bar theme, the 2003-style and shortcut-bar themes, the visual-style theme and the
// 2005-style theme with its tab colours.
#include "toolkit/docking/CXTPDockingPaneThemes.h"

#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneCaptionButton.h"
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"
#include "toolkit/docking/CXTPDockingPaneSplitterContainer.h"
#include "toolkit/docking/CXTPDockingPaneTabbedContainer.h"
#include "toolkit/docking/CXTPTabManager.h"
#include "toolkit/docking/CXTPTabPaintManager.h"
#include "toolkit/docking/CXTPTabPaintManagerAppearanceSet.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/BlendColors.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/docking/XTPTabShapes.h"

#include <iterator>

namespace XTPDockingPanePaintThemes {

namespace xtp_pane_themes_more {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Caption-button glyph and frame colours by table index.
constexpr int kIdxButtonText = 18;
// Highlight, shadow, button text and the two caption text indices equal the Win32 COLOR_ numbers,
// so GetColor also takes COLOR_HIGHLIGHTTEXT and similar constants in the code below.
constexpr int kIdxButtonHighlight = 20;
constexpr int kIdxButtonShadow = 16;
constexpr int kIdxCaptionText = 9;
constexpr int kIdxInactiveCaptionText = 19;
// This index lies above the Win32 system colour range; the 2003-style theme replaces its colour
// through kSchemeIndices when a colour scheme runs.
constexpr int kIdxCaptionBand = 51;

// Visual-style parts and states.
constexpr int kRebarBackground = 0;
// These part and state numbers are defined by the system's visual styles for the classes opened
// below (TOOLBAR, WINDOW, EXPLORERBAR), so they can't be renumbered here.
constexpr int kToolbarButton = 1;
constexpr int kToolbarHot = 2;
constexpr int kToolbarPressed = 3;
constexpr int kWindowSmallCaption = 2;
constexpr int kWindowSmallFrameLeft = 10;
constexpr int kWindowSmallFrameRight = 11;
constexpr int kWindowSmallFrameBottom = 12;
constexpr int kExplorerBarClose = 2;
constexpr int kExplorerBarPin = 3;

// The container's or floating frame's window behind a pane object.
CWnd* OwnerWindow(CXTPDockingPaneBase* pane)
{
    // A pane object is not itself known to be a window, so this is a cross-cast at run time. It
    // gives null for an object with no window class behind it, and callers must test for that.
    return dynamic_cast<CWnd*>(pane);
}

// The top-level window owning window (the main frame, or the floating frame itself), as a
// rectangle in window's client coordinates; empty when there is none.
CRect OwningFrameRect(HWND window)
{
    // A null or already destroyed handle gives the empty rectangle, which callers read as having
    // no frame to align with.
    if (!window || !::IsWindow(window))
        return CRect();
    // GA_ROOT climbs parents but not owners, so a floating frame owned by the main window still
    // counts as its own root.
    const HWND frame = ::GetAncestor(window, GA_ROOT);
    if (!frame)
        return CRect();
    RECT r;
    ::GetWindowRect(frame, &r);
    // The window rectangle is in screen coordinates. With the frame's left edge at 100 and the
    // window's client origin at 180, the left corner becomes -80, so negative values are normal
    // here.
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ::ScreenToClient(window, &corners[0]);
    ::ScreenToClient(window, &corners[1]);
    return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

// Runs light at the top to dark at the bottom: the last argument FALSE picks the vertical
// direction, where the horizontal fills in the other themes pass TRUE.
void VerticalGradient(CDC* dc, const CRect& rect, COLORREF light, COLORREF dark)
{
    XTPDrawHelpers()->GradientFill(dc, &rect, light, dark, FALSE);
}

}  // namespace xtp_pane_themes_more

// ---- grippered ----

CXTPDockingPaneGripperedTheme::CXTPDockingPaneGripperedTheme()
{
    using namespace xtp_pane_themes_more;
    m_captionSpacing = 5;
    m_containerTabs->SetAppearance(kTabAppearancePropertyPage);
    m_autoHideTabs->SetAppearance(kTabAppearancePropertyPage);
    // Virtual calls in a constructor stop at the class being built, so the refresh is named
    // explicitly. The derived themes below that override RefreshMetrics call their own version at
    // the end of their constructors, after setting the fields it may read.
    CXTPDockingPaneDefaultTheme::RefreshMetrics();
}

// Measures with m_captionFont selected, whatever font dc held before. Grip positions are worked
// out from this width, so measuring in another font would run the grips into the title or leave a
// gap.
int CXTPDockingPaneGripperedTheme::CaptionTextWidth(CDC* dc, const CString& text)
{
    using namespace xtp_pane_themes_more;
    if (text.IsEmpty())
        return 0;
    CXTPFontDC font(dc, &m_captionFont);
    return dc->GetTextExtent(text, text.GetLength()).cx;
}

// Takes the caption by value, so the inset for the title does not shift the rectangle the caller
// goes on using for grips.
void CXTPDockingPaneGripperedTheme::DrawTitleAt(CDC* dc, const CString& title, CRect caption,
                                                int left, COLORREF colour)
{
    using namespace xtp_pane_themes_more;
    caption.left += left;
    caption.top += 1;
    // Once the buttons have used up the room, the title is dropped. With caption.left 0, an inset
    // of 4 and a right edge of 3, nothing is drawn.
    if (caption.right > caption.left)
        DrawCaptionText(dc, title, caption, colour);
}

// Shared by the button styles of the themes below, which paint their own background first and then
// call this, so that the glyph ends up on top.
void CXTPDockingPaneGripperedTheme::DrawButtonGlyph(CDC* dc, CXTPDockingPaneCaptionButton* button,
                                                    COLORREF glyph, CPoint offset)
{
    using namespace xtp_pane_themes_more;
    const CRect r = button->GetRect();
    const CPoint centre(r.CenterPoint().x + offset.x, r.CenterPoint().y + offset.y);
    // The pen guard has to live until the glyph is drawn, as the glyph calls are given no colour
    // of their own.
    CXTPPenDC pen(dc->m_hDC, glyph);
    // A button with any identifier other than close gets the pin, and its unpinned state bit picks
    // between the two pin forms.
    if (button->GetID() == kCaptionButtonClose)
        DrawCloseGlyph(dc, centre);
    else
        DrawPinGlyph(dc, centre, (button->GetState() & kCaptionButtonStateUnpinned) != 0);
}

// Paints the band and leaves the inside to the virtual DrawCaptionPart, so themes that override
// that method alone still get this geometry.
void CXTPDockingPaneGripperedTheme::DrawCaption(CDC* dc, CXTPDockingPaneTabbedContainer* pane,
                                                CRect rect)
{
    using namespace xtp_pane_themes_more;
    // With rect.top 0, a top margin of 0 and m_captionHeight 17, the caption spans rows 0 to 17
    // (bottom 18), and the band fill below reaches two rows further, to bottom 20.
    CRect caption(rect.left, rect.top + m_captionMargin.top, rect.right,
                  rect.top + m_captionHeight + 1);
    dc->FillSolidRect(CRect(rect.left, rect.top, rect.right, caption.bottom + 2),
                      GetColor(kIdxCaptionBand));
    // A container with no selected pane still gets a caption with its buttons, just with an empty
    // title.
    CXTPDockingPane* selected = pane->GetSelected();
    const CString title = selected ? selected->GetTitle() : CString();
    // The active look needs both the theme's highlight setting and an active container, so turning
    // m_highlightActive off makes captions look inactive throughout.
    DrawCaptionPart(dc, pane, caption, title, m_highlightActive && pane->IsActive());
}

void CXTPDockingPaneGripperedTheme::DrawCaptionPart(CDC* dc, CXTPDockingPaneBase* pane,
                                                    CRect& caption, const CString& title,
                                                    BOOL /*active*/)
{
    using namespace xtp_pane_themes_more;
    caption.right -= 2;
    // Buttons come before the title and bars, because both of those are limited by the right edge
    // left in caption after this call.
    DrawCaptionButtons(dc, pane->GetCaptionButtons(), caption, GetColor(kIdxButtonText), 14, 2);
    DrawTitleAt(dc, title, caption, 4, GetColor(kIdxButtonText));
    // Two raised bars from after the title to the buttons.
    const int x = title.IsEmpty() ? caption.left + 4
                                  : caption.left + CaptionTextWidth(dc, title) + 8;
    // With caption.left 0 and a title 60 pixels wide, the bars start at 68. If the buttons leave
    // caption.right at 150, they end at 148. When the title leaves no room, the bars are omitted.
    const int end = caption.right - 2;
    if (x >= end)
        return;
    // For a caption from 0 to 18 the middle is 9, so the three-pixel bars start at rows 6 and 10
    // and leave row 9 free between them.
    const int middle = (caption.top + caption.bottom) / 2;
    for (int top : {middle - 3, middle + 1})
        dc->Draw3dRect(CRect(x, top, end, top + 3), GetColor(kIdxButtonHighlight),
                       GetColor(kIdxButtonShadow));
}

void CXTPDockingPaneGripperedTheme::DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                                                      COLORREF glyph)
{
    using namespace xtp_pane_themes_more;
    const CRect r = button->GetRect();
    CPoint offset(0, 0);
    // Pressed is tested before hot, since a button under the mouse can be both and must then look
    // sunken.
    if (button->IsPressed()) {
        // The same two colours as the hot border but swapped: dark at the top left looks sunken,
        // light there looks raised.
        dc->Draw3dRect(r, GetColor(kIdxButtonText), GetColor(kIdxButtonHighlight));
        // Moving the glyph one pixel right and down makes it follow the sunken border.
        offset = CPoint(1, 1);
    } else if (button->IsHot()) {
        dc->Draw3dRect(r, GetColor(kIdxButtonHighlight), GetColor(kIdxButtonText));
    }
    DrawButtonGlyph(dc, button, glyph, offset);
}

// Draws the frames, then runs the same DrawCaptionPart as a docked caption with the frame as the
// pane, so a theme overriding that method changes both kinds of caption.
void CXTPDockingPaneGripperedTheme::DrawFloatingFrame(CDC* dc, CXTPDockingPaneMiniWnd* frame,
                                                      CRect rect)
{
    using namespace xtp_pane_themes_more;
    const CRect band = DrawFrameAndCaptionBand(dc, rect);
    // The inset of one pixel at the sides and two at top and bottom keeps the caption's own
    // drawing off the edges of the band.
    CRect inner(band.left + 1, band.top + 2, band.right - 1, band.bottom - 2);
    // The window text is read only when the frame has a window; before creation or after
    // destruction the title is empty.
    DrawCaptionPart(dc, frame, inner, frame->GetSafeHwnd() ? frame->GetWindowText() : CString(),
                    IsFrameActive(frame));
}

// ---- plain and gradient captions ----

void CXTPDockingPaneOfficeTheme::DrawCaptionPart(CDC* dc, CXTPDockingPaneBase* pane, CRect& caption,
                                                 const CString& title, BOOL active)
{
    using namespace xtp_pane_themes_more;
    // The glyph colour is chosen apart from the title colour: an inactive gradient caption may use
    // m_inactiveCaptionText for its title while its glyphs stay in the button text colour.
    const COLORREF glyph = GetColor(active ? COLOR_HIGHLIGHTTEXT : kIdxButtonText);
    COLORREF text;
    if (m_gradientCaption) {
        const CXTPGradientColor& pair = active ? m_activeCaption : m_inactiveCaption;
        // The last argument TRUE makes the gradient run from left to right.
        XTPDrawHelpers()->GradientFill(dc, &caption, pair.GetLight(), pair.GetDark(), TRUE);
        text = active ? GetColor(COLOR_HIGHLIGHTTEXT) : m_inactiveCaptionText;
    } else {
        if (active) {
            dc->FillSolidRect(caption, GetColor(COLOR_ACTIVECAPTION));
        } else {
            // An outline without its corner pixels.
            const COLORREF outline = GetColor(52);
            const CRect& k = caption;
            // For a caption 100 wide and 18 high at the origin, the top edge covers x 1 to 98 and
            // the left edge y 1 to 16. Pixel (0, 0) and the other corners keep the band colour,
            // which rounds the outline.
            dc->FillSolidRect(k.left + 1, k.top, k.Width() - 2, 1, outline);
            dc->FillSolidRect(k.left, k.top + 1, 1, k.Height() - 2, outline);
            dc->FillSolidRect(k.left + 1, k.bottom - 1, k.Width() - 2, 1, outline);
            dc->FillSolidRect(k.right - 1, k.top + 1, 1, k.Height() - 2, outline);
        }
        text = GetColor(active ? COLOR_HIGHLIGHTTEXT : kIdxButtonText);
    }
    // The right edge moves in after the background is painted; doing it earlier would leave a
    // two-pixel strip without caption colour.
    caption.right -= 2;
    DrawCaptionButtons(dc, pane->GetCaptionButtons(), caption, glyph, 14, 2);
    DrawTitleAt(dc, title, caption, 4, text);
}

// ---- rebar-caption ----

CXTPDockingPaneExplorerTheme::CXTPDockingPaneExplorerTheme()
{
    using namespace xtp_pane_themes_more;
    m_captionSpacing = 9;
    m_boldCaption = FALSE;
    m_captionMargin.SetRect(0, 0, 0, 0);
    // The base constructor has refreshed only the base metrics, so this call is what opens the
    // theme handles and picks the tab look for the first time.
    CXTPDockingPaneExplorerTheme::RefreshMetrics();
}

// Chooses between the themed and the plain tab look on each refresh, so a change of visual styles
// takes effect once the metrics are refreshed.
void CXTPDockingPaneExplorerTheme::RefreshMetrics()
{
    using namespace xtp_pane_themes_more;
    CXTPDockingPaneGripperedTheme::RefreshMetrics();
    // Both handles are opened without a window and then tested through IsAppThemeReady, so the
    // drawing methods can fall back when no visual style runs.
    m_rebarTheme.OpenThemeData(nullptr, L"REBAR");
    m_toolbarTheme.OpenThemeData(nullptr, L"TOOLBAR");
    const BOOL themed = m_rebarTheme.IsAppThemeReady();
    for (CXTPTabPaintManager* tabs : {m_containerTabs, m_autoHideTabs}) {
        if (themed) {
            tabs->SetAppearance(kTabAppearancePropertyPage);
            tabs->SetColor(kTabColorSetWinXP);
        }
        tabs->m_hotTracking = themed;
    }
    // Without visual styles the two tab strips get different appearances, whereas the themed
    // branch gives both the same one.
    if (!themed) {
        m_autoHideTabs->SetAppearance(kTabAppearanceFlat);
        m_containerTabs->SetAppearance(kTabAppearanceVisualStudio);
    }
}

void CXTPDockingPaneExplorerTheme::DrawCaptionPart(CDC* dc, CXTPDockingPaneBase* pane,
                                                   CRect& caption, const CString& title,
                                                   BOOL /*active*/)
{
    using namespace xtp_pane_themes_more;
    if (m_rebarTheme.IsAppThemeReady()) {
        // The rebar behind the whole frame shows through the caption.
        CWnd* owner = OwnerWindow(pane);
        // The background is laid out over the whole frame and clipped to the caption, so
        // neighbouring captions show matching slices of one picture. A pane 300 pixels inside a
        // frame 1200 wide gives a rectangle from -300 to 900.
        CRect behind = OwningFrameRect(owner ? owner->GetSafeHwnd() : nullptr);
        // With no frame to align to, the background is fitted to the caption itself rather than
        // drawn into an empty rectangle.
        if (behind.IsRectEmpty())
            behind = caption;
        m_rebarTheme.DrawThemeBackground(dc->m_hDC, kRebarBackground, 0, &behind, &caption);
    }
    DrawCaptionButtons(dc, pane->GetCaptionButtons(), caption, GetColor(kIdxButtonText), 16, 2);
    DrawTitleAt(dc, title, caption, 4, GetColor(kIdxButtonText));
}

void CXTPDockingPaneExplorerTheme::DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                                                     COLORREF glyph)
{
    using namespace xtp_pane_themes_more;
    // Without the toolbar theme the button falls back to the raised and sunken borders of the
    // grippered look.
    if (!m_toolbarTheme.IsAppThemeReady()) {
        CXTPDockingPaneGripperedTheme::DrawCaptionButton(dc, button, glyph);
        return;
    }
    const CRect r = button->GetRect();
    // Pressed wins over hot. A button in neither state gets no background, so the caption behind
    // it shows through.
    if (button->IsPressed())
        m_toolbarTheme.DrawThemeBackground(dc->m_hDC, kToolbarButton, kToolbarPressed, &r, nullptr);
    else if (button->IsHot())
        m_toolbarTheme.DrawThemeBackground(dc->m_hDC, kToolbarButton, kToolbarHot, &r, nullptr);
    // The glyph is not shifted for a pressed button here, because the themed background already
    // shows the state.
    DrawButtonGlyph(dc, button, glyph);
}

// ---- stacked-bar ----

CXTPDockingPaneVisioTheme::CXTPDockingPaneVisioTheme()
{
    using namespace xtp_pane_themes_more;
    m_captionSpacing = 2;
    m_containerTabs->SetAppearance(kTabAppearanceVisio);
    m_containerTabs->SetPosition(kTabPositionTop);
    m_autoHideTabs->SetAppearance(kTabAppearanceFlat);
    CXTPDockingPaneVisioTheme::RefreshMetrics();
}

// Goes straight to the paint manager's refresh and passes over the Office one. The drawing methods
// of this theme take their colours from the table and not from the caption gradient fields.
void CXTPDockingPaneVisioTheme::RefreshMetrics()
{
    using namespace xtp_pane_themes_more;
    CXTPDockingPanePaintManager::RefreshMetrics();
}

// Fills the whole pane first and lets the caption draw on that fill, since DrawCaption in this
// theme paints no background of its own.
void CXTPDockingPaneVisioTheme::DrawPane(CDC* dc, CXTPDockingPaneTabbedContainer* pane, CRect rect)
{
    using namespace xtp_pane_themes_more;
    const BOOL active = m_highlightActive && pane->IsActive();
    // Keeps the full pane rectangle, because rect shrinks to the content area below and the corner
    // pixels are placed on the outer edge.
    const CRect whole = rect;
    dc->FillSolidRect(rect, GetColor(active ? 31 : 30));
    dc->SetBkMode(TRANSPARENT);
    const BOOL caption = pane->IsCaptionVisible() && m_showCaption;
    if (caption) {
        dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, GetColor(kIdxCaptionBand));
        DrawCaption(dc, pane, rect);
    }
    AdjustCaptionRect(pane, rect);
    if (pane->IsTabsVisible()) {
        m_containerTabs->DrawTabControl(pane, dc, rect);
    } else if (m_containerTabs->m_clientFrame != kTabClientFrameNone) {
        CRect frame = rect;
        // AdjustCaptionRect has already taken one pixel off each side in this same case, so
        // growing by one puts the frame just outside the content.
        frame.InflateRect(1, 1);
        dc->FrameSolidRect(frame, m_containerTabs->GetColorSet()->FrameBorder);
    }
    // With a caption the top row is already in the band colour, so the upper corners move one row
    // down; painted in the same colour, the four pixels make the pane look rounded. They come last
    // so that nothing drawn above covers them.
    const int top = caption ? whole.top + 1 : whole.top;
    for (const POINT& p : {POINT{whole.left, top}, POINT{whole.right - 1, top},
                           POINT{whole.left, whole.bottom - 1}, POINT{whole.right - 1, whole.bottom - 1}})
        SetPixelIndex(dc, p.x, p.y, kIdxCaptionBand);
}

// Leaves the coloured border that DrawPane's fill shows around the content. If the base call gives
// (0, 20, 200, 300) under a visible caption, the result is (3, 20, 197, 297).
void CXTPDockingPaneVisioTheme::AdjustCaptionRect(const CXTPDockingPaneTabbedContainer* pane,
                                                  CRect& rect)
{
    using namespace xtp_pane_themes_more;
    CXTPDockingPaneOfficeTheme::AdjustCaptionRect(pane, rect);
    rect.left += 3;
    rect.right -= 3;
    rect.bottom -= 3;
    // A visible caption already separates the content from the top edge, so the upper border is
    // added only without one.
    if (!(pane->IsCaptionVisible() && m_showCaption))
        rect.top += 3;
    // This condition must match the one in DrawPane that draws the client frame; otherwise the
    // frame would cover content or leave a one-pixel gap. The example above becomes (4, 21, 196,
    // 296).
    if (!pane->IsTabsVisible() && m_containerTabs->m_clientFrame != kTabClientFrameNone)
        rect.DeflateRect(1, 1);
}

void CXTPDockingPaneVisioTheme::DrawGripLines(CDC* dc, const CRect& caption, int x, int end,
                                              BOOL active)
{
    using namespace xtp_pane_themes_more;
    // A caption from 2 to 20 has its middle at 11, which puts the lines at rows 8, 10, 12 and 14
    // with one free row between them. The span from x to end is drawn as given, so callers test
    // for room first.
    const int middle = (caption.top + caption.bottom) / 2;
    for (int dy : {-3, -1, 1, 3})
        Line(dc, x, middle + dy, end, middle + dy, active ? kIdxButtonText : 38);
}

void CXTPDockingPaneVisioTheme::DrawCaption(CDC* dc, CXTPDockingPaneTabbedContainer* pane,
                                            CRect rect)
{
    using namespace xtp_pane_themes_more;
    CRect caption(rect.left, rect.top + 2, rect.right - 1, rect.top + m_captionHeight + 3);
    const BOOL active = m_highlightActive && pane->IsActive();
    // Black is the glyph colour for an idle button; DrawCaptionButton replaces it when the button
    // is hot or pressed.
    DrawCaptionButtons(dc, pane->GetCaptionButtons(), caption, kBlack, 16, 0);
    CXTPDockingPane* selected = pane->GetSelected();
    const CString title = selected ? selected->GetTitle() : CString();
    // The title gets a copy with a narrower right edge, so this margin does not shift the end of
    // the grip lines.
    CRect text = caption;
    text.right -= 2;
    DrawTitleAt(dc, title, text, 4, GetColor(kIdxButtonText));
    const int x = title.IsEmpty() ? caption.left + 4
                                  : caption.left + CaptionTextWidth(dc, title) + 14;
    // With caption.left 0 and a title 60 wide, x is 74. The lines need a right edge of at least
    // 79, which gives a one-pixel span from 74 to 75; at 120 they run from 74 to 116.
    if (caption.right >= x + 5)
        DrawGripLines(dc, caption, x, caption.right - 4, active);
}

void CXTPDockingPaneVisioTheme::DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                                                  COLORREF glyph)
{
    using namespace xtp_pane_themes_more;
    const CRect r = button->GetRect();
    // Pressed goes before hot, so a button that is both gets the pressed face. Each state replaces
    // the glyph colour along with the background, and an idle button keeps the caller's glyph.
    if (button->IsPressed()) {
        FillFramed(dc, r, 33, 32);
        glyph = GetColor(47);
    } else if (button->IsHot()) {
        FillFramed(dc, r, 31, 32);
        glyph = GetColor(45);
    }
    DrawButtonGlyph(dc, button, glyph);
}

void CXTPDockingPaneVisioTheme::DrawFloatingFrame(CDC* dc, CXTPDockingPaneMiniWnd* frame,
                                                  CRect rect)
{
    using namespace xtp_pane_themes_more;
    const BOOL active = IsFrameActive(frame);
    const COLORREF a = GetColor(active ? 31 : 30);
    dc->Draw3dRect(rect, a, kBlack);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, GetColor(kIdxButtonHighlight), GetColor(kIdxButtonShadow));
    rect.DeflateRect(1, 1);
    // This third ring has the same colour as the caption fill. The rectangle is not shrunk after
    // it, so the caption starts on the ring and merges with it.
    dc->FrameSolidRect(rect, a);
    CRect caption(rect.left, rect.top, rect.right, rect.top + m_captionHeight + 3);
    dc->FillSolidRect(caption, a);
    caption.right -= 2;
    DrawCaptionButtons(dc, frame->GetCaptionButtons(), caption, GetColor(kIdxButtonText), 16, 0);
    // The frame's own window text is the title here, where a docked container shows the title of
    // its selected pane.
    const CString title = frame->GetSafeHwnd() ? frame->GetWindowText() : CString();
    CRect text = caption;
    text.right -= 2;
    DrawTitleAt(dc, title, text, 4, GetColor(kIdxButtonText));
    const int x = caption.left + 4 + CaptionTextWidth(dc, title) + 14;
    if (caption.right - 4 > x)
        DrawGripLines(dc, caption, x, caption.right - 4, active);
}

// ---- 2003-style ----

namespace xtp_pane_themes_more {

// One row for each supported colour scheme, used by the 2003-style theme for captions that are not
// active.
struct SchemeCaptionRow {
    COLORREF inactiveLight, inactiveDark, band;
};
// Rows run blue, olive, silver, because RefreshMetrics picks one by the scheme number less
// xtpSystemThemeBlue. A new scheme needs its row at the matching place here and in kSchemeColors.
constexpr SchemeCaptionRow kSchemeCaptions[3] = {
    {RGB(221, 236, 254), RGB(129, 169, 226), RGB(216, 231, 252)},
    {RGB(244, 247, 222), RGB(183, 198, 145), RGB(226, 231, 191)},
    {RGB(243, 244, 250), RGB(153, 151, 181), RGB(223, 223, 234)},
};
// Indices the schemes set, and their colours for blue, olive and silver.
constexpr int kSchemeIndices[] = {38, 39, 40, 41, 43, 31, 32, 37, 50, 33, 36, 30, 47, 51};
// Column n belongs to entry n of kSchemeIndices, so both lists must change together. For blue,
// index 43, the floating frame's border, becomes RGB(0, 45, 150). A row that is too long fails to
// compile, but one that is too short is filled up with black.
constexpr COLORREF kSchemeColors[3][std::size(kSchemeIndices)] = {
    {RGB(39, 65, 118), RGB(106, 140, 203), RGB(109, 150, 208), RGB(246, 246, 246), RGB(0, 45, 150),
     RGB(255, 238, 194), RGB(0, 0, 128), RGB(0, 0, 128), RGB(0, 0, 128), RGB(254, 128, 62),
     RGB(255, 192, 111), RGB(158, 190, 245), RGB(0, 0, 0), RGB(216, 231, 252)},
    {RGB(81, 94, 51), RGB(96, 128, 88), RGB(159, 174, 122), RGB(244, 244, 238), RGB(117, 141, 94),
     RGB(255, 238, 194), RGB(63, 93, 56), RGB(63, 93, 56), RGB(63, 93, 56), RGB(254, 128, 62),
     RGB(255, 192, 111), RGB(217, 217, 167), RGB(0, 0, 0), RGB(226, 231, 191)},
    {RGB(84, 84, 117), RGB(110, 109, 143), RGB(168, 167, 190), RGB(253, 250, 255),
     RGB(124, 124, 148), RGB(255, 238, 194), RGB(75, 75, 111), RGB(75, 75, 111), RGB(75, 75, 111),
     RGB(254, 128, 62), RGB(255, 192, 111), RGB(215, 215, 229), RGB(0, 0, 0), RGB(223, 223, 234)},
};

void SetUpTabs2003(CXTPTabPaintManager* tabs)
{
    tabs->SetAppearance(kTabAppearancePropertyPageFlat);
    tabs->SetColor(kTabColorSetOffice2003);
    tabs->m_hotTracking = TRUE;
}

}  // namespace xtp_pane_themes_more

CXTPDockingPaneOffice2003Theme::CXTPDockingPaneOffice2003Theme()
{
    using namespace xtp_pane_themes_more;
    m_captionSpacing = 7;
    // These two switches are set before the refresh and are read when drawing; the shortcut-bar
    // theme turns both off after this constructor has run.
    m_gripperDots = 1;
    m_roundedCaption = 1;
    SetUpTabs2003(m_containerTabs);
    SetUpTabs2003(m_autoHideTabs);
    CXTPDockingPaneOffice2003Theme::RefreshMetrics();
}

// Sets the plain system look first and overrides it only for a known scheme, so values from an
// earlier scheme don't stay behind after a switch to another.
void CXTPDockingPaneOffice2003Theme::RefreshMetrics()
{
    using namespace xtp_pane_themes_more;
    CXTPDockingPaneOfficeTheme::RefreshMetrics();
    m_inactiveLight = CXTPColorManager::MixColors(GetColor(COLOR_BTNFACE), GetColor(COLOR_WINDOW), 205);
    m_inactiveDark = GetColor(COLOR_BTNFACE);
    // Both ends are equal, so without a scheme the active caption is filled with one flat colour
    // through the same gradient call.
    m_activeLight = m_activeDark = GetColor(36);
    m_inactiveText = m_activeText = GetColor(kIdxButtonText);
    m_schemeColors = 0;
    const int scheme = GetCurrentSystemTheme();
    // Any other scheme number stops here with m_schemeColors 0, which also keeps the row lookup
    // below within its three entries.
    if (scheme < xtpSystemThemeBlue || scheme > xtpSystemThemeSilver)
        return;
    const SchemeCaptionRow& row = kSchemeCaptions[scheme - xtpSystemThemeBlue];
    m_inactiveLight = row.inactiveLight;
    m_inactiveDark = row.inactiveDark;
    // The scheme colours go in after the base refresh and change the table for other users of
    // these indices too, such as the gripper dots and the floating border.
    SetColors(static_cast<int>(std::size(kSchemeIndices)), kSchemeIndices,
              kSchemeColors[scheme - xtpSystemThemeBlue]);
    m_schemeColors = 1;
    // The active caption colours are the same for all three schemes; only the inactive ones come
    // from the row.
    m_activeLight = RGB(255, 213, 140);
    m_activeDark = RGB(255, 166, 76);
}

void CXTPDockingPaneOffice2003Theme::DrawCaption(CDC* dc, CXTPDockingPaneTabbedContainer* pane,
                                                 CRect rect)
{
    using namespace xtp_pane_themes_more;
    CRect caption(rect.left, rect.top, rect.right, rect.top + m_captionHeight + 3);
    const BOOL active = m_highlightActive && pane->IsActive();
    const COLORREF text = active ? m_activeText : m_inactiveText;
    {
        // Excluding the corners changes the clip region of dc. The guard restores it at the end of
        // this block, so the buttons and title are not clipped by it.
        ScopedSaveDC saved(dc->m_hDC);
        CRect area = caption;
        if (m_roundedCaption) {
            // The band colour is laid down first, because the corners and the top row left out of
            // the gradient must show it.
            dc->FillSolidRect(caption, GetColor(kIdxCaptionBand));
            area.top += 1;
            CXTPDrawHelpers::ExcludeCorners(dc, area);
        }
        VerticalGradient(dc, area, active ? m_activeLight : m_inactiveLight,
                         active ? m_activeDark : m_inactiveDark);
    }
    // Square captions get an edge on the left, top and right; the bottom stays open.
    if (!m_roundedCaption) {
        const COLORREF edge = GetColor(54);
        dc->FillSolidRect(caption.left, caption.top, 1, caption.Height(), edge);
        dc->FillSolidRect(caption.left, caption.top, caption.Width(), 1, edge);
        dc->FillSolidRect(caption.right - 1, caption.top, 1, caption.Height(), edge);
    }
    caption.right -= 4;
    DrawCaptionButtons(dc, pane->GetCaptionButtons(), caption, text, 16, 0);
    if (m_gripperDots && caption.left + 7 < caption.right) {
        const int height = caption.Height() - 3;
        if (height > 5)
            for (int y = 8; y - 3 < height; y += 4) {
                // The light square goes first and the dark one over it, one pixel up and to the
                // left, which leaves a light rim at the lower right of each dot.
                dc->FillSolidRect(6, y - 2, 2, 2, GetColor(kIdxButtonHighlight));
                dc->FillSolidRect(5, y - 3, 2, 2, GetColor(38));
            }
        // Moves the title past the dots. Without dots, or with too little room for them, it starts
        // at the caption's own left edge.
        caption.left += 8;
    }
    CRect title = caption;
    title.right -= 2;
    CXTPDockingPane* selected = pane->GetSelected();
    DrawTitleAt(dc, selected ? selected->GetTitle() : CString(), title, 6, text);
}

// Leaves glyph as it came for an idle button, so the caller's colour holds unless a face is
// painted.
void CXTPDockingPaneOffice2003Theme::DrawCaptionButtonBackground(
    CDC* dc, CXTPDockingPaneCaptionButton* button, COLORREF& glyph)
{
    using namespace xtp_pane_themes_more;
    const CRect r = button->GetRect();
    if (button->IsHot()) {
        if (m_schemeColors) {
            VerticalGradient(dc, r, RGB(255, 242, 200), RGB(255, 212, 151));
            dc->FrameSolidRect(r, GetColor(32));
            glyph = kBlack;
        } else {
            FillFramed(dc, r, 31, 32);
            glyph = GetColor(45);
        }
    }
    // Deliberately not an else branch: a button that is hot and pressed gets the hot face first,
    // and then the pressed face and glyph colour replace it.
    if (button->IsPressed()) {
        if (m_schemeColors) {
            VerticalGradient(dc, r, RGB(254, 142, 75), RGB(255, 207, 139));
            dc->FrameSolidRect(r, GetColor(32));
            glyph = kBlack;
        } else {
            FillFramed(dc, r, 33, 32);
            glyph = GetColor(47);
        }
    }
}

void CXTPDockingPaneOffice2003Theme::DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                                                       COLORREF glyph)
{
    using namespace xtp_pane_themes_more;
    // This call may change glyph through its reference, so it has to come before the glyph is
    // drawn, for its colour as well as for the order of painting.
    DrawCaptionButtonBackground(dc, button, glyph);
    DrawButtonGlyph(dc, button, glyph);
}

void CXTPDockingPaneOffice2003Theme::DrawFloatingFrame(CDC* dc, CXTPDockingPaneMiniWnd* frame,
                                                       CRect rect)
{
    using namespace xtp_pane_themes_more;
    const COLORREF border = GetColor(43);
    dc->FrameSolidRect(rect, border);
    rect.DeflateRect(1, 1);
    dc->FrameSolidRect(rect, border);
    rect.DeflateRect(1, 1);
    dc->FrameSolidRect(rect, border);
    {
        // The innermost frame again in the inactive dark colour, its corners staying.
        ScopedSaveDC saved(dc->m_hDC);
        CXTPDrawHelpers::ExcludeCorners(dc, rect);
        dc->FrameSolidRect(rect, m_inactiveDark);
    }
    const BOOL active = IsFrameActive(frame);
    // The rectangle was not shrunk after the third frame, so the caption covers the top of that
    // frame and begins at its outer edge.
    CRect caption(rect.left, rect.top, rect.right, rect.top + m_captionHeight + 3);
    {
        // The gradient is built off screen to avoid flicker. The block ends the buffer before the
        // title and buttons are drawn on dc, since its copy would otherwise land on top of them.
        CXTPBufferDC buffer(dc->m_hDC, caption);
        VerticalGradient(&buffer, caption, active ? m_activeLight : m_inactiveLight,
                         active ? m_activeDark : m_inactiveDark);
    }
    dc->SetPixelV(caption.left, caption.bottom, m_inactiveDark);
    dc->SetPixelV(caption.right - 1, caption.bottom, m_inactiveDark);
    const COLORREF text = active ? m_activeText : m_inactiveText;
    caption.left += 1;
    caption.right -= 5;
    DrawCaptionButtons(dc, frame->GetCaptionButtons(), caption, text, 16, 0);
    if (m_gripperDots && caption.left + 7 < caption.right) {
        // Dots come every four pixels: with m_captionHeight 17, y takes the values 5, 9 and 13,
        // which gives three of them.
        for (int y = 5; y < m_captionHeight - 3; y += 4) {
            dc->FillSolidRect(caption.left + 6, y + 1, 2, 2, GetColor(kIdxButtonHighlight));
            dc->FillSolidRect(caption.left + 5, y, 2, 2, GetColor(38));
        }
        caption.left += 8;
    }
    CRect title = caption;
    title.right -= 2;
    DrawTitleAt(dc, frame->GetSafeHwnd() ? frame->GetWindowText() : CString(), title, 6, text);
}

// ---- 2003-style shortcut bar ----

CXTPDockingPaneShortcutBar2003Theme::CXTPDockingPaneShortcutBar2003Theme()
{
    using namespace xtp_pane_themes_more;
    m_captionSpacing = 3;
    m_gripperDots = 0;
    m_roundedCaption = 0;
    // The base constructor has already run its own refresh, so this one is needed to put in the
    // caption font and the colours of this theme.
    CXTPDockingPaneShortcutBar2003Theme::RefreshMetrics();
}

void CXTPDockingPaneShortcutBar2003Theme::RefreshMetrics()
{
    using namespace xtp_pane_themes_more;
    CXTPDockingPaneOffice2003Theme::RefreshMetrics();
    // The font is replaced only while the theme still follows the system's; a font set by the
    // application is left as it is.
    if (m_useSystemCaptionFont) {
        // The system's icon font supplies the remaining fields, such as the character set. If the
        // call fails, those stay zero and the three values set below still apply.
        LOGFONTA font{};
        ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(font), &font, 0);
        lstrcpyA(font.lfFaceName, "Arial");
        font.lfWeight = FW_BOLD;
        // A positive height asks for a cell 20 units high, internal leading included, where a
        // negative one would give the character height.
        font.lfHeight = 20;
        // Not the system's any more, so later refreshes keep it.
        SetCaptionFont(&font, FALSE);
    }
    // Must follow the base refresh, which sets both m_schemeColors and the inactive colours
    // replaced here. The active colours of the base stay in use.
    if (m_schemeColors) {
        const CXTPGradientColor& first = CXTPColorManager::Instance()->m_gradients[0];
        m_inactiveLight = first.GetLight();
        m_inactiveDark = first.GetDark();
        m_inactiveText = kWhite;
    } else {
        // Without a scheme the caption is built from the button shadow colour in place of the base
        // theme's button face.
        m_inactiveLight = CXTPColorManager::MixColors(GetColor(COLOR_BTNSHADOW), GetColor(COLOR_WINDOW), 205);
        m_inactiveDark = GetColor(COLOR_BTNSHADOW);
    }
}

// ---- visual styles ----

CXTPDockingPaneNativeXPTheme::CXTPDockingPaneNativeXPTheme()
{
    using namespace xtp_pane_themes_more;
    m_captionSpacing = 7;
    // Used by the fallback: when no visual style runs, the inherited DrawCaptionPart paints
    // gradient captions.
    m_gradientCaption = TRUE;
    for (CXTPTabPaintManager* tabs : {m_containerTabs, m_autoHideTabs}) {
        tabs->SetAppearance(kTabAppearancePropertyPage);
        tabs->SetColor(kTabColorSetWinXP);
        tabs->m_hotTracking = TRUE;
    }
    CXTPDockingPaneNativeXPTheme::RefreshMetrics();
}

void CXTPDockingPaneNativeXPTheme::RefreshMetrics()
{
    using namespace xtp_pane_themes_more;
    CXTPDockingPaneOfficeTheme::RefreshMetrics();
    m_windowTheme.OpenThemeData(nullptr, L"WINDOW");
    m_explorerBarTheme.OpenThemeData(nullptr, L"EXPLORERBAR");
}

void CXTPDockingPaneNativeXPTheme::DrawCaption(CDC* dc, CXTPDockingPaneTabbedContainer* pane,
                                               CRect rect)
{
    using namespace xtp_pane_themes_more;
    // The fallback runs the inherited band drawing, which comes back through the virtual
    // DrawCaptionPart to the gradient caption.
    if (!m_windowTheme.IsAppThemeReady()) {
        CXTPDockingPaneOfficeTheme::DrawCaption(dc, pane, rect);
        return;
    }
    const BOOL active = m_highlightActive && pane->IsActive();
    CRect caption(0, 0, rect.right, m_captionHeight + 1);
    // The states of the small caption part are 1 for active and 2 for inactive.
    m_windowTheme.DrawThemeBackground(dc->m_hDC, kWindowSmallCaption, active ? 1 : 2, &caption,
                                      nullptr);
    caption.right -= 2;
    const COLORREF text = GetColor(active ? kIdxCaptionText : kIdxInactiveCaptionText);
    DrawCaptionButtons(dc, pane->GetCaptionButtons(), caption, text, 16, 3);
    CXTPDockingPane* selected = pane->GetSelected();
    DrawTitleAt(dc, selected ? selected->GetTitle() : CString(), caption, 4, text);
}

void CXTPDockingPaneNativeXPTheme::DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                                                     COLORREF glyph)
{
    using namespace xtp_pane_themes_more;
    const int id = button->GetID();
    // The explorer bar offers a part for the close and the pin button only; other buttons, and all
    // of them without the theme, get the drawn borders and glyphs.
    if (!m_explorerBarTheme.IsAppThemeReady() ||
        (id != kCaptionButtonClose && id != kCaptionButtonAutoHide)) {
        CXTPDockingPaneGripperedTheme::DrawCaptionButton(dc, button, glyph);
        return;
    }
    // A button whose owner is neither a container nor a floating frame counts as lying on an
    // active caption.
    BOOL active = TRUE;
    if (auto* container = dynamic_cast<CXTPDockingPaneTabbedContainer*>(button->GetOwner()))
        active = m_highlightActive && container->IsActive();
    else if (auto* frame = dynamic_cast<CXTPDockingPaneMiniWnd*>(button->GetOwner()))
        active = IsFrameActive(frame);
    const CRect r = button->GetRect();
    if (id == kCaptionButtonClose) {
        // An active caption shows its close button in state 2 even without the mouse over it, 3
        // while pressed; an inactive caption gives 1 in either case.
        const int state = !active ? 1 : button->IsPressed() ? 3 : 2;
        m_explorerBarTheme.DrawThemeBackground(dc->m_hDC, kExplorerBarClose, state, &r, nullptr);
        return;
    }
    int state = !active ? 1 : button->IsPressed() ? 3 : button->IsHot() ? 2 : 1;
    // States 4 to 6 repeat 1 to 3 for the unpinned form, so a hot, unpinned button on an active
    // caption gets 2 + 3 = 5.
    if (button->GetState() & kCaptionButtonStateUnpinned)
        state += 3;
    m_explorerBarTheme.DrawThemeBackground(dc->m_hDC, kExplorerBarPin, state, &r, nullptr);
}

void CXTPDockingPaneNativeXPTheme::DrawFloatingFrame(CDC* dc, CXTPDockingPaneMiniWnd* frame,
                                                     CRect rect)
{
    using namespace xtp_pane_themes_more;
    if (!m_windowTheme.IsAppThemeReady()) {
        CXTPDockingPaneGripperedTheme::DrawFloatingFrame(dc, frame, rect);
        return;
    }
    const BOOL active = IsFrameActive(frame);
    const int state = active ? 1 : 2;
    const CRect left(rect.left, rect.top, rect.left + 3, rect.bottom);
    const CRect right(rect.right - 3, rect.top, rect.right, rect.bottom);
    const CRect bottom(rect.left, rect.bottom - 3, rect.right, rect.bottom);
    // With rect.top 0 and m_captionHeight 17 the caption is 22 rows high. It is drawn after the
    // side strips because it spans the full width and covers their upper ends.
    CRect caption(rect.left, rect.top, rect.right, rect.top + m_captionHeight + 5);
    m_windowTheme.DrawThemeBackground(dc->m_hDC, kWindowSmallFrameLeft, state, &left, nullptr);
    m_windowTheme.DrawThemeBackground(dc->m_hDC, kWindowSmallFrameRight, state, &right, nullptr);
    m_windowTheme.DrawThemeBackground(dc->m_hDC, kWindowSmallFrameBottom, state, &bottom, nullptr);
    m_windowTheme.DrawThemeBackground(dc->m_hDC, kWindowSmallCaption, state, &caption, nullptr);
    const COLORREF text = GetColor(active ? kIdxCaptionText : kIdxInactiveCaptionText);
    // Three pixels on the left clear the side strip; the five on the right are that strip and two
    // pixels of margin before the buttons.
    caption.left += 3;
    caption.right -= 5;
    DrawCaptionButtons(dc, frame->GetCaptionButtons(), caption, text, 16, 3);
    DrawTitleAt(dc, frame->GetSafeHwnd() ? frame->GetWindowText() : CString(), caption, 4, text);
}

// ---- 2005-style ----

namespace xtp_pane_themes_more {

void SetUpTabs2005(CXTPTabPaintManager* tabs, BOOL containerSet)
{
    tabs->m_disableLunaColors = TRUE;
    tabs->SetAppearance(kTabAppearancePropertyPageFlat);
    // The appearance object is fetched after SetAppearance, which chooses it. The cast skips the
    // setting if the manager holds a different kind of object.
    if (auto* flat = dynamic_cast<CXTPTabPaintManager::CAppearanceSetPropertyPageFlat*>(
            tabs->GetAppearanceSet()))
        flat->m_rectangularFrame = FALSE;
    // Each tab manager gets a colour set of its own, because the containerSet flag differs between
    // the container tabs and the auto-hide tabs.
    tabs->SetColorSet(new CXTPDockingPaneWhidbeyTheme::CColorSetWhidbey(containerSet));
    tabs->m_hotTracking = FALSE;
}

}  // namespace xtp_pane_themes_more

CXTPDockingPaneWhidbeyTheme::CXTPDockingPaneWhidbeyTheme()
{
    using namespace xtp_pane_themes_more;
    m_captionSpacing = 5;
    m_gradientCaption = TRUE;
    m_boldCaption = FALSE;
    m_captionMargin.SetRect(0, 0, 0, 0);
    m_systemTheme = 0;
    SetUpTabs2005(m_containerTabs, TRUE);
    m_containerTabs->m_clientFrame = kTabClientFrameNone;
    SetUpTabs2005(m_autoHideTabs, FALSE);
    m_autoHideTabs->SetLayout(kTabLayoutContent);
    CXTPDockingPaneWhidbeyTheme::RefreshMetrics();
}

void CXTPDockingPaneWhidbeyTheme::RefreshMetrics()
{
    using namespace xtp_pane_themes_more;
    CXTPDockingPaneOfficeTheme::RefreshMetrics();
    // Asks the colour manager directly, where the 2003-style theme uses GetCurrentSystemTheme.
    const int scheme = CXTPColorManager::CurrentSystemTheme();
    // Blue and olive change the inactive caption only and keep the active pair from the base
    // refresh. Silver replaces both, and other schemes keep the base values throughout.
    if (scheme == xtpSystemThemeBlue || scheme == xtpSystemThemeOlive) {
        m_inactiveCaption.SetStandardValues(RGB(216, 215, 198), RGB(238, 239, 229));
        m_inactiveCaptionText = kBlack;
    } else if (scheme == xtpSystemThemeSilver) {
        m_inactiveCaption.SetStandardValues(RGB(224, 224, 235), RGB(242, 242, 246));
        m_inactiveCaptionText = kBlack;
        m_activeCaption.SetStandardValues(RGB(160, 158, 186), RGB(224, 225, 235));
    }
}

void CXTPDockingPaneWhidbeyTheme::DrawSplitter(CDC* dc, CXTPDockingPaneSplitterWnd* splitter)
{
    using namespace xtp_pane_themes_more;
    CRect client;
    splitter->GetClientRect(&client);
    // Splitter bars take the gradient from the container tabs' colour set, so they continue the
    // tab headers' colours across the frame. If another colour set was installed, the inherited
    // splitter drawing is used.
    if (auto* colours = dynamic_cast<CColorSetWhidbey*>(m_containerTabs->GetColorSet()))
        colours->FillFrameGradient(dc, client, splitter->GetSafeHwnd());
    else
        CXTPDockingPaneOfficeTheme::DrawSplitter(dc, splitter);
}

void CXTPDockingPaneWhidbeyTheme::CColorSetWhidbey::RefreshMetrics()
{
    using namespace xtp_pane_themes_more;
    // Calls the refresh of CColorSet and passes over the direct base class, so the colours set
    // below start from the plain set.
    CColorSet::RefreshMetrics();
    // Only the container tabs get a white selected button; the auto-hide tabs keep the value from
    // the plain refresh.
    if (m_containerSet)
        ButtonSelected.SetCustomValue(kWhite);
    const COLORREF face = GetXtremeColor(COLOR_BTNFACE);
    const COLORREF dark = CXTPColorManager::MixColors(face, GetXtremeColor(COLOR_WINDOW), 205);
    HeaderFace.SetStandardValues(face, dark);
    // The auto-hide strip uses the same two colours as the header in reverse order.
    AutoHideFace.SetStandardValues(dark, face);
    // Cleared before the scheme test, so leaving a known scheme also turns off the 2003-style
    // button drawing.
    m_office2003Look = 0;
    const int scheme = CXTPColorManager::CurrentSystemTheme();
    if (scheme == xtpSystemThemeBlue || scheme == xtpSystemThemeOlive) {
        m_office2003Look = 1;
    } else if (scheme == xtpSystemThemeSilver) {
        m_office2003Look = 1;
        ButtonNormal.SetCustomValue(RGB(242, 242, 247));
    }
}

void CXTPDockingPaneWhidbeyTheme::CColorSetWhidbey::FillFrameGradient(CDC* dc, CRect rect,
                                                                      HWND window)
{
    using namespace xtp_pane_themes_more;
    const CRect frame = OwningFrameRect(window);
    // Without a frame nothing is painted and the pixels already there remain; the blend below also
    // needs a real frame width.
    if (frame.IsRectEmpty())
        return;
    const COLORREF a = HeaderFace.GetLight(), b = HeaderFace.GetDark();
    // The two weights say how far the left and right edges of rect lie along the gradient, so a
    // narrow piece shows its own part of it and not the full run from a to b.
    const TabFrameGradientEnds t = TabFrameGradientWeights(
        rect.left, rect.right, frame.left, frame.Width(), ::GetSystemMetrics(SM_CXSCREEN));
    XTPDrawHelpers()->GradientFill(dc, &rect, BlendColors(a, b, t.first),
                                   BlendColors(a, b, t.second), TRUE);
}

void CXTPDockingPaneWhidbeyTheme::CColorSetWhidbey::FillHeader(CDC* dc, CRect rect,
                                                               CXTPTabManager* manager)
{
    using namespace xtp_pane_themes_more;
    // A tab manager without a window class behind it gives null here, which ends in an empty frame
    // and an unpainted header.
    CWnd* window = dynamic_cast<CWnd*>(manager);
    FillFrameGradient(dc, rect, window ? window->GetSafeHwnd() : nullptr);
}

COLORREF CXTPDockingPaneWhidbeyTheme::CColorSetWhidbey::FillPropertyButton(CDC* dc, CRect rect,
                                                                           CXTPTabManagerItem* item)
{
    using namespace xtp_pane_themes_more;
    // The flag set by RefreshMetrics picks the 2003-style button for the blue, olive and silver
    // schemes and the plain one for the rest. Both calls are qualified, so neither comes back to
    // this override.
    if (m_office2003Look)
        return CColorSetOffice2003::FillPropertyButton(dc, rect, item);
    return CColorSet::FillPropertyButton(dc, rect, item);
}

}  // namespace XTPDockingPanePaintThemes
