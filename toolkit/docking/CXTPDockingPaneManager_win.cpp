// The pane manager: installation, the object factory, panes, the docking tree operations,
// holders, the site notifications and the theme.
#include "toolkit/docking/CXTPDockingPaneManager.h"

#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneAutoHidePanel.h"
#include "toolkit/docking/CXTPDockingPaneContext.h"
#include "toolkit/docking/CXTPDockingPaneLayout.h"
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"
#include "toolkit/docking/CXTPDockingPaneSplitterContainer.h"
#include "toolkit/docking/CXTPDockingPaneTabbedContainer.h"
#include "toolkit/docking/CXTPDockingPaneThemes.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CMiniFrameWnd.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTPImageManager.h"

#include <ole2.h>

#include <algorithm>

// Creates the pane objects, moves them about in the live layout's tree and asks the frame to lay
// itself out again. The operations on panes do nothing until InstallDockingPanes has set the site
// and built that layout. Docking changes only the tree and requests a pass for idle time; the pass
// places the objects, and RecordPaneHolders then notes which container each placed pane is in.
// Those records are what toggling uses to send a pane back to where it was. The site hears of
// changes through NotifySite, synchronously, and can refuse some of them by its answer.
BEGIN_MESSAGE_MAP(CXTPDockingPaneManager, CWnd)
ON_MESSAGE(kXTPMessageSizeParent, OnSizeParentMessage)
ON_MESSAGE(kXTPMessageIdleUpdate, OnIdleUpdateMessage)
ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChangeMessage)
ON_MESSAGE(WM_SETTINGCHANGE, OnSettingChangeMessage)
END_MESSAGE_MAP()

CXTPDockingPaneManager::CXTPDockingPaneManager()
{
    // The window and the layout do not exist yet, so the redraw inside SetTheme returns at once.
    SetTheme(kPaneThemeDefault);
    m_imageManager = new CXTPImageManager;
    m_context = new CXTPDockingPaneContext(this);
    // The result is kept because only a successful OleInitialize, which includes S_FALSE for an
    // already initialized thread, must be balanced by OleUninitialize.
    m_oleInitialized = SUCCEEDED(::OleInitialize(nullptr));
}

CXTPDockingPaneManager::~CXTPDockingPaneManager()
{
    // The layout goes first, while the theme, the docking context and the images its objects may
    // still use exist.
    delete m_layout;
    m_layout = nullptr;
    ReleasePaintManager();
    delete m_context;
    m_context = nullptr;
    m_imageManager->RemoveAll();
    m_imageManager->InternalRelease();
    if (m_oleInitialized)
        ::OleUninitialize();
}

// Gives up the manager's reference and clears the pointer. SetTheme and SetCustomTheme call it
// just before storing a successor.
void CXTPDockingPaneManager::ReleasePaintManager()
{
    if (m_paintManager)
        m_paintManager->InternalRelease();
    m_paintManager = nullptr;
}

// Works once per manager: a second call, or a null site, returns FALSE and changes nothing.
BOOL CXTPDockingPaneManager::InstallDockingPanes(CWnd* site)
{
    if (m_site || !site)
        return FALSE;
    // Must precede CreateLayout, whose constructor fetches the site from the manager to initialize
    // the top container.
    m_site = site;
    // The window is created without WS_VISIBLE; it exists to receive the messages in the map
    // above.
    CreateEx(0, "STATIC", "", WS_CHILD, CRect(), site, kDockingManagerWindowId);
    m_layout = CreateLayout();
    // Layouts start out detached, so the live one has to be switched over explicitly.
    m_layout->SetDetached(FALSE);
    return TRUE;
}

// The caller owns the result. It is virtual, so a derived manager can supply its own layout class.
CXTPDockingPaneLayout* CXTPDockingPaneManager::CreateLayout()
{
    return new CXTPDockingPaneLayout(this);
}

// The new object belongs to the given layout, whose list it joins while being constructed, so
// callers never delete it themselves.
CXTPDockingPaneBase* CXTPDockingPaneManager::OnCreatePane(int type, CXTPDockingPaneLayout* layout)
{
    switch (type) {
    case kDockingTypePane: return new CXTPDockingPane(layout);
    case kDockingTypeTabbedContainer: return new CXTPDockingPaneTabbedContainer(layout);
    case kDockingTypeSplitterContainer: return new CXTPDockingPaneSplitterContainer(layout);
    case kDockingTypeMiniWnd: return new CXTPDockingPaneMiniWnd(layout);
    case kDockingTypeClient: return new CXTPDockingPaneBase(kDockingTypeClient, layout);
    case kDockingTypeAutoHidePanel: return new CXTPDockingPaneAutoHidePanel(layout);
    // Types also arrive from stored layouts, so an unknown number must yield null for the load to
    // detect.
    default: return nullptr;
    }
}

