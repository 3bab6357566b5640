/*
 * Counts float values into bins, can limit the contrast of the counts, and turns them into a table
 * that maps values by interpolation. Bins is one owned array of Count floats, replaced by Create
 * and MakeCumulative and changed in place elsewhere. Equalising runs from Create through Add or
 * AddEach, with ClipAndRedistribute as an optional step, to BuildEqualizeMap and then Lookup.
 */
#include "image/CHistogram.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

CHistogram::~CHistogram() { delete[] Bins; }

float* CHistogram::Create(int count, float min, float max)
{
    if (count <= 0)
        count = 1;
    // Allocated before the old bins are released, so a throwing new changes nothing. The trailing
    // () zeroes the bins.
    float* bins = new float[size_t(count)]();
    delete[] Bins;
    Bins = bins;
    Min = min;
    Max = max;
    Count = count;
    // LowestUsed starts above HighestUsed, so the first counted bin sets both through min and max.
    HighestUsed = 0;
    LowestUsed = count;
    return Bins;
}

void CHistogram::Fill(float value)
{
    if (Bins)
        std::fill(Bins, Bins + Count, value);
}

int CHistogram::BinOf(float value) const
{
    // NaN fails value >= Min, so the negated test rejects it too.
    if (!Bins || !(value >= Min) || value > Max)
        return -1;
    const float t = Max == Min ? 0.0f : (value - Min) / (Max - Min);
    const int k = static_cast<int>(float(Count - 1) * t);
    return std::clamp(k, 0, Count - 1);
}

void CHistogram::Add(float value, float weight)
{
    const int k = BinOf(value);
    if (k < 0)
        return;
    Bins[k] += weight;
    LowestUsed = std::min(LowestUsed, k);
    HighestUsed = std::max(HighestUsed, k);
}

void CHistogram::AddEach(const float* values, int width, int height)
{
    if (!Bins || !values || width <= 0 || height <= 0)
        return;
    // Counted exactly per band and merged: a float bin adding ones stops at 2^24.
    constexpr double kFloatCountLimit = 16777216.0;
    const int bands = ParallelBandCount(height, width);
    std::vector<std::vector<int64_t>> counts(size_t(bands), std::vector<int64_t>(size_t(Count), 0));
    // Each band writes only its own counts and just reads the range, so no locking is needed.
    ParallelRowsIndexed(height, [&](int band, int y0, int y1) {
        int64_t* c = counts[size_t(band)].data();
        for (size_t i = size_t(y0) * width; i < size_t(y1) * width; ++i) {
            const int k = BinOf(values[i]);
            if (k >= 0)
                ++c[k];
        }
    }, width);
    for (int k = 0; k < Count; ++k) {
        int64_t added = 0;
        for (const auto& c : counts)
            added += c[size_t(k)];
        if (added == 0)
            continue;
        Bins[k] = float(std::min(double(Bins[k]) + double(added),
                                 std::max(kFloatCountLimit, double(Bins[k]))));
        LowestUsed = std::min(LowestUsed, k);
        HighestUsed = std::max(HighestUsed, k);
    }
}

// Cuts bins at a whole limit of at least 1, raises the low ones by a common whole increment, then
// hands out the rest one count at a time. Bins {10, 2, 0, 0} with factor 1 have limit 3, excess 7
// and increment 1, which gives {3, 3, 1, 1} with 4 left and finally {3, 3, 3, 3}.
void CHistogram::ClipAndRedistribute(float factor)
{
    if (!Bins)
        return;
    float total = 0;
    for (int i = 0; i < Count; ++i)
        total += Bins[i];
    const float scaled = total * factor / float(Count);
    // Through a 64-bit integer, low 32 bits read unsigned; out-of-range floats saturate first.
    const int64_t whole = std::isfinite(scaled) && std::fabs(scaled) < 9.2e18f
                              ? static_cast<int64_t>(scaled)
                              : (scaled > 0 ? INT64_MAX : 0);
    float limit = static_cast<float>(static_cast<uint32_t>(whole));
    if (limit < 1)
        limit = 1;
    float excess = 0;
    for (int i = 0; i < Count; ++i)
        if (Bins[i] - limit > 0)
            excess += Bins[i] - limit;
    const float increment = std::trunc(excess / float(Count));
    const float upper = std::trunc(limit - increment);
    for (int i = 0; i < Count; ++i) {
        float& bin = Bins[i];
        if (bin > limit) {
            bin = limit;
        } else if (bin > upper) {
            excess -= bin - upper;
            bin = limit;
        } else {
            excess -= increment;
            bin += increment;
        }
    }
    if (!(excess > 0))
        return;
    for (int start = 0; start < Count && excess != 0; ++start) {
        // A small rest gives a wide stride that spreads the additions: 4 bins with 2 left give a
        // step of 2. The minimum of 1 keeps i advancing when excess is larger than Count.
        const int step = std::max(1, static_cast<int>(std::trunc(float(Count) / excess)));
        for (int i = start; i < Count && excess != 0; i += step) {
            if (Bins[i] < limit) {
                Bins[i] += 1;
                excess -= 1;
            }
        }
    }
}

