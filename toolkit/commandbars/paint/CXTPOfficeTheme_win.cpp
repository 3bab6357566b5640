// The flat look: control faces and icons, bar backgrounds, grippers, separators and tear-off
// handles.
#include "toolkit/commandbars/paint/CXTPOfficeTheme.h"

#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/paint/PaintManagerInternal.h"
#include "toolkit/common/XTPDCGuards.h"

#include <algorithm>

// Resting icons are drawn faded, which DrawImage decides from the first flag, and hot icons are
// raised over a shadow. The disabled-icon flag keeps its FALSE default, so DrawImage draws
// disabled icons without alpha in one colour.
CXTPOfficeTheme::CXTPOfficeTheme()
{
    m_useFadedIcons = TRUE;
    m_iconsWithShadow = TRUE;
}

// The larger of control height and icon width sets the column: height 22 gives 27 with 16-pixel
// icons and 37 with 32-pixel ones. Without a bar the icon counts as 16 wide.
int CXTPOfficeTheme::GetIconColumnWidth(CXTPCommandBar* bar)
{
    const int iconWidth = bar ? bar->GetIconSize().cx : 16;
    return std::max(m_controlHeight, iconWidth) + 5;
}

// XTPOfficeRectangle turns the state into a list of frame and fill pairs. They are painted in
// order over the same rectangle, so a later layer covers an earlier one.
void CXTPOfficeTheme::DrawRectangle(CDC* dc, CRect rc, int selected, int pressed, BOOL enabled,
                                    BOOL checked, BOOL popped, BOOL buttonFace, int)
{
    const XTPFaceLayers face =
        XTPOfficeRectangle(selected, pressed, enabled, checked, popped, buttonFace);
    for (int i = 0; i < face.count; ++i)
        DrawFramedRect(dc, rc, face.layer[i].frame, face.layer[i].fill);
}

// Besides painting the face, this leaves the text colour and transparent background mode set in
// the DC, ready for a caption drawn afterwards.
void CXTPOfficeTheme::DrawControlState(CDC* dc, CRect rc, BOOL enabled, int selected,
                                       int pressed, BOOL checked, BOOL popped, int barPosition,
                                       int)
{
    DrawRectangle(dc, rc, selected, pressed, enabled, checked, popped, TRUE, barPosition);
    dc->SetTextColor(GetColor(
        XTPOfficeStateTextColor(selected, pressed, enabled, checked, popped, barPosition)));
    dc->SetBkMode(TRANSPARENT);
}

void CXTPOfficeTheme::DrawImage(CDC* dc, CPoint pt, CSize size, CXTPImageManagerIcon* icon,
                                int selected, int pressed, BOOL enabled, BOOL checked,
                                BOOL popped, BOOL)
{
    if (!icon)
        return;
    if (!enabled) {
        // An icon with alpha uses its disabled image even when the option is off; the others are
        // drawn as a single-colour shape in colour 40.
        if (m_useDisabledIcons || icon->IsAlpha())
            icon->Draw(dc, pt, icon->GetDisabledIcon(), size);
        else
            icon->DrawMono(dc, pt, icon->GetIcon(), GetColor(40));
        return;
    }
    // The order of these tests matters: checked outranks popped, and popped outranks selected and
    // pressed. After the resting case, selected with pressed, or pressed == 2, gives the flat hot
    // image; selected alone, or pressed == 1 alone, gives the raised one.
    if (popped && !checked) {
        icon->Draw(dc, pt, icon->GetIcon(), size);
    } else if (checked) {
        icon->Draw(dc, pt, selected || pressed ? icon->GetHotIcon() : icon->GetCheckedIcon(),
                   size);
    } else if (!selected && !pressed) {
        icon->Draw(dc, pt, m_useFadedIcons ? icon->GetFadedIcon() : icon->GetIcon(), size);
    } else if ((selected && pressed) || pressed == 2) {
        icon->Draw(dc, pt, icon->GetHotIcon(), size);
    } else if ((selected && !pressed) || (pressed == 1 && !selected)) {
        DrawHotIcon(dc, pt, size, icon);
    }
}

void CXTPOfficeTheme::FillIconColumn(CDC* dc, int x, int y, int width, int height,
                                     BOOL rarelyUsed)
{
    dc->FillSolidRect(x, y, width, height, GetColor(rarelyUsed ? 42 : 30));
}