// The pane enters the layout's records before it is docked, and the holders are recorded
// afterwards, because RecordPaneHolders visits only panes that have a record. Returns null before
// installation.
CXTPDockingPane* CXTPDockingPaneManager::CreatePane(int id, const RECT& rect, int direction,
                                                    CXTPDockingPaneBase* neighbour)
{
    if (!m_layout)
        return nullptr;
    auto* pane = static_cast<CXTPDockingPane*>(OnCreatePane(kDockingTypePane, m_layout));
    pane->SetID(id);
    pane->SetDefaultRect(rect);
    XTP_DOCKINGPANE_INFO info;
    info.pane = pane;
    m_layout->GetPaneList().push_back(info);
    DockPane(pane, direction, neighbour);
    RecordPaneHolders();
    return pane;
}

// Finds closed panes as well, since their records remain. With duplicate ids the first record
// wins.
CXTPDockingPane* CXTPDockingPaneManager::FindPane(int id) const
{
    if (!m_layout)
        return nullptr;
    for (const XTP_DOCKINGPANE_INFO& info : m_layout->GetPaneList())
        if (info.pane->GetID() == id)
            return info.pane;
    return nullptr;
}

// An open pane is selected in its tab group; a closed one is put back into the container it was
// last recorded in. With no such container it stays closed. Null is accepted, so the id overload
// can pass on a failed FindPane.
void CXTPDockingPaneManager::ShowPane(CXTPDockingPane* pane)
{
    if (!pane || !m_layout)
        return;
    if (CXTPDockingPaneBase* container = pane->GetContainer()) {
        if (container->GetType() == kDockingTypeTabbedContainer) {
            auto* tabbed = static_cast<CXTPDockingPaneTabbedContainer*>(container);
            tabbed->SelectPane(pane, TRUE);
            tabbed->BringIntoView();
        }
    } else {
        for (const XTP_DOCKINGPANE_INFO& info : m_layout->GetPaneList()) {
            // One container at a time: a second record must not add the pane twice.
            if (info.pane == pane && info.lastHolder && !pane->GetContainer())
                static_cast<CXTPDockingPaneTabbedContainer*>(info.lastHolder)->AddPane(pane);
        }
    }
    if (!pane->IsFocus())
        pane->SetFocus();
}

// Closing only takes the pane out of its container. The pane and its record stay in the layout, so
// FindPane still finds it and ShowPane can reopen it.
void CXTPDockingPaneManager::ClosePane(CXTPDockingPane* pane)
{
    if (!pane)
        return;
    // The site is asked first and can keep the pane open through its return value.
    if (NotifySite(DockingNotifyClosePane, reinterpret_cast<LPARAM>(pane)) == kDockingKeepPane)
        return;
    if (CXTPDockingPaneBase* container = pane->GetContainer())
        container->RemovePane(pane);
}

// Being closed is not a stored state: it means having no container, and null counts as closed.
BOOL CXTPDockingPaneManager::IsPaneClosed(CXTPDockingPane* pane) const
{
    return !pane || !pane->GetContainer();
}

