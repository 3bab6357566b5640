// The tabbed container's model half: panes in tab order, selection, tabs rebuilt from the
// panes, caption and tab visibility, limits, layout of the selected pane, copying and storing.
#include "toolkit/docking/CXTPDockingPaneTabbedContainer.h"

#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneAutoHidePanel.h"
#include "toolkit/docking/CXTPDockingPaneContext.h"
#include "toolkit/docking/CXTPDockingPaneLayout.h"
#include "toolkit/docking/CXTPDockingPaneManager.h"
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"
#include "toolkit/docking/CXTPDockingPanePaintManager.h"
#include "toolkit/docking/CXTPTabPaintManager.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPImageManager.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/common/CXTPResourceManager.h"
#include "toolkit/common/XTPDCGuards.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Keeps an ordered list of panes with one selected, and mirrors it into tab items that are thrown
// away and rebuilt from the list. Changes to the panes or the selection ask for a delayed layout
// of the site; OnSizeParent then moves the window, rebuilds the tabs and gives the panes the area
// inside the frame. Mouse handlers turn clicks into selection, tab reordering or a drag run by the
// docking context, and use RecalcSiteNow where the layout cannot wait. The list and the selection
// work without a window, while tabs and hit testing need one.
BEGIN_MESSAGE_MAP(CXTPDockingPaneTabbedContainer, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDownMessage)
END_MESSAGE_MAP()

CXTPDockingPaneTabbedContainer::CXTPDockingPaneTabbedContainer(CXTPDockingPaneLayout* layout)
    : CXTPDockingPaneBase(kDockingTypeTabbedContainer, layout)
{
    m_captionButtons.Add(new CXTPDockingPaneCaptionButton(kCaptionButtonClose, this));
    m_captionButtons.Add(new CXTPDockingPaneCaptionButton(kCaptionButtonAutoHide, this));
}

CXTPDockingPaneTabbedContainer::~CXTPDockingPaneTabbedContainer()
{
    // The registration belongs to the window, so it is revoked while the handle still exists. The
    // window goes next, while the members its messages may touch are alive, and the target object
    // last.
    if (m_dropTarget)
        m_dropTarget->Revoke();
    if (m_hWnd)
        DestroyWindow();
    delete m_dropTarget;
}

// Fails without a site that has a window, and the container then goes on as a plain model. The
// window starts with an empty rectangle; OnSizeParent gives it its place.
BOOL CXTPDockingPaneTabbedContainer::CreateContainerWindow()
{
    if (!m_dockingSite || !m_dockingSite->GetSafeHwnd())
        return FALSE;
    if (!CreateEx(0, DefaultClassName(), "",
                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(),
                  m_dockingSite, 0))
        return FALSE;
    EnableToolTips(TRUE);
    // RemovePane destroys the window of an emptied container but keeps this object, so a later
    // window registers the same target again.
    if (!m_dropTarget)
        m_dropTarget = new CContainerDropTarget(this);
    m_dropTarget->Register(this);
    return TRUE;
}

void CXTPDockingPaneTabbedContainer::AddPane(CXTPDockingPane* pane)
{
    // Tried on each add while there is no handle, so a container that was emptied gets a window
    // again with its next pane.
    if (!m_hWnd && m_layout && !m_layout->IsDetached())
        CreateContainerWindow();
    m_panes.push_back(pane);
    pane->SetParentContainer(this);
    pane->SetDockingSite(m_dockingSite);
    DelayRecalcSite();
    // SelectPane rebuilds the tabs only when the selection changes; the RefreshTabs after it also
    // covers a pane that was already the selected one.
    SelectPane(pane, TRUE);
    RefreshTabs();
    if (m_parentContainer)
        m_parentContainer->OnChildContainerChanged(this);
}

void CXTPDockingPaneTabbedContainer::InitFromPane(CXTPDockingPane* pane, CWnd* site)
{
    // The site must be set first, because AddPane creates the window as its child. Size and
    // rectangle are read while the pane has not yet been given this container as its parent.
    m_dockingSite = site;
    m_dockingSize = pane->GetDockingSize();
    m_windowRect = pane->GetWindowRectInSite();
    AddPane(pane);
    SelectPane(pane, TRUE);
}

