// Painting the parameter control: an off-screen DIB over the client, every item by its kind as
// the layout pass placed it, the typed value, the selection button, the wheel highlight, the
// scroll strip and the link arrow.
#include "ui/controls/CMultiControl.h"

#include "ui/controls/CBlackXYSliderInline.h"
#include "ui/controls/SharedDrawing.h"
#include "platform/fw/CDC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Redraws the whole control in memory and then copies the damaged part to the window. OnPaint
// prepares the canvas and registers its pixels, so that painters can use GDI and direct pixel
// access on the same picture. PaintItems lays the items out, sends each one in view to PaintItem,
// and then adds the wheel highlight, scroll strip and link arrow on top. PaintItem picks the
// drawing by kind, with separate methods for pads, choice boxes and slider values. Painters read
// positions from the layout, so LayOut has to run before them.
constexpr COLORREF kMcGrey = RGB(162, 167, 180);
constexpr COLORREF kMcBoxFill = RGB(203, 207, 218);
constexpr COLORREF kMcBoxFrame = RGB(64, 64, 64);
constexpr COLORREF kMcFrameDark = RGB(30, 31, 32);

// Copies the rectangle (x, y, w, h) between a canvas and a block of w x h pixels, row by row,
// leaving out what lies outside the canvas.
void McCopyBlock(const PixelView& canvas, int x, int y, int w, int h, BYTE* block, bool toCanvas)
{
    for (int row = 0; row < h; ++row) {
        // Finds runs of pixels inside the canvas and copies each in one go. With x = -2 and w =
        // 10, columns 0 and 1 are skipped and a run of 8 starts at column 2.
        for (int col = 0; col < w;) {
            BYTE* p = canvas.At(x + col, y + row);
            if (!p) {
                ++col;
                continue;
            }
            int run = 1;
            while (col + run < w && canvas.At(x + col + run, y + row))
                ++run;
            // The block is packed at w pixels of 4 bytes per row, whatever the canvas clips, so a
            // pixel keeps its place in it.
            BYTE* q = block + ((size_t)row * w + col) * 4;
            if (toCanvas)
                std::memcpy(p, q, (size_t)run * 4);
            else
                std::memcpy(q, p, (size_t)run * 4);
            col += run;
        }
    }
}

void McText(CDC* dc, const char* text, RECT r, UINT format)
{
    // Without DT_NOPREFIX an ampersand in a label would vanish and underline the next letter.
    dc->DrawText(text, &r, format | DT_NOPREFIX);
}

void McFrame(CDC* dc, const RECT& r, COLORREF c)
{
    dc->Draw3dRect(r, c, c);
}

// The small down arrow of drop buttons.
void McDownArrow(CDC* dc, const RECT& button, COLORREF c)
{
    // Three rows of 5, 3 and 1 pixels. A button from 0 to 21 across and 0 to 20 down gets x = 8
    // and y = 9.
    const int x = (button.left + button.right - 4) / 2;
    const int y = (button.top + button.bottom - 2) / 2;
    dc->FillSolidRect(RECT{x, y, x + 5, y + 1}, c);
    dc->FillSolidRect(RECT{x + 1, y + 1, x + 4, y + 2}, c);
    dc->FillSolidRect(RECT{x + 2, y + 2, x + 3, y + 3}, c);
}

// A 3 x 5 arrow head centred in r pointing left or right.
void McSideArrow(CDC* dc, const RECT& r, bool left, COLORREF c)
{
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int k = 0; k < 3; ++k) {
        // Column k is 2k + 1 pixels high, so the tip is one pixel and the base five; left puts the
        // tip on the left.
        const int x = left ? cx - 1 + k : cx + 1 - k;
        dc->FillSolidRect(RECT{x, cy - k, x + 1, cy + k + 1}, c);
    }
}

}  // namespace

