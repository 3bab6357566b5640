#include "platform/fw/Gestures.h"

#include "platform/base/ThreadOwned.h"
#include "platform/base/WorkOnStack.h"

#include <algorithm>
#include <vector>

namespace {

// Windows inside a loop of the system's. A window destroyed in its loop never says it left, so
// a window that is gone no longer counts.
struct SystemLoops {
    std::vector<HWND> menus;
    std::vector<HWND> moves;  // moving or sizing
};

SystemLoops& Loops()
{
    return ThreadOwned<SystemLoops>();
}

bool AnyLeft(std::vector<HWND>& windows)
{
    std::erase_if(windows, [](HWND hwnd) { return !::IsWindow(hwnd); });
    return !windows.empty();
}

void Leave(std::vector<HWND>& windows, HWND hwnd)
{
    if (auto it = std::find(windows.begin(), windows.end(), hwnd); it != windows.end())
        windows.erase(it);
}

// A window of this thread holds the mouse while a button is down: a slider's or a preview's drag
// handled message by message in the program's own loop. The key state is the one of the message
// being handled, so the button's release ends it as the drag sees it end.
bool MouseHeldForADrag()
{
    if (!::GetCapture())
        return false;
    // The system's menu loop holds the mouse for its menu, the button perhaps still down from the
    // click that opened it: that is the menu, which the program may end, not a drag.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (::GetGUIThreadInfo(::GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE))
        return false;
    return ::GetKeyState(VK_LBUTTON) < 0 || ::GetKeyState(VK_RBUTTON) < 0 ||
           ::GetKeyState(VK_MBUTTON) < 0;
}

bool GestureGoesOn()
{
    return MouseHeldForADrag() || AnyLeft(Loops().moves);
}

bool SystemMenuIsOpen()
{
    return AnyLeft(Loops().menus);
}

BOOL CALLBACK HideMenuWindow(HWND hwnd, LPARAM)
{
    char name[16] = {};
    if (::IsWindowVisible(hwnd) && ::GetClassNameA(hwnd, name, sizeof name) > 0 &&
        ::lstrcmpA(name, "#32768") == 0)
        ::ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

// The menu loop ends when it next looks at its queue, which may be after a question asked now:
// its windows go at once, and it is no longer counted.
void EndSystemMenus()
{
    if (Loops().menus.empty())
        return;
    Loops().menus.clear();
    ::EndMenu();
    ::EnumThreadWindows(::GetCurrentThreadId(), HideMenuWindow, 0);
}

// Not every system marks the system menu's popup as such when it closes.
bool IsSystemMenuOf(HWND hwnd, WPARAM menu, LPARAM flags)
{
    if (HIWORD(flags) & MF_SYSMENU)
        return true;
    return menu && reinterpret_cast<HMENU>(menu) == ::GetSystemMenu(hwnd, FALSE);
}

}  // namespace

void FwWatchGestures()
{
    AddGestureProbe(GestureGoesOn);
    AddMenuProbe(SystemMenuIsOpen, EndSystemMenus);
}

void FollowSystemLoops(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ENTERMENULOOP:
        Loops().menus.push_back(hwnd);
        break;
    case WM_ENTERSIZEMOVE:
        Loops().moves.push_back(hwnd);
        break;
    case WM_EXITMENULOOP:
        Leave(Loops().menus, hwnd);
        break;
    case WM_EXITSIZEMOVE:
        Leave(Loops().moves, hwnd);
        break;
    case WM_UNINITMENUPOPUP:
        // A window with no menu bar of the system's has nothing to go back to once its system
        // menu closes (Escape): the loop would stay on in a bar that is not drawn, holding
        // requests and keys until the next click.
        if (IsSystemMenuOf(hwnd, wParam, lParam) && !::GetMenu(hwnd) &&
            std::find(Loops().menus.begin(), Loops().menus.end(), hwnd) != Loops().menus.end())
            ::EndMenu();
        break;
    default:
        break;
    }
}
