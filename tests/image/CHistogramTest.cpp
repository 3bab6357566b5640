#include "image/CHistogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<float> Bins(const CHistogram& h)
{
    return std::vector<float>(h.GetBins(), h.GetBins() + h.GetCount());
}

void SetBins(CHistogram& h, const std::vector<float>& bins, float min, float max)
{
    float* b = h.Create(static_cast<int>(bins.size()), min, max);
    std::copy(bins.begin(), bins.end(), b);
}

TEST(CHistogramTest, CreateAndAdd)
{
    CHistogram h;
    h.Create(0, 0, 1);
    EXPECT_EQ(h.GetCount(), 1);
    h.Fill(0);
    h.Add(0.7f, 1);
    h.Add(1.0f, 2);
    EXPECT_EQ(Bins(h), std::vector<float>{3});

    h.Create(500, 0, 1);
    h.Fill(0);
    EXPECT_EQ(h.GetLowestUsed(), 500);
    EXPECT_EQ(h.GetHighestUsed(), 0);
    struct Case {
        float value;
        int bin;  // -1: not counted
    } cases[] = {{1.0f, 499}, {1.5f, -1}, {-0.1f, -1}, {NAN, -1}, {0.0f, 0}, {0.5f, 249}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        h.Fill(0);
        h.Add(c.value, 1);
        float sum = 0;
        for (float b : Bins(h))
            sum += b;
        if (c.bin < 0) {
            EXPECT_EQ(sum, 0);
        } else {
            EXPECT_EQ(sum, 1);
            EXPECT_EQ(h.GetBins()[c.bin], 1);
        }
    }
    EXPECT_EQ(h.GetLowestUsed(), 0);
    EXPECT_EQ(h.GetHighestUsed(), 499);

    h.Create(4, 2, 2);  // empty range: every counted value goes to bin 0
    h.Fill(0);
    h.Add(2, 1);
    h.Add(2.5f, 1);
    EXPECT_EQ(Bins(h), (std::vector<float>{1, 0, 0, 0}));
}

