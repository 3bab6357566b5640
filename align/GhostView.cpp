/*
 * Shows two equally sized 32-bit images as one zoomed, scrolled picture of 3 bytes per pixel, and
 * edits the mask in the fourth byte of ImageB. A display pixel reaches its image pixel by adding
 * the scroll and multiplying by Zoom, so the scroll ranges must be brought up to date whenever the
 * zoom, display size or images change. PaintStroke splits a mouse move into points, stamps the
 * prebuilt disc at each one and returns the display rectangle that Compose then has to redraw.
 */
#include "align/GhostView.h"

#include "image/CISImageEx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int BrushCentre(int n)
{
    // An even size has its centre left of the middle: n = 10 gives 4. The lower bound of 1 applies
    // to the smallest sizes, where the division gives 0.
    return std::max(1, (n - 1) / 2);
}

int BrushRadiusSquare(int n)
{
    const int b = BrushCentre(n);
    // The integer halving comes first, so an odd square loses one: b = 3 gives 2 * (9 / 2) = 8,
    // while b = 4 gives 16.
    return 2 * (b * b / 2);
}

std::vector<BYTE> BuildBrushDisc(int n)
{
    if (n <= 0)
        return {};
    // Size 1 needs its own case: the formulas give b = 1 and q = 0, and no squared distance is
    // below 0.
    if (n == 1)
        return {255};
    const int b = BrushCentre(n);
    const int q = BrushRadiusSquare(n);
    std::vector<BYTE> disc(size_t(n) * n, 0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int dy = i - b;
            const int dx = j - b;
            // The comparison is strict. For n = 10, b = 4 and q = 16, the disc reaches 3 pixels
            // from the centre, so it fills columns 1 to 7 of its middle row and leaves 0, 8 and 9
            // clear.
            if (dx * dx + dy * dy < q)
                disc[size_t(i) * n + j] = 255;
        }
    return disc;
}

// The mask value of b selects one of four bands; b's colours count only in the lowest, and a's
// fourth byte is not read. The weights keep every sum within a byte: in the second band 255 * 95 +
// 40800 = 65025, which divides down to 254.
void GhostTint(const BYTE* a, const BYTE* b, BYTE* out)
{
    const int m = b[3];
    if (m <= 10) {
        for (int c = 0; c < 3; ++c)
            out[c] = BYTE((a[c] + b[c]) / 2);
    } else if (m <= 29) {
        out[0] = BYTE(a[0] * 95 / 256);
        out[1] = BYTE(a[1] * 95 / 256);
        out[2] = BYTE((a[2] * 95 + 40800) / 256);
    } else if (m <= 200) {
        out[0] = BYTE(a[0] * 3 / 4);
        out[1] = BYTE((3 * a[1] + 255) / 4);
        out[2] = BYTE((3 * a[2] + 255) / 4);
    } else {
        const int k = 256 - m / 2;
        out[0] = BYTE(((m / 2) * 255 + a[0] * k) / 256);
        out[1] = BYTE(a[1] * k / 256);
        out[2] = BYTE(a[2] * k / 256);
    }
}

std::vector<CPoint> StrokeSteps(const CPoint& from, const CPoint& to)
{
    // The 1 avoids a division by zero when both points are equal; the result is then the single
    // point `to`.
    const int steps = std::max({std::abs(int(to.x - from.x)), std::abs(int(to.y - from.y)), 1});
    const float dx = float(to.x - from.x) / steps;
    const float dy = float(to.y - from.y) / steps;
    std::vector<CPoint> points;
    points.reserve(steps);
    // Points start at `from` and truncate between the ends: (0,0) to (3,1) takes 3 steps and gives
    // (0,0), (1,0), (3,1).
    for (int i = 0; i < steps; ++i) {
        if (i == steps - 1)
            points.push_back(to);
        else
            points.emplace_back(int(from.x + i * dx), int(from.y + i * dy));
    }
    return points;
}

