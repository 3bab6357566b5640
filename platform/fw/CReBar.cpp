/*
 * Hosts child bars as bands of a common-controls rebar and tells the frame how much room it takes.
 * Create must succeed before AddBar can insert anything. The control arranges the bands itself,
 * and CalcFixedLayout reads the resulting height back from it.
 */
#include "platform/fw/CReBar.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CReBar, CWnd)

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CReBar::~CReBar()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CReBar::Create(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id)
{
    // Registers the rebar window class, without which CreateEx could not find it.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_COOL_CLASSES};
    ::InitCommonControlsEx(&icc);
    if (!parent || !parent->GetSafeHwnd())
        return FALSE;
    if (!CreateEx(0, REBARCLASSNAMEA, "", style | ctrlStyle | CCS_NODIVIDER | CCS_NOPARENTALIGN,
                  CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    // The zero mask means that no image list is attached.
    REBARINFO info{};
    info.cbSize = sizeof info;
    return (BOOL)SendMessage(RB_SETBARINFO, 0, (LPARAM)&info);
}

BOOL CReBar::AddBar(CWnd* bar, const char* text, HBITMAP bitmap, DWORD bandStyle)
{
    if (!m_hWnd || !bar || !bar->GetSafeHwnd())
        return FALSE;
    CRect rect;
    bar->GetWindowRect(&rect);
    REBARBANDINFOA band{};
    band.cbSize = sizeof band;
    // The bar's current window size becomes the band's width and the child's minimum size, so the
    // bar must have its size before it is added.
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
    band.fStyle = bandStyle;
    band.hwndChild = bar->GetSafeHwnd();
    band.cxMinChild = rect.Width();
    band.cyMinChild = rect.Height();
    band.cx = rect.Width();
    if (text) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = const_cast<char*>(text);
    }
    if (bitmap) {
        band.fMask |= RBBIM_BACKGROUND;
        band.hbmBack = bitmap;
    }
    // Index -1 appends the band after the existing ones.
    return SendMessage(RB_INSERTBANDA, (WPARAM)-1, (LPARAM)&band) != 0;
}

int CReBar::GetBandCount() const
{
    return m_hWnd ? (int)::SendMessageA(m_hWnd, RB_GETBANDCOUNT, 0, 0) : 0;
}

CSize CReBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CRect parent;
    if (HWND p = ::GetParent(m_hWnd))
        ::GetClientRect(p, &parent);
    const int height = m_hWnd ? (int)::SendMessageA(m_hWnd, RB_GETBARHEIGHT, 0, 0) : 0;
    (void)stretch;
    // With a rebar height of 40 in an 800 x 600 parent this gives 800 x 40 when horizontal and 40
    // x 600 when vertical.
    return horizontal ? CSize(parent.Width(), height) : CSize(height, parent.Height());
}
