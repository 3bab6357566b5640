/*
 * Places a docked bar in its frame and paints it. OnSizeParent gets the rectangle still free, cuts
 * a strip of CalcFixedLayout's height off its top or bottom and leaves the rest in the same
 * structure for whoever is asked next. OnPaint opens the paint DC and hands it to DoPaint.
 */
#include "platform/fw/CControlBar.h"

#include "platform/fw/CDC.h"
#include "platform/fw/CFrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
namespace {

constexpr DWORD kControlBarAlignTop = 0x2000;
constexpr DWORD kControlBarAlignBottom = 0x8000;

}  // namespace

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* params = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const BOOL top = (m_dwStyle & kControlBarAlignTop) != 0;
    const BOOL bottom = (m_dwStyle & kControlBarAlignBottom) != 0;
    if (!params || (!top && !bottom) || !(GetStyle() & WS_VISIBLE))
        return 0;
    RECT& rc = params->rect;
    const int h = CalcFixedLayout(params->bStretch, TRUE).cy;
    // With 0 to 600 free, a bottom bar 30 high goes to 570.
    const int y = top ? rc.top : rc.bottom - h;
    // Without a position handle the bar stays put, but its strip still comes off the free
    // rectangle.
    if (params->hDWP)
        params->hDWP = ::DeferWindowPos(params->hDWP, m_hWnd, nullptr, rc.left, y,
                                       rc.right - rc.left, h, SWP_NOZORDER | SWP_NOACTIVATE);
    if (top)
        rc.top += h;
    else
        rc.bottom -= h;
    return 0;
}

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
