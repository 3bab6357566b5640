// The "Toolbar Options" popup: the expand button that opens it, the add-or-remove check list,
// the close button of a floating bar and the toolbar's reset.
#include "toolkit/commandbars/CXTPToolBar.h"

#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/ToolBarRules.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPToolBarHost.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "platform/fw/CWinApp.h"
#include "toolkit/commandbars/CXTPShortcutManager.h"
#include "toolkit/common/CXTPResourceManager.h"

#include <vector>

namespace {

// Builds the popup behind the expand button and carries out what its items do. OnSetPopup creates
// the popup, lets the host add the controls that did not fit, and may add a submenu for the check
// list. FillCustomizePopup fills such a list from the bar's present and original controls. A check
// item flips kHideCustomize on the control it refers to and lays the bar out again, while the
// reset item calls ResetToolBar, which rebuilds the bar from its original controls or its
// resource.
constexpr UINT kIdsAddOrRemove = 9300;
constexpr UINT kIdsResetConfirm = 9349;
constexpr UINT kIdsReset = 9395;
constexpr int kOptionsPopupWidth = 150;
constexpr int kExpandButtonFlags = 0x1C;
constexpr int kHideButtonFlags = 0x1A;

CString ToolBarString(UINT id)
{
    CString text;
    CXTPResourceManager::Instance()->LoadString(&text, id);
    return text;
}

}  // namespace

// The expand button.

CXTPToolBar::CXTPControlExpandButton::CXTPControlExpandButton()
{
    m_type = kControlButtonPopup;
    m_flags = kExpandButtonFlags;
}

CXTPControl* CXTPToolBar::CXTPControlExpandButton::Clone(BOOL recursive)
{
    auto* copy = new CXTPControlExpandButton;
    copy->Copy(this, recursive);
    return copy;
}

BOOL CXTPToolBar::CXTPControlExpandButton::UpdateHasHiddenControls()
{
    m_hasHiddenControls = FALSE;
    // Compares for equality, not by mask: a control that is hidden for a further reason as well
    // does not count. Without a parent the answer is FALSE.
    if (CXTPCommandBar* bar = m_parent)
        for (int i = 0; i < bar->GetControlCount(); ++i)
            if (bar->GetControl(i)->GetHideFlags() == kHideWrap)
                m_hasHiddenControls = TRUE;
    return m_hasHiddenControls;
}

void CXTPToolBar::CXTPControlExpandButton::SetRect(const CRect& rect)
{
    CXTPControlPopup::SetRect(rect);
    // The answer is cached here, when the button is placed, and Draw uses the cached value instead
    // of scanning the controls.
    UpdateHasHiddenControls();
}

CSize CXTPToolBar::CXTPControlExpandButton::GetSize(CDC*)
{
    // The button asks for no size of its own and reports the rectangle it was last given.
    return m_controlRect.Size();
}

void CXTPToolBar::CXTPControlExpandButton::Draw(CDC* dc)
{
    CXTPPaintManager* paint = GetPaintManager();
    if (!paint)
        return;
    // A local copy is passed by address, so the cached flag cannot be changed through the pointer.
    BOOL hidden = m_hasHiddenControls;
    const int kind = m_parent && m_parent->GetPosition() == kBarFloating ? 3 : 0;
    paint->DrawSpecialControl(dc, kind, this, m_parent, TRUE, &hidden);
}

