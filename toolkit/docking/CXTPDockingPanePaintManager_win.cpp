// The pane paint manager's shared work: colours, metrics, caption and client rectangles, the
// caption buttons' places, the pane body and the glyphs every theme uses.
#include "toolkit/docking/CXTPDockingPanePaintManager.h"

#include "toolkit/docking/CXTPDockingPaneCaptionButton.h"
#include "toolkit/docking/CXTPDockingPaneSplitterContainer.h"
#include "toolkit/docking/CXTPDockingPaneTabbedContainer.h"
#include "toolkit/docking/CXTPTabPaintManager.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/XTPDCGuards.h"

namespace {

// Stands in for a measured caption text height of 12 or less, so a failed measurement, which gives
// 0, still leaves room for a caption.
constexpr int kMinCaptionTextHeight = 13;
constexpr int kMinTabsHeight = 24;
constexpr int kTabsTextPadding = 10;
// Initial value of m_systemTheme. This value and the next are selectors that GetCurrentSystemTheme
// resolves at each call; other values are returned as they are.
constexpr int kFollowColorManager = 5;
constexpr int kDetectSystemTheme = 4;

}  // namespace

CXTPDockingPanePaintManager::CXTPDockingPanePaintManager()
{
    m_containerTabs = new CXTPTabPaintManager;
    m_containerTabs->SetLayout(kTabLayoutSizeToFit);
    m_containerTabs->SetPosition(kTabPositionBottom);
    m_containerTabs->m_clientFrame = kTabClientFrameSingleLine;
    m_containerTabs->m_boldSelected = FALSE;

    m_autoHideTabs = new CXTPTabPaintManager;
    m_autoHideTabs->SetLayout(kTabLayoutCompressed);
    m_autoHideTabs->m_clientFrame = kTabClientFrameNone;
    m_autoHideTabs->m_boldSelected = FALSE;
    m_autoHideTabs->m_invertGradient = TRUE;
    m_autoHideTabs->m_fillBackground = FALSE;

    // Both tab managers must exist by now, as RefreshMetrics calls them. During construction a
    // theme's override is out of reach, so only the base colours and metrics are loaded here.
    CXTPDockingPanePaintManager::RefreshMetrics();
}

CXTPDockingPanePaintManager::~CXTPDockingPanePaintManager()
{
    // Gives up the reference held since construction; the tab managers are reference counted, so
    // they are released and not deleted.
    m_containerTabs->InternalRelease();
    m_autoHideTabs->InternalRelease();
}

// Returns 0 if there is no device context or the measurement fails; callers put their own lower
// limit on the result.
int CXTPDockingPanePaintManager::MeasureSpaceHeight(CFont* font)
{
    const HWND desktop = ::GetDesktopWindow();
    const HDC dc = ::GetDC(desktop);
    if (!dc)
        return 0;
    // Without a usable font the text is measured in the font the device context already has.
    const HGDIOBJ old = font && font->m_hObject ? ::SelectObject(dc, font->m_hObject) : nullptr;
    SIZE extent{0, 0};
    ::GetTextExtentPoint32A(dc, " ", 1, &extent);
    // The font has to be selected out again before the context is released, or it would still be
    // in use when its owner deletes it.
    if (old)
        ::SelectObject(dc, old);
    ::ReleaseDC(desktop, dc);
    return extent.cy;
}

// Reloads the whole colour table, so colours set through SetColors are lost and must be set again
// afterwards.
void CXTPDockingPanePaintManager::RefreshMetrics()
{
    CXTPColorManager* colours = CXTPColorManager::Instance();
    colours->RefreshColors(FALSE);
    for (int i = 0; i < kPaneColorCount; ++i)
        m_colors[i] = colours->GetColor(i);

    // A font set by the program clears this flag and so survives a refresh. If the system query
    // fails, the previous font and caption height stay.
    if (m_useSystemCaptionFont) {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof(metrics);
        if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
            LOGFONTA font = metrics.lfSmCaptionFont;
            if (!m_boldCaption)
                font.lfWeight = FW_NORMAL;
            // TRUE keeps the flag set, so the next refresh follows the system font again.
            SetCaptionFont(&font, TRUE);
        }
    }
    m_containerTabs->RefreshMetrics();
    m_autoHideTabs->RefreshMetrics();
    // Measured after the tab managers have refreshed, since their font decides the height. Text 13
    // high gives 23, raised to 24; text 16 high gives 26.
    m_tabsHeight =
        std::max(MeasureSpaceHeight(m_containerTabs->GetFont()) + kTabsTextPadding, kMinTabsHeight);
}

