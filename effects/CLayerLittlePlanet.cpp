// CLayerLittlePlanet: seam blending of the panorama's borders, then the projection sampled
// bicubically from a copy.
#include "effects/CLayerLittlePlanet.h"

#include "params/ParameterKind.h"
#include "platform/base/ParallelRows.h"
#include "platform/is6/is6.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double kHalfPi = 1.570796326794897;
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kInvPi = 0.3183098861837907;
constexpr double kTwoOverPi = 0.6366197723675814;
// Must equal the position of "Overlap Edges" in the option list of parameter 4.
constexpr int kOverlapEdges = 1;
constexpr UINT kStretchFilter = kIs6ResizeBicubic;

// A strip is at most a third of the width, so the strips at the two borders do not meet. For width
// 1000 and 30 percent, 333 * 30 * 0.01 is 99.9, truncated to 99; widths below 3 give 0.
int StripWidth(int width, int percent)
{
    return std::min(int(percent * (width / 3) * 0.01), width);
}

// Indices -1..2 around a sample position already clamped to 0..size - 1.
void Neighbours(double s, int size, int out[4])
{
    // Indices past an end repeat a pixel inside: with size 10, s 0.4 gives 0, 0, 1, 2 and s 9
    // gives 8, 9, 9, 9.
    out[0] = s >= 1 ? int(s - 1) : 0;
    out[1] = s >= size - 1 ? size - 1 : int(s);
    out[2] = s < size - 2 ? int(s + 1) : out[1];
    out[3] = s < size - 3 ? int(s + 2) : out[2];
}

// The weights add up to 1 for t in 0 to 1: t 0 gives 0, 1, 0, 0 and t 0.5 gives -0.125, 0.625,
// 0.625, -0.125. The negative outer weights can push a result outside the byte range.
void CubicWeights(double t, double w[4])
{
    w[0] = -t * (1 - t) * (1 - t);
    w[1] = 1 - 2 * t * t + t * t * t;
    w[2] = t * (1 + t - t * t);
    w[3] = -t * t * (1 - t);
}

// Project divides 0 by 0 at the exact centre of an image with odd sides; the negated comparison
// catches that NaN before it is turned into an index.
double ClampSample(double v, int size)
{
    if (!(v >= 0))
        return 0;  // also a value that is not a number
    return std::min(v, double(size - 1));
}

}  // namespace

CLayerLittlePlanet::CLayerLittlePlanet()
{
    Name = "Little Planet";
    Key = "planet";
    Description = "The Little Planet effect. Please set the preview zoom to Fit to Screen. If "
                  "Zoomed In the image will not correspond to the actual effect that will be "
                  "exported";
    // Apply reads the parameters by these indices, and the option order fixes the meaning of
    // Direction and m_edgeMode.
    AddParameter(0, "Little Planet|Big Tunnel", 0, 0, 1, kParamOptionList, 0);
    AddParameter(1, "Zoom", 10, 10, 100, kParamSlider, 0);
    AddParameter(2, "Compress Horizon", 0, 0, 1, kParamSlider, 0);
    AddParameter(3, "Blend Edges", 30, 0, 100, kParamSlider, 0);
    AddParameter(4, "Mirror Edges|Overlap Edges", 1, 0, 1, kParamOptionList, 0);
    AddParameter(5, "Rotation", 0, 0, 360, kParamSlider, 0);
    AddParameter(6, "The effect correctly displays only if the Zoom is in Fit to Screen mode", 0,
                 0, 100, kParamNote, 0);
}

int CLayerLittlePlanet::Apply(CQuickBitmap& bitmap, double)
{
    m_choice = int(GetParamValue(0));
    m_zoom = GetParamValue(1);
    m_compress = GetParamValue(2);
    m_blend = GetParamValue(3);
    m_edgeMode = int(GetParamValue(4));
    m_rotation = GetParamValue(5);
    if (!bitmap.IsValid())
        return 1;
    // The projection reads from places all over the panorama while it writes, so it needs a copy
    // as its source; the seam is blended in that copy too.
    CQuickBitmap src;
    src.Copy(bitmap);
    if (m_blend > 0)
        BlendEdges(src, int(m_blend));
    // Project reads Direction and the zoom, compression and rotation members, so they must be set
    // before it runs.
    Direction = m_choice;
    Project(src, bitmap);
    return 1;
}

void CLayerLittlePlanet::BlendEdges(CQuickBitmap& bitmap, int percent) const
{
    if (m_edgeMode == kOverlapEdges) {
        OverlapEdges(bitmap, percent);
        return;
    }
    const int w = bitmap.Width, strip = StripWidth(w, percent);
    if (strip == 0)
        return;
    ParallelRows(bitmap.Height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            BYTE* row = bitmap.Bits + size_t(y) * w * 4;
            // The last column becomes a copy of column 0, and the mirrored share fades out towards
            // the inside of the strip: with strip 100, column w - 51 has j 50 and mixes half and
            // half. The columns read lie outside the strip being written, so working in place is
            // possible.
            for (int x = w - strip; x < w; ++x) {
                const int j = w - 1 - x;
                const double own = double(j) / strip;
                for (int c = 0; c < 4; ++c)
                    row[x * 4 + c] = BYTE(int(row[j * 4 + c] * (1 - own) + row[x * 4 + c] * own));
            }
        }
    }, w);
}