// Counting a picture over the cores gives the bins and used range that adding its values one
// by one gives, values it does not count and whole counts past 2^24 (where a float count stops)
// included.
TEST(CHistogramTest, AddEachCountsAsAddingOneByOne)
{
    constexpr int kWidth = 300, kHeight = 200;
    std::vector<float> values(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = float(i % 997) * 0.3f - 20;  // below, inside and above 0..255
    values[5] = NAN;
    values[7] = 255;
    const struct {
        const char* name;
        float first;  // weight already in bin 0 (0: none)
    } cases[] = {{"fresh", 0}, {"crossing 2^24", 16777100}, {"at 2^24", 16777216},
                 {"past 2^24", 33554432}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHistogram one, each;
        for (CHistogram* h : {&one, &each}) {
            h->Create(256, 0, 255);
            if (c.first > 0)
                h->Add(0, c.first);
        }
        for (float v : values)
            one.Add(v, 1);
        each.AddEach(values.data(), kWidth, kHeight);
        EXPECT_EQ(Bins(each), Bins(one));
        EXPECT_EQ(each.GetLowestUsed(), one.GetLowestUsed());
        EXPECT_EQ(each.GetHighestUsed(), one.GetHighestUsed());
    }
    CHistogram untouched;
    untouched.Create(8, 0, 1);
    untouched.AddEach(values.data(), kWidth, 0);
    EXPECT_EQ(Bins(untouched), std::vector<float>(8, 0));
    EXPECT_EQ(untouched.GetLowestUsed(), 8);
}

TEST(CHistogramTest, ClipAndRedistribute)
{
    struct Case {
        std::vector<float> bins;
        float factor;
        std::vector<float> expected;
    } cases[] = {
        // limit 2, excess 8, increment 2, upper 0; the last 2 counts find no room.
        {{10, 0, 0, 0}, 1.0f, {2, 2, 2, 2}},
        // limit 2 (total 12 x 0.75 / 4 = 2.25), excess 4 + 1, increment 1, upper 1:
        // 6 -> 2; 3 -> 2; 2 -> above upper: excess -= 1, set 2; 1 -> +1 = 2. excess 3 left.
        {{6, 3, 2, 1}, 0.75f, {2, 2, 2, 2}},
        // Nothing above the limit: bins only grow by the zero increment.
        {{1, 1, 1, 1}, 2.0f, {1, 1, 1, 1}},
        // limit 4 (12 x 2.7 / 8 = 4.05): excess 8, increment 1, upper 3; 7 bins take the
        // increment and the sweep (step 8 / 1) hands the last count to the first bin below.
        {{12, 0, 0, 0, 0, 0, 0, 0}, 2.7f, {4, 2, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bins));
        CHistogram h;
        SetBins(h, c.bins, 0, 1);
        h.ClipAndRedistribute(c.factor);
        EXPECT_EQ(Bins(h), c.expected);
    }
}

TEST(CHistogramTest, CumulativeAndEqualizeMap)
{
    CHistogram source;
    SetBins(source, {1, 2, 3}, 0, 255);
    CHistogram cumulative;
    EXPECT_EQ(cumulative.MakeCumulative(source), 6);
    EXPECT_EQ(Bins(cumulative), (std::vector<float>{0, 1, 3, 6}));
    EXPECT_EQ(cumulative.GetMax(), 255);

    CHistogram map;
    EXPECT_EQ(map.BuildEqualizeMap(source, 0, 1), 6);
    ASSERT_EQ(map.GetCount(), 4);
    EXPECT_FLOAT_EQ(map.GetBins()[0], 0);
    EXPECT_FLOAT_EQ(map.GetBins()[1], 1.0f / 6);
    EXPECT_FLOAT_EQ(map.GetBins()[2], 0.5f);
    EXPECT_FLOAT_EQ(map.GetBins()[3], 1);
    EXPECT_EQ(map.GetMin(), 0);
    EXPECT_EQ(map.GetMax(), 1);

    CHistogram zero;
    SetBins(zero, {0, 0, 0}, 0, 1);
    EXPECT_EQ(map.BuildEqualizeMap(zero, 0.25f, 1), 0);
    EXPECT_EQ(Bins(map), std::vector<float>(4, 0.25f));

    // A table may be made from itself.
    cumulative.MakeCumulative(cumulative);
    EXPECT_EQ(Bins(cumulative), (std::vector<float>{0, 0, 1, 4, 10}));
}

TEST(CHistogramTest, Lookup)
{
    CHistogram table;
    SetBins(table, {0, 1, 3, 6}, 0, 1);
    struct Case {
        float value, expected;
    } cases[] = {{0, 0}, {0.5f, 1}, {1, 3}, {2, 3}, {-1, 0}, {NAN, 0}, {0.25f, 0.5f}, {0.75f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(table.Lookup(c.value), c.expected);
    }
    CHistogram one;
    SetBins(one, {7}, 0, 1);
    EXPECT_EQ(one.Lookup(0.3f), 7);
    CHistogram none;
    EXPECT_EQ(none.Lookup(0.3f), 0);
    EXPECT_EQ(none.GetLowPercentile(0.5f), 0);
}

TEST(CHistogramTest, Percentiles)
{
    CHistogram h;
    h.Create(256, 0, 255);
    h.Fill(0);
    for (int i = 0; i < 1000; ++i)
        h.Add(10, 1);
    EXPECT_FLOAT_EQ(h.GetLowPercentile(0.001f), 10 * 255.0f / 256);
    EXPECT_FLOAT_EQ(h.GetHighPercentile(0.0005f), 10 * 255.0f / 256);

    // 100 counts spread one per bin over bins 0..99.
    h.Fill(0);
    for (int i = 0; i < 100; ++i)
        h.Add(float(i) + 0.5f, 1);
    struct Case {
        float fraction;
        bool high;
        int bin;
    } cases[] = {{0.1f, false, 9}, {0.5f, false, 49}, {0.0f, false, 0}, {0.25f, true, 74},
                 {0.0f, true, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fraction << (c.high ? " high" : " low"));
        const float got = c.high ? h.GetHighPercentile(c.fraction) : h.GetLowPercentile(c.fraction);
        EXPECT_FLOAT_EQ(got, 255.0f * c.bin / 256);
    }
}

TEST(CHistogramTest, BlendWithIdentity)
{
    CHistogram table;
    SetBins(table, {1, 1, 1, 1}, 0, 4);
    table.BlendWithIdentity(1);
    EXPECT_EQ(Bins(table), (std::vector<float>{1, 1, 1, 1}));
    table.BlendWithIdentity(0.5f);
    EXPECT_EQ(Bins(table), (std::vector<float>{0.5f, 1, 1.5f, 2}));
    table.BlendWithIdentity(0);
    EXPECT_EQ(Bins(table), (std::vector<float>{0, 1, 2, 3}));
}

}  // namespace
