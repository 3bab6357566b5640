// The exposure merge: tables, fallbacks for clipped pixels, ghost masks, sizes and progress.
#include "hdr/CHDRIFIle.h"
#include "hdr/Rgbe.h"

#include "tests/hdr/HdrTestSupport.h"
#include "image/SourceImage.h"
#include "platform/base/CPtrArray.h"
#include "platform/base/ParallelRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// An input record over buffers the fixture owns.
struct Exposure {
    // The record lives on the heap so that its address survives a move of the Exposure. List and
    // the merge keep raw pointers to it. The sample vectors also keep their storage when moved, so
    // the pointers inside the record stay good.
    std::unique_ptr<SourceImage> rec = std::make_unique<SourceImage>();
    std::vector<BYTE> rgb8;
    std::vector<WORD> rgb16;
    std::vector<BYTE> mask;

    // Allocates only the buffer for the chosen depth and points the record at it; the other vector
    // stays empty. Samples are three interleaved values per pixel, rows are packed without
    // padding, and every sample starts at 0.
    Exposure(int width, int height, float factor, bool is16 = false)
    {
        rec->Reset();
        rec->AlignedWidth = width;
        rec->AlignedHeight = height;
        rec->ExposureFactor = factor;
        rec->Is16Bit = is16;
        if (is16) {
            rgb16.assign(static_cast<size_t>(width) * height * 3, 0);
            rec->AlignedRgb16 = rgb16.data();
        } else {
            rgb8.assign(static_cast<size_t>(width) * height * 3, 0);
            rec->AlignedRgb8 = rgb8.data();
        }
    }
    // Writes one pixel into whichever buffer Is16Bit selects. Coordinates are not checked, and a
    // value outside the sample type is narrowed by the assignment, so 8-bit inputs need 0 to 255.
    void Set(int x, int y, int r, int g, int b)
    {
        // In an image 6 wide, pixel (5, 1) starts at sample (1 * 6 + 5) * 3 = 33.
        const size_t i = (static_cast<size_t>(y) * rec->AlignedWidth + x) * 3;
        if (rec->Is16Bit) {
            rgb16[i] = r, rgb16[i + 1] = g, rgb16[i + 2] = b;
        } else {
            rgb8[i] = r, rgb8[i + 1] = g, rgb8[i + 2] = b;
        }
    }
    void Fill(int v)
    {
        for (int y = 0; y < rec->AlignedHeight; ++y)
            for (int x = 0; x < rec->AlignedWidth; ++x)
                Set(x, y, v, v, v);
    }
    // The first call creates a mask of zeros, one byte per pixel, and later calls change single
    // entries. An input on which this is never called keeps the GhostMask that Reset left in the
    // record.
    void SetMask(int x, int y, BYTE m)
    {
        mask.resize(static_cast<size_t>(rec->AlignedWidth) * rec->AlignedHeight, 0);
        mask[static_cast<size_t>(y) * rec->AlignedWidth + x] = m;
        rec->GhostMask = mask.data();
    }
};

// The record list the merge takes, in input order.
struct List {
    CPtrArray array;
    // Stores pointers without owning them, so the exposures must outlive the list. A null entry is
    // passed on as a null record, which the refusal test needs.
    List(std::initializer_list<Exposure*> inputs)
    {
        for (Exposure* e : inputs)
            array.Add(e ? e->rec.get() : nullptr);
    }
    // Lets a List be passed directly where MergeExposures takes a const CPtrArray pointer.
    operator const CPtrArray*() const { return &array; }
};

// Decodes one pixel to three floats. The image holds four bytes per pixel in packed rows, so the
// offset is (y * width + x) * 4.
void Pixel(const CHDRIFIle& image, int x, int y, float* rgb)
{
    DecodeRgbe(image.GetData() + (static_cast<size_t>(y) * image.GetWidth() + x) * 4, rgb);
}

