/*
 * Exercises the histogram tone mapper through its calls and reads back the fields of its state.
 * The full path is fixed: create a state, encode linear RGB into one brightness and three ratio
 * bytes per pixel, add the brightnesses to the histogram, compute a lookup from it, then map
 * pixels to display bytes. Histogram, lookup and last error live in the state between calls, so a
 * later step depends on what an earlier one left there. Failure cases check the return code, the
 * text on stderr and that old data or output bytes stay untouched. The allocation hook and
 * gFailHeap are global, so tests that change them do it through HeapSwap, which restores both.
 */
#include "hdr/tonemap/HistogramToneMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using StatePtr = std::unique_ptr<ToneMapState, ToneMapStateDeleter>;

// The returned pointer owns the state and releases it through ToneMapStateDeleter, also when an
// ASSERT leaves the test early.
StatePtr MakeState(int32_t flags = 0)
{
    return StatePtr(tmCreate(flags, &DefaultPrimaries, 2.2));
}

// n grey pixels whose luminance (in the library's unit) is spread log-uniformly lo..hi.
std::vector<float> GreyRamp(int n, double lo, double hi)
{
    // Three equal floats per pixel, in rising order, so the last grey pixel is the brightest;
    // tests below rely on this when they look at index n - 1.
    std::vector<float> rgb((size_t)n * 3);
    for (int i = 0; i < n; ++i) {
        // The library multiplies by 179, so dividing here makes lo and hi come out as its own
        // luminances. The exponent runs from 0 to 1; for n = 1 it is fixed at 0, which avoids
        // dividing by zero and yields lo. A lo of 0 is not usable, because hi / lo is then
        // undefined.
        const double L = lo * std::pow(hi / lo, n > 1 ? (double)i / (n - 1) : 0.0) / 179.0;
        rgb[(size_t)i * 3] = rgb[(size_t)i * 3 + 1] = rgb[(size_t)i * 3 + 2] = (float)L;
    }
    return rgb;
}

// Output of the encoder for n pixels: n brightnesses and 3n colour bytes, with matching pixel
// order. Both arrays are needed again when the pixels are mapped.
struct Encoded {
    std::vector<int16_t> brightness;
    std::vector<uint8_t> colour;
};

Encoded Encode(ToneMapState* state, const std::vector<float>& rgb)
{
    const int n = (int)(rgb.size() / 3);
    Encoded e{std::vector<int16_t>(n), std::vector<uint8_t>((size_t)n * 3)};
    // EXPECT rather than ASSERT, because the fatal form of GoogleTest needs a function returning
    // void.
    EXPECT_EQ(tmCvColors(state, e.brightness.data(), e.colour.data(), rgb.data(), n), tmOk);
    return e;
}

// Heap that fails every request once armed.
bool gFailHeap = false;
// Stands in for malloc until a test sets gFailHeap, so set-up can still allocate after the hook is
// installed.
void* FailingHeap(size_t bytes)
{
    return gFailHeap ? nullptr : std::malloc(bytes);
}

// Scoped replacement of the library's allocation hook. Installing it changes nothing until
// gFailHeap is set, and the destructor undoes both even after a failed ASSERT. It puts back
// std::malloc, not the hook it found, so two of these must not overlap. Containers and captured
// text do not go through the hook and keep working.
struct HeapSwap {
    HeapSwap() { tmHeapAllocate = FailingHeap; }
    ~HeapSwap()
    {
        tmHeapAllocate = std::malloc;
        gFailHeap = false;
    }
};

}  // namespace

