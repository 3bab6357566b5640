// Popups that hide rarely used commands behind an expand button and show them on demand.
#include "toolkit/commandbars/CXTPPopupBarExpand.h"

#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPCustomizeInternal.h"
#include "toolkit/commandbars/XTPCustomizeRules.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CGdiObject.h"
#include "toolkit/common/XTPDCGuards.h"

#include <vector>

namespace {

// Hides a popup's rarely used controls behind a button and brings them back on demand.
// UpdateExpandingState collects the state of the controls, lets UpdateExpandingItems decide,
// writes the result back and adds or hides the button. A click or hover on the button, or the Down
// key, leads to ExpandBar, which works only while the button is shown and the popup is not yet
// expanded. Both sides share m_expanded and m_expandButtonShown.
constexpr int kExpandButtonFlags = 0x1A;

BOOL XTPIsExpandButton(CXTPControl* control)
{
    // The id alone is not enough, as another control could carry the same number; the class
    // settles it.
    return control->GetID() == CXTPPopupBar::kIdExpandButton &&
           control->IsKindOf(&CXTPPopupBar::CXTPControlExpandButton::classCXTPControlExpandButton);
}

}  // namespace

// A nested class: the run-time class is spelled out.
CRuntimeClass CXTPPopupBar::CXTPControlExpandButton::classCXTPControlExpandButton = {
    "CXTPPopupBar::CXTPControlExpandButton", sizeof(CXTPPopupBar::CXTPControlExpandButton),
    0xFFFF, &CXTPPopupBar::CXTPControlExpandButton::CreateObject,
    RUNTIME_CLASS(CXTPControlButton), nullptr};

CRuntimeClass* CXTPPopupBar::CXTPControlExpandButton::GetRuntimeClass() const
{
    return &classCXTPControlExpandButton;
}

CObject* CXTPPopupBar::CXTPControlExpandButton::CreateObject()
{
    return new CXTPControlExpandButton;
}

CXTPPopupBar::CXTPControlExpandButton::CXTPControlExpandButton()
{
    // XTPIsExpandButton finds the button again by this id, so the popup needs no pointer to it.
    m_id = kIdExpandButton;
    m_type = kControlButton;
    m_flags = kExpandButtonFlags;
    m_temporary = TRUE;
}

void CXTPPopupBar::CXTPControlExpandButton::OnExecute()
{
    if (auto* popup = dynamic_cast<CXTPPopupBar*>(m_parent))
        popup->ExpandBar();
}

void CXTPPopupBar::CXTPControlExpandButton::OnMouseHover()
{
    // Hovering takes the same path as a click. A second call does no harm, because ExpandBar
    // returns once the popup is expanded.
    if (XTPGetExpandOptions(m_parent).showFullAfterDelay)
        OnExecute();
}

CSize CXTPPopupBar::CXTPControlExpandButton::GetSize(CDC* dc)
{
    CXTPPaintManager* paint = GetPaintManager();
    // The same paint routine measures with FALSE and draws with TRUE in Draw, which keeps size and
    // picture in step.
    return paint ? paint->DrawSpecialControl(dc, xtpButtonExpandMenu, this, m_parent, FALSE,
                                             nullptr)
                 : CSize(0, 0);
}

void CXTPPopupBar::CXTPControlExpandButton::Draw(CDC* dc)
{
    if (CXTPPaintManager* paint = GetPaintManager())
        paint->DrawSpecialControl(dc, xtpButtonExpandMenu, this, m_parent, TRUE, nullptr);
}

