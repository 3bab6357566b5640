// The popup control: when its popup opens and closes, by click, selection and hovering.
#include "toolkit/commandbars/controls/CXTPControlPopup.h"

#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPCustomizeInternal.h"

// Opens and closes a popup bar on behalf of a control and holds one counted reference on that bar.
// Clicks, hovering and selection do not open the bar themselves: they ask the parent bar through
// SetPopuped, while OnSetPopup does the actual opening or closing and records it in m_popped. What
// a user action does depends on whether the parent is itself a popup, on the control's type and on
// customize mode.
IMPLEMENT_RUNTIMECLASS(CXTPControlPopup, CXTPControl, VERSIONABLE_SCHEMA | 8,
                       &CXTPControlPopup::CreateObject)
CObject* CXTPControlPopup::CreateObject()
{
    return new CXTPControlPopup;
}

namespace {

BOOL IsPopupPosition(const CXTPCommandBar* bar)
{
    return bar && bar->GetPosition() == kBarPopup;
}

}  // namespace

CXTPControlPopup::CXTPControlPopup()
{
    m_type = kControlPopup;
}

CXTPControlPopup::~CXTPControlPopup()
{
    SetCommandBar(nullptr);
}

void CXTPControlPopup::SetCommandBar(CXTPCommandBar* bar)
{
    // The new bar gains its reference before the old one loses its own. If both are the same bar
    // with one reference, the count goes 1, 2, 1 instead of reaching zero in between.
    if (bar)
        bar->InternalAddRef();
    if (m_popupBar)
        m_popupBar->InternalRelease();
    m_popupBar = bar;
}

BOOL CXTPControlPopup::IsContainPopup(CXTPControlPopup* other) const
{
    if (!other || !m_popupBar || !other->m_popupBar)
        return FALSE;
    // Compares bars, not controls, because a non-recursive Copy leaves two controls sharing one
    // bar.
    if (m_popupBar == other->m_popupBar)
        return TRUE;
    CXTPControls* controls = m_popupBar->GetControls();
    for (int i = 0; i < controls->GetCount(); ++i) {
        CXTPControl* control = controls->GetAt(i);
        if (!control->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)))
            continue;
        auto* inner = static_cast<CXTPControlPopup*>(control);
        if (inner == this || inner == other)
            continue;
        if (other->IsContainPopup(inner) || inner->IsContainPopup(other))
            return TRUE;
    }
    return FALSE;
}

void CXTPControlPopup::ExpandPopup()
{
    if (!XTPGetExpandOptions(m_parent).showFullAfterDelay)
        return;
    if (auto* popup = dynamic_cast<CXTPPopupBar*>(m_popupBar))
        popup->ExpandBar();
}

void CXTPControlPopup::OnClick(BOOL keyboard, CPoint point)
{
    CXTPCommandBar* bar = m_parent;
    if (!m_enabled || !bar)
        return;
    const BOOL customize = IsCustomizeMode();
    // A second click on an open menu title or drop-down closes it. If the parent is a popup, the
    // click goes on to the code below instead.
    if (m_popped && !IsPopupPosition(bar)) {
        bar->SetTrackingMode(kTrackingOff);
    } else {
        if (!customize && m_type == kControlSplitButtonPopup) {
            if (IsPopupPosition(bar)) {
                if (keyboard) {
                    OnExecute();
                    return;
                }
                // With a right edge of 200 the arrow part starts at 180: a click at 179 belongs to
                // the command, one at 180 opens the popup. On toolbars the arrow is 11 wide and
                // starts at 189.
                if (point.x < m_controlRect.right - kSplitArrowPopup) {
                    // The command runs on button up.
                    bar->KillTimer(kTimerHover);
                    return;
                }
            } else if (!keyboard && point.x < m_controlRect.right - kSplitArrowToolBar) {
                // The arrow is cut off the tracked area so that dragging onto it and letting go
                // runs nothing. TrackButtonPress has its own message loop and calls OnExecute
                // itself.
                CRect button = m_controlRect;
                button.right -= kSplitArrowToolBar;
                TrackButtonPress(button);
                return;
            }
        }
        // In customize mode a popup that may not be edited stays closed, but the press still
        // reaches OnCustomizeMouseDown.
        if (!(customize && m_popupBar && !m_popupBar->IsCustomizable()))
            bar->SetPopuped(m_index, keyboard);
    }
    if (customize)
        OnCustomizeMouseDown(point);
}

void CXTPControlPopup::OnLButtonUp(CPoint point)
{
    // Completes the press that OnClick let pass, with the same boundary: x + 20 < right means x <
    // right - 20.
    if (m_enabled && m_type == kControlSplitButtonPopup && IsPopupPosition(m_parent) &&
        point.x + kSplitArrowPopup < m_controlRect.right)
        OnExecute();
}

