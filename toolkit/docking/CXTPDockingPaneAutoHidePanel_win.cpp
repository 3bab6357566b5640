// Auto-hide panels: the containers they hold, copies, storing and loading, and the panel
// window with a tab strip per container that slides a container out.
#include "toolkit/docking/CXTPDockingPaneAutoHidePanel.h"

#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneLayout.h"
#include "toolkit/docking/CXTPDockingPaneManager.h"
#include "toolkit/docking/CXTPDockingPanePaintManager.h"
#include "toolkit/docking/CXTPDockingPaneTabbedContainer.h"
#include "toolkit/docking/CXTPTabManagerItem.h"
#include "toolkit/docking/CXTPTabPaintManager.h"
#include "toolkit/docking/CXTPTabPaintManagerAppearanceSet.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/CXTPImageManager.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/common/XTPDCGuards.h"

#include <algorithm>

// Holds the auto-hidden containers of one edge and gives each non-empty tabbed one a tab strip.
// RepositionPanel drives the layout: it creates or destroys the panel window, takes its room from
// the frame and rebuilds the strips that painting and hit testing then use. A click, a hover or
// dragged data finds its pane through HitTest and reaches ShowPane, which creates the slide-out
// window remembered in m_activeWnd. The strips keep plain pane pointers, so adding or removing a
// container asks for a new layout.
CXTPDockingPaneAutoHidePanel::CXTPDockingPaneAutoHidePanel(CXTPDockingPaneLayout* layout)
    : CXTPDockingPaneBase(kDockingTypeAutoHidePanel, layout)
{
}

CXTPDockingPaneAutoHidePanel::~CXTPDockingPaneAutoHidePanel()
{
    if (m_activeWnd) {
        CXTPDockingPaneAutoHideWnd* window = m_activeWnd;
        // Cleared before closing, so that a call back into this panel meets no active window.
        m_activeWnd = nullptr;
        window->CloseWindow();
        window->ForgetPanel();
    }
    DeleteStrips();
    DestroyPanelWindow();
    delete m_dropTarget;
}

void CXTPDockingPaneAutoHidePanel::DestroyPanelWindow()
{
    // Revoked while the window still exists, because OLE registers drop targets by window handle.
    // The target object itself is kept for a later Create.
    if (m_dropTarget)
        m_dropTarget->Revoke();
    if (m_hWnd)
        DestroyWindow();
}

void CXTPDockingPaneAutoHidePanel::AddPane(CXTPDockingPaneBase* container)
{
    m_containers.push_back(container);
    container->SetParentContainer(this);
    container->SetDockingSite(m_dockingSite);
    DelayRecalcSite();
    container->OnParentContainerChanged(this);
    const HWND window = container->GetPaneHwnd();
    const HWND focus = ::GetFocus();
    // Focus must not stay in content that is now only a tab, so it goes to the docking site.
    // IsChild is false for the window itself, hence the separate comparison.
    if (window && focus && (focus == window || ::IsChild(window, focus)) && m_dockingSite)
        ::SetFocus(m_dockingSite->GetSafeHwnd());
    if (m_hWnd)
        Invalidate(FALSE);
}

void CXTPDockingPaneAutoHidePanel::RemovePane(CXTPDockingPaneBase* container)
{
    auto it = std::find(m_containers.begin(), m_containers.end(), container);
    // A container that is not in this panel keeps its parent untouched.
    if (it == m_containers.end())
        return;
    m_containers.erase(it);
    if (m_hWnd)
        Invalidate(FALSE);
    DelayRecalcSite();
    // Only the window goes with the last container; the panel object stays and RepositionPanel can
    // create the window again.
    if (m_containers.empty())
        DestroyPanelWindow();
    container->SetParentContainer(nullptr);
}

BOOL CXTPDockingPaneAutoHidePanel::IsEmpty() const
{
    // Containers can be listed and still be empty, so the length of the list does not decide this.
    for (const CXTPDockingPaneBase* container : m_containers)
        if (!container->IsEmpty())
            return FALSE;
    return TRUE;
}

void CXTPDockingPaneAutoHidePanel::OnChildContainerChanged(CXTPDockingPaneBase* /*child*/)
{
    if (!m_activeWnd)
        return;
    const CXTPDockingPaneManager* manager = GetDockingPaneManager();
    // During an attach the window is closed later by its timer instead of inside this call.
    CloseActiveWindow(manager && manager->IsAttachInProgress());
}