BOOL CXTPToolBar::CXTPControlExpandButton::OnSetPopup(BOOL popup)
{
    m_popped = popup;
    auto* toolBar = dynamic_cast<CXTPToolBar*>(m_parent);
    if (!popup) {
        if (m_popupBar)
            m_popupBar->SetTrackingMode(kTrackingOff, TRUE);
        RedrawParent();
        return TRUE;
    }
    // Drops the previous popup, so the content is built afresh at each opening and reflects what
    // is hidden now.
    SetCommandBar(nullptr);
    CXTPCommandBars* host = m_parent ? m_parent->GetCommandBars() : nullptr;
    CXTPPopupBar* options = nullptr;
    if (CWnd* site = m_parent ? m_parent->GetSite() : nullptr; site && site->GetSafeHwnd()) {
        XTP_COMMANDBAR_CREATE create{};
        create.bExpandBar = 1;
        // The site may supply its own popup. It is used only if the message returns nonzero and
        // the bar is a CXTPPopupBar; otherwise a default one is created.
        if (site->SendMessage(UWM_TOOLBAR_CREATING, 0, (LPARAM)&create) != 0)
            if (auto* supplied = dynamic_cast<CXTPPopupBar*>(create.pCommandBar)) {
                options = supplied;
                // Gives a supplied popup the extra reference that the common InternalRelease below
                // takes back.
                options->InternalAddRef();
            }
    }
    if (!options)
        options = CXTPPopupBar::CreatePopupBar(host);
    SetCommandBar(options);
    options->InternalRelease();  // the control holds it now
    if (!options->IsDialogBar())
        options->SetCustomizable(FALSE);
    if (toolBar)
        XTPHostGetHiddenControls(host, toolBar, options);
    if (XTPHostShowExpandButtonAlways(host) || XTPHostHandlesCustomize(host)) {
        CXTPControls* controls = options->GetControls();
        // Read before the entry is added, since the count would be at least 1 afterwards. The
        // separator thus appears only if hidden controls precede the entry.
        const BOOL group = controls->GetCount() > 0;
        CXTPControl* entry = controls->Add(kControlPopup, 0);
        if (entry) {
            entry->SetCaption(ToolBarString(kIdsAddOrRemove));
            entry->SetBeginGroup(group);
            if (toolBar)
                XTPHostAddCustomizeButtons(host, toolBar, entry->GetCommandBar());
        }
    } else {
        options->SetMRUWidth(kOptionsPopupWidth);
    }
    // If the popup does not open, the flag set at the start is taken back, so the button does not
    // count as open.
    if (!options->Popup(this, FALSE))
        m_popped = FALSE;
    RedrawParent();
    return TRUE;
}

// Check items of the add-or-remove list and the reset item.

CXTPToolBar::CXTPControlButtonCustomize::~CXTPControlButtonCustomize()
{
    SetTarget(nullptr);
}

void CXTPToolBar::CXTPControlButtonCustomize::SetTarget(CXTPControl* target)
{
    // The new target is referenced before the old one is released, so setting the same target
    // again cannot drop its last reference. Null just clears the target, as the destructor does.
    if (target)
        target->InternalAddRef();
    if (m_target)
        m_target->InternalRelease();
    m_target = target;
}

CSize CXTPToolBar::CXTPControlButtonCustomize::GetSize(CDC* dc)
{
    CXTPPaintManager* paint = GetPaintManager();
    // The same paint routine measures with FALSE here and draws with TRUE in Draw, which keeps
    // size and picture in step.
    return paint ? paint->DrawSpecialControl(dc, 4, this, m_parent, FALSE, nullptr) : CSize(0, 0);
}

void CXTPToolBar::CXTPControlButtonCustomize::Draw(CDC* dc)
{
    if (CXTPPaintManager* paint = GetPaintManager())
        paint->DrawSpecialControl(dc, 4, this, m_parent, TRUE, nullptr);
}

void CXTPToolBar::CXTPControlButtonCustomize::Copy(CXTPControl* source, BOOL recursive)
{
    CXTPControlButton::Copy(source, recursive);
    if (auto* from = dynamic_cast<CXTPControlButtonCustomize*>(source)) {
        // Through SetTarget the copy takes a reference of its own; the bar pointer is copied
        // without one.
        SetTarget(from->m_target);
        m_barToReset = from->m_barToReset;
    }
}

CXTPControl* CXTPToolBar::CXTPControlButtonCustomize::Clone(BOOL recursive)
{
    // Creating this class, not its base, lets the Copy override carry over the target and the bar.
    auto* copy = new CXTPControlButtonCustomize;
    copy->Copy(this, recursive);
    return copy;
}

