/*
 * Hosts toolbars in rebar bands and finds or deletes those bands again. AddToolBar sizes the
 * toolbar, takes it out of its dock bar, adds a band for it and stamps that band with the bar's
 * id. No band list is kept here: each lookup asks the control for a band's child window, so an
 * index is good only until the bands change. RemoveBar gets its index from FindBand just before
 * deleting.
 */
#include "toolkit/commandbars/CXTPReBar.h"

#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CXTPReBar, CReBar)

namespace {
// The band bars leave their own gripper to the rebar.
constexpr DWORD kReBarGripperStyle = 0x00400000;
}  // namespace

BOOL CXTPReBar::AddToolBar(CXTPToolBar* bar, DWORD bandStyle)
{
    if (!bar || !bar->GetSafeHwnd() || !GetSafeHwnd())
        return FALSE;
    const CSize size =
        bar->CalcDockingLayout(32000, XTP_LM_HORZ | XTP_LM_HORZDOCK | XTP_LM_COMMIT);
    bar->MoveWindow(0, 0, size.cx, size.cy, TRUE);
    // Only a toolbar that leaves a dock bar loses its gripper style; an undocked one keeps the
    // style it came with.
    if (CXTPDockBar* dockBar = bar->GetDockBar()) {
        dockBar->RemoveCommandBar(bar);
        bar->SetDockBar(nullptr);
        bar->SetBarStyle(bar->GetBarStyle() & ~kReBarGripperStyle);
    }
    if (!AddBar(bar, nullptr, nullptr, bandStyle))
        return FALSE;
    REBARBANDINFOA band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_ID;
    band.wID = bar->GetBarID();
    // This relies on AddBar having put the new band last: with three bands the id goes to index 2.
    SendMessage(RB_SETBANDINFOA, GetBandCount() - 1, (LPARAM)&band);
    return TRUE;
}

CXTPToolBar* CXTPReBar::GetBandWindow(int index) const
{
    REBARBANDINFOA band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_CHILD;
    if (!GetSafeHwnd() || !::SendMessageA(m_hWnd, RB_GETBANDINFOA, index, (LPARAM)&band))
        return nullptr;
    return dynamic_cast<CXTPToolBar*>(CWnd::FromHandlePermanent(band.hwndChild));
}

int CXTPReBar::FindBand(CWnd* window) const
{
    if (!window || !GetSafeHwnd())
        return -1;
    for (int i = GetBandCount() - 1; i >= 0; --i) {
        REBARBANDINFOA band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_SIZE;
        if (::SendMessageA(m_hWnd, RB_GETBANDINFOA, i, (LPARAM)&band) &&
            band.hwndChild == window->GetSafeHwnd())
            return i;
    }
    return -1;
}

int CXTPReBar::RemoveBar(CWnd* window)
{
    const int index = FindBand(window);
    if (index < 0)
        return -1;
    return (int)SendMessage(RB_DELETEBAND, index, 0);
}