void CXTPDockingPaneAutoHidePanel::Copy(CXTPDockingPaneAutoHidePanel* source,
                                        CXTPPaneToPaneMap* map)
{
    // Direction and site are set before the loop, because AddPane hands the site on to each clone.
    m_direction = source->m_direction;
    m_dockingSite = source->m_dockingSite;
    // Loops over a copy of the list, so a change to the source's list during cloning cannot
    // invalidate the iteration.
    const CXTPDockingPaneBaseList containers = source->m_containers;
    for (CXTPDockingPaneBase* container : containers)
        if (map || !container->IsEmpty())
            if (CXTPDockingPaneBase* clone = container->Clone(m_layout, map, 0))
                AddPane(clone);
}

CXTPDockingPaneBase* CXTPDockingPaneAutoHidePanel::Clone(CXTPDockingPaneLayout* layout,
                                                         CXTPPaneToPaneMap* map, DWORD /*flags*/)
{
    auto* copy = NewCopyIn<CXTPDockingPaneAutoHidePanel>(layout, map);
    copy->Copy(this, map);
    return copy;
}

BOOL CXTPDockingPaneAutoHidePanel::DoPropExchange(CXTPPropExchange* px,
                                                  const CXTPPaneIndexMap* map)
{
    ExchangeDockingSize(px);
    ExchangeInt(px, "Direction", &m_direction);
    if (px->IsStoring()) {
        StoreIndexList(px, m_containers);
        return TRUE;
    }
    // The side indexes the layout's four panels: one panel per side.
    if (m_direction < kDockLeft || m_direction > kDockBottom ||
        m_layout->GetAutoHidePanel(m_direction))
        return FALSE;
    for (int index : LoadIndexList(px)) {
        // An index must name a tabbed container that has no parent yet; otherwise loading fails,
        // so that no container ends up in two places.
        CXTPDockingPaneBase* container = XTPLookUpPane(map, index, kDockingTypeTabbedContainer);
        if (!container || container->GetContainer())
            return FALSE;
        AddPane(container);
    }
    // The panel takes its side's slot only after the whole list has loaded, so a failed load
    // leaves the slot free.
    m_layout->SetAutoHidePanel(m_direction, this);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CXTPDockingPaneAutoHidePanel, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDownMessage)
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHoverMessage)
END_MESSAGE_MAP()

CXTPDockingPaneAutoHidePanel::CAutoHidePanelTabManager::CAutoHidePanelTabManager(
    CXTPDockingPaneAutoHidePanel* panel)
    : m_panel(panel)
{
    for (int i = 0; i < GetNavigateButtonCount(); ++i)
        GetNavigateButton(i)->SetDisplayMode(kTabNavigateHidden);
}

CXTPTabPaintManager* CXTPDockingPaneAutoHidePanel::CAutoHidePanelTabManager::GetPaintManager() const
{
    CXTPDockingPanePaintManager* paint = m_panel->CXTPDockingPaneBase::GetPaintManager();
    return paint ? paint->GetAutoHideTabPaintManager() : nullptr;
}

void CXTPDockingPaneAutoHidePanel::CAutoHidePanelTabManager::RedrawControl()
{
    // A strip has no window of its own, so the whole panel is repainted.
    if (m_panel->GetSafeHwnd())
        m_panel->Invalidate(FALSE);
}

int CXTPDockingPaneAutoHidePanel::CAutoHidePanelTabManager::GetPosition() const
{
    // The tabs face away from the panel's own edge: a panel on the left has them on its right.
    switch (m_panel->GetDirection()) {
    case kDockLeft: return kTabPositionRight;
    case kDockRight: return kTabPositionLeft;
    case kDockTop: return kTabPositionBottom;
    default: return kTabPositionTop;
    }
}

BOOL CXTPDockingPaneAutoHidePanel::CAutoHidePanelTabManager::DrawIcon(CDC* dc, CPoint point,
                                                                      CXTPTabManagerItem* item,
                                                                      BOOL draw, CSize& size) const
{
    return CXTPDockingPaneTabbedContainer::DrawPaneTabIcon(this, dc, point, item, draw, size);
}