void CXTPToolBar::CXTPControlButtonCustomize::OnExecute()
{
    CXTPCommandBar* popup = m_parent;
    XTPHostSetCustomized(popup ? popup->GetCommandBars() : nullptr);
    if (m_target) {
        // Flips just the customize bit and leaves the others alone: a control with kHideWrap gets
        // both bits and its item becomes unchecked, and a second click restores kHideWrap alone.
        m_target->SetHideFlags(m_target->GetHideFlags() ^ kHideCustomize);
        const BOOL checked = !(m_target->GetHideFlags() & kHideCustomize);
        if (checked != m_checked) {
            m_checked = checked;
            RedrawParent();
        }
        // The bar has gained or lost a control and needs a new layout; the popup follows so that
        // it fits too.
        if (CXTPCommandBar* bar = m_target->GetParent())
            bar->OnRecalcLayout();
        if (popup)
            popup->OnRecalcLayout();
        return;
    }
    if (m_barToReset) {
        // Tracking is ended first, because ResetToolBar asks for confirmation in a message box.
        XTPMouseManager()->SendTrackLost();
        m_barToReset->ResetToolBar();
    }
}

// The close button of a floating bar.

CXTPToolBar::CXTPControlButtonHide::CXTPControlButtonHide()
{
    m_flags = kHideButtonFlags;
}

CSize CXTPToolBar::CXTPControlButtonHide::GetSize(CDC*)
{
    return m_controlRect.Size();
}

void CXTPToolBar::CXTPControlButtonHide::Draw(CDC* dc)
{
    if (CXTPPaintManager* paint = GetPaintManager())
        paint->DrawSpecialControl(dc, 2, this, m_parent, TRUE, nullptr);
}

void CXTPToolBar::CXTPControlButtonHide::OnExecute()
{
    // The bar is hidden, not destroyed, so it can be shown again later.
    if (m_parent)
        m_parent->SetVisible(FALSE);
}

CXTPControl* CXTPToolBar::CXTPControlButtonHide::Clone(BOOL recursive)
{
    auto* copy = new CXTPControlButtonHide;
    copy->Copy(this, recursive);
    return copy;
}

// The toolbar's side.

void CXTPToolBar::AddHiddenControlsTo(CXTPCommandBar* popup)
{
    CXTPControls* target = popup->GetControls();
    for (int i = 0; i < m_controls->GetCount(); ++i) {
        CXTPControl* control = m_controls->GetAt(i);
        if (control->GetHideFlags() != kHideWrap)
            continue;
        if (CXTPControl* copy = target->AddCopy(control)) {
            // The copy comes from a hidden control; without clearing the flags it could be hidden
            // in the popup as well. The original stays on the bar unchanged.
            copy->SetHideFlags(0);
            copy->SetBeginGroup(FALSE);
        }
    }
}