// Lays the right strip over the left one, fading out to the right, then cuts the right strip off
// and stretches the rest to full width. Column 0 then starts from the old column w - strip, which
// followed the new last column, so the panorama closes.
void CLayerLittlePlanet::OverlapEdges(CQuickBitmap& bitmap, int percent)
{
    const int w = bitmap.Width, h = bitmap.Height, strip = StripWidth(w, percent);
    if (strip == 0 || strip >= w)
        return;
    ParallelRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            BYTE* row = bitmap.Bits + size_t(y) * w * 4;
            for (int j = 0; j < strip; ++j) {
                const BYTE* p = row + size_t(w - strip + j) * 4;
                BYTE* q = row + size_t(j) * 4;
                // The usual "over" blend with alpha: for opaque pixels at j 25 of strip 100, f is
                // 0.75, so 200 over 100 gives 175.
                const double f = (1 - double(j) / strip) * p[3] / 255;
                const double g = 1 - f, a = q[3] / 255.0, l = g * a + f;
                // Both pixels are fully transparent here, and dividing by l would fail.
                if (!(l > 0))
                    continue;
                for (int c = 0; c < 3; ++c)
                    q[c] = BYTE(int((q[c] * g * a + p[c] * f) / l));
                q[3] = BYTE(int(std::min(255.0, 255 * l)));
            }
        }
    }, w);
    // The kept columns go to a tightly packed buffer because the resize writes over the bitmap
    // they come from. Width 1000 with strip 99 stretches 901 columns back to 1000.
    const int cut = w - strip;
    std::vector<BYTE> left(size_t(cut) * h * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(left.data() + size_t(y) * cut * 4, bitmap.Bits + size_t(y) * w * 4,
                    size_t(cut) * 4);
    _is6_ResizeImage(left.data(), UINT(cut), UINT(h), UINT(cut) * 4, bitmap.Bits, UINT(w), UINT(h),
                     UINT(w) * 4, 4, kStretchFilter, 0);
}

// columns and rows must come from Neighbours for the same x and y, since the weights use just
// their fractions. bytes points at the wanted channel of the first pixel.
int CLayerLittlePlanet::SampleBicubic(const BYTE* bytes, int width, int, double x, double y,
                                      const int* columns, const int* rows, int bytesPerPixel)
{
    double wx[4], wy[4];
    CubicWeights(x - std::floor(x), wx);
    CubicWeights(y - std::floor(y), wy);
    double sum = 0;
    for (int r = 0; r < 4; ++r) {
        const BYTE* row = bytes + size_t(rows[r]) * width * bytesPerPixel;
        double across = 0;
        for (int c = 0; c < 4; ++c)
            across += wx[c] * row[size_t(columns[c]) * bytesPerPixel];
        sum += wy[r] * across;
    }
    // Rounds to nearest, then clamps the overshoot of the negative weights.
    return std::clamp(int(sum + 0.5), 0, 255);
}

void CLayerLittlePlanet::Project(const CQuickBitmap& src, CQuickBitmap& dst) const
{
    const int w = src.Width, h = src.Height;
    if (!src.IsValid() || !dst.IsValid() || dst.Width != w || dst.Height != h)
        return;
    const double phi0 = Direction == 0 ? -kHalfPi : kHalfPi;
    const double sinPhi = std::sin(phi0), cosPhi = std::cos(phi0);
    const double rot = m_rotation * kDegreesToRadians;
    // Zoom 100 would divide by zero and takes the factor of zoom 99, which is 10.
    const double k = m_zoom == 100 ? 10 : 10 / (100 - m_zoom);
    // r2 is the output radius of the horizon: at rho equal to r2, c is 90 degrees and the latitude
    // 0. With h 1001, zoom 10 puts it at about 111 pixels and zoom 90 at 1000.
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, r2 = 2 * cy * k;
    const double compress = m_compress;
    ParallelRows(h, [&](int y0, int y1) {
        for (int i = y0; i < y1; ++i) {
            BYTE* out = dst.Bits + size_t(i) * w * 4;
            for (int j = 0; j < w; ++j, out += 4) {
                const double dx = j - cx, dy = i - cy, rho = std::sqrt(dx * dx + dy * dy);
                const double c = 2 * std::atan2(rho, r2), sc = std::sin(c), cc = std::cos(c);
                const double lon = std::atan2(sc * dx, cc * cosPhi * rho - sc * sinPhi * dy);
                // A full turn is w - 1 columns, and fmod wraps what rotation pushes past the end.
                // With w 1001, longitude 0 reads column 500, or 750 after a rotation of 90
                // degrees.
                double sx = std::fmod(((lon + rot) * kInvPi + 1) * cx, double(w - 1));
                const double lat = std::asin(cc * sinPhi + sc * cosPhi * dy / rho);
                // Latitudes -90 to 90 degrees become -cy to cy, relative to the middle row, until
                // cy is added below.
                double sy = lat * cy * kTwoOverPi;
                if (compress > 0) {
                    // Just rows past the middle are affected. With h 1000 and compress 1, sy 100.5
                    // gives t 1 and doubles to 201; the clamp below catches positions driven past
                    // the last row.
                    double t = ((sy + cy) / h - 0.5) * compress * 10;
                    if (t < 0)
                        t = 0;
                    sy *= t * t + 1;
                }
                sy += cy;
                sx = ClampSample(sx, w);
                sy = ClampSample(sy, h);
                int columns[4], rows[4];
                Neighbours(sx, w, columns);
                Neighbours(sy, h, rows);
                // Three channels are written; the fourth byte keeps what dst already held.
                for (int ch = 0; ch < 3; ++ch)
                    out[ch] = BYTE(SampleBicubic(src.Bits + ch, w, h, sx, sy, columns, rows, 4));
            }
        }
    }, w);
}