// Detaches the pane without deleting it; an object that is not in the list is ignored. The
// container object also survives when its last pane leaves, only its window goes.
void CXTPDockingPaneTabbedContainer::RemovePane(CXTPDockingPaneBase* object)
{
    auto it = std::find(m_panes.begin(), m_panes.end(), object);
    if (it == m_panes.end())
        return;
    // Being found in m_panes proves that the object is a CXTPDockingPane, which the cast relies
    // on.
    auto* pane = static_cast<CXTPDockingPane*>(object);
    m_panes.erase(it);
    RefreshTabs();
    pane->SetParentContainer(nullptr);
    if (m_parentContainer)
        m_parentContainer->OnChildContainerChanged(this);
    if (m_panes.empty() && m_hWnd) {
        if (m_dropTarget)
            m_dropTarget->Revoke();
        DestroyWindow();
    }
    DelayRecalcSite();
    // The last pane in tab order takes over: with A, B, C and B selected, removing B selects C,
    // while removing A leaves B selected. An emptied container ends with no selection.
    if (pane == m_selectedPane)
        SelectPane(m_panes.empty() ? nullptr : m_panes.back(), TRUE);
}

void CXTPDockingPaneTabbedContainer::SelectPane(CXTPDockingPane* pane, BOOL setFocus)
{
    // Selecting the current pane again does nothing, not even move the focus. Callers that need
    // the focus in that case set it themselves, as OnLButtonDown does.
    if (pane == m_selectedPane)
        return;
    // Set before RefreshTabs, which compares each pane with this field to mark the selected tab.
    m_selectedPane = pane;
    RefreshTabs();
    DelayRecalcSite();
    if (m_parentContainer)
        m_parentContainer->OnChildContainerChanged(this);
    if (setFocus && pane)
        pane->SetFocus();
}

void CXTPDockingPaneTabbedContainer::RefreshTabs()
{
    if (!m_hWnd)
        return;
    // While the count is above zero, Reposition and RedrawControl return at once, so the tab base
    // cannot trigger repaints from a half-built strip.
    ++m_lockCount;
    DeleteAllItems();
    for (CXTPDockingPane* pane : m_panes) {
        CXTPTabManagerItem* item = AddItem(-1);
        if (pane == m_selectedPane)
            SetSelectedItem(item);
        item->SetCaption(pane->GetTabCaption());
        item->SetColor(pane->GetTabColor());
        item->SetTooltip(pane->GetTitle());
        // The item carries its pane, which is how GetPaneAt and DrawPaneTabIcon get from a tab
        // back to the pane.
        item->SetData(pane);
    }
    // A point outside the client area lies on no button, so this drops any hover state left from
    // before the rebuild.
    m_captionButtons.CheckForMouseOver(CPoint(-1, -1));
    --m_lockCount;
}

CXTPDockingPane* CXTPDockingPaneTabbedContainer::GetPaneAt(int tabIndex) const
{
    if (CXTPTabManagerItem* item = GetItem(tabIndex))
        return static_cast<CXTPDockingPane*>(item->GetData());
    // Serves a container that has no tab items, as when it has no window. With three panes and no
    // items, index 2 gives the last pane and index 3 gives null.
    return tabIndex >= 0 && tabIndex < GetPaneCount() ? m_panes[tabIndex] : nullptr;
}

// Returns the tab index, -2 for the caption band, or -1 for anything else, including a container
// without a window. The point is in client coordinates.
int CXTPDockingPaneTabbedContainer::HitTest(CPoint point) const
{
    if (!m_hWnd)
        return -1;
    CRect client;
    GetClientRect(&client);
    CRect rest = client;
    if (CXTPDockingPanePaintManager* paint = CXTPDockingPaneBase::GetPaintManager())
        paint->AdjustCaptionRect(this, rest);
    // The caption is whatever AdjustCaptionRect cuts off the client area. If it takes 20 pixels
    // from the top, a point at y = 10 is in client but not in rest and gives -2.
    if (client.PtInRect(point) && !rest.PtInRect(point))
        return -2;
    if (!IsTabsVisible())
        return -1;
    CXTPTabManagerItem* item = CXTPTabManager::HitTest(point);
    return item ? item->GetIndex() : -1;
}

BOOL CXTPDockingPaneTabbedContainer::IsCaptionVisible() const
{
    // Only the selected pane's options count, so changing the selection can make the caption
    // appear or vanish.
    return m_showCaption && m_selectedPane && !(m_selectedPane->GetOptions() & kPaneNoCaption);
}

BOOL CXTPDockingPaneTabbedContainer::IsTabsVisible() const
{
    if (!m_hWnd || IsInAutoHideWindow())
        return FALSE;
    const CXTPDockingPanePaintManager* paint = CXTPDockingPaneBase::GetPaintManager();
    // Counts tab items rather than panes, so the answer is current only after RefreshTabs. A
    // single tab shows only if the paint manager asks for it.
    return GetItemCount() > 1 || (paint && paint->m_alwaysShowTabs);
}

