// Tab appearance sets: the common strip geometry and the flat, property-page-flat, Visual
// Studio and state-button looks.
#include "toolkit/docking/CXTPTabPaintManagerAppearanceSet.h"

#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/docking/CXTPTabManager.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"

#include <algorithm>

namespace xtp_tab_appearance {

// The button height never drops below this.
constexpr int kTabMinButtonHeight = 18;

// Packs the margins in the field order the ByPosition helpers take: left is leading, top the tab
// side, right trailing, bottom the far side. On a top strip these are the real edges; for other
// positions the helper turns them.
RECT TabSideMargins(int leading, int tabSide, int trailing, int farSide)
{
    return RECT{leading, tabSide, trailing, farSide};
}

}  // namespace xtp_tab_appearance

CXTPTabPaintManager::CColorSet* CXTPTabPaintManager::CAppearanceSet::GetColorSet() const
{
    return m_paintManager->GetColorSet();
}

int CXTPTabPaintManager::CAppearanceSet::Position(CXTPTabManager* manager) const
{
    return manager->GetPosition();
}

// Takes the height from the line height of the owner's font, so it has to run again after a font
// change. Until the first run the height is 0, and the header height and slant margins lack it.
void CXTPTabPaintManager::CAppearanceSet::RefreshMetrics()
{
    CClientDC screen(static_cast<HWND>(nullptr));
    CXTPFontDC font(&screen, m_paintManager->GetFont());
    const int blank = screen.GetTextExtent(" ", 1).cy;
    // A 13-pixel line gives 16 and is raised to 18; a 17-pixel line gives 20 and is kept.
    m_buttonHeight = std::max(blank + 3, xtp_tab_appearance::kTabMinButtonHeight);
}

// Yields the thickness of the items alone; GetHeaderRect adds the header margins. The largest
// demand wins: the manager's minimum, the button with its margins, or the icon with its margins.
int CXTPTabPaintManager::CAppearanceSet::GetHeaderHeight(CXTPTabManager* manager)
{
    CSize minimum;
    manager->GetItemMetrics(nullptr, &minimum, nullptr);
    const CRect& margin = m_paintManager->m_buttonMargin;
    int height = std::max<int>(minimum.cy, margin.top + margin.bottom + m_buttonHeight);
    if (m_paintManager->m_showIcons) {
        CSize icon = m_paintManager->m_iconSize;
        manager->DrawIcon(nullptr, CPoint(0, 0), nullptr, FALSE, icon);
        // The longer icon side counts, whichever way the strip runs. With button margins of 2 and
        // 2, a button height of 18 and a 16 by 16 icon, the button asks for 22 and the icon for 2
        // + 2 + 16 + 4 = 24.
        height = std::max<int>(height, margin.top + margin.bottom + std::max(icon.cx, icon.cy) + 4);
    }
    return height;
}

// Only the tab-side and far-side margins thicken the band. Margin and height come from virtual
// calls, so a derived set can change the band through either.
CRect CXTPTabPaintManager::CAppearanceSet::GetHeaderRect(CRect rect, CXTPTabManager* manager)
{
    const CRect margin = GetHeaderMargin();
    return TabHeaderBand(rect, Position(manager),
                         GetHeaderHeight(manager) + margin.top + margin.bottom);
}

CRect CXTPTabPaintManager::CAppearanceSet::GetClientRect(CRect rect, CXTPTabManager* manager)
{
    return TabClientBand(rect, GetHeaderRect(rect, manager), Position(manager));
}

CRect CXTPTabPaintManager::CAppearanceSet::GetClientMargin()
{
    return m_paintManager->m_clientMargin;
}

// Measures with the routine that also paints the item, passing FALSE for the draw flag and an
// empty rectangle, so measured length and painted content come from the same code.
int CXTPTabPaintManager::CAppearanceSet::GetItemLength(CDC* dc, CXTPTabManagerItem* item)
{
    CRect empty(0, 0, 0, 0);
    return m_paintManager->DrawItemContent(dc, item, empty, FALSE);
}

void CXTPTabPaintManager::CAppearanceSet::DrawTabControl(CXTPTabManager* manager, CDC* dc,
                                                         CRect rect)
{
    m_paintManager->PaintStandardTabControl(manager, dc, rect);
}

