#include "platform/fw/CloseRequests.h"

#include "platform/fw/CMiniFrameWnd.h"
#include "platform/fw/CWnd.h"

namespace {

LRESULT CALLBACK FilterCloseRequests(int code, WPARAM removal, LPARAM lParam)
{
    // Seen each time a message is taken from the queue; a peek that leaves it there changes
    // nothing, so the request is dropped as it is taken.
    if (code == HC_ACTION && removal == PM_REMOVE) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        if (msg->message == WM_CLOSE && IsCloseRequestDropped(msg->hwnd))
            msg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, removal, lParam);
}

}  // namespace

bool IsCloseRequestDropped(HWND hwnd)
{
    if (!hwnd || !::IsWindow(hwnd) || ::GetAncestor(hwnd, GA_ROOT) != hwnd)
        return false;
    const bool shown = ::IsWindowVisible(hwnd) != FALSE;
    if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd))
        return !shown && dynamic_cast<CMiniFrameWnd*>(wnd) != nullptr;
    return !shown || !(::GetWindowLongA(hwnd, GWL_STYLE) & WS_SYSMENU);
}

ScopedCloseRequestFilter::ScopedCloseRequestFilter()
    : m_hook(::SetWindowsHookExA(WH_GETMESSAGE, FilterCloseRequests, nullptr,
                                 ::GetCurrentThreadId()))
{
}

ScopedCloseRequestFilter::~ScopedCloseRequestFilter()
{
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
}