void ApplyBrush(BYTE* pair, int width, int height, const std::vector<BYTE>& disc, int n,
                double left, double top, bool paint)
{
    if (!pair || width <= 0 || height <= 0 || n <= 0 || disc.size() < size_t(n) * n)
        return;
    const BYTE value = paint ? 255 : 0;
    for (int j = 0; j < n; ++j) {
        // The cast truncates towards zero, so with top = -0.5 disc rows 0 and 1 both land on image
        // row 0.
        const int y = static_cast<int>(top + j);
        if (y < 0 || y >= height)
            continue;
        const BYTE* row = &disc[size_t(j) * n];
        int first = 0;
        while (first < n && !row[first])
            ++first;
        if (first == n)
            continue;
        int last = n - 1;
        // This needs no lower bound, since the search from the left has already found a set pixel
        // in the row.
        while (!row[last])
            --last;
        // Truncation never skips a column, so the span's pixels are contiguous.
        const int x0 = std::max(0, static_cast<int>(left + first));
        // A span wholly left or right of the image ends up with x1 below x0, and the loop writes
        // nothing.
        const int x1 = std::min(width - 1, static_cast<int>(left + last));
        BYTE* p = pair + (size_t(y) * width + x0) * 4 + 3;
        for (int x = x0; x <= x1; ++x, p += 4)
            *p = value;
    }
}

int GhostView::ImageWidth() const
{
    // ImageB decides the size; ImageA only stands in while ImageB is missing or empty.
    return ImageB && !ImageB->IsEmpty() ? static_cast<int>(ImageB->Width)
           : ImageA && !ImageA->IsEmpty() ? static_cast<int>(ImageA->Width)
                                          : 0;
}

int GhostView::ImageHeight() const
{
    return ImageB && !ImageB->IsEmpty() ? static_cast<int>(ImageB->Height)
           : ImageA && !ImageA->IsEmpty() ? static_cast<int>(ImageA->Height)
                                          : 0;
}

void GhostView::SetBrushSize(int n)
{
    // Size and disc must change together, because PaintStroke passes both to ApplyBrush, which
    // rejects a disc smaller than n * n.
    BrushSize = std::max(1, n);
    Brush = BuildBrushDisc(BrushSize);
}

bool GhostView::MapToImage(int x, int y, int& ix, int& iy) const
{
    // With Zoom 2 and ScrollX -50, display column 60 shows image column 20. Both outputs are
    // written even when the result is false, so callers must test the result first.
    ix = static_cast<int>(Zoom * (x + ScrollX));
    iy = static_cast<int>(Zoom * (y + ScrollY));
    return x + ScrollX >= 0 && y + ScrollY >= 0 && ix < ImageWidth() && iy < ImageHeight();
}

void GhostView::UpdateScrollRanges()
{
    const double w = ImageWidth() / Zoom;
    const double h = ImageHeight() / Zoom;
    // An image 2000 wide at zoom 2 on a display 800 wide gives 1000 - 800 + 13 = 213. At 1200 wide
    // the sum is negative, so the range is 0 and ScrollX becomes -100, which centres the picture.
    RangeH = static_cast<int>(w - DisplayWidth + kGhostBarThickness);
    if (RangeH < 0) {
        RangeH = 0;
        ScrollX = -static_cast<int>((DisplayWidth - w) * 0.5);
    } else {
        ScrollX = std::clamp(ScrollX, 0, RangeH);
    }
    // The vertical range allows for the bar thickness only when there is a horizontal range.
    const int e = RangeH > 0 ? kGhostBarThickness : 0;
    RangeV = static_cast<int>(h - DisplayHeight + e);
    if (RangeV < 0) {
        RangeV = 0;
        ScrollY = -static_cast<int>((DisplayHeight - h) * 0.5);
    } else {
        ScrollY = std::clamp(ScrollY, 0, RangeV);
    }
}

void GhostView::SetScrollPosition(int x, int y)
{
    if (RangeH > 0)
        ScrollX = std::clamp(x, 0, RangeH);
    else
        ScrollX = static_cast<int>((DisplayWidth - ImageWidth() / Zoom) * -0.5);
    if (RangeV > 0)
        ScrollY = std::clamp(y, 0, RangeV);
    else
        ScrollY = static_cast<int>((DisplayHeight - ImageHeight() / Zoom) * -0.5);
}

bool GhostView::SetZoom(double zoom)
{
    // Writing the test as !(zoom > 0.0) also turns away NaN, which fails every ordered comparison.
    if (!HasDisplay() || !HasPicture() || !(zoom > 0.0) || !std::isfinite(zoom))
        return false;
    // The fractions must be taken before UpdateScrollRanges replaces the ranges and clamps the
    // scroll. Position 50 of 200 becomes 100 of 400. An axis without a range counts as 1.0, so it
    // starts at its far end if the new zoom gives it one.
    const double fx = RangeH ? double(ScrollX) / RangeH : 1.0;
    const double fy = RangeV ? double(ScrollY) / RangeV : 1.0;
    Zoom = std::max(1.0, zoom);
    UpdateScrollRanges();
    SetScrollPosition(static_cast<int>(RangeH * fx), static_cast<int>(RangeV * fy));
    return true;
}