CRect CXTPTabPaintManager::CAppearanceSet::FillTabControl(CXTPTabManager* manager, CDC* /*dc*/,
                                                          CRect rect)
{
    return GetHeaderRect(rect, manager);
}

void CXTPTabPaintManager::CAppearanceSet::RepositionTabControl(CXTPTabManager* manager, CDC* dc,
                                                               CRect rect)
{
    m_paintManager->RepositionStandardTabControl(manager, dc, rect);
}

// Shrinks rect in place to the space left for the client content. The header band is computed from
// the already deflated rectangle, so the control margin must come off first; the client margin
// applies to what remains after the band.
void CXTPTabPaintManager::CAppearanceSet::AdjustClientRect(CXTPTabManager* manager, CRect& rect)
{
    const int position = Position(manager);
    DeflateRectByPosition(rect, m_paintManager->m_controlMargin, position);
    rect = GetClientRect(rect, manager);
    DeflateRectByPosition(rect, GetClientMargin(), position);
    if (m_paintManager->m_clientFrame == kTabClientFrameBorder)
        rect.DeflateRect(2, 2);
    else if (m_paintManager->m_clientFrame == kTabClientFrameSingleLine)
        DeflateRectByPosition(rect, xtp_tab_appearance::TabSideMargins(0, 2, 0, 0), position);
}

void CXTPTabPaintManager::CAppearanceSet::DrawColorLine(CDC* dc, COLORREF colour, int x1, int y1,
                                                        int x2, int y2)
{
    if (colour == kXTPColorNone)
        return;
    CXTPPenDC pen(dc->m_hDC, colour);
    ::MoveToEx(dc->m_hDC, x1, y1, nullptr);
    ::LineTo(dc->m_hDC, x2, y2);
}

void CXTPTabPaintManager::CAppearanceSet::DrawClientLine(CDC* dc, CRect rect, int side,
                                                         COLORREF first, COLORREF second)
{
    switch (side) {
    case kTabPositionTop:
        if (first != kXTPColorNone)
            dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, first);
        break;
    case kTabPositionLeft:
        if (first != kXTPColorNone)
            dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), first);
        break;
    case kTabPositionBottom:
        if (second != kXTPColorNone)
            dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, second);
        break;
    default:
        if (second != kXTPColorNone)
            dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), second);
        break;
    }
}

// Header face, then the client area framed (frame 0) or lined on its tab side (frame 1).
CRect CXTPTabPaintManager::CAppearanceSet::FillHeaderAndClient(CXTPTabManager* manager, CDC* dc,
                                                               CRect rect, COLORREF first,
                                                               COLORREF second)
{
    CColorSet* colors = GetColorSet();
    const CRect header = GetHeaderRect(rect, manager);
    colors->FillHeader(dc, header, manager);
    const CRect client = GetClientRect(rect, manager);
    // The client face is filled only for the border frame, and before it, so that the frame lies
    // on top. With a single line the rest of the client area is left as it was.
    if (m_paintManager->m_clientFrame == kTabClientFrameBorder) {
        colors->FillClient(dc, client, manager);
        dc->Draw3dRect(client, first, second);
    } else if (m_paintManager->m_clientFrame == kTabClientFrameSingleLine) {
        // Position numbers double as side numbers, so the line lies on the edge that meets the
        // header: first is used on top and left strips, second on bottom and right ones.
        DrawClientLine(dc, client, Position(manager), first, second);
    }
    return header;
}

CRect CXTPTabPaintManager::CAppearanceSetFlat::FillTabControl(CXTPTabManager* manager, CDC* dc,
                                                              CRect rect)
{
    const COLORREF frame = GetColorSet()->FrameBorder;
    return FillHeaderAndClient(manager, dc, rect, frame, frame);
}