// Places the object beside a neighbour or, without one, at the edge of the whole tree. If the
// splitter there already runs in the wanted direction, the object becomes one more child of it;
// otherwise a new splitter of the other orientation is put in between. Left and right need a
// horizontal splitter, top and bottom a vertical one.
void CXTPDockingPaneManager::DockPane(CXTPDockingPaneBase* object, int direction,
                                      CXTPDockingPaneBase* neighbour)
{
    if (!m_layout || !object)
        return;
    CXTPDockingPaneSplitterContainer* top = m_layout->GetTopContainer();
    CXTPDockingPaneBase* target = neighbour ? neighbour : top;
    CWnd* site = target->GetDockingSite();
    const BOOL horizontal = direction == kDockLeft || direction == kDockRight;
    const BOOL after = direction == kDockRight || direction == kDockBottom;

    // A bare pane is wrapped in its own tabbed container, since what goes into the splitters here
    // is a container and not a pane.
    if (object->GetType() == kDockingTypePane) {
        auto* tabbed = static_cast<CXTPDockingPaneTabbedContainer*>(
            OnCreatePane(kDockingTypeTabbedContainer, m_layout));
        tabbed->InitFromPane(static_cast<CXTPDockingPane*>(object), site);
        object = tabbed;
    }
    if (target != top) {
        // A neighbour that sits in a tab group stands for the whole group: the object goes beside
        // the tabs, not among them.
        if (target->GetContainer() &&
            target->GetContainer()->GetType() == kDockingTypeTabbedContainer)
            target = target->GetContainer();
        CXTPDockingPaneBase* parent = target->GetContainer();
        if (!parent || parent->GetType() != kDockingTypeSplitterContainer)
            target = top;  // a closed or unplaced neighbour: dock at the edge instead
    }
    if (target == top) {
        if (top->IsHorizontal() == horizontal) {
            // Without a sibling, the object goes to one end of the splitter: the front for left or
            // top, the back for right or bottom.
            top->InsertChild(object, nullptr, after);
        } else {
            auto* splitter = static_cast<CXTPDockingPaneSplitterContainer*>(
                OnCreatePane(kDockingTypeSplitterContainer, m_layout));
            // The old top becomes a child of the new one. Docking B at the bottom of a horizontal
            // top with A and client gives a vertical top holding the old splitter and then B.
            splitter->Init(top, horizontal, site);
            splitter->InsertChild(object, nullptr, after);
            // The layout must learn of the new root, or later passes would lay out only the inner
            // splitter.
            m_layout->SetTopContainer(splitter);
        }
    } else {
        auto* parent = static_cast<CXTPDockingPaneSplitterContainer*>(target->GetContainer());
        if (parent->IsHorizontal() == horizontal) {
            parent->InsertChild(object, target, after);
        } else {
            auto* splitter = static_cast<CXTPDockingPaneSplitterContainer*>(
                OnCreatePane(kDockingTypeSplitterContainer, m_layout));
            // The new splitter takes the target's place before it adopts the target, so the
            // position among the siblings is kept. With A and client side by side, docking B below
            // A leaves a vertical splitter of A and B next to client.
            parent->ReplaceChild(target, splitter);
            splitter->Init(target, horizontal, site);
            splitter->InsertChild(object, target, after);
        }
    }
    DelayRecalcSite();
}

// Callers must go on with the returned object, which for a container is not the one passed in.
CXTPDockingPaneBase* CXTPDockingPaneManager::TakeOut(CXTPDockingPaneBase* object)
{
    if (object->GetType() == kDockingTypePane) {
        if (CXTPDockingPaneBase* container = object->GetContainer())
            container->RemovePane(object);
        return object;
    }
    return object->Clone(m_layout, nullptr, 0);
}

// Does not record holders itself; the layout pass that DockPane requests does so when the object
// has its place.
void CXTPDockingPaneManager::RedockPane(CXTPDockingPaneBase* object, int direction,
                                        CXTPDockingPaneBase* neighbour)
{
    if (!object || !m_layout)
        return;
    DockPane(TakeOut(object), direction, neighbour);
}

// Adds the panes of object to the tab group that target is or belongs to. Does nothing when target
// is neither a tabbed container nor a pane inside one.
void CXTPDockingPaneManager::AttachToContainer(CXTPDockingPaneBase* object,
                                               CXTPDockingPaneBase* target, BOOL recordHolders)
{
    if (!object || !target)
        return;
    if (target->GetType() == kDockingTypePane)
        target = target->GetContainer();
    if (!target || target->GetType() != kDockingTypeTabbedContainer)
        return;
    auto* tabbed = static_cast<CXTPDockingPaneTabbedContainer*>(target);
    // The panes are gathered before any is moved, because each removal changes the tree that
    // FindPanes searches.
    CXTPDockingPaneBaseList panes;
    if (object->GetType() == kDockingTypePane)
        panes.push_back(object);
    else
        object->FindPanes(kDockingTypePane, panes);
    for (CXTPDockingPaneBase* pane : panes) {
        if (CXTPDockingPaneBase* container = pane->GetContainer())
            container->RemovePane(pane);
        tabbed->AddPane(static_cast<CXTPDockingPane*>(pane));
    }
    // Callers that pass FALSE leave the records as they were until the next RecordPaneHolders.
    if (recordHolders)
        RecordPaneHolders();
}

