// The window messages of every bar: painting, hot tracking, clicks, timers and help hits.
#include "toolkit/commandbars/CXTPCommandBar.h"

#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPCommandBarsOptions.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPCustomizeDragSource.h"
#include "toolkit/commandbars/CXTPShortcutManager.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPCommandBarsRules.h"
#include "toolkit/commandbars/XTPCustomizeInternal.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CFrameWnd.h"
#include "toolkit/common/XTPDCGuards.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kMsgIdleUpdateCmdUI = 0x0363;
constexpr UINT kMsgInitialUpdate = 0x0364;
constexpr UINT kMsgHelpHitTest = 0x0366;
// Separate bases keep commands and windows apart in the help answer: a control with id 100 gives
// 0x10064, a bar with window id 5 gives 0x50005.
constexpr LRESULT kHelpBaseCommand = 0x10000;
constexpr LRESULT kHelpBaseControl = 0x50000;
// Tool-info records this short have no room for the rectangle and the text.
constexpr UINT kMinToolInfoSize = 64;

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
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
    ON_WM_TIMER()
    ON_MESSAGE(kMsgHelpHitTest, OnHelpHitTest)
    ON_MESSAGE(WM_NCHITTEST, OnNcHitTestBar)
    ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDownBar)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
END_MESSAGE_MAP()

int CXTPCommandBar::OnCreate(LPCREATESTRUCTA)
{
    // The base creation runs first; its failure is passed on before the bar is registered as a
    // drop target.
    if (Default() == -1)
        return -1;
    CXTPCommandBars* host = GetCommandBars();
    // List box bars do not take part in customisation drags. OnDestroy makes the same test, so the
    // two must change together to keep registration and removal paired.
    if (m_barPosition != kBarListBox && host)
        host->GetDragSource()->AddTarget(this);
    if (m_barType != kBarTypePopup)
        EnableToolTips(TRUE);
    return 0;
}

void CXTPCommandBar::OnDestroy()
{
    CXTPCommandBars* host = GetCommandBars();
    if (m_barPosition != kBarListBox && host)
        host->GetDragSource()->RemoveTarget(this);
    // Tracking is ended while the window still exists, before the default handling.
    if (m_tracking != kTrackingOff)
        SetTrackingMode(kTrackingOff, TRUE);
    Default();
}

BOOL CXTPCommandBar::IsSiteInHelpMode() const
{
    auto* frame = dynamic_cast<CFrameWnd*>(GetSite());
    return frame && frame->m_bHelpMode;
}

// In help mode the bar answers as client area, except over popup controls without a command id.
// Those answer HTMENU, so their press arrives as a non-client one and OnNcLButtonDownBar hands it
// on to OnLButtonDown.
LRESULT CXTPCommandBar::OnNcHitTestBar(WPARAM, LPARAM lParam)
{
    if (!IsSiteInHelpMode())
        return Default();
    CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    ScreenToClient(&point);
    CXTPControl* control = m_controls->HitTest(point);
    if (control && XTPIsPopupControlType(control->GetType()) && control->GetID() <= 0)
        return HTMENU;
    return HTCLIENT;
}

LRESULT CXTPCommandBar::OnNcLButtonDownBar(WPARAM, LPARAM lParam)
{
    if (!IsSiteInHelpMode())
        return Default();
    // Non-client messages carry screen coordinates, while OnLButtonDown expects client ones.
    CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    ScreenToClient(&point);
    OnLButtonDown(MK_LBUTTON, point);
    return 0;
}

