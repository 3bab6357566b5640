// The flat look's edit and combo-box controls: the label, the field and the drop button.
#include "toolkit/commandbars/paint/CXTPOfficeTheme.h"

#include "toolkit/commandbars/paint/PaintManagerInternal.h"
#include "toolkit/common/XTPDCGuards.h"

namespace {

constexpr UINT kEditLabelFormat = DT_SINGLELINE | DT_VCENTER;  // 0x24

}  // namespace

// In a popup the label width has to cover the icon column as well as the caption. DrawEditLabel
// starts the text 7 pixels after that column, so 5 of the 12 added here remain as a gap before the
// field.
CSize CXTPOfficeTheme::MeasureEditControl(CDC* dc, CXTPControl* control,
                                          IXTPEditPaintSource* edit)
{
    return MeasureEditField(dc, control, edit, GetIconColumnWidth(control->GetParent()) + 12);
}

// Paints the label and returns the rest of the control as the field. It relies on the label width
// that measuring stored in the control, so measuring has to come before drawing.
CRect CXTPOfficeTheme::DrawEditLabel(CDC* dc, CXTPControl* control, IXTPEditPaintSource* edit)
{
    CXTPCommandBar* bar = control->GetParent();
    const BOOL popup = XTPBarTypeOf(bar) == kBarTypePopup;
    const CRect rc = control->GetRect();
    const BOOL enabled = control->GetEnabled();
    const int selected = control->GetSelected();
    if (popup || edit->GetShowLabel()) {
        CXTPFontDC font(dc, &m_fontIcon);
        int colour = enabled ? 46 : 40;
        int left = rc.left + 2;
        if (popup) {
            // In a popup the selection face spans the whole row, so it is painted before the label
            // and before the callers paint their field over it.
            if (selected)
                DrawRectangle(dc, rc, selected, 0, enabled, FALSE, FALSE, FALSE, kBarPopup);
            colour = !enabled ? 35 : selected ? 45 : 44;
            // Column + 7 here equals the column + 8 of DrawControlPopupParent, whose column is one
            // pixel narrower, so labels line up with the captions of ordinary rows.
            left = rc.left + GetIconColumnWidth(bar) + 7;
        }
        dc->SetTextColor(GetColor(colour));
        dc->SetBkMode(TRANSPARENT);
        CRect text(left, rc.top, rc.left + edit->GetLabelWidth(), rc.bottom);
        dc->DrawText(control->GetCaption(), &text, kEditLabelFormat);
    }
    return CRect(rc.left + edit->GetLabelWidth(), rc.top, rc.right, rc.bottom);
}

CSize CXTPOfficeTheme::DrawControlEdit(CDC* dc, CXTPControl* control, BOOL draw)
{
    // The cast goes from the control to a separate interface; a control that does not implement it
    // gets a zero size and no drawing.
    auto* edit = dynamic_cast<IXTPEditPaintSource*>(control);
    if (!edit)
        return CSize(0, 0);
    if (!draw)
        return MeasureEditControl(dc, control, edit);
    const CRect field = DrawEditLabel(dc, control, edit);
    const int selected = control->GetSelected();
    // A disabled field still takes frame 32 when the keyboard selected it, so keyboard users can
    // see where they are; selection by other means leaves frame 40.
    if (!control->GetEnabled()) {
        DrawFramedRect(dc, field, selected == kSelectedByKeyboard ? 32 : 40, COLOR_3DFACE);
        return CSize(0, 0);
    }
    CRect inner = field;
    inner.DeflateRect(1, 1);
    // The fill stops one pixel inside the field. On a toolbar an unselected edit gets no frame, so
    // that outer pixel keeps the bar's background.
    dc->FillSolidRect(inner, GetColor(COLOR_WINDOW));
    if (selected)
        DrawFramedRect(dc, field, 32, COLOR_WINDOW);
    else if (XTPBarTypeOf(control->GetParent()) == kBarTypePopup)
        Draw3dRect(dc, field, 53, 53);
    return CSize(0, 0);
}

CSize CXTPOfficeTheme::DrawControlComboBox(CDC* dc, CXTPControl* control, BOOL draw)
{
    auto* edit = dynamic_cast<IXTPEditPaintSource*>(control);
    if (!edit)
        return CSize(0, 0);
    if (!draw)
        return MeasureEditControl(dc, control, edit);
    const CRect field = DrawEditLabel(dc, control, edit);
    // The button is the right end of the field, not an addition to it: a field ending at 120 with
    // a 14-pixel button has it from 106 to 120.
    const CRect button(field.right - edit->GetDropButtonWidth(), field.top, field.right,
                       field.bottom);
    const BOOL enabled = control->GetEnabled(), dropped = edit->GetDroppedState();
    const int selected = control->GetSelected();
    if (!enabled) {
        DrawFramedRect(dc, field, selected == kSelectedByKeyboard ? 32 : 40, COLOR_3DFACE);
    } else {
        CRect inner = field;
        inner.DeflateRect(1, 1);
        DrawFramedRect(dc, inner, COLOR_WINDOW, COLOR_WINDOW);
        CRect small = button;
        small.DeflateRect(1, 1);
        // The field is painted before the button because its fill covers the button's area as
        // well.
        if (selected) {
            DrawFramedRect(dc, field, 32, COLOR_WINDOW);
            DrawFramedRect(dc, button, 32, dropped ? 33 : 31);
        } else if (XTPBarTypeOf(control->GetParent()) == kBarTypePopup) {
            Draw3dRect(dc, field, 53, 53);
            DrawFramedRect(dc, small, COLOR_WINDOW, 53);
        } else {
            Draw3dRect(dc, small, COLOR_WINDOW, COLOR_WINDOW);
        }
    }
    // Text and glyph come last, since the fills above would erase them. For the glyph, disabled
    // outranks dropped and dropped outranks selected.
    DrawEditText(dc, edit, field, button);
    DrawDropGlyph(dc, button, GetColor(!enabled ? 40 : dropped ? 47 : selected ? 45 : 46));
    return CSize(0, 0);
}
