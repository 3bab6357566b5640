// The classic look's edit and combo-box controls: the label, the sunken field and the drop
// button.
#include "CXTPDefaultTheme.h"

#include "PaintManagerInternal.h"
#include "toolkit/common/XTPDCGuards.h"

#include <algorithm>

namespace {

constexpr UINT kClassicEditTextFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;  // 0x824

}  // namespace

int CXTPDefaultTheme::GetEditColumnWidth(CXTPCommandBar* bar) const
{
    const int iconWidth = bar ? bar->GetIconSize().cx : 16;
    return std::max(m_controlHeight, iconWidth + 4);
}

CSize CXTPDefaultTheme::MeasureEditControl(CDC* dc, CXTPControl* control,
                                           IXTPEditPaintSource* edit)
{
    CXTPCommandBar* bar = control->GetParent();
    const BOOL popup = XTPBarTypeOf(bar) == kBarTypePopup;
    CXTPFontDC font(dc, &m_fontIcon);
    const int h = dc->GetTextExtent(" ", 1).cy;
    const CString caption = StripMnemonics(control->GetCaption());
    const int captionWidth = dc->GetTextExtent(caption, caption.GetLength()).cx;
    const int label = popup ? captionWidth + GetEditColumnWidth(bar) + 9
                            : edit->GetShowLabel() ? captionWidth + 5 : 0;
    if (label != edit->GetLabelWidth())
        edit->SetLabelWidth(label);
    if (control->GetType() == kControlComboBox)
        edit->SetDropButtonWidth(h + 2);
    return CSize(edit->GetWidth() + (popup ? label : 0), h + 8);
}

CRect CXTPDefaultTheme::DrawEditLabel(CDC* dc, CXTPControl* control, IXTPEditPaintSource* edit)
{
    CXTPCommandBar* bar = control->GetParent();
    const BOOL popup = XTPBarTypeOf(bar) == kBarTypePopup;
    const CRect rc = control->GetRect();
    const BOOL enabled = control->GetEnabled();
    if (popup || edit->GetShowLabel()) {
        CXTPFontDC font(dc, &m_fontIcon);
        dc->SetTextColor(GetColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        dc->SetBkMode(TRANSPARENT);
        const int left = popup ? rc.left + GetEditColumnWidth(bar) + 4 : rc.left + 2;
        DrawMenuText(dc, control->GetCaption(),
                     CRect(left, rc.top, rc.left + edit->GetLabelWidth(), rc.bottom), 0, TRUE,
                     control->GetSelected(), enabled);
    }
    CRect field(rc.left + edit->GetLabelWidth() + 1, rc.top, rc.right, rc.bottom);
    if (enabled)
        dc->FillSolidRect(field, GetColor(COLOR_WINDOW));
    DrawControlFrame(dc, field, enabled, control->GetSelected());
    return field;
}

CSize CXTPDefaultTheme::DrawControlEdit(CDC* dc, CXTPControl* control, BOOL draw)
{
    auto* edit = dynamic_cast<IXTPEditPaintSource*>(control);
    if (!edit)
        return CSize(0, 0);
    if (!draw)
        return MeasureEditControl(dc, control, edit);
    DrawEditLabel(dc, control, edit);
    return CSize(0, 0);
}

CSize CXTPDefaultTheme::DrawControlComboBox(CDC* dc, CXTPControl* control, BOOL draw)
{
    auto* edit = dynamic_cast<IXTPEditPaintSource*>(control);
    if (!edit)
        return CSize(0, 0);
    if (!draw)
        return MeasureEditControl(dc, control, edit);
    const CRect field = DrawEditLabel(dc, control, edit);
    const CRect button(field.right - edit->GetDropButtonWidth(), field.top, field.right,
                       field.bottom);
    if (!edit->GetEditWindow()) {
        CXTPFontDC font(dc, &m_fontIcon);
        dc->SetTextColor(GetColor(COLOR_WINDOWTEXT));
        dc->SetBkMode(TRANSPARENT);
        CRect text(field.left + 3, field.top, button.left, field.bottom);
        dc->DrawText(edit->GetEditText(), &text, kClassicEditTextFormat);
    }
    DrawComboDropButton(dc, button, control->GetEnabled(), control->GetSelected(),
                        edit->GetDroppedState());
    return CSize(0, 0);
}
