// The pane: title parts, options, tab colour, its content window and how layouts copy, store
// and load it.
#include "toolkit/docking/CXTPDockingPane.h"

#include "toolkit/docking/CXTPDockingPaneLayout.h"
#include "toolkit/docking/CXTPDockingPaneManager.h"
#include "toolkit/docking/CXTPDockingPaneTabbedContainer.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/common/CXTPResourceManager.h"
#include "toolkit/docking/XTPTabGeometry.h"

// Ties a title, an ID, options and size limits to a content window, and keeps that window under
// the right parent as the pane moves. Attach and SetParentContainer put the window into the
// container's window, OnSizeParent places it there, and Detach gives it back to the site. Closing,
// auto-hiding and redrawing go to the manager, and most methods allow for there being none.
// Layouts duplicate a pane through Clone and Copy, and store or load it through DoPropExchange.
CXTPDockingPane::CXTPDockingPane(CXTPDockingPaneLayout* layout)
    : CXTPDockingPaneBase(kDockingTypePane, layout)
{
}

CXTPDockingPane::~CXTPDockingPane() = default;

// A positive ID also names a string resource, which becomes the title if it loads; otherwise the
// title stays as it was. Copy and DoPropExchange write m_id directly, so they don't trigger this
// lookup.
void CXTPDockingPane::SetID(int id)
{
    m_id = id;
    CString title;
    if (id > 0 && CXTPResourceManager::Instance()->LoadString(&title, static_cast<UINT>(id)))
        m_title = title;
}

// m_title can hold two texts split by a line break. "Solution Explorer\nSolution" gives "Solution
// Explorer" here and "Solution" from GetTabCaption; without a break both return the whole string.
CString CXTPDockingPane::GetTitle() const
{
    const int lineBreak = m_title.Find('\n');
    return lineBreak < 0 ? m_title : m_title.Left(lineBreak);
}

CString CXTPDockingPane::GetTabCaption() const
{
    const int lineBreak = m_title.Find('\n');
    return lineBreak < 0 ? m_title : m_title.Mid(lineBreak + 1);
}

// The manager's defaults are OR-ed in, so they can only add options: a pane can't switch off a bit
// that the manager sets.
int CXTPDockingPane::GetOptions() const
{
    const CXTPDockingPaneManager* manager = GetDockingPaneManager();
    return m_options | (manager ? manager->GetDefaultPaneOptions() : 0);
}

CXTPImageManagerIcon* CXTPDockingPane::GetIcon(int width) const
{
    const CXTPDockingPaneManager* manager = GetDockingPaneManager();
    // An icon ID of -1 means the pane's own ID is used to find the icon.
    return manager ? manager->GetPaneIcon(m_iconId == -1 ? m_id : m_iconId, width) : nullptr;
}

COLORREF CXTPDockingPane::GetTabColor()
{
    if (m_content) {
        // Zero means no answer, so a content window can't ask for pure black this way; it gets the
        // palette entry instead.
        if (const LRESULT colour = ::SendMessageA(m_content, kXTPMessageGetTabColor, 0, 0))
            return static_cast<COLORREF>(colour);
    }
    // The mask picks a palette slot by ID and works as a remainder only while kTabPaletteSize is a
    // power of two. With a size of 8, ID 10 would take slot 2.
    return kTabPaletteMarker + static_cast<COLORREF>(m_id & (kTabPaletteSize - 1));
}

// Takes over the settings only. The content window, container and window rectangle are left out,
// since a window can have just one parent and so can't sit in two panes.
void CXTPDockingPane::Copy(CXTPDockingPane* source)
{
    m_dockingSize = source->m_dockingSize;
    m_title = source->m_title;
    m_iconId = source->m_iconId;
    m_options = source->m_options;
    m_id = source->m_id;
    m_minTrack = source->m_minTrack;
    m_maxTrack = source->m_maxTrack;
}

void CXTPDockingPane::Attach(CWnd* window)
{
    Attach(window ? window->GetSafeHwnd() : nullptr);
}

