// The dialog bar's caption: its text, and a drop-down that opens the caption popup bar below
// it when that popup has controls.
#include "toolkit/commandbars/CXTPDialogBar.h"

#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/XTPCustomizeRules.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/XTPDCGuards.h"

namespace {

// Draws a dialog bar's caption and opens the popup bar beneath it. HasDropDown is the common
// switch: it decides whether the caption reacts to a popup request and whether it is painted as a
// button with an arrow or as plain text. When the popup opens, the base class shows it first, and
// the window is then moved to the caption's lower-left corner. The caption's close button is
// painted here as well.
constexpr int kCaptionControlFlags = 0x1E;
constexpr int kCaptionTextColour = 18;

}  // namespace

CXTPDialogBar::CXTPControlCaptionPopup::CXTPControlCaptionPopup()
{
    m_id = (int)XTP_ID_DIALOGBAR_CAPTION;
    m_type = kControlPopup;
    m_flags = kCaptionControlFlags;
    // CXTPControls skips temporary controls when it duplicates or compares, so the caption is left
    // out of both.
    m_temporary = TRUE;
}

BOOL CXTPDialogBar::CXTPControlCaptionPopup::HasDropDown() const
{
    // The cast gives null for a missing parent or another kind of bar, and the caption then counts
    // as plain text.
    auto* bar = dynamic_cast<CXTPDialogBar*>(m_parent);
    return bar && bar->m_captionPopup && m_popupBar && m_popupBar->GetControlCount() > 0;
}

BOOL CXTPDialogBar::CXTPControlCaptionPopup::OnSetPopup(BOOL popup)
{
    if (!HasDropDown()) {
        // Without a drop-down the request is reported as handled but opens nothing, and the popped
        // state is cleared so that the caption is not left marked as open.
        m_popped = FALSE;
        return TRUE;
    }
    return CXTPControlPopup::OnSetPopup(popup);
}

void CXTPDialogBar::CXTPControlCaptionPopup::AdjustExcludeRect(CRect& rect)
{
    // Below the caption whatever edge the bar lies on.
    if (CXTPPaintManager* paint = GetPaintManager())
        paint->AdjustExcludeRect(rect, this, FALSE);
}

void CXTPDialogBar::CXTPControlCaptionPopup::Draw(CDC* dc)
{
    CXTPPaintManager* paint = GetPaintManager();
    if (!paint)
        return;
    const BOOL dropDown = HasDropDown();
    CXTPFontDC font(dc, paint->GetCommandBarFont(m_parent, FALSE));
    dc->SetBkMode(TRANSPARENT);
    // A caption without a bar is drawn as if on a normal floating one.
    const XTPBarPosition position = m_parent ? m_parent->GetPosition() : kBarFloating;
    const XTPBarType type = m_parent ? m_parent->GetType() : kBarTypeNormal;
    if (dropDown)
        paint->DrawControlState(dc, GetRect(), m_enabled, GetSelected(), m_pressed, m_checked,
                                m_popped, position, type);
    else
        dc->SetTextColor(GetXtremeColor(kCaptionTextColour));
    const DialogBarCaptionParts parts = DialogBarCaptionLayout(GetRect(), dropDown);
    CRect text = parts.text;
    dc->DrawText(GetCaption(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The arrow takes the colour now set in the device context, so it matches the text just drawn.
    if (parts.arrow)
        paint->Triangle(dc, parts.arrowPoints[0], parts.arrowPoints[1], parts.arrowPoints[2],
                        ::GetTextColor(dc->GetSafeHdc()));
}

CXTPControl* CXTPDialogBar::CXTPControlCaptionPopup::Clone(BOOL recursive)
{
    auto* copy = new CXTPControlCaptionPopup;
    copy->Copy(this, recursive);
    return copy;
}

CXTPDialogBar::CXTPCaptionPopupBar::CXTPCaptionPopupBar()
{
    m_direction = kPopupDown;
}

void CXTPDialogBar::CXTPCaptionPopupBar::UpdateDirection()
{
    // The base runs first because its choice is replaced: the popup goes down from the lower-left
    // corner of the excluded rectangle. For left 10 and bottom 40 the origin is (10, 40).
    CXTPPopupBar::UpdateDirection();
    m_direction = kPopupDown;
    m_popupOrigin = CPoint(m_exclude.left, m_exclude.bottom);
}

BOOL CXTPDialogBar::CXTPCaptionPopupBar::Popup(CXTPControlPopup* control, BOOL keyboard)
{
    // If the base refuses to open, nothing is moved and no shadow is cast.
    if (!CXTPPopupBar::Popup(control, keyboard))
        return FALSE;
    // Hung from the caption's lower-left corner.
    if (control && control->GetParent() && control->GetParent()->GetSafeHwnd() && GetSafeHwnd()) {
        CPoint corner(control->GetRect().left, control->GetRect().bottom);
        // The control's rectangle is in client coordinates of its bar, while a popup window is
        // placed on the screen.
        control->GetParent()->ClientToScreen(&corner);
        // The flags keep size and stacking order, so the zero sizes and the null window are
        // ignored, and the popup is not activated by the move.
        SetWindowPos(nullptr, corner.x, corner.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_direction = kPopupLeft | kPopupDown;
        // Cast only after the move, when the window is at its final place.
        CastShadow();
    }
    return TRUE;
}

void CXTPDialogBar::CXTPControlButtonHide::Draw(CDC* dc)
{
    if (CXTPPaintManager* paint = GetPaintManager())
        paint->DrawControlEntry(dc, this);
    // Drawn after the background, which would otherwise cover it. In the Marlett font "r" is the
    // close cross.
    XTPDrawMarlettGlyph(dc, m_controlRect, "r");
}

// Creates this class rather than the toolbar's button of the same name, so a copy keeps the
// drawing above.
CXTPControl* CXTPDialogBar::CXTPControlButtonHide::Clone(BOOL recursive)
{
    auto* copy = new CXTPControlButtonHide;
    copy->Copy(this, recursive);
    return copy;
}
