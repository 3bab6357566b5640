// Device context wrappers.
#include "platform/fw/CDC.h"

#include "platform/fw/CWnd.h"
#include "platform/fw/TempHandleMap.h"
#include "platform/base/ThreadOwned.h"

#include <memory>

namespace {

struct TemporaryDCs {
    TempHandleMap<HDC, CDC> map;
};

TempHandleMap<HDC, CDC>& TempDCs()
{
    return ThreadOwned<TemporaryDCs>().map;
}

}  // namespace

void ReleaseTemporaryDCs(int depth)
{
    TempDCs().Release(depth);
}

CDC::~CDC()
{
    // Attach sets m_owned; FromHandle and the paint and client DCs fill in the handles directly,
    // so theirs are not deleted here.
    if (m_owned)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC hdc)
{
    if (!hdc)
        return nullptr;
    return TempDCs().Get(
        hdc,
        [hdc] {
            auto dc = std::make_unique<CDC>();
            dc->m_hDC = dc->m_hAttribDC = hdc;
            return dc;
        },
        [](HDC h) { return ::GetObjectType(h) != 0; });
}

BOOL CDC::Attach(HDC hdc)
{
    // A handle already held is replaced, not deleted, so call DeleteDC or Detach first.
    m_hDC = m_hAttribDC = hdc;
    m_owned = hdc != nullptr;
    return hdc != nullptr;
}

HDC CDC::Detach()
{
    HDC hdc = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    m_owned = false;
    return hdc;
}

BOOL CDC::DeleteDC()
{
    // Detaching first clears the members, so the destructor finds nothing to delete a second time.
    HDC hdc = Detach();
    return hdc && ::DeleteDC(hdc);
}

void CDC::FillSolidRect(const RECT& rc, COLORREF color)
{
    // An opaque ExtTextOut without text fills the rectangle with the background colour and needs
    // no brush; the DC's own colour is put back afterwards.
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    RECT rc{x, y, x + cx, y + cy};
    FillSolidRect(rc, color);
}

void CDC::Draw3dRect(const RECT& rc, COLORREF topLeft, COLORREF bottomRight)
{
    int w = rc.right - rc.left;
    int h = rc.bottom - rc.top;
    // The topLeft strips stop a pixel short, so both shared corners take bottomRight. In a 10 by
    // 10 box at 0, the top line covers x 0 to 8 and the right column is x 9.
    FillSolidRect(rc.left, rc.top, w - 1, 1, topLeft);
    FillSolidRect(rc.left, rc.top, 1, h - 1, topLeft);
    FillSolidRect(rc.right - 1, rc.top, 1, h, bottomRight);
    FillSolidRect(rc.left, rc.bottom - 1, w, 1, bottomRight);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old{};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

CSize CDC::GetTextExtent(const char* text, int count) const
{
    SIZE size{};
    ::GetTextExtentPoint32A(m_hAttribDC ? m_hAttribDC : m_hDC, text, count, &size);
    return CSize(size.cx, size.cy);
}

namespace {

// The window whose next CPaintDC borrows a device context, and that context; taken once.
struct PaintInto {
    HWND window = nullptr;
    HDC dc = nullptr;
};
thread_local PaintInto t_paintInto;

}  // namespace

// Keeps the entry in force before it, so nested scopes put each other's back as they end.
ScopedPaintInto::ScopedPaintInto(HWND window, HDC dc)
    : m_window(t_paintInto.window), m_dc(t_paintInto.dc)
{
    t_paintInto = PaintInto{window, dc};
}

ScopedPaintInto::~ScopedPaintInto()
{
    t_paintInto = PaintInto{m_window, m_dc};
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hwnd(wnd->m_hWnd)
{
    if (m_hwnd && t_paintInto.window == m_hwnd && t_paintInto.dc) {
        m_borrowed = true;
        m_ps.hdc = t_paintInto.dc;
        ::GetClientRect(m_hwnd, &m_ps.rcPaint);
        // Cleared once taken, so another CPaintDC for this window goes through BeginPaint.
        t_paintInto = PaintInto{};
        m_hDC = m_hAttribDC = m_ps.hdc;
        return;
    }
    m_hDC = m_hAttribDC = ::BeginPaint(m_hwnd, &m_ps);
}

CPaintDC::~CPaintDC()
{
    // A borrowed context had no BeginPaint, so it gets no EndPaint and stays with its lender.
    if (!m_borrowed)
        ::EndPaint(m_hwnd, &m_ps);
    m_hDC = m_hAttribDC = nullptr;
}

CClientDC::CClientDC(CWnd* wnd) : CClientDC(wnd ? wnd->m_hWnd : nullptr) {}

CClientDC::CClientDC(HWND hwnd) : m_hwnd(hwnd)
{
    // For a null window GetDC gives the DC of the whole screen.
    m_hDC = m_hAttribDC = ::GetDC(hwnd);
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hwnd, m_hDC);
    m_hDC = m_hAttribDC = nullptr;
}