void CXTPDockingPanePaintManager::SetCaptionFont(const LOGFONTA* font, BOOL useSystem)
{
    // Set before the null check: passing no font with useSystem TRUE changes nothing now, but
    // makes the next RefreshMetrics load the system font.
    m_useSystemCaptionFont = useSystem;
    if (!font)
        return;
    m_captionFont.CreateFontIndirect(font);
    const int height = MeasureSpaceHeight(&m_captionFont);
    // With the default spacing of 5, text 15 high gives a caption of 20, and text 12 high is taken
    // as 13 and gives 18.
    m_captionHeight = (height > 12 ? height : kMinCaptionTextHeight) + m_captionSpacing;
}

int CXTPDockingPanePaintManager::GetCurrentSystemTheme() const
{
    if (m_systemTheme == kFollowColorManager) {
        const CXTPColorManager* colours = CXTPColorManager::Instance();
        return colours->IsLunaColorsDisabled() ? 0 : colours->GetCurrentSystemTheme();
    }
    if (m_systemTheme == kDetectSystemTheme)
        return CXTPColorManager::DetectSystemTheme();
    return m_systemTheme;
}

COLORREF CXTPDockingPanePaintManager::GetColor(int index) const
{
    // An index outside the table is taken as the colour itself, so callers can pass either.
    // RGB(255, 0, 0) is 255 and comes back as red, but a colour value below 58 is read as a table
    // index.
    return index >= 0 && index < kPaneColorCount ? m_colors[index] : static_cast<COLORREF>(index);
}

void CXTPDockingPanePaintManager::SetColors(int count, const int* indices, const COLORREF* colours)
{
    // The arrays run in parallel and both need count entries; indices outside the table are
    // skipped.
    for (int i = 0; i < count; ++i)
        if (indices[i] >= 0 && indices[i] < kPaneColorCount)
            m_colors[indices[i]] = colours[i];
}

void CXTPDockingPanePaintManager::Line(CDC* dc, int x1, int y1, int x2, int y2, int colorIndex)
{
    CXTPPenDC pen(dc->m_hDC, GetColor(colorIndex));
    DrawLine(dc, x1, y1, x2, y2);
}

