// The main view's painting: background, the step's picture, then the waiting box, the pointer
// arrow and the notice, all through one off-screen surface.
#include "app/CZELIMView.h"

#include "app/CZELIMDoc.h"
#include "app/ViewInfoPanel.h"
#include "ui/controls/SharedDrawing.h"
#include "platform/is6/is6.h"
#include "ui/controls/CMemDC.h"

#include <cstring>
#include <vector>

namespace {

// Paints the view's whole client area from the document's state and the view's own zoom, offsets
// and notice. OnDraw builds the frame in layers in a memory device context, and DrawStep picks the
// picture that belongs to the document's current step. At the files step DrawInfoPanel can add a
// two-column panel, whose InfoLine lists are turned into text and colours here. The text colour
// and font change as painting goes on, so the code that draws text sets the colour it needs, and
// the fonts selected on the way are put back at the end.
constexpr COLORREF kViewBackground = RGB(16, 16, 16);
constexpr COLORREF kPanelFill = RGB(17, 18, 28);
constexpr COLORREF kPanelFrame = RGB(30, 31, 32);
constexpr COLORREF kPanelHeading = RGB(82, 155, 231);
constexpr COLORREF kPanelLabel = RGB(180, 180, 180);
constexpr COLORREF kPanelValue = RGB(140, 140, 140);
constexpr COLORREF kPanelYes = RGB(255, 100, 100);
constexpr COLORREF kArrowFill = RGB(192, 125, 126);
constexpr COLORREF kBoxEdge = RGB(0, 0, 0);
constexpr COLORREF kBoxFill = RGB(83, 148, 228);
constexpr COLORREF kBoxTop = RGB(174, 205, 224);
constexpr COLORREF kBoxBottom = RGB(68, 120, 183);
constexpr int kLogoBandHeight = 275;
// Steps 2 and 3 place their fitted preview this much up and left, into the middle of the area
// that the scroll bars leave.
constexpr int kStepImageShift = 7;
constexpr const char* kWaitingText = "Tone-Mapping Full Image.\nPlease Wait.";

void DrawAtOwnSize(CDC& dc, const CQuickBitmap& bitmap, int left, int top)
{
    bitmap.StretchDraw(dc, RECT{left, top, left + bitmap.GetWidth(), top + bitmap.GetHeight()});
}

// The library blends R, G, B, A rows from the top; the bitmap holds B, G, R, A rows from the
// bottom. Passed as it is, red and blue would swap and the picture would stand on its head.
void DrawAlphaBlended(CDC& dc, const CQuickBitmap& bitmap, int x, int y)
{
    // Rows are taken as packed, four bytes a pixel with no padding between them. With h = 3,
    // output row 0 is read from stored row 2 and output row 2 from stored row 0.
    const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
    std::vector<BYTE> rgba(size_t(w) * size_t(h) * 4);
    const BYTE* bits = bitmap.GetBits();
    for (int row = 0; row < h; ++row) {
        const BYTE* s = bits + size_t(h - 1 - row) * size_t(w) * 4;
        BYTE* d = rgba.data() + size_t(row) * size_t(w) * 4;
        for (int i = 0; i < w; ++i, s += 4, d += 4) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
    }
    _is6_DrawRGBA(dc, rgba.data(), UINT(w), UINT(h), UINT(w) * 4, x, y, 0, 0);
}

// A row's value as the panel shows it.
CString RowValueText(const InfoLine& line)
{
    // A size keeps line.value as a suffix behind the number, a flag ignores it and gives YES or
    // NO, and plain text leaves the switch for the return below.
    switch (line.valueKind) {
    case InfoValueKind::Megabytes: return CZELIMView::FormatMegabytes(line.amount) + line.value;
    case InfoValueKind::Flag: return CZELIMView::YesNoText(int(line.amount));
    case InfoValueKind::Text: break;
    }
    return line.value;
}

void DrawLogo(CDC& dc, const CQuickBitmap& logo, RECT rc)
{
    logo.DrawFit(dc, rc);
}

}  // namespace

