// A bar as the target of a customisation drag: the drop place, the insertion marker and the
// drop itself.
#include "toolkit/commandbars/CXTPCommandBar.h"

#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPCommandBarsOptions.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPCustomizeDragSource.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPCustomizeInternal.h"
#include "toolkit/commandbars/XTPCustomizeRules.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CGdiObject.h"
#include "toolkit/common/CXTPColorManager.h"

#include <vector>

namespace {

// This is an index for GetXtremeColor, not a colour value.
constexpr int kMarkerColour = 15;

}  // namespace

BOOL CXTPCommandBar::IsVerticalBar() const
{
    return m_barPosition == kBarLeft || m_barPosition == kBarRight || m_barType == kBarTypePopup;
}

// Copies the state of the controls into plain records and leaves the geometry to FindDropPlace. It
// changes nothing on the bar, so it can run for each drag movement and once more at the drop.
void CXTPCommandBar::FindDropIndex(CXTPControl* control, CPoint point, CRect& marker,
                                   int& position, BOOL& after, BOOL* verticalMarker) const
{
    std::vector<DropCandidate> candidates;
    candidates.reserve(GetControlCount());
    // Hidden controls are recorded too, which keeps record i matched to control i. OnCustomizeDrop
    // relies on this when it passes the position to GetControl.
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* c = GetControl(i);
        DropCandidate d;
        d.rect = c->GetRect();
        d.visible = c->IsVisible();
        d.noMouse = (c->GetFlags() & kFlagNoMouseSelect) != 0;
        d.wrap = c->GetWrap();
        d.beginGroup = c->GetBeginGroup();
        candidates.push_back(d);
    }
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&client);
    // Only a control that already sits on this bar has an index here; one from another bar, or no
    // control, gives -1.
    const int dragged = control && control->GetParent() == this ? control->GetIndex() : -1;
    const DropPlace place = FindDropPlace(candidates, point, IsVerticalBar(), client, dragged);
    marker = place.marker;
    position = place.position;
    after = place.after;
    if (verticalMarker)
        *verticalMarker = place.verticalMarker;
}

DWORD CXTPCommandBar::OnCustomizeDragEnter(CXTPControl* control, CPoint point)
{
    // A marker left from an earlier drag must not survive if the bar refuses this one.
    m_insertionMarker.SetRectEmpty();
    return OnCustomizeDragOver(control, point);
}

// Returns 0 when the bar is fixed, has no window or is hidden. Otherwise the control under the
// point and the dragged control both see the effect, and the marker is stored only once the drop
// is allowed.
DWORD CXTPCommandBar::OnCustomizeDragOver(CXTPControl* control, CPoint point)
{
    if (!IsCustomizable() || !GetSafeHwnd() || !(GetStyle() & WS_VISIBLE))
        return 0;
    CRect marker;
    int position = -1;
    BOOL after = FALSE, vertical = FALSE;
    FindDropIndex(control, point, marker, position, after, &vertical);
    // This start value is returned unchanged if neither of the calls below sets an effect.
    DWORD effect = (DWORD)-1;
    if (CXTPControl* over = m_controls->HitTest(point)) {
        // A top-level bar closes other menus before the control may open its own.
        if (!GetParentCommandBar() && over->GetIndex() != m_popuped)
            XTPMouseManager()->SendTrackLost();
        over->OnCustomizeDragOver(control, point, effect);
    }
    if (control && !control->IsCustomizeDropAllowed(this, point, effect))
        return effect;
    m_insertionMarker = marker;
    m_verticalMarker = vertical;
    Invalidate(FALSE);
    return effect;
}

