// While it lives, the system refuses every top-level window the thread creates, as a CBT hook
// refuses it: CreateWindowEx fails and the window is never made.
#pragma once

#include <windows.h>

class RefusedTopLevelWindows {
public:
    RefusedTopLevelWindows()
    {
        Hook() = ::SetWindowsHookExA(WH_CBT, Refuse, nullptr, ::GetCurrentThreadId());
    }
    ~RefusedTopLevelWindows()
    {
        if (Hook())
            ::UnhookWindowsHookEx(Hook());
        Hook() = nullptr;
    }
    RefusedTopLevelWindows(const RefusedTopLevelWindows&) = delete;
    RefusedTopLevelWindows& operator=(const RefusedTopLevelWindows&) = delete;

private:
    static HHOOK& Hook()
    {
        static HHOOK hook = nullptr;
        return hook;
    }
    static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND &&
            !(reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->style & WS_CHILD))
            return 1;
        return ::CallNextHookEx(Hook(), code, wParam, lParam);
    }
};