double GhostView::FitZoom() const
{
    if (!HasDisplay() || !HasPicture())
        return 0.0;
    // The larger ratio makes both axes fit: 2000 x 1000 on 500 x 500 gives 4. A small picture
    // gives less than 1, which SetZoom raises to 1.
    return std::max(double(ImageWidth()) / DisplayWidth, double(ImageHeight()) / DisplayHeight);
}

bool GhostView::ScrollStep(int code, int thumb, int maximum, int& position)
{
    int next = position;
    switch (code) {
    case 0: next -= kGhostLineStep; break;
    case 1: next += kGhostLineStep; break;
    case 2: next -= kGhostPageStep; break;
    case 3: next += kGhostPageStep; break;
    case 4:
    case 5: next = thumb; break;
    default: return false;
    }
    // std::clamp requires its lower bound not to exceed the upper one, so a negative maximum is
    // raised to 0.
    position = std::clamp(next, 0, std::max(0, maximum));
    return true;
}

void GhostView::Compose(BYTE* display, CRect region) const
{
    if (!display || !HasDisplay())
        return;
    if (region.IsRectNull())
        region = CRect(0, 0, DisplayWidth, DisplayHeight);
    const int left = std::max(0, int(region.left));
    const int top = std::max(0, int(region.top));
    const int right = std::min(DisplayWidth, int(region.right));
    const int bottom = std::min(DisplayHeight, int(region.bottom));
    // One offset indexes both pixel buffers below, so size and depth must agree; otherwise the
    // region is filled with the border grey.
    const bool pair = ImageA && ImageB && !ImageA->IsEmpty() && !ImageB->IsEmpty() &&
                      ImageA->BitsPerPixel == 32 && ImageB->BitsPerPixel == 32 &&
                      ImageA->Width == ImageB->Width && ImageA->Height == ImageB->Height;
    const int width = ImageWidth();
    for (int y = top; y < bottom; ++y) {
        BYTE* out = display + (size_t(y) * DisplayWidth + left) * 3;
        for (int x = left; x < right; ++x, out += 3) {
            int ix, iy;
            if (!pair || !MapToImage(x, y, ix, iy)) {
                out[0] = out[1] = out[2] = kGhostBorderGrey;
                continue;
            }
            const size_t at = (size_t(iy) * width + ix) * 4;
            GhostTint(ImageA->GetPixels() + at, ImageB->GetPixels() + at, out);
        }
    }
}

CRect GhostView::PaintStroke(int x, int y, bool paint, bool cont)
{
    if (!ImageB || ImageB->IsEmpty() || ImageB->BitsPerPixel != 32)
        return CRect(0, 0, 0, 0);
    // A new stroke starts and ends at the same point, so the first press stamps a single dab.
    if (!cont)
        LastStroke = CPoint(x, y);
    const int half = BrushSize / 2;
    const int width = static_cast<int>(ImageB->Width);
    const int height = static_cast<int>(ImageB->Height);
    int minX = x, minY = y, maxX = x, maxY = y;
    for (const CPoint& p : StrokeSteps(LastStroke, CPoint(x, y))) {
        minX = std::min(minX, int(p.x));
        minY = std::min(minY, int(p.y));
        maxX = std::max(maxX, int(p.x));
        maxY = std::max(maxY, int(p.y));
        const int px = p.x + ScrollX;
        const int py = p.y + ScrollY;
        if (px < 0 || px >= width || py < 0 || py >= height)
            continue;  // display-unit position against the image size, as the view always did
        ApplyBrush(ImageB->GetPixels(), width, height, Brush, BrushSize, Zoom * px - half,
                   Zoom * py - half, paint);
        Changed = 1;
    }
    LastStroke = CPoint(x, y);
    // The margin is half the brush in image pixels. As a display pixel covers at least one image
    // pixel, it is wide enough at any zoom.
    return CRect(minX - half, minY - half, maxX + half, maxY + half);
}