void CXTPDockingPaneAutoHidePanel::DeleteStrips()
{
    for (CAutoHidePanelTabManager* strip : m_strips)
        delete strip;
    // Emptied so that no deleted strip can be reached by painting or hit testing.
    m_strips.clear();
}

BOOL CXTPDockingPaneAutoHidePanel::Create(CWnd* site)
{
    if (!site || !site->GetSafeHwnd())
        return FALSE;
    if (!CreateEx(0, DefaultClassName(), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  CRect(), site, 0))
        return FALSE;
    // The target outlives the window and is registered again for each new one.
    if (!m_dropTarget)
        m_dropTarget = new CPanelDropTarget(this);
    m_dropTarget->Register(this);
    return TRUE;
}

int CXTPDockingPaneAutoHidePanel::GetPanelHeight() const
{
    CXTPDockingPanePaintManager* paint = CXTPDockingPaneBase::GetPaintManager();
    CXTPTabPaintManager* tabs = paint ? paint->GetAutoHideTabPaintManager() : nullptr;
    if (!tabs || !tabs->GetAppearanceSet())
        return 0;
    // The header height is asked for through a temporary strip without items, so it can be known
    // before any real strip exists. The cast is needed because the strip takes a non-const panel.
    CAutoHidePanelTabManager probe(const_cast<CXTPDockingPaneAutoHidePanel*>(this));
    const CRect margin = tabs->GetAppearanceSet()->GetHeaderMargin();
    // The panel's thickness, used as a width on the left and right sides. A header of 20 with
    // margins of 2 and 2 gives 24.
    return tabs->GetAppearanceSet()->GetHeaderHeight(&probe) + margin.top + margin.bottom;
}