void CMultiControl::OnPaint()
{
    LARGE_INTEGER start{}, end{}, frequency{};
    ::QueryPerformanceCounter(&start);
    CPaintDC paint(this);
    RECT client;
    GetClientRect(&client);
    // A DIB cannot have a zero side, so an empty client still gets a canvas of one pixel.
    const int w = std::max(1, (int)client.right), h = std::max(1, (int)client.bottom);
    if (!m_canvasBitmap || m_canvasSize.cx != w || m_canvasSize.cy != h) {
        // Kept between paints: a repaint then only redraws into memory it already has.
        if (m_canvasBitmap)
            ::DeleteObject(m_canvasBitmap);
        BITMAPINFO bi{};
        // The negative height makes the DIB top-down, so row 0 in memory is the top row. At 32
        // bits a row takes exactly w * 4 bytes, the stride given to SetCanvas below.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        m_canvasBitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_canvasBits = static_cast<BYTE*>(bits);
        m_canvasSize = CSize(w, h);
    }
    // If no bitmap could be made, nothing is drawn in this pass, and the next paint tries again.
    if (m_canvasBitmap) {
        CDC canvas;
        canvas.CreateCompatibleDC(&paint);
        HGDIOBJ old = canvas.SelectObject(m_canvasBitmap);
        // From here until the canvas is cleared, PixelsOf can find these pixels by the device
        // context. The entry must go before the context does, or it would name a dead handle.
        SetCanvas(canvas.m_hDC, PixelView{m_canvasBits, w, h, w * 4, 0, 0});
        // A DIB pixel keeps blue in the lowest byte while a COLORREF keeps red there, so the
        // channels swap: RGB(1, 2, 3) becomes 0x010203.
        const DWORD fill = (DWORD)GetBValue(m_backgroundColor) | (DWORD)GetGValue(m_backgroundColor) << 8 |
                           (DWORD)GetRValue(m_backgroundColor) << 16;
        std::fill_n(reinterpret_cast<DWORD*>(m_canvasBits), (size_t)w * h, fill);
        PaintItems(&canvas, client);
        ::GdiFlush();
        const RECT& dirty = paint.m_ps.rcPaint;
        // Everything in view was redrawn, but only the invalid rectangle has to reach the window.
        paint.BitBlt(dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, &canvas, dirty.left,
                     dirty.top, SRCCOPY);
        SetCanvas(nullptr, PixelView{});
        // The bitmap outlives this context and is deleted on a later resize, so it must not stay
        // selected.
        canvas.SelectObject(old);
        canvas.DeleteDC();
    }
    ::QueryPerformanceCounter(&end);
    ::QueryPerformanceFrequency(&frequency);
    m_lastPaintMicroseconds = frequency.QuadPart ? (end.QuadPart - start.QuadPart) * 1e6 / frequency.QuadPart : 0;
}

