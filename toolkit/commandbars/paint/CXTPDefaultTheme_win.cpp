// The classic 3D look: raised and sunken faces, the checkerboard, embossed icons and text, bar
// frames, grippers, separators and tear-off handles.
#include "toolkit/commandbars/paint/CXTPDefaultTheme.h"

#include "toolkit/commandbars/paint/PaintManagerInternal.h"
#include "toolkit/common/XTPDCGuards.h"

#include <algorithm>

CXTPDefaultTheme::CXTPDefaultTheme() = default;

// Fills the rectangle through a temporary 8 by 8 monochrome pattern brush. GDI colours such a
// brush from the DC, zero bits with the text colour and one bits with the background colour, which
// is why both are set before the PatBlt call and put back after it.
void CXTPDefaultTheme::DrawDitherPattern(CDC* dc, const CRect& rc)
{
    WORD rows[8];
    // Alternate rows hold 01010101 and 10101010, which makes the one-pixel checkerboard. Each row
    // takes a whole WORD because CreateBitmap expects rows aligned to 16 bits.
    for (int i = 0; i < 8; ++i)
        rows[i] = static_cast<WORD>(i % 2 ? 0xAA : 0x55);
    CBitmap pattern;
    pattern.Attach(::CreateBitmap(8, 8, 1, 1, rows));
    CBrush brush;
    brush.Attach(::CreatePatternBrush(static_cast<HBITMAP>(pattern.GetSafeHandle())));
    // If GDI cannot create the brush, nothing is painted and the DC is left as it was.
    if (!brush.GetSafeHandle())
        return;
    // Declared after the brush so that it is destroyed first; a GDI brush should not be deleted
    // while it is still selected into a DC.
    ScopedSelect select(*dc, static_cast<HGDIOBJ>(brush.GetSafeHandle()));
    const COLORREF oldBack = dc->SetBkColor(GetColor(COLOR_3DFACE));
    const COLORREF oldText = dc->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
    ::PatBlt(*dc, rc.left, rc.top, rc.Width(), rc.Height(), PATCOPY);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}

