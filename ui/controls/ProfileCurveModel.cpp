/*
 * Keeps a curve as control points in the unit square, turns it into a 256-entry byte table and
 * paints that table into a bitmap of four bytes per pixel. Mouse input, a reset or a load changes
 * Points; Rasterise then rebuilds Table, and Redraw lays a checkerboard for Composite to blend the
 * layers over. Rasterising and dragging rely on the points being ordered by x. Nothing is painted
 * until SetSize has provided a bitmap. The mouse methods return a result whose code tells the
 * caller of a change: 5 during a drag, 8 when an edit is finished.
 */
#include "ui/controls/ProfileCurveModel.h"

#include "ui/controls/KitPixelsModel.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/CFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Truncates inside the range but pulls the upper edge in: 256, the scaled form of 1.0, becomes 255
// and so fits a byte. Slightly negative values such as -0.7 become 0.
int SplineToInt(float v)
{
    if (v <= 0)
        return static_cast<int>(v + 0.5f);
    if (v >= 256)
        return static_cast<int>(v - 0.5f);
    return static_cast<int>(v);
}

// Colour bytes are taken in blue, green, red order to match the pixel. The weights sum to 255 but
// the shift divides by 256, so results come out slightly dark: 255 over anything at a = 255 gives
// 254.
void Blend(BYTE* p, COLORREF c, int a)
{
    const int bytes[3] = {GetBValue(c), GetGValue(c), GetRValue(c)};
    for (int o = 0; o < 3; ++o)
        p[o] = static_cast<BYTE>((bytes[o] * a + p[o] * (255 - a)) >> 8);
}

void Tint(BYTE* p, int v)
{
    for (int o = 0; o < 3; ++o)
        p[o] = static_cast<BYTE>((v * 92 + p[o] * 163) >> 8);
}

}  // namespace

// Only the table is built here, since painting needs the size that SetSize brings.
ProfileCurveModel::ProfileCurveModel()
{
    Points = {{0, 0}, {1, 1}};
    Rasterise();
}

void ProfileCurveModel::SetSize(int width, int height)
{
    // A zero or negative side leaves Pixels empty, which makes Redraw return at once.
    Width = std::max(0, width);
    Height = std::max(0, height);
    Pixels.assign(size_t(Width) * Height * 4, 0);
    // The composite reads the hue picture at the bitmap's size.
    if (!HueBackdrop.empty())
        BuildHueBackdrop();
    Recalculate();
}

void ProfileCurveModel::ResetPoints(BOOL band)
{
    BandMode = band;
    // Band mode starts from a flat line at half height, the level from which Composite measures
    // its fill.
    Points = band ? std::vector<Point>{{0, 0.5}, {1, 0.5}} : std::vector<Point>{{0, 0}, {1, 1}};
    Recalculate();
}

double ProfileCurveModel::GetPointX(int index) const
{
    // -1 stands for the last point. Any other index out of range, or an empty list, gives 0.
    if (index == -1)
        index = GetPointCount() - 1;
    return index >= 0 && index < GetPointCount() ? Points[index].x : 0.0;
}

double ProfileCurveModel::GetPointY(int index) const
{
    if (index == -1)
        index = GetPointCount() - 1;
    return index >= 0 && index < GetPointCount() ? Points[index].y : 0.0;
}

void ProfileCurveModel::Recalculate()
{
    Rasterise();
    Redraw();
}

// Joins the last written entry to (x, y) by linear steps so that no table entry is skipped. From
// entry 10 at 100 to x = 14, y = 120, entries 10 to 13 get 100, 105, 110 and 115, then entry 14
// gets 120. A repeated x keeps its first value.
void ProfileCurveModel::DrawTo(int x, int y)
{
    x = std::clamp(x, 0, 255);
    y = std::clamp(y, 0, 255);
    const int L = LastTableIndex;
    const int A = Table[L];
    if (x == L)
        return;
    const int d = std::abs(x - L);
    for (int k = 0; k < d; ++k) {
        const int index = x > L ? L + k : L;
        Table[std::clamp(index, 0, 255)] = static_cast<BYTE>(std::clamp(A + k * (y - A) / d, 0, 255));
    }
    Table[x] = static_cast<BYTE>(y);
    LastTableIndex = x;
}