// The object is taken out of the tree first and then handed to a new floating frame at the given
// screen rectangle.
void CXTPDockingPaneManager::FloatPane(CXTPDockingPaneBase* object, const RECT& screenRect)
{
    if (!object || !m_layout)
        return;
    CXTPDockingPaneBase* taken = TakeOut(object);
    auto* frame = static_cast<CXTPDockingPaneMiniWnd*>(OnCreatePane(kDockingTypeMiniWnd, m_layout));
    frame->Init(taken, screenRect);
}

// Moves one pane between docked and floating. Returns FALSE when its options or the site forbid
// it, and in that case the tree is untouched.
BOOL CXTPDockingPaneManager::TogglePaneDocking(CXTPDockingPane* pane, CXTPDockingPaneBase* target)
{
    // A pane floats when its docking site is a floating frame's window.
    const BOOL floating = dynamic_cast<CXTPDockingPaneMiniWnd*>(pane->GetDockingSite()) != nullptr;
    // The option blocks only leaving the docked state; a floating pane with it can still be
    // docked.
    if (!floating && (pane->GetOptions() & kPaneNoFloatable))
        return FALSE;
    // The site is told before the move and may cancel it; a matching second action follows once
    // the move is done.
    if (NotifyAction(floating ? kActionDocking : kActionFloating, pane, target, 0))
        return FALSE;
    if (target) {
        // Lets code that runs during the move learn through IsAttachInProgress that the pane is
        // only changing containers.
        m_attachInProgress = TRUE;
        AttachToContainer(pane, target, TRUE);
        m_attachInProgress = FALSE;
    } else {
        // With no container to go to, the pane gets a frame of its own at the place its container
        // occupies on screen now, or its own window if it has no container.
        const CRect rect =
            pane->GetContainer() ? pane->GetContainer()->GetWindowRect() : pane->GetWindowRect();
        FloatPane(pane, rect);
    }
    NotifyAction(floating ? kActionDocked : kActionFloated, pane, nullptr, 0);
    return TRUE;
}

void CXTPDockingPaneManager::ToggleDocking(CXTPDockingPaneBase* object)
{
    if (!object)
        return;
    const BOOL floating = dynamic_cast<CXTPDockingPaneMiniWnd*>(object->GetDockingSite()) != nullptr;
    if (object->GetType() == kDockingTypePane) {
        auto* pane = static_cast<CXTPDockingPane*>(object);
        // !floating asks for the holder of the opposite state: a docked pane looks up its floating
        // holder, a floating one its docking holder.
        TogglePaneDocking(pane, GetPaneHolder(pane, !floating));
        return;
    }
    // The panes, the selected id and the focused id are collected before anything moves, because
    // the moves alter all three.
    CXTPDockingPaneBaseList panes;
    object->FindPanes(kDockingTypePane, panes);
    int selectedId = 0, focusedId = 0;
    for (CXTPDockingPaneBase* p : panes) {
        auto* pane = static_cast<CXTPDockingPane*>(p);
        // Keeps the first selected pane if several tab groups each have one.
        if (pane->IsSelected())
            selectedId = selectedId ? selectedId : pane->GetID();
        if (pane->IsFocus())
            focusedId = pane->GetID();
    }
    CXTPDockingPaneBase* previousHolder = nullptr;
    for (CXTPDockingPaneBase* p : panes) {
        auto* pane = static_cast<CXTPDockingPane*>(p);
        CXTPDockingPaneBase* holder = GetPaneHolder(pane, !floating);
        // A pane with no holder of its own follows the one recorded for the pane before it.
        CXTPDockingPaneBase* target = holder ? holder : previousHolder;
        // A pane that was refused stays where it is, so it must not be brought forward afterwards.
        if (!TogglePaneDocking(pane, target)) {
            if (pane->GetID() == selectedId)
                selectedId = 0;
            if (pane->GetID() == focusedId)
                focusedId = 0;
        }
        previousHolder = holder;
    }
    // Focus outranks selection, so one pane at most is shown. Zero stands for none, which means
    // only positive ids are restored.
    if (focusedId > 0)
        ShowPane(FindPane(focusedId));
    else if (selectedId > 0)
        ShowPane(FindPane(selectedId));
}

