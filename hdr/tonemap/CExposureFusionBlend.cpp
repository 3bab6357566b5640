// Exposure fusion: pyramids of a set, the weighted blend of their levels and the colour boost
// of the coarsest level.
#include "hdr/tonemap/CExposureFusion.h"

#include "image/CQuickBitmap.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Blends a set of exposures into one picture, level by level. BuildPyramids gives each usable
// record a Laplacian pyramid, plus a Gaussian one of its mask, and shapes the result after the
// first. Blend decides whether that work is out of date, and BlendInto mixes each level through
// BlendRows before collapsing the result into pixels. A pixel's weight comes from its luminance
// through a 256-entry table, less its mask. The pyramids and m_builtLevels outlive a call, so
// BlendInto relies on pyramids built earlier.
constexpr int kMaskKeepsWeight = 5;  // mask values up to this leave the weight alone
constexpr double kBellScale = 0.3989422804014328;  // 1 / sqrt(2 pi)

FusionInput* Record(const CPtrArray& set, INT_PTR i)
{
    return static_cast<FusionInput*>(set.GetAt(i));
}

// One record's view of one level.
struct LevelInput {
    const short* samples;
    const BYTE* luminance;
    const short* mask;  // first channel of the mask pyramid's level, or null
    bool reference;
};

// Drops the fraction toward zero, then clamps so that the cast cannot overflow a short: -3.9 gives
// -3 and 40000.7 gives 32767.
short ToSample(double v)
{
    return short(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

using BoostFn = void (*)(double rgb[3], double vibrance);

BoostFn BoostFor(int mode)
{
    switch (mode) {
    case kFusionSofter: return &CExposureFusion::SaturateSoft;
    case kFusionHyper: return &CExposureFusion::SaturateHyper;
    default: return &CExposureFusion::SaturateMedium;
    }
}

struct LevelParams {
    const double* weights;
    double gain;       // level 0 with Micro Focus: g + 1, else 1
    BoostFn boost;     // coarsest level with Vibrance, else null
    double vibrance;
};

// Writes the normalised weighted mean of the inputs for rows y0 up to but not including y1. A band
// touches no other rows of the output, so several bands can run at once.
void BlendRows(const std::vector<LevelInput>& inputs, short* out, int width, int y0, int y1,
               const LevelParams& p)
{
    const double* wt = p.weights;
    for (int y = y0; y < y1; ++y) {
        const size_t row = size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const size_t i = row + x;
            double sum = 0.0, s0 = 0.0, s1 = 0.0, s2 = 0.0;
            short r0 = 0, r1 = 0, r2 = 0;
            for (const LevelInput& in : inputs) {
                const short* v = in.samples + 3 * i;
                double w = wt[in.luminance[i]];
                if (in.mask) {
                    const int m = in.mask[3 * i];
                    // The mask lowers the weight in proportion and never below zero: with m = 51 a
                    // weight of 0.9 becomes 0.7, and m = 255 removes the input from this pixel.
                    if (m > kMaskKeepsWeight)
                        w = std::max(0.0, w - m / 255.0);
                }
                sum += w;
                s0 += w * v[0];
                s1 += w * v[1];
                s2 += w * v[2];
                // Remembered in case no input has any weight here. If several inputs are marked as
                // reference the last one counts; if none is, the fallback is zero.
                if (in.reference) {
                    r0 = v[0];
                    r1 = v[1];
                    r2 = v[2];
                }
            }
            // Every input is read above before `out`, which may be one of them, is written.
            short* o = out + 3 * i;
            // Weights are never negative, so the sum is zero only when each input's weight is
            // zero. Dividing would then give NaN, so the reference sample is used instead.
            if (sum != 0.0) {
                // Dividing by the sum makes only the ratio of the weights matter: samples 100 and
                // 40 with weights 0.5 and 0.25 give 60 / 0.75 = 80.
                double c[3] = {s0 / sum, s1 / sum, s2 / sum};
                if (p.gain != 1.0) {
                    c[0] *= p.gain;
                    c[1] *= p.gain;
                    c[2] *= p.gain;
                }
                if (p.boost)
                    p.boost(c, p.vibrance);
                o[0] = ToSample(c[0]);
                o[1] = ToSample(c[1]);
                o[2] = ToSample(c[2]);
            } else {
                o[0] = r0;
                o[1] = r1;
                o[2] = r2;
            }
        }
    }
}

}  // namespace

// Fills a bell over luminance. Brightness 0 puts its centre at 0.5, so with radius 0.25 entry 128
// weighs 1 and entry 64, one radius away, about 0.61. Brightness -200 and 200 move the centre to 0
// and 1.
void CExposureFusion::MakeWeightTable(int brightness, double radius, double table[256])
{
    const double centre = (brightness + 200) * 0.0025;
    for (int v = 0; v < 256; ++v) {
        const double d = (v / 256.0 - centre) / radius;
        const double w = std::exp(-(d * d) / 2.0);
        // NaN fails the comparison and becomes 0. With a zero radius the whole table is therefore
        // zero, and BlendRows falls back to the reference input.
        table[v] = w >= 0.0 ? std::min(w, 1.0) : 0.0;  // a zero radius gives NaN at the centre
    }
}

