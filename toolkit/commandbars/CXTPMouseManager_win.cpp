// The per-thread mouse manager: outside clicks end tracking, mouse-leave polling, hot bar.
#include "toolkit/commandbars/CXTPMouseManager.h"

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/XTPCommandBarsGlobals.h"
#include "platform/base/WorkOnStack.h"

#include <utility>
#include <vector>

namespace {

// Repeated moves at one point are dropped; one point per process, as the hook sees them.
POINT g_lastHookPoint = {LONG_MIN, LONG_MIN};

std::vector<CXTPCommandBar*> Snapshot(const CXTPMouseManager::CTrackArray& bars)
{
    return std::vector<CXTPCommandBar*>(bars.GetData(), bars.GetData() + bars.GetSize());
}

// This thread's manager, once made: asking for it from the probe would make one (and its hook)
// on any thread that looks at the work.
thread_local CXTPMouseManager* t_manager = nullptr;

// A menu is open (a menu bar's, a drop-down's, a context menu): a close or a command waits for
// the user to leave it, even when it tracks in the program's own loop. A bar left in keyboard
// mode with nothing open (Escape from its drop-down) is no menu: nothing is drawn that a question
// could come over.
bool MenuIsOpen()
{
    if (!t_manager)
        return false;
    for (CXTPCommandBar* bar : Snapshot(t_manager->GetTrackArray())) {
        if (!bar || !bar->IsTrackingMode())
            continue;
        if (bar->GetPopupedIndex() != -1 || (bar->GetType() == kBarTypePopup && bar->GetSafeHwnd()))
            return true;
    }
    return false;
}

// As a click elsewhere ends them.
void EndMenus()
{
    if (!t_manager)
        return;
    for (CXTPCommandBar* bar : Snapshot(t_manager->GetTrackArray()))
        if (bar && t_manager->IsTracked(bar))
            bar->SetTrackingMode(kTrackingOff);
}

}  // namespace

CXTPMouseManager* CXTPMouseManager::Instance()
{
    return XTPMouseState();
}

CXTPMouseManager* XTPMouseManager()
{
    return CXTPMouseManager::Instance();
}

CXTPMouseManager::CXTPMouseManager()
{
    m_mouseHook = ::SetWindowsHookExA(WH_MOUSE, MouseProc, nullptr, ::GetCurrentThreadId());
    t_manager = this;
    AddMenuProbe(MenuIsOpen, EndMenus);
}

CXTPMouseManager::~CXTPMouseManager()
{
    if (m_mouseHook)
        ::UnhookWindowsHookEx(m_mouseHook);
    if (t_manager == this)
        t_manager = nullptr;
}

BOOL CXTPMouseManager::IsTracked(CXTPCommandBar* bar) const
{
    for (INT_PTR i = 0; i < m_trackedBars.GetSize(); ++i)
        if (m_trackedBars[i] == bar)
            return TRUE;
    return FALSE;
}

BOOL CXTPMouseManager::IsTrackedEmpty() const
{
    return m_trackedBars.IsEmpty() || (m_trackedBars.GetSize() == 1 && !m_trackedBars[0]);
}

void CXTPMouseManager::SetTrack(CXTPCommandBar* bar)
{
    if (m_trackedBars.IsEmpty() && m_hotBar && m_hotBar != bar)
        m_hotBar->SetSelected(-1);
    if (!IsTracked(bar))
        m_trackedBars.Add(bar);
}

void CXTPMouseManager::RemoveTrack(CXTPCommandBar* bar)
{
    for (INT_PTR i = 0; i < m_trackedBars.GetSize(); ++i) {
        if (m_trackedBars[i] == bar) {
            m_trackedBars.RemoveAt(i);
            if (m_trackedBars.IsEmpty()) {
                // The system then sends a fresh move, so hover states are recomputed.
                POINT point;
                ::GetCursorPos(&point);
                ::SetCursorPos(point.x, point.y);
            }
            break;
        }
    }
    m_ignoreButtonUp = FALSE;
}