// Moves a docked object to the auto-hide panel on its side of the client. An object that is
// already in a panel only has the panel's active window closed.
void CXTPDockingPaneManager::ToggleAutoHide(CXTPDockingPaneBase* object)
{
    if (!object || !m_layout)
        return;
    // With group hiding on, one pane stands for its whole tab group; otherwise only that pane is
    // moved.
    if (object->GetType() == kDockingTypePane && m_hideGroup && object->GetContainer())
        object = object->GetContainer();
    CXTPDockingPaneBase* parent = object->GetContainer();
    // A closed pane or a root has no place in the tree to be hidden from.
    if (!parent)
        return;
    if (parent->GetType() == kDockingTypeAutoHidePanel) {
        static_cast<CXTPDockingPaneAutoHidePanel*>(parent)->CloseActiveWindow();
        return;
    }
    m_layout->MoveToAutoHide(object);
    DelayRecalcSite();
}

// Null when the pane has no record, or was never recorded in the state asked for.
CXTPDockingPaneBase* CXTPDockingPaneManager::GetPaneHolder(CXTPDockingPane* pane,
                                                           BOOL floating) const
{
    XTP_DOCKINGPANE_INFO* info = m_layout ? m_layout->FindPaneInfo(pane) : nullptr;
    if (!info)
        return nullptr;
    return floating ? info->floatingHolder : info->dockingHolder;
}

// Refreshes each record from the pane's present container. The holder of the other state is left
// alone: a pane floated from container T keeps T as its docking holder, and toggling returns it
// there.
void CXTPDockingPaneManager::RecordPaneHolders()
{
    if (!m_layout)
        return;
    for (XTP_DOCKINGPANE_INFO& info : m_layout->GetPaneList()) {
        CXTPDockingPaneBase* container = info.pane->GetContainer();
        // Closed and unplaced panes keep their earlier holders, which is what makes reopening them
        // in the same place possible.
        if (!container || !container->GetDockingSite())
            continue;
        const CXTPDockingPaneBase* parent = container->GetContainer();
        // Containers in an auto-hide panel are not recorded, so the last real docked or floating
        // place is remembered.
        if (parent && parent->GetType() == kDockingTypeAutoHidePanel)
            continue;
        if (dynamic_cast<CXTPDockingPaneMiniWnd*>(container->GetDockingSite()))
            info.floatingHolder = container;
        else
            info.dockingHolder = container;
        info.lastHolder = container;
    }
}

// Works out the rectangle an object would take if docked, without changing the tree. It picks the
// target and tests the orientation the same way as DockPane, so a change to those rules in one
// must be made in the other too. The result is empty when there is no layout or object.
void CXTPDockingPaneManager::GetDockingRect(CRect& out, CXTPDockingPaneBase* object,
                                            int direction, CXTPDockingPaneBase* neighbour) const
{
    out.SetRectEmpty();
    if (!m_layout || !object)
        return;
    const BOOL horizontal = direction == kDockLeft || direction == kDockRight;
    CXTPDockingPaneSplitterContainer* top = m_layout->GetTopContainer();
    CXTPDockingPaneBase* target = neighbour ? neighbour : top;
    if (target != top && target->GetContainer() &&
        target->GetContainer()->GetType() == kDockingTypeTabbedContainer)
        target = target->GetContainer();
    CXTPDockingPaneBase* parent = target == top ? nullptr : target->GetContainer();
    if (target != top && (!parent || parent->GetType() != kDockingTypeSplitterContainer))
        target = top;
    if (target == top) {
        out = top->IsHorizontal() == horizontal ? top->GetInsertRect(object, direction, nullptr)
                                                : ComputeSplitRect(top, object, direction);
        return;
    }
    auto* splitter = static_cast<CXTPDockingPaneSplitterContainer*>(parent);
    out = splitter->IsHorizontal() == horizontal ? splitter->GetInsertRect(object, direction, target)
                                                 : ComputeSplitRect(target, object, direction);
}

// SendMessage returns only after the site has handled the call, so the answer can be used as a
// decision and lParam may point to a local variable. Without a site window the result is 0.
LRESULT CXTPDockingPaneManager::NotifySite(WPARAM code, LPARAM lParam) const
{
    if (!m_site || !m_site->GetSafeHwnd())
        return 0;
    return ::SendMessageA(m_site->GetSafeHwnd(), DockingNotifyMessage, code, lParam);
}

