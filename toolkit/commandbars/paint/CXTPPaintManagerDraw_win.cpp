// The paint manager's own slot bodies: toolbar controls, split buttons, special buttons, the
// status bar, dock bars, fonts and borders of bars.
#include "toolkit/commandbars/paint/CXTPPaintManager.h"

#include "toolkit/commandbars/paint/PaintManagerInternal.h"
#include "toolkit/common/XTPDCGuards.h"

#include <algorithm>

namespace {

// Width kept at the right of a split button for its arrow. Measuring adds it and drawing takes it
// off again, so both passes have to use the same value.
constexpr int kSplitArrow = 11;
// Stands in for the icon box when a button or split button has no icon, which keeps a text-only
// button at least 23 pixels high on a horizontal bar.
const CSize kNoIconImage(23, 23);

}  // namespace

void XTPDrawMarlettGlyph(CDC* dc, const CRect& rc, const char* glyph)
{
    // The point size shrinks as the resolution grows, so the glyph keeps its pixel height. At 96
    // dpi this is 80 tenths and the height below becomes -11; at 120 dpi it is 64 tenths and again
    // -11. The max keeps a reported resolution of zero from dividing.
    const int tenths = 80 * 96 / std::max(1, dc->GetDeviceCaps(LOGPIXELSX));
    LOGFONTA lf{};
    lf.lfHeight = -::MulDiv(tenths, dc->GetDeviceCaps(LOGPIXELSY), 720);
    lf.lfCharSet = DEFAULT_CHARSET;
    ::lstrcpynA(lf.lfFaceName, "Marlett", LF_FACESIZE);
    CFont marlett;
    if (!marlett.CreateFontIndirect(&lf))
        return;
    // Declared after marlett, so it is destroyed first, while the font it refers to still exists.
    CXTPFontDC font(dc, &marlett);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect box = rc;
    dc->DrawText(glyph, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetBkMode(oldMode);
}

// Edit and combo box controls have painters of their own whatever bar they sit on; the other types
// are split by whether the parent bar is a popup. With draw FALSE the same painters measure.
CSize CXTPPaintManager::DrawControl(CDC* dc, CXTPControl* control, BOOL draw)
{
    const int type = control->GetType();
    if (type == kControlEdit || type == kControlComboBox) {
        // The child edit types in the label font, without margins.
        auto* edit = dynamic_cast<IXTPEditPaintSource*>(control);
        HWND window = edit ? edit->GetEditWindow() : nullptr;
        HFONT label = static_cast<HFONT>(m_fontIcon.GetSafeHandle());
        // The font is compared first because WM_SETFONT with TRUE asks the child to redraw;
        // sending it on each paint or measure would keep repainting the edit window.
        if (window && reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0)) != label) {
            ::SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(label), TRUE);
            ::SendMessageA(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        }
        return type == kControlEdit ? DrawControlEdit(dc, control, draw)
                                    : DrawControlComboBox(dc, control, draw);
    }
    if (XTPBarTypeOf(control->GetParent()) == kBarTypePopup)
        return DrawControlPopupParent(dc, control, draw);
    return DrawControlToolBarParent(dc, control, draw);
}

void CXTPPaintManager::DrawControlEntry(CDC* dc, CXTPControl* control)
{
    CXTPCommandBar* bar = control->GetParent();
    DrawControlState(dc, control->GetRect(), control->GetEnabled(), control->GetSelected(),
                     control->GetPressed(), control->GetChecked(), XTPControlPopped(control),
                     XTPBarPositionOf(bar), XTPBarTypeOf(bar));
}

