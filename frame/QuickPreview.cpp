// The right Files pane's HDR simulator and resize text.
#include "frame/QuickPreview.h"

#include "image/SourceImage.h"
#include "app/CZELIMDoc.h"
#include "image/names/FileEndings.h"
#include "image/names/IsRawFileName.h"
#include "effects/CLUTfunc.h"
#include "hdr/CHDRIFIle.h"
#include "hdr/FloatPlane.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "image/CISImageEx.h"
#include "platform/base/CPtrArray.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Input values at or below this become 0, and those at or above kLevelsWhite become 255.
constexpr int kLevelsBlack = 10;
constexpr int kLevelsWhite = 240;
constexpr double kQuickRadianceScale = 179.0;
constexpr float kQuickContrast = -1.0f;
constexpr float kQuickIntensity = 1.0f;
constexpr float kQuickSaturation = 0.1f;
constexpr float kQuickTiles = 4.5f;
constexpr float kQuickClip = 0.6f;
constexpr float kQuickEqualisation = 0.0f;
constexpr float kQuickGamma = 1.0f;

// Frees the planes however the tone map leaves.
struct QuickPlanes {
    FloatPlane r, g, b, l;
    ~QuickPlanes()
    {
        r.Release();
        g.Release();
        b.Release();
        l.Release();
    }
};

float QuickClamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void BuildQuickLevels(BYTE table[256])
{
    for (int i = 0; i < 256; ++i) {
        // Stretches 10..240 over 0..255, adding 0.5 before cutting off the fraction to round: 125
        // gives 115 * 255 / 230 + 0.5 = 128. Values outside the range are clamped below.
        const double v = std::trunc((i - kLevelsBlack) * 255.0 / (kLevelsWhite - kLevelsBlack) + 0.5);
        table[i] = (BYTE)std::clamp(v, 0.0, 255.0);
    }
}

// Works in four stages: radiance planes, receptor compression, tiled equalisation of the
// brightness, then saturation and gamma per pixel. rgb must hold width * height * 3 bytes without
// row padding; it is left untouched when there is no data.
void QuickToneMap(BYTE* rgb, const CHDRIFIle& hdr, float contrast, float intensity,
                  float saturation, float tiles, float clip, float equalisation, float gamma)
{
    const int w = hdr.GetWidth(), h = hdr.GetHeight();
    if (!rgb || !hdr.HasData() || w <= 0 || h <= 0)
        return;
    const size_t n = (size_t)w * h;
    QuickPlanes p;
    p.r.Allocate(w, h);
    p.g.Allocate(w, h);
    p.b.Allocate(w, h);
    p.l.Allocate(w, h);
    const BYTE* px = hdr.GetData();
    const double* factor = hdr.GetExponentTable();
    for (size_t i = 0; i < n; ++i, px += 4) {
        const BYTE e = px[3];
        // The fourth byte is the exponent shared by the three colours. Zero means black, so the
        // table is not consulted for it.
        const double f = e > 0 ? factor[e] * kQuickRadianceScale : 0.0;
        const float r = (float)(px[0] * f), g = (float)(px[1] * f), b = (float)(px[2] * f);
        p.r.cells[i] = r;
        p.g.cells[i] = g;
        p.b.cells[i] = b;
        p.l.cells[i] = std::max(0.0f, 0.212656f * r + 0.715158f * g + 0.072186f * b);
    }
    PhotoreceptorCompress(p.r, p.g, p.b, p.l, contrast, intensity);
    FloatPlane y;
    y.Allocate(w, h);
    // Declared inside the function so that y is released on leaving it, as QuickPlanes does for
    // the other four.
    struct Release {
        FloatPlane& plane;
        ~Release() { plane.Release(); }
    } releaseY{y};
    for (size_t i = 0; i < n; ++i)
        y.cells[i] = (float)(76.24499999999999 * p.r.cells[i] + 149.685 * p.g.cells[i] +
                             29.07 * p.b.cells[i]);
    TiledHistogramEqualize(y, p.l, std::max(tiles, 1.0f), clip, equalisation);
    const float t = 150.0f * saturation;
    const float d = 2.0f * (255.0f - t);
    for (size_t i = 0; i < n; ++i) {
        // The ratio of the brightness after equalisation to the one before. Scaling all three
        // colours by it keeps their proportions, and black pixels take 0 to avoid a division by
        // zero.
        const float k = y.cells[i] != 0.0f ? p.l.cells[i] / y.cells[i] : 0.0f;
        float r = p.r.cells[i] * k, g = p.g.cells[i] * k, b = p.b.cells[i] * k;
        if (saturation > 0 && d > 0) {
            // Pushes each colour away from the other two. At saturation 0.1, t is 15 and d is 480:
            // red 0.5 with green and blue 0.4 becomes (255 - 12) / 480, about 0.506. Greys stay
            // put, as (510 - 30) / 480 is 1.
            const float r2 = QuickClamp01((510.0f * r - t * (g + b)) / d);
            const float g2 = QuickClamp01((510.0f * g - t * (r + b)) / d);
            const float b2 = QuickClamp01((510.0f * b - t * (r + g)) / d);
            r = r2;
            g = g2;
            b = b2;
        }
        if (gamma != 1.0f) {
            r = std::pow(r, 1.0f / gamma);
            g = std::pow(g, 1.0f / gamma);
            b = std::pow(b, 1.0f / gamma);
        }
        BYTE* out = rgb + i * 3;
        out[0] = (BYTE)std::clamp(r * 255.0f, 0.0f, 255.0f);
        out[1] = (BYTE)std::clamp(g * 255.0f, 0.0f, 255.0f);
        out[2] = (BYTE)std::clamp(b * 255.0f, 0.0f, 255.0f);
    }
}

