// Shadow windows: layered, screen-copy or plain strips that follow their popup and are reused.
#include "toolkit/common/CXTShadowsManager.h"

#include "toolkit/common/CXTAuxData.h"
#include "toolkit/common/CXTThemeManager.h"
#include "toolkit/common/XTPGlobals.h"
#include "toolkit/common/XTPWindowClass.h"
#include "toolkit/common/XTShadowRules.h"

#include "platform/fw/CWinApp.h"

#include <algorithm>
#include <vector>

namespace {

// Puts strips of shadow along a popup and keeps them there. CreatePopupShadows makes two through
// SetShadow, which takes a window from m_pool or makes one, sets its mode and place, hooks the
// popup and enters the strip in m_inUse. The hook only posts messages; the strip handles them
// later, moving in Reposition or going back to the pool in Release. Create picks one of three ways
// to draw: a layered bitmap, a darkened copy of the screen, or a plain fill. The manager owns the
// strips of both lists.
HWND MainWindow()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
}

CRect WindowRect(HWND hwnd)
{
    CRect r;
    ::GetWindowRect(hwnd, &r);
    return r;
}

}  // namespace

// ---- hook

LRESULT CXTShadowHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Taken before the message is passed on, because code run by that call may release the shadow
    // and delete this hook; after it only locals are used.
    CXTShadowWnd* shadow = m_shadow;
    const LRESULT result = CXTWndHook::WindowProc(message, wParam, lParam);
    // Release deletes this hook, so it is posted instead of called while the hook is still on the
    // stack.
    if (message == WM_DESTROY) {
        ::PostMessageA(shadow->GetSafeHwnd(), kXTShadowRelease, 0, 0);
    } else if (message == WM_WINDOWPOSCHANGED) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // With both flags set neither size nor place changed, as in a pure z-order change; one of
        // them missing, such as SWP_NOSIZE alone for a move, is enough to post.
        if ((pos->flags & (SWP_NOSIZE | SWP_NOMOVE)) != (SWP_NOSIZE | SWP_NOMOVE))
            ::PostMessageA(shadow->GetSafeHwnd(), kXTShadowReposition, 0, 0);
    }
    return result;
}

// ---- shadow window

CXTShadowWnd::~CXTShadowWnd()
{
    delete m_hook;
    DropImage();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CXTShadowWnd::Create(BOOL bottom, const RECT& owner)
{
    CXTShadowsManager* manager = XTShadowsManager();
    // Layered wins when the function pointer is there; without it a zero in m_shadowOptions[0]
    // selects the screen copy, and otherwise both flags are false and the strip is plain.
    m_layered = manager && manager->GetUpdateLayeredWindow() != nullptr;
    m_screenCopy = !m_layered && !CXTAuxData::Instance().m_shadowOptions[0];
    if (!m_hWnd) {
        const DWORD ex = WS_EX_TOOLWINDOW | (m_layered ? WS_EX_LAYERED : 0);
        if (!CreateEx(ex, XTPRegisterPlainClass("XTShadow"), "", WS_POPUP, CRect(0, 0, 0, 0),
                      CWnd::FromHandle(MainWindow()), 0))
            return FALSE;
    } else {
        // A pooled window keeps the mode it was made in unless told otherwise.
        const LONG ex = ::GetWindowLongA(m_hWnd, GWL_EXSTYLE);
        ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, m_layered ? ex | WS_EX_LAYERED : ex & ~WS_EX_LAYERED);
    }
    ::SetWindowRgn(m_hWnd, nullptr, FALSE);
    // Depth and side are set before MoveWindow, which sends WM_SIZE at once on a new size;
    // FillLayered then reads m_bottom to shade the strip.
    m_depth = (m_layered || m_screenCopy) ? 4 : 2;
    m_bottom = bottom;
    const CRect r = XTShadowStripRect(bottom, owner, m_depth);
    ::MoveWindow(m_hWnd, r.left, r.top, r.Width(), r.Height(), FALSE);
    return TRUE;
}

void CXTShadowWnd::ExcludeRectFromRegion(const RECT& exclude)
{
    CRect cut;
    if (!XTShadowCutOut(WindowRect(m_hWnd), exclude, cut))
        return;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    // The region starts as the entire client area and loses cut, so cut has to be relative to the
    // window, not to the screen.
    HRGN region = ::CreateRectRgnIndirect(&client);
    HRGN hole = ::CreateRectRgnIndirect(&cut);
    ::CombineRgn(region, region, hole, RGN_DIFF);
    ::DeleteObject(hole);
    // On success the system owns the region and it must not be deleted here; only after a failure
    // is it still ours.
    if (!::SetWindowRgn(m_hWnd, region, FALSE))
        ::DeleteObject(region);
}

