// Classic window hooks: objects chained per window in front of its procedure.
#pragma once

#include "WinTypes.h"
#include "platform/base/CObject.h"

class CWnd;

class CXTWndHook : public CObject {
    DECLARE_DYNAMIC(CXTWndHook)

public:
    CXTWndHook() = default;
    // Unhooks while the window still exists.
    ~CXTWndHook() override;

    virtual BOOL IsWindowHooked();
    // A window adds the hook at the head of its chain; null removes it.
    virtual BOOL HookWindow(HWND window);
    virtual BOOL HookWindow(CWnd* window);
    // Passes the message to the next hook or, after the last, to the saved procedure.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    WNDPROC m_oldProc = nullptr;
    CXTWndHook* m_next = nullptr;
};

LRESULT CALLBACK XTHookWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