int CXTPDockingPaneManager::NotifyAction(int action, CXTPDockingPane* pane,
                                         CXTPDockingPaneBase* container, int direction)
{
    // The record lives on the stack and is valid only during the call. The site answers by setting
    // its cancel field, not by its return value.
    DockingActionRecord record;
    record.action = action;
    record.pane = pane;
    record.container = container;
    record.direction = direction;
    NotifySite(DockingNotifyAction, reinterpret_cast<LPARAM>(&record));
    return record.cancel;
}

// Copies the children's sizes into plain rows, runs the shared splitter arithmetic on them and
// writes the results back. row[i] describes children[i], so the order must stay the same until the
// end.
XTPSplitterTotals CXTPDockingPaneManager::ComputeSplitterLengths(CXTPDockingPaneBaseList& children,
                                                                 const RECT& area,
                                                                 BOOL horizontal,
                                                                 BOOL setSizes) const
{
    std::vector<XTPSplitterChild> row;
    row.reserve(children.size());
    for (const CXTPDockingPaneBase* child : children)
        row.push_back(child->GetSplitterChild());
    const CRect a(area);
    // The gap between neighbours comes from the theme, or is 4 without one.
    const int gap = m_paintManager ? m_paintManager->GetSplitterSize() : 4;
    // Lengths are measured along the splitter: an area 600 wide and 400 high gives 600 when
    // horizontal and 400 otherwise.
    const XTPSplitterTotals totals = XTPComputeSplitterLengths(
        row, horizontal ? a.Width() : a.Height(), gap, horizontal, m_hideClient, setSizes);
    // The work lengths are written back even for a trial computation; docking sizes change only
    // with setSizes.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->m_workLength = row[i].work;
    // A negative client index means that no child of this row counts as the client, so there is no
    // docking size to store.
    if (setSizes && totals.client >= 0)
        children[totals.client]->m_dockingSize = row[totals.client].dockingSize;
    return totals;
}

void CXTPDockingPaneManager::UpdateFocusStates()
{
    if (!m_layout)
        return;
    for (const XTP_DOCKINGPANE_INFO& info : m_layout->GetPaneList())
        info.pane->UpdateFocusState();
}

// Gives the caller a separate copy, so later docking does not change it. What that layout held
// before is freed.
void CXTPDockingPaneManager::GetLayout(CXTPDockingPaneLayout* layout) const
{
    if (layout && m_layout)
        layout->Copy(m_layout);
}

// Pane pointers obtained earlier are no longer part of the layout after this, because Copy fills
// it with clones; look the panes up again by id.
void CXTPDockingPaneManager::SetLayout(const CXTPDockingPaneLayout* layout)
{
    if (!layout || !m_layout)
        return;
    // Must come first: Copy begins by freeing the present panes, and their windows have to be
    // detached by then.
    DetachAllPanes();
    m_layout->Copy(layout);
    RedrawPanes();
}

void CXTPDockingPaneManager::DetachAllPanes()
{
    if (!m_layout)
        return;
    for (const XTP_DOCKINGPANE_INFO& info : m_layout->GetPaneList())
        info.pane->Detach();
    RedrawPanes();
}

// The theme number is stored on the paint manager itself, where GetCurrentTheme reads it.
void CXTPDockingPaneManager::SetTheme(int theme)
{
    ReleasePaintManager();
    m_paintManager = XTPCreatePaneTheme(theme);
    m_paintManager->SetThemeNumber(theme);
    RedrawPanes();
}

// Takes over the caller's reference: none is added here, and ReleasePaintManager gives it up
// later. Null leaves the present theme in place.
void CXTPDockingPaneManager::SetCustomTheme(CXTPDockingPanePaintManager* theme)
{
    if (!theme)
        return;
    ReleasePaintManager();
    m_paintManager = theme;
    m_paintManager->SetThemeNumber(kPaneThemeCustom);
    RedrawPanes();
}

int CXTPDockingPaneManager::GetCurrentTheme() const
{
    return m_paintManager ? m_paintManager->GetThemeNumber() : kPaneThemeDefault;
}

// The flag is set before the frames are visited, so they already see the new value. Before
// installation only the flag is kept.
void CXTPDockingPaneManager::SetThemedFloatingFrames(BOOL themed)
{
    m_themedFloatingFrames = themed;
    if (!m_layout)
        return;
    for (CXTPDockingPaneBase* object : m_layout->GetObjects())
        if (object->GetType() == kDockingTypeMiniWnd)
            static_cast<CXTPDockingPaneMiniWnd*>(object)->ApplyFrameTheme();
}