void CXTPMouseManager::SendTrackLost()
{
    if (!m_trackedBars.IsEmpty() && m_trackedBars[0])
        m_trackedBars[0]->SetTrackingMode(kTrackingOff);
}

BOOL CXTPMouseManager::IsTopParentActive(HWND window)
{
    if (!window)
        return FALSE;
    for (;;) {
        const BOOL child = (::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) != 0;
        HWND up = child ? ::GetParent(window) : ::GetWindow(window, GW_OWNER);
        if (!up)
            break;
        window = up;
    }
    return ::GetLastActivePopup(window) == ::GetForegroundWindow();
}

// The system tells of the leave: a timer looking at the pointer would wake the program as long
// as the pointer rests on a bar.
void CXTPMouseManager::TrackMouseLeave(HWND window)
{
    if (window == m_mouseLeaveWindow)
        return;
    EndMouseLeaveWatch();
    m_mouseLeaveWindow = window;
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
    if (!window || !::TrackMouseEvent(&track))
        m_mouseLeaveWindow = nullptr;
}

void CXTPMouseManager::OnMouseLeft(HWND window)
{
    if (window == m_mouseLeaveWindow)
        m_mouseLeaveWindow = nullptr;
}

void CXTPMouseManager::EndMouseLeaveWatch()
{
    const HWND window = std::exchange(m_mouseLeaveWindow, nullptr);
    if (!window || !::IsWindow(window))
        return;
    TRACKMOUSEEVENT cancel{sizeof cancel, TME_LEAVE | TME_CANCEL, window, 0};
    ::TrackMouseEvent(&cancel);
    ::SendMessageA(window, WM_MOUSELEAVE, 0, 0);
}

BOOL CXTPMouseManager::OnMouseHookMessage(UINT message, POINT point)
{
    if (message == WM_LBUTTONDOWN) {
        m_ignoreButtonUp = FALSE;
    } else if (message == WM_LBUTTONUP && m_ignoreButtonUp) {
        m_ignoreButtonUp = FALSE;
        return TRUE;
    }
    const BOOL tracking = !IsTrackedEmpty();
    const BOOL move = message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE;
    if (tracking && move && point.x == g_lastHookPoint.x && point.y == g_lastHookPoint.y)
        return TRUE;
    g_lastHookPoint = point;
    if (tracking)
        PreviewMouse(message, point);
    return FALSE;
}

void CXTPMouseManager::PreviewMouse(UINT message, POINT point)
{
    for (CXTPCommandBar* bar : Snapshot(m_trackedBars)) {
        if (!bar || !bar->GetSafeHwnd())
            continue;
        const int inBar = bar->IsPointInBar(point);
        if (inBar == -2)
            continue;
        if (inBar == 1)
            return;
        HWND under = ::WindowFromPoint(point);
        if (under && ::IsChild(bar->GetSafeHwnd(), under))
            return;
    }
    for (CXTPCommandBar* bar : Snapshot(m_trackedBars)) {
        if (!bar || !IsTracked(bar) || !bar->GetSafeHwnd())
            continue;
        switch (message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE: {
            POINT client = point;
            ::ScreenToClient(bar->GetSafeHwnd(), &client);
            bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
            break;
        }
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            if (m_dragLock <= 0)
                bar->SetTrackingMode(kTrackingOff);
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
            bar->SetTrackingMode(kTrackingOff);
            break;
        default:
            break;
        }
    }
}

LRESULT CALLBACK CXTPMouseManager::MouseProc(int code, WPARAM wParam, LPARAM lParam)
{
    CXTPMouseManager* manager = Instance();
    if (code == HC_ACTION) {
        const auto* hook = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        if (manager->OnMouseHookMessage((UINT)wParam, hook->pt))
            return 1;
    }
    return ::CallNextHookEx(manager->m_mouseHook, code, wParam, lParam);
}
