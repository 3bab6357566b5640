/*
 * Checks exposure fusion by building synthetic bracketed exposures, fusing them and comparing the
 * bitmaps byte for byte with results worked out independently. A test fills a Sources list, hands
 * it to the engine, sets the parameters, calls Prepare with a preview box and then Run with a
 * target number. Targets 0 and 1 draw the preview and the full size into PreviewBitmap, while 3
 * and 4 draw the split and detail pieces into LiveBitmap. The expected images mostly come from
 * Reconstructed, which takes one source through a Laplacian pyramid and back. The progress tests
 * install a factory in the shared Services() slot and read what its boxes recorded.
 */
#include "hdr/tonemap/CExposureFusion.h"

#include "image/SourceImage.h"
#include "image/C2PassScale.h"
#include "image/CQuickBitmap.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/ParallelRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A source record with buffers the test owns.
struct TestSource {
    // The record holds bare pointers into the vectors below, so a vector that is resized or
    // swapped later needs its pointer set again.
    SourceImage rec;
    std::vector<BYTE> rgb;
    std::vector<BYTE> mask;
    std::vector<WORD> rgb16;

    TestSource(int w, int h, double gain, float ev, unsigned seed = 1)
    {
        rec.AlignedWidth = w;
        rec.AlignedHeight = h;
        rec.ExposureValue = ev;
        // Two to the power of the EV: EV 2 gives a factor of 4, EV -1 gives 0.5.
        rec.ExposureFactor = std::pow(2.0f, ev);
        rgb.resize(size_t(w) * h * 3);
        // A smooth scene with some texture, brighter by gain.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    // A linear congruential step with unsigned wrap-around: the same seed repeats
                    // the same texture, which the tests comparing two separately built source
                    // lists rely on. The noise is taken from bit 16 upwards because the low bits
                    // of such a generator repeat quickly.
                    seed = seed * 1103515245u + 12345u;
                    // Stays below 20 + 60 + 40 + 30 + 24 = 174, so gain 1 does not clip, while at
                    // gain 2 everything from 127.5 upwards is cut to 255.
                    const double base = 20.0 + 60.0 * x / w + 40.0 * y / h + 15.0 * c +
                                        double((seed >> 16) % 24);
                    rgb[(size_t(y) * w + x) * 3 + c] = BYTE(std::min(255.0, base * gain));
                }
        rec.AlignedRgb8 = rgb.data();
    }
    void SetMask(BYTE value)
    {
        mask.assign(size_t(rec.AlignedWidth) * rec.AlignedHeight, value);
        rec.GhostMask = mask.data();
    }
    // Clears just the pointer. The record keeps its size and EV, so it still looks like a valid
    // exposure until its pixels are asked for.
    void DropPixels() { rec.AlignedRgb8 = nullptr; }
};

// The list stores addresses of the records inside the items. Each item is allocated on its own, so
// those addresses stay valid when the vector grows, and this object must outlive the engine's use
// of the list.
struct Sources {
    std::vector<std::unique_ptr<TestSource>> items;
    CPtrArray list;
    TestSource& Add(int w, int h, double gain, float ev, unsigned seed = 1)
    {
        items.push_back(std::make_unique<TestSource>(w, h, gain, ev, seed));
        list.Add(&items.back()->rec);
        return *items.back();
    }
};

// Copies all four bytes of every pixel, so comparisons cover the fourth byte as well as the
// colours. The copy also lets a test reuse the bitmap for its next run.
std::vector<BYTE> Bits(const CQuickBitmap& b)
{
    return std::vector<BYTE>(b.GetBits(), b.GetBits() + size_t(b.GetWidth()) * b.GetHeight() * 4);
}

// The image a single-source blend must give: its pyramid with level 0 times `gain`.
std::vector<BYTE> Reconstructed(const BYTE* rgb, int w, int h, int levels, double gain)
{
    CLaplacePyramid p;
    p.BuildLaplacian(rgb, w, h, levels, false);
    short* l0 = p.GetLevelData(0);
    // Level 0 holds the finest detail and has to be scaled before Collapse adds it back into the
    // picture. Truncation goes towards zero: at gain 1.1 a detail of 7 stays 7 (7.7) and -15
    // becomes -16 (-16.5).
    for (size_t i = 0; i < size_t(w) * h * 3; ++i)
        l0[i] = short(std::trunc(l0[i] * gain));
    p.Collapse();
    std::vector<BYTE> out(size_t(w) * h * 4, 0);
    p.CopyToDIB32(out.data(), w, h);
    return out;
}

