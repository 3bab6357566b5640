// Splitter containers: children in a row or column, their layout by the length arithmetic,
// bar windows between non-empty neighbours, copying and storing.
#include "toolkit/docking/CXTPDockingPaneSplitterContainer.h"

#include "toolkit/docking/CXTPDockingPaneLayout.h"
#include "toolkit/docking/CXTPDockingPaneManager.h"
#include "toolkit/docking/CXTPDockingPanePaintManager.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/common/CXTPResourceManager.h"
#include "platform/base/WorkOnStack.h"

#include <algorithm>

namespace {

constexpr int kSplitterCursorHorizontal = 9970;
constexpr int kSplitterCursorVertical = 9971;

// Width of the space between two neighbours. Layout, size limits and tracking all take it from
// here, so they agree on it; 4 serves while there is no paint manager.
int SplitterGap(const CXTPDockingPaneBase* object)
{
    const CXTPDockingPanePaintManager* paint = object->GetPaintManager();
    return paint ? paint->GetSplitterSize() : 4;
}

BOOL ManagerHidesClient(const CXTPDockingPaneBase* object)
{
    const CXTPDockingPaneManager* manager = object->GetDockingPaneManager();
    return manager && manager->IsClientHidden();
}

// Keeps the order of the children, so an index into the row is also an index into the list it came
// from.
std::vector<XTPSplitterChild> SplitterRowOf(const CXTPDockingPaneBaseList& children)
{
    std::vector<XTPSplitterChild> row;
    row.reserve(children.size());
    for (const CXTPDockingPaneBase* child : children)
        row.push_back(child->GetSplitterChild());
    return row;
}

}  // namespace

BEGIN_MESSAGE_MAP(CXTPDockingPaneSplitterWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CXTPDockingPaneSplitterWnd::~CXTPDockingPaneSplitterWnd()
{
    // Deleting the object also removes its window, which is what DestroySplitters relies on.
    if (m_hWnd)
        DestroyWindow();
}

// Stores the neighbours even if no window can be made. Such a bar stays in the container's list,
// and the layout skips it for want of a handle.
BOOL CXTPDockingPaneSplitterWnd::Create(CXTPDockingPaneSplitterContainer* container,
                                        CXTPDockingPaneBase* first, CXTPDockingPaneBase* second)
{
    m_container = container;
    m_first = first;
    m_second = second;
    const int cursor =
        container->IsHorizontal() ? kSplitterCursorHorizontal : kSplitterCursorVertical;
    m_cursor = ::LoadCursorA(XTPResourceHandle(), MAKEINTRESOURCEA(cursor));
    CWnd* site = container->GetDockingSite();
    if (!site || !site->GetSafeHwnd())
        return FALSE;
    // Created with an empty rectangle; the next OnSizeParent of the container gives the bar its
    // place.
    return CreateEx(0, DefaultClassName(), "",
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), site, 0);
}

// Works from the neighbours' current rectangles and their own size limits, so it must be asked
// again after a layout. Fails without a manager.
BOOL CXTPDockingPaneSplitterWnd::GetTrackBounds(CRect* bounds, CRect* unionRect) const
{
    const CXTPDockingPaneManager* manager = m_container ? m_container->GetDockingPaneManager() : nullptr;
    if (!manager)
        return FALSE;
    XTPMinMax m1, m2;
    m_first->GetMinMaxInfo(m1);
    m_second->GetMinMaxInfo(m2);
    return XTPSplitterTrackBounds(m_first->GetWindowRect(), m_second->GetWindowRect(), m1, m2,
                                  manager->GetSplitterMinimum(), SplitterGap(m_container),
                                  m_container->IsHorizontal(), bounds, unionRect);
}

void CXTPDockingPaneSplitterWnd::ApplyTrackRect(const RECT& bar, const RECT& unionRect)
{
    // Screen coordinates are not mirrored, so for a right-to-left window the calculation must be
    // told separately which side the first neighbour is on.
    const BOOL rtl = m_hWnd && (GetExStyle() & WS_EX_LAYOUTRTL);
    // Only the two docking sizes change here; nothing moves until RecalcSite runs the layout.
    XTPApplyTrackRect(bar, unionRect, SplitterGap(m_container), m_container->IsHorizontal(), rtl,
                      &m_first->m_dockingSize, &m_second->m_dockingSize);
}

BOOL CXTPDockingPaneSplitterWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    const CXTPDockingPaneManager* manager = m_container ? m_container->GetDockingPaneManager() : nullptr;
    CRect bounds, unionRect;
    // The same conditions that OnLButtonDown checks, so the sizing cursor appears only where a
    // drag can start.
    if (manager && !manager->IsSplittersLocked() && m_cursor &&
        GetTrackBounds(&bounds, &unionRect)) {
        ::SetCursor(m_cursor);
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

void CXTPDockingPaneSplitterWnd::RecalcSite(BOOL now)
{
    CXTPDockingPaneManager* manager = m_container ? m_container->GetDockingPaneManager() : nullptr;
    if (!manager)
        return;
    // The live drag needs the panes in place before its next step; the tracker changes the sizes
    // once, at the end, and can wait for the delayed layout.
    if (now)
        manager->RecalcSiteNow(m_container->GetDockingSite());
    else
        manager->DelayRecalcSite(m_container->GetDockingSite());
}

void CXTPDockingPaneSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    const CXTPDockingPaneManager* manager = m_container ? m_container->GetDockingPaneManager() : nullptr;
    if (!manager || manager->IsSplittersLocked())
        return;
    CRect bar;
    CWnd::GetWindowRect(&bar);
    // Turns the docking sizes into the lengths now on screen before two of them are changed, so
    // the new values are on the same scale as those of the other children. Has to come before
    // ApplyTrackRect.
    m_container->FreezeSizes();
    CRect bounds, unionRect;
    if (!GetTrackBounds(&bounds, &unionRect))
        return;
    CPoint start = point;
    ClientToScreen(&start);
    // Messages dispatched during the drag can rebuild the bars and delete this object, so the
    // check at the end goes by the handle and not through a member.
    const HWND self = m_hWnd;
    if (manager->IsSplitterTracker()) {
        CXTPDragTracker tracker;
        RECT moved = bar;
        // The panes stay still while the tracker runs. If it returns false, no new sizes are
        // applied.
        if (tracker.Track(this, bounds, moved, start, m_container->IsHorizontal())) {
            ApplyTrackRect(moved, unionRect);
            RecalcSite(FALSE);
        }
    } else {
        TrackLive(bar, bounds, unionRect, start);
    }
    // Released only while this window still holds it; after a lost capture it may belong to
    // another window.
    if (::IsWindow(self) && ::GetCapture() == self)
        ::ReleaseCapture();
}

void CXTPDockingPaneSplitterWnd::TrackLive(const CRect& startBar, const CRect& bounds,
                                           const CRect& unionRect, CPoint start)
{
    const BOOL horizontal = m_container->IsHorizontal();
    // Distance from the mouse to the bar's leading edge, which keeps the grip point under the
    // mouse. A bar at 200 grabbed at 203 gives -3, so a mouse at 250 asks for 247.
    const int offset = horizontal ? startBar.left - start.x : startBar.top - start.y;
    CRect bar = startBar;
    const HWND self = m_hWnd;
    ::SetCapture(self);
    MSG msg;
    // A close or a command waits for the drag's end; raised once, so nothing wakes the loop.
    const ScopedWorkOnStack tracking(WorkKind::kGesture);
    // Checked on each round, so the drag also ends when another window takes the capture.
    while (::GetCapture() == self) {
        // Resized panes repaint before the next input is handled. A quit comes through any
        // filter: it ends the drag and is posted again.
        BOOL quit = FALSE;
        while (!quit && ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            quit = msg.message == WM_QUIT;
            if (quit)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            else
                ::DispatchMessageA(&msg);
        }
        if (quit)
            break;
        // Returns -1 on an error, when msg holds nothing usable, and 0 for WM_QUIT, which is
        // posted again for the outer message loop.
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == -1)
            break;
        if (!got) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            // The coordinates are signed: left of or above the window they are negative. The word
            // 0xFFFB must become -5 and not 65531.
            POINT pt = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            ::ClientToScreen(msg.hwnd, &pt);
            const int wanted = (horizontal ? pt.x : pt.y) + offset;
            // The bounds limit the bar's leading edge, not the mouse. With bounds from 100 to 400,
            // a wanted 450 becomes 400.
            const int position = horizontal ? std::clamp<int>(wanted, bounds.left, bounds.right)
                                            : std::clamp<int>(wanted, bounds.top, bounds.bottom);
            const int delta = position - (horizontal ? bar.left : bar.top);
            // Saves a layout when the bar stays put, for instance while the mouse moves on beyond
            // a limit.
            if (delta == 0)
                continue;
            bar.OffsetRect(horizontal ? delta : 0, horizontal ? 0 : delta);
            // unionRect is the one from the start of the drag, so both neighbours keep sharing the
            // same total space however often the bar moves.
            ApplyTrackRect(bar, unionRect);
            RecalcSite(TRUE);
            continue;
        }
        // Every move has already been applied, so nothing is left to do at the end, and Escape
        // keeps the position reached. The message is not dispatched; OnLButtonDown releases the
        // capture.
        if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_LBUTTONUP)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