// Paints over the frame where a popup touches the control that opened it, so the two look joined.
// Nothing happens without an opener, when the opener sits on the popup itself, or when either
// window does not exist.
void CXTPOfficeTheme::FillIntersectRect(CDC* dc, CXTPPopupBar* popup, COLORREF colour)
{
    CXTPControl* opener = popup ? popup->GetControlPopup() : nullptr;
    CXTPCommandBar* owner = opener ? opener->GetParent() : nullptr;
    if (!owner || owner == popup || !owner->GetSafeHwnd() || !popup->GetSafeHwnd())
        return;
    // The two rectangles belong to different windows, so they are compared in screen coordinates
    // and the overlap is then mapped back to the popup's client area for filling.
    CRect control = opener->GetRect();
    ::MapWindowPoints(owner->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&control), 2);
    CRect window;
    popup->GetWindowRect(&window);
    CRect overlap;
    if (!overlap.IntersectRect(&control, &window))
        return;
    ::MapWindowPoints(nullptr, popup->GetSafeHwnd(), reinterpret_cast<POINT*>(&overlap), 2);
    // A side one pixel long is not shrunk, as it would vanish: an overlap of 60 x 1 becomes 58 x
    // 1, which keeps the frame's end pixels.
    if (overlap.Width() > 1)
        overlap.DeflateRect(1, 0);
    if (overlap.Height() > 1)
        overlap.DeflateRect(0, 1);
    dc->FillSolidRect(overlap, colour);
}

// Floating is tested before the type, so a floating menu bar gets a border while a docked one is a
// plain fill.
void CXTPOfficeTheme::FillCommandBarEntry(CDC* dc, CXTPCommandBar* bar)
{
    CRect rc = XTPClientRect(bar);
    const int position = XTPBarPositionOf(bar), type = XTPBarTypeOf(bar);
    if (position == kBarFloating) {
        CXTPPenDC pen(*dc, GetColor(43));
        CXTPBrushDC brush(*dc, GetColor(type == kBarTypeMenuBar ? COLOR_3DFACE : 30));
        ::Rectangle(*dc, rc.left, rc.top, rc.right, rc.bottom);
        // The second rectangle, one pixel further in, makes the border two pixels thick. In a
        // client 100 wide rc.right is now 99, the right border takes columns 98 and 99, and the
        // corner dots at 97 round off the inside.
        rc.DeflateRect(1, 1);
        ::Rectangle(*dc, rc.left, rc.top, rc.right, rc.bottom);
        const COLORREF corner = GetColor(43);
        for (POINT p : {POINT{2, 2}, POINT{rc.right - 2, 2}, POINT{2, rc.bottom - 2},
                        POINT{rc.right - 2, rc.bottom - 2}})
            dc->SetPixelV(p.x, p.y, corner);
    } else if (type == kBarTypeMenuBar) {
        dc->FillSolidRect(rc, GetColor(COLOR_3DFACE));
    } else if (position == kBarPopup) {
        DrawFramedRect(dc, rc, 43, 41);
        // Position and type are separate: a bar shown as a popup without being of popup type gets
        // the frame but no icon column.
        if (type == kBarTypePopup)
            FillIconColumn(dc, 1, 2, GetIconColumnWidth(bar), rc.bottom - 4, FALSE);
        // The class check guards the cast below it. The joint is filled after the frame because it
        // has to cover part of it.
        if (bar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
            FillIntersectRect(dc, static_cast<CXTPPopupBar*>(bar), GetColor(30));
    } else {
        DrawFramedRect(dc, rc, COLOR_3DFACE, 30);
        const COLORREF face = GetColor(COLOR_3DFACE);
        for (POINT p : {POINT{1, 1}, POINT{rc.right - 2, 1}, POINT{1, rc.bottom - 2},
                        POINT{rc.right - 2, rc.bottom - 2}})
            dc->SetPixelV(p.x, p.y, face);
    }
}

CSize CXTPOfficeTheme::DrawFloatingCaption(CDC* dc, CXTPCommandBar* bar, BOOL draw,
                                           COLORREF fill)
{
    const CRect client = XTPClientRect(bar);
    const XTPMeasureDC measure(dc);
    CXTPFontDC font(measure.get(), &m_fontSmCaption);
    const int textHeight = measure.get()->GetTextExtent(" ", 1).cy;
    // h is the caption's bottom edge, not its height, as the caption starts at y = 3. Text 13 high
    // gives 18 and a returned height of 15; text 16 high gives 19 and 16.
    const int h = textHeight < 15 ? 18 : textHeight + 3;
    if (draw) {
        CRect caption(3, 3, client.Width() - 3, h);
        dc->FillSolidRect(caption, fill);
        // The title stops two caption heights short of the right edge, 30 pixels when h is 18.
        CRect text(5, 3, client.right - 2 * (h - 3), h);
        dc->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
        dc->SetBkMode(TRANSPARENT);
        dc->DrawText(bar->GetTitle(), &text, DT_SINGLELINE | DT_VCENTER);
    }
    return CSize(client.Width() - 6, h - 3);
}

// Reports space along the bar's length: 6 wide on horizontal bars, 8 high on vertical ones. A
// horizontal bar 26 high gets lines at y = 5, 7 and so on to 19.
CSize CXTPOfficeTheme::DrawCommandBarGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw)
{
    if (bar->IsDialogBar())
        return DrawDialogBarGripper(dc, bar, draw);
    const CRect client = XTPClientRect(bar);
    switch (XTPBarPositionOf(bar)) {
    case kBarTop:
    case kBarBottom:
        if (draw && client.Height() - 5 > 5)
            for (int y = 5; y < client.Height() - 5; y += 2)
                Line(dc, 3, y, 6, y, 38);
        return CSize(6, 0);
    case kBarLeft:
    case kBarRight:
        if (draw)
            for (int x = 5; x < client.Width() - 5; x += 2)
                Line(dc, x, 3, x, 6, 38);
        return CSize(0, 8);
    case kBarFloating:
        return DrawFloatingCaption(dc, bar, draw, GetColor(COLOR_BTNSHADOW));
    default:
        return CSize(0, 0);
    }
}

