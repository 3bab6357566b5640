#include "platform/fw/Gestures.h"

#include "platform/base/ThreadOwned.h"
#include "platform/base/WorkOnStack.h"

#include <algorithm>
#include <vector>

namespace {

// Windows inside a loop of the system's. A window destroyed in its loop never says it left, so
// a window that is gone no longer counts.
struct SystemLoops {
    std::vector<HWND> windows;
};

std::vector<HWND>& LoopWindows()
{
    return ThreadOwned<SystemLoops>().windows;
}

bool InSystemLoop()
{
    std::vector<HWND>& windows = LoopWindows();
    std::erase_if(windows, [](HWND hwnd) { return !::IsWindow(hwnd); });
    return !windows.empty();
}

// A window of this thread holds the mouse while a button is down: a slider's or a preview's drag
// handled message by message in the program's own loop. The key state is the one of the message
// being handled, so the button's release ends it as the drag sees it end.
bool MouseHeldForADrag()
{
    if (!::GetCapture())
        return false;
    return ::GetKeyState(VK_LBUTTON) < 0 || ::GetKeyState(VK_RBUTTON) < 0 ||
           ::GetKeyState(VK_MBUTTON) < 0;
}

bool GestureGoesOn()
{
    return MouseHeldForADrag() || InSystemLoop();
}

}  // namespace

void FwWatchGestures()
{
    AddGestureProbe(GestureGoesOn);
}

void FollowSystemLoops(HWND hwnd, UINT msg)
{
    switch (msg) {
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        LoopWindows().push_back(hwnd);
        break;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE: {
        std::vector<HWND>& windows = LoopWindows();
        if (auto it = std::find(windows.begin(), windows.end(), hwnd); it != windows.end())
            windows.erase(it);
        break;
    }
    default:
        break;
    }
}
