#include "platform/fw/Foreground.h"

namespace {

// The system's foreground alone cannot tell another program in front: with the focus in a window
// that the system does not manage, the desktop is in front, as it is before the program has shown
// anything. So the program notes when its own shown window loses the front to something else.
bool g_anotherProgramInFront = false;
HWND g_lastDeactivated = nullptr;

const char kWaitingProp[] = "ZelimShowWhenBack";

// Whether the window waits, hidden, for the program to come back to the front.
bool IsWaitingForFront(HWND hwnd)
{
    return hwnd && ::GetPropA(hwnd, kWaitingProp) != nullptr;
}

// Posted to a window that a modal window shuts out when it is activated: the activation goes on
// to the modal window once the system is done activating.
UINT ActivateModalMessage()
{
    static const UINT msg = ::RegisterWindowMessageA("ZelimActivateModal");
    return msg;
}

// The enabled window, shown or waiting to be, that runs modally over the window: the deepest in
// the chain of owners above it. Null when nothing shuts the window out.
HWND ModalWindowOver(HWND window)
{
    struct Search {
        HWND over;
        HWND best;
        int depth;
    } search{window, nullptr, 0};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (hwnd == s->over || !::IsWindowEnabled(hwnd) ||
                !(::IsWindowVisible(hwnd) || IsWaitingForFront(hwnd)))
                return TRUE;
            int depth = 0;
            for (HWND owner = ::GetWindow(hwnd, GW_OWNER); owner; owner = ::GetWindow(owner, GW_OWNER)) {
                ++depth;
                if (owner == s->over) {
                    if (depth > s->depth) {
                        s->best = hwnd;
                        s->depth = depth;
                    }
                    break;
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.best;
}

void ShowWaitingWindows()
{
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM) -> BOOL {
            if (::RemovePropA(hwnd, kWaitingProp))
                ::ShowWindow(hwnd, SW_SHOWNA);
            return TRUE;
        },
        0);
}

void BringUpModalWindowOver(HWND window)
{
    HWND modal = ModalWindowOver(window);
    if (!modal || ::GetActiveWindow() == modal)
        return;
    ShowWaitingWindows();
    ::SetForegroundWindow(modal);
}

bool IsButtonDown(UINT mouseMsg)
{
    return mouseMsg == WM_LBUTTONDOWN || mouseMsg == WM_RBUTTONDOWN || mouseMsg == WM_MBUTTONDOWN;
}

}  // namespace

void CatchUpWithFocusChanges()
{
    // A look for a message that is never posted: finding none, the system takes in its pending
    // window-system events, the focus moving to another program's window among them.
    MSG msg;
    const UINT nothing = WM_APP + 0x3FFF;
    ::PeekMessageA(&msg, nullptr, nothing, nothing, PM_NOREMOVE | PM_NOYIELD);
}

bool IsForegroundProcess()
{
    CatchUpWithFocusChanges();
    HWND front = ::GetForegroundWindow();
    if (front && front != ::GetDesktopWindow()) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(front, &process);
        return process == ::GetCurrentProcessId();
    }
    return !g_anotherProgramInFront;
}

void ShowUnasked(HWND hwnd, int cmd)
{
    if (IsForegroundProcess()) {
        ::RemovePropA(hwnd, kWaitingProp);
        ::ShowWindow(hwnd, cmd);
        return;
    }
    // Even shown without activation, a new window would cover the program in front.
    if (!::IsWindowVisible(hwnd))
        ::SetPropA(hwnd, kWaitingProp, reinterpret_cast<HANDLE>(1));
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = ::GetAncestor(hwnd, GA_ROOTOWNER);
    flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
    ::FlashWindowEx(&flash);
}

void WatchFront(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            g_lastDeactivated = hwnd;
        else if (!::IsWindowEnabled(hwnd))
            ::PostMessageA(hwnd, ActivateModalMessage(), 0, 0);
        break;
    case WM_ACTIVATEAPP:
        if (wParam) {
            g_anotherProgramInFront = false;
            ShowWaitingWindows();
        } else if (g_lastDeactivated && ::IsWindowVisible(g_lastDeactivated)) {
            // A window that hides or closes gives the front up itself; one still shown lost it.
            g_anotherProgramInFront = true;
        }
        break;
    case WM_SETCURSOR:
        // A click on a window that a modal window shuts out brings that modal window up.
        if (static_cast<short>(LOWORD(lParam)) == HTERROR && IsButtonDown(HIWORD(lParam))) {
            HWND root = ::GetAncestor(hwnd, GA_ROOT);
            if (root && !::IsWindowEnabled(root))
                BringUpModalWindowOver(root);
        }
        break;
    case WM_NCDESTROY:
        ::RemovePropA(hwnd, kWaitingProp);
        if (g_lastDeactivated == hwnd)
            g_lastDeactivated = nullptr;
        break;
    default:
        if (msg == ActivateModalMessage() && ::GetActiveWindow() == hwnd && !::IsWindowEnabled(hwnd))
            BringUpModalWindowOver(hwnd);
        break;
    }
}
