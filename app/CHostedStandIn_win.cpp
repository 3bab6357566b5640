// The stand-in hosted window: dark, with its title in the middle.
#include "CHostedStandIn.h"

#include "platform/fw/CDC.h"

BEGIN_MESSAGE_MAP(CHostedStandIn, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CHostedStandIn::CreateOver(CWnd* parent)
{
    RECT rc{0, 0, 0, 0};
    parent->GetClientRect(&rc);
    return CreateEx(0, nullptr, m_title, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rc, parent, 0);
}

void CHostedStandIn::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // OnEraseBkgnd reports the background as erased without painting it, so this fill has to cover
    // the whole client area or old pixels would show through.
    dc.FillSolidRect(rc, RGB(30, 31, 36));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(180, 180, 180));
    dc.DrawText(m_title, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