void CXTPDockingPaneSplitterWnd::OnPaint()
{
    // Needed even without a paint manager: it validates the window, and without that WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    CXTPDockingPanePaintManager* paint = m_container ? m_container->GetPaintManager() : nullptr;
    if (paint)
        paint->DrawSplitter(&dc, this);
}

CXTPDockingPaneSplitterContainer::CXTPDockingPaneSplitterContainer(CXTPDockingPaneLayout* layout)
    : CXTPDockingPaneBase(kDockingTypeSplitterContainer, layout)
{
}

CXTPDockingPaneSplitterContainer::~CXTPDockingPaneSplitterContainer()
{
    DestroySplitters();
}

// The bars belong to the container and go with it; the children they point to are left alone.
void CXTPDockingPaneSplitterContainer::DestroySplitters()
{
    for (CXTPDockingPaneSplitterWnd* splitter : m_splitters)
        delete splitter;
    m_splitters.clear();
}

void CXTPDockingPaneSplitterContainer::Init(CXTPDockingPaneBase* child, BOOL horizontal, CWnd* site)
{
    m_horizontal = horizontal;
    // Must be set before InsertChild, which passes the site on to the child.
    m_dockingSite = site;
    InsertChild(child, nullptr, TRUE);
    // The new container takes over the size of its first child, so it can stand in that child's
    // place.
    m_dockingSize = child->GetDockingSize();
}

// Without relative, or if it is not a child here, the new child goes to the end for after and to
// the front otherwise. In A, B, C, inserting X after A gives A, X, B, C.
void CXTPDockingPaneSplitterContainer::InsertChild(CXTPDockingPaneBase* child,
                                                   CXTPDockingPaneBase* relative, BOOL after)
{
    auto it = relative ? std::find(m_children.begin(), m_children.end(), relative) : m_children.end();
    const bool found = it != m_children.end();
    if (after)
        m_children.insert(found ? it + 1 : m_children.end(), child);
    else
        m_children.insert(found ? it : m_children.begin(), child);
    // Parent and site are set first, because rebuilding the bars and the notifications below may
    // ask the child for them.
    child->SetParentContainer(this);
    child->SetDockingSite(m_dockingSite);
    DelayRecalcSite();
    UpdateSplitters();
    // A container that was empty may now be visible, so the parent has to check its own bars too.
    if (m_parentContainer)
        m_parentContainer->OnChildContainerChanged(this);
    child->OnParentContainerChanged(this);
}

// The new child takes the old one's position, so the order stays. An unknown oldChild changes
// nothing. No layout is requested for this container itself; a parent requests one when it is
// notified.
void CXTPDockingPaneSplitterContainer::ReplaceChild(CXTPDockingPaneBase* oldChild,
                                                    CXTPDockingPaneBase* newChild)
{
    auto it = std::find(m_children.begin(), m_children.end(), oldChild);
    if (it == m_children.end())
        return;
    *it = newChild;
    newChild->SetParentContainer(this);
    UpdateSplitters();
    if (m_parentContainer)
        m_parentContainer->OnChildContainerChanged(this);
}

