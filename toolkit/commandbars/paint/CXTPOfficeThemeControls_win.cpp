// The flat look's popup rows, list rows and the check items of the toolbar options popup.
#include "toolkit/commandbars/paint/CXTPOfficeTheme.h"

#include "toolkit/commandbars/paint/PaintManagerInternal.h"
#include "toolkit/common/XTPDCGuards.h"

#include <algorithm>

namespace {

// DT_VCENTER takes effect only together with DT_SINGLELINE, so the two stay paired in these
// formats. Without DT_NOPREFIX an ampersand marks the mnemonic and is not printed itself.
constexpr UINT kCaptionFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;  // 0x8024
constexpr UINT kShortcutFormat = DT_RIGHT | DT_SINGLELINE | DT_VCENTER;  // 0x26
constexpr UINT kMeasureFormat = DT_CALCRECT | DT_SINGLELINE | DT_VCENTER;  // 0x424
constexpr int kSplitPopupArrow = 20;

// Uses whatever font the caller has selected into the DC, so the bar's font must be in place
// first. DT_CALCRECT makes DrawText grow the empty rectangle to the text instead of painting;
// "&Open" therefore counts as "Open".
int MeasureWidth(CDC* dc, const CString& text)
{
    if (text.IsEmpty())
        return 0;
    CRect rc(0, 0, 0, 0);
    dc->DrawText(text, &rc, kMeasureFormat);
    return rc.Width();
}


}  // namespace

// Measuring and drawing share the font, column and caption worked out at the top, so a change
// there moves both together. A measuring call paints nothing, and a drawing call returns a zero
// size.
CSize CXTPOfficeTheme::DrawControlPopupParent(CDC* dc, CXTPControl* control, BOOL draw)
{
    CXTPCommandBar* bar = control->GetParent();
    CXTPFontDC font(dc, GetCommandBarFont(bar, control->GetDefaultItem()));
    const CSize iconSize = bar ? bar->GetIconSize() : CSize(16, 16);
    // At control height 22, 16 x 16 icons give a 26-pixel column and a 22-pixel row; 32 x 32 icons
    // give 36 and 38.
    const int column = std::max(m_controlHeight + 4, static_cast<int>(iconSize.cx) + 4);
    const int rowHeight = std::max(m_controlHeight, static_cast<int>(iconSize.cy) + 6);
    const BOOL rtl = bar && bar->IsRTL();
    const CString caption = rtl ? MirrorCaption(control->GetCaption()) : control->GetCaption();
    const CString shortcut = control->GetShortcutText();
    const int type = control->GetType();

    if (!draw) {
        // The 40 pixels are the 8 before the caption, the 19 right of the shortcut and a gap of 13
        // between them. With caption 60, shortcut 40 and column 26 the row is 166 wide: caption
        // from 34 to 94, shortcut from 107 to 147.
        const int width = MeasureWidth(dc, caption) + MeasureWidth(dc, shortcut);
        return CSize(width + column + 40, rowHeight);
    }

    const CRect rc = control->GetRect();
    const BOOL enabled = control->GetEnabled(), checked = control->GetChecked();
    const int selected = control->GetSelected();
    // Starting at x = 1 with width column + 1 matches the strip that FillCommandBarEntry paints
    // through GetIconColumnWidth, so a rarely used row recolours that strip edge to edge. Both
    // formulas must change together.
    if (control->GetHiddenByUsage())
        FillIconColumn(dc, 1, rc.top, column + 1, rowHeight, TRUE);
    if (type == kControlLabel)
        dc->FillSolidRect(CRect(rc.left + column + 3, rc.top, rc.right, rc.bottom), GetColor(56));
    else
        DrawRectangle(dc, rc, selected, 0, enabled, FALSE, FALSE, FALSE, kBarPopup);

    const CRect columnRect(rc.left, rc.top, rc.left + column, rc.bottom);
    const CRect iconBox = XTPCentredRect(columnRect, iconSize.cx + 4, iconSize.cy + 4);
    // The box leaves 2 pixels round the icon, 20 x 20 for a 16 x 16 one. It must be painted before
    // the icon or tick, which sit on top of it.
    if (checked && enabled)
        DrawRectangle(dc, iconBox, selected, 0, enabled, TRUE, FALSE, FALSE, kBarPopup);
    CXTPImageManagerIcon* icon =
        XTPShowsIcon(control) ? XTPControlIcon(control, iconSize.cx) : nullptr;
    // An icon takes the place of the tick; a checked control then shows its state through the
    // image that DrawImage picks.
    if (icon) {
        const CSize size = XTPScaledIconSize(icon, iconSize.cx);
        const CRect place = XTPCentredRect(columnRect, size.cx, size.cy);
        DrawImage(dc, place.TopLeft(), size, icon, selected, 0, enabled, checked, FALSE, FALSE);
    } else if (checked) {
        DrawCheckMark(dc, iconBox, RGB(0, 0, 0), rtl);
    }

    // Disabled is tested before selected, so a disabled row keeps colour 35 even under the
    // selection. The arrow below starts from the same index.
    const int textColour = !enabled ? 35 : selected ? 45 : 44;
    dc->SetTextColor(GetColor(textColour));
    dc->SetBkMode(TRANSPARENT);

    if (XTPIsPopupKind(control)) {
        int arrowColour = textColour;
        if (type == kControlSplitButtonPopup && enabled) {
            // An open, selected split row frames its last 20 pixels as a separate face with arrow
            // colour 47. Otherwise a line marks where that part begins.
            if (XTPControlPopped(control) && selected) {
                DrawFramedRect(dc, CRect(rc.right - kSplitPopupArrow, rc.top, rc.right, rc.bottom),
                               32, 33);
                arrowColour = 47;
            } else {
                Line(dc, rc.right - kSplitPopupArrow, rc.top + 1, rc.right - kSplitPopupArrow,
                     rc.bottom - 1, selected ? 32 : COLOR_BTNSHADOW);
            }
        }
        // The arrow's tip lies 8 pixels from the right edge. For a row ending at x = 200 with y
        // from 0 to 22, m is 11 and the corners are (189, 14), (192, 11) and (189, 8).
        const int m = rc.CenterPoint().y;
        Triangle(dc, CPoint(rc.right - 11, m + 3), CPoint(rc.right - 8, m),
                 CPoint(rc.right - 11, m - 3), GetColor(arrowColour));
    }

    CRect text(rc.left + column + 8, rc.top, rc.right, rc.bottom);
    dc->DrawText(caption, &text, kCaptionFormat);
    if (type == kControlButton && !shortcut.IsEmpty()) {
        CRect keys(rc.left + column + 8, rc.top, rc.right - 19, rc.bottom);
        dc->DrawText(shortcut, &keys, kShortcutFormat);
    }
    return CSize(0, 0);
}