// XTPDefaultRectangle turns the state flags into a face, and this method only paints it. The
// checkerboard goes first because the frame lies on the edge of the same rectangle. Sunken and
// raised frames differ only in the order of the two colours.
void CXTPDefaultTheme::DrawRectangle(CDC* dc, CRect rc, int selected, int pressed, BOOL enabled,
                                     BOOL checked, BOOL popped, BOOL buttonFace, int)
{
    const XTPClassicFace face =
        XTPDefaultRectangle(selected, pressed, enabled, checked, popped, buttonFace);
    if (face.dither)
        DrawDitherPattern(dc, rc);
    if (face.frame == XTPClassicFrame::Sunken)
        Draw3dRect(dc, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    else if (face.frame == XTPClassicFrame::Raised)
        Draw3dRect(dc, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
}

// Paints the button face and leaves the text colour and transparent background mode set in the DC.
// DrawSplitButtonFrame relies on this when it reads the text colour back for its arrow.
void CXTPDefaultTheme::DrawControlState(CDC* dc, CRect rc, BOOL enabled, int selected,
                                        int pressed, BOOL checked, BOOL popped, int barPosition,
                                        int)
{
    DrawRectangle(dc, rc, selected, pressed, enabled, checked, popped, TRUE, barPosition);
    const int text =
        !enabled ? COLOR_GRAYTEXT : barPosition == kBarPopup ? m_popupTextColor : COLOR_BTNTEXT;
    dc->SetTextColor(GetColor(text));
    dc->SetBkMode(TRANSPARENT);
}

// Picks the icon variant by a fixed order of states: disabled, popped but not checked, checked,
// pressed, hot, then idle. A null icon draws nothing.
void CXTPDefaultTheme::DrawImage(CDC* dc, CPoint pt, CSize size, CXTPImageManagerIcon* icon,
                                 int selected, int pressed, BOOL enabled, BOOL checked,
                                 BOOL popped, BOOL)
{
    if (!icon)
        return;
    if (!enabled) {
        if (m_useDisabledIcons || icon->IsAlpha()) {
            icon->Draw(dc, pt, icon->GetDisabledIcon(), size);
        } else {
            // The embossed look is a highlight silhouette one pixel down and right with a shadow
            // silhouette over it. In the other order the highlight would cover part of the shadow
            // copy.
            icon->DrawMono(dc, CPoint(pt.x + 1, pt.y + 1), icon->GetIcon(),
                           GetColor(COLOR_BTNHIGHLIGHT));
            icon->DrawMono(dc, pt, icon->GetIcon(), GetColor(COLOR_BTNSHADOW));
        }
        return;
    }
    if (popped && !checked) {
        icon->Draw(dc, pt, icon->GetIcon(), size);
    } else if (checked) {
        icon->Draw(dc, pt, selected || pressed ? icon->GetHotIcon() : icon->GetCheckedIcon(),
                   size);
    } else if ((selected && pressed) || pressed == 2) {
        // The one-pixel shift makes the icon appear to sink with the button. A pressed value of 2
        // gives this look even without selection, while 1 without selection falls through to the
        // hot icon.
        icon->Draw(dc, CPoint(pt.x + 1, pt.y + 1), icon->GetHotIcon(), size);
    } else if (selected || pressed == 1) {
        DrawHotIcon(dc, pt, size, icon);
    } else if (!pressed) {
        icon->Draw(dc, pt, m_useFadedIcons ? icon->GetFadedIcon() : icon->GetIcon(), size);
    }
}

// Docked bars get a single raised frame. Floating bars and popups get an outer frame ending in
// black first, and the raised frame then moves one pixel inwards.
void CXTPDefaultTheme::FillCommandBarEntry(CDC* dc, CXTPCommandBar* bar)
{
    CRect rc = XTPClientRect(bar);
    dc->FillSolidRect(rc, GetColor(COLOR_3DFACE));
    const int position = XTPBarPositionOf(bar);
    if (position == kBarFloating || position == kBarPopup) {
        dc->Draw3dRect(rc, GetColor(COLOR_3DFACE), RGB(0, 0, 0));
        rc.DeflateRect(1, 1);
    }
    Draw3dRect(dc, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
}

// Paints the button in two parts, the last 12 pixels being the arrow part.
void CXTPDefaultTheme::DrawSplitButtonFrame(CDC* dc, CXTPControl* control, CRect rc)
{
    CXTPCommandBar* bar = control->GetParent();
    const int position = XTPBarPositionOf(bar), type = XTPBarTypeOf(bar);
    const BOOL popped = XTPControlPopped(control);
    const BOOL enabled = control->GetEnabled();
    const int selected = control->GetSelected(), pressed = control->GetPressed();
    // While the drop-down is open the main part is drawn as selected, not as popped; the popped
    // look goes to the arrow part alone.
    DrawControlState(dc, CRect(rc.left, rc.top, rc.right - 12, rc.bottom), enabled,
                     selected || popped, pressed, control->GetChecked(), FALSE, position, type);
    // The arrow part gets a face of its own only while an enabled button is in use, so an idle
    // split button shows just the arrow.
    if ((selected || pressed || popped) && enabled)
        DrawControlState(dc, CRect(rc.right - 12, rc.top, rc.right, rc.bottom), enabled, TRUE,
                         FALSE, FALSE, popped, position, type);
    const int m = (rc.top + rc.bottom) / 2;
    // For a right edge of 100 the corners are at 91, 95 and 93, a small arrow pointing down. Its
    // colour is the one DrawControlState left in the DC, so it follows the enabled state.
    Triangle(dc, CPoint(rc.right - 9, m - 1), CPoint(rc.right - 5, m - 1),
             CPoint(rc.right - 7, m + 1), ::GetTextColor(*dc));
}

// Returns the space the gripper takes along the bar, whether or not it draws: a width for top and
// bottom bars, a height for left and right ones, and the caption size for floating bars. Other
// positions have no gripper.
CSize CXTPDefaultTheme::DrawCommandBarGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw)
{
    if (bar->IsDialogBar())
        return DrawDialogBarGripper(dc, bar, draw);
    const CRect client = XTPClientRect(bar);
    switch (XTPBarPositionOf(bar)) {
    case kBarTop:
    case kBarBottom:
        if (draw)
            Draw3dRect(dc, CRect(3, 3, 6, client.bottom - 3), COLOR_BTNHIGHLIGHT,
                       COLOR_BTNSHADOW);
        return CSize(6, 0);
    case kBarLeft:
    case kBarRight:
        if (draw)
            Draw3dRect(dc, CRect(3, 3, client.right - 3, 6), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        return CSize(0, 8);
    case kBarFloating: {
        // The flat theme's floating caption in the title-bar colour.
        const XTPMeasureDC measure(dc);
        CXTPFontDC font(measure.get(), &m_fontSmCaption);
        const int textHeight = measure.get()->GetTextExtent(" ", 1).cy;
        // Keeps the caption from becoming too low with small fonts. A text height of 13 gives a
        // bottom edge of 18 and a returned height of 15; a text height of 16 gives 19 and 16.
        const int h = textHeight < 15 ? 18 : textHeight + 3;
        if (draw) {
            dc->FillSolidRect(CRect(3, 3, client.Width() - 3, h), GetColor(COLOR_ACTIVECAPTION));
            // The title stops short of the right end by two squares as high as the caption: with a
            // client width of 200 and h at 18 it ends at 170.
            CRect text(5, 3, client.right - 2 * (h - 3), h);
            dc->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
            dc->SetBkMode(TRANSPARENT);
            dc->DrawText(bar->GetTitle(), &text, DT_SINGLELINE | DT_VCENTER);
        }
        return CSize(client.Width() - 6, h - 3);
    }
    default:
        return CSize(0, 0);
    }
}

CSize CXTPDefaultTheme::DrawDialogBarGripper(CDC* dc, CWnd*, BOOL draw)
{
    // With m_controlHeight at 20 the height is 24; at 18 or less it stays at 22.
    const CSize size(6, std::max(22, m_controlHeight + 4));
    if (draw)
        Draw3dRect(dc, CRect(3, 3, 6, size.cy), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    return size;
}

// Measuring gives a fixed 8. Painting places a groove in the gap before the control, two pixels
// thick so that the sunken frame shows as one dark and one light line.
CSize CXTPDefaultTheme::DrawCommandBarSeparator(CDC* dc, CXTPCommandBar* bar,
                                                CXTPControl* control, BOOL draw)
{
    if (!draw)
        return CSize(0, 8);
    const CRect a = control->GetRect(), w = control->GetRowRect();
    const int position = XTPBarPositionOf(bar);
    CRect groove;
    // In a popup the groove lies above the control and is inset by 14 on both sides: a control top
    // of 50 puts it from 45 to 47.
    if (position == kBarPopup)
        groove.SetRect(14, a.top - 5, XTPClientRect(bar).right - 14, a.top - 3);
    else if (XTPIsVerticalPosition(position))
        groove = control->GetWrap() ? CRect(w.right + 2, w.top + 4, w.right + 4, w.bottom)
                                    : CRect(w.left, a.top - 4, w.right, a.top - 2);
    else
        groove = control->GetWrap() ? CRect(w.left + 4, w.top - 4, w.right, w.top - 2)
                                    : CRect(a.left - 4, w.top, a.left - 2, w.bottom);
    Draw3dRect(dc, groove, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    return CSize(0, 0);
}

// Changes the caller's rectangle in place. Combo boxes keep theirs, popup items lose a pixel on
// the left and right, and other controls gain a pixel at both ends along the bar's direction.
void CXTPDefaultTheme::AdjustExcludeRect(CRect& rc, CXTPControl* control, BOOL vertical)
{
    if (control->GetType() == kControlComboBox)
        return;
    if (XTPBarTypeOf(control->GetParent()) == kBarTypePopup)
        rc.DeflateRect(1, 0);
    else if (vertical)
        rc.InflateRect(0, 1);
    else
        rc.InflateRect(1, 0);
}

CRect CXTPDefaultTheme::GetCommandBarBorders(CXTPCommandBar* bar)
{
    // The four values are border widths for each side, not the corners of a rectangle.
    return XTPBarPositionOf(bar) == kBarPopup ? CRect(3, 3, 3, 3) : CRect(2, 2, 2, 2);
}

// Fills all but the last pixel row of the given rectangle. The reported height is 8 whatever
// rectangle is passed.
CSize CXTPDefaultTheme::DrawTearOffGripper(CDC* dc, CRect rc, BOOL selected, BOOL draw)
{
    if (draw)
        dc->FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.bottom - 1),
                          GetColor(selected ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    return CSize(0, 8);
}

// An enabled field looks sunken. A disabled one gets the same colour on every side and so looks
// flat, darker when selected is 2.
void CXTPDefaultTheme::DrawControlFrame(CDC* dc, CRect rc, BOOL enabled, int selected)
{
    if (enabled)
        Draw3dRect(dc, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    else
        Draw3dRect(dc, rc, selected == 2 ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT,
                   selected == 2 ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
}

void CXTPDefaultTheme::DrawComboDropButton(CDC* dc, CRect rc, BOOL enabled, int, BOOL dropped)
{
    if (enabled) {
        // Moves the button inside the field's frame so that the frame stays visible: edges of 100
        // and 112 become 99 and 110. A disabled button skips this and shows only the glyph.
        rc.OffsetRect(-1, 0);
        rc.top += 1;
        rc.right -= 1;
        rc.bottom -= 1;
        dc->FillSolidRect(rc, GetColor(COLOR_3DFACE));
        if (dropped) {
            Draw3dRect(dc, rc, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
        } else {
            dc->Draw3dRect(rc, GetColor(COLOR_3DFACE), RGB(0, 0, 0));
            CRect inner = rc;
            inner.DeflateRect(1, 1);
            Draw3dRect(dc, inner, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        }
    }
    DrawDropGlyph(dc, rc, GetColor(COLOR_BTNTEXT));
}

// Draws or measures one line of text. Painting relies on the font, text colour and background mode
// the caller has put in the DC. Measuring uses neither rc nor the caller's format flags, so
// callers can pass an empty rectangle.
CSize CXTPDefaultTheme::DrawMenuText(CDC* dc, const CString& text, CRect rc, UINT format,
                                     BOOL draw, int selected, BOOL enabled)
{
    format |= DT_SINGLELINE | DT_VCENTER;
    if (!draw) {
        const XTPMeasureDC measure(dc);
        CRect measured(0, 0, 0, 0);
        measure.get()->DrawText(text, &measured, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
        return measured.Size();
    }
    // The emboss copy must be painted before the text that lies over it. A selected row goes
    // without it even when disabled.
    if (!enabled && !selected)
        DrawEmbossCopy(dc, text, rc, format);
    dc->DrawText(text, &rc, format);
    return CSize(0, 0);
}
