// Gradient strip.
#include "ui/controls/CBlackGradient.h"

#include "ui/controls/DarkColors.h"
#include "ui/controls/SharedDrawing.h"
#include "ui/controls/ControlPlacement.h"

// Shows a framed two-colour strip, created at run time over a placeholder's rectangle. OnPaint
// covers the whole client area, so the erase handler draws nothing, which avoids flicker.
BEGIN_MESSAGE_MAP(CBlackGradient, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CBlackGradient::CreateInPlace(CWnd* dialog, CWnd* placeholder)
{
    const CRect rc = RectInClientOf(*dialog, *placeholder);
    if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, dialog, kRuntimeControlId))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CBlackGradient::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    if (m_startColor == m_endColor)
        dc.FillSolidRect(rc, m_startColor);
    else
        FillGradientRect(this, &dc, rc, m_startColor, m_endColor, m_horizontal);
    // Drawn last, because either fill covers the edge pixels too.
    dc.FrameSolidRect(rc, kBlack);
}
