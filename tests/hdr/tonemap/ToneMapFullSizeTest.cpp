// Every method's full-size run (target 1) on pictures far larger than the previews: radii that
// grow with the picture must still give smooth, uniform results. A ramp over 1368 columns, and
// thin strips whose longer side is a 20-megapixel frame's (5472), so every size-relative radius
// is that frame's while the run stays cheap under the sanitizers; and a scene whose full-size
// Enhancer result must look like its preview.
#include "tests/hdr/tonemap/ToneMapSceneSupport.h"

#include "image/SourceImage.h"
#include "hdr/tonemap/CToneMappingProc.h"
#include "image/CQuickBitmap.h"
#include "platform/base/CPtrArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kEnhancerMicroStrength = 8;  // "Micro Contrast Strength" in the Enhancer's set

const int kAllMethods[] = {kMethodEyeCatching,      kMethodUltraContrast, kMethodEnhancer,
                           kMethodFusion,           kMethodSmoothCompressor,
                           kMethodAutoAdaptive,     kMethodNegativeFilm,  kMethodVividFilm,
                           kMethodHelix};

using Colour = std::function<void(int x, int y, float rgb[3])>;

// Three 8-bit exposures (-2, 0, +2 EV) of a picture's linear colour, for the fusion method,
// which blends exposures instead of tone-mapping the HDR image.
struct Bracket {
    std::vector<BYTE> pixels[3];
    SourceImage records[3];
    CPtrArray list;

    Bracket(int w, int h, const Colour& colour)
    {
        for (int k = 0; k < 3; ++k) {
            const float ev = 2.0f * (k - 1);
            pixels[k].resize((size_t)w * h * 3);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    float rgb[3];
                    colour(x, y, rgb);
                    for (int c = 0; c < 3; ++c) {
                        const float v = std::min(1.0f, rgb[c] * 0.25f * std::exp2(ev));
                        pixels[k][((size_t)y * w + x) * 3 + c] =
                            (BYTE)(std::pow(v, 1 / 2.2f) * 255 + 0.5f);
                    }
                }
            SourceImage& r = records[k];
            r.Reset();
            r.AlignedRgb8 = pixels[k].data();
            r.AlignedWidth = w;
            r.AlignedHeight = h;
            r.ExposureValue = ev;
            r.ExposureFactor = std::exp2(ev);
            r.IsReference = k == 1;
            list.Add(&r);
        }
    }
};

// One method's full-size result, or (preview true) its view preview in a box of previewBox.
struct Rendered {
    int width = 0, height = 0;
    std::vector<float> rgb;  // levels 0..255 with their hundredths

    float At(int x, int y, int c) const { return rgb[((size_t)y * width + x) * 3 + c]; }
};

Rendered Render(int w, int h, const Colour& colour, int method, bool preview, int previewBox,
                const std::function<void(CToneMappingProc&)>& adjust = nullptr)
{
    CHDRIFIle hdr;
    MakeHdr(hdr, w, h, colour);
    std::unique_ptr<Bracket> bracket;
    if (method == kMethodFusion)
        bracket = std::make_unique<Bracket>(w, h, colour);
    CQuickBitmap view, live;
    view.EnableFraction(TRUE);
    CToneMappingProc proc;
    proc.HDRImage = &hdr;
    proc.SourceImages = bracket ? &bracket->list : nullptr;
    proc.PreviewTarget = &view;
    proc.LivePreviewTarget = &live;
    proc.PreviewWidth = proc.PreviewHeight = previewBox;
    proc.SetMethod(method);
    if (adjust)
        adjust(proc);
    proc.Process(preview ? kTargetPreview : kTargetFull);
    const CQuickBitmap& out = preview ? view : proc.ToneMappedResult;
    Rendered r;
    if (!out.IsValid())
        return r;
    r.width = out.GetWidth();
    r.height = out.GetHeight();
    r.rgb.resize((size_t)r.width * r.height * 3);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            double c[3];
            out.GetPixel(x, y, c[0], c[1], c[2]);
            for (int k = 0; k < 3; ++k)
                r.rgb[((size_t)y * r.width + x) * 3 + k] = (float)c[k];
        }
    return r;
}

