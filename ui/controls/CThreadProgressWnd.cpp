// Progress strip.
#include "ui/controls/CThreadProgressWnd.h"

#include "ui/controls/DarkColors.h"

// Only painting and background erasing are handled here; other messages go on to CWnd.
BEGIN_MESSAGE_MAP(CThreadProgressWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CThreadProgressWnd::Create(const RECT& rect, CWnd* parent)
{
    // The bar takes the bottom 6 pixels of rect, inset by 3 at each side: 0,0,200,100 gives
    // 3,94,197,100.
    m_barRect = CRect(rect.left + 3, rect.bottom - 6, rect.right - 3, rect.bottom);
    if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, m_barRect, parent, kRuntimeControlId))
        return FALSE;
    m_shown = 0;
    ShowWindow(SW_HIDE);
    return TRUE;
}

void CThreadProgressWnd::Reposition(const RECT& rect)
{
    // Unlike Create, this takes rect as the bar itself, without an inset.
    m_barRect = rect;
    MoveWindow(m_barRect);
}

void CThreadProgressWnd::ShowBar(int showCommand)
{
    // Each showing starts empty, so the previous run's fill does not flash up.
    m_filledWidth = 0;
    ShowWindow(showCommand);
    m_shown = showCommand;
}

void CThreadProgressWnd::SetPercent(int percent)
{
    // Percent becomes pixels of the bar's width: 50 of 194 gives 97.
    m_filledWidth = static_cast<int>((m_barRect.right - m_barRect.left) * percent * 0.01);
    if (m_hWnd)
        RedrawNow();
}

void CThreadProgressWnd::SetStatusText(const char*)
{
    if (m_hWnd)
        RedrawNow();
}

void CThreadProgressWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, RGB(61, 66, 78));
    CRect inner = rc;
    inner.DeflateRect(1, 1);
    dc.FillSolidRect(inner, RGB(90, 105, 121));
    dc.FillSolidRect(CRect(1, 1, 1 + m_filledWidth, rc.bottom - 1), kStripFilledColor);
}
