#include "platform/fw/MessagePump.h"

#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/CWnd.h"
#include "platform/base/WorkOnStack.h"

BOOL FwPreTranslateMessage(MSG* msg)
{
    FwFilterToolTipMessage(msg);
    for (HWND h = msg->hwnd; h; h = (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : nullptr) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(h))
            if (wnd->PreTranslateMessage(msg))
                return TRUE;
    }
    return FALSE;
}

void FwDispatchStep(MSG* msg)
{
    if (FwPreTranslateMessage(msg))
        return;
    ::TranslateMessage(msg);
    ::DispatchMessageA(msg);
}

BOOL FwPumpMessage()
{
    MSG msg;
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return FALSE;
    }
    FwDispatchStep(&msg);
    return TRUE;
}

void FwCarryOutHeldRequests()
{
    for (const HeldRequest& request : TakeHeldRequests()) {
        if (!::IsWindow(request.window))
            continue;
        // A command from a control that went with the work has nobody to answer.
        if (request.message == WM_COMMAND && request.lParam &&
            !::IsWindow(reinterpret_cast<HWND>(request.lParam)))
            continue;
        // What the work left to the idle pass comes first (the sizes a splitter's drag set): a
        // question the request asks shows the frame as the user left it. A close lays the frame
        // out itself where it asks (CFrameWnd::CanCloseFrame): with nothing to ask, a layout
        // first only keeps the user waiting for the close.
        const HWND root = ::GetAncestor(request.window, GA_ROOT);
        if (request.message != WM_CLOSE && dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(root)))
            AfxSendIdleUpdate(root);
        ::SendMessageA(request.window, request.message, request.wParam, request.lParam);
    }
}

void FwWakeForHeldRequests()
{
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_NULL, 0, 0);
}