void CXTPDockingPaneAutoHidePanel::RepositionPanel(CWnd* site, CRect& frame,
                                                   XTPSizeParentParams* params)
{
    m_dockingSite = site;
    // An empty panel gives up its window and leaves the frame as it was.
    if (IsEmpty()) {
        DestroyPanelWindow();
        return;
    }
    if (!m_hWnd)
        Create(site);
    // An open slide-out does not survive a new layout, unless the site refuses the collapse.
    CloseActiveWindow(FALSE);
    const int h = GetPanelHeight();
    CRect panel = frame;
    // Panel and frame change by the same amount. With h = 24 and a frame from 0 to 800, a left
    // panel takes 0 to 24 and the frame then starts at 24; a right panel takes 776 to 800.
    switch (m_direction) {
    case kDockLeft: panel.right = panel.left + h; frame.left += h; break;
    case kDockRight: panel.left = panel.right - h; frame.right -= h; break;
    case kDockTop: panel.bottom = panel.top + h; frame.top += h; break;
    default: panel.top = panel.bottom - h; frame.bottom -= h; break;
    }
    m_windowRect = panel;
    {
        CClientDC dc(this);
        // Tabs are laid out in the panel's client coordinates, hence the origin at 0, 0.
        RefreshTabs(&dc, CRect(0, 0, panel.Width(), panel.Height()));
    }
    if (params && params->hDWP && m_hWnd) {
        // DeferWindowPos may return a different handle, which the next caller must use, or null on
        // failure, after which the check above skips the move.
        params->hDWP = ::DeferWindowPos(params->hDWP, m_hWnd, nullptr, panel.left, panel.top,
                                        panel.Width(), panel.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate(FALSE);
    }
}

void CXTPDockingPaneAutoHidePanel::RefreshTabs(CDC* dc, CRect rect)
{
    if ((m_direction == kDockLeft || m_direction == kDockRight) && m_layout) {
        CXTPDockingPaneAutoHidePanel* top = m_layout->GetAutoHidePanel(kDockTop);
        // Side panels start their tabs one panel height lower when the top panel shows something,
        // which keeps them clear of that corner.
        if (top && !top->IsEmpty())
            rect.top += GetPanelHeight();
    }
    // Old strips go even if there is no paint manager to build new ones.
    DeleteStrips();
    CXTPDockingPanePaintManager* paint = CXTPDockingPaneBase::GetPaintManager();
    CXTPTabPaintManager* tabs = paint ? paint->GetAutoHideTabPaintManager() : nullptr;
    if (!tabs)
        return;
    const CRect margin = tabs->GetAppearanceSet() ? tabs->GetAppearanceSet()->GetHeaderMargin() : CRect();
    for (CXTPDockingPaneBase* object : m_containers) {
        if (object->IsEmpty() || object->GetType() != kDockingTypeTabbedContainer)
            continue;
        auto* container = static_cast<CXTPDockingPaneTabbedContainer*>(object);
        auto* strip = new CAutoHidePanelTabManager(this);
        m_strips.push_back(strip);
        for (CXTPDockingPane* pane : container->GetPanes()) {
            CXTPTabManagerItem* item = strip->AddItem(-1);
            // HitTest casts this pointer straight back, so it must be stored as CXTPDockingPane
            // and not as one of its base classes.
            item->SetData(pane);
            item->SetCaption(pane->GetTabCaption());
            item->SetColor(pane->GetTabColor());
            if (pane == container->GetSelected())
                strip->SetSelectedItem(item);
        }
        tabs->RepositionTabControl(strip, dc, rect);
        strip->m_rect = rect;
        // Moves the start for the next container's strip. Items 120 long with margins of 2 and 2
        // put it 132 further along.
        const int advance = strip->GetItemsLength() + margin.left + margin.right + 8;
        if (m_direction == kDockTop || m_direction == kDockBottom)
            rect.left += advance;
        else
            rect.top += advance;
    }
}

CXTPDockingPane* CXTPDockingPaneAutoHidePanel::HitTest(CPoint point) const
{
    for (CAutoHidePanelTabManager* strip : m_strips)
        if (CXTPTabManagerItem* item = strip->HitTest(point))
            return static_cast<CXTPDockingPane*>(item->GetData());
    return nullptr;
}

void CXTPDockingPaneAutoHidePanel::DrawPanel(CDC* dc, CRect client)
{
    CXTPDockingPanePaintManager* paint = CXTPDockingPaneBase::GetPaintManager();
    CXTPTabPaintManager* tabs = paint ? paint->GetAutoHideTabPaintManager() : nullptr;
    if (!tabs || !tabs->GetColorSet())
        return;
    CXTPTabPaintManager::CColorSet* colours = tabs->GetColorSet();
    const CXTPGradientColor& face = colours->AutoHideFace;
    if (m_direction != kDockRight && face.GetLight() != face.GetDark()) {
        CRect band = client;
        // The gradient spans at least half the screen width: a panel 24 wide on a 1920 screen uses
        // a band of 960.
        band.right = client.left + std::max<int>(client.Width(), ::GetSystemMetrics(SM_CXSCREEN) / 2);
        XTPDrawHelpers()->GradientFill(dc, &band, face.GetLight(), face.GetDark(), TRUE);
    } else {
        HBRUSH brush = ::CreateSolidBrush(face.GetDark());
        ::FillRect(dc->GetSafeHdc(), &client, brush);
        ::DeleteObject(brush);
    }
    for (CAutoHidePanelTabManager* strip : m_strips)
        tabs->DrawTabControl(strip, dc, strip->m_rect);
}

void CXTPDockingPaneAutoHidePanel::OnPaint()
{
    CPaintDC paintDc(this);
    CRect client;
    GetClientRect(&client);
    // Declared after paintDc and so destroyed before it, while the paint DC is still open.
    CXTPBufferDC buffer(paintDc.GetSafeHdc(), client);
    DrawPanel(&buffer, client);
}

void CXTPDockingPaneAutoHidePanel::ShowPane(CXTPDockingPane* pane, BOOL setFocus)
{
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    auto* container = pane ? dynamic_cast<CXTPDockingPaneTabbedContainer*>(pane->GetContainer()) : nullptr;
    // A nonzero answer cancels the expansion before anything has changed. A null pane or one
    // outside a tabbed container ends here too.
    if (!manager || !container || manager->NotifyAction(kActionExpanding, pane) != 0)
        return;
    container->SelectPane(pane, setFocus);
    if (m_hWnd)
        Invalidate(FALSE);
    auto* window = new CXTPDockingPaneAutoHideWnd(this, container);
    if (setFocus)
        pane->SetFocus();
    manager->RecalcSiteNow();
    // Set only after the layout has run, because RepositionPanel closes the active window; set
    // earlier, the new window would be closed at once.
    m_activeWnd = window;
}

void CXTPDockingPaneAutoHidePanel::CloseActiveWindow(BOOL delayed)
{
    CXTPDockingPaneAutoHideWnd* window = m_activeWnd;
    if (!window)
        return;
    if (CXTPDockingPaneTabbedContainer* container = window->GetContainer()) {
        CXTPDockingPaneManager* manager = GetDockingPaneManager();
        if (manager) {
            // A nonzero answer keeps the window open and m_activeWnd set, so callers cannot count
            // on it being gone.
            if (manager->NotifyAction(kActionCollapsing, container->GetSelected()) != 0)
                return;
            // Sent ahead of the actual close, so a handler still finds the window active.
            manager->NotifyAction(kActionCollapsed, container->GetSelected());
        }
    }
    m_activeWnd = nullptr;
    if (delayed) {
        // The window lives on until its timer fires after 50 ms, so it first lets go of the
        // container and the panel, which may be gone by then.
        window->ForgetContainer();
        window->ForgetPanel();
        window->SetTimer(CXTPDockingPaneAutoHideWnd::kTimerClose, 50);
    } else {
        window->CloseWindow();
    }
}

void CXTPDockingPaneAutoHidePanel::OnWindowGone(CXTPDockingPaneAutoHideWnd* window)
{
    // A late report from an older window must not clear a newer one.
    if (m_activeWnd == window)
        m_activeWnd = nullptr;
}

void CXTPDockingPaneAutoHidePanel::OnMouseMove(UINT, CPoint point)
{
    for (CAutoHidePanelTabManager* strip : m_strips)
        strip->PerformMouseMove(m_hWnd, point);
    if (HitTest(point)) {
        // Tracking ends once hover or leave has been reported, so it is requested again with each
        // move over a tab.
        TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER | TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&track);
    }
}

