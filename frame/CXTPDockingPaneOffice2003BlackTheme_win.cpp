// The dark pane look.
#include "frame/CXTPDockingPaneOffice2003BlackTheme.h"

#include "frame/FrameRules.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneCaptionButton.h"
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"
#include "toolkit/docking/CXTPDockingPaneTabbedContainer.h"
#include "toolkit/docking/CXTPTabPaintManager.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"

#include <iterator>

namespace {

// Paints dock captions, caption buttons and floating frames by overriding the toolkit's Office
// theme. The constructor loads the palette first and then recolours the two tab strips, which
// later refreshes do not revisit. RefreshMetrics writes the indexed colours, frame shades and
// caption height that the drawing methods read, so it has to run before painting. Both caption
// painters lay down the background, then the buttons, then the title, each step on top of the one
// before.
constexpr int kDarkPaneWhite = 44;
constexpr int kDarkPaneGlyph = 40;

// The dark overrides on a tab strip's colour set; custom values, so later refreshes keep them.
void SetUpDarkPaneTabs(CXTPTabPaintManager* tabs)
{
    if (!tabs)
        return;
    tabs->SetAppearance(2);
    CXTPTabPaintManager::CColorSet* set = tabs->SetColor(4);
    if (set) {
        const COLORREF face = RGB(97, 104, 121);
        set->FrameBorder.SetCustomValue(RGB(19, 20, 23));
        // The light and dark ends get the same colour, so a gradient between them comes out flat.
        set->HeaderFace.customLight = face;
        set->HeaderFace.customDark = face;
        set->AutoHideFace.customLight = face;
        set->AutoHideFace.customDark = face;
        set->ButtonSelected.SetCustomValue(RGB(124, 191, 255));
        set->ButtonNormal.SetCustomValue(RGB(132, 137, 150));
        set->TabHighlight.SetCustomValue(RGB(124, 191, 255));
    }
    tabs->m_hotTracking = TRUE;
}

}  // namespace

CXTPDockingPaneOffice2003BlackTheme::CXTPDockingPaneOffice2003BlackTheme()
{
    // The base constructor cannot reach this override, so the dark values are loaded here. The
    // qualified call also means a derived class's override does not run at this point.
    CXTPDockingPaneOffice2003BlackTheme::RefreshMetrics();
    SetUpDarkPaneTabs(m_autoHideTabs);
    SetUpDarkPaneTabs(m_containerTabs);
}

CXTPDockingPaneOffice2003BlackTheme::~CXTPDockingPaneOffice2003BlackTheme() = default;

void CXTPDockingPaneOffice2003BlackTheme::RefreshMetrics()
{
    CXTPDockingPaneOfficeTheme::RefreshMetrics();
    // The base refresh must come first, because it would otherwise overwrite the values below. The
    // height is measured from the caption font as it stands after that refresh.
    m_captionHeight = DarkPaneCaptionHeight(MeasureSpaceHeight(&m_captionFont));
    m_frameLight = RGB(132, 137, 150);
    m_frameDark = RGB(80, 85, 100);
    m_colors[51] = RGB(74, 78, 91);
    m_colors[55] = RGB(0, 53, 145);
    // The two arrays pair up by position: 44 gets white, 40 the light grey of idle glyphs, 43 the
    // near-black outline. The assertion catches a missing entry but not a swapped one, so edit
    // both lists together.
    static const int kIndices[] = {44, 38, 39, 40, 41, 43, 31, 32, 50, 37, 33, 36, 30, 47};
    static const COLORREF kColours[] = {
        RGB(255, 255, 255), RGB(39, 65, 118),   RGB(19, 20, 23),   RGB(204, 207, 210),
        RGB(80, 85, 100),   RGB(19, 20, 23),    RGB(85, 152, 233), RGB(0, 0, 128),
        RGB(0, 0, 128),     RGB(0, 0, 128),     RGB(124, 191, 255), RGB(124, 191, 255),
        RGB(158, 190, 245), RGB(0, 0, 0)};
    static_assert(std::size(kIndices) == std::size(kColours));
    SetColors(static_cast<int>(std::size(kIndices)), kIndices, kColours);
}

int CXTPDockingPaneOffice2003BlackTheme::GetButtonGlyphColor(CDC*,
                                                             CXTPDockingPaneCaptionButton* button,
                                                             COLORREF)
{
    // The result is an index into the colour table, not a colour; callers that need a COLORREF
    // pass it through GetColor.
    return button->IsPressed() || button->IsHot() ? kDarkPaneWhite : kDarkPaneGlyph;
}

