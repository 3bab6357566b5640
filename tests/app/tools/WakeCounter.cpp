// A hook the tests place on the real program's interface thread: it counts what the thread's
// loops take from the queue, so that a test can tell a program asleep in its wait from one that
// wakes itself. The counts go to a shared block the test made under a name of its choosing.
#include "tests/app/WakeCounts.h"

#include <windows.h>

namespace {

WakeCounts* g_counts = nullptr;

// Input is the user's; the system's own look at the pointer for a mouse-leave notice is
// counted apart, and so is a tooltip's, which the common controls keep up while the pointer
// rests on a tool.
bool IsInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_INPUT;
}

bool IsToolTip(HWND hwnd)
{
    char name[32] = {};
    return hwnd && ::GetClassNameA(hwnd, name, sizeof name) > 0 &&
           ::lstrcmpiA(name, "tooltips_class32") == 0;
}

WakeCounts* Counts()
{
    if (g_counts)
        return g_counts;
    HANDLE mapping = ::OpenFileMappingA(FILE_MAP_WRITE, FALSE, WakeCounts::kName);
    if (!mapping)
        return nullptr;
    g_counts = static_cast<WakeCounts*>(
        ::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(WakeCounts)));
    ::CloseHandle(mapping);  // the view keeps it
    return g_counts;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK WakeCounterProc(int code, WPARAM wParam,
                                                                   LPARAM lParam)
{
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        if (WakeCounts* counts = Counts()) {
            const MSG& msg = *reinterpret_cast<const MSG*>(lParam);
            if (IsInput(msg.message))
                ::InterlockedIncrement(&counts->input);
            else if (msg.message == 0x0118 || (msg.message == WM_TIMER && IsToolTip(msg.hwnd)))
                ::InterlockedIncrement(&counts->system);
            else if (msg.message != WM_PAINT)
                counts->Note(msg.message, msg.hwnd, msg.wParam);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