// Agreement within the RGBE precision: one mantissa step of the largest channel.
void ExpectRadiance(const float* rgb, double r, double g, double b)
{
    const double expected[3] = {r, g, b};
    // The three channels share one exponent, and the largest mantissa lies between 128 and 255, so
    // one step is at most the largest channel divided by 128. For a largest value of 1.0 the
    // tolerance is about 0.0078, and it applies to the smaller channels too. The tiny addend keeps
    // the tolerance above zero for black.
    const double step = std::max(r, std::max(g, b)) / 128.0 + 1e-30;
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(rgb[c], expected[c], step) << "channel " << c;
}

// Restates the default response curve in float, so that its rounding follows the table's. The
// added 0.0001 is a floor that keeps the response to 0 positive. Gamma17(255, 256) is about
// 0.9935, because the divisor is the table size and not the top value.
double Gamma17(int v, int n)
{
    return std::pow(static_cast<float>(v) / n, 1.7f) + 0.0001f;
}

}  // namespace

TEST(CHDRIFIleMergeTest, WeightingTablesAtEndsAndMiddle)
{
    std::vector<float> w(256);
    CHDRIFIle::WeightTriangle(w.data(), 256, 0, 255);
    EXPECT_EQ(w[0], 0.0f);
    EXPECT_EQ(w[1], 0.0f);  // 1 / 127.5 is under 0.05
    // The midpoint 127.5 falls between two entries, so 127 and 128 are both 127 steps from their
    // nearer end and share the peak of about 0.996.
    EXPECT_FLOAT_EQ(w[127], 127.0f / 127.5f);
    EXPECT_FLOAT_EQ(w[128], 127.0f / 127.5f);
    EXPECT_EQ(w[255], 0.0f);
    EXPECT_EQ(w[254], 0.0f);  // 1 / 127.5 is under 0.08 on the falling side

    // Above lo = 0 the divisor is the midpoint's position, so the peak stays below 1.
    CHDRIFIle::WeightTriangle(w.data(), 256, 100, 200);
    EXPECT_EQ(w[99], 0.0f);
    EXPECT_EQ(w[201], 0.0f);
    // Entry 150 lies 50 steps above lo and the divisor is 150, so the peak is one third.
    EXPECT_FLOAT_EQ(w[150], 50.0f / 150.0f);

    CHDRIFIle::WeightGaussian(w.data(), 256, 0, 255);
    // The bell alone would give exp(-8), about 0.0003, at distance 127 from the centre. The exact
    // zero requires the table to drop the ends instead of leaving them a small weight.
    EXPECT_EQ(w[0], 0.0f);
    EXPECT_EQ(w[255], 0.0f);
    EXPECT_FLOAT_EQ(w[127], 1.0f);  // centre 127
    // Entry 64 is 63 steps from the centre at 127, which gives exp(-1.97), about 0.14.
    EXPECT_FLOAT_EQ(w[64], std::exp(-8.0f * 63.0f * 63.0f / (127.0f * 127.0f)));

    // With hi = 254 the middle falls exactly on entry 127, so the weight there can be compared
    // with 1 without a tolerance.
    CHDRIFIle::WeightHat(w.data(), 256, 0, 254);
    EXPECT_EQ(w[0], 0.0f);
    EXPECT_EQ(w[254], 0.0f);
    EXPECT_EQ(w[127], 1.0f);
    EXPECT_FLOAT_EQ(w[64], static_cast<float>(1.0 - std::pow(128.0 / 254.0 - 1.0, 12.0)));

    // A custom table of n / 2 everywhere gives weight 1 over lo..hi.
    std::vector<float> custom(256, 128.0f);
    CHDRIFIle::WeightCustom(w.data(), 256, 10, 20, custom.data());
    EXPECT_EQ(w[9], 0.0f);
    EXPECT_EQ(w[10], 1.0f);
    EXPECT_EQ(w[19], 1.0f);
    EXPECT_EQ(w[21], 0.0f);
    // lo = hi: the range counts as 1.
    CHDRIFIle::WeightCustom(w.data(), 256, 40, 40, custom.data());
    EXPECT_EQ(w[40], 1.0f);
}