void CXTPDockingPaneSplitterContainer::RemovePane(CXTPDockingPaneBase* child)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    m_children.erase(it);
    UpdateSplitters();
    DelayRecalcSite();
    if (m_parentContainer) {
        m_parentContainer->OnChildContainerChanged(this);
        // A container left without children removes itself from its parent, and this can repeat
        // further up. One without a parent stays, even when empty.
        if (m_children.empty())
            m_parentContainer->RemovePane(this);
    }
    child->SetParentContainer(nullptr);
}

// Empty children keep their position in m_children and reappear there once they have content. With
// A, an empty B and C, the visible row is A, C with one bar between them.
CXTPDockingPaneBaseList CXTPDockingPaneSplitterContainer::VisibleChildren() const
{
    CXTPDockingPaneBaseList visible;
    for (CXTPDockingPaneBase* child : m_children)
        if (!child->IsEmpty())
            visible.push_back(child);
    return visible;
}

void CXTPDockingPaneSplitterContainer::UpdateSplitters()
{
    // OnSizeParent pairs bars with children by index while it runs, so the list must not be
    // rebuilt under it.
    if (m_inLayout)
        return;
    // All bars are rebuilt instead of adjusted, as each holds pointers to two neighbours that may
    // have changed. Pointers to bars do not survive this call.
    DestroySplitters();
    if (m_children.size() < 2 || !m_layout || m_layout->IsDetached())
        return;
    const CXTPDockingPaneBaseList visible = VisibleChildren();
    for (size_t i = 1; i < visible.size(); ++i) {
        CXTPDockingPaneSplitterWnd* splitter = CreateSplitterWnd();
        // Added to the list whether or not the window was created, so that bar i always stands
        // between visible children i and i + 1.
        splitter->Create(this, visible[i - 1], visible[i]);
        m_splitters.push_back(splitter);
    }
}

// Passed up before the own bars are rebuilt, since a change in one child can make this whole
// container empty or visible for its parent.
void CXTPDockingPaneSplitterContainer::OnChildContainerChanged(CXTPDockingPaneBase* /*child*/)
{
    if (m_parentContainer)
        m_parentContainer->OnChildContainerChanged(this);
    UpdateSplitters();
    DelayRecalcSite();
}

void CXTPDockingPaneSplitterContainer::OnParentContainerChanged(CXTPDockingPaneBase* parent)
{
    // Read before UpdateSplitters, which creates the bar windows on this site.
    m_dockingSite = parent->GetDockingSite();
    UpdateSplitters();
    for (CXTPDockingPaneBase* child : m_children)
        child->OnParentContainerChanged(parent);
}

BOOL CXTPDockingPaneSplitterContainer::ContainsPane(const CXTPDockingPaneBase* object) const
{
    // A container counts as containing itself; the test for cycles in DoPropExchange builds on
    // this.
    if (object == this)
        return TRUE;
    for (const CXTPDockingPaneBase* child : m_children)
        if (child->ContainsPane(object))
            return TRUE;
    return FALSE;
}

// A child of the wanted type is added without searching inside it, so looking for splitter
// containers finds the outermost ones only. Empty children are skipped.
void CXTPDockingPaneSplitterContainer::FindPanes(int type, CXTPDockingPaneBaseList& list)
{
    for (CXTPDockingPaneBase* child : VisibleChildren()) {
        if (child->GetType() == type)
            list.push_back(child);
        else
            child->FindPanes(type, list);
    }
}

// Also TRUE without any children. Nested containers answer for their own content, so a branch with
// nothing to show counts as empty as a whole.
BOOL CXTPDockingPaneSplitterContainer::IsEmpty() const
{
    for (const CXTPDockingPaneBase* child : m_children)
        if (!child->IsEmpty())
            return FALSE;
    return TRUE;
}

// Merges the limits of the visible children along the row, with the gaps between them. Nested
// containers do the same, so the result covers the whole branch.
void CXTPDockingPaneSplitterContainer::GetMinMaxInfo(XTPMinMax& info) const
{
    const CXTPDockingPaneBaseList visible = VisibleChildren();
    std::vector<XTPMinMax> limits(visible.size());
    for (size_t i = 0; i < visible.size(); ++i)
        visible[i]->GetMinMaxInfo(limits[i]);
    info = XTPMergeSplitterMinMax(limits, m_horizontal, SplitterGap(this));
}