std::vector<BYTE> Reconstructed(const CISImageEx& image, int levels, double gain)
{
    return Reconstructed(image.GetPixels(), int(image.Width), int(image.Height), levels, gain);
}

// Weights of exactly 1 everywhere, so single contributions come back unrounded.
void FlatWeights(CExposureFusion& f)
{
    // With the weight table's formula the exponent is then at most about 1e-19 in size, too small
    // to move a double away from 1. With the usual width the weights would differ from pixel to
    // pixel and the exact comparisons would not hold.
    f.Radius = 1e9;
}

TEST(CExposureFusion, WeightTableAroundTheBrightness)
{
    double t[256];
    // Brightness 0 centres the curve on 0.5, which is entry 128 of 256. Entry 0 lies 0.5 / 0.2 =
    // 2.5 widths away, hence exp(-0.5 x 6.25), about 0.044.
    CExposureFusion::MakeWeightTable(0, 0.2, t);
    EXPECT_EQ(t[128], 1.0);
    EXPECT_NEAR(t[0], std::exp(-0.5 * 6.25), 1e-12);
    EXPECT_NEAR(t[0], 0.044, 5e-4);
    EXPECT_LT(t[64], t[100]);
    CExposureFusion::MakeWeightTable(100, 0.2, t);  // centre 0.75
    EXPECT_EQ(t[192], 1.0);
    // A close call that pins the centre: entry 255 is 63 steps from 192 and entry 128 is 64 steps
    // away.
    EXPECT_GT(t[255], t[128]);
    // Width 0 invites a division by zero, which at the centre would be 0 / 0. A NaN fails both
    // comparisons below, so the range check catches it too.
    CExposureFusion::MakeWeightTable(0, 0.0, t);
    for (double w : t)
        EXPECT_TRUE(w >= 0.0 && w <= 1.0);
}