TEST(CHDRIFIleMergeTest, ResponseTables)
{
    std::vector<float> r(256);
    CHDRIFIle::ResponseGamma(r.data(), 256);
    EXPECT_FLOAT_EQ(r[0], 0.0001f);
    // The gamma table divides the index by the table size, so entry 128 of 256 is exactly one
    // half. The linear table below has to reach exactly 1 at its last entry, 255.
    EXPECT_FLOAT_EQ(r[128], std::pow(0.5f, 1.7f) + 0.0001f);
    CHDRIFIle::ResponseLinear(r.data(), 256);
    EXPECT_EQ(r[255], 1.0f);
    // Custom responses are given on the scale of the sample values and divided by the top value:
    // 51 / 255 = 0.2.
    std::vector<float> custom(256, 51.0f);
    CHDRIFIle::ResponseCustom(r.data(), 256, custom.data());
    EXPECT_FLOAT_EQ(r[7], 0.2f);
}

TEST(CHDRIFIleMergeTest, WeightedAverageOfTwoExposures)
{
    // Pixel 0 spans the full range so lo = 0 and hi = 255 in every mode.
    Exposure dark(2, 1, 1.0f), bright(2, 1, 2.0f);
    dark.Set(0, 0, 0, 255, 0);
    bright.Set(0, 0, 255, 0, 255);
    dark.Set(1, 0, 128, 90, 60);
    bright.Set(1, 0, 200, 170, 120);
    List list({&dark, &bright});
    CHDRIFIle image;
    ASSERT_EQ(image.MergeExposures(list, nullptr, kWeightFlat, nullptr, kResponseLinear, nullptr),
              1);
    // The curve that kWeightFlat applies over the range 0 to 255, worked out here independently of
    // the table. It stays close to 1 for mid values: hat(128) is almost exactly 1 and hat(200)
    // about 0.9989.
    const auto hat = [](int v) { return 1.0 - std::pow(2.0 * v / 255.0 - 1.0, 12.0); };
    const int a[3] = {128, 90, 60}, b[3] = {200, 170, 120};
    // An exposure has a single weight per pixel, the mean of its three channel weights. Applying
    // it to all channels alike keeps one channel near the end of the range from shifting the
    // colour.
    double wa = 0, wb = 0;
    for (int c = 0; c < 3; ++c)
        wa += hat(a[c]) / 3, wb += hat(b[c]) / 3;
    double expected[3];
    // Each value goes through the linear response, is divided by its exposure factor, averaged by
    // weight and scaled by 1 / 179. For red that is 128 / 255 = 0.502 and 200 / 255 / 2 = 0.392,
    // so a mean near 0.447 and a result near 0.0025.
    for (int c = 0; c < 3; ++c)
        expected[c] = (wa * a[c] / 255.0 + wb * b[c] / 255.0 / 2.0) / (wa + wb) / 179.0;
    float rgb[3];
    Pixel(image, 1, 0, rgb);
    ExpectRadiance(rgb, expected[0], expected[1], expected[2]);
}

TEST(CHDRIFIleMergeTest, ClippedEverywhereTakesTheBestExposure)
{
    // At pixels 1 and 2 every input has weight 0, so no weighted average exists and the merge has
    // to fall back on a single exposure.
    Exposure a(3, 1, 0.5f), b(3, 1, 1.0f), c(3, 1, 4.0f);
    for (Exposure* e : {&a, &b, &c}) {
        e->Set(0, 0, 0, 128, 255);  // range 0..255
        e->Set(1, 0, 255, 255, 255);  // above the last weighted value everywhere
        e->Set(2, 0, 0, 0, 0);        // below the first weighted value everywhere
    }
    // The list is not sorted by factor: the smallest comes last and the largest in the middle. The
    // fallback therefore has to compare factors, since taking the first input would give the wrong
    // value in both cases.
    List list({&b, &c, &a});
    CHDRIFIle image;
    ASSERT_EQ(image.MergeExposures(list, nullptr, kWeightTriLinear, nullptr, kResponseDefault,
                                   nullptr),
              1);
    float rgb[3];
    Pixel(image, 1, 0, rgb);
    // A pixel that is too bright everywhere is best known from the exposure that gathered the
    // least light: 0.9935 / 0.5 / 179 is about 0.0111.
    const double over = Gamma17(255, 256) / 0.5 / 179.0;  // smallest factor
    ExpectRadiance(rgb, over, over, over);
    Pixel(image, 2, 0, rgb);
    // For a pixel that is too dark everywhere the longest exposure says most. Only the floor of
    // the response table is left, 0.0001 / 4 / 179.
    const double under = Gamma17(0, 256) / 4.0 / 179.0;  // largest factor
    ExpectRadiance(rgb, under, under, under);
}

