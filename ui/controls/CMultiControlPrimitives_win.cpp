// The pieces the parameter control paints its items from: gradients, boxes, buttons and the
// slider bar. Pixel loops work on the memory of the DIB the device context draws into.
#include "ui/controls/CMultiControl.h"

#include "platform/fw/CDC.h"

#include <algorithm>
#include <cstring>

namespace {

// Doubles as a signal: McFillBox leaves a box unfilled and DrawOptionBox leaves a row unfilled
// when the frame has exactly this colour, so a slightly different grey would give them the enabled
// look.
constexpr COLORREF kMcDisabledGrey = RGB(162, 167, 180);

// Runs fn on the pixels of area: the control's own off-screen memory when dc is its canvas,
// else a copy of the area in a DIB of known layout that is put back afterwards.
template <typename Fn>
void McEditPixels(const PixelView& own, CDC* dc, const RECT& area, Fn&& fn)
{
    // On the canvas fn receives the whole view rather than just area, so fn has to keep its own
    // writes inside area.
    if (own.Valid()) {
        fn(own);
        return;
    }
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0)
        return;
    BITMAPINFO bi{};
    // The negative height puts the top row first in memory, and 32 bits per pixel means a row is
    // exactly w * 4 bytes with no padding. The view built below relies on both.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib)
        return;
    HDC mem = ::CreateCompatibleDC(dc->m_hDC);
    // The previous bitmap is kept because a DIB still selected into a device context cannot be
    // deleted; it goes back in before the clean-up.
    HGDIOBJ old = ::SelectObject(mem, dib);
    ::BitBlt(mem, 0, 0, w, h, dc->m_hDC, area.left, area.top, SRCCOPY);
    ::GdiFlush();
    // The negative offsets let fn use the coordinates of dc in both cases: with area starting at
    // (40, 10), pixel (40, 10) lands at (0, 0) of the copy. The flush before this call makes sure
    // the copied pixels have arrived in bits.
    fn(PixelView{static_cast<BYTE*>(bits), w, h, w * 4, -area.left, -area.top});
    ::BitBlt(dc->m_hDC, area.left, area.top, w, h, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(dib);
}

void McFrameOnePixel(CDC* dc, const RECT& r, COLORREF c)
{
    dc->Draw3dRect(r, c, c);
}

// The square box of check boxes and option boxes; round removes its corner pixels.
void McFillBox(CDC* dc, const RECT& box, bool selected, COLORREF frame, bool round)
{
    const int saved = dc->SaveDC();
    // The clip keeps the four corner pixels out of both the fill and the frame, so the background
    // shows through. It also gives the canvas a clip region, which makes FillGradient paint with
    // GDI strips instead of writing memory past the clip.
    if (round) {
        dc->ExcludeClipRect(box.left, box.top, box.left + 1, box.top + 1);
        dc->ExcludeClipRect(box.right - 1, box.top, box.right, box.top + 1);
        dc->ExcludeClipRect(box.left, box.bottom - 1, box.left + 1, box.bottom);
        dc->ExcludeClipRect(box.right - 1, box.bottom - 1, box.right, box.bottom);
    }
    if (frame != kMcDisabledGrey) {
        if (selected)
            CMultiControl::FillGradient(dc, box, RGB(169, 202, 243), RGB(68, 121, 183), FALSE);
        else
            CMultiControl::FillGradient(dc, box, RGB(179, 182, 191), RGB(132, 136, 148), FALSE);
    }
    McFrameOnePixel(dc, box, frame);
    dc->RestoreDC(saved);
}

void McDrawRadioBox(CDC* dc, const RECT& r, bool selected, COLORREF frame)
{
    // A 10 by 10 box: for r at (0, 0) it spans 1 to 11 across and 3 to 13 down. The dot is inset
    // by 3 on each side, leaving 4 by 4 pixels at (4, 6), and loses its own corners as well.
    const RECT box{r.left + 1, r.top + 3, r.left + 11, r.top + 13};
    McFillBox(dc, box, selected, frame, true);
    if (selected) {
        const RECT dot{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
        const int saved = dc->SaveDC();
        dc->ExcludeClipRect(dot.left, dot.top, dot.left + 1, dot.top + 1);
        dc->ExcludeClipRect(dot.right - 1, dot.top, dot.right, dot.top + 1);
        dc->ExcludeClipRect(dot.left, dot.bottom - 1, dot.left + 1, dot.bottom);
        dc->ExcludeClipRect(dot.right - 1, dot.bottom - 1, dot.right, dot.bottom);
        dc->FillSolidRect(dot, frame);
        dc->RestoreDC(saved);
    }
}

// The rectangle is taken by value because DrawText wants a writable one. DT_NOPREFIX shows an
// ampersand in a label as it is instead of underlining the next letter.
void McSingleLine(CDC* dc, const char* text, RECT r, UINT extra = 0)
{
    dc->DrawText(text, &r, DT_SINGLELINE | DT_NOPREFIX | extra);
}

}  // namespace

namespace {
// The canvas of the paint running on this thread.
thread_local PixelView t_canvasView;
// Kept beside the view so that PixelsOf can tell the canvas from another device context; without
// the comparison, drawing meant for a different target would end up in the canvas memory.
thread_local HDC t_canvasDC = nullptr;
}  // namespace

// The view refers to bitmap memory it does not own, so it has to be replaced by an invalid one
// before that bitmap is freed.
void CMultiControl::SetCanvas(HDC dc, const PixelView& view)
{
    t_canvasDC = dc;
    t_canvasView = view;
}

// Gives an invalid view for a device context other than the canvas, which callers must test for.
// The flush completes queued GDI drawing first; otherwise it could land later, on top of pixels
// written directly.
PixelView CMultiControl::PixelsOf(CDC* dc)
{
    if (!t_canvasView.Valid() || dc->m_hDC != t_canvasDC)
        return PixelView{};
    ::GdiFlush();
    return t_canvasView;
}

void CMultiControl::EditArea(CDC* dc, const RECT& area, const std::function<void(const PixelView&)>& fn) const
{
    McEditPixels(PixelsOf(dc), dc, area, fn);
}

// Each strip takes its colour from its distance to the edge of rect, not of the clipped area, so a
// partial repaint matches what is already on screen. With a height of 4 the weights passed to
// MixColors are 1, 0.75, 0.5 and 0.25, so the last strip stops short of weight 0.
void CMultiControl::FillGradient(CDC* dc, const RECT& rect, COLORREF a, COLORREF b, BOOL horizontal)
{
    RECT clip{};
    dc->GetClipBox(&clip);
    RECT area = rect;
    // An empty clip box leaves the full rect to be painted; otherwise only the overlap is, and
    // without an overlap there is nothing to do.
    if (!::IsRectEmpty(&clip) && !::IntersectRect(&area, &rect, &clip))
        return;
    // At least 1, so that an empty rect cannot cause a division by zero.
    const int width = std::max(1, (int)(rect.right - rect.left));
    const int height = std::max(1, (int)(rect.bottom - rect.top));
    const PixelView view = PixelsOf(dc);
    // GetClipRgn copies into a region that must already exist, so one is kept per thread. It
    // returns 0 only when no clip region is set; a region or an error leads to the GDI strips
    // below, which respect clipping.
    static thread_local HRGN probe = ::CreateRectRgn(0, 0, 0, 0);
    if (view.Valid() && ::GetClipRgn(dc->m_hDC, probe) == 0) {
        // No clip region on the canvas: the strips go straight into its memory.
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                view.Set(x, y, horizontal ? MixColors(a, b, 1 - (double)(x - rect.left) / width)
                                          : MixColors(a, b, 1 - (double)(y - rect.top) / height));
        return;
    }
    if (horizontal) {
        for (int x = area.left; x < area.right; ++x)
            dc->FillSolidRect(RECT{x, area.top, x + 1, area.bottom},
                              MixColors(a, b, 1 - (double)(x - rect.left) / width));
    } else {
        for (int y = area.top; y < area.bottom; ++y)
            dc->FillSolidRect(RECT{area.left, y, area.right, y + 1},
                              MixColors(a, b, 1 - (double)(y - rect.top) / height));
    }
}

void CMultiControl::DrawRoundBox(CDC* dc, const RECT& rect, COLORREF fill, COLORREF outline)
{
    CBrush brush;
    brush.CreateSolidBrush(fill);
    CPen pen(PS_SOLID, 1, outline);
    // Declared after the brush and the pen, so these selections end before the objects they refer
    // to are destroyed.
    ScopedSelect b(dc->m_hDC, brush.m_hObject);
    ScopedSelect p(dc->m_hDC, pen.m_hObject);
    ::RoundRect(dc->m_hDC, rect.left, rect.top, rect.right, rect.bottom, 15, 15);
}

void CMultiControl::DrawCheckBox(int item, CDC* dc, const RECT& r, COLORREF frame)
{
    const RECT box{r.left, r.top + 2, r.left + 12, r.top + 14};
    const bool checked = IsChecked(item);
    McFillBox(dc, box, checked, frame, false);
    // The mark comes after the box, whose gradient would otherwise cover it.
    if (checked)
        EditArea(dc, box, [&](const PixelView& view) { MultiControlDraw::CheckMark(view, box.left, box.top, frame); });
    McSingleLine(dc, Item(item).label, RECT{24, r.top + 1, r.right - 5, r.bottom});
}

void CMultiControl::DrawOptionBox(int item, int option, CDC* dc, const RECT& r, COLORREF frame,
                                  const char* text, BOOL rowLook)
{
    const bool selected = (int)Item(item).value == option;
    if (!rowLook) {
        McDrawRadioBox(dc, r, selected, frame);
        McSingleLine(dc, text, RECT{24, r.top + 1, r.right - 5, r.bottom});
        return;
    }
    const int saved = dc->SaveDC();
    // A disabled row gets a frame and no fill, so the selected option looks the same as the
    // others.
    if (frame == kMcDisabledGrey) {
        McFrameOnePixel(dc, r, kMcDisabledGrey);
        McSingleLine(dc, text, RECT{r.left, r.top + 1, r.right - 5, r.bottom});
    } else {
        dc->FillSolidRect(r, selected ? RGB(75, 123, 178) : RGB(212, 217, 230));
        dc->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        dc->SetBkMode(TRANSPARENT);
        McSingleLine(dc, text, RECT{r.left + 5, r.top + 1, r.right - 13, r.bottom});
    }
    dc->RestoreDC(saved);
}

void CMultiControl::DrawInlineOptionBox(int item, int option, CDC* dc, const RECT& segment, COLORREF frame,
                                        const char* text)
{
    McDrawRadioBox(dc, segment, (int)Item(item).value == option, frame);
    // The text starts 14 pixels in, 3 past the right edge of the radio box, which ends at
    // segment.left + 11.
    McSingleLine(dc, text, RECT{segment.left + 14, segment.top + 1, segment.right, segment.bottom});
}

void CMultiControl::DrawButton(const char* caption, CDC* dc, int x, int y, int width, int height, BOOL enabled,
                               BOOL pressed)
{
    CString text(caption);
    enum { kPlain, kRed, kBlue } style = kPlain;
    // Removes the marker only if its first occurrence is the last character. The order of the
    // calls matters: "Go~*" loses both markers and ends up blue, while "Go*~" loses only the tilde
    // and is drawn as "Go*".
    auto takeMarker = [&text](char marker) {
        const int at = text.Find(marker);
        if (at >= 0 && at == text.GetLength() - 1) {
            text.Truncate(at);
            return true;
        }
        return false;
    };
    if (takeMarker('*'))
        style = kRed;
    if (takeMarker('~'))
        style = kBlue;
    if (takeMarker('&'))
        style = kBlue;

    struct Look {
        COLORREF top, bottom, outer, inner;
        bool hasInner;
    };
    Look look;
    // Disabled buttons ignore the style. A pressed plain button takes the gradient of an unpressed
    // blue one and is the only look without an inner frame.
    if (!enabled)
        look = {RGB(151, 155, 167), RGB(111, 116, 130), RGB(63, 67, 76), RGB(128, 133, 148), true};
    else if (!pressed)
        look = style == kBlue  ? Look{RGB(192, 216, 239), RGB(98, 140, 176), RGB(30, 31, 32), RGB(140, 188, 230), true}
               : style == kRed ? Look{RGB(231, 181, 182), RGB(189, 115, 118), RGB(30, 31, 32), RGB(231, 143, 140), true}
                               : Look{RGB(205, 207, 213), RGB(125, 129, 139), RGB(30, 31, 32), RGB(159, 163, 176), true};
    else
        look = style == kBlue  ? Look{RGB(174, 205, 224), RGB(68, 120, 183), RGB(30, 31, 32), RGB(106, 165, 236), true}
               : style == kRed ? Look{RGB(222, 169, 165), RGB(189, 82, 89), RGB(30, 31, 32), RGB(239, 109, 107), true}
                               : Look{RGB(192, 216, 239), RGB(98, 140, 176), RGB(30, 31, 32), 0, false};
    const RECT r{x, y, x + width, y + height};
    FillGradient(dc, r, look.top, look.bottom, FALSE);
    McFrameOnePixel(dc, r, look.outer);
    if (look.hasInner)
        McFrameOnePixel(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, look.inner);
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(enabled ? RGB(0, 0, 0) : RGB(156, 160, 170));
    // DT_VCENTER works only together with DT_SINGLELINE, which McSingleLine adds.
    McSingleLine(dc, text, r, DT_CENTER | DT_VCENTER);
    dc->RestoreDC(saved);
}

// Paints in layers, each over the one before: base colour, gradients or hues, ridges, thumb line,
// centre span and finally the frame. Returns the rectangle of the bar itself, without the marks
// above it.
RECT CMultiControl::DrawSliderBar(int item, CDC* dc, int x, int y, int width, double value, double minimum,
                                  double maximum, BOOL enabled, int style)
{
    using namespace MultiControlDraw;
    const SliderBarGeometry g = SliderBar(x, y, width, value, minimum, maximum, enabled != FALSE, style);
    const RECT& bar = g.bar;
    dc->FillSolidRect(bar, RGB(132, 137, 150));
    // Below a width of 10, styles 2 and 4 fall back to the grey gradients and get ridges like the
    // other styles.
    const bool hue = (style == 2 || style == 4) && width >= 10;
    if (enabled) {
        if (hue) {
            // FillHueBar reads m_hueTable, so the table must be built for this width first.
            BuildHueTable(width);
            EditArea(dc, bar, [&](const PixelView& view) { FillHueBar(view, bar, m_hueTable, value, style == 4); });
        } else {
            const bool blue = style == 1 || style == 3;
            const COLORREF c1 = blue ? RGB(100, 135, 177) : RGB(78, 85, 101);
            const COLORREF c2 = blue ? RGB(185, 188, 220) : RGB(185, 188, 200);
            // The halves run in opposite directions and meet at g.middle in the same colour c2.
            // The strips after them repaint the top two rows lighter and the bottom row darker;
            // for grey, the top left starts at 118 against 78 and the bottom left at 58.
            const RECT left{bar.left, bar.top, g.middle, bar.bottom};
            const RECT right{g.middle, bar.top, bar.right, bar.bottom};
            FillGradient(dc, left, c1, c2, TRUE);
            FillGradient(dc, right, c2, c1, TRUE);
            FillGradient(dc, RECT{left.left, bar.top, left.right, bar.top + 2}, RGB(118, 125, 141), RGB(205, 208, 220), TRUE);
            FillGradient(dc, RECT{right.left, bar.top, right.right, bar.top + 2}, RGB(205, 208, 220), RGB(118, 125, 141), TRUE);
            FillGradient(dc, RECT{left.left, bar.bottom - 1, left.right, bar.bottom}, RGB(58, 65, 81), RGB(145, 148, 160), TRUE);
            FillGradient(dc, RECT{right.left, bar.bottom - 1, right.right, bar.bottom}, RGB(145, 148, 160), RGB(58, 65, 81), TRUE);
        }
        if (style == 0 || style == 1 || style == 3 || (!hue && (style == 2 || style == 4))) {
            // The clamp keeps the slot lookup in range whatever item is passed. The distance
            // between press and last drag point goes into the ridge layout, so the ridges shift
            // during a drag.
            const MultiControlItem& it = Item(std::clamp(item, 0, kSlotCount - 1));
            for (const Ridge& ridge : SliderRidges(x, width, it.pressPoint.x - it.lastDragPoint.x)) {
                if (ridge.right > ridge.left)
                    dc->FillSolidRect(RECT{ridge.left, bar.top + 1, ridge.right, bar.bottom - 1},
                                      RGB(ridge.grey, ridge.grey, ridge.grey));
            }
        }
    }
    dc->FillSolidRect(RECT{g.thumb, bar.top + 1, g.thumb + 1, bar.bottom},
                      enabled ? RGB(255, 0, 0) : RGB(98, 105, 121));
    // The span and its tick lie above the bar, the tick reaching up to bar.top - 5, so those rows
    // must be free for them.
    if (g.centreBar) {
        dc->FillSolidRect(RECT{g.spanLeft, bar.top - 4, g.spanRight, bar.top - 2}, g.spanColor);
        dc->FillSolidRect(RECT{g.middle, bar.top - 5, g.middle + 1, bar.top - 2}, RGB(62, 69, 85));
    }
    // The enabled frame sits one row outside the bar at top and bottom, while the disabled one
    // covers the bar's own edge.
    if (enabled)
        McFrameOnePixel(dc, RECT{bar.left, bar.top - 1, bar.right, bar.bottom + 1}, RGB(28, 25, 25));
    else
        McFrameOnePixel(dc, bar, RGB(155, 158, 170));
    return bar;
}
