// Tab appearance sets with shaped tabs and stacked bars: the slanted-tab (2003-style) and
// spreadsheet-style looks, and the stacked-bars look with its own layout.
#include "toolkit/docking/CXTPTabPaintManagerAppearanceSet.h"

#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/docking/CXTPTabManager.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"
#include "toolkit/docking/XTPTabShapes.h"

#include <algorithm>
#include <vector>

namespace xtp_tab_shapes {

// The dashes along a stacked bar's trailing end.
constexpr int kStackedBarDashIndex = 38;
// Distance from a bar's right edge to the start of its dashes. DrawSingleTab also takes it off the
// content width, so a caption ends before the dashes begin.
constexpr int kStackedBarDashInset = 7;

// Shapes are worked out in one local frame, x along the tab and y across its depth, and
// TabTurnPoint maps each point to the strip's side. Order and count are kept, because callers pass
// the result straight on as a polygon or polyline.
std::vector<POINT> TurnTabPoints(const RECT& item, int position, const std::vector<POINT>& local)
{
    std::vector<POINT> turned;
    turned.reserve(local.size());
    for (const POINT& p : local)
        turned.push_back(TabTurnPoint(item, position, p.x, p.y));
    return turned;
}

// The points are joined in order and the figure is left open; Polyline does not paint the pixel of
// the last point. A colour of kXTPColorNone means that this line is not part of the look.
void TabPolyline(CDC* dc, const std::vector<POINT>& points, COLORREF colour)
{
    if (colour == kXTPColorNone || points.size() < 2)
        return;
    CXTPPenDC pen(dc->m_hDC, colour);
    ::Polyline(dc->m_hDC, points.data(), static_cast<int>(points.size()));
}

void TabSegment(CDC* dc, const RECT& item, int position, POINT from, POINT to, COLORREF colour)
{
    const POINT a = TabTurnPoint(item, position, from.x, from.y);
    const POINT b = TabTurnPoint(item, position, to.x, to.y);
    CXTPTabPaintManager::CAppearanceSet::DrawColorLine(dc, colour, a.x, a.y, b.x, b.y);
}

}  // namespace xtp_tab_shapes

// Fills the polygon with the colour set's button face and returns that colour, which callers use
// to paint over the line between a selected tab and the client. With absolute FALSE, each point
// after the first is an offset from the one before: (10,20), (5,0), (0,8) becomes (10,20),
// (15,20), (15,28). Fewer than three points, or a polygon without area, gives kXTPColorNone and
// draws nothing.
COLORREF CXTPTabPaintManager::CAppearanceSet::FillPolygonTab(CDC* dc, CXTPTabManagerItem* item,
                                                             const POINT* points, int count,
                                                             int /*position*/, BOOL absolute)
{
    if (count < 3)
        return kXTPColorNone;
    std::vector<POINT> at(points, points + count);
    if (!absolute)
        for (int i = 1; i < count; ++i) {
            // The loop has to run upwards: at[i - 1] must already be absolute when it is added
            // here.
            at[i].x += at[i - 1].x;
            at[i].y += at[i - 1].y;
        }
    // The largest coordinates serve as exclusive right and bottom edges, so points from x 10 to x
    // 15 give a box 5 wide.
    CRect box(at[0].x, at[0].y, at[0].x, at[0].y);
    for (const POINT& p : at) {
        box.left = std::min<int>(box.left, p.x);
        box.top = std::min<int>(box.top, p.y);
        box.right = std::max<int>(box.right, p.x);
        box.bottom = std::max<int>(box.bottom, p.y);
    }
    if (box.IsRectEmpty())
        return kXTPColorNone;

    // The polygon clip set below must be undone before anything else is drawn, or the tab's own
    // edges and the next tab would be cut to this shape.
    ScopedSaveDC saved(dc->m_hDC);
    // Regions live in device coordinates.
    POINT origin{0, 0};
    ::GetViewportOrgEx(dc->m_hDC, &origin);
    // The points are logical but a clip region is read in device units, hence the shift by the
    // viewport origin; only a moved origin is allowed for, not scaling. RGN_AND keeps the clip
    // already in force, and the region can be deleted at once because the DC holds its own copy.
    HRGN shape = ::CreatePolygonRgn(at.data(), count, ALTERNATE);
    ::OffsetRgn(shape, origin.x, origin.y);
    ::ExtSelectClipRgn(dc->m_hDC, shape, RGN_AND);
    ::DeleteObject(shape);

    // The bitmap is declared before the memory DC that uses it, so it is destroyed after that DC.
    CBitmap bitmap;
    bitmap.Attach(::CreateCompatibleBitmap(dc->m_hDC, box.Width(), box.Height()));
    CXTPCompatibleDC memory(dc, &bitmap);
    // FillPropertyButton fills a plain rectangle, so it paints at the origin of the bitmap and the
    // clip on dc trims the copy to the polygon.
    const COLORREF face = GetColorSet()->FillPropertyButton(
        &memory, CRect(0, 0, box.Width(), box.Height()), item);
    dc->BitBlt(box.left, box.top, box.Width(), box.Height(), &memory, 0, 0, SRCCOPY);
    return face;
}