// Covers what creation normalises. A gamma of 0.5 is replaced by 2.2 rather than raised to the
// limit, while 0.75 itself is accepted; null primaries select the address of DefaultPrimaries.
TEST(HistogramToneMap, CreateSetsFlagsGammaAndDivisors)
{
    const struct {
        int32_t flags;
        double gamma;
        int32_t expectedFlags;
        double expectedGamma;
    } cases[] = {
        {0, 2.2, 0, 2.2},
        {0x7F, 1.8, 0x7, 1.8},              // 0x78 cleared at creation
        {tmFlagGrey | tmFlagMesopic, 0.5, tmFlagGrey, 2.2},  // grey drops mesopic; gamma floor
        {tmFlagSilent | tmFlagLinear, 0.75, tmFlagSilent | tmFlagLinear, 0.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        StatePtr s(tmCreate(c.flags, nullptr, c.gamma));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->flags, c.expectedFlags);
        EXPECT_EQ(s->gamma, c.expectedGamma);
        EXPECT_EQ(s->primaries, &DefaultPrimaries);
        EXPECT_FLOAT_EQ(s->weights[1], 0.67011464f);
        // A divisor is the ratio byte a pure grey has in that channel. For weight 0.67011464 and
        // gamma 2.2, 256 * 0.67011464^(1/2.2) is about 213.4, truncated to 213.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(s->divisors[k], (int)(256 * std::pow((double)s->weights[k], 1 / c.expectedGamma)));
        EXPECT_EQ(s->histogram, nullptr);
        // A minimum above the maximum stands for an empty range, so that no real brightness, 0
        // included, is mistaken for a recorded one.
        EXPECT_GT(s->histMin, s->histMax);
        EXPECT_STREQ(s->lastErrorFunction, "NoErr");
    }
}