BOOL CXTPDockingPaneTabbedContainer::IsInAutoHideWindow() const
{
    // Judged by the actual parent window, so the answer changes when SetDockingSite moves the
    // window to another parent.
    return m_hWnd && dynamic_cast<CXTPDockingPaneAutoHideWnd*>(
                         CWnd::FromHandlePermanent(::GetParent(m_hWnd))) != nullptr;
}

void CXTPDockingPaneTabbedContainer::SetShowCaption(BOOL show)
{
    m_showCaption = show;
    DelayRecalcSite();
}

CString CXTPDockingPaneTabbedContainer::GetSelectedTitle() const
{
    return m_selectedPane ? m_selectedPane->GetTitle() : CString();
}

// On a miss the caller's rect is left as the area between the caption and the tabs. With a rect
// from y = 100 to 300, a caption of 18 and visible tabs of 20, the caption band is 100 to 121, the
// strip is 280 to 300, and rect ends as 121 to 280.
BOOL CXTPDockingPaneTabbedContainer::CanAttachAt(CRect& rect, CPoint point)
{
    const CXTPDockingPanePaintManager* paint = CXTPDockingPaneBase::GetPaintManager();
    if (!paint)
        return FALSE;
    CRect band = rect;
    if (IsCaptionVisible() && paint->m_showCaption) {
        band.bottom = rect.top + paint->GetCaptionHeight() + 3;
        rect.top = band.bottom;
    } else {
        // Without a caption of its own, the container is joined through the part of the site above
        // it, over the site's full width. Without a site window the band has no height and catches
        // nothing.
        if (m_dockingSite && m_dockingSite->GetSafeHwnd())
            m_dockingSite->GetWindowRect(&band);
        band.bottom = rect.top;
    }
    if (band.PtInRect(point))
        return TRUE;
    if (!IsTabsVisible())
        return FALSE;
    rect.bottom -= paint->GetTabsHeight();
    const CRect strip(rect.left, rect.bottom, rect.right, rect.bottom + paint->GetTabsHeight());
    return strip.PtInRect(point);
}

// Changes only the list order; the strip follows at the next RefreshTabs, which a layout brings.
// If either pane is not in the list, nothing moves.
void CXTPDockingPaneTabbedContainer::SwapPanes(CXTPDockingPane* a, CXTPDockingPane* b)
{
    auto ia = std::find(m_panes.begin(), m_panes.end(), a);
    auto ib = std::find(m_panes.begin(), m_panes.end(), b);
    if (ia != m_panes.end() && ib != m_panes.end())
        std::iter_swap(ia, ib);
}

void CXTPDockingPaneTabbedContainer::AdjustMinMaxInfo(XTPMinMax& info, BOOL captionOnly) const
{
    CXTPDockingPanePaintManager* paint = CXTPDockingPaneBase::GetPaintManager();
    if (!paint)
        return;
    // Measures the frame by letting the paint manager shrink a trial rectangle. If 1000 by 1000
    // comes back as 992 by 950, the frame takes 8 and 50, and both limits grow by that much.
    const CRect test(0, 0, 1000, 1000);
    CRect rest = test;
    if (captionOnly)
        paint->AdjustCaptionRect(this, rest);
    else
        paint->AdjustClientRect(const_cast<CXTPDockingPaneTabbedContainer*>(this), rest, FALSE);
    const int dx = test.Width() - rest.Width(), dy = test.Height() - rest.Height();
    info.minTrack.x += dx;
    info.maxTrack.x += dx;
    info.minTrack.y += dy;
    info.maxTrack.y += dy;
}

BOOL CXTPDockingPaneTabbedContainer::ContainsPane(const CXTPDockingPaneBase* object) const
{
    return object == this || std::find(m_panes.begin(), m_panes.end(), object) != m_panes.end();
}

void CXTPDockingPaneTabbedContainer::FindPanes(int type, CXTPDockingPaneBaseList& list)
{
    for (CXTPDockingPane* pane : m_panes)
        if (pane->GetType() == type)
            list.push_back(pane);
}

void CXTPDockingPaneTabbedContainer::GetMinMaxInfo(XTPMinMax& info) const
{
    info = XTPMinMax();
    if (m_panes.empty())
        return;
    std::vector<XTPMinMax> panes(m_panes.size());
    for (size_t i = 0; i < m_panes.size(); ++i)
        m_panes[i]->GetMinMaxInfo(panes[i]);
    // The panes share one area, so their limits are merged into one before the frame is added once
    // around them.
    info = XTPMergeStackedMinMax(panes);
    AdjustMinMaxInfo(info, FALSE);
}