// Child windows come first, then the rules on tracking and the options, and only then the
// controls. Returning -1 means no tool under the point.
INT_PTR CXTPCommandBar::OnToolHitTest(CPoint point, tagTOOLINFOA* info) const
{
    const INT_PTR child = CWnd::OnToolHitTest(point, info);
    if (child != -1)
        return child;
    CXTPMouseManager* mouse = XTPMouseManager();
    // True when some bar is being tracked and this one is not among those tracked.
    const BOOL othersTracking =
        !mouse->IsTrackedEmpty() && !mouse->IsTracked(const_cast<CXTPCommandBar*>(this));
    if (!XTPToolTipAllowed(othersTracking, mouse->GetDragLock(), m_tracking,
                           m_barPosition == kBarPopup))
        return -1;
    CXTPCommandBars* host = GetCommandBars();
    BOOL accelTips = FALSE;
    if (host) {
        if (!host->GetCommandBarsOptions()->toolBarScreenTips)
            return -1;
        accelTips = host->GetCommandBarsOptions()->toolBarAccelTips;
    }
    CXTPControl* control = nullptr;
    // The search stops at the first visible control that contains the point.
    for (int i = 0; i < GetControlCount() && !control; ++i) {
        CXTPControl* candidate = GetControl(i);
        if (candidate->IsVisible() && candidate->GetRect().PtInRect(point))
            control = candidate;
    }
    if (!control)
        return -1;
    CRect rect = control->GetRect();
    int id = control->GetID();
    // The rectangle and id are passed by address, so the control can replace them, for example
    // with those of one part of itself. The shortcut lookup and the tool record below use the
    // values as they are after this call.
    CString tip = control->GetTooltip(&point, &rect, &id);
    if (tip.IsEmpty())
        return -1;
    if (accelTips) {
        CString shortcut;
        if (CXTPShortcutManager::Instance()->FindDefaultAccelerator(id, shortcut, host))
            tip = XTPTipWithShortcut(tip, shortcut);
    }
    if (info && info->cbSize >= kMinToolInfoSize) {
        info->hwnd = m_hWnd;
        info->rect = rect;
        info->uId = static_cast<UINT_PTR>(id);
        // The extra zeroed byte ends the text. It comes from the C heap because, by the
        // framework's convention, the tip code frees it with free.
        auto* text = static_cast<char*>(std::calloc(tip.GetLength() + 1, 1));
        if (text)
            std::memcpy(text, tip.GetString(), tip.GetLength());
        info->lpszText = text;
    }
    return id == 0 ? -1 : id;
}

// The order matters: background, gripper, then each separator before its control, and the
// customisation marks last so that they lie on top. Without a paint manager nothing is drawn.
void CXTPCommandBar::DrawCommandBar(CDC* dc)
{
    CXTPPaintManager* paint = GetPaintManager();
    if (!paint)
        return;
    paint->FillCommandBarEntry(dc, this);
    if (m_barStyle & kStyleGripper)
        paint->DrawCommandBarGripper(dc, this, TRUE);
    // Tracks whether a visible control has been drawn yet. If control 0 is hidden and controls 1
    // and 2 both begin groups, only control 2 gets a separator, so no line stands before the first
    // visible control.
    BOOL first = TRUE;
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* control = GetControl(i);
        if (!control->IsVisible())
            continue;
        if (control->GetBeginGroup() && !first)
            paint->DrawCommandBarSeparator(dc, this, control, TRUE);
        first = FALSE;
        // Chosen anew for each control, since a default item can have a font of its own.
        CXTPFontDC font(dc, paint->GetCommandBarFont(this, control->GetDefaultItem()));
        control->Draw(dc);
    }
    // The marker only exists while a customisation drag hovers over the bar.
    if (IsCustomizeMode() || !m_insertionMarker.IsRectEmpty())
        DrawCustomizeMarks(dc);
}

void CXTPCommandBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Drawing goes to memory first to avoid flicker. The buffer is declared after the paint
    // context, so it is destroyed, and copied to the screen, while that context is still valid.
    CXTPBufferDC buffer(dc, client);
    DrawCommandBar(&buffer);
}

LRESULT CXTPCommandBar::OnPrint(WPARAM wParam, LPARAM)
{
    // The sender supplies the device context in wParam, so the bar is drawn straight into it
    // without a buffer.
    if (CDC* dc = CDC::FromHandle((HDC)wParam))
        DrawCommandBar(dc);
    return 1;
}

LRESULT CXTPCommandBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // The sender's wParam decides whether controls without a handler are disabled; the initial
    // update below always asks for that.
    OnUpdateCmdUI((BOOL)wParam);
    return 0;
}

LRESULT CXTPCommandBar::OnInitialUpdate(WPARAM, LPARAM)
{
    OnUpdateCmdUI(TRUE);
    return 0;
}

