// The window messages of every bar: painting, hot tracking, clicks, timers and help hits.
#include "CXTPCommandBar.h"

#include "CXTPControls.h"
#include "XTPCommandBarsInternal.h"
#include "controls/CXTPControl.h"
#include "controls/CXTPControlPopup.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/XTPDCGuards.h"

namespace {

constexpr UINT kMsgIdleUpdateCmdUI = 0x0363;
constexpr UINT kMsgInitialUpdate = 0x0364;
constexpr UINT kMsgHelpHitTest = 0x0366;
constexpr LRESULT kHelpBaseCommand = 0x10000;
constexpr LRESULT kHelpBaseControl = 0x50000;

}  // namespace

BEGIN_MESSAGE_MAP(CXTPCommandBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINT, OnPrint)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(kMsgIdleUpdateCmdUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(kMsgInitialUpdate, OnInitialUpdate)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(WM_NCMOUSEMOVE, OnNcMouseMove)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_RBUTTONUP, OnRButtonUp)
    ON_WM_TIMER()
    ON_MESSAGE(kMsgHelpHitTest, OnHelpHitTest)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
END_MESSAGE_MAP()

int CXTPCommandBar::OnCreate(LPCREATESTRUCTA)
{
    return (int)Default();
}

void CXTPCommandBar::OnDestroy()
{
    if (m_tracking != kTrackingOff)
        SetTrackingMode(kTrackingOff, TRUE);
    Default();
}

void CXTPCommandBar::DrawCommandBar(CDC* dc)
{
    CXTPPaintManager* paint = GetPaintManager();
    if (!paint)
        return;
    paint->FillCommandBarEntry(dc, this);
    if (m_barStyle & kStyleGripper)
        paint->DrawCommandBarGripper(dc, this, TRUE);
    BOOL first = TRUE;
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* control = GetControl(i);
        if (!control->IsVisible())
            continue;
        if (control->GetBeginGroup() && !first)
            paint->DrawCommandBarSeparator(dc, this, control, TRUE);
        first = FALSE;
        CXTPFontDC font(dc, paint->GetCommandBarFont(this, control->GetDefaultItem()));
        control->Draw(dc);
    }
}

void CXTPCommandBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CXTPBufferDC buffer(dc, client);
    DrawCommandBar(&buffer);
}

LRESULT CXTPCommandBar::OnPrint(WPARAM wParam, LPARAM)
{
    if (CDC* dc = CDC::FromHandle((HDC)wParam))
        DrawCommandBar(dc);
    return 1;
}

LRESULT CXTPCommandBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    OnUpdateCmdUI((BOOL)wParam);
    return 0;
}

LRESULT CXTPCommandBar::OnInitialUpdate(WPARAM, LPARAM)
{
    OnUpdateCmdUI(TRUE);
    return 0;
}

void CXTPCommandBar::OnMouseMove(UINT, CPoint point)
{
    CXTPMouseManager* mouse = XTPMouseManager();
    if (!GetSafeHwnd())
        return;
    if (m_tracking == kTrackingOff && m_barPosition != kBarPopup &&
        !CXTPMouseManager::IsTopParentActive(m_hWnd))
        return;
    if (!mouse->IsTrackedEmpty() && !mouse->IsTracked(this))
        return;
    if (mouse->GetDragLock() > 0 || IsCustomizeMode())
        return;
    int candidate = -1;
    if (m_tracking != kTrackingOff &&
        (m_barPosition != kBarPopup || m_popuped != -1 || m_keyboardSelection))
        candidate = m_selected;
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* control = GetControl(i);
        if (!control->IsVisible() || !control->GetRect().PtInRect(point))
            continue;
        // Labels and the like are never selected by the mouse.
        if (!(control->GetFlags() & kFlagNoMouseSelect))
            candidate = i;
        mouse->TrackMouseLeave(m_hWnd);
        control->OnMouseMove(point);
    }
    SetSelected(candidate, FALSE);
}

void CXTPCommandBar::ClearSelectionOnLeave()
{
    if (XTPMouseManager()->GetDragLock() > 0)
        return;
    if (m_tracking == kTrackingOff || (m_barPosition == kBarPopup && m_popuped == -1))
        SetSelected(-1, FALSE);
}

void CXTPCommandBar::OnMouseLeave()
{
    ClearSelectionOnLeave();
}

LRESULT CXTPCommandBar::OnNcMouseMove(WPARAM, LPARAM)
{
    ClearSelectionOnLeave();
    return Default();
}

void CXTPCommandBar::OnLButtonDown(UINT, CPoint point)
{
    CXTPControl* control = m_controls->HitTest(point);
    if (!control) {
        Default();
        return;
    }
    if (!IsCustomizeMode())
        control->OnClick(FALSE, point);
}

void CXTPCommandBar::OnLButtonUp(UINT, CPoint point)
{
    if (IsCustomizeMode())
        return;
    if (CXTPControl* control = m_controls->HitTest(point))
        control->OnLButtonUp(point);
    else
        Default();
}

void CXTPCommandBar::OnLButtonDblClk(UINT, CPoint point)
{
    if (IsCustomizeMode())
        return;
    if (CXTPControl* control = m_controls->HitTest(point))
        control->OnLButtonDblClk(point);
}

LRESULT CXTPCommandBar::OnRButtonUp(WPARAM, LPARAM lParam)
{
    const CPoint point = FW_POINT(lParam);
    CXTPControl* control = m_controls->HitTest(point);
    if (!control || IsCustomizeMode())
        return Default();
    if (GetTopLevelBar()->m_rightButton)
        control->OnLButtonUp(point);
    else
        control->OnRButtonUp(point);
    return 0;
}

void CXTPCommandBar::OnTimer(UINT_PTR id)
{
    Default();
    if (id == kTimerHover) {
        KillTimer(kTimerHover);
        if (CXTPControl* control = GetControl(m_selected))
            control->OnMouseHover();
    } else if (id == kTimerExpand) {
        KillTimer(kTimerExpand);
        CXTPControl* control = GetControl(m_popuped);
        if (control && m_popuped == m_selected &&
            control->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)))
            static_cast<CXTPControlPopup*>(control)->ExpandPopup();
    }
}

LRESULT CXTPCommandBar::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    if (CXTPControl* control = m_controls->HitTest(FW_POINT(lParam)))
        return control->GetID() + kHelpBaseCommand;
    const int id = GetDlgCtrlID();
    return id ? id + kHelpBaseControl : 0;
}