void CXTShadowWnd::AdjustToNeighbours(const std::vector<CXTShadowWnd*>& shadows)
{
    for (CXTShadowWnd* other : shadows) {
        if (other == this || other->m_bottom == m_bottom || !other->m_hWnd)
            continue;
        // Read again in each pass, since a join with an earlier neighbour may already have moved
        // this window.
        const CRect mine = WindowRect(m_hWnd);
        const CRect joined = XTShadowJoin(m_bottom, mine, WindowRect(other->m_hWnd));
        if (joined != mine)
            ::MoveWindow(m_hWnd, joined.left, joined.top, joined.Width(), joined.Height(), TRUE);
    }
}

void CXTShadowWnd::DropImage()
{
    // The DC goes before the bitmap because the bitmap is still selected into it, and GDI does not
    // delete a selected bitmap. A null m_image also tells the timer and paint code to take a new
    // copy.
    if (m_image) {
        ::DeleteDC(m_image);
        m_image = nullptr;
    }
    if (m_imageBitmap) {
        ::DeleteObject(m_imageBitmap);
        m_imageBitmap = nullptr;
    }
}

// Both callers test m_image first; a call while an image is held would lose its handles.
void CXTShadowWnd::CaptureScreen()
{
    const CRect r = WindowRect(m_hWnd);
    HDC screen = ::GetDC(nullptr);
    m_image = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = r.Width();
    info.bmiHeader.biHeight = -r.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    m_imageBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::SelectObject(m_image, m_imageBitmap);
    ::BitBlt(m_image, 0, 0, r.Width(), r.Height(), screen, r.left, r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    ::GdiFlush();
    // The flush above has finished the batched BitBlt, so the pixels can be read directly; bits
    // stays null if the section could not be made.
    if (auto* p = static_cast<BYTE*>(bits)) {
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x) {
                BYTE* px = p + (static_cast<size_t>(y) * r.Width() + x) * 4;
                const int d = XTShadowDarkness(m_bottom, x, y, r.Width(), r.Height());
                // Blue, green and red are darkened alike and stop at zero: with d 30, 100 becomes
                // 70 and 20 becomes 0.
                for (int c = 0; c < 3; ++c)
                    px[c] = static_cast<BYTE>(std::max(0, px[c] - d));
            }
    }
}

void CXTShadowWnd::Reposition()
{
    // The message was posted, so the owner may be gone by now; after Release m_owner is null and
    // the strip stays put as well.
    if (!::IsWindow(m_owner))
        return;
    CXTShadowsManager* manager = XTShadowsManager();
    if (!m_followsOwner) {
        AdjustToNeighbours(manager->m_inUse);
        return;
    }
    const CRect r = XTShadowStripRect(m_bottom, WindowRect(m_owner), m_depth);
    if (r == WindowRect(m_hWnd))
        return;
    ::MoveWindow(m_hWnd, r.left, r.top, r.Width(), r.Height(), TRUE);
    AdjustToNeighbours(manager->m_inUse);
    ::SetWindowRgn(m_hWnd, nullptr, FALSE);
    // The cut is worked out from the window's rectangle, so it comes last, after the move and the
    // join, and the old region is cleared first.
    ExcludeRectFromRegion(m_exclude);
    // A visible strip would be copied into its own picture: it is hidden, the desktop is asked to
    // repaint, and the timer takes the copy and shows it again.
    if (m_screenCopy) {
        const UINT z = CXTThemeManager::Instance()->GetTheme() == 0 ? SWP_NOZORDER : 0;
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | z);
        DropImage();
        ::InvalidateRect(::GetDesktopWindow(), nullptr, FALSE);
        ::SetTimer(m_hWnd, 1, 1, nullptr);
    }
}

// Retires the shadow without destroying its window, so that SetShadow can use it again. With the
// hook deleted first, the old owner can post nothing more. The shadow must be in use: a second
// entry in the pool would hand one window to two owners.
void CXTShadowWnd::Release()
{
    delete m_hook;
    m_hook = nullptr;
    DropImage();
    m_followsOwner = FALSE;
    m_owner = nullptr;
    ::ShowWindow(m_hWnd, SW_HIDE);
    CXTShadowsManager* manager = XTShadowsManager();
    auto& used = manager->m_inUse;
    used.erase(std::remove(used.begin(), used.end(), this), used.end());
    manager->m_pool.push_back(this);
}

void CXTShadowWnd::FillLayered(int cx, int cy)
{
    XTUpdateLayeredWindowProc update = XTShadowsManager()->GetUpdateLayeredWindow();
    if (!update)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section || !bits) {
        if (section)
            ::DeleteObject(section);
        return;
    }
    auto* p = static_cast<BYTE*>(bits);
    for (int row = 0; row < cy; ++row) {
        const int y = cy - 1 - row;  // bottom-up
        for (int x = 0; x < cx; ++x) {
            BYTE* px = p + (static_cast<size_t>(row) * cx + x) * 4;
            // ULW_ALPHA expects colours already multiplied by alpha; black satisfies that for
            // whatever alpha follows, so the darkness alone sets the shade.
            px[0] = px[1] = px[2] = 0;
            px[3] = static_cast<BYTE>(XTShadowDarkness(m_bottom, x, y, cx, cy));
        }
    }
    HDC windowDC = ::GetDC(m_hWnd);
    HDC mem = ::CreateCompatibleDC(windowDC);
    HGDIOBJ old = ::SelectObject(mem, section);
    SIZE size{cx, cy};
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    update(m_hWnd, nullptr, nullptr, &size, mem, &origin, 0, &blend, ULW_ALPHA);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(m_hWnd, windowDC);
    ::DeleteObject(section);
}

