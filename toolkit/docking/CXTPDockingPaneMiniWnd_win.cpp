// Floating frames in layouts: the top container they hold, copies, storing and loading, and
// the caption of the frame window when it has one.
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"

#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneLayout.h"
#include "toolkit/docking/CXTPDockingPaneManager.h"
#include "toolkit/docking/CXTPDockingPanePaintManager.h"
#include "toolkit/docking/CXTPDockingPaneSplitterContainer.h"
#include "toolkit/docking/CXTPDockingPaneTabbedContainer.h"
#include "toolkit/docking/CXTPDockingPaneContext.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/common/CXTPResourceManager.h"

#include <algorithm>

namespace {

// Height a collapsed frame keeps below its caption: with an 18 pixel caption the collapsed frame
// is 26 pixels high.
constexpr int kCollapsedExtraHeight = 8;
// Milliseconds for the whole slide. Divided by the step interval it gives the step count, 128 / 16
// = 8, which must stay above zero because SetCollapseStep divides by it.
constexpr int kCollapseDuration = 128;
constexpr int kCollapseInterval = 16;
constexpr UINT kWatchInterval = 100;
// Watch ticks with the frame unused before it slides shut: 6 ticks of 100 ms, about 600 ms. After
// a hover has opened the frame the count is 8, about 800 ms.
constexpr int kTicksBeforeCollapse = 6;
constexpr int kTicksAfterHover = 8;
constexpr UINT kHideCommandString = 61457;

}  // namespace

CXTPDockingPaneMiniWnd::CXTPDockingPaneMiniWnd(CXTPDockingPaneLayout* layout)
    : CXTPDockingPaneBase(kDockingTypeMiniWnd, layout)
{
    m_captionButtons.Add(new CXTPDockingPaneCaptionButton(kCaptionButtonClose, this));
    m_captionButtons.Add(new CXTPDockingPaneCaptionButton(kCaptionButtonAutoHide, this));
}

// The window has to go here, while virtual calls still resolve to this class: WM_DESTROY reads the
// window rectangle into a member of this object.
CXTPDockingPaneMiniWnd::~CXTPDockingPaneMiniWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

// Attaches the container in both roles, as child of this frame in the layout tree and with this
// frame as its docking site. A container held before is neither detached nor deleted, so the
// caller deals with it first. Null only clears the pointer.
void CXTPDockingPaneMiniWnd::SetTopContainer(CXTPDockingPaneSplitterContainer* container)
{
    m_topContainer = container;
    if (container) {
        container->SetParentContainer(this);
        container->SetDockingSite(this);
    }
}

// Builds the chain frame, splitter, tabbed container, pane from the inside out. A detached layout
// gets no window and only remembers the rectangle.
void CXTPDockingPaneMiniWnd::Init(CXTPDockingPaneBase* object, const RECT& screenRect)
{
    m_windowRect = screenRect;
    if (m_layout && !m_layout->IsDetached())
        Create(screenRect);
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    if (object->GetType() == kDockingTypePane) {
        auto* tabbed = static_cast<CXTPDockingPaneTabbedContainer*>(
            manager->OnCreatePane(kDockingTypeTabbedContainer, m_layout));
        tabbed->InitFromPane(static_cast<CXTPDockingPane*>(object), this);
        object = tabbed;
    }
    auto* top = static_cast<CXTPDockingPaneSplitterContainer*>(
        manager->OnCreatePane(kDockingTypeSplitterContainer, m_layout));
    top->Init(object, TRUE, this);
    SetTopContainer(top);
    // Called once the top container is set, because UpdateCaption returns early without one. This
    // call also shows the new window.
    OnChildContainerChanged(top);
    DelayRecalcLayout();
}