void CXTPToolBar::FillCustomizePopup(CXTPCommandBar* popup)
{
    if (!popup)
        return;
    CXTPControls* original = m_controls->GetOriginalControls();
    // Reduces a control to the plain values the merge works on, marking the expand and close
    // buttons as special.
    auto describe = [](CXTPControl* control) {
        XTPCustomizeControl c;
        c.id = control->GetID();
        c.type = control->GetType();
        c.hideFlags = control->GetHideFlags();
        c.special = control->GetID() == (int)XTP_ID_TOOLBAR_EXPAND ||
                    control->GetID() == (int)XTP_ID_TOOLBAR_HIDE;
        return c;
    };
    std::vector<XTPCustomizeControl> barList, originalList;
    std::vector<CXTPControl*> barControls;
    for (int i = 0; i < m_controls->GetCount(); ++i) {
        // Both lists are filled in step, so a slot's barIndex also finds its control in
        // barControls after the bar's own indexes have shifted.
        barControls.push_back(m_controls->GetAt(i));
        barList.push_back(describe(m_controls->GetAt(i)));
    }
    if (original)
        for (int i = 0; i < original->GetCount(); ++i)
            originalList.push_back(describe(original->GetAt(i)));
    const std::vector<XTPCustomizeSlot> slots = XTPMergeCustomizeList(barList, originalList);

    // The bar keeps its controls alive while they move about.
    for (CXTPControl* control : barControls)
        control->InternalAddRef();
    // Runs backwards so that a removal does not shift the indexes still to be visited. The
    // references taken above keep the removed controls usable as targets.
    for (int i = m_controls->GetCount() - 1; i >= 0; --i) {
        if (m_controls->GetAt(i)->GetHideFlags() & kHideCustomize) {
            m_controls->RemoveAt(i);
            if (m_selected >= 0)
                --m_selected;
            if (m_popuped >= 0)
                --m_popuped;
        }
    }
    CXTPControls* items = popup->GetControls();
    for (int j = 0; j < (int)slots.size(); ++j) {
        const XTPCustomizeSlot& slot = slots[(size_t)j];
        CXTPControl* target = nullptr;
        if (slot.barIndex >= 0) {
            target = barControls[(size_t)slot.barIndex];
        } else {
            // An original control that the merge does not find on the bar is copied back in at the
            // slot's position.
            target = m_controls->AddCopy(original->GetAt(slot.originalIndex), j);
            if (!target)
                continue;
            // The copy starts out hidden, so the bar looks unchanged until the user checks its
            // item.
            target->SetHideFlags(target->GetHideFlags() | kHideCustomize);
            if (m_selected >= 0)
                ++m_selected;
            if (m_popuped >= 0)
                ++m_popuped;
        }
        // Such a slot has had its control put in place above but gets no line in the list.
        if (!slot.item)
            continue;
        auto* item = new CXTPControlButtonCustomize;
        items->AddControl(item, target->GetID());
        item->SetCaption(target->GetCaption());
        const int type = target->GetType();
        // The comparison relies on the button types lying next to each other in the enumeration,
        // from kControlButton to kControlSplitButtonPopup.
        if (type >= kControlButton && type <= kControlSplitButtonPopup)
            item->SetCustomIconId(target->GetIconId());
        else
            item->SetIconId(target->GetIconId());
        CString shortcut;
        if (CXTPShortcutManager::Instance()->FindDefaultAccelerator(target->GetID(), shortcut,
                                                         GetCommandBars()))
            item->SetShortcutText(shortcut);
        item->SetEnabled(slot.enabled);
        item->SetChecked(slot.checked);
        // The item's own reference keeps the target alive even if it is later taken off the bar.
        item->SetTarget(target);
        item->SetFlags(item->GetFlags() | kFlagNoUpdate);
    }
    // Balances the references taken before the removals; it has to wait until the slots are done
    // with barControls.
    for (CXTPControl* control : barControls)
        control->InternalRelease();
    // Reset is offered for a built-in bar that is not torn off and has an original list to return
    // to.
    if (original && m_builtIn && !m_tearOff) {
        auto* reset = new CXTPControlButtonCustomize;
        items->AddControl(reset, 0);
        reset->SetCaption(ToolBarString(kIdsReset));
        reset->SetBeginGroup(TRUE);
        reset->SetTwoColumn(1);
        reset->SetBarToReset(this);
        reset->SetFlags(reset->GetFlags() | kFlagNoUpdate);
    }
    // Controls were removed and inserted above, so the stored indexes are renumbered at the end.
    m_controls->RefreshIndexes();
}

void CXTPToolBar::ResetToolBar()
{
    // A bar that is not built in, has no id or may not be customized is left as it is, without
    // asking.
    if (!m_builtIn || m_barId == 0 || !IsCustomizable())
        return;
    CString text = ToolBarString(kIdsResetConfirm);
    text.Replace("%s", m_title);
    if (AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    if (CXTPControls* original = m_controls->GetOriginalControls()) {
        // Holds the original list while the collection that refers to it is emptied, since it is
        // read right afterwards.
        original->InternalAddRef();
        m_controls->RemoveAll();
        // Temporary controls, such as the expand and close buttons, are skipped because
        // GetSpecialControl creates them on demand.
        for (int i = 0; i < original->GetCount(); ++i)
            if (!original->GetAt(i)->IsTemporary())
                m_controls->AddCopy(original->GetAt(i));
        original->InternalRelease();
    } else {
        // Without an original list the bar is loaded again from the resource with its own id;
        // FALSE leaves the icons out of the load.
        LoadToolBar(m_barId, FALSE);
    }
    // The new controls get their command state before the layout is worked out.
    OnUpdateCmdUI();
    OnRecalcLayout();
}