// Samples a cardinal spline through the points, about 99 steps per segment. Tension 1 makes the
// segments straight; lower values round them. With fewer than two points the loop does not run and
// Table keeps its old contents.
void ProfileCurveModel::Rasterise()
{
    const float s = static_cast<float>((1 - Tension) / 2);
    LastTableIndex = 0;
    const int n = GetPointCount();
    int previousX = 0;
    auto scaled = [&](int i) { return Point{float(Points[i].x) * 256.0f, float(Points[i].y) * 256.0f}; };
    for (int i = 0; i + 1 < n; ++i) {
        const Point p1 = scaled(i), p2 = scaled(i + 1);
        // The first and last segments lack an outer neighbour, so the end point itself stands in
        // for it.
        const Point p0 = i > 0 ? scaled(i - 1) : p1;
        const Point p3 = i + 2 < n ? scaled(i + 2) : p2;
        // When both ends round to the same level, the segment is drawn straight so that the spline
        // cannot bulge between them.
        const float si = static_cast<int>(p1.y + 0.5) == static_cast<int>(p2.y + 0.5) ? 0.0f : s;
        if (i == n - 2)
            Table[255] = static_cast<BYTE>(std::clamp(p2.y, 0.0, 255.0));
        // Must precede the first DrawTo, which starts from Table[0] as the left end of its line.
        if (i == 0)
            Table[0] = static_cast<BYTE>(std::clamp(p1.y, 0.0, 255.0));
        const float x0 = float(p0.x), x1 = float(p1.x), x2 = float(p2.x), x3 = float(p3.x);
        const float y0 = float(p0.y), y1 = float(p1.y), y2 = float(p2.y), y3 = float(p3.y);
        const float step = 1.0f / 99;
        for (float t = step; t <= 1; t += step) {
            const float t2 = t * t, t3 = t2 * t;
            const float b0 = si * (-t3 + 2 * t2 - t);
            const float b1 = -si * t3 + si * t2 + 2 * t3 - 3 * t2 + 1;
            const float b2 = si * t3 - 2 * si * t2 + si * t + 3 * t2 - 2 * t3;
            const float b3 = si * (t3 - t2);
            int ix = SplineToInt(b0 * x0 + b1 * x1 + b2 * x2 + b3 * x3);
            const int iy = SplineToInt(b0 * y0 + b1 * y1 + b2 * y2 + b3 * y3);
            // The table holds one value per x, so a spline that swings backwards or past the
            // segment's right end is held in place.
            ix = std::min(std::max(ix, previousX), static_cast<int>(x2));
            previousX = ix;
            DrawTo(ix, iy);
        }
    }
}

// Only strictly larger x values are swapped, so points with equal x keep their order. The outer
// points are then pinned to 0 and 1 so that the curve spans the full width.
void ProfileCurveModel::SortPoints()
{
    const int n = GetPointCount();
    for (int pass = 0; pass < n; ++pass)
        for (int i = 0; i + 1 < n - pass; ++i)
            if (Points[i].x > Points[i + 1].x)
                std::swap(Points[i], Points[i + 1]);
    if (n >= 2) {
        Points.front().x = 0;
        Points.back().x = 1;
    }
}