BOOL CXTPControlPopup::SetSelected(int selected)
{
    if (!CXTPControl::SetSelected(selected))
        return FALSE;
    CXTPCommandBar* bar = m_parent;
    if (!bar)
        return TRUE;
    const BOOL inPopup = IsPopupPosition(bar);
    const BOOL popupTracking = bar->GetTrackingMode() == kTrackingPopups;
    // Inside a popup neither inner branch acts; submenus are left to OnMouseHover and OnClick. On
    // a bar a menu title follows the selection: while popups are tracked, selecting it opens its
    // menu, and losing the selection closes an open one.
    if (m_type == kControlPopup || inPopup) {
        if (m_enabled && selected != kSelectedNone && popupTracking && !inPopup)
            bar->SetPopuped(m_index, selected == kSelectedByKeyboard);
        else if (selected == kSelectedNone && m_popped && !inPopup)
            bar->SetPopuped(-1);
    } else if (m_enabled && selected == kSelectedByKeyboard && popupTracking) {
        // Drop-down and split buttons on a bar open here only when reached by keyboard, not when
        // the mouse passes over them.
        bar->SetPopuped(m_index, TRUE);
    }
    return TRUE;
}

BOOL CXTPControlPopup::OnSetPopup(BOOL popup)
{
    // Set before Popup is called, so code running inside that call already sees the control as
    // open; a failed opening takes it back.
    m_popped = popup;
    if (popup) {
        if (!m_popupBar)
            return FALSE;
        if (m_popupBar->IsTrackingMode())
            return TRUE;
        if (!m_popupBar->Popup(this, m_selected == kSelectedByKeyboard)) {
            m_popped = FALSE;
            return FALSE;
        }
        UpdateShadow();
        return TRUE;
    }
    if (m_popupBar)
        m_popupBar->SetTrackingMode(kTrackingOff, TRUE);
    RedrawParent();
    return TRUE;
}

void CXTPControlPopup::OnMouseHover()
{
    CXTPCommandBar* bar = m_parent;
    if (bar && m_enabled &&
        (bar->GetTrackingMode() == kTrackingPopups || IsPopupPosition(bar))) {
        bar->SetPopuped(m_index);
        return;
    }
    CXTPControl::OnMouseHover();
}

BOOL CXTPControlPopup::OnLButtonDblClk(CPoint point)
{
    if ((m_type != kControlPopup && m_type != kControlButtonPopup) || !m_popupBar ||
        !m_popupBar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
        return CXTPControl::OnLButtonDblClk(point);
    if (!m_popped)
        OnClick(FALSE, point);
    if (!m_popped)
        return FALSE;
    const int defaultItem = m_popupBar->GetDefaultItem(TRUE);
    if (defaultItem >= 0) {
        m_popupBar->GetControl(defaultItem)->OnExecute();
        return TRUE;
    }
    return FALSE;
}

void CXTPControlPopup::OnCustomizeDragOver(CXTPControl* dragged, CPoint, DWORD&)
{
    if (!m_popupBar || !m_popupBar->IsCustomizable() || !m_parent)
        return;
    if (dragged && dragged->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)) &&
        static_cast<CXTPControlPopup*>(dragged)->IsContainPopup(this)) {
        // A menu cannot be dropped into itself.
        m_parent->SetPopuped(-1);
        m_parent->SetSelected(-1);
        return;
    }
    // Opens the menu under the drag so that the dragged control can be dropped inside it.
    m_parent->SetPopuped(m_index);
}

BOOL CXTPControlPopup::IsEqual(CXTPControl* other) const
{
    if (!CXTPControl::IsEqual(other) || !other->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)))
        return FALSE;
    auto* popup = static_cast<CXTPControlPopup*>(other);
    // Popups are compared through their contents; if either one has no bar, the base comparison
    // alone decides.
    if (m_popupBar && popup->m_popupBar)
        return m_popupBar->GetControls()->IsEqual(popup->m_popupBar->GetControls());
    return TRUE;
}

void CXTPControlPopup::Copy(CXTPControl* source, BOOL recursive)
{
    CXTPControl::Copy(source, recursive);
    if (!source || !source->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)))
        return;
    auto* popup = static_cast<CXTPControlPopup*>(source);
    if (recursive && popup->m_popupBar) {
        // The clone comes with a reference and SetCommandBar adds its own, so the release below
        // brings the count back: 1, 2, 1.
        CXTPCommandBar* clone = popup->m_popupBar->Clone(TRUE);
        SetCommandBar(clone);
        if (clone)
            clone->InternalRelease();
    } else {
        // Both controls now share one bar, so a change to its contents shows in both.
        SetCommandBar(popup->m_popupBar);
    }
}

CXTPControl* CXTPControlPopup::Clone(BOOL recursive)
{
    return CXTPControl::Clone(recursive);
}

void CXTPControlPopup::UpdateShadow()
{
    // The type test is a range, so it relies on the popup types lying together in the enumeration.
    if (!m_parent || IsPopupPosition(m_parent) || m_type < kControlPopup ||
        m_type > kControlSplitButtonPopup || !m_popupBar ||
        !m_popupBar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
        return;
    if (static_cast<CXTPPopupBar*>(m_popupBar)->GetShowShadow())
        XTPShadowsManager()->SetControlShadow(this);
}

void CXTPControlPopup::AdjustExcludeRect(CRect& rect)
{
    CXTPPaintManager* paint = GetPaintManager();
    if (!paint || !m_parent)
        return;
    const XTPBarPosition position = m_parent->GetPosition();
    const BOOL vertical =
        position == kBarLeft || position == kBarRight || position == kBarPopup;
    paint->AdjustExcludeRect(rect, this, vertical);
}