TEST(CHDRIFIleMergeTest, GhostMasksActOnlyWithAReference)
{
    Exposure a(2, 1, 1.0f), b(2, 1, 1.0f);
    for (Exposure* e : {&a, &b})
        e->Set(0, 0, 0, 255, 0);
    a.Set(1, 0, 100, 100, 100);
    b.Set(1, 0, 160, 160, 160);
    b.SetMask(1, 0, 255);
    // Runs a fresh merge over the same two records, so a flag changed on a record between two
    // calls shows in the result. The pixel comes back through the argument because a function
    // using ASSERT must return void.
    const auto merged = [&](float* rgb) {
        List list({&a, &b});
        CHDRIFIle image;
        ASSERT_EQ(image.MergeExposures(list, nullptr, kWeightFlat, nullptr, kResponseLinear,
                                       nullptr),
                  1);
        Pixel(image, 1, 0, rgb);
    };
    float without[3], with[3];
    merged(without);
    a.rec->IsReference = 1;
    merged(with);
    // Masked input left out: only a's value remains.
    ExpectRadiance(with, 100 / 255.0 / 179.0, 100 / 255.0 / 179.0, 100 / 255.0 / 179.0);
    // The weights of 100 and 160 are nearly equal, so the unmasked mean is about 130, or 1.3 times
    // a's own value. The factor 1.2 leaves room for RGBE rounding.
    EXPECT_GT(without[0], with[0] * 1.2f);  // both inputs counted without a reference
}

TEST(CHDRIFIleMergeTest, SizeIsTheLargestAndInputsAreSkippedOutsideTheirArea)
{
    // Neither input has the expected size of 6 by 3: the width comes from one and the height from
    // the other.
    Exposure wide(6, 2, 1.0f), tall(4, 3, 4.0f);
    for (Exposure* e : {&wide, &tall}) {
        e->Fill(90);
        // Gives both inputs the values 0 and 255. The weighting range is then the same whether one
        // or both are merged, which the byte comparison below depends on.
        e->Set(0, 0, 0, 255, 0);
    }
    wide.Set(5, 1, 200, 150, 100);
    List both({&wide, &tall});
    CHDRIFIle image;
    ASSERT_EQ(image.MergeExposures(both, nullptr, kWeightTriLinear, nullptr, kResponseDefault,
                                   nullptr),
              1);
    EXPECT_EQ(image.GetWidth(), 6);
    EXPECT_EQ(image.GetHeight(), 3);

    // Where only the wide input lies, the result is the wide input's alone.
    List alone({&wide});
    CHDRIFIle single;
    ASSERT_EQ(single.MergeExposures(alone, nullptr, kWeightTriLinear, nullptr, kResponseDefault,
                                    nullptr),
              1);
    for (int x = 4; x < 6; ++x) {
        for (int y = 0; y < 2; ++y) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // Both images are 6 wide, so one offset formula serves for the two, although the
            // single one has only 2 rows.
            EXPECT_EQ(std::memcmp(image.GetData() + (y * 6 + x) * 4,
                                  single.GetData() + (y * 6 + x) * 4, 4),
                      0);
        }
    }
    // Covered by no input: black through the response table's floor, not garbage.
    float rgb[3];
    // Column 5 lies outside the tall input and row 2 outside the wide one. The expected value has
    // no exposure factor in it, since no input supplies one.
    Pixel(image, 5, 2, rgb);
    ExpectRadiance(rgb, 0.0001 / 179.0, 0.0001 / 179.0, 0.0001 / 179.0);
}