LRESULT CXTShadowWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case kXTShadowReposition: Reposition(); return 0;
    case kXTShadowRelease: Release(); return 0;
    case WM_TIMER:
        if (wParam == 1) {
            ::KillTimer(m_hWnd, 1);
            // The screen is copied while the shadow is still hidden.
            if (m_screenCopy && !m_image)
                CaptureScreen();
            // Release leaves a running timer alone but clears m_owner, which keeps a pooled strip
            // from being shown.
            if (m_owner && m_hWnd)
                ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                               SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER |
                                   SWP_NOACTIVATE);
            return 0;
        }
        break;
    case WM_SIZE:
        // A layered strip gets its picture here and not in WM_PAINT; a zero width or height is
        // skipped, as no bitmap can be made for it.
        if (LOWORD(lParam) && HIWORD(lParam) && m_layered)
            FillLayered(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        CRect client;
        ::GetClientRect(m_hWnd, &client);
        if (m_screenCopy) {
            if (!m_image)
                CaptureScreen();
            ::BitBlt(dc, 0, 0, client.Width(), client.Height(), m_image, 0, 0, SRCCOPY);
        } else {
            HBRUSH brush = m_layered ? static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH))
                                     : ::GetSysColorBrush(COLOR_BTNSHADOW);
            ::FillRect(dc, &client, brush);
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    default: break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

// ---- manager

CXTShadowsManager::CXTShadowsManager()
{
    // Looked up at run time: if USER32 lacks the function the pointer gets null and Create falls
    // back to the other two modes.
    if (HMODULE user = ::GetModuleHandleA("USER32"))
        m_updateLayered = reinterpret_cast<XTUpdateLayeredWindowProc>(
            reinterpret_cast<void*>(::GetProcAddress(user, "UpdateLayeredWindow")));
}

CXTShadowsManager::~CXTShadowsManager()
{
    for (CXTShadowWnd* shadow : m_inUse)
        delete shadow;
    for (CXTShadowWnd* shadow : m_pool)
        delete shadow;
}

// Null switches strips made from then on to the other modes; the returned pointer lets the caller
// restore the old state.
XTUpdateLayeredWindowProc CXTShadowsManager::SetUpdateLayeredWindow(XTUpdateLayeredWindowProc proc)
{
    XTUpdateLayeredWindowProc old = m_updateLayered;
    m_updateLayered = proc;
    return old;
}

void CXTShadowsManager::CreatePopupShadows(HWND popup, const RECT& exclude)
{
    // The second strip finds the first one in m_inUse and is joined with it.
    CreateShadow(TRUE, popup, exclude);
    CreateShadow(FALSE, popup, exclude);
}

CXTShadowWnd* CXTShadowsManager::CreateShadow(BOOL bottom, HWND owner, const RECT& exclude)
{
    CXTShadowWnd* shadow = SetShadow(bottom, WindowRect(owner), exclude, owner);
    // Without this mark Reposition does not move a strip after its owner, but only joins it again
    // with its neighbours.
    if (shadow)
        shadow->m_followsOwner = TRUE;
    return shadow;
}

CXTShadowWnd* CXTShadowsManager::SetShadow(BOOL bottom, const RECT& ownerRect,
                                           const RECT& exclude, HWND owner)
{
    CXTShadowWnd* shadow = nullptr;
    if (!m_pool.empty()) {
        shadow = m_pool.front();
        m_pool.erase(m_pool.begin());
    } else {
        shadow = new CXTShadowWnd;
    }
    shadow->m_owner = owner;
    shadow->m_exclude = exclude;
    if (!shadow->Create(bottom, ownerRect)) {
        delete shadow;
        return nullptr;
    }
    shadow->m_hook = new CXTShadowHook(shadow);
    shadow->m_hook->HookWindow(owner);
    shadow->AdjustToNeighbours(m_inUse);
    m_inUse.push_back(shadow);
    shadow->ExcludeRectFromRegion(exclude);
    // The strip has no owner window while it is raised, so the main window is not drawn along in
    // the z-order; the tie is set again at the end.
    const HWND hwnd = shadow->GetSafeHwnd();
    ::SetWindowLongPtrA(hwnd, GWLP_HWNDPARENT, 0);
    if (shadow->m_screenCopy) {
        ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        shadow->DropImage();
        ::InvalidateRect(::GetDesktopWindow(), nullptr, FALSE);
        ::SetTimer(hwnd, 1, 1, nullptr);
    } else {
        ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
                       SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    }
    ::SetWindowLongPtrA(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(MainWindow()));
    return shadow;
}

CXTShadowsManager* XTShadowsManager()
{
    return XTPGetGlobals().shadowsManager;
}
