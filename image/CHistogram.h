// A row of float bins over Min..Max: a histogram (Add) or a table read back with linear
// interpolation (Lookup), e.g. the equalisation map made from a histogram.
#pragma once

class CHistogram {
public:
    CHistogram() = default;
    virtual ~CHistogram();
    CHistogram(const CHistogram&) = delete;
    CHistogram& operator=(const CHistogram&) = delete;

    // count <= 0 becomes 1. Returns the new bins.
    float* Create(int count, float min, float max);
    void Fill(float value);
    // Values outside Min..Max (or not a number) are not counted; Max itself is.
    void Add(float value, float weight);
    // Add(v, 1) for each of the width x height values in turn, over the cores: the same bins,
    // a whole count stopping at 2^24 as a float count does, on bins that hold whole counts.
    void AddEach(const float* values, int width, int height);
    // Contrast limiting: bins above total x factor / Count are cut there and the excess is
    // spread over the bins below the limit.
    void ClipAndRedistribute(float factor);
    // Count + 1 entries; entry k is the sum of the source bins below k. Returns the total.
    float MakeCumulative(const CHistogram& source);
    // The source's cumulative table scaled to low..high. Returns the source's total.
    float BuildEqualizeMap(const CHistogram& source, float low, float high);
    float Lookup(float value) const;
    float GetLowPercentile(float fraction) const;
    float GetHighPercentile(float fraction) const;
    // entry = ramp x (1 - amount) + entry x amount.
    void BlendWithIdentity(float amount);

    const float* GetBins() const { return Bins; }
    int GetCount() const { return Count; }
    float GetMin() const { return Min; }
    float GetMax() const { return Max; }
    int GetHighestUsed() const { return HighestUsed; }
    int GetLowestUsed() const { return LowestUsed; }

private:
    float Percentile(double threshold) const;
    // The bin Add counts value in; -1 for a value it does not count.
    int BinOf(float value) const;

    float* Bins = nullptr;
    float Min = 0;
    float Max = 0;
    int Count = 0;
    int HighestUsed = 0;
    int LowestUsed = 0;
};