// An 8-stop grey ramp from left to right, a little warm so the colour paths take part.
Colour Ramp(int w)
{
    return [w](int x, int, float rgb[3]) {
        const float v = 4 * std::exp2(8.0f * x / (w - 1) - 8);
        rgb[0] = v;
        rgb[1] = v * 0.9f;
        rgb[2] = v * 0.7f;
    };
}

struct ColumnStats {
    double spread = 0;  // the largest range of one channel down one column
    double step = 0;    // the largest change of a channel between neighbouring columns
    double range = 0;   // the first row's luma, last column against first
};

ColumnStats Columns(const Rendered& r)
{
    ColumnStats s;
    // The step check leaves out the ramp's darkest hundredth: Eye Catching's equalisation
    // starts at the smallest value, so it draws the first columns black and gives the next
    // ones a large gain, at every size.
    const int first = r.width / 100;
    for (int x = 0; x < r.width; ++x)
        for (int c = 0; c < 3; ++c) {
            float lo = r.At(x, 0, c), hi = lo;
            for (int y = 1; y < r.height; ++y) {
                lo = std::min(lo, r.At(x, y, c));
                hi = std::max(hi, r.At(x, y, c));
            }
            s.spread = std::max(s.spread, (double)(hi - lo));
            if (x > first)
                s.step = std::max(s.step, (double)std::abs(r.At(x, 0, c) - r.At(x - 1, 0, c)));
        }
    const auto luma = [&](int x) {
        return 0.299 * r.At(x, 0, 0) + 0.587 * r.At(x, 0, 1) + 0.114 * r.At(x, 0, 2);
    };
    s.range = luma(r.width - 1) - luma(0);
    return s;
}

struct RampCase {
    int width, height;
    std::vector<int> methods;
};

// The ramp's columns must come out uniform: every pixel of a column saw the same light; and
// where the ramp runs over many columns, neighbouring columns stay close. 1368 x 912 is where
// the Enhancer's retinex went worst; the others' radii follow the width or nothing, so
// 1368 x 228 serves them. The strips give the methods a 20-megapixel frame's radii; on 16
// pixels the tiled equalisation of Eye Catching and Ultra-Contrast, whose bands have truncated
// heights, misses the last row, and the fusion's preview has no rows, so those three are left
// to the wider pictures.
TEST(ToneMapFullSize, RampColumnsStayUniform)
{
    const std::vector<int> all(std::begin(kAllMethods), std::end(kAllMethods));
    const std::vector<int> strips = {kMethodEnhancer, kMethodSmoothCompressor,
                                     kMethodAutoAdaptive, kMethodNegativeFilm,
                                     kMethodVividFilm, kMethodHelix};
    const RampCase cases[] = {{1368, 912, {kMethodEnhancer}},
                              {1368, 228, all},
                              {5472, 16, strips},
                              {16, 5472, strips}};
    for (const RampCase& c : cases)
        for (int method : c.methods) {
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", method "
                                            << method);
            const Rendered r = Render(c.width, c.height, Ramp(c.width), method, false, 300);
            ASSERT_EQ(r.width, c.width);
            ASSERT_EQ(r.height, c.height);
            const ColumnStats s = Columns(r);
            EXPECT_LE(s.spread, 2.0);
            if (c.width >= 1000) {  // 255 levels over a thousand columns and more
                EXPECT_LE(s.step, 6.0);
            }
            EXPECT_GT(s.range, 40.0);  // dark to light, not flat
        }
}

// 0..1 texture coarse enough that the preview keeps it.
float Texture(float u, float v)
{
    return 0.5f + 0.5f * std::sin(u * 60) * std::cos(v * 45);
}