void CXTPDockingPanePaintManager::DrawLine(CDC* dc, int x1, int y1, int x2, int y2)
{
    // LineTo leaves out the end point: a line from x 10 to 14 paints 10 to 13. The glyph
    // coordinates below count on this. The pen is whichever one is selected.
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

void CXTPDockingPanePaintManager::FillFramed(CDC* dc, CRect rect, int fillIndex, int frameIndex)
{
    dc->FillSolidRect(rect, GetColor(fillIndex));
    dc->FrameSolidRect(rect, GetColor(frameIndex));
}

void CXTPDockingPanePaintManager::SetPixelIndex(CDC* dc, int x, int y, int colorIndex)
{
    dc->SetPixelV(x, y, GetColor(colorIndex));
}

void CXTPDockingPanePaintManager::DrawPinGlyph(CDC* dc, CPoint c, BOOL lying)
{
    const int x = c.x, y = c.y;
    if (lying) {
        DrawLine(dc, x - 4, y, x - 1, y);
        DrawLine(dc, x - 1, y - 3, x - 1, y + 4);
        // Polyline leaves out its last point too, but the upright line just drawn already covers
        // it.
        const POINT body[] = {{x - 1, y + 2}, {x + 3, y + 2}, {x + 3, y - 2}, {x - 1, y - 2}};
        ::Polyline(dc->m_hDC, body, 4);
        DrawLine(dc, x - 1, y + 1, x + 3, y + 1);
        return;
    }
    DrawLine(dc, x - 3, y + 1, x + 4, y + 1);
    DrawLine(dc, x, y + 1, x, y + 5);
    const POINT body[] = {{x - 2, y + 1}, {x - 2, y - 4}, {x + 2, y - 4}, {x + 2, y + 1}};
    ::Polyline(dc->m_hDC, body, 4);
    DrawLine(dc, x + 1, y + 1, x + 1, y - 4);
}

void CXTPDockingPanePaintManager::DrawCloseGlyph(CDC* dc, CPoint c)
{
    // Each diagonal is drawn twice, one pixel apart, for a two pixel stroke. The cross covers x -
    // 4 to x + 3 and y - 3 to y + 3.
    DrawLine(dc, c.x - 4, c.y - 3, c.x + 3, c.y + 4);
    DrawLine(dc, c.x - 3, c.y - 3, c.x + 4, c.y + 4);
    DrawLine(dc, c.x - 4, c.y + 3, c.x + 3, c.y - 4);
    DrawLine(dc, c.x - 3, c.y + 3, c.x + 4, c.y - 4);
}

void CXTPDockingPanePaintManager::DrawPane(CDC* dc, CXTPDockingPaneTabbedContainer* pane, CRect rect)
{
    dc->FillSolidRect(rect, GetColor(COLOR_BTNFACE));
    if (pane->IsCaptionVisible() && m_showCaption) {
        dc->SetBkMode(TRANSPARENT);
        DrawCaption(dc, pane, rect);
    }
    // Moves the top below the caption, so the tab control is painted in the same area that
    // AdjustClientRect lays it out in.
    AdjustCaptionRect(pane, rect);
    if (pane->IsTabsVisible())
        m_containerTabs->DrawTabControl(pane, dc, rect);
}

void CXTPDockingPanePaintManager::AdjustCaptionRect(const CXTPDockingPaneTabbedContainer* pane,
                                                    CRect& rect)
{
    // A caption height of 18 with the default margins of 2 and 1 takes 21 pixels off the top.
    if (pane->IsCaptionVisible() && m_showCaption)
        rect.top += m_captionHeight + m_captionMargin.top + m_captionMargin.bottom;
}

void CXTPDockingPanePaintManager::AdjustClientRect(CXTPDockingPaneTabbedContainer* pane,
                                                   CRect& rect, BOOL apply)
{
    // Kept from before the caption is taken off, because the tabs are positioned relative to the
    // pane's corner. For a pane at top 50 with a 21 pixel caption, rect.top becomes 71 and the
    // local top 21.
    const CPoint topLeft = rect.TopLeft();
    AdjustCaptionRect(pane, rect);
    if (!pane->IsTabsVisible())
        return;
    // With apply FALSE the client rectangle is only calculated and the tabs are left where they
    // are.
    if (apply && pane->GetSafeHwnd()) {
        CClientDC dc(pane);
        CRect local = rect;
        local.OffsetRect(-topLeft.x, -topLeft.y);
        m_containerTabs->RepositionTabControl(pane, &dc, local);
    }
    m_containerTabs->AdjustClientRect(pane, rect);
}

// Places the buttons from right to left, the first visible one outermost, and shortens caption to
// what is left for the text.
void CXTPDockingPanePaintManager::DrawCaptionButtons(CDC* dc, CXTPDockingPaneCaptionButtons& buttons,
                                                     CRect& caption, COLORREF glyph, int size,
                                                     int gap)
{
    const int top = (caption.top + caption.bottom) / 2 - size / 2;
    CRect place(caption.right - size, top, caption.right, top + size);
    for (int i = 0; i < buttons.GetSize(); ++i) {
        CXTPDockingPaneCaptionButton* button = buttons.GetAt(i);
        if (!button->IsVisible()) {
            // Clears the old place, and the next visible button moves up into it.
            button->SetRect(CRect());
            continue;
        }
        button->SetRect(place);
        DrawCaptionButton(dc, button, glyph);
        place.OffsetRect(-(size + gap), 0);
    }
    // The right edge of the next free place. From 200, two visible buttons of size 14 with gap 2
    // leave 168; with none visible it stays 200.
    caption.right = place.right;
}

void CXTPDockingPanePaintManager::DrawSplitter(CDC* dc, CXTPDockingPaneSplitterWnd* splitter)
{
    CRect client;
    splitter->GetClientRect(&client);
    // The bar window suppresses background erasing, so this fill has to cover its whole client
    // area.
    dc->FillSolidRect(client, GetColor(51));
}

void CXTPDockingPanePaintManager::DrawCaptionText(CDC* dc, const CString& text, CRect rect,
                                                  COLORREF colour)
{
    CXTPFontDC font(dc, &m_captionFont);
    dc->SetTextColor(colour);
    dc->SetBkMode(TRANSPARENT);
    // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX shows an ampersand in a
    // title as it is.
    dc->DrawText(text, rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}