void CXTPDockingPaneTabbedContainer::OnSizeParent(CWnd* site, CRect rect,
                                                  XTPSizeParentParams* params)
{
    // Comes before the move, because the rectangle is relative to the parent window, so the window
    // must already be a child of this site.
    SetDockingSite(site);
    m_windowRect = rect;
    // Params without a position handle mean that no windows are moved, so only the site and the
    // rectangle are recorded. Null params are different: the window is then moved directly.
    if (params && !params->hDWP)
        return;
    if (m_hWnd) {
        const UINT flags = SWP_NOACTIVATE;
        // DeferWindowPos may return a different handle, which the next window in the batch must
        // use, so the result is stored back. HWND_BOTTOM keeps the container beneath its siblings
        // in the site.
        if (params)
            params->hDWP = ::DeferWindowPos(params->hDWP, m_hWnd, HWND_BOTTOM, rect.left, rect.top,
                                            rect.Width(), rect.Height(), flags);
        else
            SetWindowPos(HWND_BOTTOM, rect.left, rect.top, rect.Width(), rect.Height(), flags);
        Invalidate(FALSE);
    }
    // RefreshTabs takes the lock again inside, so a count is needed here instead of a flag: it
    // goes 1, 2, 1, 0. The rebuild also brings a new order from SwapPanes into the strip.
    ++m_lockCount;
    RefreshTabs();
    --m_lockCount;

    if (CXTPDockingPaneCaptionButton* pin = m_captionButtons.FindButton(kCaptionButtonAutoHide)) {
        const bool floating = dynamic_cast<CXTPDockingPaneMiniWnd*>(m_dockingSite) != nullptr;
        // A state of 0 in a floating frame makes IsCaptionButtonVisible hide the pin. In an
        // auto-hide window it shows as unpinned, and when docked as plain auto-hide.
        pin->SetState(IsInAutoHideWindow() ? kCaptionButtonStateAutoHide | kCaptionButtonStateUnpinned
                      : floating           ? 0
                                           : kCaptionButtonStateAutoHide);
    }
    CRect client = rect;
    if (CXTPDockingPanePaintManager* paint = CXTPDockingPaneBase::GetPaintManager())
        paint->AdjustClientRect(this, client, m_hWnd != nullptr);
    // Hidden panes get the same rectangle as the selected one, so their stored layout is kept
    // current too.
    for (CXTPDockingPane* pane : m_panes) {
        pane->ShowContent(pane == m_selectedPane);
        pane->OnSizeParent(site, client, params);
    }
}

void CXTPDockingPaneTabbedContainer::UpdateFocusState()
{
    if (!m_hWnd)
        return;
    const HWND focus = ::GetFocus();
    BOOL active = FALSE;
    if (focus) {
        // A focused window owned by the container or by one of its children, such as a popup, also
        // counts as focus inside. Only when there is no owner is the parent tried.
        HWND owner = ::GetWindow(focus, GW_OWNER);
        if (!owner)
            owner = ::GetParent(focus);
        active = focus == m_hWnd || ::IsChild(m_hWnd, focus) ||
                 (owner && (owner == m_hWnd || ::IsChild(m_hWnd, owner)));
    }
    if (active != m_active) {
        m_active = active;
        Invalidate(FALSE);
    }
    if (m_selectedPane && m_selectedPane->GetHwnd())
        ::SendMessageA(m_selectedPane->GetHwnd(), kXTPMessageIdleUpdate, TRUE, 0);
}

void CXTPDockingPaneTabbedContainer::SetDockingSite(CWnd* site)
{
    m_dockingSite = site;
    // Skipped when the parent is already right, since each layout passes through here. Without a
    // site window only the pointer changes and the window keeps its old parent.
    if (m_hWnd && site && site->GetSafeHwnd() && ::GetParent(m_hWnd) != site->GetSafeHwnd())
        ::SetParent(m_hWnd, site->GetSafeHwnd());
}

void CXTPDockingPaneTabbedContainer::OnParentContainerChanged(CXTPDockingPaneBase* parent)
{
    // The parent must not be null. The move also brings back a caption that SetShowCaption had
    // turned off.
    SetDockingSite(parent->GetDockingSite());
    m_showCaption = TRUE;
    if (parent->GetType() == kDockingTypeAutoHidePanel && m_hWnd)
        ShowWindow(SW_HIDE);
}