// A bright sky falling toward a horizon, a sun, textured ground, a dark doorway with a lamp,
// and two coloured boards: about five decades, laid out in fractions of the frame so any size
// shows the same picture.
Colour Scene(int w, int h)
{
    return [w, h](int x, int y, float c[3]) {
        const float u = (float)x / w, v = (float)y / h;
        const float sun = std::hypot((u - 0.3f) * 1.5f, v - 0.12f) < 0.05f ? 50.0f : 0.0f;
        const bool sky = v < 0.4f;
        const float light = sky ? 3 - 4 * v + sun : 0.04f + 0.12f * Texture(u, v);
        const float tint[2][3] = {{0.8f, 0.9f, 1.1f}, {1.0f, 0.85f, 0.6f}};
        for (int k = 0; k < 3; ++k)
            c[k] = light * tint[sky ? 0 : 1][k];
        if (std::abs(u - 0.7f) < 0.12f && std::abs(v - 0.7f) < 0.2f) {  // doorway
            const bool lamp = std::abs(u - 0.7f) < 0.03f && std::abs(v - 0.6f) < 0.04f;
            const float dark = lamp ? 4.0f : 0.003f + 0.012f * Texture(v, u);
            c[0] = dark, c[1] = dark * 0.9f, c[2] = dark * 0.7f;
        }
        if (v > 0.55f && v < 0.7f && u > 0.1f && u < 0.4f) {  // a red and a blue board
            const bool red = u < 0.25f;
            c[0] = red ? 0.6f : 0.04f, c[1] = 0.06f, c[2] = red ? 0.03f : 0.7f;
        }
    };
}

// Enhancer's retinex follows the picture's size, so its full-size result, averaged down to the
// preview's size, must look like the preview (the bilateral micro-contrast pass, whose radius
// is in pixels, is off): the same structure, and about the same tone (the photoreceptor
// curve reads the whole picture's extremes, which the preview's resampling softens). The scene
// at 1368 x 912 against its 342 x 228 preview.
TEST(ToneMapFullSize, EnhancerFullSizeLooksLikeThePreview)
{
    const int w = 1368, h = 912, box = 342, f = w / box;
    const auto noMicroContrast = [](CToneMappingProc& proc) {
        proc.Parameters[kMethodEnhancer].SetValue(kEnhancerMicroStrength, 0);
    };
    const Rendered full =
        Render(w, h, Scene(w, h), kMethodEnhancer, false, box, noMicroContrast);
    const Rendered preview =
        Render(w, h, Scene(w, h), kMethodEnhancer, true, box, noMicroContrast);
    ASSERT_EQ(full.width, w);
    ASSERT_EQ(preview.width, box);
    ASSERT_EQ(preview.height, h / f);
    const size_t cells = (size_t)preview.width * preview.height;
    std::vector<double> difference(cells * 3);
    double offset[3] = {0, 0, 0}, sum = 0, squares = 0;
    for (int y = 0; y < preview.height; ++y)
        for (int x = 0; x < preview.width; ++x)
            for (int c = 0; c < 3; ++c) {
                double mean = 0;
                for (int j = 0; j < f; ++j)
                    for (int i = 0; i < f; ++i)
                        mean += full.At(x * f + i, y * f + j, c);
                mean /= f * f;
                const double d = mean - preview.At(x, y, c);
                difference[((size_t)y * preview.width + x) * 3 + c] = d;
                offset[c] += d / cells;
                sum += mean;
                squares += mean * mean;
            }
    double structure = 0;
    for (size_t i = 0; i < difference.size(); ++i)
        structure += std::abs(difference[i] - offset[i % 3]) / difference.size();
    const double n = 3.0 * cells;
    const double spread = std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
    // Here: structure 3.8, offsets about 9, spread 66; single-precision surrounds gave
    // structure 63 (streaks and bands) and offsets of -54.
    EXPECT_LT(structure, 6.0);
    for (double o : offset)
        EXPECT_LT(std::abs(o), 15.0);
    EXPECT_GT(spread, 20.0);  // not flat
}

}  // namespace