void CMultiControl::PaintItems(CDC* dc, const RECT& client)
{
    // The font has to be selected before LayOut, whose callback measures wrapped text with this
    // context.
    ScopedSelect font(dc->m_hDC, m_font.m_hObject);
    const MultiControlLayout& layout = LayOut(client, [dc](const CString& text, int width) {
        RECT r{0, 0, width, 500};
        // DT_CALCRECT draws nothing; it only stretches the rectangle's bottom to the height the
        // wrapped text needs.
        dc->DrawText(text, &r, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
        return (int)(r.bottom - r.top);
    });
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    for (int i = 0; i < (int)layout.rows.size(); ++i) {
        // Every item is laid out; only those reaching into the client are drawn (captions and
        // centre bars stand above a slider's rectangle).
        const RECT& r = Item(i).rect;
        const int top = std::min((int)r.top, layout.rows[i].y - 12);
        // The two extra pixels at the bottom cover frames that reach past the item, such as that
        // of a text field.
        if (r.bottom + 2 < client.top || top > client.bottom)
            continue;
        PaintItem(dc, i, client);
        if (i == m_rightClickItem)
            PaintSelectionButton(dc, i, layout.rows[i]);
    }
    if (m_wheelItem >= 0 && m_wheelItem < (int)layout.rows.size()) {
        // The highlight works on finished pixels, so it has to follow the items. Its area is two
        // pixels wider than the item on each side.
        const RECT r = Item(m_wheelItem).rect;
        const int ticks = m_wheelTicks;
        EditArea(dc, RECT{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2},
                 [&](const PixelView& view) { MultiControlDraw::WheelHighlight(view, r, ticks); });
    }
    if (layout.hasStrip)
        PaintStrip(dc, client);
    PaintLinkArrow(dc, client);
}

// Shows the formatted value, or the number being typed when this item is the one edited. Typed
// text appears plain once editing is under way, and white on a dark highlight while m_replaceOnKey
// is set.
void CMultiControl::PaintValueText(CDC* dc, int i, const MultiControlRow& row, bool disabled)
{
    const int Y = row.y, W = row.width;
    RECT text{0, Y - 10, W, Y + 10};
    if (i != m_typedItem) {
        McText(dc, FormatItemValue(i), text, DT_SINGLELINE | DT_RIGHT);
        return;
    }
    (void)disabled;
    dc->FillSolidRect(RECT{W - 40, Y - 12, W + 4, Y + 6}, RGB(220, 220, 220));
    if (!m_replaceOnKey) {
        // Close to the top edge the text would be cut off, so it moves down by two pixels.
        if (Y - 10 < 0)
            ::OffsetRect(&text, 0, 2);
        dc->SetTextColor(RGB(0, 0, 0));
        McText(dc, m_typedText, text, DT_SINGLELINE | DT_RIGHT);
        return;
    }
    const CSize size = dc->GetTextExtent(m_typedText, m_typedText.GetLength());
    const int top = Y - 10 < 0 ? 1 : Y - 10;
    // With no text there is nothing to highlight, so a bar one pixel wide marks the left end of
    // the box instead.
    RECT highlight = m_typedText.IsEmpty() ? RECT{W - 40, top, W - 39, top + (int)size.cy}
                                           : RECT{W - (int)size.cx - 2, top, W + 2, top + (int)size.cy};
    dc->FillSolidRect(highlight, RGB(82, 87, 100));
    dc->SetTextColor(RGB(255, 255, 255));
    McText(dc, m_typedText, text, DT_SINGLELINE | DT_RIGHT);
}

// Draws the text box and its drop button for choice lists and fonts. A choice list whose extra is
// 1 also gets a pair of step arrows, unless it is disabled.
void CMultiControl::PaintChoiceBox(CDC* dc, int i, const MultiControlRow& row, bool disabled, const CString& text,
                                   bool greyArrow)
{
    const int T = row.top, W = row.width;
    const int s = ::GetSystemMetrics(SM_CXVSCROLL);
    const RECT box{0, T, W - s, T + 20};
    if (disabled) {
        McFrame(dc, box, kMcGrey);
    } else {
        dc->FillSolidRect(box, kMcBoxFill);
        McFrame(dc, box, kMcBoxFrame);
    }
    McText(dc, text, RECT{4, T + 1, W - s - 5, T + 21}, DT_SINGLELINE | DT_VCENTER);
    // The button starts one pixel inside the box so that their frames share an edge: with W = 200
    // and s = 17 the box ends at 183 and the button starts at 182.
    const RECT button{W - s - 1, T, W, T + 20};
    if (!disabled)
        dc->FillSolidRect(button, RGB(86, 152, 233));
    McDownArrow(dc, button, greyArrow ? RGB(190, 192, 199) : RGB(0, 0, 0));
    McFrame(dc, button, disabled ? kMcGrey : kMcBoxFrame);

    const MultiControlItem& item = Item(i);
    // A read-only item carries its kind plus kParamReadOnlyOffset; the remainder gives the plain
    // kind.
    if (item.kind % kParamReadOnlyOffset == kParamChoiceList && item.extra == 1 && !disabled) {
        const int bw = button.right - button.left;
        // With the button from 182 to 200, bw is 18, the pair spans 153 to 183 and its halves meet
        // at 168.
        const RECT spin{button.left - bw - 11, T, button.right - bw + 1, T + 20};
        const int mid = (spin.left + spin.right) / 2;
        dc->FillSolidRect(spin, RGB(172, 174, 182));
        if (m_spinState == 1)
            dc->FillSolidRect(RECT{spin.left, spin.top, mid, spin.bottom}, RGB(132, 168, 199));
        if (m_spinState == 2)
            dc->FillSolidRect(RECT{mid, spin.top, spin.right, spin.bottom}, RGB(132, 168, 199));
        dc->Draw3dRect(spin, RGB(64, 65, 65), RGB(64, 64, 64));
        McSideArrow(dc, RECT{spin.left, spin.top, mid, spin.bottom}, true, RGB(64, 64, 64));
        McSideArrow(dc, RECT{mid, spin.top, spin.right, spin.bottom}, false, RGB(64, 64, 64));
        dc->FillSolidRect(RECT{mid, spin.top + 1, mid + 1, spin.bottom - 1}, RGB(120, 120, 120));
    }
}

// Draws a square pad where value runs across and extra runs down, both over the same minimum and
// maximum. While the pad is held it also shows the two numbers, and with Ctrl down a second handle
// for their fractions.
void CMultiControl::PaintPointPad(CDC* dc, int i, const MultiControlRow& row, bool disabled)
{
    const MultiControlItem& item = Item(i);
    const int T = row.top, W = row.width, H = W;
    // An empty range counts as 1, which avoids a division by zero.
    const double range = item.maximum - item.minimum == 0 ? 1 : item.maximum - item.minimum;
    const double fx = (item.value - item.minimum) / range;
    const double fy = (item.extra - item.minimum) / range;
    const bool held = i == m_pressedItem;
    const COLORREF outline = disabled ? kMcGrey : RGB(18, 44, 70);
    const COLORREF fill = disabled ? kMcGrey : held ? RGB(114, 140, 166) : RGB(104, 130, 156);
    DrawRoundBox(dc, RECT{0, T, W, T + W}, fill, outline);
    if (disabled)
        return;
    // A margin of 10 pixels keeps the handle, 8 pixels to each side, inside the pad: for W = 120,
    // the fractions 0, 0.5 and 1 land on 10, 60 and 110.
    const int px = (int)((W - 20) * fx + 10);
    const int py = (int)((H - 20) * fy + T + 10);
    {
        CPen dotted(PS_DOT, 1, RGB(54, 54, 54));
        ScopedSelect pen(dc->m_hDC, dotted.m_hObject);
        // In transparent mode the gaps of the dotted pen let the pad show through instead of being
        // filled with the background colour.
        const int mode = ::SetBkMode(dc->m_hDC, TRANSPARENT);
        dc->MoveTo(0, py);
        dc->LineTo(W, py);
        dc->MoveTo(px, T);
        dc->LineTo(px, T + W);
        ::SetBkMode(dc->m_hDC, mode);
    }
    const bool ctrl = HostCtrlDown();
    if (held) {
        const int saved = dc->SaveDC();
        if (ctrl)
            dc->SetTextColor(RGB(74, 40, 48));
        CString text;
        text.Format("%.2f", item.value);
        // The number stands above the horizontal line, but moves below it near the top of the pad,
        // where there would be no room.
        McText(dc, text, fy < 0.2 ? RECT{10, py + 5, W, py + 25} : RECT{10, py - 25, W, py - 5},
             DT_SINGLELINE | DT_VCENTER);
        text.Format("%.2f", item.extra);
        // Near the right edge the number moves to the left of the vertical line so that it stays
        // on the pad.
        McText(dc, text, RECT{fx > 0.85 ? px - 35 : px + 10, T + 5, W, T + 25}, DT_SINGLELINE | DT_VCENTER);
        // The hint gives way when the handle is low enough to cover it, when the range has no
        // whole steps above 1, or when Ctrl is already down.
        if (fy < 0.85 && item.maximum > 1 && !ctrl) {
            dc->SetTextColor(RGB(77, 95, 113));
            McText(dc, "Ctrl - Edit Fractions", RECT{0, T + H - 25, W, T + H - 5}, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
        dc->RestoreDC(saved);
    }
    if (ctrl) {
        // Places the handle by the part after the decimal point: 2.25 with W = 120 gives 10 + 100
        // * 0.25 = 35. Because floor rounds down, -0.25 counts as 0.75, so the handle stays on the
        // pad.
        const int cx = (int)(10 + (W - 20) * (item.value - std::floor(item.value)));
        const int cy = (int)(T + 10 + (H - 20) * (item.extra - std::floor(item.extra)));
        DrawRoundBox(dc, RECT{cx - 8, cy - 8, cx + 8, cy + 8}, RGB(89, 130, 156), outline);
    }
    // Drawn last so that the main handle covers the fraction handle where they meet.
    DrawRoundBox(dc, RECT{px - 8, py - 8, px + 8, py + 8}, RGB(189, 130, 156), outline);
}

void CMultiControl::PaintColorPad(CDC* dc, int i, const MultiControlRow& row, bool disabled)
{
    const MultiControlItem& item = Item(i);
    const int W = row.width;
    if (W <= 0)
        return;
    const double range = item.maximum - item.minimum == 0 ? 1 : item.maximum - item.minimum;
    // The pad works in steps from 0 to 255 on both axes, so 0.5 in a range of 0 to 1 becomes 127.
    // Changes smaller than one step reuse the stored picture.
    const int x = (int)((item.value - item.minimum) / range * 255);
    const int y = (int)((item.extra - item.minimum) / range * 255);
    // The pad's picture is the same for the same kind, size, point and state: a repaint that
    // changed none of them copies the last picture instead of shading the sphere again.
    PadPicture& cached = m_padPictures[i];
    const PixelView view = PixelsOf(dc);
    // The pad's position is not compared, so scrolling alone does not force a new picture; the
    // copy simply goes to the new row.top.
    const bool same = cached.kind == item.kind && cached.width == W && cached.x == x && cached.y == y &&
                      cached.enabled == !disabled && !cached.pixels.empty();
    if (view.Valid() && same) {
        McCopyBlock(view, 0, row.top, W, W, cached.pixels.data(), true);
        return;
    }
    CBlackXYSliderInline pad;
    pad.m_positionColor = 1;
    pad.m_enabled = !disabled;
    if (item.kind == kParamColorPad) {
        pad.m_sphere = 0;
        pad.m_crosshair = 1;
    }
    pad.AddColorPoint(0, 255, RGB(255, 0, 0));
    pad.AddColorPoint(255, 255, RGB(0, 0, 255));
    pad.AddColorPoint(127, 0, RGB(0, 255, 0));
    pad.SetSize(W, W);
    pad.SetXY(x, y);
    pad.Draw(dc, 0, row.top, W, W);
    // Empty pixels never match above, so a picture that cannot be stored now is shaded again next
    // time.
    cached.pixels.clear();
    // Only a pad wholly on the canvas is stored, since a clipped one would leave holes in the
    // block. The flush makes sure pending GDI drawing has reached the memory before it is read.
    if (view.Valid() && row.top >= 0 && row.top + W <= view.height && W <= view.width) {
        ::GdiFlush();
        cached = PadPicture{item.kind, W, x, y, !disabled, std::vector<BYTE>((size_t)W * W * 4)};
        McCopyBlock(view, 0, row.top, W, W, cached.pixels.data(), false);
    }
}

// Sets the colours for the item's state and draws it by its plain kind. Several kinds give value,
// extra and maximum meanings of their own, so each case has to be read with its own use of them.
void CMultiControl::PaintItem(CDC* dc, int i, const RECT& client)
{
    MultiControlItem& item = Item(i);
    const MultiControlRow& row = m_layout.rows[i];
    const int kind = item.kind % kParamReadOnlyOffset;
    const int Y = row.y, T = row.top, W = row.width;
    const bool disabled = !IsItemInteractive(i);
    const COLORREF textColor = disabled ? kMcGrey : RGB(0, 0, 0);
    const COLORREF frame = disabled ? kMcGrey : kMcFrameDark;
    dc->SetTextColor(textColor);
    const RECT& r = item.rect;
    switch (kind) {
    case kParamSlider:
    case kParamQuadraticSlider:
    case kParamGammaSlider:
    case kParamLogSlider: {
        McText(dc, item.label, RECT{0, Y - 10, W, Y + 10}, DT_SINGLELINE);
        PaintValueText(dc, i, row, disabled);
        dc->SetTextColor(textColor);
        // The plain slider places its bar by value, while the other three kinds use extra and the
        // default style.
        if (kind == kParamSlider)
            DrawSliderBar(i, dc, 0, Y + 7, W, item.value, item.minimum, item.maximum, !disabled,
                          SliderStyle(item.extra));
        else
            DrawSliderBar(i, dc, 0, Y + 7, W, item.extra, item.minimum, item.maximum, !disabled, 0);
        break;
    }
    case kParamCheckBox:
    case kParamMasterCheckBox:
    case kParamRangeCheckBox:
        DrawCheckBox(i, dc, r, frame);
        break;
    case kParamButtonRow: {
        // At least one button is assumed, which keeps the division below valid. Three buttons in
        // 200 pixels get 66 each, of which 3 are the gap.
        const int b = std::max(1, (int)item.maximum);
        const int gap = b > 1 ? 3 : 0;
        const int bw = W / b;
        const int h = r.bottom - r.top;
        for (int j = 0; j < b; ++j) {
            const CString caption = j == b - 1 ? SplitRest(item.label, j) : SplitPart(item.label, j);
            // The item's value counts buttons from 1, so 2 marks the second one, and only while
            // the item is pressed.
            DrawButton(caption, dc, j * bw, T, bw - gap, h, !disabled, i == m_pressedItem && item.value == j + 1);
        }
        break;
    }
    case kParamCaption: {
        COLORREF fill = m_captionFillColor, text = m_captionTextColor;
        // Disabled wins over the highlighted look that a value of 1 selects.
        if (disabled) {
            fill = kMcGrey;
            text = RGB(132, 137, 150);
        } else if (item.value == 1) {
            fill = RGB(86, 152, 223);
            text = RGB(250, 250, 250);
        }
        dc->FillSolidRect(r, fill);
        dc->SetTextColor(text);
        McText(dc, item.label, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        break;
    }
    case kParamNote: {
        // Works on a copy, as the label itself keeps its bars.
        CString text = item.label;
        text.Replace("|", "\r\n");
        dc->SetTextColor(disabled ? kMcGrey : RGB(32, 32, 32));
        McText(dc, text, r, DT_WORDBREAK);
        break;
    }
    case kParamPointPad:
        PaintPointPad(dc, i, row, disabled);
        break;
    case kParamPoint: {
        CString caption;
        caption.Format("%s: %.2f, %.2f", item.label.GetString(), item.value, item.extra);
        DrawButton(caption, dc, 0, T, W, 20, !disabled, i == m_pressedItem);
        break;
    }
    case kParamSpherePad:
    case kParamColorPad:
        PaintColorPad(dc, i, row, disabled);
        break;
    case kParamOptionList: {
        // The maximum is the index of the last option, not the count: 2 means three rows of 17
        // pixels each.
        const int n = (int)item.maximum;
        const bool rowLook = item.extra == 10;
        for (int j = 0; j <= n; ++j) {
            const CString text = j == n ? SplitRest(item.label, j) : SplitPart(item.label, j);
            DrawOptionBox(i, j, dc, RECT{0, T + 17 * j, W, T + 17 * (j + 1)}, frame, text, rowLook);
        }
        if (rowLook && r.bottom - r.top > 5)
            McFrame(dc, r, RGB(90, 90, 90));
        break;
    }
    case kParamOptionRow: {
        // A negative maximum counts as 0, so the divisor n + 1 is at least 1.
        const int n = std::max(0, (int)item.maximum);
        const int sw = W / (n + 1);
        for (int j = 0; j <= n; ++j)
            DrawInlineOptionBox(i, j, dc, RECT{j * sw, T, j * sw + sw, T + 17}, frame, SplitPart(item.label, j));
        break;
    }
    case kParamColor: {
        McText(dc, item.label, r, DT_SINGLELINE | DT_VCENTER);
        // The value holds the colour itself as a number.
        const COLORREF swatch = disabled ? kMcGrey : (COLORREF)(unsigned)item.value;
        dc->FillSolidRect(RECT{W - 70, T, W - 15, T + 15}, swatch);
        // Discs at both ends round off the swatch: for W = 200 the rectangle runs from 130 to 185
        // and the discs are centred on those two edges.
        DrawPixelDisc(dc, 15, W - 70, T + 7, swatch);
        DrawPixelDisc(dc, 15, W - 15, T + 7, swatch);
        break;
    }
    case kParamFileChooser:
    case kParamFileList: {
        int top = T;
        RECT box{0, T, W - 24, T + 15};
        if (kind == kParamFileList) {
            // In a file list extra is the number of visible rows; the name box follows five pixels
            // below them.
            const int L = (int)(kFileRowHeight * item.extra);
            DrawFileList(i, dc, 0, T, W, L, !disabled, i == m_pressedItem);
            top = T + L + 5;
            box = RECT{0, top, W - 24, top + 15};
        }
        // Shows the file name alone, though the label holds the path.
        const int slash = item.label.ReverseFind('\\');
        const CString name = slash >= 0 ? item.label.Mid(slash + 1) : item.label;
        if (disabled) {
            McFrame(dc, box, kMcGrey);
        } else {
            // The kind is tested first because extra means a row count in a list but a state in a
            // file chooser, where 1 gives the reddish fill.
            if (kind == kParamFileList)
                dc->FillSolidRect(box, RGB(205, 208, 214));
            else if ((int)item.extra == 1)
                dc->FillSolidRect(box, RGB(212, 151, 153));
            McFrame(dc, box, kMcBoxFrame);
        }
        dc->SetTextColor(textColor);
        McText(dc, name, RECT{5, top, W - 29, top + 15}, DT_SINGLELINE | DT_VCENTER);
        const RECT button{W - 20, top, W, top + 15};
        const bool held = m_browseButtonItem == i;
        dc->FillSolidRect(button, held && kind == kParamFileList ? RGB(154, 157, 163) : m_backgroundColor);
        // Swapping the two edge colours makes the held button look pressed in.
        if (held)
            dc->Draw3dRect(button, RGB(32, 32, 32), RGB(150, 150, 150));
        else
            dc->Draw3dRect(button, RGB(150, 150, 150), RGB(32, 32, 32));
        if (disabled)
            McFrame(dc, button, kMcGrey);
        McText(dc, "...", button, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        break;
    }
    case kParamChoiceList: {
        // A negative value shows the first choice.
        const CString text = SplitPart(item.label, std::max(0, (int)item.value));
        PaintChoiceBox(dc, i, row, disabled, text, disabled);
        break;
    }
    case kParamFontChoice:
        if (disabled)
            McFrame(dc, r, kMcGrey);
        else
            PaintChoiceBox(dc, i, row, false, item.label, !IsWindowEnabled());
        break;
    case kParamTextField:
    case kParamIntegerField: {
        // The frame reaches two pixels above and below the item's rectangle, which PaintItems
        // allows for below.
        const RECT box{r.left, r.top - 2, r.right, r.bottom + 2};
        if (!disabled)
            dc->FillSolidRect(box, kMcBoxFill);
        McFrame(dc, box, disabled ? kMcGrey : kMcBoxFrame);
        if (kind == kParamTextField) {
            McText(dc, item.label, RECT{r.left + 5, T, W - 5, T + 15}, DT_SINGLELINE | DT_VCENTER);
            // An extra of 10 leaves out the word in front of the field.
            if (item.extra != 10)
                McText(dc, "Label", RECT{0, T - 2, r.left - 5, T + 17}, DT_SINGLELINE | DT_VCENTER);
        } else {
            CString number;
            number.Format("%d", (int)item.value);
            McText(dc, number, RECT{105, T, W - 5, T + 15}, DT_SINGLELINE | DT_VCENTER);
            McText(dc, item.label, RECT{0, T - 2, 95, T + 17}, DT_SINGLELINE | DT_VCENTER);
        }
        break;
    }
    case kParamTextBox:
        if (!disabled)
            dc->FillSolidRect(r, kMcBoxFill);
        McFrame(dc, r, disabled ? kMcGrey : kMcBoxFrame);
        dc->SetTextColor(disabled ? kMcGrey : RGB(32, 32, 32));
        McText(dc, item.label, RECT{5, T + 2, W - 5, r.bottom}, DT_WORDBREAK);
        break;
    default:  // spacer, hidden
        break;
    }
    (void)client;
    // Later items and painters expect black text, so the item's colour must not leak out.
    dc->SetTextColor(RGB(0, 0, 0));
}

void CMultiControl::PaintSelectionButton(CDC* dc, int i, const MultiControlRow& row)
{
    const RECT& r = Item(i).rect;
    const int W = row.width;
    const int c = (r.top + r.bottom) / 2;
    DrawPixelDisc(dc, 16, W + 12, c, m_captionFillColor);
    dc->FillSolidRect(RECT{W + 7, c - 1, W + 17, c + 1}, m_captionTextColor);
    // The bar above forms a minus sign; mode 1 crosses it with an upright bar of the same size to
    // make a plus.
    if (m_rightClickMode == 1)
        dc->FillSolidRect(RECT{W + 11, c - 5, W + 13, c + 5}, m_captionTextColor);
}

void CMultiControl::PaintStrip(CDC* dc, const RECT& client)
{
    const MultiControlLayout& layout = m_layout;
    // The strip lights up during a drag even when the pointer has left it; for the thumb, dragging
    // takes precedence over hovering.
    const bool hot = m_overStrip || m_draggingThumb;
    dc->FillSolidRect(layout.strip, hot ? RGB(72, 77, 90) : RGB(92, 97, 110));
    const RECT t{layout.thumb.left + 3, layout.thumb.top + 2, layout.thumb.right - 3, layout.thumb.bottom - 2};
    const COLORREF colour = m_draggingThumb ? RGB(212, 217, 230) : m_overStrip ? RGB(192, 197, 210) : RGB(162, 167, 180);
    const int cx = (t.left + t.right) / 2;
    // The thumb is a body with a round cap at each end. At six pixels or less no body is left
    // between the caps, so it is skipped.
    if (t.bottom - t.top > 6)
        dc->FillSolidRect(RECT{t.left, t.top + 3, t.right, t.bottom - 3}, colour);
    DrawPixelDisc(dc, 6, cx, t.top + 3, colour);
    DrawPixelDisc(dc, 6, cx, t.bottom - 3, colour);
    (void)client;
}

void CMultiControl::PaintLinkArrow(CDC* dc, const RECT& client)
{
    const MultiControlLayout& layout = m_layout;
    // Either index is negative when there is no pair to link.
    if (layout.linkSource < 0 || layout.linkTarget < 0)
        return;
    const RECT& source = Item(layout.linkSource).rect;
    const RECT& target = Item(layout.linkTarget).rect;
    const int sy = (source.top + source.bottom) / 2, ty = (target.top + target.bottom) / 2;
    const int right = client.right;
    {
        CPen pen(PS_SOLID, 1, RGB(31, 34, 200));
        // Declared after the pen and so destroyed first, which takes the pen out of the context
        // before it is deleted.
        ScopedSelect keep(dc->m_hDC, pen.m_hObject);
        // Runs out from the source's middle, along the right edge and back to the target's middle.
        dc->MoveTo(right - 14, sy);
        dc->LineTo(right - 6, sy);
        dc->LineTo(right - 6, ty);
        dc->LineTo(right - 14, ty);
        // The head points left at the target: LineTo leaves out its end, so the two columns are 3
        // and 5 pixels high around ty.
        dc->MoveTo(right - 12, ty - 1);
        dc->LineTo(right - 12, ty + 2);
        dc->MoveTo(right - 11, ty - 2);
        dc->LineTo(right - 11, ty + 3);
    }
    // Tints the target through its pixels after the lines are drawn, with a margin of two pixels
    // around it.
    EditArea(dc, RECT{target.left - 2, target.top - 2, target.right + 2, target.bottom + 2},
             [&](const PixelView& view) { MultiControlDraw::LinkTint(view, target); });
}
