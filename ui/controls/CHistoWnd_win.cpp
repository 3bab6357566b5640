/*
 * Connects a histogram model to a window. Size, data and mouse events go into m_model, and OnPaint
 * copies the model's Final bitmap through a buffer. Since painting doesn't render, the size and
 * mouse handlers call Render before they invalidate.
 */
#include "ui/controls/CHistoWnd.h"

#include "ui/controls/CMemDC.h"
#include "ui/controls/DarkColors.h"

BEGIN_MESSAGE_MAP(CHistogramWndBase, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CHistogramWndBase::Create(const RECT& rect, CWnd* parent)
{
    if (!CWnd::Create(DefaultClassName(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent,
                      kRuntimeControlId))
        return FALSE;
    ShowWindow(SW_SHOW);
    m_model.SetSize(rect.right - rect.left, rect.bottom - rect.top);
    m_model.Render();
    return TRUE;
}

void CHistogramWndBase::SetHistogram(DWORD* red, DWORD* green, DWORD* blue, DWORD* fourth, int count)
{
    m_model.SetHistogram(red, green, blue, fourth, count);
    // Data may be set before the window is created.
    if (m_hWnd)
        Invalidate(TRUE);
}

void CHistogramWndBase::OnSize(UINT, int cx, int cy)
{
    m_model.SetSize(cx, cy);
    m_model.Render();
    Invalidate(TRUE);
}

void CHistogramWndBase::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC dc(&paint, &client);
    if (m_image && m_image->IsValid()) {
        dc.FillSolidRect(client, RGB(64, 64, 64));
        // Centred: a 200-wide image in a 300-wide client starts at 50. A larger image gets a
        // negative offset and is cropped on both sides.
        m_image->Draw(dc.m_hDC, (client.Width() - m_image->Width) / 2, (client.Height() - m_image->Height) / 2);
        return;
    }
    dc.FillSolidRect(client, m_backgroundColor);
    m_model.Final.Draw(dc.m_hDC, 0, 0);
    HGDIOBJ oldPen = ::SelectObject(dc.m_hDC, ::GetStockObject(BLACK_PEN));
    // The hollow brush lets Rectangle draw the border without filling over the histogram.
    HGDIOBJ oldBrush = ::SelectObject(dc.m_hDC, ::GetStockObject(HOLLOW_BRUSH));
    ::Rectangle(dc.m_hDC, client.left, client.top, client.right, client.bottom);
    ::SelectObject(dc.m_hDC, oldBrush);
    ::SelectObject(dc.m_hDC, oldPen);
}

void CHistogramWndBase::Notify(int code)
{
    // Posted like a slider's scroll message, so the parent handles it after the mouse handler
    // returns. Code 5 reports a change during a move, 8 the release of the button.
    if (HWND parent = ::GetParent(m_hWnd))
        ::PostMessageA(parent, WM_HSCROLL, code, (LPARAM)m_hWnd);
}

void CHistogramWndBase::OnLButtonDown(UINT, CPoint point)
{
    if (!m_model.Editing)
        return;
    // Keeps the moves coming when the pointer leaves the window; OnLButtonUp releases it.
    SetCapture();
    if (m_model.ButtonDown(point.x, point.y)) {
        m_model.Render();
        Invalidate(TRUE);
    }
}

void CHistogramWndBase::OnMouseMove(UINT, CPoint point)
{
    if (!m_model.Editing)
        return;
    if (m_model.MouseMove(point.x, point.y)) {
        m_model.Render();
        Invalidate(TRUE);
        Notify(5);
    }
}

void CHistogramWndBase::OnLButtonUp(UINT, CPoint)
{
    if (!m_model.Editing)
        return;
    ::ReleaseCapture();
    m_model.ButtonUp();
    Notify(8);
}
