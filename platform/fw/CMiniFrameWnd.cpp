/*
 * Runs a tool window that lays itself out at once on a resize and otherwise waits for idle time.
 * WindowProc serves both paths: WM_SIZE calls RecalcLayout directly, while kIdleUpdateMessage goes
 * to OnIdleUpdate, which acts only on a pending request. Creation passes through CreateEx, which
 * supplies a default window class when none is named.
 */
#include "platform/fw/CMiniFrameWnd.h"

#include "platform/fw/ShutOut.h"

CMiniFrameWnd::~CMiniFrameWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

const char* CMiniFrameWnd::MiniFrameClassName()
{
    // The initializer runs once, so the class is registered on the first call and later calls only
    // return the name.
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        // A system colour index stands in for a brush only with 1 added, so that index 0 is not
        // taken for a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "ZelimMiniFrame";
        ::RegisterClassA(&wc);
        return "ZelimMiniFrame";
    }();
    return name;
}

BOOL CMiniFrameWnd::Create(const char* className, const char* windowName, DWORD style,
                           const RECT& rect, CWnd* owner, UINT id)
{
    return CreateEx(0, className, windowName, style, rect, owner, id);
}

BOOL CMiniFrameWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName,
                             DWORD style, const RECT& rect, CWnd* owner, UINT id, void* param)
{
    // The frame's own bits are not the system's to interpret.
    style &= ~(kSyncActive | kBlockSysMenu);
    return CWnd::CreateEx(exStyle | WS_EX_TOOLWINDOW, className ? className : MiniFrameClassName(),
                          windowName, style, rect, owner, id, param);
}

void CMiniFrameWnd::OnIdleUpdate()
{
    if (!m_layoutPending)
        return;
    // Cleared before the call, so a request made inside RecalcLayout stays pending for the next
    // idle update.
    m_layoutPending = FALSE;
    RecalcLayout();
}

LRESULT CMiniFrameWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kIdleUpdateMessage) {
        OnIdleUpdate();
        return 0;
    }
    if (msg == WM_NCACTIVATE)
        m_active = wParam != 0;
    if (msg == WM_NCCREATE || msg == WM_NCDESTROY)
        WatchFocusForFloatingWindow(msg == WM_NCCREATE);
    // The base handles the new size before the layout runs; a minimized window has no client area
    // to lay out.
    if (msg == WM_SIZE && wParam != SIZE_MINIMIZED) {
        LRESULT r = CWnd::WindowProc(msg, wParam, lParam);
        RecalcLayout();
        return r;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
