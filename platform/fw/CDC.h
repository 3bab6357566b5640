// Device contexts: the wrapper, the paint and client DCs, and the selection guard.
#pragma once

#include "WinTypes.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/fw/CGdiObject.h"

class CWnd;

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;        // output
    HDC m_hAttribDC = nullptr;  // attribute queries; the same DC except when printing

    // A wrapper that does not own the handle, valid until the window procedure it was got in returns.
    static CDC* FromHandle(HDC hdc);
    // The process's 50 % grey pattern brush (alternate pixels), for drag outlines.
    static CBrush* GetHalftoneBrush();
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }
    BOOL DeleteDC();
    BOOL IsPrinting() const { return m_printing; }

    HGDIOBJ SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }
    HGDIOBJ SelectStockObject(int index) { return ::SelectObject(m_hDC, ::GetStockObject(index)); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

    void FillSolidRect(const RECT& rc, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FillRect(const RECT& rc, HBRUSH brush) { ::FillRect(m_hDC, &rc, brush); }
    void FrameRect(const RECT& rc, HBRUSH brush) { ::FrameRect(m_hDC, &rc, brush); }
    // A one-pixel frame in one colour.
    void FrameSolidRect(const RECT& rc, COLORREF color) { Draw3dRect(rc, color, color); }
    void Draw3dRect(const RECT& rc, COLORREF topLeft, COLORREF bottomRight);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    BOOL SetPixelV(int x, int y, COLORREF color) { return ::SetPixelV(m_hDC, x, y, color); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, w, h, src->m_hDC, sx, sy, sw, sh, rop);
    }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    CPoint SetWindowOrg(int x, int y);
    int GetClipBox(LPRECT rc) const { return ::GetClipBox(m_hDC, rc); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int SelectClipRgn(HRGN rgn) { return ::SelectClipRgn(m_hDC, rgn); }
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int DrawText(const char* text, int count, LPRECT rc, UINT format)
    {
        return ::DrawTextA(m_hDC, text, count, rc, format);
    }
    int DrawText(const char* text, LPRECT rc, UINT format) { return DrawText(text, -1, rc, format); }
    BOOL TextOut(int x, int y, const char* text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }
    CSize GetTextExtent(const char* text, int count) const;
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC ? m_hAttribDC : m_hDC, index); }

protected:
    BOOL m_printing = FALSE;
    bool m_owned = false;  // the handle is deleted with this object
};

// BeginPaint / EndPaint for one WM_PAINT; while a ScopedPaintInto names the window, its device
// context instead, the whole client area to paint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

private:
    HWND m_hwnd;
    bool m_borrowed = false;
};

// While it lives, the next CPaintDC of the window draws into the given device context: the
// window's paint handler answers WM_PRINTCLIENT so.
class ScopedPaintInto {
public:
    ScopedPaintInto(HWND window, HDC dc);
    ~ScopedPaintInto();
    ScopedPaintInto(const ScopedPaintInto&) = delete;
    ScopedPaintInto& operator=(const ScopedPaintInto&) = delete;

private:
    HWND m_window;
    HDC m_dc;
};

// GetDC / ReleaseDC of a window's client area.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    explicit CClientDC(HWND hwnd);
    ~CClientDC() override;

private:
    HWND m_hwnd;
};

// Selects a GDI object into a DC and selects the previous one back when it leaves scope.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(obj ? ::SelectObject(dc, obj) : nullptr) {}
    ScopedSelect(CDC& dc, const CGdiObject& obj) : ScopedSelect(dc.m_hDC, obj.m_hObject) {}
    ~ScopedSelect()
    {
        if (m_old)
            ::SelectObject(m_dc, m_old);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// Restores a DC's whole state (clip region, colours, modes) when it leaves scope.
class ScopedSaveDC {
public:
    explicit ScopedSaveDC(HDC dc) : m_dc(dc), m_saved(::SaveDC(dc)) {}
    ~ScopedSaveDC() { ::RestoreDC(m_dc, m_saved); }
    ScopedSaveDC(const ScopedSaveDC&) = delete;
    ScopedSaveDC& operator=(const ScopedSaveDC&) = delete;

private:
    HDC m_dc;
    int m_saved;
};