// While its popup is open the button is drawn as one piece. Otherwise the face stops short of the
// arrow, which gets a frame of its own when the control is enabled and hot or pressed.
void CXTPPaintManager::DrawSplitButtonFrame(CDC* dc, CXTPControl* control, CRect rc)
{
    CXTPCommandBar* bar = control->GetParent();
    const BOOL popped = XTPControlPopped(control);
    const BOOL enabled = control->GetEnabled();
    const int selected = control->GetSelected(), pressed = control->GetPressed();
    CRect face = rc;
    if (!popped)
        face.right -= kSplitArrow;
    DrawControlState(dc, face, enabled, selected, pressed, control->GetChecked(), popped,
                     XTPBarPositionOf(bar), XTPBarTypeOf(bar));
    // The arrow part is shown as selected but not pressed, even while the face is pressed. It
    // starts at right - 12, the last column of the face, so the two frames share one border line.
    if ((selected || pressed) && !popped && enabled)
        DrawControlState(dc, CRect(rc.right - 12, rc.top, rc.right, rc.bottom), TRUE, TRUE,
                         FALSE, FALSE, FALSE, XTPBarPositionOf(bar), XTPBarTypeOf(bar));
    const int m = (rc.top + rc.bottom) / 2;
    Triangle(dc, CPoint(rc.right - 9, m - 1), CPoint(rc.right - 5, m - 1),
             CPoint(rc.right - 7, m + 1), ::GetTextColor(*dc));
}