void CXTPTabPaintManager::CAppearanceSetFlat::DrawSingleTab(CDC* dc, CXTPTabManagerItem* item)
{
    using namespace xtp_tab_appearance;
    CColorSet* colors = GetColorSet();
    const int position = Position(item->GetTabManager());
    CRect r = item->GetRect();
    // Widening by one trailing pixel places the frame's trailing line just past the item. On a top
    // strip an item (10,2)-(60,22) is filled as (10,2)-(61,22); if selected, its frame alone
    // reaches (10,2)-(61,23), since the face is painted before the second inflation.
    InflateRectByPosition(r, TabSideMargins(0, 0, 1, 0), position);
    colors->FillPropertyButton(dc, r, item);
    if (item->IsSelected())
        InflateRectByPosition(r, TabSideMargins(0, 0, 0, 1), position);
    dc->FrameSolidRect(r, colors->FrameBorder);
    CRect content = item->GetRect();
    m_paintManager->DrawItemContent(dc, item, content, TRUE);
}

namespace xtp_tab_appearance {

// Pixel / offset pairs that soften the two tab-side corners of a flat tab, per position.
int TabCornerBlendPoints(const CRect& c, int position, POINT* out)
{
    const int L = c.left, T = c.top, R = c.right, B = c.bottom;
    // Points go in twos, a pixel and then a step to a neighbour. For a top tab (10,2)-(61,23) the
    // first pair is (10,3) with step (0,-1), which points at the corner (10,2); the third is
    // (59,2) with step (1,0), pointing at the opposite corner (60,2).
    const POINT top[20] = {{L, T + 1}, {0, -1}, {L + 1, T}, {-1, 0}, {R - 2, T}, {1, 0},
                           {R - 1, T + 1}, {0, -1}, {L + 1, T + 1}, {-1, 0}, {R - 2, T + 1}, {1, 0},
                           {L + 2, T + 1}, {-1, 0}, {L + 1, T + 2}, {0, -1}, {R - 3, T + 1}, {1, 0},
                           {R - 2, T + 2}, {0, -1}};
    const POINT left[20] = {{L, T + 1}, {0, -1}, {L + 1, T}, {-1, 0}, {L, B - 2}, {0, 1},
                            {L + 1, B}, {-1, 0}, {L + 1, T + 1}, {-1, 0}, {L + 1, B - 2}, {-1, 0},
                            {L + 2, T + 1}, {-1, 0}, {L + 1, T + 2}, {0, -1}, {L + 2, B - 2}, {-1, 0},
                            {L + 1, B - 3}, {0, 1}};
    const POINT bottom[20] = {{L, B - 2}, {0, 1}, {L + 1, B - 1}, {-1, 0}, {R - 1, B - 2}, {0, 1},
                              {R - 2, B - 1}, {1, 0}, {L + 1, B - 2}, {0, 1}, {R - 2, B - 2}, {1, 0},
                              {L + 2, B - 2}, {-1, 0}, {L + 1, B - 3}, {0, 1}, {R - 3, B - 2}, {1, 0},
                              {R - 2, B - 3}, {0, 1}};
    const POINT right[20] = {{R - 1, T + 1}, {0, -1}, {R - 2, T}, {1, 0}, {R - 1, B - 2}, {0, 1},
                             {R - 2, B}, {1, 0}, {R - 2, T + 1}, {1, 0}, {R - 2, B - 2}, {1, 0},
                             {R - 3, T + 1}, {1, 0}, {R - 2, T + 2}, {0, -1}, {R - 3, B - 2}, {1, 0},
                             {R - 2, B - 3}, {0, 1}};
    const POINT* chosen = position == kTabPositionLeft     ? left
                          : position == kTabPositionBottom ? bottom
                          : position == kTabPositionRight  ? right
                                                           : top;
    // The caller's buffer must hold 20 points; the count returned is of points, so ten pairs.
    std::copy(chosen, chosen + 20, out);
    return 20;
}

}  // namespace xtp_tab_appearance

