// Caption buttons: hot tracking and the modal press that ends on release.
#include "toolkit/docking/CXTPDockingPaneCaptionButton.h"

#include "toolkit/docking/CXTPDockingPaneBase.h"
#include "platform/fw/CWnd.h"
#include "platform/base/WorkOnStack.h"

// Keeps the hot and pressed state of caption buttons and runs the modal loop of a click. A button
// draws nothing itself: it asks its owner to repaint and reports a changed rectangle to it, so the
// owner must outlive the button. Points are tested against the rectangle from SetRect and must use
// the same coordinates.
BOOL CXTPDockingPaneCaptionButton::IsVisible()
{
    return m_owner->IsCaptionButtonVisible(this);
}

void CXTPDockingPaneCaptionButton::Redraw()
{
    m_owner->RedrawPane();
}

void CXTPDockingPaneCaptionButton::SetRect(const RECT& rect)
{
    if (m_rect.EqualRect(&rect))
        return;
    m_rect = rect;
    m_owner->OnCaptionButtonMoved(this);
}

BOOL CXTPDockingPaneCaptionButton::OnMouseMove(CPoint point)
{
    const BOOL inside = m_rect.PtInRect(point);
    if (inside && m_hot)
        return FALSE;
    if (!inside) {
        if (m_hot) {
            m_hot = FALSE;
            Redraw();
        }
        return FALSE;
    }
    // Requests WM_MOUSELEAVE, since no mouse move arrives once the cursor has left the window and
    // the button would stay hot.
    if (HWND hwnd = m_owner->GetPaneHwnd()) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
        ::TrackMouseEvent(&track);
    }
    m_hot = TRUE;
    Redraw();
    return TRUE;
}

BOOL CXTPDockingPaneCaptionButton::Click(CWnd* window, CPoint point, BOOL clientCoordinates)
{
    if (::GetCapture())
        return FALSE;
    const HWND hwnd = window->GetSafeHwnd();
    ::SetCapture(hwnd);
    BOOL result = FALSE;
    {
        // A close or a command waits for the drag's end; raised once, so nothing wakes the loop.
        const ScopedWorkOnStack tracking(WorkKind::kGesture);
        for (bool done = false; !done;) {
            const BOOL inside = m_rect.PtInRect(point);
            if (inside != m_pressed) {
                m_pressed = inside;
                Redraw();
            }
            MSG msg;
            if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
                // The application is quitting: leave the quit for the outer loop.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            // The capture has gone elsewhere, so the release may not arrive here. The message
            // already fetched is still delivered, and the result stays FALSE.
            if (::GetCapture() != hwnd) {
                ::DispatchMessageA(&msg);
                break;
            }
            switch (msg.message) {
            case WM_CANCELMODE:
            case WM_RBUTTONDOWN: done = true; break;
            case WM_KEYDOWN: done = msg.wParam == VK_ESCAPE; break;
            case WM_NCMOUSEMOVE: break;
            case WM_MOUSEMOVE:
                point = CPoint(static_cast<short>(LOWORD(msg.lParam)),
                               static_cast<short>(HIWORD(msg.lParam)));
                // Makes the point relative to the window's corner. With the window at (100, 100)
                // and its client area at (104, 130), client point (10, -5) is (114, 125) on screen
                // and becomes (14, 25).
                if (!clientCoordinates) {
                    ::ClientToScreen(hwnd, &point);
                    RECT r;
                    ::GetWindowRect(hwnd, &r);
                    point.Offset(-r.left, -r.top);
                }
                break;
            case WM_LBUTTONUP:
                // m_pressed follows the last mouse move, so a release off the button gives FALSE.
                result = m_pressed;
                done = true;
                break;
            default:
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }
    if (::GetCapture() == hwnd)
        ::ReleaseCapture();
    m_pressed = FALSE;
    OnMouseMove(point);
    // Needed because OnMouseMove does not repaint when the hot state is unchanged, and the pressed
    // look must go.
    Redraw();
    return result;
}

CXTPDockingPaneCaptionButtons::~CXTPDockingPaneCaptionButtons()
{
    for (CXTPDockingPaneCaptionButton* button : m_buttons)
        delete button;
}

CXTPDockingPaneCaptionButton* CXTPDockingPaneCaptionButtons::FindButton(int id) const
{
    for (CXTPDockingPaneCaptionButton* button : m_buttons)
        if (button->GetID() == id)
            return button;
    return nullptr;
}

BOOL CXTPDockingPaneCaptionButtons::CheckForMouseOver(CPoint point)
{
    BOOL changed = FALSE;
    // The |= passes the point to every button, so moving from one to the next also cools the
    // first. Only a button that became hot makes the result TRUE.
    for (CXTPDockingPaneCaptionButton* button : m_buttons)
        changed |= button->OnMouseMove(point);
    return changed;
}
