/*
 * Applies the filter layers by type to small pictures and checks how levels change, whether
 * hundredths survive, and whether results agree with lower-level routines called directly. Apply
 * overwrites its bitmap, so tests that need the input afterwards copy it first. Pictures come from
 * formulas or fixed seeds, which keeps the thresholds meaningful from run to run. Parameters are
 * set by index, and the layers are reached only through the common interface.
 */
#include "effects/FilterLayers.h"

#include "tests/effects/EffectLayerSupport.h"
#include "platform/is6/is6Filters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <tuple>

namespace {

enum : int { kBlur = 5, kSharpen = 13, kDenoise = 14, kMicro = 18, kNoise = 20, kPaint = 25 };

// The bitmap must have its hundredths plane, since the pointer is not checked. A plane that holds
// only zeros counts as having no hundredths.
bool HasHundredths(const CQuickBitmap& bitmap)
{
    const size_t n = size_t(bitmap.Width) * bitmap.Height * 3;
    for (size_t i = 0; i < n; ++i)
        if (bitmap.Fraction[i])
            return true;
    return false;
}

// The fixture's colours end in .37, .5 and .83, so there is something to lose, and the assertion
// before Apply proves it. The plane itself must outlive Apply even where its values are cleared,
// because the helper reads it again.
TEST(FilterLayers, WhichKeepTheHundredths)
{
    const struct {
        int type;
        bool keeps;
    } cases[] = {{kBlur, true}, {kSharpen, true}, {kDenoise, false}, {kMicro, false},
                 {kPaint, false}, {kNoise, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CQuickBitmap bitmap;
        MakeFixture(bitmap);
        ASSERT_TRUE(HasHundredths(bitmap));
        EXPECT_EQ(MakeLayer(c.type)->Apply(bitmap, 1.0), 1);
        EXPECT_EQ(HasHundredths(bitmap), c.keeps);
    }
}

TEST(FilterLayers, SixteenBitRowsMatchTheBitmapsOwnConversion)
{
    // A single pixel, an odd width, and a tall picture without the hundredths plane.
    for (auto [w, h, hundredths] : {std::tuple{1, 1, true}, std::tuple{257, 3, true},
                                    std::tuple{31, 130, false}}) {
        SCOPED_TRACE(w);
        CQuickBitmap bitmap, back, twin;
        MakeRandomBitmap(bitmap, w, h, 12, hundredths);
        const size_t n = size_t(w) * h * 3;
        std::vector<WORD> scalar(n), rows(n);
        bitmap.GetRGB16(scalar.data(), w, h);
        GetRGB16Rows(bitmap, rows.data());
        EXPECT_EQ(rows, scalar);
        // The cast wraps modulo 65536: a sample of 10000 at i = 5 becomes 70005 - 65536 = 4469.
        // The setters thus meet samples unrelated to the picture they overwrite.
        for (size_t i = 0; i < n; ++i)
            rows[i] = WORD(rows[i] * 7 + i);  // any 16-bit samples
        // Both targets start as the same picture, so any byte that neither setter writes still
        // compares equal.
        CopyBitmap(back, bitmap);
        CopyBitmap(twin, bitmap);
        back.SetRGB16(rows.data(), w, h);
        SetRGB16Rows(rows.data(), twin);
        // Samples come three to a pixel but Bits has four bytes, hence n / 3 * 4: for 257 x 3
        // pixels n is 2313 and 3084 bytes are compared.
        EXPECT_EQ(std::memcmp(back.Bits, twin.Bits, n / 3 * 4), 0);
        if (hundredths) {
            EXPECT_EQ(std::memcmp(back.Fraction, twin.Fraction, n), 0);
        }
    }
}

TEST(GaussianBlur, FlatStaysFlatToTheHundredthAndEdgesSoften)
{
    CQuickBitmap bitmap;
    MakeBitmap(bitmap, 30, 20, [](int, int) { return Rgb{100.5, 20.25, 240}; });
    MakeLayer(kBlur)->Apply(bitmap, 1.0);
    // Two opposite corners and the middle: at a corner the blur reaches past the picture, and the
    // level stays only if the border adds no darkness.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{15, 10}, std::pair{29, 19}}) {
        const Rgb p = PixelAt(bitmap, x, y);
        EXPECT_NEAR(p.r, 100.5, 0.0101);  // through 16 bits and back
        EXPECT_NEAR(p.g, 20.25, 0.0101);
        EXPECT_NEAR(p.b, 240, 0.0101);
    }
    MakeBitmap(bitmap, 30, 20, [](int x, int) { return x < 15 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; });
    auto layer = MakeLayer(kBlur);
    layer->SetParamValue(0, 5);
    CQuickBitmap half;
    CopyBitmap(half, bitmap);
    layer->Apply(bitmap, 1.0);
    layer->Apply(half, 0.5);  // the scale halves the radius
    // The bounds mirror each other, 255 - 60 = 195, as black column 14 and white column 15 are
    // softened alike. A smaller radius lets less white into column 14.
    EXPECT_GT(PixelAt(bitmap, 14, 5).r, 60);
    EXPECT_LT(PixelAt(bitmap, 15, 5).r, 195);
    EXPECT_LT(PixelAt(half, 14, 5).r, PixelAt(bitmap, 14, 5).r);
}

TEST(Sharpen, ThresholdOneReachesTheLibraryAs255)
{
    // A gentle ramp: every difference from the blur is below one level (255 in 16 bits).
    CQuickBitmap ramp, before;
    MakeBitmap(ramp, 40, 10, [](int x, int) { return Rgb{100 + x * 0.3, 100, 100}; });
    CopyBitmap(before, ramp);
    auto layer = MakeLayer(kSharpen);
    layer->SetParamValue(0, 2);
    // Parameter 2 is the threshold. The ramp climbs only 0.3 per column, so its differences stay
    // under one level and nothing may be sharpened.
    layer->SetParamValue(2, 1);
    layer->Apply(ramp, 1.0);
    EXPECT_LE(MaxLevelDifference(ramp, before), 0.0101);
    // Threshold 0 sharpens a step: overshoot on both sides.
    CQuickBitmap step;
    MakeBitmap(step, 40, 10, [](int x, int) { return x < 20 ? Rgb{80, 80, 80} : Rgb{160, 160, 160}; });
    layer->SetParamValue(2, 0);
    layer->Apply(step, 1.0);
    // The bounds lie a full level beyond the original 80 and 160, so rounding alone cannot pass
    // for overshoot.
    EXPECT_LT(PixelAt(step, 19, 5).r, 79);
    EXPECT_GT(PixelAt(step, 20, 5).r, 161);
}

TEST(MicroContrast, StrengthZeroLeavesEverything)
{
    CQuickBitmap bitmap, before;
    MakeFixture(bitmap);
    CopyBitmap(before, bitmap);
    auto layer = MakeLayer(kMicro);
    // Parameter 3 is the strength. With default settings this layer drops the hundredths; at zero
    // they must survive, while Apply still reports 1.
    layer->SetParamValue(3, 0);
    EXPECT_EQ(layer->Apply(bitmap, 1.0), 1);
    EXPECT_TRUE(SamePixels(bitmap, before));
    EXPECT_TRUE(HasHundredths(bitmap));
}

TEST(PaintEffect, TinyScaleStillPaintsWithBrushOne)
{
    CQuickBitmap bitmap;
    MakeRandomBitmap(bitmap, 19, 13, 6, false);
    // The expected bytes are made from the input before Apply overwrites it. The row length is 19
    // x 3 = 57 bytes.
    std::vector<BYTE> rgb = BitmapBytes(bitmap), expected(rgb.size());
    ASSERT_TRUE(_is6_OilPaintRGB(rgb.data(), 19, 13, 57, expected.data(), 57, 1, 42,
                                 kOilBlendEdges | kOilIncreaseContrast));
    // Guards the comparison below: if the library call changed nothing, a layer that did nothing
    // would pass too.
    EXPECT_NE(expected, rgb);
    MakeLayer(kPaint)->Apply(bitmap, 0.01);
    EXPECT_EQ(BitmapBytes(bitmap), expected);
}

TEST(NoiseReduction, SmoothsNoiseAndAmountZeroCopies)
{
    CQuickBitmap bitmap, before;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> noise(-8, 8);
    MakeBitmap(bitmap, 48, 32, [&](int x, int) {
        const double v = (x < 24 ? 60 : 190) + noise(random);
        return Rgb{v, v, v};
    });
    CopyBitmap(before, bitmap);
    auto layer = MakeLayer(kDenoise);
    // With amount 0 the bytes stay the same, so the second Apply still has the full noise to work
    // on.
    layer->SetParamValue(0, 0);
    layer->Apply(bitmap, 1.0);
    EXPECT_EQ(BitmapBytes(bitmap), BitmapBytes(before));
    layer->SetParamValue(0, 60);
    layer->Apply(bitmap, 1.0);
    double before16 = 0, after16 = 0;
    // Columns 2 to 19 keep clear of the border and of the step at column 24, so the sums hold only
    // the noise around level 60.
    for (int x = 2; x < 20; ++x) {
        before16 += std::abs(PixelAt(before, x, 16).r - 60);
        after16 += std::abs(PixelAt(bitmap, x, 16).r - 60);
    }
    EXPECT_LT(after16, before16 * 0.6);
    // The noise moves each side by at most 8, so the step was at least 182 - 68 = 114 before
    // smoothing.
    EXPECT_GT(PixelAt(bitmap, 24, 16).r - PixelAt(bitmap, 23, 16).r, 100);  // the edge stays
}

TEST(NoiseGenerate, DefaultWhiteAndRepeatable)
{
    const struct {
        int option;
        bool onlyDarker;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        CQuickBitmap first, second;
        MakeFixture(first, 64, 48);
        MakeRandomBitmap(second, 64, 48, 1);  // the input does not matter
        auto layer = MakeLayer(kNoise);
        EXPECT_EQ(layer->SourceFlag, 1);
        layer->SetParamValue(0, c.option);
        // One layer is applied twice to different pictures. Equal bytes show both that the input
        // is ignored and that the noise starts again from the same state on each call.
        layer->Apply(first, 1.0);
        layer->Apply(second, 1.0);
        EXPECT_EQ(BitmapBytes(first), BitmapBytes(second));
        double mean = 0;
        for (BYTE v : BitmapBytes(first))
            mean += v;
        mean /= 64.0 * 48 * 3;
        EXPECT_LT(mean, 255);       // some noise shows on white
        EXPECT_GT(mean, 200);       // around white
        const Rgb p = PixelAt(first, 5, 5);
        EXPECT_EQ(p.r, p.g);        // the same offset on every channel
        EXPECT_EQ(p.g, p.b);
    }
    // Room for 5 x 2 pixels of three bytes, at 15 bytes a row.
    std::vector<BYTE> image(30);
    EXPECT_FALSE(_is6_GenerateColoredNoise(image.data(), 5, 2, 15, 0, 10, 1));
    EXPECT_TRUE(_is6_GenerateColoredNoise(image.data(), 5, 2, 15, 0, 0, kNoiseUniform));
}

}  // namespace
