// Separable two-pass resampler: every row to the new width, then every column to the new
// height, with weights built once per pass from a filter.
#pragma once

#include "image/CGenericFilter.h"
#include "image/ScalePixels.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

// Weights of one output position: source indexes Left..Right carry Weights[0..Right-Left].
struct Contribution {
    double* Weights = nullptr;
    int Left = 0;
    int Right = 0;
};

struct ContributionTable {
    Contribution* ContribRow = nullptr;
    UINT WindowSize = 0;
    UINT LineLength = 0;
};

template <class DataClass, class FilterClass = CBilinearFilter>
class C2PassScale {
public:
    using Pixel = BYTE;
    virtual ~C2PassScale() = default;

    // src is srcWidth x srcHeight packed pixels, dst the caller's newWidth x newHeight buffer.
    // Returns dst, or null when memory for the temporary buffer or the weights is missing.
    BYTE* Scale(const BYTE* src, UINT srcWidth, UINT srcHeight, BYTE* dst, UINT newWidth,
                UINT newHeight)
    {
        if (!src || !dst || !srcWidth || !srcHeight || !newWidth || !newHeight)
            return nullptr;
        const size_t tempBytes = size_t(newWidth) * srcHeight * DataClass::kBytes;
        std::unique_ptr<BYTE[]> temp(new (std::nothrow) BYTE[tempBytes]);
        if (!temp)
            return nullptr;
        // The row split itself may allocate; nothing of it may escape as an exception.
        try {
            if (!HorizontalPass(src, srcWidth, srcHeight, temp.get(), newWidth) ||
                !VerticalPass(temp.get(), newWidth, srcHeight, dst, newHeight))
                return nullptr;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return dst;
    }

    // Null when memory is missing; nothing is left allocated then.
    ContributionTable* NewContributions(UINT lineLength, UINT windowSize)
    {
        auto* table = new (std::nothrow) ContributionTable;
        if (!table)
            return nullptr;
        table->WindowSize = windowSize;
        table->ContribRow = new (std::nothrow) Contribution[lineLength];
        if (!table->ContribRow) {
            delete table;
            return nullptr;
        }
        for (UINT i = 0; i < lineLength; ++i) {
            table->ContribRow[i].Weights = new (std::nothrow) double[windowSize]();
            table->LineLength = i + 1;  // what FreeContributions releases
            if (!table->ContribRow[i].Weights) {
                FreeContributions(table);
                return nullptr;
            }
        }
        return table;
    }

    void FreeContributions(ContributionTable* table)
    {
        if (!table)
            return;
        for (UINT i = 0; i < table->LineLength; ++i)
            delete[] table->ContribRow[i].Weights;
        delete[] table->ContribRow;
        delete table;
    }

    // Output j is centred on source j / scale (output 0 on source 0, no half-pixel shift).
    // Null when memory is missing.
    ContributionTable* BuildContributions(UINT lineSize, UINT srcSize, double scale)
    {
        const FilterClass filter;
        const double width = filter.GetWidth();
        double halfWidth = width;
        double filterScale = 1.0;
        if (scale < 1.0) {
            halfWidth = width / scale;
            filterScale = scale;
        }
        const int window = 2 * int(std::ceil(halfWidth)) + 1;
        ContributionTable* table = NewContributions(lineSize, UINT(window));
        if (!table)
            return nullptr;
        for (UINT j = 0; j < lineSize; ++j) {
            const double centre = double(j) / scale;
            int left = std::max(0, int(std::floor(centre - halfWidth)));
            const int right = std::min(int(std::ceil(centre + halfWidth)), int(srcSize) - 1);
            if (right - left + 1 > window)
                ++left;
            Contribution& c = table->ContribRow[j];
            c.Left = left;
            c.Right = right;
            double sum = 0.0;
            for (int k = left; k <= right; ++k) {
                const double w = filterScale * filter.Filter(filterScale * (centre - double(k)));
                c.Weights[k - left] = w;
                sum += w;
            }
            if (sum > 0.0) {
                const double norm = 1.0 / sum;
                for (int k = left; k <= right; ++k)
                    c.Weights[k - left] *= norm;
            }
        }
        return table;
    }

    // One row: res gets newWidth pixels from src's srcWidth.
    static void ResampleRow(const BYTE* src, BYTE* res, const ContributionTable& table)
    {
        constexpr int B = DataClass::kBytes;
        for (UINT j = 0; j < table.LineLength; ++j) {
            const Contribution& c = table.ContribRow[j];
            float acc[DataClass::kChannels] = {};
            const BYTE* s = src + size_t(c.Left) * B;
            for (int k = c.Left; k <= c.Right; ++k, s += B)
                DataClass::Accumulate(s, c.Weights[k - c.Left], acc);
            DataClass::Store(acc, res + size_t(j) * B);
        }
    }

    // One column of a packed buffer `width` pixels wide, x its column.
    static void ResampleColumn(const BYTE* src, UINT width, UINT x, BYTE* res,
                               const ContributionTable& table)
    {
        constexpr int B = DataClass::kBytes;
        const size_t stride = size_t(width) * B;
        for (UINT j = 0; j < table.LineLength; ++j) {
            const Contribution& c = table.ContribRow[j];
            float acc[DataClass::kChannels] = {};
            for (int k = c.Left; k <= c.Right; ++k)
                DataClass::Accumulate(src + size_t(k) * stride + size_t(x) * B,
                                      c.Weights[k - c.Left], acc);
            DataClass::Store(acc, res + size_t(j) * stride + size_t(x) * B);
        }
    }

    // False when memory for the weights is missing.
    bool HorizontalPass(const BYTE* src, UINT srcWidth, UINT height, BYTE* dst, UINT newWidth)
    {
        constexpr int B = DataClass::kBytes;
        const TableGuard table{
            this, BuildContributions(newWidth, srcWidth, double(newWidth) / double(srcWidth))};
        if (!table.table)
            return false;
        const ContributionTable& weights = *table.table;
        const size_t srcStride = size_t(srcWidth) * B;
        const size_t dstStride = size_t(newWidth) * B;
        ParallelRows(
            int(height),
            [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y)
                    ResampleRow(src + size_t(y) * srcStride, dst + size_t(y) * dstStride, weights);
            },
            int(std::max(srcWidth, newWidth)));
        return true;
    }