void CXTPTabPaintManager::CAppearanceSetPropertyPageFlat::DrawSingleTab(CDC* dc,
                                                                        CXTPTabManagerItem* item)
{
    using namespace xtp_tab_appearance;
    CColorSet* colors = GetColorSet();
    const int position = Position(item->GetTabManager());
    CRect r = item->GetRect();
    InflateRectByPosition(r, TabSideMargins(0, 0, 1, 0), position);
    CRect corners = r;
    InflateRectByPosition(corners, TabSideMargins(0, 0, 0, 1), position);
    {
        // The saved state ends with this block and drops the corner clipping. BlendPixels has to
        // run after it, as the clip would otherwise still cover the corner pixels.
        ScopedSaveDC saved(*dc);
        CXTPDrawHelpers::ExcludeCorners(dc, corners);
        CRect face = r;
        DeflateRectByPosition(face, TabSideMargins(1, 1, 1, 0), position);
        colors->FillPropertyButton(dc, face, item);
        if (m_rectangularFrame) {
            if (item->IsSelected())
                InflateRectByPosition(r, TabSideMargins(0, 0, 0, 1), position);
            dc->FrameSolidRect(r, colors->FrameBorder);
        } else {
            // Adding 2 modulo 4 names the opposite side: top 0 gives bottom 2, right 3 gives left
            // 1. The line closes an unselected tab on its far side; a selected one does not get
            // it.
            if (!item->IsSelected())
                DrawClientLine(dc, r, (position + 2) % 4, colors->FrameBorder, colors->FrameBorder);
            // The far side moves out by 2 so that the rounded far corners and their closing line
            // land beyond the face; the hollow brush keeps the face already painted.
            InflateRectByPosition(r, TabSideMargins(0, 0, 0, 2), position);
            CXTPPenDC pen(*dc, colors->FrameBorder);
            ScopedSelect hollow(*dc, ::GetStockObject(HOLLOW_BRUSH));
            ::RoundRect(*dc, r.left, r.top, r.right, r.bottom, 6, 6);
        }
    }
    if (m_rectangularFrame) {
        POINT points[20];
        const int count = TabCornerBlendPoints(corners, position, points);
        CXTPDrawHelpers::BlendPixels(dc, points, count);
    }
    CRect content = item->GetRect();
    m_paintManager->DrawItemContent(dc, item, content, TRUE);
}

CRect CXTPTabPaintManager::CAppearanceSetVisualStudio::FillTabControl(CXTPTabManager* manager,
                                                                      CDC* dc, CRect rect)
{
    CColorSet* colors = GetColorSet();
    return FillHeaderAndClient(manager, dc, rect, colors->FrameHighlight, colors->TextSelected);
}

void CXTPTabPaintManager::CAppearanceSetVisualStudio::DrawSingleTab(CDC* dc,
                                                                    CXTPTabManagerItem* item)
{
    using namespace xtp_tab_appearance;
    CColorSet* colors = GetColorSet();
    const int position = Position(item->GetTabManager());
    const CRect r = item->GetRect();
    if (item->IsSelected()) {
        colors->FillPropertyButton(dc, r, item);
        CRect frame = r;
        InflateRectByPosition(frame, TabSideMargins(0, 0, 0, 1), position);
        dc->Draw3dRect(frame, colors->FrameHighlight, colors->TextSelected);
    } else if (IsHorizontalTabPosition(position)) {
        // The separator stands at r.right, the first column outside the item, and stops 2 pixels
        // short at both ends. An item (10,4)-(60,24) gets x = 60, rows 6 to 21.
        dc->FillSolidRect(r.right, r.top + 2, 1, r.Height() - 4, colors->FrameBorder);
    } else {
        dc->FillSolidRect(r.left + 2, r.bottom, r.Width() - 4, 1, colors->FrameBorder);
    }
    CRect content = r;
    m_paintManager->DrawItemContent(dc, item, content, TRUE);
}

void CXTPTabPaintManager::CAppearanceSetStateButtons::DrawSingleTab(CDC* dc,
                                                                    CXTPTabManagerItem* item)
{
    CRect r = item->GetRect();
    GetColorSet()->FillStateButton(dc, r, item);
    m_paintManager->DrawItemContent(dc, item, r, TRUE);
}

CRect CXTPTabPaintManager::CAppearanceSetExcel::GetHeaderMargin()
{
    // Works on a copy, so repeated calls do not pile up. With a button height of 18 both ends grow
    // from 2 to 11, which leaves room for the slants.
    CRect margin = m_headerMargin;
    margin.left += m_buttonHeight / 2;
    margin.right += m_buttonHeight / 2;
    return margin;
}

CRect CXTPTabPaintManager::CAppearanceSetPropertyPage2003::GetHeaderMargin()
{
    CRect margin = m_headerMargin;
    // Only the leading end grows, by the full button height, because a 45-degree edge runs as far
    // along the strip as it rises. A height of 18 gives 20 leading and 6 trailing.
    margin.left += m_buttonHeight;
    return margin;
}