void CXTPDockingPane::Attach(HWND window)
{
    // Null is ignored and does not clear the current content; that is what Detach is for.
    if (!window)
        return;
    m_content = window;
    if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
        manager->RedrawPanes();
    // If the container has no window yet, the content keeps its present parent. SetParentContainer
    // makes the same move when it is given a container that has one.
    if (m_parentContainer && m_parentContainer->GetPaneHwnd())
        ::SetParent(m_content, m_parentContainer->GetPaneHwnd());
}

void CXTPDockingPane::Detach()
{
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    // The window is hidden before it changes parent, so it doesn't appear loose on the site. The
    // redraw waits until m_content is null.
    if (m_content) {
        ::ShowWindow(m_content, SW_HIDE);
        CWnd* site = manager ? manager->GetSite() : nullptr;
        ::SetParent(m_content, site ? site->GetSafeHwnd() : nullptr);
        m_content = nullptr;
    }
    if (manager)
        manager->RedrawPanes();
}

void CXTPDockingPane::ShowContent(BOOL show)
{
    if (show) {
        // The site is told before m_content is read, so a window attached while it handles the
        // notification is shown by this same call.
        if (const CXTPDockingPaneManager* manager = GetDockingPaneManager())
            manager->NotifySite(DockingNotifyShowWindow, reinterpret_cast<LPARAM>(this));
    }
    if (m_content)
        ::ShowWindow(m_content, show ? SW_SHOW : SW_HIDE);
}

void CXTPDockingPane::SetFocus()
{
    // Focus already on a control inside the content stays there instead of jumping to the outer
    // window.
    if (m_content && !IsFocus())
        ::SetFocus(m_content);
}

BOOL CXTPDockingPane::IsFocus() const
{
    const HWND focus = ::GetFocus();
    return m_content && focus && (focus == m_content || ::IsChild(m_content, focus));
}

BOOL CXTPDockingPane::IsSelected() const
{
    // The type test must come first, because the static_cast is valid only for a tabbed container.
    return m_parentContainer && m_parentContainer->GetType() == kDockingTypeTabbedContainer &&
           static_cast<CXTPDockingPaneTabbedContainer*>(m_parentContainer)->GetSelected() == this;
}

void CXTPDockingPane::Close()
{
    if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
        manager->ClosePane(this);
}

void CXTPDockingPane::Hide()
{
    if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
        manager->ToggleAutoHide(this);
}

void CXTPDockingPane::SetDefaultRect(const RECT& rect)
{
    m_dockingSize = CSize(rect.right - rect.left, rect.bottom - rect.top);
    m_windowRect = rect;
}

CWnd* CXTPDockingPane::GetContainerSite() const
{
    return m_parentContainer ? m_parentContainer->GetDockingSite() : nullptr;
}

void CXTPDockingPane::GetMinMaxInfo(XTPMinMax& info) const
{
    info.minTrack = POINT{m_minTrack.cx, m_minTrack.cy};
    info.maxTrack = POINT{m_maxTrack.cx, m_maxTrack.cy};
}