CSize CXTPOfficeTheme::DrawSpecialControl(CDC* dc, int kind, CXTPControl* control,
                                          CXTPCommandBar* bar, BOOL draw, void* extra)
{
    // Kinds other than the customize item go to the base class unchanged.
    if (kind != xtpButtonCustomize)
        return CXTPPaintManager::DrawSpecialControl(dc, kind, control, bar, draw, extra);
    const CSize iconSize = bar ? bar->GetIconSize() : CSize(16, 16);
    const int c = std::max(m_controlHeight + 4, static_cast<int>(iconSize.cx) + 4);
    if (!draw) {
        const XTPMeasureDC measure(dc);
        // These rows are popup rows with a second column of the same width: the tick goes in the
        // first, the icon in the second. The plain row's size plus c is therefore enough.
        CSize size = DrawControlPopupParent(measure.get(), control, FALSE);
        size.cx += c;
        return size;
    }
    CXTPFontDC font(dc, GetCommandBarFont(bar, control->GetDefaultItem()));
    const CRect rc = control->GetRect();
    const int rowHeight = std::max(m_controlHeight, static_cast<int>(iconSize.cy) + 6);
    const BOOL enabled = control->GetEnabled();
    const int selected = control->GetSelected();
    // A two-column row also fills the 3 pixels above itself, the height DrawCommandBarSeparator
    // reserves. With top 50 and row height 22 the fill runs from 47 to 72. It has to precede the
    // face, or the strip would cover a selected row.
    if (control->GetTwoColumn())
        dc->FillSolidRect(rc.left + c + 1, rc.top - 3, c, rowHeight + 3, GetColor(30));
    else
        dc->FillSolidRect(rc.left + c + 1, rc.top, c, rowHeight, GetColor(30));
    DrawRectangle(dc, rc, selected, 0, enabled, FALSE, FALSE, FALSE, kBarPopup);
    const CRect second(rc.left + c, rc.top, rc.left + 2 * c, rc.bottom);
    // The checked argument stays FALSE because the tick in the first column already shows that
    // state, for disabled rows too.
    if (CXTPImageManagerIcon* icon = XTPControlIcon(control, iconSize.cx)) {
        const CSize size = XTPScaledIconSize(icon, iconSize.cx);
        const CRect place = XTPCentredRect(second, size.cx, size.cy);
        DrawImage(dc, place.TopLeft(), size, icon, selected, 0, enabled, FALSE, FALSE, FALSE);
    }
    if (control->GetChecked()) {
        const CRect box =
            XTPCentredRect(CRect(rc.left, rc.top, rc.left + c, rc.bottom), iconSize.cx + 4,
                       iconSize.cy + 4);
        DrawRectangle(dc, box, selected, 0, enabled, TRUE, FALSE, FALSE, kBarPopup);
        DrawCheckMark(dc, box, enabled ? RGB(0, 0, 0) : GetColor(40), bar && bar->IsRTL());
    }
    dc->SetTextColor(GetColor(!enabled ? 35 : selected ? 45 : 44));
    dc->SetBkMode(TRANSPARENT);
    // With c = 26 and the row at x = 0, the columns are 0 to 26 and 26 to 52, and the caption
    // starts at 60.
    CRect text(rc.left + 2 * c + 8, rc.top, rc.right, rc.bottom);
    dc->DrawText(control->GetCaption(), &text, kCaptionFormat);
    const CString shortcut = control->GetShortcutText();
    if (!shortcut.IsEmpty()) {
        CRect keys(rc.left + 2 * c + 8, rc.top, rc.right - 19, rc.bottom);
        dc->DrawText(shortcut, &keys, kShortcutFormat);
    }
    return CSize(0, 0);
}

