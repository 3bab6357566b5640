/*
 * Runs the life of one self-deleting picture window. ShowSplashScreen registers the object in
 * s_splash, and CreateSplash loads the bitmap and makes the window, during which OnCreate centres
 * it and starts the timer. OnTimer destroys the window, which deletes the object; the destructor
 * then clears s_splash and frees the bitmap, so a later call can show a new one.
 */
#include "ui/controls/CSplashWnd.h"

#include "platform/fw/CDC.h"

// ShowSplashScreen does nothing until EnableSplashScreen has turned this on.
BOOL CSplashWnd::s_enabled = FALSE;
CSplashWnd* CSplashWnd::s_splash = nullptr;
UINT CSplashWnd::s_bitmapId = 132;

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CSplashWnd::EnableSplashScreen(BOOL enable) { s_enabled = enable; }

void CSplashWnd::ShowSplashScreen(CWnd* parent)
{
    if (!s_enabled || s_splash)
        return;
    CSplashWnd* splash = new CSplashWnd;
    s_splash = splash;
    CWndDestroyWatch watch(splash);
    if (!splash->CreateSplash(parent)) {
        // A window made and destroyed again took the object with it.
        if (!watch.Destroyed())
            delete splash;
        return;
    }
    // Paints at once, without waiting for the caller to return to its message loop.
    splash->UpdateWindow();
}

CSplashWnd::~CSplashWnd()
{
    if (s_splash == this)
        s_splash = nullptr;
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
}

BOOL CSplashWnd::CreateSplash(CWnd* parent)
{
    m_bitmap = static_cast<HBITMAP>(
        ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(s_bitmapId), IMAGE_BITMAP, 0, 0, 0));
    if (!m_bitmap)
        return FALSE;
    BITMAP info{};
    ::GetObjectA(m_bitmap, sizeof info, &info);
    // Must be set before CreateEx, because OnCreate already centres by it.
    m_size = {info.bmWidth, info.bmHeight};
    return CreateEx(0, DefaultClassName(), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, m_size.cx, m_size.cy),
                    parent, 0);
}

int CSplashWnd::OnCreate(LPCREATESTRUCTA)
{
    // Centred over the owner (or the screen without one).
    CRect owner;
    HWND ownerWnd = ::GetWindow(m_hWnd, GW_OWNER);
    if (ownerWnd)
        ::GetWindowRect(ownerWnd, &owner);
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &owner, 0);
    // An owner at 100, 800 wide, puts a picture 400 wide at 100 + (800 - 400) / 2 = 300.
    SetWindowPos(nullptr, owner.left + (owner.Width() - m_size.cx) / 2, owner.top + (owner.Height() - m_size.cy) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetTimer(1, 1500);
    return 0;
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    HDC mem = ::CreateCompatibleDC(dc.m_hDC);
    HGDIOBJ old = ::SelectObject(mem, m_bitmap);
    ::BitBlt(dc.m_hDC, 0, 0, m_size.cx, m_size.cy, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    dc.FrameSolidRect(CRect(0, 0, m_size.cx, m_size.cy), RGB(0, 0, 0));
}

void CSplashWnd::OnTimer(UINT_PTR)
{
    DestroyWindow();
}