// Does not paint directly. It requests a layout pass for the site of each placed pane and
// reapplies the frame theme to floating ones; closed panes are skipped.
void CXTPDockingPaneManager::RedrawPanes()
{
    if (!m_hWnd || !m_layout)
        return;
    for (const XTP_DOCKINGPANE_INFO& info : m_layout->GetPaneList()) {
        const CXTPDockingPaneBase* container = info.pane->GetContainer();
        if (!container || !container->GetDockingSite())
            continue;
        CWnd* site = container->GetDockingSite();
        DelayRecalcSite(site);
        if (auto* frame = dynamic_cast<CXTPDockingPaneMiniWnd*>(site))
            frame->ApplyFrameTheme();
    }
}

CXTPImageManagerIcon* CXTPDockingPaneManager::GetPaneIcon(int id, int width) const
{
    return m_imageManager->GetImage(static_cast<UINT>(id), width);
}

BOOL CXTPDockingPaneManager::IsLayoutRTL() const
{
    return m_site && m_site->GetSafeHwnd() && (m_site->GetExStyle() & WS_EX_LAYOUTRTL);
}

// Swaps left and right in a mirrored frame: kDockLeft becomes kDockRight, while top and bottom are
// unchanged.
int CXTPDockingPaneManager::MirrorDirection(int direction) const
{
    if (!IsLayoutRTL())
        return direction;
    if (direction == kDockLeft)
        return kDockRight;
    if (direction == kDockRight)
        return kDockLeft;
    return direction;
}

void CXTPDockingPaneManager::DelayRecalcSite(CWnd* site)
{
    // The idle layout picks the request up, so a burst costs one pass.
    ++m_recalcRequests;
    // A floating frame lays itself out, so its request does not reach the main frame.
    if (auto* frame = dynamic_cast<CMiniFrameWnd*>(site)) {
        frame->DelayRecalcLayout();
        return;
    }
    // A callback set with SetSiteRecalc takes precedence over the frame's own layout functions.
    if (m_siteRecalc)
        m_siteRecalc(FALSE);
    else if (auto* frame = dynamic_cast<CFrameWnd*>(site ? site : m_site))
        frame->DelayRecalcLayout();
}

// Chooses between floating frame, callback and main frame as DelayRecalcSite does, but is not
// counted in m_recalcRequests.
void CXTPDockingPaneManager::RecalcSiteNow(CWnd* site)
{
    if (auto* frame = dynamic_cast<CMiniFrameWnd*>(site)) {
        frame->RecalcLayout();
        return;
    }
    if (m_siteRecalc)
        m_siteRecalc(TRUE);
    else if (auto* frame = dynamic_cast<CFrameWnd*>(site ? site : m_site))
        frame->RecalcLayout();
}

// Ignored while there is no top container, as after a failed load.
void CXTPDockingPaneManager::RecalcLayout(XTPSizeParentParams* params)
{
    if (!m_layout || !m_layout->GetTopContainer() || !params)
        return;
    // The starting rectangle is passed as a copy, so changes to params->rect during the pass do
    // not alter it.
    m_layout->OnSizeParent(m_site, CRect(params->rect), params);
    // Holders are recorded after the pass, when the containers have been given their places.
    RecordPaneHolders();
}

LRESULT CXTPDockingPaneManager::OnSizeParentMessage(WPARAM, LPARAM lParam)
{
    RecalcLayout(reinterpret_cast<XTPSizeParentParams*>(lParam));
    return 0;
}

LRESULT CXTPDockingPaneManager::OnIdleUpdateMessage(WPARAM, LPARAM)
{
    UpdateFocusStates();
    return 0;
}

LRESULT CXTPDockingPaneManager::OnSysColorChangeMessage(WPARAM, LPARAM)
{
    // The shared colours are refreshed before the redraw is requested, so the panes are drawn with
    // the new ones.
    CXTPColorManager::Instance()->RefreshColors();
    RedrawPanes();
    return 0;
}

// Font or size settings may have changed, so the theme renews its metrics before the new layout
// pass uses them.
LRESULT CXTPDockingPaneManager::OnSettingChangeMessage(WPARAM, LPARAM)
{
    if (m_paintManager)
        m_paintManager->RefreshMetrics();
    RedrawPanes();
    return 0;
}