CSize CXTPOfficeTheme::DrawListBoxControl(CDC* dc, CXTPControl* control, CRect rc, BOOL selected,
                                          BOOL draw, CXTPCommandBars*)
{
    // The host's icon size once hosts exist; 16 x 16 without one.
    const CSize iconSize(16, 16);
    const int c = std::max(m_controlHeight + 4, static_cast<int>(iconSize.cx) + 4);
    const int rowHeight = std::max(m_controlHeight, static_cast<int>(iconSize.cy) + 6);
    // Measuring returns before the DC or the control is touched, so both may be null here. The
    // width is the icon column alone, without the caption.
    if (!draw)
        return CSize(c, rowHeight);
    dc->FillSolidRect(rc, GetColor(41));
    FillIconColumn(dc, 0, rc.top, c + 1, rc.Height(), FALSE);
    // A null control leaves an empty row: background and icon column are already painted, and the
    // normal size is still returned.
    if (!control)
        return CSize(c, rowHeight);
    CXTPFontDC font(dc, &m_fontRegular);
    if (selected)
        DrawRectangle(dc, rc, selected, 0, TRUE, FALSE, FALSE, FALSE, kBarPopup);
    const CString caption = DrawListRow(dc, control, rc, c, selected, selected ? 45 : 44, 8);
    const int type = control->GetType();
    if (type == kControlComboBox || type == kControlEdit) {
        const CRect button =
            DrawListField(dc, control, rc, c, caption, selected ? 32 : COLOR_3DFACE);
        // An edit row comes back with an empty rectangle, so the button face and glyph are left to
        // combo boxes.
        if (!button.IsRectEmpty()) {
            if (selected)
                DrawRectangle(dc, button, selected, 0, TRUE, FALSE, FALSE, FALSE, kBarPopup);
            else
                dc->FillSolidRect(CRect(button.left + 2, button.top + 2, button.right - 2,
                                        button.bottom - 2),
                                  GetColor(COLOR_3DFACE));
            DrawDropGlyph(dc, button, GetColor(selected ? 45 : 46));
        }
    }
    return CSize(c, rowHeight);
}