// Bins {2, 3, 5} become {0, 2, 5, 10}; the range and the used bounds still describe the source's
// bins.
float CHistogram::MakeCumulative(const CHistogram& source)
{
    // Built aside first, so a table may be made from itself.
    const int n = source.Count;
    float* cumulative = new float[size_t(n) + 1];
    float running = 0;
    for (int i = 0; i < n; ++i) {
        cumulative[i] = running;
        running += source.Bins[i];
    }
    cumulative[n] = running;
    const float min = source.Min, max = source.Max;
    const int highest = source.HighestUsed, lowest = source.LowestUsed;
    delete[] Bins;
    Bins = cumulative;
    Count = n + 1;
    Min = min;
    Max = max;
    HighestUsed = highest;
    LowestUsed = lowest;
    return running;
}

// With low 0 and high 255, bins {2, 3, 5} give scale 25.5 and entries 0, 51, 127.5 and 255.
float CHistogram::BuildEqualizeMap(const CHistogram& source, float low, float high)
{
    const float total = MakeCumulative(source);
    if (Count > 1 && total > 0) {
        const float scale = (high - low) / total;
        for (int k = 0; k < Count; ++k)
            Bins[k] = low + scale * Bins[k];
        Min = low;
        Max = high;
    } else {
        std::fill(Bins, Bins + Count, low);
    }
    return total;
}

float CHistogram::Lookup(float value) const
{
    if (Count <= 0 || !Bins)
        return 0;
    if (Count == 1)
        return Bins[0];
    float t = Max == Min ? 0.0f : (value - Min) / (Max - Min);
    if (!(t >= 0))
        t = 0;
    if (t > 1)
        t = 1;
    // For a cumulative table Count - 2 is the source's Count - 1, the factor BinOf uses. With
    // entries 0, 51, 127.5 and 255 over 0..255, the value 63.75 gives p = 0.5 and the result 25.5.
    const float p = float(Count - 2) * t;
    const int whole = static_cast<int>(p);
    const int i = std::min(whole, Count - 2);
    return Bins[i] + (Bins[i + 1] - Bins[i]) * (p - float(whole));
}

// Returns the lower edge of the first bin where the running sum reaches threshold, or 0 if none
// does: {2, 3, 5} over 0..3 with threshold 5 stops at bin 1 and gives 1.
float CHistogram::Percentile(double threshold) const
{
    double running = 0;
    for (int i = 0; i < Count; ++i) {
        running = std::trunc(running + Bins[i]);
        if (running >= threshold)
            return Min + (Max - Min) * float(i) / float(Count);
    }
    return 0;
}

float CHistogram::GetLowPercentile(float fraction) const
{
    if (Count <= 0 || !Bins)
        return 0;
    float sum = 0;
    for (int i = 0; i < Count; ++i)
        sum += Bins[i];
    const double total = std::trunc(double(sum));
    return Percentile(std::trunc(total * double(fraction)));
}

float CHistogram::GetHighPercentile(float fraction) const
{
    if (Count <= 0 || !Bins)
        return 0;
    float sum = 0;
    for (int i = 0; i < Count; ++i)
        sum += Bins[i];
    const double total = std::trunc(double(sum));
    const float rest = 1.0f - fraction;
    return Percentile(std::trunc(total * double(rest)));
}

void CHistogram::BlendWithIdentity(float amount)
{
    if (!Bins)
        return;
    // The ramp ends one step short of Max: 4 entries over 0..4 have the ramp 0, 1, 2, 3.
    const float step = (Max - Min) / float(Count);
    for (int i = 0; i < Count; ++i)
        Bins[i] = (Min + float(i) * step) * (1 - amount) + amount * Bins[i];
}