// Measures and draws with the same code, so the layout cannot drift apart between the passes. With
// draw FALSE the rectangle is empty and only the returned size matters; with draw TRUE the
// control's stored rectangle is used.
CSize CXTPPaintManager::DrawControlToolBarParent(CDC* dc, CXTPControl* control, BOOL draw)
{
    CXTPCommandBar* bar = control->GetParent();
    CXTPFontDC font(dc, GetCommandBarFont(bar, control->GetDefaultItem()));
    CRect rc = draw ? control->GetRect() : CRect(0, 0, 0, 0);
    CSize image = bar ? bar->GetIconSize() : CSize(16, 16);
    const CSize button = bar ? bar->GetButtonSize() : CSize(23, 22);
    const int position = XTPBarPositionOf(bar);
    const BOOL vertical = XTPIsVerticalPosition(position);
    const int style = control->GetStyle(), type = control->GetType();

    CXTPImageManagerIcon* icon = XTPShowsIcon(control) ? XTPControlIcon(control, image.cx) : nullptr;
    const CString caption = control->GetCaption();
    // In the automatic style a popup shows its caption even beside an icon, while a button-class
    // control shows it only for want of an icon. An empty caption is not shown in any style.
    const BOOL showCaption =
        !caption.IsEmpty() &&
        (style == kButtonCaption || style == kButtonIconAndCaption || type == kControlLabel ||
         (style == kButtonAutomatic && type == kControlPopup) ||
         (style == kButtonAutomatic && XTPIsButtonClass(control) && !icon));
    const BOOL embossed = !control->GetEnabled() && !IsFlatStyle();
    const BOOL popped = XTPControlPopped(control);
    const int selected = control->GetSelected(), pressed = control->GetPressed();
    const BOOL enabled = control->GetEnabled(), checked = control->GetChecked();

    // The state background goes down before the icon and the caption, which would otherwise be
    // painted over.
    if (draw) {
        if (type == kControlSplitButtonPopup)
            DrawSplitButtonFrame(dc, control, rc);
        else
            DrawControlState(dc, rc, enabled, selected, pressed, checked, popped, position,
                             XTPBarTypeOf(bar));
    }

    // Captions below icons need an icon; a control without one falls through to the ordinary
    // layout further down.
    if (bar && bar->GetShowTextBelowIcons() == 1 && icon) {
        if (draw) {
            // The arrow strip is taken off before centring, so icon and caption sit in the middle
            // of the face.
            if (type == kControlSplitButtonPopup)
                rc.right -= kSplitArrow;
            const CSize size = XTPScaledIconSize(icon, image.cx);
            DrawImage(dc, CPoint(rc.CenterPoint().x - size.cx / 2, rc.top + 4), size, icon,
                      selected, pressed, enabled, checked, popped, TRUE);
            DrawControlText(dc, caption, CRect(rc.left, rc.top + button.cy - 4, rc.right, rc.bottom),
                            TRUE, FALSE, TRUE, type == kControlPopup, embossed);
            return CSize(0, 0);
        }
        const CSize text =
            DrawControlText(dc, caption, rc, FALSE, FALSE, TRUE, type == kControlPopup, embossed);
        const int height = button.cy + text.cy;
        const int width = std::max(static_cast<int>(button.cx), static_cast<int>(text.cx) + 10) +
                          (type == kControlSplitButtonPopup ? kSplitArrow : 0);
        // The width is at least the height. With a 23 x 22 button, a 40 x 13 caption gives 50 x
        // 35, while a 12 x 13 caption gives 23 x 35, widened to 35 x 35.
        return CSize(std::max(height, width), height);
    }

    if (draw && icon) {
        const CSize size = XTPScaledIconSize(icon, image.cx);
        CPoint pt = vertical ? CPoint(rc.CenterPoint().x - size.cx / 2, rc.top + 4)
                             : CPoint(rc.left + 3, rc.CenterPoint().y - size.cy / 2);
        // These two forms carry an arrow at the right, so the icon stays at the left edge even on
        // a vertical bar, where it would otherwise be centred.
        if (type == kControlSplitButtonPopup || (type == kControlPopup && !showCaption))
            pt.x = rc.left + 3;
        DrawImage(dc, pt, size, icon, selected, pressed, enabled, checked, popped, TRUE);
    }

    // The caption beside (or below, on a vertical bar) an icon box of w x h.
    auto captionLayout = [&](CSize box, BOOL hasIcon, BOOL arrow) {
        CRect text = rc;
        if (!vertical) {
            // Without an icon the caption starts 4 pixels in. With a 16 x 16 box and a 40 x 13
            // caption the result is 16 + 3 + 40 = 59 wide and max(16, 19) = 19 high.
            text.left += hasIcon ? box.cx - 1 : 4;
            const CSize size =
                DrawControlText(dc, caption, text, draw, FALSE, TRUE, arrow, embossed);
            return CSize((hasIcon ? box.cx : 4) + 3 + size.cx,
                         std::max(static_cast<int>(box.cy), static_cast<int>(size.cy) + 6));
        }
        // The vertical DrawControlText measures with width and height already swapped, so size.cy
        // is the length of the text. The same 40 x 13 caption and 16 x 16 box come out 19 wide and
        // 59 high.
        text.top += hasIcon ? box.cy : 4;
        const CSize size = DrawControlText(dc, caption, text, draw, TRUE, TRUE, arrow, embossed);
        return CSize(std::max(static_cast<int>(box.cx), static_cast<int>(size.cx) + 6),
                     (hasIcon ? box.cx : 4) + 3 + size.cy);
    };

    switch (type) {
    case kControlButton:
    case kControlButtonPopup:
    case kControlLabel:
        if (!showCaption)
            return button;
        return captionLayout(icon ? image : kNoIconImage, icon != nullptr, FALSE);
    case kControlPopup: {
        if (!icon) {
            // Measuring reserves room for the arrow on a menu bar too, though none is drawn there,
            // so the room becomes space around the title: a caption 30 wide measures 30 + 10 + 6 =
            // 46.
            const BOOL arrow = !draw || XTPBarTypeOf(bar) != kBarTypeMenuBar;
            const CSize size =
                DrawControlText(dc, caption, rc, draw, vertical, TRUE, arrow, embossed);
            return CSize(size.cx + 6, size.cy + 6);
        }
        if (showCaption)
            return captionLayout(image, TRUE, XTPBarTypeOf(bar) != kBarTypeMenuBar);
        if (draw) {
            const int m = rc.CenterPoint().y;
            Triangle(dc, CPoint(rc.right - 7, m + 1), CPoint(rc.right - 5, m - 1),
                     CPoint(rc.right - 9, m - 1), ::GetTextColor(*dc));
        }
        return CSize(button.cx + 7, button.cy);
    }
    case kControlSplitButtonPopup: {
        image = icon ? image : kNoIconImage;
        if (!showCaption)
            return CSize(image.cx + kSplitArrow, image.cy);
        // captionLayout holds rc by reference, so this trim keeps the caption off the arrow. The
        // layout then measures the face alone, and the arrow width is added back to its result.
        rc.right -= kSplitArrow;
        CSize size = captionLayout(image, icon != nullptr, FALSE);
        size.cx += kSplitArrow;
        return size;
    }
    default:
        return CSize(0, 0);
    }
}