// Makes one record for each thumbnail of the common size. Both early returns come before anything
// is added, so the caller has records to delete only after Made.
QuickPreviewResult MakeQuickRecords(const CZELIMDoc& doc, const BYTE levels[256],
                                    CPtrArray& records)
{
    if (doc.InputFiles.empty())
        return QuickPreviewResult::NoInputs;
    int W = 0, H = 0;
    bool anyHdr = false;
    for (const auto& e : doc.InputFiles) {
        anyHdr = anyHdr || IsHDRFileName(e->Path);
        if (!e->Thumbnail.IsEmpty()) {
            // The last thumbnail that is not empty sets the size; files whose thumbnail differs
            // are passed over in the second loop.
            W = (int)e->Thumbnail.Width;
            H = (int)e->Thumbnail.Height;
        }
    }
    if (anyHdr || W == 0 || H == 0)
        return QuickPreviewResult::Kept;
    for (const auto& e : doc.InputFiles) {
        const CISImageEx& thumb = e->Thumbnail;
        if ((int)thumb.Width != W || (int)thumb.Height != H)
            continue;
        auto* rec = new SourceImage;
        rec->Reset();
        rec->ExposureValue = (float)e->ExposureValue;
        // One exposure step doubles the light, so -2 EV gives 0.25.
        rec->ExposureFactor = std::pow(2.0f, (float)e->ExposureValue);
        rec->Width = W;
        rec->Height = H;
        rec->AlignedWidth = W;
        rec->AlignedHeight = H;
        rec->FileName = e->Path;
        const size_t rowBytes = (size_t)W * 3;
        // The buffer starts zeroed, so a thumbnail that is not 24-bit goes on as a plain black
        // picture instead of random bytes.
        rec->AlignedRgb8 = new BYTE[rowBytes * H]();
        if (!thumb.IsEmpty() && thumb.BitsPerPixel == 24)
            for (int y = 0; y < H; ++y)
                std::memcpy(rec->AlignedRgb8 + rowBytes * y,
                            thumb.GetPixels() + (size_t)thumb.GetRowBytes() * y, rowBytes);
        for (size_t i = 0; i < rowBytes * H; ++i)
            rec->AlignedRgb8[i] = levels[rec->AlignedRgb8[i]];
        records.Add(rec);
    }
    ChooseReference(records);
    return QuickPreviewResult::Made;
}

QuickPreviewResult BuildQuickPreview(const CZELIMDoc& doc, const BYTE levels[256],
                                     CISImageEx& result)
{
    CPtrArray records;
    const QuickPreviewResult made = MakeQuickRecords(doc, levels, records);
    if (made != QuickPreviewResult::Made) {
        // Only an empty input list clears the old picture; with Kept, result stays as it was.
        if (made == QuickPreviewResult::NoInputs)
            result.Free();
        return made;
    }
    CHDRIFIle hdr;
    hdr.MergeExposures(&records, nullptr, kWeightTriLinear, nullptr, kResponseDefault, nullptr);
    // The records are needed only for the merge and are deleted before the tone mapping takes its
    // own memory.
    DeleteSourceRecords(records);
    result.Free();
    // Made is returned here as well, so it says that records were built and does not promise a
    // picture.
    if (!hdr.HasData() || result.CreateSize(SIZE{hdr.GetWidth(), hdr.GetHeight()}, 24) != kImageOk)
        return QuickPreviewResult::Made;
    std::vector<BYTE> packed((size_t)hdr.GetWidth() * hdr.GetHeight() * 3);
    QuickToneMap(packed.data(), hdr, kQuickContrast, kQuickIntensity, kQuickSaturation,
                 kQuickTiles, kQuickClip, kQuickEqualisation, kQuickGamma);
    const size_t rowBytes = (size_t)hdr.GetWidth() * 3;
    for (int y = 0; y < hdr.GetHeight(); ++y)
        std::memcpy(result.GetPixels() + (size_t)result.GetRowBytes() * y,
                    packed.data() + rowBytes * y, rowBytes);
    return QuickPreviewResult::Made;
}

void CountPreviewHistogram(const BYTE* rgb, int width, int height, DWORD red[256],
                           DWORD green[256], DWORD blue[256], DWORD brightest[256])
{
    CLUTfunc counts;
    counts.BuildHistogram(rgb, width, height, 3, 1);
    // The counter reads blue-first pixels; the preview is red-first, so its "blue" table holds
    // the red channel.
    for (int i = 0; i < 256; ++i) {
        red[i] = (DWORD)counts.Blue[i];
        green[i] = (DWORD)counts.Green[i];
        blue[i] = (DWORD)counts.Red[i];
        brightest[i] = (DWORD)counts.Brightest[i];
    }
}

// A zero work width means the size has not been measured, and then only the percentage is shown.
CString ResizeText(double factor, int workWidth, int workHeight)
{
    const int p = ResizePercentOf(factor);
    CString text;
    if (workWidth != 0)
        text.Format("%d%% (%d x %d)", p, ResizedLength(factor, workWidth),
                    ResizedLength(factor, workHeight));
    else
        text.Format("%d%%", p);
    return text;
}

// Loads the first input file once: a nonzero WorkWidth marks the size as known. Raw files and
// failed loads leave it at 0, so ResizeText shows no pixel size and a later call tries again.
void MeasureWorkSize(CZELIMDoc& doc)
{
    if (doc.WorkWidth != 0 || doc.InputFiles.empty())
        return;
    const CString& path = doc.InputFiles[0]->Path;
    if (IsRawFileName(path))
        return;
    CISImageEx image;
    if (image.LoadFile(path, kFileTypeNone, 0) != kImageOk || image.IsEmpty())
        return;
    doc.WorkWidth = (int)image.Width;
    doc.WorkHeight = (int)image.Height;
}
