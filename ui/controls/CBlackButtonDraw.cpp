// Dark button: painting of push buttons, captions, check boxes, radio buttons and segments.
#include "ui/controls/CBlackButton.h"

#include "ui/controls/CMemDC.h"
#include "ui/controls/DarkColors.h"
#include "ui/controls/SharedDrawing.h"

namespace {

// Paints the button through a memory DC: DrawItem copies the system's item state into members and
// hands over to one of three painters, for segments, for check boxes and radios, or for push
// buttons. Nearly all captions end in the virtual DrawCaptionText, which takes its colour from
// m_textColor. Painting also feeds the mouse and click code: the caption text decides m_hasArrow
// and m_arrowCaption, and DrawSegmented sets the segment width that turns a mouse position into a
// segment. Those members are therefore only up to date after a paint.
struct FaceColors {
    COLORREF top, bottom, inner;
};

// [state][accent style]: Disabled, Pressed, Hover, Focused, Normal.
constexpr FaceColors kFaces[5][3] = {
    {{RGB(151, 155, 167), RGB(111, 116, 130), RGB(128, 133, 148)},
     {RGB(151, 155, 167), RGB(111, 116, 130), RGB(128, 133, 148)},
     {RGB(151, 155, 167), RGB(111, 116, 130), RGB(128, 133, 148)}},
    {{RGB(192, 216, 239), RGB(98, 140, 176), RGB(140, 188, 230)},
     {RGB(231, 181, 182), RGB(189, 115, 118), RGB(231, 143, 140)},
     {RGB(131, 157, 89), RGB(126, 148, 89), RGB(134, 175, 106)}},
    {{RGB(174, 205, 224), RGB(68, 120, 183), RGB(106, 165, 236)},
     {RGB(222, 169, 165), RGB(189, 82, 89), RGB(239, 109, 107)},
     {RGB(161, 190, 115), RGB(141, 163, 80), RGB(157, 211, 120)}},
    {{RGB(192, 216, 239), RGB(98, 140, 176), RGB(140, 188, 230)},
     {RGB(231, 181, 182), RGB(189, 115, 118), RGB(231, 143, 140)},
     {RGB(168, 196, 126), RGB(179, 196, 126), RGB(177, 231, 140)}},
    {{RGB(205, 207, 213), RGB(125, 129, 139), RGB(159, 163, 176)},
     {RGB(205, 207, 213), RGB(125, 129, 139), RGB(159, 163, 176)},
     {RGB(155, 157, 163), RGB(75, 79, 89), RGB(109, 113, 126)}},
};
constexpr COLORREF kOuterFrame = RGB(30, 31, 32);
constexpr COLORREF kDisabledOuterFrame = RGB(63, 67, 76);
constexpr COLORREF kPercentFace = RGB(76, 142, 223);
constexpr COLORREF kPercentFaceHover = RGB(96, 162, 243);
constexpr COLORREF kPercentEdge = RGB(61, 132, 213);

void Gradient(CDC& dc, const CRect& rc, COLORREF top, COLORREF bottom)
{
    if (rc.IsRectEmpty())
        return;
    // A disabled check box passes equal ends, which need no gradient.
    if (top == bottom)
        dc.FillSolidRect(rc, top);
    else
        FillGradientRect(nullptr, &dc, rc, top, bottom, FALSE);
}

// Excludes a rectangle's four corner pixels from the clip region (rounded look).
void ExcludeCorners(CDC& dc, const CRect& rc)
{
    // The exclusion holds for everything drawn later on this DC, so callers wrap it in a saved DC
    // state.
    dc.ExcludeClipRect(rc.left, rc.top, rc.left + 1, rc.top + 1);
    dc.ExcludeClipRect(rc.right - 1, rc.top, rc.right, rc.top + 1);
    dc.ExcludeClipRect(rc.left, rc.bottom - 1, rc.left + 1, rc.bottom);
    dc.ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
}

// Check mark pixels (dx, dy) from the box's left + 1, top + 1.
constexpr POINT kCheckMark[21] = {{2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {3, 6}, {4, 5},
                                  {4, 6}, {4, 7}, {5, 4}, {5, 5}, {5, 6}, {6, 3}, {6, 4},
                                  {6, 5}, {7, 2}, {7, 3}, {7, 4}, {8, 1}, {8, 2}, {8, 3}};

}  // namespace

// The state is a ButtonFace value used directly as a row of kFaces, so enum and table must keep
// the same order; accent must be 0 to 2, as neither index is checked. The gradient goes first
// because both one-pixel frames lie on top of it. The returned rectangle still includes the inner
// frame.
CRect CBlackButton::DrawFace(CDC& dc, CRect face, int state, int accent)
{
    const FaceColors& c = kFaces[state][accent];
    Gradient(dc, face, c.top, c.bottom);
    dc.FrameSolidRect(face, state == (int)ButtonFace::Disabled ? kDisabledOuterFrame : kOuterFrame);
    CRect inner = face;
    inner.DeflateRect(1, 1);
    dc.FrameSolidRect(inner, c.inner);
    return inner;
}

// Draws a triangle pointing right, one column at a time: heights 7, 5, 3 and 1, each starting a
// pixel lower, with (x0, y0) as the top left of its 4 x 7 box.
void CBlackButton::DrawArrow(CDC& dc, int x0, int y0, COLORREF color)
{
    for (int i = 0; i < 4; ++i)
        dc.FillSolidRect(x0 + i, y0 + i, 1, 7 - 2 * i, color);
}

void CBlackButton::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* target = CDC::FromHandle(dis->hDC);
    CRect clip;
    target->GetClipBox(&clip);
    CMemDC dc(target, &clip);
    HFONT font = GetFontHandle();
    ScopedSelect selFont(dc.m_hDC, font);
    dc.SetBkMode(TRANSPARENT);
    CRect item(dis->rcItem);
    // Set afresh on each paint, so a painter may change them for its own use without the change
    // lasting.
    m_pressed = (dis->itemState & ODS_SELECTED) ? 1 : 0;
    m_focused = (dis->itemState & ODS_FOCUS) ? 1 : 0;
    m_disabled = (dis->itemState & ODS_DISABLED) ? 1 : 0;
    // Segments win over the check and radio styles. OnEraseBkgnd paints nothing, so each painter
    // has to fill the whole item first.
    if (m_segmented)
        DrawSegmented(dc, item);
    else if (m_checkStyle || m_radioStyle)
        DrawCheckOrRadio(dc, item);
    else
        DrawPushButton(dc, item);
}