// Works in three layers: the filled face, then outer and inner edge lines, then for a selected tab
// a line along the base that joins it to the client. The content goes on top.
void CXTPTabPaintManager::CAppearanceSetExcel::DrawSingleTab(CDC* dc, CXTPTabManagerItem* item)
{
    using namespace xtp_tab_shapes;
    CColorSet* colors = GetColorSet();
    const int position = Position(item->GetTabManager());
    const CRect r = item->GetRect();
    const TabTrapezoidShape s =
        TabTrapezoid(TabItemLengthAlong(r, position), TabItemDepth(r, position));
    const std::vector<POINT> face = TurnTabPoints(r, position, {s.face, s.face + 4});
    const COLORREF faceColour =
        FillPolygonTab(dc, item, face.data(), static_cast<int>(face.size()), position, TRUE);

    // Entries 0 and 2 colour the outer slants and 3 and 4 the inner ones; 1 and 5 are read only on
    // a bottom strip, for the far edge. Both arrays therefore need at least six entries.
    const CXTPColorValue* edges =
        item->IsSelected() ? colors->ExcelSelectedColors : colors->ExcelNormalColors;
    // Local frame, before turning: T is the far edge and B the base. With left 0, right 60, slant
    // 10 and base 20, the outer line runs (0,19), (10,0), (60,0), (70,20), so the tab reaches one
    // slant past R.
    const int L = s.left, R = s.right, h = s.slant, T = 0, B = s.base;
    // On a bottom strip the edge away from the client takes the edge colours of the group.
    const BOOL bottom = position == kTabPositionBottom;
    const COLORREF outerFar = bottom ? edges[1] : edges[0];
    const COLORREF innerFar = bottom ? edges[5] : edges[3];
    TabSegment(dc, r, position, {L, B - 1}, {L + h, T}, edges[0]);
    TabSegment(dc, r, position, {L + h, T}, {R, T}, outerFar);
    TabSegment(dc, r, position, {R, T}, {R + h, B}, edges[2]);
    TabSegment(dc, r, position, {L + 1, B - 1}, {L + 1 + h, T}, edges[3]);
    TabSegment(dc, r, position, {L + h, T + 1}, {R, T + 1}, innerFar);
    TabSegment(dc, r, position, {R - 1, T}, {R - 1 + h, B}, edges[4]);
    // Has to follow the edges, since it runs over the base where they end.
    if (item->IsSelected())
        TabSegment(dc, r, position, {L, B}, {R + h, B}, faceColour);

    CRect content = r;
    m_paintManager->DrawItemContent(dc, item, content, TRUE);
}

// Header and client share the colour that outlines a selected tab, so that outline and the frame
// read as one line.
CRect CXTPTabPaintManager::CAppearanceSetPropertyPage2003::FillTabControl(CXTPTabManager* manager,
                                                                          CDC* dc, CRect rect)
{
    const COLORREF frame = GetColorSet()->SelectedBorder2003;
    return FillHeaderAndClient(manager, dc, rect, frame, frame);
}

void CXTPTabPaintManager::CAppearanceSetPropertyPage2003::DrawSingleTab(CDC* dc,
                                                                        CXTPTabManagerItem* item)
{
    using namespace xtp_tab_shapes;
    CColorSet* colors = GetColorSet();
    const int position = Position(item->GetTabManager());
    const CRect r = item->GetRect();
    const TabSlantedShape s =
        TabSlantedOutline(TabItemLengthAlong(r, position), TabItemDepth(r, position));
    const std::vector<POINT> face = TurnTabPoints(r, position, s.face);
    const COLORREF faceColour =
        FillPolygonTab(dc, item, face.data(), static_cast<int>(face.size()), position, TRUE);

    // The casts give both branches of each choice one type, as a colour set member is not a plain
    // COLORREF.
    COLORREF outline = item->IsSelected() ? COLORREF(colors->SelectedBorder2003)
                                          : COLORREF(colors->Border2003);
    COLORREF light = item->IsSelected() ? RGB(255, 255, 255) : COLORREF(colors->Light2003);
    COLORREF inner = item->IsSelected() ? RGB(255, 255, 255) : COLORREF(colors->InnerLight2003);
    // Hot tracking replaces all three line colours, even on a selected tab; the face keeps the
    // colour it was filled with.
    if (m_hotOutline && item->IsHighlighted()) {
        outline = colors->SelectedStateBorder.GetDark();
        light = outline;
        inner = outline;
    }
    // The outline is drawn after the two light lines so that it wins wherever they share pixels,
    // and the join comes last so that it can open the base of a selected tab.
    TabPolyline(dc, TurnTabPoints(r, position, s.light), light);
    TabPolyline(dc, TurnTabPoints(r, position, s.innerLight), inner);
    TabPolyline(dc, TurnTabPoints(r, position, s.outline), outline);
    if (item->IsSelected())
        TabSegment(dc, r, position, s.joinFrom, s.joinTo, faceColour);

    CRect content = r;
    m_paintManager->DrawItemContent(dc, item, content, TRUE);
}

