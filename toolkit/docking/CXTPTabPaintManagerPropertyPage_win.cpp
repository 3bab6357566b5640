// The property-page look: 3-D tabs whose selected one grows and joins the client area.
#include "toolkit/docking/CXTPTabPaintManagerAppearanceSet.h"

#include "platform/fw/CDC.h"
#include "toolkit/docking/CXTPTabManager.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"

namespace xtp_tab_property_page {

// One-pixel runs in one colour; a colour of -1 draws nothing.
class TabEdgePainter {
public:
    // The colour is fixed at construction, so one painter serves one kind of edge. Runs of zero or
    // negative length are dropped, which matters because the callers subtract corner pixels from
    // the tab size and a very small tab would go below zero.
    TabEdgePainter(CDC* dc, COLORREF colour) : m_dc(dc), m_colour(colour) {}
    void Across(int x, int y, int length) const
    {
        if (m_colour != kXTPColorNone && length > 0)
            m_dc->FillSolidRect(x, y, length, 1, m_colour);
    }
    void Down(int x, int y, int length) const
    {
        if (m_colour != kXTPColorNone && length > 0)
            m_dc->FillSolidRect(x, y, 1, length, m_colour);
    }
    void Pixel(int x, int y) const
    {
        if (m_colour != kXTPColorNone)
            m_dc->SetPixelV(x, y, m_colour);
    }

private:
    CDC* m_dc;
    COLORREF m_colour;
};

}  // namespace xtp_tab_property_page

// Works on a copy, so the stored margin stays as set. With a theme and a bordered client, 2 is
// added on the right, and at the bottom too for tabs at the top or left: a zero margin becomes 2
// and 2 there, and just 2 on the right for the other positions.
CRect CXTPTabPaintManager::CAppearanceSetPropertyPage::GetClientMargin()
{
    CRect margin = m_paintManager->m_clientMargin;
    if (GetColorSet()->IsThemed() && m_paintManager->m_clientFrame == kTabClientFrameBorder) {
        margin.right += 2;
        const int position = m_paintManager->GetPosition();
        if (position == kTabPositionTop || position == kTabPositionLeft)
            margin.bottom += 2;
    }
    return margin;
}

CRect CXTPTabPaintManager::CAppearanceSetPropertyPage::FillTabControl(CXTPTabManager* manager,
                                                                      CDC* dc, CRect rect)
{
    using xtp_tab_property_page::TabEdgePainter;
    CColorSet* colors = GetColorSet();
    const int position = Position(manager);
    CRect header = GetHeaderRect(rect, manager);
    // Extends the header by one pixel towards the client area. The extended rectangle is also
    // returned and becomes the basis of the tab clip, which lets the selected tab paint over the
    // client's frame line.
    const RECT farSide{0, 0, 0, 1};
    InflateRectByPosition(header, farSide, position);
    colors->FillHeader(dc, header, manager);

    const CRect c = GetClientRect(rect, manager);
    const TabEdgePainter highlight(dc, colors->TabHighlight);
    const TabEdgePainter dark(dc, colors->TabDarkShadow);
    const TabEdgePainter shadow(dc, colors->TabShadow);
    if (m_paintManager->m_clientFrame == kTabClientFrameBorder) {
        colors->FillClient(dc, c, manager);
        // Draw3dRect has no notion of an absent colour, so both must be real before it is called.
        // The edge painters make that test themselves.
        if (colors->TabHighlight != kXTPColorNone && colors->TabDarkShadow != kXTPColorNone)
            dc->Draw3dRect(c, colors->TabHighlight, colors->TabDarkShadow);
        // A second line just inside the dark edge at the bottom and right. For a client area of
        // (0, 0, 100, 50) it lies on row 48 and column 98.
        shadow.Across(c.left + 1, c.bottom - 2, c.Width() - 2);
        shadow.Down(c.right - 2, c.top + 1, c.Height() - 2);
    } else if (m_paintManager->m_clientFrame == kTabClientFrameSingleLine) {
        // Draws just the side that faces the tabs: one light line for top and left, a dark and a
        // shadow line for bottom and right.
        switch (position) {
        case kTabPositionTop: highlight.Across(c.left, c.top, c.Width()); break;
        case kTabPositionLeft: highlight.Down(c.left, c.top, c.Height()); break;
        case kTabPositionBottom:
            dark.Across(c.left, c.bottom - 1, c.Width());
            shadow.Across(c.left, c.bottom - 2, c.Width());
            break;
        default:
            dark.Down(c.right - 1, c.top, c.Height());
            shadow.Down(c.right - 2, c.top, c.Height());
            break;
        }
    }
    return header;
}