// Draws one pane, provided the window implements the pane interface and knows the index; otherwise
// nothing is painted. Border and text are separate steps, so a disabled pane keeps its border and
// loses its text.
void CXTPPaintManager::DrawStatusBarPane(CDC* dc, CWnd* statusBar, int index)
{
    auto* panes = dynamic_cast<IXTPStatusBarPanes*>(statusBar);
    XTPStatusPaneInfo pane;
    if (!panes || !panes->GetPaneForPaint(index, pane))
        return;
    const BOOL last = index == panes->GetPaneCount() - 1;
    CRect rc = pane.rect;
    // Only the last pane has its right edge worked out anew. A stretching pane runs to the client
    // edge, less the size grip if there is one; a fixed pane of width 50 with 2-pixel edges ends
    // at left + 56.
    if (last) {
        if (pane.style & kXTPPaneStretch) {
            rc.right = XTPClientRect(statusBar).right;
            if (statusBar->GetStyle() & kXTPStatusSizeGrip)
                rc.right -= ::GetSystemMetrics(SM_CXSMICON) + ::GetSystemMetrics(SM_CXEDGE);
        } else {
            rc.right = rc.left + 3 * ::GetSystemMetrics(SM_CXEDGE) + pane.width;
        }
    }
    if (!(pane.style & kXTPPaneNoBorders))
        DrawStatusBarPaneBorder(dc, rc, last);
    if (pane.style & kXTPPaneDisabled)
        return;
    // The text is kept inside the border, which has to be drawn from the full rectangle first.
    rc.DeflateRect(2, 1);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_textColor);
    dc->DrawText(pane.text, &rc, DT_SINGLELINE | DT_VCENTER);
}

// Only the width and height of rc are used: the lines are placed from the DC's origin, as for a
// client rectangle. Each of the three ridges, 4 pixels apart, is two shadow diagonals with a
// highlight to their left.
void CXTPPaintManager::DrawStatusBarGripper(CDC* dc, CRect rc)
{
    const int w = rc.Width(), h = rc.Height();
    for (int k = 0; k <= 8; k += 4) {
        Line(dc, w - k - 3, h - 2, w - 1, h - k - 4, COLOR_BTNSHADOW);
        Line(dc, w - k - 4, h - 2, w - 1, h - k - 5, COLOR_BTNSHADOW);
    }
    for (int k = 0; k <= 8; k += 4)
        Line(dc, w - k - 5, h - 2, w - 1, h - k - 6, COLOR_BTNHIGHLIGHT);
}

void CXTPPaintManager::FillDockBar(CDC* dc, CWnd* dockBar)
{
    dc->FillSolidRect(XTPClientRect(dockBar), GetColor(COLOR_3DFACE));
}

void CXTPPaintManager::FillStatusBar(CDC* dc, CWnd* statusBar)
{
    dc->FillSolidRect(XTPClientRect(statusBar), GetColor(COLOR_3DFACE));
}