void CXTPDockingPaneAutoHidePanel::OnMouseLeave()
{
    for (CAutoHidePanelTabManager* strip : m_strips)
        strip->PerformMouseMove(m_hWnd, CPoint(-1, -1));
}

LRESULT CXTPDockingPaneAutoHidePanel::OnMouseHoverMessage(WPARAM, LPARAM lParam)
{
    // The casts keep the sign: a low word of 0xFFFF becomes -1, not 65535.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    CXTPDockingPane* pane = HitTest(point);
    if (!pane)
        return 0;
    const HWND root = ::GetAncestor(m_hWnd, GA_ROOT);
    // Hovering counts only while the panel's top-level window is in the foreground, so a mouse
    // passing over a background application opens nothing.
    if (::GetForegroundWindow() != root)
        return 0;
    SlideOutAt(point);
    return 0;
}

void CXTPDockingPaneAutoHidePanel::SlideOutAt(CPoint point)
{
    CXTPDockingPane* pane = HitTest(point);
    if (!pane)
        return;
    // Compares the pane as well as the container: another tab of the same container closes the
    // window and slides out anew.
    if (m_activeWnd && m_activeWnd->GetContainer() == pane->GetContainer() &&
        m_activeWnd->GetContainer()->GetSelected() == pane)
        return;
    CloseActiveWindow(FALSE);
    ShowPane(pane, FALSE);
}

DWORD CXTPDockingPaneAutoHidePanel::CPanelDropTarget::OnDragOver(CWnd*, IDataObject*, DWORD, POINT point)
{
    // Runs repeatedly during a drag; once the pane is out, SlideOutAt returns early and the slide
    // does not restart.
    m_panel->SlideOutAt(point);
    return DROPEFFECT_NONE;
}

void CXTPDockingPaneAutoHidePanel::OnLButtonDown(UINT, CPoint point)
{
    CXTPDockingPane* pane = HitTest(point);
    if (!pane)
        return;
    if (m_activeWnd && m_activeWnd->GetContainer() == pane->GetContainer() &&
        m_activeWnd->GetContainer()->GetSelected() == pane) {
        // Clicking the tab of a pane that is already out only moves the focus into it.
        pane->SetFocus();
        return;
    }
    CloseActiveWindow(FALSE);
    // Unlike hovering or dragging, a click also gives the pane the focus.
    ShowPane(pane, TRUE);
}

LRESULT CXTPDockingPaneAutoHidePanel::OnRButtonDownMessage(WPARAM, LPARAM lParam)
{
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    if (CXTPDockingPane* pane = HitTest(point))
        if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
            manager->NotifySite(DockingNotifyRightClick,
                                reinterpret_cast<LPARAM>(static_cast<CXTPDockingPaneBase*>(pane)));
    return 0;
}