void ProfileCurveModel::BuildHueBackdrop()
{
    HueBackdrop.assign(size_t(Width) * Height * 4, 0);
    for (int x = 0; x < Width; ++x) {
        float r = 0, g = 0, b = 0;
        for (int y = 0; y < Height; ++y) {
            // Without shear a column has a single hue, computed at y = 0 and reused for the other
            // rows.
            if (HueShear > 0 || y == 0) {
                float hue = float(x) * 360 / Width;
                if (HueShear > 0)
                    hue += (float(y) / Height - 0.5f) * 360 * HueShear;
                HslToRgb(hue, 250, 360, r, g, b);
            }
            BYTE* p = KitPixel(HueBackdrop.data(), Width, x, y);
            p[0] = static_cast<BYTE>(std::clamp(b, 0.0f, 255.0f));
            p[1] = static_cast<BYTE>(std::clamp(g, 0.0f, 255.0f));
            p[2] = static_cast<BYTE>(std::clamp(r, 0.0f, 255.0f));
        }
    }
}

void ProfileCurveModel::SetHueBackground(BOOL on, float shear)
{
    // An empty picture is what marks the hue background as off. Switching it on therefore needs a
    // size set beforehand; SetSize only rebuilds a picture that already exists.
    HueBackdrop.clear();
    HueShear = shear;
    if (on && Width > 0 && Height > 0)
        BuildHueBackdrop();
    Redraw();
}

void ProfileCurveModel::Redraw()
{
    if (Pixels.empty())
        return;
    const BYTE light[3] = {114, 114, 114}, dark[3] = {106, 106, 106};
    const BYTE dragLight[3] = {119, 118, 105}, dragDark[3] = {111, 110, 97};
    // The whole bitmap is refilled each time because Composite blends over what is there, and
    // repeated passes would build up.
    FillKitCheckerboard(Pixels.data(), Width, Height, Dragging ? dragLight : light,
                        Dragging ? dragDark : dark);
    Composite();
}

void ProfileCurveModel::Composite()
{
    const int W = Width, H = Height;
    const int a = FillAlpha + (Dragging ? 10 : 0);
    const int markerColumn = static_cast<int>(MarkerPosition * W);
    const bool hue = ViewMode == 0 && !HueBackdrop.empty();
    for (int x = 0; x < W; ++x) {
        // Maps the column to a table index: with W at 510, column 300 reads entry 150.
        const int ix = std::clamp(static_cast<int>(float(x) * 255 / W), 0, 255);
        const int v = Table[ix];
        const int cy = v * H / 255;
        const int h = Backdrop[ix] * H / 255;
        const int hl = ix > 0 ? Backdrop[ix - 1] * H / 255 : h;
        const int hr = ix < 255 ? Backdrop[ix + 1] * H / 255 : h;
        // The band tint level is the column's own index moved by twice the curve's distance from
        // 128: index 100 with v at 138 gives 120.
        const int w = std::clamp(ix + (v - 128) * 2, 0, 255);
        const int mid = H / 2;
        for (int y = 0; y < H; ++y) {
            BYTE* p = KitPixel(Pixels.data(), W, x, y);
            if (markerColumn > 0 && x == markerColumn)
                p[0] = p[1] = p[2] = 0;
            // Rows above one neighbouring column's height get half strength, which softens the
            // outline, and rows above both are left out. With h = 50, hl = 40 and hr = 60, rows 0
            // to 39 are full and 40 to 49 half.
            if (BackdropOn && y < h && (y < hl || y < hr))
                Blend(p, BackdropColor, y >= hl || y >= hr ? a / 2 : a);
            if (ViewMode != 0)
                continue;
            if (hue) {
                const BYTE* q = KitPixel(HueBackdrop.data(), W, x, y);
                // The two weights sum to 255. When following the curve, a higher value shows more
                // hue; otherwise the hue has about a quarter.
                const int A = BackdropFollowsCurve ? 255 - v : 190;
                const int B = BackdropFollowsCurve ? v : 65;
                for (int o = 0; o < 3; ++o)
                    p[o] = static_cast<BYTE>((p[o] * A + q[o] * B) >> 8);
            }
            if (!BandMode) {
                if (y < cy) {
                    Blend(p, FillColor, a);
                    if (TintBelow)
                        Tint(p, v);
                } else if (TintAbove) {
                    Tint(p, v);
                }
            } else if ((mid <= y && y <= cy) || (cy <= y && y <= mid)) {
                COLORREF c = FillColor;
                // The part of the band under the middle is drawn darker, a component of 150
                // becoming 100, unless it is to be tinted.
                if (cy <= y && y < mid && !TintBelow)
                    c = RGB(int(GetRValue(c) / 1.5), int(GetGValue(c) / 1.5), int(GetBValue(c) / 1.5));
                Blend(p, c, a);
                if (TintBelow)
                    Tint(p, w);
            } else if (TintAbove) {
                Tint(p, w);
            }
        }
    }
    if (!Interactive) {
        for (size_t i = 0; i + 4 <= Pixels.size(); i += 4) {
            BYTE* p = &Pixels[i];
            // Mixes about three quarters of the pixel's mean into each channel to grey the
            // inactive picture: (255, 0, 0) becomes (124, 64, 64).
            const int g = (p[0] + p[1] + p[2]) / 3;
            for (int o = 0; o < 3; ++o)
                p[o] = static_cast<BYTE>((g * 195 + p[o] * 60) >> 8);
        }
    }
}