BOOL CXTPDockingPaneTabbedContainer::DoPropExchange(CXTPPropExchange* px,
                                                    const CXTPPaneIndexMap* map)
{
    ExchangeDockingSize(px);
    int selected = XTPPaneIndex(m_selectedPane);
    ExchangeIntDefault(px, "Selected", &selected, 0);
    if (px->IsStoring()) {
        StoreIndexList(px, CXTPDockingPaneBaseList(m_panes.begin(), m_panes.end()));
        return TRUE;
    }
    CXTPDockingPane* selectedPane = nullptr;
    for (int index : LoadIndexList(px)) {
        auto* pane = static_cast<CXTPDockingPane*>(XTPLookUpPane(map, index, kDockingTypePane));
        // Each pane lives in one container.
        if (!pane || pane->GetContainer())
            return FALSE;
        AddPane(pane);
        if (index == selected)
            selectedPane = pane;
    }
    // AddPane selects each pane as it arrives, so the stored choice is applied after the loop.
    // With indexes 4, 7, 9 and 7 stored, 9 is selected when the loop ends and 7 after this. If
    // none matches, the last pane stays selected.
    if (selectedPane)
        SelectPane(selectedPane, TRUE);
    return TRUE;
}

CXTPDockingPaneBase* CXTPDockingPaneTabbedContainer::Clone(CXTPDockingPaneLayout* layout,
                                                           CXTPPaneToPaneMap* map, DWORD flags)
{
    auto* copy = NewCopyIn<CXTPDockingPaneTabbedContainer>(layout, map);
    copy->Copy(this, map, flags);
    return copy;
}

// With a map, the source's panes are cloned and the source stays as it is. Without one, the panes
// themselves move here, except those having an option in optionMask.
void CXTPDockingPaneTabbedContainer::Copy(CXTPDockingPaneTabbedContainer* source,
                                          CXTPPaneToPaneMap* map, DWORD optionMask)
{
    m_active = FALSE;
    m_trackingPane = nullptr;
    m_selectedPane = nullptr;
    const CXTPDockingPaneManager* manager = GetDockingPaneManager();
    m_dockingSite = manager ? manager->GetSite() : nullptr;
    m_windowRect = source->m_windowRect;
    m_dockingSize = source->m_dockingSize;
    m_showCaption = TRUE;
    m_lockCount = 0;

    CXTPDockingPane* remembered = nullptr;
    // Iterates over a copy, because RemovePane erases from the source's own list during the loop.
    const CXTPDockingPaneList panes = source->m_panes;
    for (CXTPDockingPane* pane : panes) {
        if (map) {
            auto* clone = static_cast<CXTPDockingPane*>(pane->Clone(m_layout, map, optionMask));
            AddPane(clone);
            if (pane == source->m_selectedPane)
                remembered = clone;
        } else if (!(pane->GetOptions() & static_cast<int>(optionMask))) {
            // Read before RemovePane, which moves the source's selection to its last pane. Moving
            // A, B, C with A selected makes C selected in the source, so C also looks selected on
            // its turn; the test on remembered keeps A.
            const bool wasSelected = pane == source->m_selectedPane;
            source->RemovePane(pane);
            AddPane(pane);
            if (wasSelected && !remembered)
                remembered = pane;
        }
    }
    SelectPane(remembered, FALSE);
}

BOOL CXTPDockingPaneTabbedContainer::IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* button)
{
    const int options = m_selectedPane ? m_selectedPane->GetOptions() : 0;
    switch (button->GetID()) {
    case kCaptionButtonClose: return m_selectedPane && !(options & kPaneNoCloseable);
    case kCaptionButtonAutoHide:
        return m_selectedPane && !(options & kPaneNoHideable) &&
               (button->GetState() & kCaptionButtonStateAutoHide);
    default: return TRUE;
    }
}

void CXTPDockingPaneTabbedContainer::Reposition()
{
    if (m_lockCount > 0)
        return;
    if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
        manager->RedrawPanes();
}

void CXTPDockingPaneTabbedContainer::RedrawControl()
{
    if (m_lockCount > 0 || !m_hWnd)
        return;
    Invalidate(FALSE);
}

CXTPTabPaintManager* CXTPDockingPaneTabbedContainer::GetPaintManager() const
{
    // Both bases have a GetPaintManager; without the qualifier this function would call itself.
    const CXTPDockingPanePaintManager* paint = CXTPDockingPaneBase::GetPaintManager();
    return paint ? paint->GetTabPaintManager() : nullptr;
}