// Brings everything that depends on the frame's contents up to date: the title, the inner
// captions, visibility, the close command and the size. Does nothing until both the window and the
// top container exist.
void CXTPDockingPaneMiniWnd::UpdateCaption()
{
    if (!m_hWnd || !m_topContainer)
        return;
    CXTPDockingPaneBaseList containers;
    m_topContainer->FindPanes(kDockingTypeTabbedContainer, containers);
    const size_t n = containers.size();
    // With a single tabbed container the frame's title already names the selected pane, so the
    // container's own caption is turned off. With two or more, each shows its caption and the
    // frame takes the general title from the manager.
    for (CXTPDockingPaneBase* c : containers)
        static_cast<CXTPDockingPaneTabbedContainer*>(c)->SetShowCaption(n != 1);
    const CXTPDockingPaneManager* manager = GetDockingPaneManager();
    SetWindowText(n == 1 ? static_cast<CXTPDockingPaneTabbedContainer*>(containers[0])
                               ->GetSelectedTitle()
                               .GetString()
                         : manager->GetFloatingFrameCaption().GetString());
    // SW_SHOWNA shows the frame without activating it, so the focus stays where the user is
    // working. An empty frame is not shown.
    if (n > 0 && !IsWindowVisible())
        ShowWindow(SW_SHOWNA);
    if (n > 0) {
        CXTPDockingPaneBaseList panes;
        m_topContainer->FindPanes(kDockingTypePane, panes);
        // One pane without kPaneNoCloseable is enough to keep the close command. CloseAllPanes
        // later passes over the panes that have the flag.
        BOOL closable = FALSE;
        for (CXTPDockingPaneBase* p : panes)
            closable |= !(static_cast<CXTPDockingPane*>(p)->GetOptions() & kPaneNoCloseable);
        // Skipped only when closing was enabled and stays enabled. With the flag off, the menu is
        // set again even if nothing changed, which does no more than repeat the same state.
        if (!closable || !m_closeEnabled) {
            if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE))
                ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (closable ? MF_ENABLED : MF_GRAYED));
            m_closeEnabled = closable;
        }
        CRect r;
        CWnd::GetWindowRect(&r);
        // The rectangle is unchanged; the call sends the frame through the system's size handling
        // again, where WM_GETMINMAXINFO supplies limits computed from the present contents.
        MoveWindow(r);
    }
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void CXTPDockingPaneMiniWnd::OnChildContainerChanged(CXTPDockingPaneBase* /*child*/)
{
    UpdateCaption();
}

// Clones the content first and creates a window only if this frame's layout is attached. A copy in
// a detached layout keeps the rectangle and collapse state as plain data.
void CXTPDockingPaneMiniWnd::Copy(CXTPDockingPaneMiniWnd* source, CXTPPaneToPaneMap* map)
{
    if (source->m_topContainer) {
        auto* top = static_cast<CXTPDockingPaneSplitterContainer*>(
            source->m_topContainer->Clone(m_layout, map, 0));
        SetTopContainer(top);
    }
    m_windowRect = source->m_windowRect;
    // A live window may have been moved or sized since m_windowRect was last written, so its
    // actual rectangle wins.
    if (source->m_hWnd)
        source->CWnd::GetWindowRect(&m_windowRect);
    m_collapsed = source->m_collapsed;
    m_expandedHeight = source->m_expandedHeight;
    // The source may be held open by a hover, and its rectangle then has the full height. The copy
    // starts at step 0, that is shut, so its height is cut to match, while m_expandedHeight keeps
    // the height to open to.
    if (m_collapsed) {
        const CXTPDockingPanePaintManager* paint = GetPaintManager();
        m_windowRect.bottom =
            m_windowRect.top + (paint ? paint->GetCaptionHeight() : 0) + kCollapsedExtraHeight;
    }
    if (!m_layout || m_layout->IsDetached())
        return;
    Create(m_windowRect);
    if (m_topContainer) {
        // The container was attached before the window existed, so it is told about its parent
        // again now that there is one.
        m_topContainer->OnParentContainerChanged(this);
        OnChildContainerChanged(m_topContainer);
    }
}

CXTPDockingPaneBase* CXTPDockingPaneMiniWnd::Clone(CXTPDockingPaneLayout* layout,
                                                   CXTPPaneToPaneMap* map, DWORD /*flags*/)
{
    auto* copy = NewCopyIn<CXTPDockingPaneMiniWnd>(layout, map);
    copy->Copy(this, map);
    return copy;
}

// Only the top container is a direct child; for any other object this does nothing. The frame is
// hidden, not destroyed, and the container is detached, not deleted.
void CXTPDockingPaneMiniWnd::RemovePane(CXTPDockingPaneBase* child)
{
    if (child != m_topContainer)
        return;
    child->SetParentContainer(nullptr);
    m_topContainer = nullptr;
    if (m_hWnd)
        ShowWindow(SW_HIDE);
    // An emptied frame goes back to its expanded state, which also stops the collapse timers, so
    // they do not run on a hidden window.
    if (m_collapsed)
        ToggleCollapse();
}