void CXTPPopupBar::UpdateExpandingState()
{
    const XTPExpandOptions options = XTPGetExpandOptions(this);
    if (!options.hasHost)
        return;
    // Item i stands for control i up to the end of the write-back loop, so no control may be added
    // or removed before then.
    std::vector<ExpandingItem> items(GetControlCount());
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* control = GetControl(i);
        items[i].hideFlags = control->GetHideFlags();
        items[i].expandButton = XTPIsExpandButton(control);
        // The button itself is never tested for rare use, or it could be hidden along with the
        // commands it reveals.
        if (!options.alwaysShowFullMenus && !items[i].expandButton)
            items[i].usageHidden = XTPIsControlHidden(this, control);
    }
    const ExpandingResult result =
        UpdateExpandingItems(items, options.alwaysShowFullMenus, m_expanded);
    m_expanded = result.expanded;
    m_expandButtonShown = result.expandButtonShown;
    CXTPControl* button = nullptr;
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* control = GetControl(i);
        control->SetHiddenByUsage(items[i].usageHidden);
        if (items[i].expandButton)
            button = control;
        else if (!options.alwaysShowFullMenus && control->GetHideFlags() != items[i].hideFlags)
            control->SetHideFlags(items[i].hideFlags);
    }
    // Created only when first needed and after the loop, so the indexes above still match. Later
    // passes find the existing button and reuse it.
    if (!button && m_expandButtonShown)
        button = m_controls->AddControl(new CXTPControlExpandButton, kIdExpandButton, CString(),
                                        -1, TRUE);
    if (button) {
        // Only the kHideGeneric bit changes; other reasons for hiding the button are kept.
        const int flags = m_expandButtonShown ? button->GetHideFlags() & ~kHideGeneric
                                              : button->GetHideFlags() | kHideGeneric;
        if (flags != button->GetHideFlags())
            button->SetHideFlags(flags);
    }
}

void CXTPPopupBar::ExpandBar()
{
    if (m_expanded || !m_expandButtonShown)
        return;
    m_animateExpansion = TRUE;
    m_expanded = TRUE;
    // An open submenu and the selection are dropped before the layout moves the items they refer
    // to.
    SetPopuped(-1);
    SetSelected(-1);
    // A popup that is not on screen only changes state; there is nothing to place, animate or
    // repaint.
    if (GetSafeHwnd() && m_tracking != kTrackingOff) {
        UpdateDirection();
        // The direction is worked out first, then the new size is placed.
        AdjustPosition(CalcDynamicLayout(0, 0));
        const int type = GetAnimationType();
        CXTPPaintManager* paint = GetPaintManager();
        // Kinds 2 to 4 are animated; kAnimateNone, 5, goes straight to the repaint below.
        if (paint && type >= kAnimateSlide && type <= kAnimateFade) {
            CRect client;
            GetClientRect(&client);
            CClientDC target(this);
            CDC source;
            CBitmap image;
            if (source.CreateCompatibleDC(&target) &&
                image.CreateCompatibleBitmap(target, client.Width(), client.Height())) {
                // Declared last, so it is destroyed first and the bitmap is out of the DC before
                // either is deleted.
                ScopedSelect select(source, image);
                DrawCommandBar(&source);
                paint->AnimateExpanding(this, &target, &source);
            }
        }
        XTPMenuSoundPlayer()->Play(xtpSoundMenuPopup);
        CastShadow();
        Invalidate(FALSE);
    }
    m_animateExpansion = FALSE;
    // Later popups of this tracking open expanded; the button's release chooses nothing.
    XTPMouseManager()->SetExpandedPeriod(TRUE);
    // The mouse hook swallows one left button release and clears the flag. After expanding by key
    // no release may follow, and then the next left press clears it.
    XTPMouseManager()->SetIgnoreNextButtonUp(TRUE);
}

int CXTPPopupBar::OnHookKeyDown(UINT key)
{
    if (key == VK_DOWN && m_expandButtonShown && !m_expanded && !IsCustomizeMode()) {
        // A negative value means the key is down: Ctrl+Down expands at once, wherever the
        // selection is.
        if (::GetKeyState(VK_CONTROL) < 0) {
            ExpandBar();
        } else {
            const int next = m_controls->GetNext(m_selected, 1);
            // Plain Down expands only when the selection would wrap. From 4 with next 0 it does,
            // from 2 with next 3 it does not; a single item whose next is itself counts as a wrap.
            if (m_selected >= 0 && next != -1 && next <= m_selected)
                ExpandBar();
        }
    }
    // The key still goes on after expanding, and the base class then starts from the selection
    // that ExpandBar cleared.
    return CXTPCommandBar::OnHookKeyDown(key);
}