void CXTPCommandBar::OnCustomizeDragLeave()
{
    // With no marker showing there is nothing to erase, so the repaint is skipped.
    if (m_insertionMarker.IsRectEmpty())
        return;
    m_insertionMarker.SetRectEmpty();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// A control dropped on its own place only has its group start changed, and the effect becomes
// cancel. Any other control is inserted as a copy, with the effect left as it came in. Both ways
// end in a new layout and no marker.
void CXTPCommandBar::OnCustomizeDrop(CXTPControl* control, DWORD& dropEffect, CPoint point,
                                     CPoint start)
{
    CRect marker;
    int position = -1;
    BOOL after = FALSE;
    // The place is worked out again from the final point, not taken from the marker of the last
    // drag movement.
    FindDropIndex(control, point, marker, position, after);
    DropPlace place;
    place.position = position;
    place.after = after;
    CXTPControl* found = GetControl(position);
    if (control && found == control) {
        control->SetBeginGroup(DropOntoSelfGroup(control->GetBeginGroup(), place, point, start));
        dropEffect = kDropEffectCancel;
    } else if (control) {
        // An empty bar has no control at the place, and the plan is then told FALSE for its group.
        // It must not ask to clear that group in this case, because found is used directly below.
        const DropInsertion plan = PlanDropInsertion(place, found && found->GetBeginGroup());
        // The opened and selected controls are remembered by index, and an insertion would shift
        // them: with control 3 selected, inserting at 1 would leave the index pointing at its
        // former neighbour.
        SetPopuped(-1);
        SetSelected(-1);
        if (plan.clearFoundGroup)
            found->SetBeginGroup(FALSE);
        if (CXTPControl* copy = m_controls->AddCopy(control, plan.insertAt)) {
            copy->SetBeginGroup(plan.newGroup);
            // The copy becomes the drag control, so DrawCustomizeMarks frames it on this bar. The
            // original is not removed here.
            XTPSetDragControl(this, copy);
        }
    }
    // Also needed after a drop onto itself, since a changed group start can move the controls.
    OnRecalcLayout();
    m_insertionMarker.SetRectEmpty();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CXTPCommandBar::DrawCustomizeMarks(CDC* dc)
{
    CXTPControl* drag = IsCustomizeMode() ? XTPGetDragControl(this) : nullptr;
    if (drag && drag->GetParent() == this && drag->IsVisible()) {
        CRect frame = drag->GetRect();
        CBrush black(RGB(0, 0, 0));
        ::FrameRect(dc->GetSafeHdc(), &frame, (HBRUSH)black.GetSafeHandle());
        // FrameRect draws a border one unit thick, so the second, smaller frame makes it two.
        frame.DeflateRect(1, 1);
        ::FrameRect(dc->GetSafeHdc(), &frame, (HBRUSH)black.GetSafeHandle());
    }
    if (m_insertionMarker.IsRectEmpty())
        return;
    CBrush brush(GetXtremeColor(kMarkerColour));
    ScopedSelect select(dc->GetSafeHdc(), brush.GetSafeHandle());
    // PatBlt takes a width and a height, so right and bottom of each stroke hold sizes, not edges.
    // PATINVERT combines the brush with what is already drawn, which is why the bar must be
    // painted first.
    for (const CRect& s : InsertionMarkerStrokes(m_insertionMarker, m_verticalMarker))
        ::PatBlt(dc->GetSafeHdc(), s.left, s.top, s.right, s.bottom, PATINVERT);
}

// Called at the start of a left press. FALSE means nothing was touched and the press goes on as a
// normal click.
BOOL CXTPCommandBar::QuickCustomizeDrag(CXTPControl* control, CPoint point)
{
    // GetKeyState is negative while the key is down, so a value of 0 or more means Alt is not
    // held.
    if (IsCustomizeMode() || !IsCustomizable() || (control->GetFlags() & kFlagNoMouseSelect) ||
        (m_barType != kBarTypeNormal && m_barType != kBarTypeMenuBar) ||
        ::GetKeyState(VK_MENU) >= 0)
        return FALSE;
    CXTPCommandBars* host = GetCommandBars();
    if (!host || !host->IsCustomizeAvail() || !host->GetCommandBarsOptions()->altDragCustomization)
        return FALSE;
    host->SetQuickCustomizeMode(TRUE);
    SetPopuped(-1);
    SetSelected(-1);
    // Quick mode is on only around this call, so the drag has to be finished when it returns.
    control->OnCustomizeMouseDown(point);
    host->SetQuickCustomizeMode(FALSE);
    // The drag may have changed the bars, so the frame is laid out again before tracking is ended.
    host->RecalcFrameLayout();
    XTPMouseManager()->SendTrackLost();
    return TRUE;
}

// A press beside the controls, or on one the mouse cannot select, leaves the drag control as it
// was; the context popup is still offered.
void CXTPCommandBar::OnCustomizeRButtonDown(CPoint point)
{
    CXTPControl* control = m_controls->HitTest(point);
    if (control && control->IsVisible() && !(control->GetFlags() & kFlagNoMouseSelect)) {
        SetPopuped(-1);
        SetSelected(-1);
        XTPSetDragControl(this, control);
    }
    CXTPCommandBars* host = GetCommandBars();
    CWnd* window = host ? host->GetCustomizeWindow() : nullptr;
    // The cast gives null both for a missing window and for one that does not supply context
    // popups, and then no menu appears.
    auto* menus = dynamic_cast<IXTPCustomizeContextMenu*>(window);
    CXTPCommandBar* popup = menus ? menus->GetControlContextPopup() : nullptr;
    if (!popup)
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    // The host cannot be null here, because the popup was reached through it; the site still can
    // be.
    CFrameWnd* site = host->GetSite();
    // In a right-to-left frame the popup's right edge is placed at the point, so it opens towards
    // the left.
    const BOOL rtl = site && site->GetSafeHwnd() && (site->GetExStyle() & WS_EX_LAYOUTRTL);
    CXTPCommandBars::TrackPopupBar(popup, rtl ? TPM_RIGHTALIGN : 0, screen.x, screen.y, site,
                                   nullptr, window);
}