// Besides answering, this sets the pin button's state from m_collapsed, so the button is up to
// date whenever its visibility has been asked for. The close button follows the closable state
// found by UpdateCaption.
BOOL CXTPDockingPaneMiniWnd::IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* button)
{
    if (button->GetID() == kCaptionButtonClose)
        return m_closeEnabled;
    if (button->GetID() == kCaptionButtonAutoHide)
        button->SetState(m_collapsed ? kCaptionButtonStateUnpinned : 0);
    return TRUE;
}

// Stores or loads the frame by the same sequence of calls. The top container is written as an
// index, and on loading it is looked up in map, so the containers must be in the map by then. No
// window is created here.
BOOL CXTPDockingPaneMiniWnd::DoPropExchange(CXTPPropExchange* px, const CXTPPaneIndexMap* map)
{
    ExchangeDockingSize(px);
    // The order is top, bottom, left, right, unlike that of CRect, so the elements are rearranged
    // when the rectangle is rebuilt after loading.
    int rect[4] = {m_windowRect.top, m_windowRect.bottom, m_windowRect.left, m_windowRect.right};
    ExchangeInt(px, "WindowRectTopPos", &rect[0]);
    ExchangeInt(px, "WindowRectBottomPos", &rect[1]);
    ExchangeInt(px, "WindowRectLeftPos", &rect[2]);
    ExchangeInt(px, "WindowRectRightPos", &rect[3]);
    ExchangeBool(px, "Collapsed", &m_collapsed, FALSE);
    ExchangeIntDefault(px, "ExpandedHeight", &m_expandedHeight, 0);
    int top = XTPPaneIndex(m_topContainer);
    // The key is part of the stored format: with another spelling, layouts already saved would no
    // longer yield their top container.
    ExchangeInt(px, "TopContaner", &top);
    if (px->IsStoring())
        return TRUE;
    m_windowRect = CRect(rect[2], rect[0], rect[3], rect[1]);
    CXTPDockingPaneBase* container = XTPLookUpPane(map, top, kDockingTypeSplitterContainer);
    // Refuses a missing container, one that already has a parent, and one that contains this
    // frame, which would make the tree a cycle. FALSE reports the load as failed.
    if (!container || container->GetContainer() || container->ContainsPane(this))
        return FALSE;
    SetTopContainer(static_cast<CXTPDockingPaneSplitterContainer*>(container));
    return TRUE;
}

// Creates the window without showing it; UpdateCaption does that once there is content. A
// rectangle wholly outside the work area is moved in first, while one that overlaps it even partly
// stays as it is. On failure m_windowRect is unchanged.
BOOL CXTPDockingPaneMiniWnd::Create(const RECT& screenRect)
{
    CRect rect = screenRect;
    const CRect work = CXTPDrawHelpers::GetWorkAreaOfRect(rect);
    CRect common;
    // Example: with a work area from 0 to 1920, a frame from 2000 to 2300 gets dx = 1920 - 2300 =
    // -380 and lands at 1620 to 1920. An axis that already overlaps gets 0.
    if (!common.IntersectRect(&rect, &work)) {
        // The least offset per axis that brings the near edge onto the area's edge.
        const int dx = rect.right <= work.left ? work.left - rect.left
                     : rect.left >= work.right ? work.right - rect.right
                                               : 0;
        const int dy = rect.bottom <= work.top ? work.top - rect.top
                     : rect.top >= work.bottom ? work.bottom - rect.bottom
                                               : 0;
        rect.OffsetRect(dx, dy);
    }
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    const DWORD exStyle = manager && manager->IsLayoutRTL() ? WS_EX_LAYOUTRTL : 0;
    if (!CMiniFrameWnd::CreateEx(exStyle, nullptr, "", kFrameStyle, rect,
                                 manager ? manager->GetSite() : nullptr, 0))
        return FALSE;
    m_windowRect = rect;
    if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
        ::DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
        ::DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
        ::DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
        CString hide;
        // The close item is replaced only when the text could be loaded; otherwise the system's
        // own item stays. The new item keeps the SC_CLOSE id, so it still arrives as WM_CLOSE and
        // UpdateCaption can still gray it.
        if (CXTPResourceManager::Instance()->LoadString(&hide, kHideCommandString)) {
            ::DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND);
            ::AppendMenuA(menu, MF_STRING, SC_CLOSE, hide.GetString());
        }
    }
    m_closeEnabled = TRUE;
    // A system caption needs WS_BORDER, so removing it leaves the caption band to the theme.
    // SWP_FRAMECHANGED makes the system calculate the client area again.
    if (IsThemed())
        ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    return TRUE;
}

