// CLayerColorMatch: histogram matching against a reference picture, chroma only.
#include "effects/CLayerColorMatch.h"

#include "effects/LayerPixelsInternal.h"
#include "params/ParameterKind.h"
#include "platform/is6/is6.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Gives an image the colour distribution of a reference picture while working from the image's own
// luma. OnParametersChanged loads a newly chosen file and stores its cumulative histograms; Apply
// calls it first, then measures the bitmap, builds one level map per channel and blends in pixels
// that carry the mapped chroma. The reference tables and the ready flag last between calls, so an
// unchanged file name costs no new load.
constexpr int kIconWidth = 50;
constexpr int kIconHeight = 30;
constexpr UINT kIconFilter = kIs6ResizeBilinear;
// Shares lie in 0 to 1, so no distance reaches 2 and the first candidate is always accepted.
constexpr double kFirstBestDistance = 2;

using Counts = std::array<uint64_t, 256>;

// Entry k becomes the share of pixels at level k or below: one pixel at 0 and three at 255 give
// 0.25 up to entry 254, then 1. Without pixels the table is all zero.
void Cumulative(const Counts& counts, double* table)
{
    uint64_t total = 0;
    for (uint64_t c : counts)
        total += c;
    const double factor = total ? 1.0 / double(total) : 0.0;
    double sum = 0;
    for (int k = 0; k < 256; ++k) {
        sum += double(counts[size_t(k)]);
        table[k] = factor * sum;
    }
}

// map[i]: the reference level whose cumulative share is nearest the image's at i, searched
// forward only, so the map never decreases.
void MatchingMap(const double* image, const double* reference, BYTE* map)
{
    int start = 0;
    for (int i = 0; i < 256; ++i) {
        double best = kFirstBestDistance;
        int found = i;
        for (int j = start; j < 256; ++j) {
            const double d = std::fabs(image[i] - reference[j]);
            // The strict comparison keeps the lowest of equally near levels. For an image share of
            // 0.5 and reference shares 0.2, 0.45 and 0.7, the second wins at distance 0.05.
            if (d < best) {
                best = d;
                found = j;
            }
        }
        map[i] = BYTE(found);
        start = found;
    }
}

}  // namespace

CLayerColorMatch::CLayerColorMatch()
{
    Name = "Match Colors";
    Key = "match";
    Description = "Match your colors of your image to the colors of an existing photo";
    SourceFlag = 1;
    FramePreview = 1;
    FileSubfolder = "ColorMatch";
    AddParameter(0, "Strength", 1, 0, 1, kParamSlider, 0);
    AddParameter(1, "", -1, 0, 0, kParamFileList, 7);
    for (auto& table : m_reference)
        for (int k = 0; k < 256; ++k)
            table[k] = k;
}

void CLayerColorMatch::ReferenceHistograms(const CISImageEx& image, double* red, double* green,
                                           double* blue)
{
    // A rejected image leaves the tables and the ready flag as they were.
    if (image.IsEmpty() || image.BitsPerPixel != 24 || image.Width == 0 || image.Height == 0)
        return;
    Counts counts[3] = {};
    const UINT row = image.GetRowBytes();
    for (UINT y = 0; y < image.Height; ++y) {
        const BYTE* p = image.GetPixels() + size_t(y) * row;
        for (UINT x = 0; x < image.Width; ++x, p += 3)
            for (int c = 0; c < 3; ++c)
                ++counts[c][p[c]];
    }
    Cumulative(counts[0], red);
    Cumulative(counts[1], green);
    Cumulative(counts[2], blue);
    m_referenceReady = 1;
}

void CLayerColorMatch::ImageHistograms(const CQuickBitmap& bitmap, double* red, double* green,
                                       double* blue)
{
    Counts counts[3] = {};
    if (bitmap.IsValid()) {
        const size_t n = size_t(bitmap.Width) * bitmap.Height;
        for (size_t i = 0; i < n; ++i) {
            const BYTE* p = bitmap.Bits + i * 4;
            // The bitmap stores blue first and red third, unlike the reference rows, which start
            // with red.
            ++counts[0][p[2]];
            ++counts[1][p[1]];
            ++counts[2][p[0]];
        }
    }
    Cumulative(counts[0], red);
    Cumulative(counts[1], green);
    Cumulative(counts[2], blue);
}

int CLayerColorMatch::OnParametersChanged()
{
    const CString name = GetParamName(1);
    if (name.IsEmpty() || name == m_lastFile)
        return 0;
    CISImageEx reference;
    if (reference.LoadFile(name, kFileTypeNone, 0) == kImageOk && !reference.IsEmpty() &&
        (reference.BitsPerPixel == 24 || reference.ConvertTo24Bit() == kImageOk)) {
        ReferenceHistograms(reference, m_reference[0], m_reference[1], m_reference[2]);
        // The thumbnail becomes the layer's icon, so GetIcon shows the reference instead of
        // loading a file from Modules.
        m_icon.CreateResized({kIconWidth, kIconHeight}, reference, kIconFilter);
    }
    // An unreadable file keeps the previous reference and is not tried again.
    m_lastFile = name;
    return 1;
}

int CLayerColorMatch::Apply(CQuickBitmap& bitmap, double)
{
    if (GetParamName(1).IsEmpty())
        return 0;
    OnParametersChanged();
    const double strength = GetParamValue(0);
    // The flag stays 0 until some reference has loaded, so an unreadable first file leaves the
    // image unchanged.
    if (!m_referenceReady || !bitmap.IsValid())
        return 1;
    double image[3][256];
    ImageHistograms(bitmap, image[0], image[1], image[2]);
    BYTE map[3][256];
    for (int c = 0; c < 3; ++c)
        MatchingMap(image[c], m_reference[c], map[c]);
    layer_pixels::ForEachPixel(bitmap, [&](double& r, double& g, double& b) {
        // Rounds to the nearest level; the limit matters for values with hundredths, since 255.6
        // would otherwise index 256.
        const auto index = [](double v) { return std::min(int(v + 0.5), 255); };
        double mr = map[0][index(r)], mg = map[1][index(g)], mb = map[2][index(b)];
        double y = r, cb = g, cr = b;
        RgbToYCbCr(mr, mg, mb);
        RgbToYCbCr(y, cb, cr);
        // Joins the pixel's own luma to the mapped chroma: mg and mb hold Cb and Cr here, and
        // afterwards y, mg and mb are red, green and blue.
        YCbCrToRgb(y, mg, mb);
        r = y * strength + r * (1 - strength);
        g = mg * strength + g * (1 - strength);
        b = mb * strength + b * (1 - strength);
    });
    return 1;
}