void CXTPDockingPaneSplitterContainer::OnSizeParent(CWnd* site, CRect rect,
                                                    XTPSizeParentParams* params)
{
    m_dockingSite = site;
    m_windowRect = rect;
    const CXTPDockingPaneBaseList visible = VisibleChildren();
    CXTPDockingPaneBase* client = m_layout ? m_layout->GetClient() : nullptr;
    if (ManagerHidesClient(this) && client) {
        // The hidden client still gets a call, with an empty rectangle, so it does not keep its
        // old place. Only the child holding it matters, hence the break.
        for (CXTPDockingPaneBase* child : m_children)
            if (child->ContainsPane(client)) {
                client->OnSizeParent(site, CRect(), params);
                break;
            }
    }
    if (visible.empty())
        return;
    // A single visible child gets the whole rectangle; no lengths or bars are needed.
    if (visible.size() == 1) {
        visible.front()->OnSizeParent(site, rect, params);
        return;
    }
    // A nested call while the row is being laid out stops here, after storing the site and
    // rectangle.
    if (m_inLayout)
        return;
    m_inLayout = TRUE;
    CXTPDockingPaneBaseList row = visible;
    const CXTPDockingPaneManager* manager = GetDockingPaneManager();
    const XTPSplitterTotals totals = manager->ComputeSplitterLengths(row, rect, m_horizontal, TRUE);
    std::vector<XTPSplitterChild> children = SplitterRowOf(row);
    // The lengths for this pass are taken from m_workLength after ComputeSplitterLengths, and the
    // layout below divides the rectangle by them.
    for (size_t i = 0; i < row.size(); ++i)
        children[i].work = row[i]->m_workLength;
    std::vector<CRect> bars;
    const int gap = SplitterGap(this);
    const std::vector<CRect> rects =
        XTPLayoutSplitterRow(children, totals, rect, gap, m_horizontal, &bars);
    // With params but no hDWP the children are still visited, but the bars are not moved.
    const bool realPass = !params || params->hDWP;
    for (size_t i = 0; i < row.size(); ++i) {
        row[i]->OnSizeParent(site, rects[i], params);
        // There is one bar fewer than children, so the last child has none: three children use
        // bars 0 and 1.
        if (!realPass || i >= m_splitters.size() || !m_splitters[i]->GetSafeHwnd())
            continue;
        // Cut to the container, so a bar does not stick out when there is too little room.
        CRect bar;
        ::IntersectRect(&bar, &bars[i], &rect);
        const HWND hwnd = m_splitters[i]->GetSafeHwnd();
        // DeferWindowPos may return a different handle, and the following calls must use that one.
        if (params)
            params->hDWP = ::DeferWindowPos(params->hDWP, hwnd, HWND_BOTTOM, bar.left, bar.top,
                                            bar.Width(), bar.Height(), SWP_NOACTIVATE);
        else
            ::SetWindowPos(hwnd, HWND_BOTTOM, bar.left, bar.top, bar.Width(), bar.Height(),
                           SWP_NOACTIVATE);
        ::InvalidateRect(hwnd, nullptr, FALSE);
    }
    m_inLayout = FALSE;
}

// Changes the sizes along the row only. Two children 300 and 100 wide with a gap of 4 get 300 and
// 100, the container 404; the heights stay as they were.
void CXTPDockingPaneSplitterContainer::FreezeSizes()
{
    const CRect own = m_windowRect;
    (m_horizontal ? m_dockingSize.cx : m_dockingSize.cy) = m_horizontal ? own.Width() : own.Height();
    for (CXTPDockingPaneBase* child : VisibleChildren()) {
        const CRect r = child->GetWindowRectInSite();
        (m_horizontal ? child->m_dockingSize.cx : child->m_dockingSize.cy) =
            m_horizontal ? r.Width() : r.Height();
    }
}