CSize CXTPOfficeTheme::DrawDialogBarGripper(CDC* dc, CWnd*, BOOL draw)
{
    // At the minimum height of 22 the lines run from y = 6 to y = 18 in steps of two.
    const CSize size(6, std::max(22, m_controlHeight + 4));
    if (draw)
        for (int y = 6; y < size.cy - 2; y += 2)
            Line(dc, 3, y, 6, y, 38);
    return size;
}

CSize CXTPOfficeTheme::DrawCommandBarSeparator(CDC* dc, CXTPCommandBar* bar, CXTPControl* control,
                                               BOOL draw)
{
    // Measuring ends here without using the control or the bar. The pen below has to stay selected
    // while the Line calls run, since they pass no colour.
    if (!draw)
        return CSize(0, 3);
    CXTPPenDC pen(*dc, GetColor(39));
    const CRect a = control->GetRect(), w = control->GetRowRect();
    const int position = XTPBarPositionOf(bar);
    if (position == kBarPopup) {
        const int column = GetIconColumnWidth(bar);
        // The line begins to the right of the icon columns: with a 27-pixel column that is x = 36,
        // or 62 for a two-column control.
        const int left = control->GetTwoColumn() ? 2 * column + 8 : column + 9;
        Line(dc, CPoint(left, a.top - 2), CPoint(XTPClientRect(bar).right - 1, a.top - 2));
    } else if (XTPIsVerticalPosition(position)) {
        if (control->GetWrap())
            Line(dc, CPoint(w.right + 2, w.top + 4), CPoint(w.right + 2, w.bottom));
        else
            Line(dc, CPoint(w.left, a.top - 4), CPoint(w.right, a.top - 4));
    } else {
        // A wrapped control starts a new row, so its separator lies across the row above it;
        // otherwise it stands 4 pixels left of the control. Vertical bars swap the two directions.
        if (control->GetWrap())
            Line(dc, CPoint(w.left + 4, w.top - 4), CPoint(w.right, w.top - 4));
        else
            Line(dc, CPoint(a.left - 4, w.top), CPoint(a.left - 4, w.bottom));
    }
    return CSize(0, 0);
}

// Changes rc in place. The popup test comes first, so a combo box in a popup is widened like its
// neighbours, while one on a toolbar stays as it is.
void CXTPOfficeTheme::AdjustExcludeRect(CRect& rc, CXTPControl* control, BOOL vertical)
{
    if (XTPBarTypeOf(control->GetParent()) == kBarTypePopup)
        rc.InflateRect(1, 0);
    else if (control->GetType() == kControlComboBox)
        return;
    else if (vertical)
        rc.DeflateRect(1, 0);
    else
        rc.DeflateRect(0, 1);
}

// The handle is centred and 2 * h wide. For rc from 0 to 100 the inner box runs from 2 to 100, m
// is 51, and a half length of 16 puts the handle from 35 to 67.
CRect CXTPOfficeTheme::DrawTearOffBox(CDC* dc, const CRect& rc, BOOL selected, int limit,
                                      int longHalf)
{
    CRect box(1, 1, rc.right + 1, rc.Height() + 1);
    dc->FillSolidRect(box, GetColor(41));
    box.DeflateRect(1, 1);
    const int h = XTPTearOffHalfLength(rc.Width(), limit, longHalf);
    const int m = box.CenterPoint().x;
    const CRect handle(m - h, box.top, m + h, box.bottom);
    if (selected)
        DrawFramedRect(dc, handle, 32, 31);
    else
        dc->FillSolidRect(handle, GetColor(30));
    return handle;
}

CSize CXTPOfficeTheme::DrawTearOffGripper(CDC* dc, CRect rc, BOOL selected, BOOL draw)
{
    if (!draw)
        return CSize(0, 9);
    const CRect handle = DrawTearOffBox(dc, rc, selected, 27, 16);
    // At the reported height of 9 the handle covers rows 2 to 8. Both sets of lines are centred on
    // row 5, and the selected set keeps clear of the frame. An empty handle gets no lines.
    if (handle.Width() > 0) {
        if (selected) {
            for (int y : {4, 6})
                Line(dc, handle.left, y, handle.right, y, 45);
        } else {
            for (int y : {3, 5, 7})
                Line(dc, handle.left, y, handle.right, y, 38);
        }
    }
    return CSize(0, 9);
}

void CXTPOfficeTheme::DrawStatusBarPaneBorder(CDC* dc, CRect rc, BOOL)
{
    // The same colour on both edge pairs makes a flat frame instead of a raised or sunken one; the
    // last pane is drawn like the others.
    Draw3dRect(dc, rc, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
}