BOOL CXTPDockingPaneMiniWnd::IsThemed() const
{
    const CXTPDockingPaneManager* manager = GetDockingPaneManager();
    return manager && manager->IsThemedFloatingFrames();
}

int CXTPDockingPaneMiniWnd::ThemedCaptionHeight() const
{
    const CXTPDockingPanePaintManager* paint = GetPaintManager();
    return paint ? paint->GetCaptionHeight() : 0;
}

int CXTPDockingPaneMiniWnd::CollapsedHeight() const
{
    return ThemedCaptionHeight() + kCollapsedExtraHeight;
}

// Switches an existing window between the plain and the themed frame; without a window there is
// nothing to do, as Create picks the style itself.
void CXTPDockingPaneMiniWnd::ApplyFrameTheme()
{
    if (!m_hWnd)
        return;
    const BOOL themed = IsThemed();
    if (themed)
        ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    else
        ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    // The plain frame does not stay collapsed, so it is opened when the theme is taken away.
    if (m_collapsed && !themed)
        ToggleCollapse();
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The new theme may have another caption height, so the collapsed height is worked out again.
    if (m_collapsed && themed)
        SetCollapseStep(FALSE);
}

void CXTPDockingPaneMiniWnd::RedrawPane()
{
    if (!m_hWnd || !IsThemed())
        return;
    Invalidate(FALSE);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// The pending flag is cleared before the early returns, so a pass that finds nothing to lay out
// does not leave it set.
void CXTPDockingPaneMiniWnd::RecalcLayout()
{
    m_layoutPending = FALSE;
    if (!m_topContainer || !m_hWnd)
        return;
    // The container can be empty and still be attached, in which case RemovePane was not called;
    // the frame is hidden and opened here in the same way.
    if (m_topContainer->IsEmpty()) {
        ShowWindow(SW_HIDE);
        if (m_collapsed)
            ToggleCollapse();
        return;
    }
    CRect client;
    GetClientRect(&client);
    XTPSizeParentParams params;
    params.rect = client;
    params.bStretch = TRUE;
    // The windows are moved as one batch. The handle is read back from params afterwards because
    // deferring can replace it, or make it null on failure, and then there is nothing to end.
    params.hDWP = ::BeginDeferWindowPos(8);
    m_topContainer->OnSizeParent(this, client, &params);
    if (params.hDWP)
        ::EndDeferWindowPos(params.hDWP);
    CRect window;
    CWnd::GetWindowRect(&window);
    // The container is given the whole window rectangle in client coordinates, so its left and top
    // are normally zero or negative, reaching out over the frame and caption.
    ScreenToClient(&window);
    m_topContainer->SetWindowRectInSite(window);
    if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
        manager->RecordPaneHolders();
}

void CXTPDockingPaneMiniWnd::ToggleCollapse()
{
    if (!m_collapsed) {
        Collapse();
    } else {
        // At the full step count the frame is already open, perhaps resized by the user since, so
        // its height is left alone. At any other step the remembered height is restored.
        if (m_hWnd && m_currentStep != m_stepCount) {
            CRect rect;
            CWnd::GetWindowRect(&rect);
            SetWindowPos(nullptr, 0, 0, rect.Width(), m_expandedHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        m_collapsed = FALSE;
        m_animating = FALSE;
        m_watchWaiting = FALSE;
        if (m_hWnd) {
            KillTimer(kTimerCollapseWatch);
            KillTimer(kTimerCollapseStep);
        }
    }
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// Starts the collapsed mode but does not shrink anything yet: the frame stays at full step until
// the watch has counted down with the frame unused. Without a window the height comes from the
// stored rectangle and no timer starts.
void CXTPDockingPaneMiniWnd::Collapse()
{
    m_stepCount = m_currentStep = kCollapseDuration / kCollapseInterval;
    if (m_hWnd)
        CWnd::GetWindowRect(&m_windowRect);
    m_collapsed = TRUE;
    m_animating = FALSE;
    m_expandedHeight = m_windowRect.Height();
    m_countdown = kTicksBeforeCollapse;
    m_watchWaiting = FALSE;
    if (m_hWnd)
        SetTimer(kTimerCollapseWatch, kWatchInterval);
}

void CXTPDockingPaneMiniWnd::SetCollapseStep(BOOL toTop)
{
    if (!m_hWnd)
        return;
    // Example with an expanded height of 400, 8 steps and a collapsed height of 26: step 7 gives
    // 350, step 1 gives 50, step 0 gives 26. The step is -1 after a finished slide, and the lower
    // bound covers that as well.
    const int height = std::max(m_currentStep * m_expandedHeight / m_stepCount, CollapsedHeight());
    CRect rect;
    CWnd::GetWindowRect(&rect);
    SetWindowPos(toTop ? HWND_TOP : nullptr, 0, 0, rect.Width(), height,
                 SWP_NOMOVE | SWP_NOACTIVATE | (toTop ? 0 : SWP_NOZORDER));
    Invalidate(FALSE);
}

// Opens a shut frame in one step, without a slide, and starts the watch that will shut it again. A
// frame whose step is above zero is left alone, so repeated mouse moves do not restart the
// countdown.
void CXTPDockingPaneMiniWnd::ExpandOnHover()
{
    if (!m_collapsed || m_currentStep > 0)
        return;
    m_currentStep = m_stepCount;
    SetCollapseStep(TRUE);
    m_countdown = kTicksAfterHover;
    m_watchWaiting = FALSE;
    if (m_hWnd)
        SetTimer(kTimerCollapseWatch, kWatchInterval);
}

// Two timers work in turn: the watch counts unused ticks and then hands over to the step timer,
// which shrinks the frame and stops itself.
void CXTPDockingPaneMiniWnd::OnFrameTimer(UINT_PTR id)
{
    if (id == kTimerCollapseWatch) {
        if (IsInUse()) {
            // Nothing to count while the frame is in use: the watch waits to be told it is
            // left (ResumeCollapseWatch).
            KillTimer(kTimerCollapseWatch);
            m_watchWaiting = TRUE;
            POINT cursor;
            ::GetCursorPos(&cursor);
            const HWND under = ::WindowFromPoint(cursor);
            // The leave notice can only be asked for when the pointer is over this frame or its
            // children. If the focus alone keeps the frame in use, the watch waits for an idle
            // pass after the focus has moved.
            if (under == m_hWnd || ::IsChild(m_hWnd, under))
                AskForTheLeave(under, ::SendMessageA(under, WM_NCHITTEST, 0,
                                                     MAKELPARAM(cursor.x, cursor.y)) == HTCLIENT);
            return;
        }
        if (m_animating)
            return;
        // A count of 6 returns on five ticks and goes on at the sixth. A pause does not reset the
        // count: a watch stopped at 3 resumes at 3.
        if (--m_countdown > 0)
            return;
        CRect rect;
        CWnd::GetWindowRect(&rect);
        // The user may have resized the open frame, so its height is taken as the new expanded
        // height. At a partial step the height is only an intermediate one and must not be kept.
        if (m_currentStep == m_stepCount)
            m_expandedHeight = rect.Height();
        m_animating = TRUE;
        SetTimer(kTimerCollapseStep, kCollapseInterval);
        KillTimer(kTimerCollapseWatch);
        return;
    }
    if (id == kTimerCollapseStep && m_animating) {
        // Step 0 is still drawn; the tick after it takes the count to -1 and ends the slide.
        if (--m_currentStep < 0) {
            m_animating = FALSE;
            KillTimer(kTimerCollapseStep);
            return;
        }
        SetCollapseStep(FALSE);
    }
}

// The focus is in the frame, the pointer over it, or a window holds the mouse capture.
BOOL CXTPDockingPaneMiniWnd::IsInUse() const
{
    const HWND focus = ::GetFocus();
    if (focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus)))
        return TRUE;
    POINT cursor;
    ::GetCursorPos(&cursor);
    CRect rect;
    CWnd::GetWindowRect(&rect);
    // GetCapture covers a drag or resize begun in a window of this thread, during which the
    // pointer may be far outside the frame.
    return rect.PtInRect(cursor) || ::GetCapture();
}

// The leave notice of the window under the pointer, this frame or a window in it: the notice
// ends an idle state, whose pass resumes a waiting watch.
void CXTPDockingPaneMiniWnd::AskForTheLeave(HWND under, BOOL client)
{
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | (client ? 0u : TME_NONCLIENT), under, 0};
    ::TrackMouseEvent(&track);
}

// A waiting watch goes on once the frame is left: the focus moving away and the pointer leaving
// come with input, and the idle pass after it looks here.
void CXTPDockingPaneMiniWnd::ResumeCollapseWatch()
{
    if (!m_watchWaiting || !m_collapsed || !m_hWnd || IsInUse())
        return;
    m_watchWaiting = FALSE;
    SetTimer(kTimerCollapseWatch, kWatchInterval);
}

// Closes what may be closed, pane by pane. A nonzero answer to kActionClosing keeps that pane
// open, and kActionClosed is sent only after the pane was closed.
void CXTPDockingPaneMiniWnd::CloseAllPanes()
{
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    if (!m_topContainer || !manager)
        return;
    // The panes are collected before the first one is closed, so the loop does not walk the
    // container tree while closing changes it.
    CXTPDockingPaneBaseList panes;
    m_topContainer->FindPanes(kDockingTypePane, panes);
    for (CXTPDockingPaneBase* object : panes) {
        auto* pane = static_cast<CXTPDockingPane*>(object);
        if ((pane->GetOptions() & kPaneNoCloseable) ||
            manager->NotifyAction(kActionClosing, pane) != 0)
            continue;
        pane->Close();
        manager->NotifyAction(kActionClosed, pane);
    }
}

void CXTPDockingPaneMiniWnd::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* button)
{
    if (!button)
        return;
    if (button->GetID() == kCaptionButtonClose)
        CloseAllPanes();
    else if (button->GetID() == kCaptionButtonAutoHide)
        ToggleCollapse();
}