CXTPDockingPaneBase* CXTPDockingPaneSplitterContainer::Clone(CXTPDockingPaneLayout* layout,
                                                             CXTPPaneToPaneMap* map, DWORD flags)
{
    auto* copy = NewCopyIn<CXTPDockingPaneSplitterContainer>(layout, map);
    copy->CopyFrom(this, map, flags);
    return copy;
}

void CXTPDockingPaneSplitterContainer::CopyFrom(CXTPDockingPaneSplitterContainer* source,
                                                CXTPPaneToPaneMap* map, DWORD flags)
{
    m_horizontal = source->m_horizontal;
    const CXTPDockingPaneManager* manager = GetDockingPaneManager();
    // Set before the children are inserted, because InsertChild hands this site on to them.
    m_dockingSite = manager ? manager->GetSite() : nullptr;
    // A copy, so the loop does not depend on the source's list staying the same while its children
    // are cloned.
    const CXTPDockingPaneBaseList children = source->m_children;
    for (CXTPDockingPaneBase* child : children) {
        // Without a map empty children are left out; with one they are cloned as well.
        if (!map && child->IsEmpty())
            continue;
        if (CXTPDockingPaneBase* clone = child->Clone(m_layout, map, flags))
            InsertChild(clone, nullptr, TRUE);
    }
    m_dockingSize = source->m_dockingSize;
    // Lets the copy answer for its rectangle before its first layout.
    m_windowRect = source->m_windowRect;
}

CRect CXTPDockingPaneSplitterContainer::GetInsertRect(CXTPDockingPaneBase* object, int direction,
                                                      CXTPDockingPaneBase* relative) const
{
    CXTPDockingPaneBaseList row;
    // An object that is already a child here is taken out first, or it would count twice. Only
    // this local row changes, not m_children.
    for (CXTPDockingPaneBase* child : VisibleChildren())
        if (child != object)
            row.push_back(child);
    const bool after = direction == kDockRight || direction == kDockBottom;
    auto it = relative ? std::find(row.begin(), row.end(), relative) : row.end();
    // In A, B, C with relative B, right or bottom gives index 2 and left or top index 1. Without a
    // relative child it is the end or the front.
    if (after)
        it = it == row.end() ? row.end() : it + 1;
    else if (it == row.end())
        it = row.begin();
    // Taken before the insertion, which invalidates the iterator.
    const int index = static_cast<int>(it - row.begin());
    row.insert(it, object);
    return XTPComputeSplitterChildRect(m_horizontal, SplitterRowOf(row), GetWindowRect(), index,
                                       SplitterGap(this), ManagerHidesClient(this));
}

BOOL CXTPDockingPaneSplitterContainer::DoPropExchange(CXTPPropExchange* px,
                                                      const CXTPPaneIndexMap* map)
{
    ExchangeDockingSize(px);
    BOOL horizontal = m_horizontal;
    ExchangeBool(px, "Horiz", &horizontal, FALSE);
    if (px->IsStoring()) {
        // Children are stored as indices in row order, and loading appends them one by one, which
        // restores that order.
        StoreIndexList(px, m_children);
        return TRUE;
    }
    m_horizontal = horizontal != 0;
    for (int index : LoadIndexList(px)) {
        CXTPDockingPaneBase* child = XTPLookUpPane(map, index);
        // An index without a pane gives -1 and fails the type test, so child is not null further
        // down.
        const int type = child ? child->GetType() : -1;
        if (type != kDockingTypeTabbedContainer && type != kDockingTypeSplitterContainer &&
            type != kDockingTypeClient)
            return FALSE;
        // Each object once, and never this container or one above it: no cycles.
        if (child == this || child->GetContainer() || child->ContainsPane(this))
            return FALSE;
        InsertChild(child, nullptr, TRUE);
    }
    return TRUE;
}

// For splitting the place of a single neighbour in two, where GetInsertRect covers joining an
// existing row.
CRect ComputeSplitRect(CXTPDockingPaneBase* neighbour, CXTPDockingPaneBase* object, int direction)
{
    return XTPComputeSplitRect(neighbour->GetSplitterChild(), object->GetSplitterChild(),
                               neighbour->GetWindowRect(), direction, SplitterGap(neighbour));
}