// Hits are decided by x alone, within Width / 10 pixels taken over 255: a width of 100 gives 10 /
// 255, about 0.04. Height matters only when the next point's band also covers the position; then
// the vertically nearer one wins.
int ProfileCurveModel::FindPoint(int x, int y) const
{
    if (Width <= 0 || Height <= 0)
        return -1;
    const double u = double(x) / Width, v = 1 - double(y) / Height;
    const double d = (Width / 10) / 255.0;
    auto inBand = [&](int i) { return Points[i].x - d < u && u < Points[i].x + d; };
    const int n = GetPointCount();
    for (int i = 0; i < n; ++i) {
        if (!inBand(i))
            continue;
        if (i + 1 < n && inBand(i + 1) && std::fabs(Points[i + 1].y - v) < std::fabs(Points[i].y - v))
            return i + 1;
        return i;
    }
    return -1;
}

void ProfileCurveModel::ButtonDown(int x, int y)
{
    MergeCandidate = -1;
    Dragging = TRUE;
    int index = FindPoint(x, y);
    if (index < 0 && Width > 0) {
        const int column = std::clamp(x * 255 / Width, 0, 255);
        const double nx = column / 255.0;
        // The new point takes its height from the table, not from the mouse, so adding it starts
        // on the existing curve.
        AddPoint(nx, Table[column] / 255.0);
        SortPoints();
        Rasterise();
        index = 0;
        // Sorting can move the new point, so its index is looked up again by x.
        for (int i = 0; i < GetPointCount(); ++i)
            if (Points[i].x == nx) {
                index = i;
                break;
            }
    }
    DraggedIndex = HoverIndex = index;
    Redraw();
}

ProfileCurveModel::MouseResult ProfileCurveModel::MouseMove(int x, int y)
{
    MouseResult result;
    // Kept because RightButtonDown receives no position of its own.
    LastMouse = {x, y};
    const int n = GetPointCount();
    if (!Dragging || DraggedIndex < 0 || DraggedIndex >= n || Width <= 0 || Height <= 0) {
        if (!Dragging) {
            MergeCandidate = -1;
            HoverIndex = FindPoint(x, y);
        }
        return result;
    }
    const int i = DraggedIndex;
    Point& p = Points[i];
    // Mouse y grows downwards while curve values grow upwards, hence the reversal.
    p.y = std::clamp(1 - double(y) / Height, 0.0, 1.0);
    // End points move only vertically. An inner point stops at its neighbours' x, snapping to it
    // within one pixel, so the order holds and DraggedIndex stays valid without sorting.
    if (i > 0 && i < n - 1) {
        p.x = std::clamp(double(x) / Width, 0.0, 1.0);
        const double f = 1.0 / Width;
        if (p.x - f < Points[i - 1].x)
            p.x = Points[i - 1].x;
        if (p.x + f > Points[i + 1].x)
            p.x = Points[i + 1].x;
    }
    // Eight pixels of the width, used for both axes: 0.04 at a width of 200. The mark only makes
    // the point a candidate; ButtonUp does the removal.
    const double reach = 8.0 / Width;
    auto close = [&](int j) {
        return j >= 0 && j < n && std::fabs(Points[j].x - p.x) <= reach && std::fabs(Points[j].y - p.y) <= reach;
    };
    MergeCandidate = close(i - 1) || close(i + 1) ? i : -1;
    // The left and right edges show the same hue, so both end points are kept at one height.
    if (!HueBackdrop.empty() && n >= 2) {
        if (i == 0)
            Points[n - 1].y = p.y;
        else if (i == n - 1)
            Points[0].y = p.y;
    }
    HoverIndex = i;
    Recalculate();
    if (NotifyWhileDragging) {
        result.redrawNow = TRUE;
        result.code = 5;
    }
    return result;
}

