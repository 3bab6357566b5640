// The modal drag tracker of splitters and slide-out edges.
#include "toolkit/common/CXTPDrawHelpers.h"

#include "platform/fw/CDC.h"
#include "platform/fw/CWnd.h"
#include "platform/base/WorkOnStack.h"

#include <algorithm>
#include <windowsx.h>

// Runs a modal mouse drag that moves the caller's rectangle along one axis and shows it as an
// inverted outline on the screen. Track takes the capture, locks window updates and pumps messages
// itself until the drag ends. Inverting twice restores the pixels, so each InvertTracker call in
// Track needs a second one on the same rectangle. m_dc is set only while Track runs, and without
// it InvertTracker draws nothing.
void CXTPDragTracker::InvertTracker(const RECT& r)
{
    if (!m_dc)
        return;
    if (m_solid) {
        ::InvertRect(m_dc->GetSafeHdc(), &r);
        return;
    }
    CBrush* halftone = CDC::GetHalftoneBrush();
    HGDIOBJ old =
        halftone->GetSafeHandle() ? m_dc->SelectObject(halftone->GetSafeHandle()) : nullptr;
    ::PatBlt(m_dc->GetSafeHdc(), r.left, r.top, r.right - r.left, r.bottom - r.top, PATINVERT);
    if (old)
        m_dc->SelectObject(old);
}

// bounds limits rect.left and rect.top, not the far edges. rect moves during the drag and is not
// put back on cancel, so callers should use it only after TRUE.
BOOL CXTPDragTracker::Track(CWnd* owner, const RECT& bounds, RECT& rect, POINT start,
                            BOOL horizontal)
{
    HWND hwnd = owner->GetSafeHwnd();
    ::SetCapture(hwnd);
    HWND desktop = ::GetDesktopWindow();
    // The lock keeps other windows from painting over the outline. Drawing under it needs
    // DCX_LOCKWINDOWUPDATE, asked for only if the lock was obtained.
    const BOOL locked = ::LockWindowUpdate(desktop);
    CDC screen;
    screen.m_hDC = screen.m_hAttribDC =
        ::GetDCEx(desktop, nullptr, DCX_WINDOW | DCX_CACHE | (locked ? DCX_LOCKWINDOWUPDATE : 0));
    m_dc = &screen;

    // Keeps the grab point under the mouse: with rect.left 200 and start.x 203 the offset is -3,
    // so a mouse at screen x 250 puts the edge at 247. start must be in screen coordinates.
    const POINT offset = horizontal ? POINT{rect.left - start.x, 0} : POINT{0, rect.top - start.y};
    InvertTracker(rect);
    if (!m_rcSecond.IsRectEmpty())
        InvertTracker(m_rcSecond);

    BOOL done = FALSE;
    MSG msg;
    {
        // A close or a command waits for the drag's end; raised once, so nothing wakes the loop.
        const ScopedWorkOnStack tracking(WorkKind::kGesture);
        for (;;) {
            if (::GetCapture() != hwnd)
                break;
            const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
            if (got == -1)
                break;
            if (!got) {
                // The program's own loop must still see the quit request.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (msg.message == WM_MOUSEMOVE) {
                POINT pt = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
                ::ClientToScreen(hwnd, &pt);
                pt.x = std::clamp<LONG>(pt.x + offset.x, bounds.left, bounds.right);
                pt.y = std::clamp<LONG>(pt.y + offset.y, bounds.top, bounds.bottom);
                // Redraws only on a real move, erasing the outline before rect changes.
                if (horizontal && pt.x != rect.left) {
                    InvertTracker(rect);
                    ::OffsetRect(&rect, pt.x - rect.left, 0);
                    InvertTracker(rect);
                } else if (!horizontal && pt.y != rect.top) {
                    InvertTracker(rect);
                    ::OffsetRect(&rect, 0, pt.y - rect.top);
                    InvertTracker(rect);
                }
            } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                break;
            } else if (msg.message == WM_LBUTTONUP) {
                done = TRUE;
                break;
            } else {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }

    if (!m_rcSecond.IsRectEmpty())
        InvertTracker(m_rcSecond);
    InvertTracker(rect);
    if (::GetCapture() == hwnd)
        ::ReleaseCapture();
    if (locked)
        ::LockWindowUpdate(nullptr);
    ::ReleaseDC(desktop, screen.m_hDC);
    // The handle is already released, so the wrapper must not keep it when destroyed.
    screen.m_hDC = screen.m_hAttribDC = nullptr;
    m_dc = nullptr;
    return done;
}
