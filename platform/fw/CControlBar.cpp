#include "CControlBar.h"

#include "CDC.h"

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSize CControlBar::CalcFixedLayout(BOOL, BOOL horizontal)
{
    CRect bar, parent;
    GetWindowRect(&bar);
    if (HWND p = ::GetParent(m_hWnd))
        ::GetClientRect(p, &parent);
    return horizontal ? CSize(parent.Width(), bar.Height()) : CSize(bar.Width(), parent.Height());
}

void CControlBar::OnPaint()
{
    CPaintDC dc(this);
    DoPaint(&dc);
}
