/*
 * Builds a captioned popup with one button and counts the input that gets through to either of
 * them. Both window procedures add to the pane's single counter, the button through a pointer, and
 * most messages then go on to the base class. Two free functions read the stacking order and the
 * colours on the screen.
 */
#include "tests/ui/FloatingPaneSupport.h"

#include <shellapi.h>

FloatingPane::FloatingPane(CWnd* owner, const CRect& screen)
{
    CreateEx(0, nullptr, "Images", WS_POPUP | WS_CAPTION | WS_VISIBLE, screen, owner);
    // Set before the button exists, since its window procedure writes through this pointer without
    // a check.
    m_button.input = &input;
    m_button.CreateEx(0, "BUTTON", "Add Images", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                      CRect(60, 20, 220, 56), this, 1001);
}

POINT FloatingPane::OnScreen(POINT client) const
{
    ::ClientToScreen(m_hWnd, &client);
    return client;
}

LRESULT FloatingPane::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            ++input;
        break;
    case WM_LBUTTONDOWN:
    case WM_KEYDOWN:
        ++input;
        break;
    case WM_DROPFILES:
        ++input;
        ::DragFinish(reinterpret_cast<HDROP>(wParam));
        // DragFinish has released the handle, so the message must not travel on to the base class.
        return 0;
    case WM_ERASEBKGND: {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        HBRUSH brush = ::CreateSolidBrush(kColour);
        ::FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
        ::DeleteObject(brush);
        return 1;
    }
    default:
        break;
    }
    return CMiniFrameWnd::WindowProc(msg, wParam, lParam);
}

LRESULT FloatingPane::CountingButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LBUTTONDOWN || msg == WM_KEYDOWN)
        ++*input;
    if (msg == WM_DROPFILES) {
        ++*input;
        ::DragFinish(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

bool IsAbove(HWND window, HWND other)
{
    // Walks upwards from the other window, so a window is not above itself.
    for (HWND w = ::GetWindow(other, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV))
        if (w == window)
            return true;
    return false;
}

COLORREF ScreenPixel(POINT screen)
{
    HDC dc = ::GetDC(nullptr);
    const COLORREF c = ::GetPixel(dc, screen.x, screen.y);
    ::ReleaseDC(nullptr, dc);
    return c;
}
