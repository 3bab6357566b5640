/*
 * Runs a toolbar that wraps one child window, with margins, an optional caption strip and a close
 * button around it. Both layout entry points go through Layout, which takes its rectangles from
 * LayoutDialogBar and creates, places or hides the caption controls. MoveResize turns a wanted
 * window rectangle into a child size and stores it as the docked or the floating size, from which
 * later layouts start. On WM_SIZE the child is fitted into what GetClientMargins leaves of the
 * client area.
 */
#include "toolkit/commandbars/CXTPDialogBar.h"

#include "toolkit/commandbars/XTPCustomizeRules.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/XTPDCGuards.h"

IMPLEMENT_DYNCREATE(CXTPDialogBar, CXTPToolBar)

BEGIN_MESSAGE_MAP(CXTPDialogBar, CXTPToolBar)
    ON_MESSAGE(WM_SIZE, OnSizeDialogBar)
    ON_MESSAGE(WM_NCHITTEST, OnNcHitTestDialogBar)
END_MESSAGE_MAP()

CXTPDialogBar::CXTPDialogBar()
{
    SetCustomizable(FALSE);
    m_captionPopupBar = new CXTPCaptionPopupBar;
}

CXTPDialogBar::~CXTPDialogBar()
{
    // Gives up the reference from the constructor's new. It is released and not deleted because
    // Layout also hands the popup to the caption control.
    if (m_captionPopupBar)
        m_captionPopupBar->InternalRelease();
}

// Null until Layout has first run with the caption visible, since the control is created there.
CXTPDialogBar::CXTPControlCaptionPopup* CXTPDialogBar::GetCaptionControl() const
{
    for (int i = 0; i < m_controls->GetCount(); ++i) {
        CXTPControl* control = m_controls->GetAt(i);
        if (control->GetID() == (int)XTP_ID_DIALOGBAR_CAPTION && control->IsTemporary())
            return dynamic_cast<CXTPControlCaptionPopup*>(control);
    }
    return nullptr;
}

CSize CXTPDialogBar::MeasureCaption()
{
    CXTPPaintManager* paint = GetPaintManager();
    if (!paint || !GetSafeHwnd())
        return CSize(0, 0);
    CClientDC dc(m_hWnd);
    // The font must be in the DC before the gripper call, whose returned size depends on it.
    CXTPFontDC font(&dc, paint->GetCommandBarFont(this, FALSE));
    return paint->DrawCommandBarGripper(&dc, this, FALSE);
}

CSize CXTPDialogBar::Layout(int length, DWORD mode, CSize child)
{
    DialogBarGeometry geometry;
    geometry.margins = m_margins;
    geometry.captionVisible = m_captionVisible;
    geometry.caption = m_captionVisible ? MeasureCaption() : CSize(0, 0);
    geometry.closeable = GetCloseable();
    const DialogBarLayoutResult result = LayoutDialogBar(geometry, length, mode, child);
    // IsPointInBar reads this, so its band is the one of the last layout.
    m_captionHeight = result.captionHeight;
    if (m_captionVisible && GetCloseable()) {
        CXTPControl* close = FindSpecialControl(XTP_ID_TOOLBAR_HIDE);
        // Created on first need and reused later, when just the hide flag and the rectangle
        // change.
        if (!close)
            close = m_controls->AddControl(new CXTPControlButtonHide, (int)XTP_ID_TOOLBAR_HIDE,
                                           CString(), -1, TRUE);
        close->SetHideFlags(close->GetHideFlags() & ~kHideGeneric);
        close->SetRect(result.closeButton);
    } else {
        HideSpecialControl(XTP_ID_TOOLBAR_HIDE);
    }
    if (m_captionVisible) {
        CXTPControlCaptionPopup* caption = GetCaptionControl();
        if (!caption) {
            caption = static_cast<CXTPControlCaptionPopup*>(m_controls->AddControl(
                new CXTPControlCaptionPopup, (int)XTP_ID_DIALOGBAR_CAPTION, CString(), -1, TRUE));
            caption->SetCommandBar(m_captionPopupBar);
        }
        caption->SetHideFlags(caption->GetHideFlags() & ~kHideGeneric);
        caption->SetRect(result.captionControl);
        caption->SetCaption(m_caption.IsEmpty() ? m_title : m_caption);
    } else if (CXTPControlCaptionPopup* caption = GetCaptionControl()) {
        caption->SetHideFlags(caption->GetHideFlags() | kHideGeneric);
    }
    return result.size;
}