void CXTPDockingPane::OnSizeParent(CWnd* site, CRect rect, XTPSizeParentParams* params)
{
    SetDockingSite(site);
    // Parameters without a deferred-move handle end the call here: the site is recorded, but the
    // rectangle and the window stay untouched. Null parameters do go on to the move.
    if (params && !params->hDWP)
        return;
    m_windowRect = rect;
    if (m_content && site && m_parentContainer && m_parentContainer->GetPaneHwnd()) {
        const HWND container = m_parentContainer->GetPaneHwnd();
        // The arithmetic below holds only for a container directly under the site. Under any other
        // parent, the rectangle is converted using where the two windows really are.
        if (::GetParent(container) == site->GetSafeHwnd()) {
            // The container's own move may still wait in the same deferred batch, so its window
            // stands where it was: its place comes from the rectangle it was laid out to, and
            // only its border is read from the window.
            CPoint clientOrigin(0, 0);
            ::ClientToScreen(container, &clientOrigin);
            CRect window;
            ::GetWindowRect(container, &window);
            // A container laid out at (100, 50) with a two-pixel border has its client origin at
            // (102, 52), so a rectangle starting at (102, 72) moves to (0, 20).
            rect.OffsetRect(-(m_parentContainer->GetWindowRectInSite().TopLeft() +
                              (clientOrigin - window.TopLeft())));
        } else {
            ::MapWindowPoints(site->GetSafeHwnd(), container, reinterpret_cast<POINT*>(&rect), 2);
        }
        ::MoveWindow(m_content, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    }
}

void CXTPDockingPane::UpdateFocusState()
{
    if (m_parentContainer)
        m_parentContainer->UpdateFocusState();
}

void CXTPDockingPane::SetParentContainer(CXTPDockingPaneBase* container)
{
    // Recorded even without content, so that a later Attach can find the container.
    m_parentContainer = container;
    if (!m_content)
        return;
    if (container) {
        if (container->GetPaneHwnd())
            ::SetParent(m_content, container->GetPaneHwnd());
        return;
    }
    ::ShowWindow(m_content, SW_HIDE);
    // A pane taken out of its container keeps its content, hidden under the manager's window,
    // ready for the next container.
    const CXTPDockingPaneManager* manager = GetDockingPaneManager();
    ::SetParent(m_content, manager ? manager->GetSafeHwnd() : nullptr);
    m_dockingSite = nullptr;
}

// Stores or loads the pane. Holders are written as index numbers, with 0 for none. When loading,
// map must already contain the tabbed containers those numbers refer to.
BOOL CXTPDockingPane::DoPropExchange(CXTPPropExchange* px, const CXTPPaneIndexMap* map)
{
    ExchangeDockingSize(px);
    ExchangeString(px, "Title", &m_title);
    ExchangeIntDefault(px, "ID", &m_id, 0);
    ExchangeIntDefault(px, "IconID", &m_iconId, -1);
    ExchangeIntDefault(px, "Options", &m_options, 0);

    int holders[3] = {};  // docking, floating, last
    static const char* const kHolderNames[3] = {"DockingHolder", "FloatingHolder", "LastHolder"};
    XTP_DOCKINGPANE_INFO* info = px->IsStoring() ? m_layout->FindPaneInfo(this) : nullptr;
    if (info) {
        holders[0] = XTPPaneIndex(info->dockingHolder);
        holders[1] = XTPPaneIndex(info->floatingHolder);
        holders[2] = XTPPaneIndex(info->lastHolder);
    }
    // A pane with no record in the layout stores no holder entries; on loading, missing entries
    // read as 0.
    if (px->IsLoading() || info) {
        for (int i = 0; i < 3; ++i)
            ExchangeIntDefault(px, kHolderNames[i], &holders[i], 0);
    }

    int track[4] = {m_minTrack.cx, m_minTrack.cy, m_maxTrack.cx, m_maxTrack.cy};
    ExchangeIntDefault(px, "MinTrackX", &track[0], 0);
    ExchangeIntDefault(px, "MinTrackY", &track[1], 0);
    ExchangeIntDefault(px, "MaxTrackX", &track[2], kXTPMaxTrackSize);
    ExchangeIntDefault(px, "MaxTrackY", &track[3], kXTPMaxTrackSize);
    if (px->IsStoring())
        return TRUE;

    m_minTrack = CSize(track[0], track[1]);
    m_maxTrack = CSize(track[2], track[3]);
    // Holders are containers the pane goes back into: anything else fails the load.
    XTP_DOCKINGPANE_INFO record;
    record.pane = this;
    CXTPDockingPaneBase** targets[3] = {&record.dockingHolder, &record.floatingHolder,
                                        &record.lastHolder};
    // Zero leaves that holder empty, while a number that finds no tabbed container fails the load
    // before the record joins the pane list.
    for (int i = 0; i < 3; ++i) {
        if (holders[i] == 0)
            continue;
        *targets[i] = XTPLookUpPane(map, holders[i], kDockingTypeTabbedContainer);
        if (!*targets[i])
            return FALSE;
    }
    m_layout->GetPaneList().push_back(record);
    // A missing ID reads as 0, so a loaded pane without a positive ID reports failure.
    return m_id > 0;
}

CXTPDockingPaneBase* CXTPDockingPane::Clone(CXTPDockingPaneLayout* layout, CXTPPaneToPaneMap* map,
                                            DWORD /*flags*/)
{
    // Copy brings over settings but not the content window, which stays with this pane.
    auto* copy = NewCopyIn<CXTPDockingPane>(layout, map);
    copy->Copy(this);
    return copy;
}