ProfileCurveModel::MouseResult ProfileCurveModel::ButtonUp()
{
    MouseResult result;
    const int n = GetPointCount();
    // Dropping an inner point onto a neighbour deletes it; the end points are exempt. This must
    // run before the two indices are cleared below.
    if (DraggedIndex >= 0 && DraggedIndex == MergeCandidate && DraggedIndex > 0 && DraggedIndex < n - 1) {
        Points.erase(Points.begin() + DraggedIndex);
        HoverIndex = -1;
        SortPoints();
    }
    // Saved before the reset so that a release without a press reports 0. Recalculate comes after
    // it and so paints without the drag colours.
    const BOOL wasDragging = Dragging;
    MergeCandidate = -1;
    Dragging = FALSE;
    DraggedIndex = -1;
    Recalculate();
    result.code = wasDragging ? 8 : 0;
    return result;
}

ProfileCurveModel::MouseResult ProfileCurveModel::RightButtonDown()
{
    MouseResult result;
    // Erasing during a drag would shift the indices under DraggedIndex.
    if (Dragging)
        return result;
    const int index = FindPoint(LastMouse.x, LastMouse.y);
    if (index > 0 && index < GetPointCount() - 1) {
        Points.erase(Points.begin() + index);
        SortPoints();
        Recalculate();
        result.code = 8;
    }
    return result;
}

// Stores a LONG count followed by two 8-byte doubles per point. Loading does not rebuild the
// table, so the caller must run Recalculate afterwards, as LoadFromFile does.
void ProfileCurveModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(Points.size());
        for (const Point& p : Points)
            ar << p.x << p.y;
        return;
    }
    LONG count = 0;
    ar >> count;
    std::vector<Point> loaded;
    if (count > 0) {
        // A count the file cannot hold is refused before anything is read or reserved.
        CFile* file = ar.GetFile();
        if (file && ULONGLONG(count) * 16 > file->GetLength())
            AfxThrowArchiveException(CArchiveException::endOfFile);
        loaded.reserve(size_t(count));
        for (LONG k = 0; k < count; ++k) {
            Point p{};
            // A short read or a non-finite coordinate throws. Points is replaced only after the
            // loop, so a failed load leaves the current curve untouched.
            if (ar.Read(&p.x, 8) != 8 || ar.Read(&p.y, 8) != 8 || !std::isfinite(p.x) ||
                !std::isfinite(p.y))
                AfxThrowArchiveException(CArchiveException::endOfFile);
            loaded.push_back(p);
        }
    }
    Points = std::move(loaded);
}

BOOL ProfileCurveModel::SaveToFile(const char* path)
{
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    try {
        CArchive ar(&file, CArchive::store, 4096);
        Serialize(ar);
        // The archive buffers its output, so it is closed first to flush into the still open file.
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

BOOL ProfileCurveModel::LoadFromFile(const char* path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return FALSE;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        // Abort closes the file without throwing, so the failure reaches the caller as FALSE.
        file.Abort();
        return FALSE;
    }
    file.Close();
    Recalculate();
    return TRUE;
}
