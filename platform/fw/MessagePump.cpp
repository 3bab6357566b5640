#include "platform/fw/MessagePump.h"

#include "platform/fw/CWnd.h"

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