BOOL CXTPDockingPaneTabbedContainer::DrawIcon(CDC* dc, CPoint point, CXTPTabManagerItem* item,
                                              BOOL draw, CSize& size) const
{
    return DrawPaneTabIcon(this, dc, point, item, draw, size);
}

BOOL CXTPDockingPaneTabbedContainer::DrawPaneTabIcon(const CXTPTabManager* strip, CDC* dc,
                                                     CPoint point, CXTPTabManagerItem* item,
                                                     BOOL draw, CSize& size)
{
    // With draw off, the result only tells whether there is an icon to show. The strip may be
    // another tab manager, as long as its items carry a CXTPDockingPane as data.
    if (!item)
        return TRUE;
    const CXTPTabPaintManager* tabs = strip->GetPaintManager();
    auto* pane = static_cast<CXTPDockingPane*>(item->GetData());
    CXTPImageManagerIcon* icon = pane ? pane->GetIcon(size.cx) : nullptr;
    if (!tabs || !tabs->m_showIcons || !icon)
        return FALSE;
    if (!draw)
        return TRUE;
    // The first match wins: a disabled tab never looks hot, and a selected tab under the mouse
    // looks hot rather than checked.
    CXTPIconImage& image = !item->IsEnabled()                 ? icon->GetDisabledIcon()
                           : item == strip->GetHotItem()      ? icon->GetHotIcon()
                           : item == strip->GetSelectedItem() ? icon->GetCheckedIcon()
                                                              : icon->GetIcon();
    icon->Draw(dc, point, image, size);
    return TRUE;
}

void CXTPDockingPaneTabbedContainer::OnPaint()
{
    // Constructed even when there is no paint manager, because it validates the update region;
    // otherwise Windows would keep sending WM_PAINT. The buffer is declared later, so it is
    // destroyed while this DC is still open.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CXTPBufferDC buffer(paint.m_hDC, client);
    if (CXTPDockingPanePaintManager* manager = CXTPDockingPaneBase::GetPaintManager())
        manager->DrawPane(&buffer, this, client);
}

void CXTPDockingPaneTabbedContainer::FocusSelected()
{
    if (m_selectedPane && m_selectedPane->GetHwnd())
        m_selectedPane->SetFocus();
    else if (m_hWnd)
        ::SetFocus(m_hWnd);
    // Runs after the focus has moved, since each container's UpdateFocusState reads the current
    // focus.
    if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
        manager->UpdateFocusStates();
}

CXTPDockingPaneCaptionButton* CXTPDockingPaneTabbedContainer::CaptionButtonAt(CPoint point) const
{
    if (!IsCaptionVisible())
        return nullptr;
    for (int i = 0; i < m_captionButtons.GetSize(); ++i) {
        CXTPDockingPaneCaptionButton* button = m_captionButtons.GetAt(i);
        if (button->PtInRect(point) && button->IsVisible())
            return button;
    }
    return nullptr;
}

void CXTPDockingPaneTabbedContainer::RecalcSiteNow()
{
    if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
        manager->RecalcSiteNow(m_dockingSite);
}

void CXTPDockingPaneTabbedContainer::DefaultIfAlive(HWND self)
{
    // Callers save the handle on entry, because selecting, laying out or notifying can destroy the
    // window. Comparing handles also rejects a new window created for this object in the meantime.
    if (self && m_hWnd == self && ::IsWindow(self))
        Default();
}

void CXTPDockingPaneTabbedContainer::BringIntoView()
{
    if (!m_selectedPane)
        return;
    if (auto* panel = dynamic_cast<CXTPDockingPaneAutoHidePanel*>(m_parentContainer)) {
        CXTPDockingPaneAutoHideWnd* out = panel->GetActiveWindow();
        // The slide-out window already shows this container, so closing and reopening it would be
        // pointless.
        if (out && out->GetContainer() == this)
            return;
        panel->CloseActiveWindow(FALSE);
        panel->ShowPane(m_selectedPane, TRUE);
        return;
    }
    if (auto* frame = dynamic_cast<CXTPDockingPaneMiniWnd*>(m_dockingSite))
        frame->ExpandOnHover();
}

void CXTPDockingPaneTabbedContainer::OnCaptionLButtonDown(CPoint screenPoint)
{
    FocusSelected();
    if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
        manager->GetDockingContext()->Drag(this, screenPoint);
}