TEST(CExposureFusion, ColourBoosts)
{
    struct Case {
        const char* name;
        void (*fn)(double*, double);
        double in[3], vibrance, out[3];
    };
    // Comes to about 0.9987, so the two weaker channels of the softer case fall from 100 to about
    // 0.26 while the largest keeps its 200.
    const double s1 = 0.5 + 1.25 * 0.3989422804014328;  // Softer at s = 0.5, vibrance 1
    // In the hyper cases a channel is multiplied by its share of the largest one: 100 x 100 / 200
    // = 50 and 50 x 50 / 200 = 12.5. In the medium case the factor is 0.5 x 150 = 75 and the
    // divisor 2 x (255 - 75) = 360: 150 gives 181.25, cut to 181, 100 stays 100, and 50 gives
    // 18.75, cut to 18. Black and grey are there because they have no largest share or no colour
    // to boost.
    const Case cases[] = {
        {"hyper black", &CExposureFusion::SaturateHyper, {0, 0, 0}, 1.0, {0, 0, 0}},
        {"hyper", &CExposureFusion::SaturateHyper, {200, 100, 50}, 0.25, {200, 50, 12.5}},
        {"hyper tie", &CExposureFusion::SaturateHyper, {100, 100, 50}, 0.25, {100, 100, 25}},
        {"medium grey", &CExposureFusion::SaturateMedium, {100, 100, 100}, 0.1, {100, 100, 100}},
        {"medium grey 2", &CExposureFusion::SaturateMedium, {37, 37, 37}, 1.0, {37, 37, 37}},
        {"medium", &CExposureFusion::SaturateMedium, {150, 100, 50}, 0.5,
         {std::trunc((510 * 150 - 75.0 * 150) / 360), 100, std::trunc((510 * 50 - 75.0 * 250) / 360)}},
        {"medium clamps", &CExposureFusion::SaturateMedium, {250, 10, 10}, 1.0, {255, 0, 0}},
        {"softer", &CExposureFusion::SaturateSoft, {200, 100, 100}, 1.0,
         {200, 200 * (1 - s1), 200 * (1 - s1)}},
        {"softer black", &CExposureFusion::SaturateSoft, {0, 0, 0}, 1.0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double rgb[3] = {c.in[0], c.in[1], c.in[2]};
        c.fn(rgb, c.vibrance);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(rgb[i], c.out[i], 1e-9);
    }
    double rgb[3];
    CExposureFusion::HsvToRgb(120, 1, 10, rgb);
    EXPECT_EQ(rgb[1], 10);
    EXPECT_EQ(rgb[0] + rgb[2], 0);
    // Hue 300 is exactly 5 x 60, the start of the last sector, where red and blue are both at the
    // full value and green is at 10 x (1 - 0.5) = 5.
    CExposureFusion::HsvToRgb(300, 0.5, 10, rgb);  // sector 5
    EXPECT_EQ(rgb[0], 10);
    EXPECT_EQ(rgb[1], 5);
    EXPECT_EQ(rgb[2], 10);
}

TEST(CExposureFusion, PreviewDetailAndFullSizes)
{
    Sources s;
    s.Add(4000, 3000, 1.0, 0.0f);
    CExposureFusion f;
    f.Sources = &s.list;
    f.Prepare(1000, 1000);
    EXPECT_EQ(f.FullWidth, 4000);
    EXPECT_EQ(f.FullHeight, 3000);
    ASSERT_EQ(f.PreviewWidth, 1000);
    ASSERT_EQ(f.PreviewHeight, 750);
    // The detail box is half the preview's width and its full height, centred on the source: 2000
    // - 250 = 1750 across and 1500 - 375 = 1125 down, in source pixels.
    const RECT r = CExposureFusion::DetailRect(4000, 3000, 1000, 750);
    EXPECT_EQ(r.left, 1750);
    EXPECT_EQ(r.top, 1125);
    EXPECT_EQ(r.right, 2250);
    EXPECT_EQ(r.bottom, 1875);
    // A preview smaller than the source needs more levels at full size, at scale 1 the count is
    // unchanged, and a count of 0 is raised to 1.
    EXPECT_EQ(CExposureFusion::FullLevels(7, 0.25), 10);
    EXPECT_EQ(CExposureFusion::FullLevels(7, 1.0), 7);
    EXPECT_EQ(CExposureFusion::FullLevels(0, 0.9), 1);

    // The sets are pointer arrays without a type, so the cast must name the type the engine stored
    // there.
    auto* e = static_cast<FusionInput*>(f.PreviewInputs[0]);
    auto* sp = static_cast<FusionInput*>(f.SplitInputs[0]);
    auto* d = static_cast<FusionInput*>(f.DetailInputs[0]);
    EXPECT_EQ(e->Image.Width, 1000u);
    EXPECT_EQ(e->Image.Height, 750u);
    ASSERT_EQ(sp->Image.Width, 500u);
    ASSERT_EQ(sp->Image.Height, 750u);
    ASSERT_EQ(d->Image.Width, 500u);
    ASSERT_EQ(d->Image.Height, 750u);
    const BYTE* src = s.items[0]->rgb.data();
    CISImageEx resized;  // the preview is the source resized with method 16
    ASSERT_EQ(resized.CopyFromRGB(src, 4000, 3000), kImageOk);
    ASSERT_EQ(resized.Resize(SIZE{1000, 750}, 16, 0), kImageOk);
    EXPECT_EQ(0, std::memcmp(resized.GetPixels(), e->Image.GetPixels(), size_t(1000) * 750 * 3));
    // First, middle and last row. The detail piece must be unscaled source pixels starting at
    // (1750, 1125), and the split piece the left half of the preview.
    for (int y : {0, 374, 749}) {
        EXPECT_EQ(0, std::memcmp(d->Image.GetPixels() + size_t(y) * 500 * 3,
                                 src + (size_t(1125 + y) * 4000 + 1750) * 3, 500 * 3));
        EXPECT_EQ(0, std::memcmp(sp->Image.GetPixels() + size_t(y) * 500 * 3,
                                 e->Image.GetPixels() + size_t(y) * 1000 * 3, 500 * 3));
    }
}

// A detail piece reaching outside a small source keeps black where there is nothing.
TEST(CExposureFusion, DetailOfASourceSmallerThanTheBox)
{
    Sources s;
    s.Add(40, 30, 1.0, 0.0f);
    CExposureFusion f;
    f.Sources = &s.list;
    f.Prepare(100, 100);
    ASSERT_EQ(f.PreviewWidth, 100);
    ASSERT_EQ(f.PreviewHeight, 74);
    auto* d = static_cast<FusionInput*>(f.DetailInputs[0]);
    ASSERT_EQ(d->Image.Width, 50u);
    ASSERT_EQ(d->Image.Height, 74u);
    // The box of 50 x 74 around the centre (20, 15) is larger than the source on every side, so
    // left and top are negative. Adding them below turns a position in the piece into one in the
    // source.
    const RECT r = CExposureFusion::DetailRect(40, 30, 100, 74);  // (-5, -22) to (45, 52)
    const BYTE* px = d->Image.GetPixels();
    EXPECT_EQ(px[0] + px[1] + px[2], 0);  // outside
    const int x = 10, y = 30;  // inside: source (5, 8)
    EXPECT_EQ(0, std::memcmp(px + (size_t(y) * 50 + x) * 3,
                             s.items[0]->rgb.data() + (size_t(y + r.top) * 40 + x + r.left) * 3, 3));
    // Only LiveBitmap is set here: target 4 draws the detail piece without a preview bitmap.
    CQuickBitmap live;
    f.LiveBitmap = &live;
    EXPECT_EQ(f.Run(4), FusionRun::Drawn);
    EXPECT_EQ(live.GetWidth(), 50);
}

// With one source and every weight removed by its mask, the reference supplies every sample,
// so each set gives back its own image.
TEST(CExposureFusion, SingleSourceIsTheReferenceEverywhere)
{
    Sources s;
    s.Add(64, 48, 1.2, 2.0f).SetMask(255);
    CExposureFusion f;
    f.Sources = &s.list;
    // Without a mask the single source has to supply the samples through its own weight, and only
    // a weight of exactly 1 gives them back unrounded.
    FlatWeights(f);  // the split and detail sets have no mask
    f.Prepare(32, 32);
    ASSERT_EQ(f.PreviewInputs.GetSize(), 1);
    // EV 2 is far from zero, yet a lone source has no rival and is marked as the reference in all
    // three sets.
    for (CPtrArray* set : {&f.PreviewInputs, &f.SplitInputs, &f.DetailInputs})
        EXPECT_EQ(static_cast<FusionInput*>(set->GetAt(0))->Reference, 1);

    CQuickBitmap preview, live;
    f.PreviewBitmap = &preview;
    f.LiveBitmap = &live;
    // No extra detail gain, so level 0 is expected back with a factor of 1.
    f.MicroFocus = 0.0;
    ASSERT_EQ(f.Run(0), FusionRun::Drawn);
    EXPECT_EQ(Bits(preview), Reconstructed(static_cast<FusionInput*>(f.PreviewInputs[0])->Image,
                                           f.Levels, 1.0));
    ASSERT_EQ(f.Run(3), FusionRun::Drawn);
    EXPECT_EQ(Bits(live),
              Reconstructed(static_cast<FusionInput*>(f.SplitInputs[0])->Image, f.Levels, 1.0));
    ASSERT_EQ(f.Run(4), FusionRun::Drawn);
    EXPECT_EQ(Bits(live),
              Reconstructed(static_cast<FusionInput*>(f.DetailInputs[0])->Image, f.Levels, 1.0));
    ASSERT_EQ(f.Run(1), FusionRun::Drawn);
    ASSERT_EQ(preview.GetWidth(), 64);
    // The full run replaces the preview in the same bitmap at the source's own size. A 64 x 48
    // image cannot be halved 99 times, so 99 simply asks for more levels than it can have.
    EXPECT_EQ(Bits(preview), Reconstructed(s.items[0]->rgb.data(), 64, 48, 99, 1.0));
    // The full run leaves the preview set without pyramids; the next preview rebuilds them.
    EXPECT_EQ(static_cast<FusionInput*>(f.PreviewInputs[0])->Pyramid.GetLevelCount(), 0);
    // Run alone has to be enough here: Prepare is not called again after the full run.
    ASSERT_EQ(f.Run(0), FusionRun::Drawn);
    EXPECT_EQ(preview.GetWidth(), f.PreviewWidth);
}

TEST(CExposureFusion, ReferenceNearestZeroWhenNoneIsMarked)
{
    struct Case {
        float ev[3];
        int marked;  // -1 none
        int expected;
    };
    // The distance from zero counts, not the sign: 0.5 beats -2 and 2, and -1 ties with 1, so the
    // earlier one wins. In the last case the mark on the third source beats an EV of exactly 0.
    const Case cases[] = {
        {{-2.0f, 0.5f, 2.0f}, -1, 1},
        {{-1.0f, 1.0f, 3.0f}, -1, 0},  // first of equals
        {{-2.0f, 0.0f, 2.0f}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Sources s;
        for (int i = 0; i < 3; ++i)
            s.Add(16, 12, 0.5 + i, c.ev[i]).rec.IsReference = i == c.marked;
        CExposureFusion f;
        f.Sources = &s.list;
        f.Prepare(16, 16);
        // Checking every source in every set also proves that no second one is marked.
        for (int i = 0; i < 3; ++i)
            for (CPtrArray* set : {&f.PreviewInputs, &f.SplitInputs, &f.DetailInputs})
                EXPECT_EQ(static_cast<FusionInput*>(set->GetAt(i))->Reference, i == c.expected);
    }
}

// A mask of 5 or less leaves the weight alone, 255 takes it away entirely.
TEST(CExposureFusion, MaskThreshold)
{
    // Returns the blend of both exposures together with what the first exposure alone would give.
    // A negative mask value attaches no mask at all, which is a different path from a mask full of
    // zeros.
    auto run = [](int maskValue) {
        Sources s;
        s.Add(48, 36, 0.6, -1.0f, 3);
        TestSource& second = s.Add(48, 36, 1.8, 1.0f, 7);
        if (maskValue >= 0)
            second.SetMask(BYTE(maskValue));
        CExposureFusion f;
        f.Sources = &s.list;
        FlatWeights(f);
        f.Levels = 4;
        f.Prepare(48, 48);
        CQuickBitmap out;
        f.PreviewBitmap = &out;
        EXPECT_EQ(f.Run(0), FusionRun::Drawn);
        std::vector<BYTE> first =
            Reconstructed(static_cast<FusionInput*>(f.PreviewInputs[0])->Image, 4, 1.0);
        return std::make_pair(Bits(out), first);
    };
    const auto none = run(-1);
    EXPECT_EQ(run(0).first, none.first);
    EXPECT_EQ(run(5).first, none.first);
    EXPECT_NE(run(6).first, none.first);
    // Shows that the second exposure really contributes when unmasked. Without this the last check
    // could pass on a blend that ignored it from the start.
    EXPECT_NE(none.first, none.second);
    EXPECT_EQ(run(255).first, none.second);  // only the first exposure is left
}

TEST(CExposureFusion, MicroFocusScalesWithThePreview)
{
    Sources s;
    TestSource& src = s.Add(400, 300, 1.0, 0.0f);
    // At the preview's scale of 0.25 a block of 8 pixels still covers 2, so level 0 has detail for
    // the gain to act on.
    for (int y = 0; y < 300; ++y)  // 8 x 8 blocks: fine detail that survives the preview
        for (int x = 0; x < 400; ++x)
            std::memset(&src.rgb[(size_t(y) * 400 + x) * 3], ((x / 8 + y / 8) % 2) ? 200 : 40, 3);
    CExposureFusion f;
    f.Sources = &s.list;
    FlatWeights(f);
    f.MicroFocus = 0.4;
    f.Levels = 3;
    f.Prepare(100, 100);
    ASSERT_EQ(f.PreviewWidth, 100);  // scale 0.25
    CQuickBitmap out;
    f.PreviewBitmap = &out;
    ASSERT_EQ(f.Run(0), FusionRun::Drawn);
    // The gain shrinks with the preview: 0.4 x 0.25 = 0.1, so level 0 is multiplied by 1.1 here
    // and by the full 1.4 in the full run below.
    EXPECT_EQ(Bits(out), Reconstructed(static_cast<FusionInput*>(f.PreviewInputs[0])->Image, 3,
                                       1.0 + 0.4 * 0.25));
    // Guards the check above: a gain of 1.1 must change some bytes, or ignoring MicroFocus would
    // pass as well.
    EXPECT_NE(Bits(out),
              Reconstructed(static_cast<FusionInput*>(f.PreviewInputs[0])->Image, 3, 1.0));
    ASSERT_EQ(f.Run(1), FusionRun::Drawn);
    ASSERT_EQ(out.GetWidth(), 400);
    EXPECT_EQ(Bits(out), Reconstructed(s.items[0]->rgb.data(), 400, 300,
                                       CExposureFusion::FullLevels(3, 0.25), 1.4));
}

// Sources of other sizes are brought to the first one's size inside the engine: the records
// keep their buffers and sizes, and the result equals fusing copies resized beforehand.
TEST(CExposureFusion, DifferentlySizedSourcesStayConsistent)
{
    // Fuses the same two exposures either as they are, leaving the resizing to the engine, or with
    // the second one scaled to 64 x 48 beforehand by the bilinear scaler.
    auto fuse = [](bool resizeFirst, std::vector<BYTE>& preview, std::vector<BYTE>& full) {
        Sources s;
        s.Add(64, 48, 0.7, 0.0f, 5).rec.IsReference = 1;
        TestSource& odd = s.Add(50, 30, 1.6, 2.0f, 9);
        // Called for the buffer and the pointer it sets up; the loop then overwrites the values.
        // As 37 is odd, i x 37 runs through all 256 byte values before repeating, so weights are
        // left alone, reduced and removed within one mask.
        odd.SetMask(0);
        for (size_t i = 0; i < odd.mask.size(); ++i)
            odd.mask[i] = BYTE((i * 37) % 256);
        odd.rgb16.assign(size_t(50) * 30 * 3, 1000);
        odd.rec.AlignedRgb16 = odd.rgb16.data();
        if (resizeFirst) {
            std::vector<BYTE> rgb(size_t(64) * 48 * 3), mask(size_t(64) * 48);
            C2PassScale<CDataRGB_UBYTE, CBilinearFilter>().Scale(odd.rgb.data(), 50, 30,
                                                                 rgb.data(), 64, 48);
            C2PassScale<CDataBYTE, CBilinearFilter>().Scale(odd.mask.data(), 50, 30,
                                                            mask.data(), 64, 48);
            odd.rgb.swap(rgb);
            odd.mask.swap(mask);
            // After the swap the old pointers lead into the local vectors, which die at the end of
            // this block, so the record must be pointed at the new buffers.
            odd.rec.AlignedRgb8 = odd.rgb.data();
            odd.rec.GhostMask = odd.mask.data();
            odd.rec.AlignedWidth = 64;
            odd.rec.AlignedHeight = 48;
        }
        // Taken after the optional swap, so it is the buffer Prepare is given and must leave in
        // place.
        const BYTE* before = odd.rec.AlignedRgb8;
        CExposureFusion f;
        f.Sources = &s.list;
        f.Levels = 5;
        f.Vibrance = 0.3;
        f.Prepare(32, 32);
        EXPECT_EQ(odd.rec.AlignedRgb8, before);
        EXPECT_EQ(odd.rec.AlignedWidth, resizeFirst ? 64 : 50);
        EXPECT_EQ(odd.rec.AlignedHeight, resizeFirst ? 48 : 30);
        CQuickBitmap out, live;
        f.PreviewBitmap = &out;
        f.LiveBitmap = &live;
        EXPECT_EQ(f.Run(3), FusionRun::Drawn);
        EXPECT_EQ(f.Run(4), FusionRun::Drawn);
        EXPECT_EQ(f.Run(0), FusionRun::Drawn);
        // Copied at once because the full run draws into the same bitmap.
        preview = Bits(out);
        EXPECT_EQ(f.Run(1), FusionRun::Drawn);
        EXPECT_EQ(out.GetWidth(), 64);
        EXPECT_EQ(out.GetHeight(), 48);
        full = Bits(out);
    };
    std::vector<BYTE> p1, f1, p2, f2;
    fuse(false, p1, f1);
    fuse(true, p2, f2);
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(f1, f2);
}

// A source without 8-bit pixels takes no part in any set or in the full run, wherever it is.
TEST(CExposureFusion, SourceWithoutPixelsIsSkipped)
{
    auto fuse = [](int missingAt, std::vector<BYTE>& preview, std::vector<BYTE>& full) {
        Sources s;
        const float evs[2] = {-1.0f, 0.5f};
        const int total = missingAt < 0 ? 2 : 3;
        // Counts the sources with pixels in kept, apart from the position i. Gain, EV and seed
        // follow kept, so the two real exposures are identical wherever the empty record is put
        // in.
        for (int i = 0, kept = 0; i < total; ++i) {
            if (i == missingAt) {
                s.Add(40, 30, 1.0, 0.0f).DropPixels();  // EV 0 would win the reference
                continue;
            }
            s.Add(40, 30, 0.6 + kept, evs[kept], 11 + kept);
            ++kept;
        }
        CExposureFusion f;
        f.Sources = &s.list;
        f.Levels = 4;
        f.Prepare(20, 20);
        CQuickBitmap out;
        f.PreviewBitmap = &out;
        EXPECT_EQ(f.Run(0), FusionRun::Drawn);
        preview = Bits(out);
        EXPECT_EQ(f.Run(1), FusionRun::Drawn);
        full = Bits(out);
    };
    std::vector<BYTE> p, fl;
    fuse(-1, p, fl);
    // Two empty results would compare as equal, so the reference run must have drawn something
    // first.
    ASSERT_FALSE(fl.empty());
    for (int at : {0, 1, 2}) {
        SCOPED_TRACE(at);
        std::vector<BYTE> p2, f2;
        fuse(at, p2, f2);
        EXPECT_EQ(p2, p);
        EXPECT_EQ(f2, fl);
    }
}

TEST(CExposureFusion, NothingToFuse)
{
    CPtrArray empty;
    CQuickBitmap out;
    out.Create(3, 2);
    // The cast gives both entries one type, which the braced list needs. A null list and an empty
    // one must behave alike in Prepare and in Run.
    for (CPtrArray* list : {(CPtrArray*)nullptr, &empty}) {
        CExposureFusion f;
        f.Sources = list;
        f.PreviewBitmap = &out;
        f.LiveBitmap = &out;
        f.Prepare(100, 100);
        for (int target : {0, 1, 3, 4, 2})
            EXPECT_EQ(f.Run(target), FusionRun::Nothing);
    }
    // The 3 x 2 bitmap serves as both outputs, and its width shows that no run recreated it at
    // another size.
    EXPECT_EQ(out.GetWidth(), 3);
}

// Writes to the log and counters of the factory that opened it, through references, so the results
// can still be read after the box is gone. The factory must outlive its boxes.
class RecordingSink : public IProgressSink {
public:
    RecordingSink(std::vector<std::string>& log, int cancelAfter, int& checks,
                  long long& splitsAtCancel)
        : m_log(log), m_cancelAfter(cancelAfter), m_checks(checks),
          m_splitsAtCancel(splitsAtCancel)
    {
    }
    void SetRange(int lo, int hi) override
    {
        m_log.push_back("range " + std::to_string(lo) + " " + std::to_string(hi));
    }
    int SetPos(int pos) override
    {
        // The looks while the rows run show the bar where it stands.
        const std::string entry = "pos " + std::to_string(pos);
        if (m_log.empty() || m_log.back() != entry)
            m_log.push_back(entry);
        return 0;
    }
    void SetStatus(const char* text) override { m_log.push_back(std::string("status ") + text); }
    void SetFileName(const char*) override {}
    // Counts down to the check that cancels: with 2, the first check leaves 1 and the second
    // reaches 0 and reports Cancel. A start of -1 only moves away from 0. The split count is noted
    // at that moment so a test can see whether more rows were handed out afterwards.
    BOOL CheckCancelButton() override
    {
        ++m_checks;
        if (--m_cancelAfter != 0)
            return FALSE;
        m_splitsAtCancel = ParallelSplitCount();
        return TRUE;
    }

private:
    std::vector<std::string>& m_log;
    int m_cancelAfter;
    int& m_checks;
    long long& m_splitsAtCancel;
};

// Boxes whose Cancel is found pressed at the given check of the run (-1: never).
class RecordingFactory : public IProgressDialogFactory {
public:
    // The counters start afresh with each box, so after a run they describe that run alone. The
    // log keeps growing until a test clears it.
    std::unique_ptr<IProgressSink> Open(const char* caption, HWND parent) override
    {
        log.push_back(std::string("open ") + caption + (parent ? " parent" : ""));
        checks = 0;
        splitsAtCancel = -1;
        return std::make_unique<RecordingSink>(log, cancelAfter, checks, splitsAtCancel);
    }
    std::vector<std::string> log;
    int cancelAfter = -1;
    int checks = 0;
    long long splitsAtCancel = -1;
};

// Must be declared after its factory: it is then destroyed first and empties the slot before the
// factory goes. It resets the slot to null and does not bring back an earlier factory.
struct FactoryScope {
    explicit FactoryScope(IProgressDialogFactory* f) { Services().progressDialogs = f; }
    ~FactoryScope() { Services().progressDialogs = nullptr; }
};

TEST(CExposureFusion, FullRunProgressAndCancel)
{
    Sources s;
    s.Add(40, 30, 0.5, -2.0f, 1);
    s.Add(40, 30, 1.0, 0.0f, 2);
    s.Add(40, 30, 2.0, 2.0f, 3);
    CExposureFusion f;
    f.Sources = &s.list;
    f.Prepare(20, 20);
    f.BoxLookInterval = std::chrono::hours(1);  // the positions the run steps to, no looks
    CQuickBitmap out;
    f.PreviewBitmap = &out;

    RecordingFactory factory;
    FactoryScope scope(&factory);
    ASSERT_EQ(f.Run(1), FusionRun::Drawn);
    const std::vector<std::string> expected = {
        "open Calculating Full Fusion", "status Busy like a bee, please wait", "range 0 40",
        "pos 10", "pos 15", "pos 20", "pos 25", "pos 30", "pos 35"};
    EXPECT_EQ(factory.log, expected);
    EXPECT_EQ(out.GetWidth(), 40);

    // A size the run would not produce, so a width of 5 afterwards shows that the cancelled run
    // left the bitmap as it was.
    out.Create(5, 5);
    factory.log.clear();
    factory.cancelAfter = 2;
    EXPECT_EQ(f.Run(1), FusionRun::Cancelled);
    EXPECT_EQ(factory.log.back(), "pos 25");  // stopped after the second source
    EXPECT_EQ(out.GetWidth(), 5);
}

// A Cancel found at any look of the full run, before the first rows, while they run, or still
// waiting as the box goes, ends it as cancelled: no rows are split after it and no full-size
// pyramid is kept (the bitmap may have been begun: the caller drops it). The next full run draws
// what an uncancelled one draws, and the preview draws as ever.
TEST(CExposureFusion, ACancelAtAnyLookEndsTheFullRunCancelled)
{
    Sources s;
    s.Add(161, 97, 0.5, -2.0f, 1).SetMask(200);
    s.Add(161, 97, 1.0, 0.0f, 2);
    s.Add(161, 97, 2.0, 2.0f, 3);
    CExposureFusion f;
    f.Sources = &s.list;
    f.Prepare(60, 60);
    // At every split of rows, and on one thread so that every run looks as often.
    f.BoxLookInterval = std::chrono::milliseconds(0);
    // The member is initialised before the constructor's body runs, so it holds the old count and
    // not 1. The destructor restores it even when a failed ASSERT leaves the test early.
    struct OneThread {
        int before = ParallelThreadCount();
        OneThread() { SetParallelThreadCount(1); }
        ~OneThread() { SetParallelThreadCount(before); }
    } oneThread;
    CQuickBitmap out, preview;
    f.PreviewBitmap = &preview;
    ASSERT_EQ(f.Run(0), FusionRun::Drawn);
    // Taken before any full run, as the picture the preview must still give after all the
    // cancelled ones.
    const std::vector<BYTE> previewBits = Bits(preview);
    f.PreviewBitmap = &out;

    RecordingFactory factory;
    FactoryScope scope(&factory);
    ASSERT_EQ(f.Run(1), FusionRun::Drawn);
    const std::vector<BYTE> full = Bits(out);
    // The number of looks in an undisturbed run. With one thread and no waiting between looks it
    // is the same each time, so the numbers below can be counted from its end.
    const int checks = factory.checks;
    ASSERT_GT(checks, 8) << "the box was not looked at while the rows ran";

    // The first two looks, one in the middle and the last two, which cover the start, the running
    // rows and the closing of the box.
    for (const int at : {1, 2, checks / 2, checks - 1, checks}) {
        SCOPED_TRACE(testing::Message() << "Cancel at check " << at << " of " << checks);
        factory.cancelAfter = at;
        EXPECT_EQ(f.Run(1), FusionRun::Cancelled);
        // Equal counts mean that nothing was split between the look that found Cancel and the
        // return of Run.
        EXPECT_EQ(ParallelSplitCount(), factory.splitsAtCancel) << "rows were split after it";
        EXPECT_EQ(f.PreviewPyramid.GetLevelCount(), 0);
        for (INT_PTR i = 0; i < f.PreviewInputs.GetSize(); ++i) {
            const auto* record = static_cast<const FusionInput*>(f.PreviewInputs.GetAt(i));
            EXPECT_EQ(record->Pyramid.GetLevelCount(), 0);
            EXPECT_EQ(record->MaskPyramid.GetLevelCount(), 0);
        }
        // An uncancelled run straight after each cancelled one shows that nothing left behind
        // changes the next result.
        factory.cancelAfter = -1;
        ASSERT_EQ(f.Run(1), FusionRun::Drawn);
        EXPECT_TRUE(Bits(out) == full);
    }
    f.PreviewBitmap = &preview;
    // Emptied first, so the bytes compared below can only come from the new run and not from the
    // earlier drawing.
    preview.Free();
    ASSERT_EQ(f.Run(0), FusionRun::Drawn);
    EXPECT_TRUE(Bits(preview) == previewBits);
}

TEST(CExposureFusion, FullRunOneThreadEqualsMany)
{
    Sources s;
    // A mask of 40 lies between the two extremes, above 5 and below 255, so partly reduced weights
    // take part in the comparison.
    s.Add(301, 203, 0.5, -2.0f, 1).SetMask(40);
    s.Add(301, 203, 1.0, 0.0f, 2);
    s.Add(301, 203, 2.0, 2.0f, 3);
    CExposureFusion f;
    f.Sources = &s.list;
    f.MicroFocus = 0.4;
    f.Vibrance = 0.5;
    f.ColourMode = kFusionSofter;
    f.Prepare(150, 150);
    CQuickBitmap out;
    f.PreviewBitmap = &out;
    const int threads = ParallelThreadCount();
    SetParallelThreadCount(1);
    ASSERT_EQ(f.Run(1), FusionRun::Drawn);
    const std::vector<BYTE> one = Bits(out);
    // Asks for at least four threads even where the default is one, since the test would otherwise
    // compare a single thread with itself.
    SetParallelThreadCount(std::max(threads, 4));
    ASSERT_EQ(f.Run(1), FusionRun::Drawn);
    SetParallelThreadCount(threads);
    EXPECT_EQ(Bits(out), one);
}

}  // namespace