void CXTPDockingPaneOffice2003BlackTheme::DrawCaptionButton(CDC* dc,
                                                            CXTPDockingPaneCaptionButton* button,
                                                            COLORREF colour)
{
    // No face: only the glyph says the button is hot.
    const int glyph = GetButtonGlyphColor(dc, button, colour);
    const CPoint centre = button->GetRect().CenterPoint();
    if (button->GetID() == kCaptionButtonClose) {
        const int x = centre.x, y = centre.y;
        // Each diagonal is drawn twice, one pixel apart, to thicken the stroke. With the centre at
        // (20, 10), the falling one runs from (16, 7) to (23, 14) and again from (17, 7) to (24,
        // 14).
        Line(dc, x - 4, y - 3, x + 3, y + 4, glyph);
        Line(dc, x - 3, y - 3, x + 4, y + 4, glyph);
        Line(dc, x - 4, y + 3, x + 3, y - 4, glyph);
        Line(dc, x - 3, y + 3, x + 4, y - 4, glyph);
    } else if (button->GetID() == kCaptionButtonAutoHide) {
        CXTPPenDC pen(dc->m_hDC, GetColor(glyph));
        DrawPinGlyph(dc, centre, (button->GetState() & kCaptionButtonStateUnpinned) != 0);
    }
}

void CXTPDockingPaneOffice2003BlackTheme::DrawCaption(CDC* dc,
                                                      CXTPDockingPaneTabbedContainer* pane,
                                                      CRect rect)
{
    // Only the caption strip at the top of rect is painted; with a caption height of 20 it covers
    // 23 rows.
    CRect k(rect.left, rect.top, rect.right, rect.top + m_captionHeight + 3);
    dc->FillSolidRect(k, RGB(126, 135, 147));
    {
        // The scope ends before the buttons and title are drawn, so the corner clipping applies to
        // the gradient alone and the flat fill stays visible at the corners.
        ScopedSaveDC saved(dc->m_hDC);
        CRect band(k.left, k.top + 1, k.right, k.bottom);
        CXTPDrawHelpers::ExcludeCorners(dc, band);
        XTPDrawHelpers()->GradientFill(dc, &band, RGB(122, 127, 138), RGB(74, 84, 98), FALSE);
    }
    k.right -= 4;
    DrawCaptionButtons(dc, pane->GetCaptionButtons(), k, GetColor(kDarkPaneGlyph), 16, 0);
    if (CXTPDockingPane* selected = pane->GetSelected()) {
        const CRect text(k.left + 14, k.top + 1, k.right - 2, k.bottom);
        // The insets total 20 pixels, so a caption 20 pixels wide or narrower gets no title.
        if (text.right > text.left)
            DrawCaptionText(dc, selected->GetTitle(), text, RGB(255, 255, 255));
    }
}

void CXTPDockingPaneOffice2003BlackTheme::DrawCaptionPart(CDC* dc, CXTPDockingPaneBase* pane,
                                                          CRect& caption, const CString& title,
                                                          BOOL active)
{
    // The base painter reads the flag from the object, so it is switched off for this one call and
    // then put back for other drawing.
    const BOOL gradient = m_gradientCaption;
    m_gradientCaption = FALSE;
    CXTPDockingPaneOfficeTheme::DrawCaptionPart(dc, pane, caption, title, active);
    m_gradientCaption = gradient;
}

void CXTPDockingPaneOffice2003BlackTheme::DrawFloatingFrame(CDC* dc, CXTPDockingPaneMiniWnd* frame,
                                                            CRect w)
{
    // Listed from the outermost ring inwards.
    const COLORREF rings[] = {GetColor(43), m_frameDark, m_frameDark,  m_frameDark,
                              GetColor(43), m_frameDark, m_frameLight, m_frameLight};
    for (int i = 0; i < 8; ++i) {
        dc->FrameSolidRect(w, rings[i]);
        // Skipping the last deflation leaves w on the innermost ring, so the caption band covers
        // that ring's top edge. A 200 by 100 frame at the origin ends as (7, 7, 193, 93).
        if (i < 7)
            w.DeflateRect(1, 1);
    }
    CRect b(w.left, w.top, w.right, w.top + m_captionHeight + 2);
    {
        // The block closes the buffer before the buttons and title go straight to dc, so the
        // gradient cannot land on top of them.
        CXTPBufferDC buffer(dc->m_hDC, b);
        XTPDrawHelpers()->GradientFill(&buffer, &b, m_frameLight, m_frameDark, FALSE);
    }
    b.left += 1;
    b.right -= 5;
    DrawCaptionButtons(dc, frame->GetCaptionButtons(), b, GetColor(kDarkPaneGlyph), 16, 0);
    // A frame without a window has no text to ask for; the empty string then skips the title.
    const CString text = frame->GetSafeHwnd() ? frame->GetWindowText() : CString();
    const CRect title(b.left + 14, b.top - 1, b.right - 2, b.bottom);
    if (!text.IsEmpty() && title.right > title.left)
        DrawCaptionText(dc, text, title, RGB(255, 255, 255));
}