CSize CXTPDialogBar::CalcDockingLayout(int length, DWORD mode, int)
{
    return Layout(length, mode, m_dockedSize);
}

CSize CXTPDialogBar::CalcDynamicLayout(int, DWORD mode)
{
    // The passed length is dropped: a floating dialog bar gets its size from m_floatingSize.
    return Layout(32000, mode, m_floatingSize);
}

CRect CXTPDialogBar::GetClientMargins()
{
    CRect margins = m_margins;
    if (m_captionVisible)
        margins.top += MeasureCaption().cy;
    return margins;
}

void CXTPDialogBar::MoveResize(const CRect& rect, int hitCode)
{
    CSize child;
    // A refused size leaves the stored sizes and the window as they were.
    if (!DialogBarChildSize(rect.Size(), m_minimum, GetClientMargins(), child))
        return;
    if (IsFloating()) {
        m_floatingSize = child;
        // Run for its effect on the caption controls; the window takes the given rectangle, not
        // the returned size.
        CalcDynamicLayout(0, 0);
        MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
        Invalidate(FALSE);
        return;
    }
    // A docked bar changes in one direction: the side borders set the width, other hit codes the
    // height.
    if (hitCode == HTLEFT || hitCode == HTRIGHT)
        m_dockedSize.cx = child.cx;
    else
        m_dockedSize.cy = child.cy;
    OnRecalcLayout();
}

int CXTPDialogBar::IsPointInBar(CPoint screenPoint) const
{
    CRect band;
    GetWindowRect(&band);
    // The band excludes its lower edge: top 100 and height 20 cover y 100 to 119. Points below it,
    // over the child, give -2.
    band.bottom = band.top + m_captionHeight;
    return band.PtInRect(screenPoint) ? 1 : -2;
}

CXTPCommandBar* CXTPDialogBar::Clone(BOOL recursive)
{
    auto* bar = new CXTPDialogBar;
    bar->Copy(this, recursive);
    // Copy is the base class's, so a new field of this class has to be added here by hand. The
    // clone keeps the popup bar its own constructor made.
    bar->m_margins = m_margins;
    bar->m_resizable = m_resizable;
    bar->m_minimum = m_minimum;
    bar->m_captionVisible = m_captionVisible;
    bar->m_captionPopup = m_captionPopup;
    bar->m_dockedSize = m_dockedSize;
    bar->m_floatingSize = m_floatingSize;
    bar->m_caption = m_caption;
    return bar;
}

LRESULT CXTPDialogBar::OnSizeDialogBar(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    // The child can be destroyed on its own, so the handle is tested before use.
    if (m_child && ::IsWindow(m_child)) {
        CRect client;
        GetClientRect(&client);
        const CRect margins = GetClientMargins();
        client.DeflateRect(margins.left, margins.top, margins.right, margins.bottom);
        ::SetWindowPos(m_child, nullptr, client.left, client.top, client.Width(), client.Height(),
                       SWP_NOACTIVATE | SWP_NOZORDER);
        ::InvalidateRect(m_child, nullptr, TRUE);
    }
    return result;
}

LRESULT CXTPDialogBar::OnNcHitTestDialogBar(WPARAM wParam, LPARAM lParam)
{
    if (m_resizable) {
        CRect window;
        GetWindowRect(&window);
        const int hit = DialogBarHitTest(GetPosition(), window, FW_POINT(lParam),
                                         (GetFlags() & xtpFlagStretched) != 0);
        // Zero means that the point is on no resizing border; the normal bar hit test then
        // decides.
        if (hit)
            return hit;
    }
    return OnNcHitTestBar(wParam, lParam);
}
