// The modal press loop of buttons and of the button part of split buttons.
#include "toolkit/commandbars/controls/CXTPControl.h"

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "platform/base/WorkOnStack.h"

BOOL CXTPControl::TrackButtonPress(CRect rect)
{
    CXTPCommandBar* bar = m_parent;
    if (!bar || !bar->GetSafeHwnd())
        return FALSE;
    if (rect.IsRectEmpty())
        rect = m_controlRect;
    const HWND barWindow = bar->GetSafeHwnd();
    InternalAddRef();
    bar->SetSelected(m_index, FALSE);
    m_pressed = 1;
    bar->Invalidate(FALSE);
    ::SetCapture(barWindow);

    BOOL execute = FALSE, moved = FALSE;
    CPoint last(0, 0);
    {
        // A close or a command waits for the drag's end; raised once, so nothing wakes the loop.
        const ScopedWorkOnStack tracking(WorkKind::kGesture);
        for (;;) {
            MSG msg;
            const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
            if (got == 0) {
                // The program's own loop must still see the quit request.
                ::PostQuitMessage((int)msg.wParam);
                break;
            }
            if (got == -1)
                break;
            if (msg.message == WM_LBUTTONUP) {
                execute = m_selected != kSelectedNone && (!moved || rect.PtInRect(last));
                break;
            }
            if (msg.message == WM_MOUSEMOVE && msg.hwnd == barWindow) {
                moved = TRUE;
                last = FW_POINT(msg.lParam);
                const int state = m_controlRect.PtInRect(last) ? kSelectedByMouse : kSelectedNone;
                if (SetSelected(state))
                    bar->Invalidate(FALSE);
                continue;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            if (::GetCapture() != barWindow)
                break;
        }
    }

    if (::GetCapture() == barWindow)
        ::ReleaseCapture();
    if (m_selected != kSelectedNone && ::IsWindow(barWindow)) {
        bar->SetSelected(-1);
        m_selected = kSelectedNone;
    }
    m_pressed = 0;
    RedrawParent();
    if (execute)
        OnExecute();
    InternalRelease();
    return execute;
}