TEST(CHDRIFIleMergeTest, MixedDepthsShareTheSixteenBitScale)
{
    // The 8-bit input alone reaches the top of the range, so it sets hi on the 16-bit scale.
    Exposure eight(2, 1, 1.0f), sixteen(2, 1, 2.0f, true);
    eight.Set(0, 0, 0, 255, 0);
    sixteen.Set(0, 0, 0, 40000, 0);
    eight.Set(1, 0, 128, 128, 128);
    sixteen.Set(1, 0, 51400, 51400, 51400);
    List list({&eight, &sixteen});
    CHDRIFIle image;
    ASSERT_EQ(image.MergeExposures(list, nullptr, kWeightFlat, nullptr, kResponseLinear, nullptr),
              1);
    const auto hat = [](int v) { return 1.0 - std::pow(2.0 * v / 65535.0 - 1.0, 12.0); };
    // 51400 is 200 * 257, so this pixel repeats 128 and 200 on the finer scale, and the mean
    // before the last division is again near 0.447.
    const int a = 128 * 257, b = 51400;
    const double expected =
        (hat(a) * a / 65535.0 + hat(b) * b / 65535.0 / 2.0) / (hat(a) + hat(b)) / 179.0;
    float rgb[3];
    Pixel(image, 1, 0, rgb);
    ExpectRadiance(rgb, expected, expected, expected);
}

TEST(CHDRIFIleMergeTest, EmptyRangesAndNonPositiveFactors)
{
    // With a single observed value, lo equals hi and a curve over the range has no width to divide
    // by. The merge must then treat the inputs as equally good. The last case has a range of just
    // one step, 100 to 101.
    struct Case {
        int mode;
        int value2;  // second observed value; equal to 100 for a single value
    } cases[] = {{kWeightTriLinear, 100}, {kWeightGaussian, 100}, {kWeightFlat, 100},
                 {kWeightGaussian, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " second " << c.value2);
        Exposure a(2, 1, 1.0f), b(2, 1, 2.0f), zero(2, 1, 0.0f);
        a.Fill(100);
        b.Fill(100);
        // Only the second pixel changes, to set the range. The pixel that is checked stays 100 in
        // both inputs.
        b.Set(1, 0, c.value2, c.value2, c.value2);
        zero.Fill(3);  // would widen the range and divide by 0 if it took part
        List list({&a, &zero, &b});
        CHDRIFIle image;
        ASSERT_EQ(image.MergeExposures(list, nullptr, c.mode, nullptr, kResponseLinear, nullptr),
                  1);
        float rgb[3];
        Pixel(image, 0, 0, rgb);
        // Equal weights give (0.392 + 0.196) / 2 / 179, about 0.00164. The input with factor 0 has
        // no share in the sum or in the count.
        const double expected = (100 / 255.0 + 100 / 255.0 / 2.0) / 2.0 / 179.0;
        ExpectRadiance(rgb, expected, expected, expected);
        EXPECT_TRUE(std::isfinite(rgb[0]));
    }
    // When the only input has a factor of 0, nothing is left to merge and the call must fail.
    Exposure none(1, 1, 0.0f);
    List list({&none});
    CHDRIFIle image;
    EXPECT_EQ(image.MergeExposures(list, nullptr, kWeightTriLinear, nullptr, kResponseDefault,
                                   nullptr),
              0);
}