void CXTPDockingPaneTabbedContainer::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* button)
{
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    if (!manager || !m_selectedPane || !button)
        return;
    if (button->GetID() == kCaptionButtonClose) {
        // The panes are gathered before any is closed, because closing can change m_panes and the
        // selection. A group closes from the last tab to the first and leaves out panes that may
        // not be closed.
        CXTPDockingPaneList closing;
        if (manager->IsCloseGroup()) {
            for (auto it = m_panes.rbegin(); it != m_panes.rend(); ++it)
                if (!((*it)->GetOptions() & kPaneNoCloseable))
                    closing.push_back(*it);
        } else {
            closing.push_back(m_selectedPane);
        }
        for (CXTPDockingPane* pane : closing) {
            // A nonzero answer vetoes the closing of this pane only; the rest of the group goes
            // on.
            if (manager->NotifyAction(kActionClosing, pane) != 0)
                continue;
            pane->Close();
            manager->NotifyAction(kActionClosed, pane);
        }
        return;
    }
    if (button->GetID() == kCaptionButtonAutoHide) {
        if (IsInAutoHideWindow()) {
            manager->ToggleDocking(this);
            return;
        }
        // Held in a local, because hiding can change the selection and both notices must name the
        // same pane.
        CXTPDockingPane* pane = m_selectedPane;
        if (manager->NotifyAction(kActionHiding, pane) != 0)
            return;
        pane->Hide();
        manager->NotifyAction(kActionHidden, pane);
    }
}

void CXTPDockingPaneTabbedContainer::OnLButtonDown(UINT, CPoint point)
{
    const HWND self = m_hWnd;
    FocusSelected();
    if (CXTPDockingPaneCaptionButton* button = CaptionButtonAt(point)) {
        if (button->Click(this, point) && m_selectedPane)
            OnCaptionButtonClick(button);
        return;
    }
    if (IsTabsVisible() && PerformClick(m_hWnd, point, TRUE))
        return;
    const int hit = HitTest(point);
    if (hit == -2) {
        if (!IsInAutoHideWindow()) {
            CPoint screen = point;
            ClientToScreen(&screen);
            // The drag may empty and destroy this container's window.
            OnCaptionLButtonDown(screen);
            return;
        }
    } else if (hit >= 0) {
        // The tab slots are frozen at the press. Take a dragged tab at 0 to 40 and a wide one at
        // 40 to 140: at x = 50 they swap, and the dragged pane now owns slot 40 to 140, so nothing
        // more happens. With live rectangles the wide tab would lie under x = 50 and swap back.
        m_tabRects.clear();
        for (int i = 0; i < GetItemCount(); ++i)
            m_tabRects.push_back(GetItem(i)->GetRect());
        m_trackingPane = GetPaneAt(hit);
        SelectPane(m_trackingPane, TRUE);
        if (m_trackingPane)
            m_trackingPane->SetFocus();
        // The strip has to match the new selection before PerformMouseMove tests the point against
        // it.
        RecalcSiteNow();
        PerformMouseMove(m_hWnd, point);
        // Capture keeps the moves coming after the mouse leaves the window, which is how
        // OnMouseMove sees a tab being pulled out.
        SetCapture();
        Invalidate(FALSE);
    }
    DefaultIfAlive(self);
}

void CXTPDockingPaneTabbedContainer::OnMouseMove(UINT, CPoint point)
{
    const HWND self = m_hWnd;
    if (IsTabsVisible())
        PerformMouseMove(m_hWnd, point);
    if (m_trackingPane) {
        for (int i = 0; i < static_cast<int>(m_tabRects.size()); ++i) {
            CXTPDockingPane* other = GetPaneAt(i);
            if (other && other != m_trackingPane && m_tabRects[i].PtInRect(point)) {
                SwapPanes(m_trackingPane, other);
                // Rebuilds the tabs in the new order at once, so the next move finds the right
                // pane for each slot through GetPaneAt.
                RecalcSiteNow();
                return;
            }
        }
        // Off the tabs, on the caption or outside, reordering ends and the pane itself is dragged.
        // Tracking and capture are given up before Drag takes over.
        if (HitTest(point) < 0) {
            CXTPDockingPane* dragged = m_selectedPane;
            m_trackingPane = nullptr;
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            CPoint screen = point;
            ClientToScreen(&screen);
            // The pane may leave this container, which then destroys its window.
            if (CXTPDockingPaneManager* manager = GetDockingPaneManager(); manager && dragged)
                manager->GetDockingContext()->Drag(dragged, screen);
            return;
        }
    } else if (m_captionButtons.CheckForMouseOver(point)) {
        // Windows sends WM_MOUSELEAVE only on request and once per request; without it a caption
        // button would stay hot after the mouse has gone.
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
    }
    DefaultIfAlive(self);
}

void CXTPDockingPaneTabbedContainer::OnMouseLeave()
{
    OnMouseMove(0, CPoint(-1, -1));
}

