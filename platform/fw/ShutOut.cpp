#include "platform/fw/ShutOut.h"

#include "platform/fw/Foreground.h"

#include <shellapi.h>

namespace {

const char kHeldProp[] = "ZelimHeldForItsBox";

bool IsHeldOpen(HWND window)
{
    return ::GetPropA(window, kHeldProp) != nullptr;
}

bool IsButtonDownOrKey(UINT msg)
{
    switch (msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN: case WM_XBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK:
    case WM_MOUSEWHEEL: case WM_MOUSEHWHEEL:
        return true;
    default:
        return msg >= WM_KEYFIRST && msg <= WM_KEYLAST;
    }
}

LRESULT CALLBACK FilterShutOutInput(int code, WPARAM removal, LPARAM lParam)
{
    // A click on a window held enabled is taken from the queue as the window's; so is one that
    // came in while it was held and is taken after the activation disabled it again.
    if (code == HC_ACTION && removal == PM_REMOVE) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        const bool drop = msg->message == WM_DROPFILES;
        if (msg->hwnd && (drop || IsButtonDownOrKey(msg->message))) {
            const HWND root = ::GetAncestor(msg->hwnd, GA_ROOT);
            if (root && IsShutOut(root)) {
                // Files dropped under a box or a run would be added under the work in hand.
                if (drop)
                    ::DragFinish(reinterpret_cast<HDROP>(msg->wParam));
                // The user's own key or click, or a drop, brings the box up; a posted one and a
                // turn of the wheel are only kept from the window.
                const bool comesBack = drop || IsUsersKeyOrClick(msg->message);
                msg->message = WM_NULL;
                if (comesBack)
                    ComeBackTo(root);
            }
        }
    }
    return ::CallNextHookEx(nullptr, code, removal, lParam);
}

}  // namespace

bool IsShutOut(HWND window)
{
    return window && (!::IsWindowEnabled(window) || IsHeldOpen(window));
}

void LetIn(HWND window)
{
    if (!window)
        return;
    ::RemovePropA(window, kHeldProp);
    ::EnableWindow(window, TRUE);
}

void HoldOwnersOpen(HWND box)
{
    for (HWND owner = ::GetWindow(box, GW_OWNER); owner; owner = ::GetWindow(owner, GW_OWNER)) {
        if (!::IsWindowVisible(owner) || ::IsWindowEnabled(owner))
            continue;
        ::SetPropA(owner, kHeldProp, reinterpret_cast<HANDLE>(1));
        ::EnableWindow(owner, TRUE);
    }
}

void CloseHeldOwners()
{
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            if (::RemovePropA(window, kHeldProp))
                ::EnableWindow(window, FALSE);
            return TRUE;
        },
        0);
}

bool RefuseWhileShutOut(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SYSCOMMAND) {
        const UINT command = UINT(wParam & 0xFFF0);
        const bool placing = command == SC_MOVE || command == SC_SIZE || command == SC_MAXIMIZE ||
                             (command == SC_RESTORE && !::IsIconic(window));
        if (!placing || !IsShutOut(window))
            return false;
        ComeBackTo(window);
        return true;
    }
    if (msg == WM_WINDOWPOSCHANGING && IsHeldOpen(window))
        reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOMOVE | SWP_NOSIZE;
    return false;
}

ScopedShutOutInputFilter::ScopedShutOutInputFilter()
    : m_hook(::SetWindowsHookExA(WH_GETMESSAGE, FilterShutOutInput, nullptr,
                                 ::GetCurrentThreadId()))
{
}

ScopedShutOutInputFilter::~ScopedShutOutInputFilter()
{
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
}