// Takes h in degrees from 0 and s as a fraction; v keeps its own scale and becomes the largest
// channel. For h = 90, s = 0.5, v = 200 the sector is 1 and f is 0.5, giving 150, 200, 100.
void CExposureFusion::HsvToRgb(double h, double s, double v, double rgb[3])
{
    if (s == 0.0) {
        rgb[0] = rgb[1] = rgb[2] = v;
        return;
    }
    const double h6 = h / 60.0;
    const int sector = int(h6);
    const double f = h6 - sector;
    const double p = (1.0 - s) * v, q = (1.0 - f * s) * v, t = (1.0 - (1.0 - f) * s) * v;
    double r, g, b;
    switch (sector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
}

// Raises mid saturations most: a bell over s centred on 0.5.
void CExposureFusion::SaturateSoft(double rgb[3], double vibrance)
{
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double h = 0.0, s = 0.0;
    // Black has no saturation to compute and would divide by zero, so h and s stay 0.
    if (mx != 0.0) {
        s = (mx - mn) / mx;
        const double d = mx - mn;
        if (d != 0.0) {
            if (mx == r)
                h = 60.0 * (g - b) / d;
            else if (mx == g)
                h = 60.0 * (b - r) / d + 120.0;
            else
                h = 60.0 * (r - g) / d + 240.0;
            // Only the red case goes negative, when blue exceeds green: 200, 50, 100 gives -20,
            // which wraps to 340. HsvToRgb needs this because it picks the sector by truncation.
            if (h < 0.0)
                h += 360.0;
        }
    }
    // Maps saturation 0 to 1 onto -5 to 5, so the bell peaks at 0.5. With vibrance 1 a saturation
    // of 0.5 gains about 0.5, while 0.7 gains only about 0.07.
    const double e = 10.0 * s - 5.0;
    s += (5.0 * vibrance * 0.25) * kBellScale * std::exp(-(e * e) / 2.0);
    HsvToRgb(h, s, mx, rgb);
}

// The largest channel stays; the others fall as a power of their share of it.
void CExposureFusion::SaturateHyper(double rgb[3], double vibrance)
{
    // Vibrance 0 gives exponent 1, which changes nothing for non-negative channels. With vibrance
    // 0.25 the exponent is 2, so a channel of 100 beside a largest of 200 falls to 200 x 0.25 =
    // 50.
    const double x = 4.0 * vibrance + 1.0;
    int top = 0;
    if (rgb[1] > rgb[top])
        top = 1;
    if (rgb[2] > rgb[top])
        top = 2;
    const double m = rgb[top];
    // Without a positive channel there is no share to take, and the division below could be by
    // zero.
    if (m <= 0.0)
        return;
    for (int c = 0; c < 3; ++c)
        if (c != top)
            rgb[c] = m * std::pow(std::max(0.0, rgb[c] / m), x);
}

// Pushes each channel away from the other two; a grey stays as it is.
void CExposureFusion::SaturateMedium(double rgb[3], double vibrance)
{
    const double h = double(float(150.0 * vibrance));
    // The divisor equals the net factor of a grey, 510 - 2h, which is why greys survive. With
    // vibrance 0.5, h is 75 and d is 360, so 200, 100, 100 becomes 241, 79, 79.
    const double d = (255.0 - h) * 2.0;
    // From a vibrance of 1.7 the divisor is no longer positive, and the colour is left as it came.
    if (d <= 0.0)
        return;
    // The loop overwrites rgb, so each channel must be computed from these copies.
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    const double in[3][3] = {{r, g, b}, {g, r, b}, {b, r, g}};
    for (int c = 0; c < 3; ++c) {
        const double v = std::trunc((510.0 * in[c][0] - h * (in[c][1] + in[c][2])) / d);
        rgb[c] = std::clamp(v, 0.0, 255.0);
    }
}

// Recognises the three member sets by address, not by content. Any other set gives -1 and has no
// entry in m_builtLevels.
int CExposureFusion::SetIndexOf(const CPtrArray& set) const
{
    if (&set == &PreviewInputs)
        return 0;
    if (&set == &SplitInputs)
        return 1;
    if (&set == &DetailInputs)
        return 2;
    return -1;
}

void CExposureFusion::BuildPyramids(CPtrArray& set, CLaplacePyramid& result, int levels)
{
    const int n = std::max(levels, 1);
    bool first = true;
    // Emptied first, so that if no record yields a pyramid the result has no levels and BlendInto
    // refuses to run.
    result.FreeLevels();
    result.FreeLuminance();
    for (INT_PTR i = 0; i < set.GetSize(); ++i) {
        FusionInput* r = Record(set, i);
        if (!r || r->Image.IsEmpty())
            continue;
        // A record without a mask must lose its old mask pyramid, or BlendInto would go on
        // applying it.
        if (!r->Mask.IsEmpty())
            r->MaskPyramid.BuildGaussian(r->Mask.GetPixels(), int(r->Mask.Width),
                                         int(r->Mask.Height), n);
        else
            r->MaskPyramid.FreeLevels();
        r->Pyramid.BuildLaplacian(r->Image.GetPixels(), int(r->Image.Width),
                                  int(r->Image.Height), n, true);
        // The first pyramid with levels sets the geometry of the result. Records of another size
        // are later left out of the blend.
        if (first && r->Pyramid.GetLevelCount() > 0) {
            result.CopyFrom(r->Pyramid);
            result.ClearLevels();
            first = false;
        }
    }
    // Stores the count asked for, not the count reached, because Blend compares it with Levels. If
    // 8 are asked for and the image yields 6, the next call still finds 8 and does not rebuild.
    const int index = SetIndexOf(set);
    if (index >= 0)
        m_builtLevels[index] = levels;
}

bool CExposureFusion::Blend(CQuickBitmap* bitmap, CPtrArray& set, CLaplacePyramid& result,
                            double scale, bool rebuild)
{
    if (rebuild) {
        // A small image may hold fewer levels than asked for; it is rebuilt only when the
        // request changes.
        const int index = SetIndexOf(set);
        const bool stale = index >= 0 ? m_builtLevels[index] != Levels ||
                                            result.GetLevelCount() == 0
                                      : result.GetLevelCount() != Levels;
        if (stale)
            BuildPyramids(set, result, Levels);
    }
    if (set.GetSize() == 0)
        return false;
    return BlendInto(bitmap, set, result, scale);
}

bool CExposureFusion::BlendInto(CQuickBitmap* bitmap, CPtrArray& set, CLaplacePyramid& result,
                                double scale)
{
    int L = 0;
    for (INT_PTR i = 0; i < set.GetSize() && L == 0; ++i)
        if (Record(set, i))
            L = Record(set, i)->Pyramid.GetLevelCount();
    // The levels are walked in step below, so a result with another level count cannot be used.
    if (L == 0 || result.GetLevelCount() != L)
        return false;

    double weights[256];
    MakeWeightTable(Brightness, Radius, weights);
    const double g = scale * MicroFocus;

    std::vector<LevelInput> inputs;
    for (int k = 0; k < L; ++k) {
        int w = 0, h = 0;
        result.GetLevelSize(k, w, h);
        short* out = result.GetLevelData(k);
        // Only records whose pyramid matches the result's geometry take part.
        inputs.clear();
        for (INT_PTR i = 0; i < set.GetSize(); ++i) {
            const FusionInput* r = Record(set, i);
            if (!r || r->Pyramid.GetLevelCount() != L)
                continue;
            int rw = 0, rh = 0;
            r->Pyramid.GetLevelSize(k, rw, rh);
            const BYTE* lum = r->Pyramid.GetLuminance(k);
            if (rw != w || rh != h || !lum)
                continue;
            const short* mask = nullptr;
            // A mask level counts only if its pyramid has the same depth and this level the same
            // size, since BlendRows indexes both with one offset. Otherwise the record takes part
            // unmasked.
            if (r->MaskPyramid.GetLevelCount() == L) {
                int mw = 0, mh = 0;
                r->MaskPyramid.GetLevelSize(k, mw, mh);
                if (mw == w && mh == h)
                    mask = r->MaskPyramid.GetLevelData(k);
            }
            inputs.push_back({r->Pyramid.GetLevelData(k), lum, mask, r->Reference != 0});
        }
        LevelParams params{weights, 1.0, nullptr, Vibrance};
        // Only the finest level is amplified, which strengthens small detail: scale 0.5 with
        // MicroFocus 0.6 gives a gain of 1.3. With a single level the boost below applies too,
        // after the gain.
        if (k == 0 && g > 0.0)
            params.gain = g + 1.0;
        if (k == L - 1 && Vibrance > 0.0)
            params.boost = BoostFor(ColourMode);
        // The lambda borrows inputs, out and params by reference, and the next level reuses or
        // replaces them, so all bands must have finished when this call returns.
        ParallelRows(h, [&](int y0, int y1) { BlendRows(inputs, out, w, y0, y1, params); }, w);
    }

    // Collapsing needs each level already blended, so it comes after the loop. Without a bitmap
    // the picture stays in the result pyramid.
    result.Collapse();
    if (bitmap) {
        bitmap->Create(result.GetWidth(), result.GetHeight());
        result.CopyToDIB32(bitmap->GetBits(), result.GetWidth(), result.GetHeight());
    }
    return true;
}