void CXTPDockingPaneTabbedContainer::OnLButtonUp(UINT, CPoint)
{
    const HWND self = m_hWnd;
    m_trackingPane = nullptr;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    DefaultIfAlive(self);
}

void CXTPDockingPaneTabbedContainer::OnCaptureChanged(CWnd*)
{
    m_trackingPane = nullptr;
    Default();
}

void CXTPDockingPaneTabbedContainer::OnLButtonDblClk(UINT, CPoint point)
{
    if (IsTabsVisible() && PerformClick(m_hWnd, point, TRUE))
        return;
    // A double click on a caption button must not also toggle the docking of the container.
    if (CaptionButtonAt(point))
        return;
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    if (!manager)
        return;
    const int hit = HitTest(point);
    // On the caption the whole container toggles, on a tab only that pane. A pane that may not be
    // hidden stops the caption toggle in an auto-hide window.
    if (hit == -2) {
        if (IsInAutoHideWindow() && m_selectedPane &&
            (m_selectedPane->GetOptions() & kPaneNoHideable))
            return;
        manager->ToggleDocking(this);
    } else if (hit >= 0) {
        if (CXTPDockingPane* pane = GetPaneAt(hit))
            manager->ToggleDocking(pane);
    }
}

LRESULT CXTPDockingPaneTabbedContainer::OnRButtonDownMessage(WPARAM, LPARAM lParam)
{
    // Client coordinates can be negative, so each word goes through short: 65531 becomes -5.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    const int hit = HitTest(point);
    if (hit >= 0) {
        SelectPane(GetPaneAt(hit), TRUE);
        RecalcSiteNow();
    }
    FocusSelected();
    // The tab under the mouse is selected first, so the site is told about the clicked pane's
    // container in its new state. With several bases, the address of the CXTPDockingPaneBase part
    // can differ from this, so the pointer is converted before it becomes an LPARAM.
    if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
        manager->NotifySite(DockingNotifyRightClick,
                            reinterpret_cast<LPARAM>(static_cast<CXTPDockingPaneBase*>(this)));
    return 0;
}

CString CXTPDockingPaneTabbedContainer::GetCaptionButtonTip(CPoint point, CRect* toolRect,
                                                            int* toolId) const
{
    CXTPDockingPaneCaptionButton* button = CaptionButtonAt(point);
    if (!button)
        return CString();
    CString text;
    // The button's ID doubles as the number of its string resource and as the tool ID.
    CXTPResourceManager::Instance()->LoadString(&text, button->GetID());
    if (toolRect)
        *toolRect = button->GetRect();
    if (toolId)
        *toolId = button->GetID();
    return text;
}

INT_PTR CXTPDockingPaneTabbedContainer::OnToolHitTest(CPoint point, tagTOOLINFOA* info) const
{
    const INT_PTR child = CWnd::OnToolHitTest(point, info);
    if (child != -1)
        return child;
    if (CaptionButtonAt(point)) {
        CRect rect;
        int id = 0;
        const CString tip = GetCaptionButtonTip(point, &rect, &id);
        // A button without a text ends the search here, so the tabs are not tried for the same
        // point.
        if (tip.IsEmpty())
            return -1;
        if (info) {
            info->hwnd = m_hWnd;
            info->rect = rect;
            info->uId = static_cast<UINT_PTR>(id);
            // The caller frees the text with free().
            char* text = static_cast<char*>(std::calloc(tip.GetLength() + 1, 1));
            if (text)
                std::memcpy(text, tip.GetString(), tip.GetLength());
            info->lpszText = text;
        }
        return id;
    }
    if (!IsTabsVisible())
        return -1;
    return PerformToolHitTest(m_hWnd, CXTPTabManager::HitTest(point), info);
}

DWORD CXTPDockingPaneTabbedContainer::CContainerDropTarget::OnDragOver(CWnd*, IDataObject*, DWORD,
                                                                       POINT point)
{
    if (!m_container->IsTabsVisible())
        return DROPEFFECT_NONE;
    const int hit = m_container->HitTest(point);
    if (hit >= 0) {
        CXTPDockingPane* pane = m_container->GetPaneAt(hit);
        if (pane && pane != m_container->GetSelected()) {
            // The focus stays where it is, so hovering over a tab does not disturb the window the
            // drag came from. The layout runs at once to bring up the pane's content during the
            // drag.
            m_container->SelectPane(pane, FALSE);
            m_container->RecalcSiteNow();
        }
    }
    return DROPEFFECT_NONE;
}