// Shadow at top and left with highlight at bottom and right makes the pane look sunken. The flag
// for the last pane is not used here.
void CXTPPaintManager::DrawStatusBarPaneBorder(CDC* dc, CRect rc, BOOL)
{
    Draw3dRect(dc, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
}

// The four values are border thicknesses for the sides, not a position.
CRect CXTPPaintManager::GetCommandBarBorders(CXTPCommandBar*)
{
    return CRect(2, 2, 2, 2);
}

// Returns a font the manager owns. SetFonts deletes and recreates the objects behind these
// pointers, so a caller should not keep one selected across a font change.
CFont* CXTPPaintManager::GetCommandBarFont(CXTPCommandBar* bar, BOOL bold)
{
    if (XTPIsVerticalPosition(XTPBarPositionOf(bar)))
        return bold ? &m_fontVertBold : &m_fontVert;
    return bold ? &m_fontRegularBold : &m_fontRegular;
}

namespace {

// The double chevron: three-point polylines with the current pen.
void Chevron(CDC* dc, const POINT (&points)[3])
{
    ::Polyline(*dc, points, 3);
}

}  // namespace

// The type behind extra depends on the pass. For the toolbar expand button, measuring reads it as
// a CSize and drawing as a BOOL, so a caller must match it to draw; the void pointer gives no
// check. Null is accepted in both passes.
CSize CXTPPaintManager::DrawSpecialControl(CDC* dc, int kind, CXTPControl* control,
                                           CXTPCommandBar* bar, BOOL draw, void* extra)
{
    const int position = XTPBarPositionOf(bar);
    switch (kind) {
    case xtpButtonExpandToolbar: {
        const BOOL horizontal = position != kBarLeft && position != kBarRight &&
                                position != kBarPopup;
        // Measuring places the button itself and returns an empty size. A horizontal bar of 200 x
        // 26 puts it at (187, 2, 198, 24); a vertical one of 26 x 200 puts it at (2, 187, 24,
        // 198).
        if (!draw) {
            const CSize size = extra ? *static_cast<CSize*>(extra) : CSize(0, 0);
            control->SetRect(horizontal ? CRect(size.cx - 13, 2, size.cx - 2, size.cy - 2)
                                        : CRect(2, size.cy - 13, size.cx - 2, size.cy - 2));
            return CSize(0, 0);
        }
        DrawControlEntry(dc, control);
        const CRect rc = control->GetRect();
        // Read after DrawControlEntry, so that a text colour set while drawing the state carries
        // over to the arrow and chevrons.
        const COLORREF text = ::GetTextColor(*dc);
        const int m = rc.CenterPoint().x;
        // The arrow points down near the bottom edge on a horizontal bar, and left near the left
        // edge otherwise.
        if (horizontal)
            Triangle(dc, CPoint(m - 2, rc.bottom - 7), CPoint(m + 2, rc.bottom - 7),
                     CPoint(m, rc.bottom - 5), text);
        else
            Triangle(dc, CPoint(rc.left + 4, rc.top + 5), CPoint(rc.left + 6, rc.top + 7),
                     CPoint(rc.left + 6, rc.top + 3), text);
        if (extra && *static_cast<BOOL*>(extra)) {
            CXTPPenDC pen(*dc, text);
            // Offsets 2 and 3 make one chevron two lines thick, 6 and 7 the second.
            for (int d : {2, 3, 6, 7}) {
                if (horizontal) {
                    const int x = rc.left + d;
                    Chevron(dc, {{x, rc.top + 4}, {x + 2, rc.top + 6}, {x - 1, rc.top + 9}});
                } else {
                    const int y = rc.top + d;
                    Chevron(dc, {{rc.right - 8, y}, {rc.right - 6, y + 2}, {rc.right - 3, y - 1}});
                }
            }
        }
        return CSize(0, 0);
    }
    case xtpButtonExpandMenu: {
        if (draw) {
            DrawControlEntry(dc, control);
            const CRect rc = control->GetRect();
            const int m = rc.CenterPoint().x;
            CXTPPenDC pen(*dc, ::GetTextColor(*dc));
            for (int d : {2, 3, 6, 7}) {
                const int y = rc.top + d;
                Chevron(dc, {{m - 2, y}, {m, y + 2}, {m + 3, y - 1}});
            }
        }
        // The row asks for 12 pixels of height in both passes and leaves its width at zero.
        return CSize(0, 12);
    }
    case xtpButtonHideFloating: {
        if (!draw)
            return CSize(0, 0);
        DrawControlEntry(dc, control);
        // An idle button takes the highlight text colour; a hot or pressed one keeps the colour
        // the DC has after its state was drawn.
        if (!control->GetPressed() && !control->GetSelected())
            dc->SetTextColor(GetColor(COLOR_HIGHLIGHTTEXT));
        // In Marlett the letter r is the closing cross.
        XTPDrawMarlettGlyph(dc, control->GetRect(), "r");
        return CSize(0, 0);
    }
    case xtpButtonExpandFloating: {
        if (!draw)
            return CSize(0, 0);
        DrawControlEntry(dc, control);
        // An open popup counts like a hot button here: both keep the DC's text colour.
        const COLORREF colour = !control->GetSelected() && !XTPControlPopped(control)
                                    ? GetColor(COLOR_HIGHLIGHTTEXT)
                                    : ::GetTextColor(*dc);
        const CPoint c = control->GetRect().CenterPoint();
        Triangle(dc, CPoint(c.x - 3, c.y - 2), CPoint(c.x + 3, c.y - 2), CPoint(c.x, c.y + 1),
                 colour);
        return CSize(0, 0);
    }
    default:
        return CSize(0, 0);
    }
}

void CXTPPaintManager::DrawHotIcon(CDC* dc, CPoint pt, CSize size, CXTPImageManagerIcon* icon)
{
    if (m_iconsWithShadow) {
        // The shadow goes first, so that the icon covers it. They are moved one pixel in opposite
        // directions and end up two pixels apart on each axis.
        icon->Draw(dc, CPoint(pt.x + 1, pt.y + 1), icon->GetShadowIcon(), size);
        icon->Draw(dc, CPoint(pt.x - 1, pt.y - 1), icon->GetHotIcon(), size);
    } else {
        icon->Draw(dc, pt, icon->GetHotIcon(), size);
    }
}

// Fills and frames the field after the caption, and returns the drop button's rectangle, which is
// empty unless the control is a combo box. The caption is measured in the font now selected, so
// the caller selects it first. With rc.left 0, column 20 and a caption 30 wide the field starts at
// 63.
CRect CXTPPaintManager::DrawListField(CDC* dc, CXTPControl* control, const CRect& rc, int column,
                                      const CString& caption, int frame)
{
    const int captionWidth = dc->GetTextExtent(caption, caption.GetLength()).cx;
    const CRect field(rc.left + column + captionWidth + 13, rc.top + 1, rc.right - 1,
                      rc.bottom - 1);
    DrawFramedRect(dc, field, frame, COLOR_WINDOW);
    if (control->GetType() != kControlComboBox)
        return CRect(0, 0, 0, 0);
    // Text height plus 2, the same sum MeasureEditField stores as the drop button width; the two
    // agree as long as the same font is selected.
    const int buttonWidth = dc->GetTextExtent(" ", 1).cy + 2;
    return CRect(field.right - buttonWidth, field.top, field.right, field.bottom);
}

// In Marlett, the face RefreshFonts gives m_fontSymbol, the letter u is a down arrow. The button
// is passed by value, so the one-pixel shift does not reach the caller.
void CXTPPaintManager::DrawDropGlyph(CDC* dc, CRect button, COLORREF colour)
{
    CXTPFontDC symbol(dc, &m_fontSymbol);
    dc->SetTextColor(colour);
    dc->SetBkMode(TRANSPARENT);
    button.OffsetRect(1, 1);
    dc->DrawText("u", &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Draws a list row's icon, caption and popup arrow over whatever background is already there, and
// returns the caption as drawn, without its mnemonic marks.
CString CXTPPaintManager::DrawListRow(CDC* dc, CXTPControl* control, const CRect& rc, int column,
                                      BOOL selected, int textColour, int textOffset)
{
    constexpr int kListIconWidth = 16;
    const CRect columnRect(rc.left, rc.top, rc.left + column, rc.bottom);
    if (CXTPImageManagerIcon* icon =
            XTPShowsIcon(control) ? XTPControlIcon(control, kListIconWidth) : nullptr) {
        const CSize size = XTPScaledIconSize(icon, kListIconWidth);
        const CPoint c = columnRect.CenterPoint();
        DrawImage(dc, CPoint(c.x - size.cx / 2, c.y - size.cy / 2), size, icon, selected, 0,
                  TRUE, FALSE, FALSE, FALSE);
    }
    dc->SetTextColor(GetColor(textColour));
    dc->SetBkMode(TRANSPARENT);
    const CString caption = StripMnemonics(control->GetCaption());
    CRect text(rc.left + column + textOffset, rc.top, rc.right, rc.bottom);
    // The mnemonic marks are already gone, so DT_NOPREFIX makes an ampersand that is left show as
    // itself.
    dc->DrawText(caption, &text, DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    if (XTPIsPopupKind(control)) {
        const int m = rc.CenterPoint().y;
        Triangle(dc, CPoint(rc.right - 7, m), CPoint(rc.right - 12, m - 5),
                 CPoint(rc.right - 12, m + 5), GetColor(textColour));
        // The line marks off the arrow part of a split button, 8 pixels left of the arrow's base.
        if (control->GetType() == kControlSplitButtonPopup)
            Line(dc, rc.right - 20, rc.top + 1, rc.right - 20, rc.bottom - 1,
                 selected ? 32 : COLOR_BTNSHADOW);
    }
    return caption;
}

// Measuring also writes to the control: the label width and, for a combo box, the drop button
// width are stored through edit and its owner control.
CSize CXTPPaintManager::MeasureEditField(CDC* dc, CXTPControl* control, IXTPEditPaintSource* edit,
                                         int popupExtra)
{
    const BOOL popup = XTPBarTypeOf(control->GetParent()) == kBarTypePopup;
    CXTPFontDC font(dc, &m_fontIcon);
    const int h = dc->GetTextExtent(" ", 1).cy;
    const CString caption = StripMnemonics(control->GetCaption());
    const int captionWidth = dc->GetTextExtent(caption, caption.GetLength()).cx;
    // In a popup the label takes part whether or not it is switched on, with popupExtra added; on
    // a toolbar it counts only when shown, plus 5.
    const int label = popup ? captionWidth + popupExtra
                            : edit->GetShowLabel() ? captionWidth + 5 : 0;
    if (label != edit->GetLabelWidth())
        edit->SetLabelWidth(label);
    if (control->GetType() == kControlComboBox)
        edit->SetDropButtonWidth(h + 2);
    // On a toolbar the label is not added to the edit's width. In a popup it is: an edit of 100
    // with a label of 60 measures 160.
    return CSize(edit->GetWidth() + (popup ? label : 0), h + 8);
}

void CXTPPaintManager::DrawEditText(CDC* dc, IXTPEditPaintSource* edit, const CRect& field,
                                    const CRect& button)
{
    // A live child window shows the text itself, so painting it here would draw it twice.
    if (edit->GetEditWindow())
        return;
    CXTPFontDC font(dc, &m_fontIcon);
    dc->SetTextColor(GetColor(COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    // The text ends at button.left, so a caller without a drop button still has to pass a
    // rectangle whose left is the field's right limit.
    CRect text(field.left + 3, field.top, button.left, field.bottom);
    dc->DrawText(edit->GetEditText(), &text, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}