TEST(CHDRIFIleMergeTest, RefusalsAndCancelKeepThePreviousImage)
{
    CHDRIFIle image;
    ASSERT_TRUE(image.Create(3, 3));
    // A marker byte and the buffer address together show whether a refused merge wrote to,
    // replaced or resized the old image.
    image.GetData()[5] = 77;
    BYTE* before = image.GetData();

    MessageRecorder messages;
    EXPECT_EQ(image.MergeExposures(nullptr, nullptr, 0, nullptr, 0, nullptr), 0);
    CPtrArray empty;
    EXPECT_EQ(image.MergeExposures(&empty, nullptr, 0, nullptr, 0, nullptr), 0);
    Exposure a(2, 2, 1.0f), b(2, 2, 2.0f);
    List withNull({&a, nullptr});
    EXPECT_EQ(image.MergeExposures(withNull, nullptr, 0, nullptr, 0, nullptr), 0);
    // The three refusals above produce one message between them, so two of them are silent.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], "Cannot read file!");

    List list({&a, &b});
    RecordingProgress progress;
    // The merge polls once per input, as ReportsProgress counts, so with two inputs the cancel
    // arrives when work has already been done. The result must therefore be built apart from the
    // old image.
    progress.cancelAtPoll = 2;
    EXPECT_EQ(image.MergeExposures(list, &progress, 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(image.GetData(), before);
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetData()[5], 77);
}

TEST(CHDRIFIleMergeTest, ReportsProgress)
{
    Exposure a(2, 1, 1.0f), b(2, 1, 2.0f), c(2, 1, 4.0f);
    List list({&a, &b, &c});
    RecordingProgress progress;
    CHDRIFIle image;
    image.Exposure = 3.0f;
    ASSERT_EQ(image.MergeExposures(list, &progress, 0, nullptr, 0, nullptr), 1);
    ASSERT_EQ(progress.ranges.size(), 1u);
    EXPECT_EQ(progress.ranges[0], std::make_pair(0, 100));
    // The inputs share the first half of the scale in whole steps of 50 / 3 = 16, which ends at
    // 48. The following 50 makes up for the remainder of that division.
    EXPECT_EQ(progress.positions, (std::vector<int>{16, 32, 48, 50, 50}));
    EXPECT_EQ(progress.polls, 3);
    EXPECT_EQ(image.Exposure, 3.0f);  // display settings stay
}

TEST(CHDRIFIleMergeTest, CustomTablesAndThreadsGiveTheSameBytes)
{
    // A fixed seed gives the same noise on each run, so a difference in the bytes can be
    // reproduced.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> value(0, 65535);
    std::vector<Exposure> inputs;
    inputs.reserve(3);
    const float factors[3] = {0.25f, 1.0f, 4.0f};
    for (float f : factors) {
        inputs.emplace_back(37, 611, f, true);
        for (auto& s : inputs.back().rgb16)
            s = value(rng);
    }
    // The mask set on the next line has an effect only because one input is marked as the
    // reference.
    inputs[1].rec->IsReference = 1;
    inputs[2].SetMask(3, 400, 128);
    List list({&inputs[0], &inputs[1], &inputs[2]});
    std::vector<float> weight(65536), response(65536);
    for (int i = 0; i < 65536; ++i) {
        // A triangle that is 0 at both ends and peaks at 32767 for entries 32767 and 32768.
        // Divided by half the table size, the peak stays just under 1.
        weight[i] = static_cast<float>(65535 - std::abs(2 * i - 65535)) / 2.0f;
        response[i] = static_cast<float>(i);
    }
    CHDRIFIle serial, parallel;
    // The thread count is a shared setting, so it is saved here and put back before the
    // comparison.
    const int threads = ParallelThreadCount();
    SetParallelThreadCount(1);
    ASSERT_EQ(serial.MergeExposures(list, nullptr, kWeightCustom, weight.data(), kResponseCustom,
                                    response.data()),
              1);
    // Asks for at least two threads even where the default is one, since otherwise both merges
    // would run the same way.
    SetParallelThreadCount(threads > 1 ? threads : 4);
    ASSERT_EQ(parallel.MergeExposures(list, nullptr, kWeightCustom, weight.data(),
                                      kResponseCustom, response.data()),
              1);
    SetParallelThreadCount(threads);
    EXPECT_EQ(std::memcmp(serial.GetData(), parallel.GetData(), 37 * 611 * 4), 0);
}