// Edges per position: the light edge on the outer leading side, the dark and shadow edges on
// the trailing side, and for the selected tab a run of its face over the client frame line.
void CXTPTabPaintManager::CAppearanceSetPropertyPage::DrawSingleTab(CDC* dc,
                                                                    CXTPTabManagerItem* item)
{
    using xtp_tab_property_page::TabEdgePainter;
    CColorSet* colors = GetColorSet();
    const int position = Position(item->GetTabManager());
    const BOOL selected = item->IsSelected();
    CRect r = item->GetRect();
    // The selected tab grows by 2 pixels. At the top and left the side next to the client stays
    // put, so an item at (10, 5, 60, 25) on top becomes (8, 3, 62, 25). At the bottom and right it
    // grows on all sides and reaches over the client's two frame lines.
    if (selected) {
        switch (position) {
        case kTabPositionTop: r.InflateRect(2, 2, 2, 0); break;
        case kTabPositionLeft: r.InflateRect(2, 2, 0, 2); break;
        default: r.InflateRect(2, 2); break;
        }
    }
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    // The fill leaves the outer pixel ring free for the edges. The returned face is kept for the
    // joining run below.
    const COLORREF face = colors->FillPropertyButton(dc, CRect(L + 1, T + 1, R - 1, B - 1), item);
    const TabEdgePainter highlight(dc, colors->TabHighlight);
    const TabEdgePainter dark(dc, colors->TabDarkShadow);
    const TabEdgePainter shadow(dc, colors->TabShadow);
    // Given no colour for an unselected tab, so the join calls below need no test and leave the
    // client's frame line visible.
    const TabEdgePainter join(dc, selected ? face : kXTPColorNone);
    CRect content = r;
    switch (position) {
    case kTabPositionTop:
        highlight.Down(L, T + 2, B - T - 2);
        // The side starts two pixels below the top and the top edge two pixels in, so this single
        // pixel links them into a rounded corner.
        highlight.Pixel(L + 1, T + 1);
        highlight.Across(L + 2, T, R - L - 4);
        shadow.Down(R - 2, T + 2, B - T - 3);
        dark.Pixel(R - 2, T + 1);
        dark.Down(R - 1, T + 2, B - T - 3);
        // Covers the frame line under the selected tab. With the grown tab at (8, 3, 62, 25) it
        // fills row 24 from 9 to 59 and leaves the last two columns free.
        join.Across(L + 1, B - 1, R - L - 3);
        break;
    case kTabPositionLeft:
        highlight.Across(L + 2, T, R - L - 2);
        highlight.Pixel(L + 1, T + 1);
        highlight.Down(L, T + 2, B - T - 4);
        shadow.Across(L + 1, B - 2, R - L - 2);
        dark.Across(L + 2, B - 1, R - L - 3);
        // This pixel and the next replace ends of the shadow and dark runs drawn just before, so
        // they have to follow them.
        dark.Pixel(L + 2, B - 2);
        shadow.Pixel(L + 2, B - 1);
        join.Down(R - 1, T + 1, B - T - 3);
        break;
    case kTabPositionBottom:
        highlight.Down(L, T + 1, B - T - 2);
        highlight.Pixel(L + 1, B - 1);
        shadow.Across(L + 2, B - 1, R - L - 4);
        shadow.Down(R - 2, T, B - T - 1);
        dark.Across(L + 2, B, R - L - 4);
        dark.Pixel(R - 2, B - 1);
        dark.Down(R - 1, T, B - T - 1);
        join.Across(L + 1, T + 1, R - L - 1);
        // Two extra pixels at the bottom move the centred icon and caption one pixel away from the
        // client area. The right-hand case does the same sideways.
        if (selected)
            content.bottom += 2;
        break;
    default:
        highlight.Across(L + 1, T, R - L - 2);
        highlight.Pixel(R - 1, T + 1);
        shadow.Down(R - 1, T + 2, B - T - 4);
        shadow.Across(L + 1, B - 2, R - L - 2);
        dark.Down(R, T + 2, B - T - 4);
        dark.Pixel(R - 1, B - 2);
        dark.Across(L + 1, B - 1, R - L - 2);
        join.Down(L + 1, T + 1, B - T - 1);
        if (selected)
            content.right += 2;
        break;
    }
    m_paintManager->DrawItemContent(dc, item, content, TRUE);
}

void CXTPTabPaintManager::CAppearanceSetPropertyPageSelected::DrawSingleTab(
    CDC* dc, CXTPTabManagerItem* item)
{
    // Other tabs get neither face nor edges: their icon and caption are drawn straight onto
    // whatever the header already shows.
    if (item->IsSelected() || item->IsHighlighted()) {
        CAppearanceSetPropertyPage::DrawSingleTab(dc, item);
        return;
    }
    // A copy, because drawing the content changes the rectangle it is given.
    CRect content = item->GetRect();
    m_paintManager->DrawItemContent(dc, item, content, TRUE);
}