// Brightness is 128 times the natural log of luminance, and the ratio bytes are gamma-encoded
// shares of that luminance. The table holds single pixels; the two blocks after it check the
// ratios of a grey and of a colour with a negative channel.
TEST(HistogramToneMap, EncodesBrightnessAndColourRatios)
{
    StatePtr s = MakeState();
    const struct {
        const char* name;
        float r, g, b;
        int brightness;        // -9999: check against 128 ln L of the clamped colour
        int bytes[3];          // -1: not checked
    } cases[] = {
        {"black has no brightness", 0, 0, 0, tmNoBrightness, {-1, -1, -1}},
        {"unit grey", 1 / 179.0f, 1 / 179.0f, 1 / 179.0f, 0, {-1, -1, -1}},
        {"grey e", (float)(std::exp(1.0) / 179), (float)(std::exp(1.0) / 179),
         (float)(std::exp(1.0) / 179), 128, {-1, -1, -1}},
        {"pure red", 1, 0, 0, -9999, {255, -1, -1}},
        {"pure green", 0, 1, 0, -9999, {-1, 255, -1}},
        {"negative blue", 0.5f, 0.5f, -0.5f, -9999, {-1, -1, -1}},
        {"far below the floor", 1e-12f, 1e-12f, 1e-12f, tmNoBrightness, {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> rgb = {c.r, c.g, c.b};
        const Encoded e = Encode(s.get(), rgb);
        if (c.brightness != -9999) {
            // For a grey of 1/179 the luminance is 179 * 1/179 = 1 and its log 0; for e/179 the
            // luminance is e, which gives 128.
            EXPECT_EQ(e.brightness[0], c.brightness);
        } else {
            // These rows only have to be a valid brightness. The value for the negative blue pixel
            // is worked out after the loop.
            EXPECT_GE(e.brightness[0], tmBrightnessMin);
        }
        for (int k = 0; k < 3; ++k) {
            if (c.bytes[k] >= 0) {
                EXPECT_EQ(e.colour[k], c.bytes[k]);
            }
        }
    }

    // A grey's ratios are its weights: trunc(256 w^(1/gamma)), the divisors themselves.
    const Encoded grey = Encode(s.get(), {0.01f, 0.01f, 0.01f});
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(grey.colour[k], s->divisors[k], 1);

    // A negative channel is pulled toward the grey of the pixel's luminance: the luminance is
    // kept, and the two equal channels stay equal.
    const Encoded neg = Encode(s.get(), {0.5f, 0.5f, -0.5f});
    // Luminance of the unclamped colour, with the negative blue subtracted. The brightness must
    // match this sum, not the larger one that cutting blue off at 0 would give.
    const double raw = 179 * (0.5 * s->weights[0] + 0.5 * s->weights[1] - 0.5 * s->weights[2]);
    EXPECT_NEAR(neg.brightness[0], std::lround(128 * std::log(raw)), 1);
    // Equal channels mean colour[0] / divisors[0] equals colour[1] / divisors[1].
    // Cross-multiplying avoids the division, and the tolerance allows each byte to be off by two.
    EXPECT_NEAR(neg.colour[0] * s->divisors[1], neg.colour[1] * s->divisors[0],
                2 * (s->divisors[0] + s->divisors[1]));
    EXPECT_LT(neg.colour[2], 8);
}

// Follows one histogram through an empty add, a first add and a widening. Bin indices are relative
// to the bin of histMin, so the same brightness moves to another index when the minimum drops.
TEST(HistogramToneMap, AddHistoCountsAndWidens)
{
    StatePtr s = MakeState();
    const int16_t none[] = {tmNoBrightness, -3000};
    // Values outside the valid range are skipped without an error, and the histogram is not even
    // allocated for them.
    EXPECT_EQ(tmAddHisto(s.get(), none, 2, 1), tmOk);
    EXPECT_EQ(s->histogram, nullptr);  // no valid value: nothing changes

    const int16_t first[] = {100, 0, 7, tmNoBrightness};
    ASSERT_EQ(tmAddHisto(s.get(), first, 4, 2), tmOk);
    EXPECT_EQ(s->histMin, 0);
    EXPECT_EQ(s->histMax, 100);
    // Bins of 8 units from bin(0) = 256: 0 and 7 share bin 0; 100 is in bin 12.
    EXPECT_EQ(s->histogram[0], 4);
    // Brightness 100 falls in absolute bin (100 + 2048) / 8 = 268, and 268 - 256 = 12. Each value
    // adds the weight 2, hence 2 here and 4 in the bin shared by 0 and 7.
    EXPECT_EQ(s->histogram[12], 2);

    // Weight 0 only widens; the old counts move to their absolute bins.
    const int16_t wider[] = {-16, 200};
    ASSERT_EQ(tmAddHisto(s.get(), wider, 2, 0), tmOk);
    EXPECT_EQ(s->histMin, -16);
    EXPECT_EQ(s->histMax, 200);
    EXPECT_EQ(s->histogram[0], 0);
    // The new minimum -16 is in absolute bin 254, so bin 256 moves from index 0 to 2 and bin 268
    // from 12 to 14. The new maximum 200 is in bin 281, index 27, and stays empty because its
    // weight is 0.
    EXPECT_EQ(s->histogram[2], 4);
    EXPECT_EQ(s->histogram[14], 2);
    EXPECT_EQ(s->histogram[27], 0);

    // A null state has no flags that could silence it, so its message is still expected on stderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(tmAddHisto(s.get(), wider, -1, 1), tmErrBadArgument);
    EXPECT_EQ(tmAddHisto(nullptr, wider, 2, 1), tmErrInvalidMapping);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tmAddHisto: illegal argument value!\ntmAddHisto: invalid tone mapping!\n");
}

// Growth must be all or nothing: range and array are used together for indexing, so a new range
// over the old, shorter array would send counts past its end.
TEST(HistogramToneMap, FailedGrowthKeepsTheOldRange)
{
    StatePtr s = MakeState(tmFlagSilent);
    const int16_t first[] = {0, 40};
    ASSERT_EQ(tmAddHisto(s.get(), first, 2, 1), tmOk);
    // Kept to prove that the array is not replaced. Reading through it later is valid only because
    // no later add in this test succeeds in growing the histogram.
    int32_t* bins = s->histogram;

    HeapSwap swap;
    gFailHeap = true;
    // Both values lie outside 0 to 40, so the add cannot be served from the existing array.
    const int16_t wider[] = {-800, 900};
    EXPECT_EQ(tmAddHisto(s.get(), wider, 2, 1), tmErrNoMemory);
    EXPECT_EQ(s->lastError, tmErrNoMemory);
    EXPECT_STREQ(s->lastErrorFunction, "tmAddHisto");
    EXPECT_EQ(s->histMin, 0);
    EXPECT_EQ(s->histMax, 40);
    EXPECT_EQ(s->histogram, bins);
    // 0 and 40 are in absolute bins 256 and 261, so their single counts sit at indices 0 and 5.
    EXPECT_EQ(bins[0] + bins[5], 2);

    // Values inside the old range still count, and the lookup matches the array.
    gFailHeap = false;
    // With the minimum still at 0, these land at indices 1 and 2; no allocation is needed.
    const int16_t inside[] = {8, 16};
    EXPECT_EQ(tmAddHisto(s.get(), inside, 2, 1), tmOk);
    EXPECT_EQ(bins[1] + bins[2], 2);
}

// The two failure codes of the mapping: 3 without a histogram (and for mapping without a
// lookup), 4 below 700 samples. The messages go to stderr unless silenced.
TEST(HistogramToneMap, MappingFailuresReportCodesThreeAndFour)
{
    const struct {
        const char* name;
        int pixels;         // -1: no histogram at all
        int32_t flags;
        int computeCode;
        const char* computeMessage;
    } cases[] = {
        {"no histogram", -1, 0, tmErrInvalidMapping, "tmComputeMapping: invalid tone mapping!\n"},
        {"699 samples", 699, 0, tmErrCannotCompute,
         "tmComputeMapping: cannot compute tone mapping!\n"},
        {"699 samples, silent", 699, tmFlagSilent, tmErrCannotCompute, ""},
        {"700 samples", 700, 0, tmOk, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatePtr s = MakeState(c.flags);
        // At least one grey pixel is made even for the row without a histogram, where the count is
        // -1.
        std::vector<float> rgb = GreyRamp(std::max(c.pixels, 1), 0.01, 1000);
        // The black tail makes the limit test sharp: if it were counted, 699 + 100 = 799 samples
        // would pass. It also puts a black pixel last, which the mapping check below uses.
        rgb.insert(rgb.end(), 300, 0.0f);  // 100 black pixels are never counted
        const Encoded e = Encode(s.get(), rgb);
        const int n = (int)e.brightness.size();
        if (c.pixels >= 0) {
            ASSERT_EQ(tmAddHisto(s.get(), e.brightness.data(), n, 1), tmOk);
        }

        testing::internal::CaptureStderr();
        EXPECT_EQ(tmComputeMapping(s.get(), 2.2, 0, 0), c.computeCode);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.computeMessage);

        // 77 is a marker value; any byte that differs after a failed call was written by it.
        std::vector<uint8_t> out((size_t)n * 3, 77);
        testing::internal::CaptureStderr();
        // Called after failed computations too, on purpose: without a lookup it must refuse, and
        // its own code then replaces the one recorded by the computation.
        const int mapCode = tmMapPixels(s.get(), out.data(), e.brightness.data(),
                                        e.colour.data(), n);
        const std::string mapMessage = testing::internal::GetCapturedStderr();
        if (c.computeCode == tmOk) {
            EXPECT_EQ(mapCode, tmOk);
            EXPECT_EQ(out[(size_t)(n - 1) * 3], 0);  // black maps to 0
        } else {
            EXPECT_EQ(s->lookup, nullptr);
            EXPECT_EQ(mapCode, tmErrInvalidMapping);
            EXPECT_EQ(s->lastError, tmErrInvalidMapping);
            EXPECT_STREQ(s->lastErrorFunction, "tmMapPixels");
            EXPECT_EQ(mapMessage, c.flags & tmFlagSilent ? "" : "tmMapPixels: invalid tone mapping!\n");
            for (uint8_t v : out)
                ASSERT_EQ(v, 77);  // nothing written
        }
    }

    testing::internal::CaptureStderr();
    EXPECT_EQ(tmComputeMapping(nullptr, 2.2, 0, 0), tmErrInvalidMapping);
    EXPECT_EQ(tmCvColors(nullptr, nullptr, nullptr, nullptr, 0), tmErrInvalidMapping);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tmComputeMapping: invalid tone mapping!\ntmCvColors: invalid tone mapping!\n");
}

// A wide histogram gets the adjusted mapping: monotone from 0 up to 256 at the top, and no
// brightness step steeper than the linear mapping's through the same display range allows.
TEST(HistogramToneMap, AdjustedMappingIsMonotoneAndReachesTheTop)
{
    StatePtr s = MakeState();
    const Encoded e = Encode(s.get(), GreyRamp(20000, 0.001, 1e5));
    const int n = (int)e.brightness.size();
    ASSERT_EQ(tmAddHisto(s.get(), e.brightness.data(), n, 1), tmOk);
    ASSERT_EQ(tmComputeMapping(s.get(), 2.2, 0, 0), tmOk);
    // The lookup is indexed by brightness minus lookupMin and includes both ends, so it has span +
    // 1 entries and lookup[span] belongs to the brightest value.
    const int span = s->lookupMax - s->lookupMin;
    ASSERT_EQ(span, s->histMax - s->histMin);
    EXPECT_LE(s->lookup[0], 1);
    EXPECT_EQ(s->lookup[span], 256);
    for (int j = 1; j <= span; ++j)
        ASSERT_GE(s->lookup[j], s->lookup[j - 1]) << j;

    std::vector<uint8_t> out((size_t)n * 3);
    ASSERT_EQ(tmMapPixels(s.get(), out.data(), e.brightness.data(), e.colour.data(), n), tmOk);
    // The ramp rises, so the last pixel reads the top entry. Stored unclamped in a byte, 256 would
    // become 0 and the brightest pixel would turn black.
    EXPECT_EQ(out[(size_t)(n - 1) * 3 + 1], 255);  // the top entry 256 is clamped
    for (int i = 0; i < n; i += 97) {
        // a grey stays grey within the ratio bytes' rounding
        EXPECT_NEAR(out[(size_t)i * 3], out[(size_t)i * 3 + 1], 3);
        EXPECT_NEAR(out[(size_t)i * 3 + 2], out[(size_t)i * 3 + 1], 3);
    }
}

// A uniform image has one bin: the ceiling is 1, trimming leaves no samples, and the fixed
// mapping keys the scene's geometric mean to the middle of the display.
TEST(HistogramToneMap, UniformImageFallsBackToTheFixedMapping)
{
    for (int32_t flags : {0, tmFlagLinear}) {
        SCOPED_TRACE(flags);
        StatePtr s = MakeState(flags);
        const Encoded e = Encode(s.get(), GreyRamp(1000, 50, 50));
        ASSERT_EQ(tmAddHisto(s.get(), e.brightness.data(), 1000, 1), tmOk);
        // Still a success: 1000 samples pass the limit of 700, so the fallback here is not
        // reported as an error, unlike the case with too few samples.
        ASSERT_EQ(tmComputeMapping(s.get(), 2.2, 0, 0), tmOk);
        const int b = e.brightness[0];
        ASSERT_EQ(s->lookupMin, b);
        // The mean is taken from the centre of the bin, not from the pixel. Luminance 50 has a
        // brightness near 500, which is in bin 318; its centre is 8 * 318 - 2044 = 500, so lwAvg
        // is exp(500 / 128), about 49.7.
        const double lwAvg = std::exp((8.0 * ((b + 2048) / 8) - 2044) / 128);
        const double ldAvg = std::sqrt(100.0 / 32 * 100);
        // Moves the scene mean to ldAvg as a fraction of 100: the geometric mean of 3.125 and 100
        // is about 17.7, so d is ln(17.7 / 49.7 / 100), about -5.64. With gamma 2.2 the entry
        // comes out at 116.
        const double d = std::log(ldAvg / lwAvg / 100);
        EXPECT_EQ(s->lookup[0], (int)(256 * std::exp((b / 128.0 + d) / 2.2)));
    }
}

// Fixed-mapping entries past 65535 hold the top instead of wrapping to dark values.
TEST(HistogramToneMap, FixedMappingSaturates)
{
    StatePtr s = MakeState();
    const int16_t range[] = {-1000, 3000};
    // Weight 0 records only the range, which is all the fixed mapping needs; the histogram stays
    // without samples.
    ASSERT_EQ(tmAddHisto(s.get(), range, 2, 0), tmOk);
    const struct {
        double expmult, gamma;
    } cases[] = {{179, 1.0}, {179e4, 2.2}, {0, 0.1}, {-5, 0.8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expmult);
        ASSERT_EQ(tmFixedMapping(s.get(), c.expmult, c.gamma), tmOk);
        // The expected values repeat the substitutions for unusable arguments: a gamma below 0.75
        // gives way to that of the state, and a multiplier of 0 or less counts as 1.
        const double gamma = c.gamma < 0.75 ? s->gamma : c.gamma;
        const double d = std::log((c.expmult > 0 ? c.expmult : 1) / 179);
        for (int b = s->lookupMin; b <= s->lookupMax; b += 37) {
            // With multiplier 179 and gamma 1, d is 0 and an entry is 256 * exp(b / 128). That
            // passes 65535 from brightness 710 on, well inside the range that ends at 3000.
            const double exact = 256 * std::exp((b / 128.0 + d) / gamma);
            const int entry = s->lookup[b - s->lookupMin];
            if (exact >= 65535) {
                ASSERT_EQ(entry, 65535) << b;
            } else {
                ASSERT_EQ(entry, (int)exact) << b;
            }
            if (b > s->lookupMin) {
                ASSERT_GE(entry, s->lookup[b - 37 - s->lookupMin]);
            }
        }
    }
}

// The histogram must be filled before the heap is made to fail, so that the allocation of the
// lookup is what fails here and not an earlier step.
TEST(HistogramToneMap, OutOfMemoryInTheMappingIsCodeOne)
{
    StatePtr s = MakeState();
    const Encoded e = Encode(s.get(), GreyRamp(2000, 0.01, 100));
    ASSERT_EQ(tmAddHisto(s.get(), e.brightness.data(), 2000, 1), tmOk);
    HeapSwap swap;
    gFailHeap = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(tmComputeMapping(s.get(), 2.2, 0, 0), tmErrNoMemory);
    EXPECT_EQ(tmFixedMapping(s.get(), 1, 2.2), tmErrNoMemory);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tmComputeMapping: out of memory!\ntmFixedMapping: out of memory!\n");
    // Creation has no state to record an error in, so a null pointer is the only sign of failure.
    EXPECT_EQ(tmCreate(0, nullptr, 2.2), nullptr);
}

// The threshold is piecewise, with a constant 0.00138 at the dark end. The three logarithms are
// the joints; stepping 1e-9 to either side compares neighbouring pieces, which may differ by up to
// 3 percent.
TEST(HistogramToneMap, ContrastThresholdIsContinuous)
{
    EXPECT_EQ(tmContrastThreshold(1e-5), 0.00138);
    for (double l : {-1.44, -0.0184, 1.9}) {
        SCOPED_TRACE(l);
        const double below = tmContrastThreshold(std::pow(10.0, l - 1e-9));
        const double above = tmContrastThreshold(std::pow(10.0, l + 1e-9));
        EXPECT_NEAR(below / above, 1.0, 0.03);
    }
    // Starting from 0 also requires the first threshold not to be negative.
    double previous = 0;
    for (double L = 1e-4; L < 1e6; L *= 1.5) {
        const double k = tmContrastThreshold(L);
        ASSERT_GE(k, previous) << L;
        previous = k;
    }
}

// The bounds argument selects the tests to run, 1 for the lower colour, 2 for the upper and 3 for
// both, while the result tells which of them changed the colour. An inside colour with bounds 3
// therefore returns 0, and a value of 1.5 stays when only the lower test is on.
TEST(HistogramToneMap, ClampToGamutPullsTowardGrey)
{
    const float lo[3] = {0.1f, 0.1f, 0.1f}, hi[3] = {1, 1, 1};
    const struct {
        const char* name;
        float colour[3];
        double brightness;
        int bounds;
        int marks;
        float expected[3];  // NaN: only bounds are checked
    } cases[] = {
        {"bounds 0", {-5, 9, 0}, 0.5, 0, 0, {-5, 9, 0}},
        {"darker than the lower colour", {0.5f, 0.5f, 0.5f}, 0.05, 1, 1, {0.1f, 0.1f, 0.1f}},
        {"brighter than the upper colour", {0.5f, 0.5f, 0.5f}, 2, 3, 2, {1, 1, 1}},
        {"inside", {0.3f, 0.6f, 0.4f}, 0.5, 3, 0, {0.3f, 0.6f, 0.4f}},
        {"one channel low", {0.9f, 0.55f, -0.2f}, 0.5, 1, 1, {NAN, NAN, NAN}},
        {"one channel high, upper test off", {1.5f, 0.3f, 0.2f}, 0.5, 1, 0, {1.5f, 0.3f, 0.2f}},
        {"one channel high", {1.5f, 0.3f, 0.2f}, 0.5, 2, 2, {NAN, NAN, NAN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float colour[3] = {c.colour[0], c.colour[1], c.colour[2]};
        EXPECT_EQ(ClampToGamut(colour, c.brightness, c.bounds, lo, hi), c.marks);
        for (int k = 0; k < 3; ++k) {
            // NaN compares unequal to everything, itself included, so it has to be recognised with
            // isnan before any comparison.
            if (!std::isnan(c.expected[k])) {
                EXPECT_FLOAT_EQ(colour[k], c.expected[k]);
            } else {
                EXPECT_GE(colour[k], lo[k]);
                EXPECT_LE(colour[k], hi[k]);
            }
        }
    }
}

TEST(HistogramToneMap, PrimariesGiveBalancedMatrices)
{
    // The closed form reproduces the stored table for (practically) the default primaries.
    ColorPrimaries nudged = DefaultPrimaries;
    // Moving the white point's x by one float step makes the primaries differ from the default, so
    // the matrix is calculated instead of taken from the table.
    nudged.xy[6] = std::nextafter(nudged.xy[6], 1.0f);
    ColorMatrix computed, stored;
    PrimariesToXyzMatrix(computed, nudged);
    PrimariesToXyzMatrix(stored, DefaultPrimaries);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(computed[r][c], stored[r][c], 2e-4) << r << c;

    // D65 primaries balanced to the equal-energy white: RGB white lands on X = Y = Z = 1.
    const ColorPrimaries d65 = {{0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f}};
    ColorMatrix m;
    PrimariesToXyzMatrix(m, d65);
    for (int r = 0; r < 3; ++r) {
        // A row sum is the matrix applied to RGB (1, 1, 1), so it is the X, Y or Z of white: about
        // 0.950, 1 and 1.089 for this white point.
        const float sum = m[r][0] + m[r][1] + m[r][2];
        const float white[3] = {0.3127f / 0.3290f, 1, (1 - 0.3127f - 0.3290f) / 0.3290f};
        EXPECT_NEAR(sum, white[r], 1e-5);
    }
    PrimariesToBalancedXyz(m, d65);
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(m[r][0] + m[r][1] + m[r][2], 1.0, 3e-3) << r;

    ColorMatrix identity;
    // The two white points differ by only 0.00005 per coordinate and count as the same, which is
    // why the result is compared with the identity exactly.
    WhiteBalanceMatrix(identity, 0.3127f, 0.329f, 0.31275f, 0.32905f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(identity[r][c], r == c ? 1.0f : 0.0f);

    // Other primaries feed their balanced luminance row to the state.
    StatePtr s(tmCreate(0, &d65, 2.2));
    // The state keeps the caller's pointer, so the primaries must outlive it; here d65 is declared
    // first and therefore destroyed last.
    EXPECT_EQ(s->primaries, &d65);
    EXPECT_FLOAT_EQ(s->weights[1], m[1][1]);
    StatePtr grey(tmCreate(tmFlagGrey, &d65, 2.2));
    EXPECT_EQ(grey->primaries, &DefaultPrimaries);
}

namespace {

// Feeds pixels from a vector to the one-call mapper. It holds a reference, so the vector must
// outlive it.
struct VectorSource : HistogramChunkSource {
    const std::vector<float>& rgb;
    explicit VectorSource(const std::vector<float>& v) : rgb(v) {}
    void Convert(size_t first, size_t count, float* out) const override
    {
        // first and count are in pixels, hence the factor 3; out receives the chunk from its own
        // start.
        std::copy(rgb.begin() + first * 3, rgb.begin() + (first + count) * 3, out);
    }
};

}  // namespace

// The bodies' fixed sequence: too few samples fall back to the fixed mapping instead of leaving
// the output undefined; no brightness at all gives no mapping.
TEST(HistogramToneMap, BodiesSequenceFallsBack)
{
    const struct {
        const char* name;
        int pixels;
        double lo, hi;
        bool mapped;
    } cases[] = {
        {"wide scene", 5000, 0.01, 1e4, true},
        {"small image", 100, 0.01, 1e4, true},
        {"uniform small image", 30, 20, 20, true},
        {"all black", 100, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Black pixels are built directly, since a ramp from 0 to 0 would compute 0 / 0.
        const std::vector<float> rgb =
            c.hi > 0 ? GreyRamp(c.pixels, c.lo, c.hi) : std::vector<float>((size_t)c.pixels * 3);
        std::vector<uint8_t> out((size_t)c.pixels * 3, 77);
        testing::internal::CaptureStderr();
        EXPECT_EQ(HistogramToneMapPixels(VectorSource(rgb), (size_t)c.pixels, out.data()),
                  c.mapped);
        // Ends the capture and drops the text: the fallback may report an error on the way, and
        // only the result matters here.
        testing::internal::GetCapturedStderr();
        if (!c.mapped) {
            for (uint8_t v : out)
                ASSERT_EQ(v, 77);
            continue;
        }
        // The green bytes must follow the rising ramp, with a slack of 2 for rounding in the ratio
        // bytes. The sum is done in int, so 255 + 2 does not wrap.
        for (int i = 1; i < c.pixels; ++i)
            ASSERT_GE(out[(size_t)i * 3 + 1] + 2, out[(size_t)(i - 1) * 3 + 1]) << i;
        EXPECT_GT(out[(size_t)(c.pixels - 1) * 3 + 1], 60);  // not left dark or unwritten
    }
}
