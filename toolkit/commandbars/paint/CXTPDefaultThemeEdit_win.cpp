// The classic look's edit and combo-box controls: the label, the sunken field and the drop
// button.
#include "toolkit/commandbars/paint/CXTPDefaultTheme.h"

#include "toolkit/commandbars/paint/PaintManagerInternal.h"
#include "toolkit/common/XTPDCGuards.h"

#include <algorithm>

// Takes a null bar as having 16-pixel icons. Both the measured size and the label position in a
// popup depend on this width, so a change here moves both.
int CXTPDefaultTheme::GetEditColumnWidth(CXTPCommandBar* bar) const
{
    const int iconWidth = bar ? bar->GetIconSize().cx : 16;
    return std::max(m_controlHeight, iconWidth + 4);
}

CSize CXTPDefaultTheme::MeasureEditControl(CDC* dc, CXTPControl* control,
                                           IXTPEditPaintSource* edit)
{
    return MeasureEditField(dc, control, edit, GetEditColumnWidth(control->GetParent()) + 9);
}

// Paints the parts that edit and combo boxes share and returns the field, from which
// DrawControlComboBox cuts its drop button.
CRect CXTPDefaultTheme::DrawEditLabel(CDC* dc, CXTPControl* control, IXTPEditPaintSource* edit)
{
    CXTPCommandBar* bar = control->GetParent();
    const BOOL popup = XTPBarTypeOf(bar) == kBarTypePopup;
    const CRect rc = control->GetRect();
    const BOOL enabled = control->GetEnabled();
    // In a popup the label is drawn even if the control asks for none, and it starts past the icon
    // column to line up with the menu captions.
    if (popup || edit->GetShowLabel()) {
        CXTPFontDC font(dc, &m_fontIcon);
        dc->SetTextColor(GetColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        dc->SetBkMode(TRANSPARENT);
        const int left = popup ? rc.left + GetEditColumnWidth(bar) + 4 : rc.left + 2;
        DrawMenuText(dc, control->GetCaption(),
                     CRect(left, rc.top, rc.left + edit->GetLabelWidth(), rc.bottom), 0, TRUE,
                     control->GetSelected(), enabled);
    }
    // The field starts one pixel past the label width: a left edge of 10 and a label width of 50
    // put it at 61.
    CRect field(rc.left + edit->GetLabelWidth() + 1, rc.top, rc.right, rc.bottom);
    // The fill comes before the frame, since both cover the same rectangle. A disabled field is
    // not filled, so the bar's background shows through.
    if (enabled)
        dc->FillSolidRect(field, GetColor(COLOR_WINDOW));
    DrawControlFrame(dc, field, enabled, control->GetSelected());
    return field;
}

CSize CXTPDefaultTheme::DrawControlEdit(CDC* dc, CXTPControl* control, BOOL draw)
{
    // A control without this interface measures as empty and paints nothing.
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
    // The text goes first so that the button is painted over anything reaching into its area.
    DrawEditText(dc, edit, field, button);
    DrawComboDropButton(dc, button, control->GetEnabled(), control->GetSelected(),
                        edit->GetDroppedState());
    return CSize(0, 0);
}