    // Walks whole rows instead of columns so the reads stay sequential; each output sample
    // still sums its taps in the same order, so the bytes equal the column walk's. False when
    // memory for the weights or a band's accumulators is missing.
    bool VerticalPass(const BYTE* src, UINT width, UINT srcHeight, BYTE* dst, UINT newHeight)
    {
        constexpr int B = DataClass::kBytes;
        constexpr int C = DataClass::kChannels;
        const TableGuard table{
            this, BuildContributions(newHeight, srcHeight, double(newHeight) / double(srcHeight))};
        if (!table.table)
            return false;
        const ContributionTable& weights = *table.table;
        const size_t stride = size_t(width) * B;
        std::atomic<bool> noMemory{false};
        ParallelRows(
            int(newHeight),
            [&](int y0, int y1) {
                // A band runs on a worker thread: its allocation failure must not leave it.
                std::unique_ptr<float[]> acc(new (std::nothrow) float[size_t(width) * C]);
                if (!acc) {
                    noMemory = true;
                    return;
                }
                for (int y = y0; y < y1; ++y) {
                    const Contribution& c = weights.ContribRow[y];
                    std::fill(acc.get(), acc.get() + size_t(width) * C, 0.0f);
                    for (int k = c.Left; k <= c.Right; ++k) {
                        const double w = c.Weights[k - c.Left];
                        const BYTE* s = src + size_t(k) * stride;
                        AccumulateRow(s, w, acc.get(), width);
                    }
                    BYTE* d = dst + size_t(y) * stride;
                    for (UINT x = 0; x < width; ++x)
                        DataClass::Store(acc.get() + size_t(x) * C, d + size_t(x) * B);
                }
            },
            int(width));
        return !noMemory;
    }

private:
    // Frees a weight table when the pass ends, however it ends.
    struct TableGuard {
        C2PassScale* owner;
        ContributionTable* table;
        ~TableGuard() { owner->FreeContributions(table); }
    };

    static void AccumulateRow(const BYTE* s, double w, float* acc, UINT width)
    {
        if constexpr (DataClass::kBytes == DataClass::kChannels) {
            // Plain byte samples: one flat loop the compiler can vectorise.
            const size_t n = size_t(width) * DataClass::kChannels;
            for (size_t i = 0; i < n; ++i)
                acc[i] = float(double(s[i]) * w + acc[i]);
        } else {
            for (UINT x = 0; x < width; ++x)
                DataClass::Accumulate(s + size_t(x) * DataClass::kBytes, w,
                                      acc + size_t(x) * DataClass::kChannels);
        }
    }
};