// Chooses the control to highlight and passes the movement to the controls under the point. An
// idle bar in an inactive window, or one outside the chain now tracked, does not react. In
// customise mode only the cursor changes.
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
    if (IsCustomizeMode()) {
        if (CXTPControl* control = m_controls->HitTest(point))
            control->UpdateCustomizeCursor(point);
        return;
    }
    if (mouse->GetDragLock() > 0)
        return;
    // This is what stays selected when the point is over no selectable control. An idle bar drops
    // its selection and a tracked menu bar keeps it. A popup with control 2 selected by the mouse
    // goes to -1 if no submenu is open, but keeps 2 while one is.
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
        // Requests the leave message that later clears the highlight.
        mouse->TrackMouseLeave(m_hWnd);
        control->OnMouseMove(point);
    }
    SetSelected(candidate, FALSE);
}

// A tracked bar keeps its selection when the mouse leaves, except a popup with no open submenu. A
// drag lock prevents any change.
void CXTPCommandBar::ClearSelectionOnLeave()
{
    if (XTPMouseManager()->GetDragLock() > 0)
        return;
    if (m_tracking == kTrackingOff || (m_barPosition == kBarPopup && m_popuped == -1))
        SetSelected(-1, FALSE);
}

void CXTPCommandBar::OnMouseLeave()
{
    XTPMouseManager()->OnMouseLeft(m_hWnd);
    ClearSelectionOnLeave();
}

LRESULT CXTPCommandBar::OnNcMouseMove(WPARAM, LPARAM)
{
    // Over the border the pointer is off the controls, so the same clearing applies as when it
    // leaves the window.
    ClearSelectionOnLeave();
    return Default();
}

// Also reached from OnNcLButtonDownBar in help mode. Points outside the controls get the default
// handling.
void CXTPCommandBar::OnLButtonDown(UINT, CPoint point)
{
    CXTPControl* control = m_controls->HitTest(point);
    if (!control) {
        Default();
        return;
    }
    // Tried before the click, so that one press with Alt held cannot both drag the control and run
    // it.
    if (QuickCustomizeDrag(control, point))
        return;
    // In customise mode only selectable controls on a customisable bar get the press; otherwise
    // the control that was hit gets it.
    if (!IsCustomizeMode() ||
        (IsCustomizable() && !(control->GetFlags() & kFlagNoMouseSelect)))
        control->OnClick(FALSE, point);
}

LRESULT CXTPCommandBar::OnRButtonDown(WPARAM, LPARAM lParam)
{
    if (!IsCustomizeMode())
        return Default();
    if (IsCustomizable())
        OnCustomizeRButtonDown(FW_POINT(lParam));
    // In customise mode the press ends here even on a fixed bar, so the default handling does not
    // see it.
    return 0;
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
    // The flag is read from the top-level bar so that every submenu of a tracked menu follows it.
    // When it is set, releasing the right button acts on the control like the left one.
    if (GetTopLevelBar()->m_rightButton)
        control->OnLButtonUp(point);
    else
        control->OnRButtonUp(point);
    // Default is skipped here, because the system's handling of this message would send a context
    // menu request as well.
    return 0;
}

void CXTPCommandBar::OnTimer(UINT_PTR id)
{
    Default();
    if (id == kTimerHover) {
        // Stopped before the control is told, so the hover is reported once per timer start and a
        // timer the control sets in response is left running.
        KillTimer(kTimerHover);
        if (CXTPControl* control = GetControl(m_selected))
            control->OnMouseHover();
    } else if (id == kTimerExpand) {
        KillTimer(kTimerExpand);
        CXTPControl* control = GetControl(m_popuped);
        // The popup expands only if it is still the selected control; when the selection has moved
        // on, the tick has no effect.
        if (control && m_popuped == m_selected &&
            control->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)))
            static_cast<CXTPControlPopup*>(control)->ExpandPopup();
    }
}

// A control under the point answers for itself; elsewhere the bar's window id is used, and an id
// of 0 gives 0, meaning no help topic.
LRESULT CXTPCommandBar::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    if (CXTPControl* control = m_controls->HitTest(FW_POINT(lParam)))
        return control->GetID() + kHelpBaseCommand;
    const int id = GetDlgCtrlID();
    return id ? id + kHelpBaseControl : 0;
}