// Resumes a waiting watch, then redraws the themed frame when the focus has entered or left it.
// Comparing with m_active limits the redraw to actual changes.
void CXTPDockingPaneMiniWnd::OnIdleUpdate()
{
    ResumeCollapseWatch();
    if (IsThemed()) {
        const HWND focus = ::GetFocus();
        const BOOL active = focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
        if (active != m_active) {
            m_active = active;
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        }
    }
    CMiniFrameWnd::OnIdleUpdate();
}

LRESULT CXTPDockingPaneMiniWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const BOOL themed = IsThemed();
    switch (msg) {
    case WM_CLOSE:
        // Returning without the default handling matters: that would destroy the window, while
        // here only the panes close and the frame remains if any of them stay.
        CloseAllPanes();
        return 0;
    case WM_TIMER:
        OnFrameTimer(wParam);
        break;
    case WM_DESTROY:
        // Last chance to read the position; Copy and DoPropExchange use m_windowRect once the
        // window is gone.
        CWnd::GetWindowRect(&m_windowRect);
        break;
    case WM_GETMINMAXINFO: {
        const LRESULT r = CMiniFrameWnd::WindowProc(msg, wParam, lParam);
        // A collapsed frame is lower than its contents allow, so their limits would keep it from
        // shrinking. They are applied only to a frame that is not in collapsed mode.
        if (m_topContainer && !m_collapsed && !m_animating) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            CRect window, client;
            CWnd::GetWindowRect(&window);
            GetClientRect(&client);
            // The contents report client sizes while the system wants window sizes, so the width
            // and height of the frame parts are added.
            const CSize extra(window.Width() - client.Width(), window.Height() - client.Height());
            XTPMinMax limits;
            m_topContainer->GetMinMaxInfo(limits);
            info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, limits.minTrack.x + extra.cx);
            info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, limits.minTrack.y + extra.cy);
            info->ptMaxTrackSize.x = std::min<LONG>(info->ptMaxTrackSize.x, limits.maxTrack.x + extra.cx);
            info->ptMaxTrackSize.y = std::min<LONG>(info->ptMaxTrackSize.y, limits.maxTrack.y + extra.cy);
        }
        return r;
    }
    case WM_NCCALCSIZE:
        if (themed) {
            // For either value of wParam the data begins with the window rectangle, so one cast
            // serves both. With an 18 pixel caption the top moves by -1 + 18 + 2 = 19 before the
            // base class takes off its own borders.
            auto* rect = reinterpret_cast<RECT*>(lParam);
            ::InflateRect(rect, 1, 1);
            rect->top += ThemedCaptionHeight() + 2;
        }
        break;
    case WM_NCHITTEST: {
        LRESULT hit = CMiniFrameWnd::WindowProc(msg, wParam, lParam);
        // Without a system caption the themed band is reported as nowhere. Calling it HTCAPTION
        // makes dragging, double clicks and the nonclient mouse messages work there.
        if (themed && hit == HTNOWHERE) {
            CRect window;
            CWnd::GetWindowRect(&window);
            // The cast to short keeps the sign, as screen coordinates are negative on monitors
            // left of or above the primary one.
            if (static_cast<short>(HIWORD(lParam)) < window.top + ThemedCaptionHeight() + 4)
                hit = HTCAPTION;
        }
        return hit;
    }
    case WM_NCPAINT:
        if (themed) {
            if (CXTPDockingPanePaintManager* paint = GetPaintManager()) {
                HDC hdc = ::GetWindowDC(m_hWnd);
                CRect window;
                CWnd::GetWindowRect(&window);
                // A window DC has its origin at the window's top left corner, so the screen
                // rectangle is shifted to start at 0, 0.
                window.OffsetRect(-window.left, -window.top);
                ::SetBkMode(hdc, TRANSPARENT);
                paint->DrawFloatingFrame(CDC::FromHandle(hdc), this, window);
                ::ReleaseDC(m_hWnd, hdc);
            }
            return 0;
        }
        break;
    case WM_NCMOUSEMOVE: {
        const LRESULT r = CMiniFrameWnd::WindowProc(msg, wParam, lParam);
        if (themed) {
            CRect window;
            CWnd::GetWindowRect(&window);
            const CPoint point(static_cast<short>(LOWORD(lParam)) - window.left,
                               static_cast<short>(HIWORD(lParam)) - window.top);
            // A hot button goes when the system tells the pointer left the caption.
            if (m_captionButtons.CheckForMouseOver(point)) {
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, m_hWnd, 0};
                ::TrackMouseEvent(&track);
            }
        }
        ExpandOnHover();
        return r;
    }
    case WM_NCMOUSELEAVE:
        // A point outside every button clears the hot one.
        m_captionButtons.CheckForMouseOver(CPoint(-1, -1));
        break;
    case WM_SETCURSOR:
        // A leave request is used up once the notice comes, and it covers one window only. While
        // the watch waits, it is therefore renewed for whichever window the pointer is over now.
        if (m_watchWaiting)
            AskForTheLeave(reinterpret_cast<HWND>(wParam), LOWORD(lParam) == HTCLIENT);
        break;
    case WM_NCLBUTTONDOWN: {
        CRect window;
        CWnd::GetWindowRect(&window);
        const CPoint screen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (themed) {
            const CPoint point(screen.x - window.left, screen.y - window.top);
            for (int i = 0; i < m_captionButtons.GetSize(); ++i) {
                CXTPDockingPaneCaptionButton* button = m_captionButtons.GetAt(i);
                if (!button->PtInRect(point) || !IsCaptionButtonVisible(button))
                    continue;
                if (button->Click(this, point, FALSE)) {
                    // The simulated mouse move brings the hot state up to date before the action
                    // runs, since the pointer may have moved during the click.
                    WindowProc(WM_NCMOUSEMOVE, HTCAPTION, lParam);
                    OnCaptionButtonClick(button);
                }
                // The press is used up even if the click was not completed, so pressing a button
                // does not start dragging the frame.
                return 0;
            }
        }
        if (wParam != HTCAPTION || !m_topContainer)
            break;
        ::SetActiveWindow(m_hWnd);
        ::BringWindowToTop(m_hWnd);
        // The docking context does the dragging, so the panes can dock on the way; returning 0
        // keeps the system's own move loop from starting.
        if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
            manager->GetDockingContext()->Drag(m_topContainer, screen);
        return 0;
    }
    case WM_NCLBUTTONDBLCLK:
        if (wParam != HTCAPTION)
            break;
        // The first double click on a collapsed frame only opens it for good; docking takes
        // another one on the open frame.
        if (m_collapsed)
            ToggleCollapse();
        else if (CXTPDockingPaneManager* manager = GetDockingPaneManager(); manager && m_topContainer)
            manager->ToggleDocking(m_topContainer);
        return 0;
    default:
        break;
    }
    return CMiniFrameWnd::WindowProc(msg, wParam, lParam);
}