void CBlackButton::DrawPushButton(CDC& dc, const CRect& item)
{
    CString caption = GetWindowText();
    const bool percent = caption == "%+" || caption == "%-";
    if (percent) {
        dc.FillSolidRect(item, m_hover ? kPercentFaceHover : kPercentFace);
        dc.FillSolidRect(item.left, item.top, 1, item.Height(), kPercentEdge);
    } else {
        dc.FillSolidRect(item, m_footer ? kFooterBackground : kPaneBackground);
    }
    const COLORREF arrowPen = m_disabled ? ::GetSysColor(COLOR_GRAYTEXT) : m_hover ? kWhite : kBlack;
    CRect text = item;
    // The special captions are tested before any face is drawn, and each returns early, so they
    // appear without a button face.
    if (caption == ">") {
        // Makes Press repaint the button as soon as the mouse goes down.
        m_hasArrow = 1;
        CRect zone(item.right - 16, item.top, item.right, item.bottom);
        if (m_pressed)
            zone.OffsetRect(1, 1);
        // Centres the seven-row arrow: in a zone 24 high it starts at row 12 - 3 = 9 and ends at
        // row 15.
        DrawArrow(dc, zone.right - 5, zone.top + zone.Height() / 2 - 3, arrowPen);
        return;
    }
    int arrows = caption.Find(">>>");
    // At least one character must come before the arrows; a caption of arrows alone falls through
    // to the ordinary face.
    if (arrows >= 1) {
        // Once this is set, OnClicked returns without acting and Press sets m_stickyPress, which
        // keeps the pressed look below after the mouse is released.
        m_arrowCaption = 1;
        m_hasArrow = 0;
        caption = caption.Left(arrows);
        DrawArrow(dc, item.right - 5, item.top + item.Height() / 2 - 3, arrowPen);
        CRect box = item;
        // Leaves 10 pixels on the right: the arrow takes four of them, starting 5 from the edge,
        // so it never touches the box.
        box.DeflateRect(0, 2, 10, 2);
        COLORREF textColor = kBlack;
        if (m_disabled) {
            dc.FrameSolidRect(box, RGB(109, 109, 109));
            textColor = RGB(109, 109, 109);
        } else if (m_pressed || m_stickyPress) {
            dc.FillSolidRect(box, RGB(85, 152, 233));
            dc.FrameSolidRect(box, RGB(63, 67, 76));
            textColor = kWhite;
        } else if (m_hover) {
            dc.FillSolidRect(box, RGB(124, 191, 255));
            dc.FrameSolidRect(box, RGB(63, 67, 76));
        } else {
            dc.FrameSolidRect(box, RGB(83, 87, 96));
        }
        dc.SetTextColor(textColor);
        dc.DrawText(caption, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    if (caption == "?") {
        m_hasArrow = 1;
        // DrawCaptionText reads its colour from this member, so a colour set earlier by the owner
        // is replaced here.
        m_textColor = m_hover ? kWhite : kFooterBackground;
        if (m_pressed)
            text.OffsetRect(1, 1);
        DrawCaptionText(&dc, "?", item, text, m_pressed, m_disabled, FALSE);
        return;
    }
    // The seven characters of the scheme are left out of the drawn text, which is underlined like
    // a link.
    if (caption.Left(7) == "http://") {
        m_hasArrow = 1;
        m_textColor = m_pressed ? RGB(0, 0, 65) : m_hover ? RGB(0, 0, 180) : RGB(0, 0, 128);
        DrawCaptionText(&dc, caption.Mid(7), item, text, m_pressed, m_disabled, TRUE);
        return;
    }
    if (percent) {
        m_hasArrow = 1;
        m_textColor = m_hover ? kWhite : RGB(200, 200, 200);
        text.OffsetRect(0, -1);
        if (m_pressed)
            text.OffsetRect(1, 1);
        // The minus is drawn as an underscore, which sits at the foot of the line, so it is raised
        // 5 more pixels to stand level with the plus.
        if (caption == "%-")
            text.OffsetRect(0, -5);
        DrawCaptionText(&dc, caption == "%+" ? "+" : "_", item, text, m_pressed, m_disabled, FALSE);
        return;
    }
    // The way to get an ordinary button labelled with a single arrow character, since the bare one
    // was taken above.
    if (caption == "&>")
        caption = ">";
    CRect face = item;
    // Leaves a strip of 3 pixels of background above and below the face. The text keeps the full
    // item, which has the same middle.
    face.DeflateRect(0, 3);
    // The first match wins. With the mouse over the drop-down zone m_hoverPart is 1, so the main
    // face does not light up and only the zone does.
    ButtonFace state = m_disabled                        ? ButtonFace::Disabled
                       : m_pressed                       ? ButtonFace::Pressed
                       : (m_hover && m_hoverPart == -1) ? ButtonFace::Hover
                       : (m_focused || m_lit)            ? ButtonFace::Focused
                                                         : ButtonFace::Normal;
    DrawFace(dc, face, (int)state, m_accentStyle);
    if (m_dropDownZone) {
        CRect zone(face.right - 12, face.top, face.right, face.bottom);
        COLORREF pen = RGB(64, 64, 64);
        // A disabled zone gets no gradient of its own: the disabled face drawn before shows
        // through.
        if (m_disabled) {
            pen = ::GetSysColor(COLOR_GRAYTEXT);
        } else if (m_hoverPart == 1) {
            pen = kBlack;
            const FaceColors& c = kFaces[(int)ButtonFace::Hover][m_accentStyle == 1 ? 1 : 0];
            Gradient(dc, zone, c.top, c.bottom);
        } else {
            int accent = m_accentStyle == 1 ? 1 : 0;
            const FaceColors& c = kFaces[m_lit ? (int)ButtonFace::Focused : (int)ButtonFace::Normal][accent];
            Gradient(dc, zone, c.top, c.bottom);
        }
        dc.FillSolidRect(face.right - 12, face.top, 1, face.Height(),
                         m_disabled ? ::GetSysColor(COLOR_GRAYTEXT) : RGB(32, 32, 32));
        DrawArrow(dc, face.right - 7, face.top + face.Height() / 2 - 3, pen);
    }
    // With a caption the image stands 4 pixels in from the left; without one it is centred if it
    // fits. In a button 100 wide, a 16-pixel icon alone starts at 42; beside a caption it starts
    // at 4 and the text at 4 + 16 + 6 = 26.
    if (m_imageList && m_imageIndex >= 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(m_imageList, &cx, &cy);
        int x = text.left, y = text.top;
        if (!caption.IsEmpty()) {
            text.left += 4;
            x = text.left;
        } else if (cx < text.Width()) {
            x = text.left + (text.Width() - cx) / 2;
        }
        if (cy < text.Height())
            y = text.top + (text.Height() - cy) / 2;
        ImageList_Draw(m_imageList, m_imageIndex, dc.m_hDC, x, y, ILD_TRANSPARENT);
        text.left = x + cx + 6;
    }
    DrawCaptionText(&dc, caption, item, text, m_pressed, m_disabled, FALSE);
}

void CBlackButton::DrawCheckOrRadio(CDC& dc, const CRect& item)
{
    // A checked box counts as pressed for the caption call below, which an override of
    // DrawCaptionText can use.
    m_pressed = m_pressed || m_checked;
    dc.FillSolidRect(item, m_footer ? kFooterBackground : kPaneBackground);
    CRect box(item.left, item.top + 2, item.left + 12, item.top + 14);
    {
        // Limits the corner clipping to the box and its mark; the caption after this block must be
        // drawn without it.
        ScopedSaveDC saved(dc.m_hDC);
        if (m_radioStyle) {
            // The radio is 10 x 10 inside the check box's 12 x 12, and the missing corners make it
            // look round.
            box.DeflateRect(1, 1);
            ExcludeCorners(dc, box);
        }
        COLORREF top, bottom, frame;
        bool mark = m_checked != 0;
        if (m_disabled) {
            // Equal ends make Gradient fill plainly, so only the grey frame, and the mark if
            // checked, stand out.
            top = bottom = kPaneBackground;
            frame = RGB(108, 113, 132);
        } else if (!m_checked) {
            top = m_hover ? RGB(204, 207, 216) : RGB(179, 182, 191);
            bottom = m_hover ? RGB(157, 161, 173) : RGB(132, 136, 148);
            frame = m_hover ? RGB(70, 71, 72) : RGB(30, 31, 32);
        } else {
            top = m_hover ? RGB(209, 242, 255) : RGB(169, 202, 243);
            bottom = m_hover ? RGB(108, 160, 223) : RGB(68, 121, 183);
            frame = m_hover ? RGB(70, 71, 72) : RGB(30, 31, 32);
        }
        Gradient(dc, box, top, bottom);
        dc.FrameSolidRect(box, frame);
        if (mark) {
            if (m_radioStyle) {
                CRect dot = box;
                // Leaves 4 x 4 pixels of the 10 x 10 radio, and cutting the corners makes a round
                // dot of 12 pixels.
                dot.DeflateRect(3, 3);
                ExcludeCorners(dc, dot);
                dc.FillSolidRect(dot, frame);
            } else {
                // The mark reaches at most column 1 + 8 = 9 of the box, clear of the frame in
                // column 11.
                for (const POINT& p : kCheckMark)
                    dc.SetPixelV(box.left + 1 + p.x, box.top + 1 + p.y, frame);
            }
        }
    }
    CString caption = GetWindowText();
    if (!caption.IsEmpty()) {
        // For a radio box.right is one less than for a check box, because the box was deflated, so
        // its caption starts a pixel further left.
        CRect text(box.right, item.top, item.right, item.bottom);
        DrawCaptionText(&dc, caption, item, text, m_pressed, m_disabled, FALSE);
        if (m_focused && !m_disabled)
            DrawFocusMark(dc, caption, text);
    }
}

// A dotted frame around the caption: a box or a radio has no face to show the focus with.
void CBlackButton::DrawFocusMark(CDC& dc, const char* caption, const CRect& text)
{
    CRect mark = text;
    // Must match the offset that DrawCaptionText gives box captions, or the frame would not sit
    // around the text.
    mark.OffsetRect(6, 1);
    // Only measures: DT_CALCRECT shrinks or widens mark to the text and draws nothing.
    dc.DrawText(caption, &mark, DT_CALCRECT | DT_SINGLELINE);
    mark.InflateRect(2, 1);
    // Keeps the frame inside the item when the caption is too long. If nothing is left, the loops
    // below draw nothing.
    mark.IntersectRect(mark, text);
    const COLORREF colour = m_footer ? RGB(200, 202, 204) : m_textColor;
    for (int x = mark.left; x < mark.right; x += 2) {
        dc.SetPixelV(x, mark.top, colour);
        dc.SetPixelV(x, mark.bottom - 1, colour);
    }
    for (int y = mark.top; y < mark.bottom; y += 2) {
        dc.SetPixelV(mark.left, y, colour);
        dc.SetPixelV(mark.right - 1, y, colour);
    }
}

void CBlackButton::DrawSegmented(CDC& dc, const CRect& item)
{
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof ncm;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    // A negative height asks for characters 9 pixels high, whatever size the user's menu font has;
    // the rest of that font is kept.
    ncm.lfMenuFont.lfHeight = -9;
    // Declared before selFont and so destroyed after it: a font must not be deleted while it is
    // selected into a DC.
    CFont font;
    font.CreateFontIndirect(&ncm.lfMenuFont);
    ScopedSelect selFont(dc, font);
    dc.FillSolidRect(item, m_footer ? kFooterBackground : kPaneBackground);
    CString caption = GetWindowText();
    // One more than the number of separators, so it is at least 1 and the division below is valid:
    // "A|B|C" gives 3.
    m_segmentCount = 1;
    for (int i = 0; i < caption.GetLength(); ++i)
        m_segmentCount += caption[i] == '|';
    // The division drops the remainder: 100 pixels in 3 segments gives 33 each, drawn 30 wide with
    // a gap of 3. The mouse code divides by this same width, so a gap belongs to the segment on
    // its left. It can be 0 in a very narrow item, which the mouse code guards against.
    m_segmentWidth = item.Width() / m_segmentCount;
    const int w = m_segmentCount > 1 ? m_segmentWidth - 3 : m_segmentWidth;
    int start = 0;
    for (int i = 0; i < m_segmentCount; ++i) {
        // Each call moves start past one label, so it has to run for disabled segments too, before
        // the continue.
        CString label = caption.Tokenize("|", start);
        CRect seg(item.left + i * m_segmentWidth, item.top, item.left + i * m_segmentWidth + w, item.bottom);
        if (m_disabled) {
            dc.FillSolidRect(seg, RGB(132, 139, 149));
            dc.FrameSolidRect(seg, RGB(153, 160, 170));
            DrawCaptionText(&dc, label, item, seg, FALSE, TRUE, FALSE);
            continue;
        }
        // The first match wins. The three indexes are -1 when nothing applies, which matches no
        // segment. Focus is shown on the segment clicked last, while m_lit lights all those not
        // pressed or hovered.
        ButtonFace state = i == m_pressedSegment                           ? ButtonFace::Pressed
                           : i == m_hoverPart                              ? ButtonFace::Hover
                           : ((m_focused && i == m_clickResult) || m_lit) ? ButtonFace::Focused
                                                                           : ButtonFace::Normal;
        CRect inner = DrawFace(dc, seg, (int)state, m_accentStyle);
        DrawCaptionText(&dc, label, item, inner, i == m_pressedSegment, FALSE, FALSE);
    }
}

// Places the text in one of three ways: at a fixed offset beside a box, after an image, or
// centred. The item rectangle and the pressed flag are unused here but remain in the signature for
// overrides.
void CBlackButton::DrawCaptionText(CDC* dc, const char* text, const CRect&, CRect textRect, BOOL,
                                   BOOL disabled, BOOL underline)
{
    COLORREF color = m_textColor;
    if (disabled)
        color = m_segmented ? RGB(153, 160, 170) : RGB(70, 71, 72);
    const bool box = m_checkStyle || m_radioStyle;
    const bool hasImage = m_imageList && m_imageIndex >= 0;
    if (box) {
        textRect.OffsetRect(6, 1);
    } else if (hasImage) {
        // DrawPushButton has already moved the left edge past the image, so only a right margin is
        // needed.
        textRect.right -= 4;
    } else {
        CRect measured = textRect;
        dc->DrawText(text, &measured, DT_CALCRECT | DT_CENTER | DT_SINGLELINE);
        // Moves the measured box to the middle, wherever DT_CALCRECT left it: text 40 x 14 in a
        // 100 x 24 rectangle goes to (30, 5).
        measured.OffsetRect(textRect.left + (textRect.Width() - measured.Width()) / 2 - measured.left,
                            textRect.top + (textRect.Height() - measured.Height()) / 2 - measured.top);
        // From here the rectangle fits the text closely, so an underline is as wide as the words
        // and not as the button.
        textRect = measured;
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    if (box) {
        // A footer box keeps the footer's colours also while disabled.
        if (m_footer)
            dc->SetTextColor(m_hover ? kWhite : RGB(200, 202, 204));
        // A push-like box shows its state as a filled bar behind the text, always with white text,
        // which replaces the colours chosen above.
        if (GetStyle() & BS_PUSHLIKE) {
            dc->FillSolidRect(textRect, m_hover ? RGB(101, 167, 248) : m_checked ? kThumbBlue : RGB(146, 148, 149));
            dc->SetTextColor(kWhite);
            dc->DrawText(text, &textRect, DT_SINGLELINE | DT_CENTER);
        } else {
            dc->DrawText(text, &textRect, DT_SINGLELINE);
        }
        return;
    }
    dc->DrawText(text, &textRect, hasImage ? DT_SINGLELINE | DT_VCENTER : DT_SINGLELINE | DT_CENTER);
    if (underline) {
        CRect line(textRect.left, textRect.bottom - 1, textRect.right, textRect.bottom);
        // Reads the colour back from the DC, so the line matches the text also when disabled.
        dc->FillSolidRect(line, ::GetTextColor(dc->m_hDC));
    }
}