namespace xtp_tab_shapes {

// Gives -1 when nothing is selected. The client rectangle and the bar places both take the index
// from here, so they split the stack at the same item.
int StackedSelectedIndex(CXTPTabManager* manager)
{
    CXTPTabManagerItem* selected = manager->GetSelectedItem();
    return selected ? selected->GetIndex() : -1;
}

}  // namespace xtp_tab_shapes

// Takes the same header height, item count, selected index and frame flag as the bar layout in
// RepositionTabControl. Change the two together, or bars and client no longer fit each other.
CRect CXTPTabPaintManager::CAppearanceSetVisio::GetClientRect(CRect rect, CXTPTabManager* manager)
{
    return TabStackedClientRect(rect, GetHeaderHeight(manager), manager->GetItemCount(),
                                xtp_tab_shapes::StackedSelectedIndex(manager),
                                m_paintManager->m_clientFrame == kTabClientFrameNone);
}

void CXTPTabPaintManager::CAppearanceSetVisio::AdjustClientRect(CXTPTabManager* manager,
                                                                CRect& rect)
{
    const int position = Position(manager);
    // The control margin comes off first, as in RepositionTabControl, so that GetClientRect starts
    // from the rectangle the bars were laid out in; the client margin then applies inside the
    // result.
    DeflateRectByPosition(rect, m_paintManager->m_controlMargin, position);
    rect = GetClientRect(rect, manager);
    DeflateRectByPosition(rect, GetClientMargin(), position);
}

// Unlike the standard strip layout, this one measures no captions and uses no scroll offset: every
// bar's place follows from the counts alone. The loop needs one entry in bars for each item.
void CXTPTabPaintManager::CAppearanceSetVisio::RepositionTabControl(CXTPTabManager* manager,
                                                                    CDC* /*dc*/, CRect rect)
{
    DeflateRectByPosition(rect, m_paintManager->m_controlMargin, Position(manager));
    manager->m_headerRect = GetHeaderRect(rect, manager);
    const std::vector<RECT> bars = TabStackedBarPlaces(
        rect, GetHeaderHeight(manager), manager->GetItemCount(),
        xtp_tab_shapes::StackedSelectedIndex(manager),
        m_paintManager->m_clientFrame == kTabClientFrameNone);
    for (int i = 0; i < manager->GetItemCount(); ++i)
        manager->GetItem(i)->SetRect(bars[static_cast<size_t>(i)]);
}

void CXTPTabPaintManager::CAppearanceSetVisio::DrawTabControl(CXTPTabManager* manager, CDC* dc,
                                                              CRect rect)
{
    CColorSet* colors = GetColorSet();
    // The background covers the whole control, so it is filled before the margin is taken off and
    // the clip is narrowed.
    dc->FillSolidRect(rect, colors->ControlFace);
    DeflateRectByPosition(rect, m_paintManager->m_controlMargin, Position(manager));
    ScopedSaveDC saved(dc->m_hDC);
    dc->IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom);
    // Without a client frame only a one-pixel line along the top remains, and an empty control
    // does not get even that.
    if (m_paintManager->m_clientFrame != kTabClientFrameNone)
        dc->FrameSolidRect(rect, colors->FrameBorder);
    else if (manager->GetItemCount() > 0)
        dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, colors->FrameBorder);
    dc->SetBkMode(TRANSPARENT);
    // Runs from the last item to the first, so where bars share pixels the lower index ends up on
    // top.
    for (int i = manager->GetItemCount() - 1; i >= 0; --i) {
        CXTPTabManagerItem* item = manager->GetItem(i);
        CRect meet;
        if (item->GetRect().IsRectEmpty() || !meet.IntersectRect(item->GetRect(), rect))
            continue;
        DrawSingleTab(dc, item);
    }
}

void CXTPTabPaintManager::CAppearanceSetVisio::DrawSingleTab(CDC* dc, CXTPTabManagerItem* item)
{
    using namespace xtp_tab_shapes;
    CColorSet* colors = GetColorSet();
    const CRect r = item->GetRect();
    colors->FillPropertyButton(dc, r, item);
    dc->Draw3dRect(r, colors->FrameHighlight, colors->FrameBorder);
    const COLORREF dash = GetXtremeColor(kStackedBarDashIndex);
    // Dashes are one pixel high on every second row: a bar from 0 to 20 gets them at 4, 6 and so
    // on up to 16. Each is 3 wide, which leaves 4 pixels to the right edge.
    for (int y = r.top + 4; y < r.bottom - 3; y += 2)
        dc->FillSolidRect(r.right - kStackedBarDashInset, y, 3, 1, dash);
    CRect content = r;
    content.right -= kStackedBarDashInset;
    m_paintManager->DrawItemContent(dc, item, content, TRUE);
}
