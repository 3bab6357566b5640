// The classic look's menu rows, list rows and the check items of the toolbar options popup.
#include "toolkit/commandbars/paint/CXTPDefaultTheme.h"

#include "toolkit/commandbars/paint/PaintManagerInternal.h"
#include "toolkit/common/XTPDCGuards.h"

#include <algorithm>

namespace {

// The icon and the check mark are both centred in a square of this size, so they line up down the
// menu whichever of them a row shows.
constexpr int kClassicIconBox = 20;
// Width of the arrow part at the right end of a split row. The dividing line, the sunken frame and
// the shortened highlight all use it, so the pieces meet without a gap.
constexpr int kSplitMenuArrow = 20;


}  // namespace

// Measures or paints one menu row, depending on draw. Measuring returns the full row size;
// painting works inside the control's own rectangle and returns an empty size. The parent bar may
// be null, in which case icons are taken as 16 by 16, but control itself is used unchecked and
// must exist.
CSize CXTPDefaultTheme::DrawControlPopupParent(CDC* dc, CXTPControl* control, BOOL draw)
{
    CXTPCommandBar* bar = control->GetParent();
    CXTPFontDC font(dc, GetCommandBarFont(bar, control->GetDefaultItem()));
    const CSize iconSize = bar ? bar->GetIconSize() : CSize(16, 16);
    const int rowHeight = std::max(m_controlHeight, static_cast<int>(iconSize.cy) + 4);
    // Width of the icon column: with m_controlHeight at 22, 16-pixel icons give max(22, 20) = 22
    // and 32-pixel icons give 36. The text offsets below start from it, and DrawSpecialControl
    // repeats the formula for its own columns, so the two must change together.
    const int l = std::max(m_controlHeight, static_cast<int>(iconSize.cx) + 4);
    const BOOL rtl = bar && bar->IsRTL();
    const CString caption = rtl ? MirrorCaption(control->GetCaption()) : control->GetCaption();
    const CString shortcut = control->GetShortcutText();
    const int type = control->GetType();
    // One flag governs both measuring and painting, so a row never paints a shortcut it did not
    // reserve room for.
    const BOOL showShortcut = type == kControlButton && !shortcut.IsEmpty();
    const BOOL enabled = control->GetEnabled(), checked = control->GetChecked();
    const int selected = control->GetSelected();

    if (!draw) {
        const CSize text = DrawMenuText(dc, caption, CRect(), 0x8000, FALSE, selected, enabled);
        const CSize keys = showShortcut
                               ? DrawMenuText(dc, shortcut, CRect(), DT_RIGHT, FALSE, selected,
                                              enabled)
                               : CSize(0, 0);
        // The 40 covers the text margins and the arrow space. With a caption of 60, a shortcut of
        // 40 and a column of 22 the row is 162 wide: the caption runs from 26 to 86, and the
        // shortcut ends 19 short of the edge at 143, so it starts at 103. The height comes from
        // the control and icon sizes alone, not from the text.
        return CSize(text.cx + keys.cx + l + 40, rowHeight);
    }

    const CRect rc = control->GetRect();
    if (control->GetHiddenByUsage())
        dc->FillSolidRect(rc, GetColor(COLOR_3DLIGHT));
    // The colour stays in the DC for the DrawMenuText calls below and is read back for the arrow.
    // The disabled colour wins over the selected one.
    dc->SetTextColor(GetColor(!enabled ? COLOR_GRAYTEXT
                                       : selected ? COLOR_HIGHLIGHTTEXT : m_popupTextColor));
    dc->SetBkMode(TRANSPARENT);

    const CRect column(rc.left, rc.top, rc.left + l, rc.bottom);
    const CRect box = XTPCentredRect(column, kClassicIconBox, kClassicIconBox);
    // Starts as the whole row and is cut back to begin one pixel past the icon column when an icon
    // or check mark is drawn. The highlight is painted after them, so at full width it would run
    // over the column.
    CRect highlight = rc;
    CXTPImageManagerIcon* icon =
        XTPShowsIcon(control) ? XTPControlIcon(control, iconSize.cx) : nullptr;
    if (icon) {
        DrawRectangle(dc, column, selected, 0, enabled, checked, FALSE, FALSE, kBarPopup);
        const CSize size = XTPScaledIconSize(icon, iconSize.cx);
        DrawImage(dc, XTPCentredRect(box, size.cx, size.cy).TopLeft(), size, icon, selected, 0,
                  enabled, checked, FALSE, FALSE);
        highlight.left = rc.left + l + 1;
    } else if (checked) {
        DrawRectangle(dc, column, selected, 0, enabled, checked, FALSE, FALSE, kBarPopup);
        DrawCheckMark(dc, box, GetColor(m_popupTextColor), rtl);
        highlight.left = rc.left + l + 1;
    }

    const int m = rc.CenterPoint().y;
    COLORREF arrow = ::GetTextColor(*dc);
    // An enabled split row has three looks. Closed, it gets a highlight over both parts and a
    // dividing line; open and selected, it gets a sunken arrow part with the highlight stopping
    // before it; open but not selected, it gets neither. A disabled split row takes the plain
    // highlight of the last branch.
    if (type == kControlSplitButtonPopup && enabled) {
        if (!XTPControlPopped(control)) {
            if (selected)
                DrawFramedRect(dc, highlight, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
            Line(dc, rc.right - kSplitMenuArrow, rc.top + 1, rc.right - kSplitMenuArrow,
                 rc.bottom - 1, selected ? COLOR_BTNSHADOW : m_popupTextColor);
        } else if (selected) {
            Draw3dRect(dc, CRect(rc.right - kSplitMenuArrow, rc.top, rc.right, rc.bottom),
                       COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
            DrawFramedRect(dc, CRect(highlight.left, rc.top, rc.right - kSplitMenuArrow, rc.bottom),
                           COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
            // The open arrow part lies outside the highlight, so the arrow goes back to the normal
            // row colour instead of the highlighted text colour.
            arrow = GetColor(m_popupTextColor);
        }
    } else if (selected) {
        DrawFramedRect(dc, highlight, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
    }
    // Drawn after the highlight so that it stays visible. For a right edge of 200 and a middle of
    // 11 the corners are (189,14), (192,11) and (189,8), an arrow pointing right.
    if (XTPIsPopupKind(control))
        Triangle(dc, CPoint(rc.right - 11, m + 3), CPoint(rc.right - 8, m),
                 CPoint(rc.right - 11, m - 3), arrow);

    DrawMenuText(dc, caption, CRect(rc.left + l + 4, rc.top, rc.right, rc.bottom), 0x8000, TRUE,
                 selected, enabled);
    if (showShortcut)
        DrawMenuText(dc, shortcut, CRect(rc.left + l + 8, rc.top, rc.right - 19, rc.bottom),
                     DT_RIGHT, TRUE, selected, enabled);
    return CSize(0, 0);
}

// Paints the toolbar options row with separate check and icon columns, adds a background to two
// floating-bar buttons, and leaves the remaining work to the base class.
CSize CXTPDefaultTheme::DrawSpecialControl(CDC* dc, int kind, CXTPControl* control,
                                           CXTPCommandBar* bar, BOOL draw, void* extra)
{
    if (kind == xtpButtonHideFloating || kind == xtpButtonExpandFloating) {
        // The last term is reached only when the control is not selected, so there it comes down
        // to whether the expand button is popped. The fill must come before the base class call,
        // which draws over it.
        const BOOL hot = control->GetPressed() || control->GetSelected() ||
                         (kind == xtpButtonExpandFloating &&
                          (control->GetSelected() != 0) != (XTPControlPopped(control) != 0));
        if (draw && hot)
            dc->FillSolidRect(control->GetRect(), GetColor(COLOR_3DFACE));
    }
    if (kind != xtpButtonCustomize)
        return CXTPPaintManager::DrawSpecialControl(dc, kind, control, bar, draw, extra);

    const CSize iconSize = bar ? bar->GetIconSize() : CSize(16, 16);
    const int c = std::max(m_controlHeight, static_cast<int>(iconSize.cx) + 4);
    if (!draw) {
        const XTPMeasureDC measure(dc);
        // The row is measured as an ordinary menu row and widened by one more column, because here
        // the check mark and the icon stand side by side instead of sharing a column.
        CSize size = DrawControlPopupParent(measure.get(), control, FALSE);
        size.cx += c;
        return size;
    }
    CXTPFontDC font(dc, GetCommandBarFont(bar, control->GetDefaultItem()));
    const CRect rc = control->GetRect();
    const BOOL enabled = control->GetEnabled();
    const int selected = control->GetSelected();
    dc->SetTextColor(GetColor(!enabled ? COLOR_GRAYTEXT
                                       : selected ? COLOR_HIGHLIGHTTEXT : m_popupTextColor));
    dc->SetBkMode(TRANSPARENT);
    // With a column of 22 and a row starting at 0, the check mark has 0 to 22, the icon 22 to 44,
    // the highlight starts at 44 and the caption at 48.
    const CRect first(rc.left, rc.top, rc.left + c, rc.bottom);
    const CRect second(rc.left + c, rc.top, rc.left + 2 * c, rc.bottom);
    if (control->GetChecked()) {
        DrawRectangle(dc, first, selected, 0, enabled, TRUE, FALSE, FALSE, kBarPopup);
        DrawCheckMark(dc, XTPCentredRect(first, kClassicIconBox, kClassicIconBox),
                      GetColor(m_popupTextColor), bar && bar->IsRTL());
    }
    if (CXTPImageManagerIcon* icon = XTPControlIcon(control, iconSize.cx)) {
        // The checked flag is passed as FALSE because the first column already shows that state.
        DrawRectangle(dc, second, selected, 0, enabled, FALSE, FALSE, FALSE, kBarPopup);
        const CSize size = XTPScaledIconSize(icon, iconSize.cx);
        DrawImage(dc, XTPCentredRect(second, size.cx, size.cy).TopLeft(), size, icon, selected, 0,
                  enabled, FALSE, FALSE, FALSE);
    }
    if (selected)
        DrawFramedRect(dc, CRect(rc.left + 2 * c, rc.top, rc.right, rc.bottom), COLOR_HIGHLIGHT,
                       COLOR_HIGHLIGHT);
    DrawMenuText(dc, control->GetCaption(), CRect(rc.left + 2 * c + 4, rc.top, rc.right, rc.bottom),
                 0x8000, TRUE, selected, enabled);
    const CString shortcut = control->GetShortcutText();
    if (!shortcut.IsEmpty())
        DrawMenuText(dc, shortcut, CRect(rc.left + 2 * c + 8, rc.top, rc.right - 19, rc.bottom),
                     DT_RIGHT, TRUE, selected, enabled);
    return CSize(0, 0);
}

// Paints one list row, or only measures it. The returned width is that of the icon column, without
// the caption. A null control leaves a blank row in the face colour.
CSize CXTPDefaultTheme::DrawListBoxControl(CDC* dc, CXTPControl* control, CRect rc,
                                           BOOL selected, BOOL draw, CXTPCommandBars*)
{
    const CSize iconSize(16, 16);
    // With m_controlHeight at 22 the column is max(26, 20) = 26 wide and the row max(22, 22) = 22
    // high.
    const int c = std::max(m_controlHeight + 4, static_cast<int>(iconSize.cx) + 4);
    const int rowHeight = std::max(m_controlHeight, static_cast<int>(iconSize.cy) + 6);
    if (!draw)
        return CSize(c, rowHeight);
    dc->FillSolidRect(rc, GetColor(COLOR_3DFACE));
    if (!control)
        return CSize(c, rowHeight);
    CXTPFontDC font(dc, &m_fontRegular);
    if (selected)
        DrawFramedRect(dc, CRect(rc.left + c, rc.top, rc.right, rc.bottom), COLOR_HIGHLIGHT,
                       COLOR_HIGHLIGHT);
    const CString caption = DrawListRow(dc, control, rc, c, selected,
                                        selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT, 4);
    const int type = control->GetType();
    if (type == kControlComboBox || type == kControlEdit) {
        const CRect button =
            DrawListField(dc, control, rc, c, caption, selected ? COLOR_HIGHLIGHT : COLOR_3DFACE);
        // An empty rectangle from DrawListField means the row has no drop button to paint.
        if (!button.IsRectEmpty()) {
            dc->FillSolidRect(button, GetColor(COLOR_3DFACE));
            DrawDropGlyph(dc, button, GetColor(selected ? 45 : 46));
        }
    }
    return CSize(c, rowHeight);
}