void CZELIMView::OnDraw(CDC* target)
{
    CRect client;
    GetClientRect(&client);
    CMemDC dc(target, &client);
    dc.FillSolidRect(client, kViewBackground);
    // The view's fonts exist only between OnCreate and OnDestroy, which sets them back to null; a
    // paint outside that span uses the stock GUI font.
    HGDIOBJ oldFont = dc.SelectObject(m_viewFont ? m_viewFont : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    DrawStep(dc, client);
    CZELIMDoc* doc = GetZelimDoc();
    if (doc && doc->PreparingEffects)
        DrawNoticeBox(dc, client, kWaitingText, true);
    // The arrow needs a count above kPointerLastTicks, whereas OnTimer also goes on at exactly
    // that value; its redraw there paints the view without the arrow.
    if (PointerTicks > kPointerLastTicks) {
        const POINT at = PointerPosition(PointerFrom, PointerTo, PointerTicks);
        bool left = false;
        const RECT rc = PointerArrowRect(PointerFrom, PointerTo, at, left);
        DrawPointerArrow(dc, rc, left);
    }
    if (!Notice.IsEmpty())
        DrawNoticeBox(dc, client, Notice, false);
    dc.SelectObject(oldFont);
}

// Draws nothing over the background at the alignment step, nor at the HDR step while the ghost
// editor is open, since those editors have windows of their own laid over the view. A step that
// has no valid preview yet mostly falls back to the logo.
void CZELIMView::DrawStep(CDC& dc, const RECT& client)
{
    CZELIMDoc* doc = GetZelimDoc();
    if (!doc)
        return;
    const int cw = client.right, ch = client.bottom;
    const CQuickBitmap& preview = doc->DisplayPreview;
    const CQuickBitmap& live = doc->DisplayPreviewLive;
    const CQuickBitmap& logo = doc->LogoBitmap;
    // The zoomed rectangle of the display preview, with the steps' shift.
    const ScrollAxis ax{preview.GetWidth(), cw, Zoom}, ay{preview.GetHeight(), ch, Zoom};
    // These axes span the whole client area, unlike AxisX and AxisY, which leave out the bars' 13
    // pixels; the shift of 7 makes up for about half of that.
    const RECT zoomed{ax.Origin(ScrollX) - kStepImageShift, ay.Origin(ScrollY) - kStepImageShift,
                      ax.Origin(ScrollX) - kStepImageShift + ax.Zoomed(),
                      ay.Origin(ScrollY) - kStepImageShift + ay.Zoomed()};
    switch (doc->Step) {
    case kStepFiles: {
        // The upper band holds the batch preview or the logo. What stands below starts at 290 in
        // both cases, the info panel or, during a batch, the display preview, so the 275-pixel
        // logo band ends clear of it.
        if (doc->BatchPreview.IsValid())
            DrawAtOwnSize(dc, doc->BatchPreview, (cw - doc->BatchPreview.GetWidth()) / 2, 5);
        else
            DrawLogo(dc, logo, RECT{0, 0, cw, kLogoBandHeight});
        if (!doc->BatchRunning)
            DrawInfoPanel(dc);
        else if (preview.IsValid())
            DrawAtOwnSize(dc, preview, (cw - preview.GetWidth()) / 2, 290);
        break;
    }
    case kStepAlign:
        break;
    case kStepHDR:
        if (doc->GhostDialog)
            break;
        if (preview.IsValid())
            preview.StretchDraw(dc, zoomed);
        else
            DrawLogo(dc, logo, client);
        break;
    case kStepToneMap:
        if (doc->ToneMapRunMode == 3 || doc->ToneMapRunMode == 4) {
            if (!live.IsValid()) {
                preview.StretchDraw(dc, zoomed);
            } else if (doc->ToneMapper.Method == kMethodFusion) {
                // Both bitmaps share the same top left corner, so the live one covers the left
                // part of the preview and a black line marks where it ends. With zoomed.left at 40
                // and a live width of 200, the line stands at x = 240.
                DrawAtOwnSize(dc, preview, zoomed.left, zoomed.top);
                DrawAtOwnSize(dc, live, zoomed.left, zoomed.top);
                const int x = zoomed.left + live.GetWidth();
                dc.FillSolidRect(x, zoomed.top, 1, live.GetHeight(), RGB(0, 0, 0));
            } else {
                live.StretchDraw(dc, zoomed);
            }
        } else if (preview.IsValid()) {
            preview.StretchDraw(dc, zoomed);
        } else {
            DrawLogo(dc, logo, client);
        }
        break;
    case kStepEffects:
        // During a hand drag the full image is stretched to the current zoom and offsets, so it
        // follows the pointer without a new render. OnLButtonUp has the effects rendered again,
        // after which the finished preview is shown here.
        if (!Dragging) {
            if (!preview.IsValid()) {
                DrawLogo(dc, logo, client);
                break;
            }
            // The preview is cut to what the area beside the bars shows, and centred there.
            const SIZE area = PictureSize();
            DrawAtOwnSize(dc, preview, (area.cx - preview.GetWidth()) / 2,
                          (area.cy - preview.GetHeight()) / 2);
            // The live picture is an inset, 30 pixels from the top and right edges: with a client
            // width of 800 and a live width of 200 it spans x from 570 to 770. A round-masked one
            // goes through the alpha blend, so that its fourth byte takes effect.
            if (doc->EffectRenderMode == 3 && live.IsValid()) {
                const int left = cw - 30 - live.GetWidth();
                if (live.RoundMasked)
                    DrawAlphaBlended(dc, live, left + (live.GetWidth() - live.GetHeight()) / 2, 30);
                else
                    live.StretchDraw(dc, RECT{left, 30, cw - 30, 30 + live.GetHeight()});
            }
        } else {
            const CQuickBitmap& full = doc->GetViewImage();
            // No kStepImageShift here: these axes are already measured on the area without the
            // bars.
            const ScrollAxis fx = AxisX(), fy = AxisY();
            full.StretchDraw(dc, RECT{fx.Origin(ScrollX), fy.Origin(ScrollY),
                                      fx.Origin(ScrollX) + fx.Zoomed(),
                                      fy.Origin(ScrollY) + fy.Zoomed()});
        }
        break;
    default:
        break;
    }
}

// Works on its own copy of the rectangle, moved down one pixel: a black edge one pixel wide, then
// the fill and the gradient inside it. A box two pixels wide or less has no inside left, and the
// gradient is skipped.
void CZELIMView::DrawBox(CDC& dc, RECT rc)
{
    ::OffsetRect(&rc, 0, 1);
    dc.FillSolidRect(rc, kBoxEdge);
    ::InflateRect(&rc, -1, -1);
    dc.FillSolidRect(rc, kBoxFill);
    if (!::IsRectEmpty(&rc))
        FillGradientRect(this, &dc, rc, kBoxTop, kBoxBottom, FALSE);
}

void CZELIMView::DrawNoticeBox(CDC& dc, const RECT& client, const char* text, bool waitingBox)
{
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    // The waiting box: two lines in a band 15-75, wider by 50 each side, text 10 lower.
    // The notice: one line in a band 4-29.
    const int cx = client.right / 2;
    const int top = waitingBox ? 15 : 4, bottom = waitingBox ? 75 : 29;
    const UINT format = waitingBox ? DT_CENTER | DT_VCENTER
                                   : DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    // Starts with no width at the centre; DT_CALCRECT widens it to fit the text and draws nothing.
    // Only the width is used afterwards, as the band's top and bottom are fixed.
    RECT measured{cx, top, cx, bottom};
    dc.DrawText(text, &measured, DT_CALCRECT | format);
    if (waitingBox)
        ::InflateRect(&measured, 50, 50);
    // A waiting text 140 wide becomes 240 after the inflation and 260 with the margin, so half is
    // 130 and the box runs from cx - 130 to cx + 130. A notice of that width gets 160 in all.
    const int half = (measured.right - measured.left + 20) / 2;
    const RECT box{cx - half, top, cx + half, bottom};
    DrawBox(dc, box);
    // Repeats DrawBox's own shift and inset, so that the text is laid out in the inside of the
    // box; a change to one must be made in the other.
    RECT inner = box;
    ::OffsetRect(&inner, 0, 1);
    ::InflateRect(&inner, -1, -1);
    // DT_VCENTER acts only together with DT_SINGLELINE, so the two-line text starts at the top of
    // its rectangle and is lowered by hand, from 17 to 27.
    if (waitingBox)
        ::OffsetRect(&inner, 0, 10);
    dc.DrawText(text, &inner, format);
}

void CZELIMView::DrawPointerArrow(CDC& dc, const RECT& rc, bool leftPointing)
{
    POINT points[7];
    if (leftPointing)
        LeftArrowPoints(rc, points);
    else
        UpArrowPoints(rc, points);
    // StrokeAndFillPath uses whatever pen and brush are selected, so both go in before the path.
    // The brush must be out of the device context again before it is deleted; the stock pen needs
    // no deletion.
    HBRUSH brush = ::CreateSolidBrush(kArrowFill);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::BeginPath(dc);
    ::Polyline(dc, points, 7);
    ::CloseFigure(dc);
    ::EndPath(dc);
    ::StrokeAndFillPath(dc);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(brush);
}

CString CZELIMView::FormatMegabytes(uint64_t bytes)
{
    const double megabytes = double(bytes) / 1048576.0;
    // Tested before rounding, so only a true 0 gives "n/a": 1 byte reads "0.00MB" and 1572864
    // bytes "1.50MB".
    if (megabytes == 0)
        return "n/a";
    CString text;
    text.Format("%.2fMB", megabytes);
    return text;
}

const char* CZELIMView::YesNoText(int flag)
{
    return flag ? "YES" : "NO";
}

// Draws the label at the row's left and the value valueOffset further right, then moves the
// caller's row down for the next line. The value's colour hangs on its exact text: "YES", as
// YesNoText spells it, comes out red, and so would a plain text value that reads the same.
void CZELIMView::DrawInfoRow(CDC& dc, const char* label, const char* value, RECT& row,
                             int valueOffset, int lineHeight)
{
    ::SetTextColor(dc, kPanelLabel);
    CRect labelRect(row);
    dc.DrawText(label, &labelRect, DT_SINGLELINE);
    CRect valueRect(row);
    valueRect.left += valueOffset;
    ::SetTextColor(dc, std::strcmp(value, "YES") == 0 ? kPanelYes : kPanelValue);
    dc.DrawText(value, &valueRect, DT_SINGLELINE);
    row.top += lineHeight;
}

void CZELIMView::DrawInfoPanel(CDC& dc)
{
    CZELIMDoc* doc = GetZelimDoc();
    if (!doc)
        return;
    CRect client;
    GetClientRect(&client);
    // The bold font stays selected until the first heading has been drawn, which then leaves
    // m_panelFont in place for the lines after it and for the second column.
    HGDIOBJ oldFont = dc.SelectObject(m_panelBoldFont);
    CRect panel(10, 290, client.right - 20, client.bottom - 20);
    dc.FillSolidRect(panel, kPanelFill);
    dc.Draw3dRect(panel, kPanelFrame, kPanelFrame);
    CRect text = panel;
    text.DeflateRect(10, 10);
    // Each column keeps its own row, which starts at the panel's inner top and moves down one line
    // height for each entry, blank ones included.
    auto drawColumn = [&](const std::vector<InfoLine>& lines, int left) {
        RECT row{left, text.top, text.right, text.bottom};
        for (const InfoLine& line : lines) {
            switch (line.kind) {
            case InfoLineKind::Heading:
                dc.SelectObject(m_panelBoldFont);
                ::SetTextColor(dc, kPanelHeading);
                dc.DrawText(line.label, &row, DT_SINGLELINE);
                dc.SelectObject(m_panelFont);
                row.top += kInfoLineHeight;
                break;
            case InfoLineKind::Text:
                ::SetTextColor(dc, kPanelLabel);
                dc.DrawText(line.label, &row, DT_SINGLELINE);
                row.top += kInfoLineHeight;
                break;
            case InfoLineKind::Row:
                DrawInfoRow(dc, line.label, RowValueText(line), row, line.valueOffset,
                            kInfoLineHeight);
                break;
            case InfoLineKind::Blank:
                row.top += kInfoLineHeight;
                break;
            }
        }
    };
    drawColumn(InfoPanelFirstColumn(*doc), text.left);
    drawColumn(InfoPanelSecondColumn(*doc), panel.left + kInfoSecondColumn);
    dc.SelectObject(oldFont);
}
