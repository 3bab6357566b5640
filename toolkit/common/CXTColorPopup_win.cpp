// The colour popup: frame, keeping on screen, capture and the closing rules.
#include "toolkit/common/CXTColorPopup.h"

#include "toolkit/common/CXTAuxData.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTShadowsManager.h"
#include "toolkit/common/CXTPDrawHelpers.h"

CXTColorPopup::CXTColorPopup(BOOL autoDelete, LPARAM callerValue)
    : m_autoDelete(autoDelete), m_callerValue(callerValue)
{
}

BOOL CXTColorPopup::Create(const RECT& rect, CWnd* owner, DWORD style, COLORREF current,
                           COLORREF defaultColour)
{
    // The margins must be set before the base Create, which plans the window from them and builds
    // the cells while the window is being created. Right and bottom get 6 in the flat look and 10
    // otherwise.
    const int outer = IsFlat() ? 6 : 10;
    m_margins = CRect(4, 4, outer, outer);
    m_exclude = rect;
    return CXTColorSelectorCtrl::Create(rect, owner, style | kXTColorPopup, current,
                                        defaultColour);
}

void CXTColorPopup::SendToOwner(UINT msg)
{
    // The owner's window may be gone before the popup's, so the handle is checked at each send.
    if (m_owner && ::IsWindow(m_owner->GetSafeHwnd()))
        ::SendMessageA(m_owner->GetSafeHwnd(), msg, m_current, m_callerValue);
}

void CXTColorPopup::EndSelection(int index)
{
    if (m_ended)
        return;
    // Set before the notification, which sends messages synchronously and may run the colour
    // dialog. A deactivation or key that arrives meanwhile then stops at the test above.
    m_ended = TRUE;
    ::ReleaseCapture();
    NotifySelection(index, m_callerValue);
    // The close is posted rather than sent, so the handler that led here can finish before the
    // window goes.
    if (::IsWindow(m_hWnd))
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

BOOL CXTColorPopup::PreTranslateMessage(MSG* msg)
{
    // Takes the capture back whenever it was lost, since outside clicks reach the popup only
    // through it. An open colour dialog needs the mouse itself and is left alone.
    if (::GetCapture() != m_hWnd && !IsColorDialogOpen())
        ::SetCapture(m_hWnd);
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        EndSelection(-1);
    return CXTColorSelectorCtrl::PreTranslateMessage(msg);
}

void CXTColorPopup::PostNcDestroy()
{
    // Nothing may touch the object after this. A popup with m_autoDelete set must have been
    // created with new.
    if (m_autoDelete)
        delete this;
}

LRESULT CXTColorPopup::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        const LRESULT result = CXTColorSelectorCtrl::WindowProc(msg, wParam, lParam);
        if (result == -1)
            return -1;
        if (IsFlat()) {
            // The flat look drops the system frame. SWP_FRAMECHANGED makes Windows ask for the
            // client area again, and WM_NCCALCSIZE below then leaves a border of one pixel for
            // WM_NCPAINT.
            ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
            const DWORD ex = GetExStyle() & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE |
                                               WS_EX_STATICEDGE);
            ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, ex);
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                               SWP_FRAMECHANGED);
            if (CXTAuxData::Instance().m_shadowOptions[1] && m_shadow && XTShadowsManager())
                XTShadowsManager()->CreatePopupShadows(m_hWnd, m_exclude);
        } else {
            ModifyStyle(0, WS_DLGFRAME, SWP_FRAMECHANGED);
        }
        CRect window;
        ::GetWindowRect(m_hWnd, &window);
        const CRect work = CXTPDrawHelpers::GetWorkAreaAtCursor();
        bool moved = false;
        // The window is shifted, not resized: a right edge at 1300 with a work area ending at 1280
        // moves it by -20. A window that sticks out on both sides is lined up on the left.
        if (window.left < work.left) {
            window.OffsetRect(work.left - window.left, 0);
            moved = true;
        } else if (window.right > work.right) {
            window.OffsetRect(work.right - window.right, 0);
            moved = true;
        }
        if (window.bottom > work.bottom) {
            window.OffsetRect(0, work.bottom - window.bottom);
            moved = true;
        }
        if (moved)
            ::MoveWindow(m_hWnd, window.left, window.top, window.Width(), window.Height(), TRUE);
        ::SetCapture(m_hWnd);
        SendToOwner(WM_XTCOLOR_DROPDOWN);
        return result;
    }
    case WM_NCCALCSIZE:
        if (IsFlat()) {
            // In both forms of this message lParam points at a structure that begins with the
            // proposed window rectangle, so one cast serves both. A 100 by 80 window gets a 98 by
            // 78 client area.
            auto* r = reinterpret_cast<RECT*>(lParam);
            ::InflateRect(r, -1, -1);
            return 0;
        }
        break;
    case WM_NCPAINT:
        if (IsFlat()) {
            HDC dc = ::GetWindowDC(m_hWnd);
            CRect window;
            ::GetWindowRect(m_hWnd, &window);
            // A window DC has its origin at the window's top left corner, so the screen rectangle
            // is moved to 0, 0.
            window.OffsetRect(-window.left, -window.top);
            HBRUSH brush = ::CreateSolidBrush(GetXtremeColor(43));
            ::FrameRect(dc, &window, brush);
            ::DeleteObject(brush);
            ::ReleaseDC(m_hWnd, dc);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        CRect client;
        ::GetClientRect(m_hWnd, &client);
        // With the capture held, clicks outside arrive here too, with coordinates that can be
        // negative, hence the signed casts above. Inside clicks go on to the base class, which
        // records the pressed cell.
        if (client.PtInRect(pt) || IsColorDialogOpen())
            break;
        EndSelection(-1);
        return 0;
    }
    case WM_ACTIVATE: {
        const LRESULT result = CXTColorSelectorCtrl::WindowProc(msg, wParam, lParam);
        // This path closes without EndSelection, so listeners get no pick message, unlike the loss
        // of the whole application's activation below. The colour dialog's own opening deactivates
        // the popup and must not close it.
        if (LOWORD(wParam) == WA_INACTIVE && !IsColorDialogOpen())
            ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return result;
    }
    case WM_ACTIVATEAPP: {
        const LRESULT result = CXTColorSelectorCtrl::WindowProc(msg, wParam, lParam);
        if (!wParam && !IsColorDialogOpen())
            EndSelection(-1);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CXTColorSelectorCtrl::WindowProc(msg, wParam, lParam);
        if (reinterpret_cast<HWND>(wParam) != m_hWnd)
            ::ReleaseCapture();
        return result;
    }
    case WM_DESTROY: {
        const LRESULT result = CXTColorSelectorCtrl::WindowProc(msg, wParam, lParam);
        SendToOwner(WM_XTCOLOR_CLOSEUP);
        return result;
    }
    default: break;
    }
    return CXTColorSelectorCtrl::WindowProc(msg, wParam, lParam);
}
