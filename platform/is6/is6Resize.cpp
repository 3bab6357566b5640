// Separable resize with the library's filter codes, for 1-, 3- and 4-byte pixels, palette
// images and 1-bit images. Weights are 14-bit fixed point, the horizontal pass keeps 6
// fractional bits for the vertical one.
#include "platform/is6/is6.h"
#include "platform/is6/is6Internal.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

using namespace is6;

namespace {

// Turns a filter code into a kernel, the kernel into a list of source samples and weights per
// output position, and applies one such list along the rows and another down the columns. The
// exported resize functions check their arguments first, then bring the pixels to channels that
// can be averaged: 1-bit pixels become grey bytes, and palette pixels go through RGB unless their
// indexes can be resized directly. Thresholding or a colour matcher then restores the packed or
// indexed form. Helpers report a failed allocation as false, which the callers turn into
// kIs6ErrOutOfMemory. A separate function counts the ones and zeros of a 1-bit image.
constexpr int kWeightBits = 14;
// With 6 bits a full sample is 255 * 64 = 16320, about half the int16_t range. The rest is
// headroom for kernels with negative lobes, whose results can fall below 0 or rise above 255
// between the passes.
constexpr int kMidBits = 6;  // fractional bits between the passes

double Sinc(double x)
{
    // The limit at zero is 1; without this the division below would be 0 / 0, a NaN that spreads
    // into the weight sum.
    if (x == 0.0)
        return 1.0;
    x *= 3.14159265358979323846;
    return std::sin(x) / x;
}

// Two-parameter cubic family, zero from |x| = 2 on. With b = 0 it is 1 at x = 0 and 0 at the other
// integers, so an unscaled pass copies its input. With b = 1/3 the centre drops to about 0.89 and
// the neighbours get 1/18 each, so even an unscaled pass blurs slightly.
double Cubic(double x, double b, double c)
{
    x = std::fabs(x);
    if (x < 1.0)
        return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) /
               6.0;
    if (x < 2.0)
        return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x +
                (8 * b + 24 * c)) /
               6.0;
    return 0.0;
}

struct Kernel {
    // Radius, in source samples at scale 1, beyond which value returns 0. BuildTaps sizes its
    // window from it, so a support that is too small would cut the kernel off.
    double support;
    // Null marks nearest neighbour: BuildTaps then copies single samples, and _is6_ResizeImage8
    // may resize palette indexes directly.
    double (*value)(double);
};

bool KernelFor(UINT filter, Kernel& k)
{
    switch (filter) {
    case kIs6ResizeNearest:
        k = {0.0, nullptr};
        return true;
    case kIs6ResizeBox:
    case kIs6ResizeFastShrink:
    case kIs6ResizeFastShrink + 1:
        // A sample exactly on the boundary counts half, so two adjacent outputs that both touch it
        // share it evenly.
        k = {0.5, [](double x) { return std::fabs(x) < 0.5 ? 1.0 : std::fabs(x) == 0.5 ? 0.5 : 0.0; }};
        return true;
    case kIs6ResizeBilinear:
        k = {1.0, [](double x) { x = std::fabs(x); return x < 1.0 ? 1.0 - x : 0.0; }};
        return true;
    case kIs6ResizeBicubic:
        // The outer lobes are negative, for example -0.0625 at x = 1.5, so edges can overshoot and
        // the vertical pass has to clamp.
        k = {2.0, [](double x) { return Cubic(x, 0.0, 0.5); }};
        return true;
    case kIs6ResizeMitchell:
        k = {2.0, [](double x) { return Cubic(x, 1.0 / 3.0, 1.0 / 3.0); }};
        return true;
    case kIs6ResizeLanczos3:
        k = {3.0, [](double x) { return std::fabs(x) < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0; }};
        return true;
    default:
        // Codes without a case of their own but below kIs6ResizeFirstUnknown get the bilinear
        // triangle; from that value on the filter is refused.
        if (filter < kIs6ResizeFirstUnknown) {
            k = {1.0, [](double x) { x = std::fabs(x); return x < 1.0 ? 1.0 - x : 0.0; }};
            return true;
        }
        return false;
    }
}

// Fixed-point taps of one pass: output j reads count[j] samples from start[j].
struct Taps {
    std::vector<int> start;
    std::vector<int> count;
    // Output j uses the first count[j] entries from j * maxTaps on. They add up to exactly 1 <<
    // kWeightBits, which keeps flat areas at their level.
    std::vector<int16_t> weights;  // maxTaps per output
    int maxTaps = 1;
};

// Maps each output centre back to source coordinates, samples the kernel around it, then
// normalises and rounds the weights. Both lengths must be non-zero, since scale is a quotient of
// them and is itself divided by.
Taps BuildTaps(UINT srcLen, UINT dstLen, const Kernel& kernel)
{
    Taps t;
    t.start.resize(dstLen);
    t.count.resize(dstLen);
    const double scale = double(dstLen) / double(srcLen);
    if (!kernel.value) {
        t.weights.assign(dstLen, int16_t(1 << kWeightBits));
        for (UINT j = 0; j < dstLen; ++j) {
            // Takes the source sample under the output pixel's centre: going from 4 to 2, outputs
            // 0 and 1 read samples 1 and 3. The min guards against the quotient rounding up to
            // srcLen.
            t.start[j] = std::min(int(srcLen) - 1, int((j + 0.5) / scale));
            t.count[j] = 1;
        }
        return t;
    }
    // When shrinking, the kernel is stretched by 1 / scale so that it spans all the source samples
    // an output covers; when enlarging it keeps its own width. At half size the bilinear support
    // of 1 becomes 2, giving 5 taps.
    const double fs = scale < 1.0 ? scale : 1.0;
    const double support = kernel.support / fs;
    t.maxTaps = int(std::ceil(support)) * 2 + 1;
    t.weights.assign(size_t(dstLen) * t.maxTaps, 0);
    std::vector<double> w(t.maxTaps);
    for (UINT j = 0; j < dstLen; ++j) {
        // Pixel centres sit at half positions, hence the two 0.5 terms. At half size output 0 is
        // centred on 0.5, midway between samples 0 and 1; without them the image would shift.
        const double centre = (j + 0.5) / scale - 0.5;
        int first = int(std::floor(centre - support));
        int last = int(std::ceil(centre + support));
        // Rounding both ends outwards can give one sample more than maxTaps. What is cut lies
        // beyond the support and has weight 0: for centre 0.5 and support 2 the range -2..3
        // becomes -2..2.
        if (last - first + 1 > t.maxTaps)
            last = first + t.maxTaps - 1;
        double sum = 0.0;
        // Samples past the edges fold onto the edge pixel.
        const int lo = std::max(first, 0), hi = std::min(last, int(srcLen) - 1);
        std::fill(w.begin(), w.end(), 0.0);
        for (int k = first; k <= last; ++k) {
            const double v = kernel.value((centre - k) * fs);
            // Going from 4 to 2 with the bilinear kernel, output 0 has weights 0, 0.25, 0.75,
            // 0.75, 0.25 for k = -2..2. The first three fold to 1.0 on sample 0, leaving 1.0,
            // 0.75, 0.25 with sum 2.
            const int idx = std::clamp(k, lo, hi) - lo;
            w[idx] += v;
            sum += v;
        }
        const int n = hi - lo + 1;
        t.start[j] = lo;
        t.count[j] = n;
        int16_t* out = &t.weights[size_t(j) * t.maxTaps];
        // No weight to normalise by, so the nearest sample is copied with full weight instead of
        // dividing by zero.
        if (sum == 0.0) {
            out[0] = int16_t(1 << kWeightBits);
            t.count[j] = 1;
            t.start[j] = std::clamp(int(std::lround(centre)), 0, int(srcLen) - 1);
            continue;
        }
        int total = 0, biggest = 0;
        for (int i = 0; i < n; ++i) {
            out[i] = int16_t(std::lround(w[i] / sum * (1 << kWeightBits)));
            total += out[i];
            if (std::abs(out[i]) > std::abs(out[biggest]))
                biggest = i;
        }
        // Rounding can leave the total a little off, so the largest tap, where it shows least,
        // absorbs the difference. Three equal taps round to 5461 each, 16383 in all, and the first
        // becomes 5462.
        out[biggest] = int16_t(out[biggest] + ((1 << kWeightBits) - total));
    }
    return t;
}

// Filters one row into interleaved samples with kMidBits fractional bits. Nothing is clamped here,
// so overshoot survives and can still cancel out in the vertical pass.
template <int C>
void HorizontalRow(const BYTE* s, int16_t* d, const Taps& t, UINT dstWidth)
{
    // Half of the 8-bit shift below, so it rounds to nearest. A flat 255 gives 255 * 16384 =
    // 4177920, and (4177920 + 128) >> 8 = 16320, which is 255 * 64.
    constexpr int kRound = 1 << (kWeightBits - kMidBits - 1);
    for (UINT j = 0; j < dstWidth; ++j) {
        const int16_t* w = &t.weights[size_t(j) * t.maxTaps];
        const BYTE* p = s + size_t(t.start[j]) * C;
        int acc[C] = {};
        for (int k = 0; k < t.count[j]; ++k, p += C)
            for (int c = 0; c < C; ++c)
                acc[c] += w[k] * p[c];
        for (int c = 0; c < C; ++c)
            d[j * C + c] = int16_t((acc[c] + kRound) >> (kWeightBits - kMidBits));
    }
}

template <int C>
void ResizeChannels(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                    UINT newWidth, UINT newHeight, UINT dstRowBytes, const Kernel& kernel)
{
    const Taps h = BuildTaps(width, newWidth, kernel);
    const Taps v = BuildTaps(height, newHeight, kernel);
    const size_t midRow = size_t(newWidth) * C;
    // Left uninitialised: each band's first touch of its rows is spread over the cores.
    std::unique_ptr<int16_t[]> mid(new int16_t[midRow * height]);
    // Only source rows some output row reads need the horizontal pass.
    std::vector<char> needed(height, 0);
    // Marks exactly the rows the vertical pass will read, from the same taps. Rows left unmarked
    // stay uninitialised in mid, so both loops must keep using the same start and count.
    for (UINT j = 0; j < newHeight; ++j)
        for (int k = 0; k < v.count[j]; ++k)
            needed[v.start[j] + k] = 1;
    ParallelRows(int(height), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            if (needed[y])
                HorizontalRow<C>(RowAt(src, srcRowBytes, y), &mid[size_t(y) * midRow], h,
                                 newWidth);
    }, int(std::max(width, newWidth)));
    constexpr int kShift = kWeightBits + kMidBits;
    // Each output row may read mid rows from any band of the first pass, so that pass has to be
    // complete before this one starts.
    ParallelRows(int(newHeight), [&](int y0, int y1) {
        std::vector<int> acc(midRow);
        for (int y = y0; y < y1; ++y) {
            std::fill(acc.begin(), acc.end(), 0);
            const int16_t* w = &v.weights[size_t(y) * v.maxTaps];
            for (int k = 0; k < v.count[y]; ++k) {
                const int16_t* m = &mid[size_t(v.start[y] + k) * midRow];
                const int wk = w[k];
                // Adds one whole source row at a time, so mid is read in memory order rather than
                // column by column.
                for (size_t i = 0; i < midRow; ++i)
                    acc[i] += wk * m[i];
            }
            BYTE* d = RowAt(dst, dstRowBytes, y);
            // The shift of 20 removes both fixed-point scales, and the added half rounds. Clamping
            // must come before the cast, or an overshoot of 260 would wrap to 4.
            for (size_t i = 0; i < midRow; ++i)
                d[i] = BYTE(std::clamp((acc[i] + (1 << (kShift - 1))) >> kShift, 0, 255));
        }
    }, int(newWidth) * v.maxTaps);
}

// 16-bit samples: the same taps with a float pass between, so no sample range is lost.
template <int C>
void ResizeChannels16(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                      UINT newWidth, UINT newHeight, UINT dstRowBytes, const Kernel& kernel)
{
    const Taps h = BuildTaps(width, newWidth, kernel);
    const Taps v = BuildTaps(height, newHeight, kernel);
    const size_t midRow = size_t(newWidth) * C;
    std::unique_ptr<float[]> mid(new float[midRow * height]);
    // Applied once in each pass to undo the 14-bit weight scale.
    constexpr float kUnit = 1.0f / float(1 << kWeightBits);
    ParallelRows(int(height), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const WORD* s = reinterpret_cast<const WORD*>(RowAt(src, srcRowBytes, y));
            float* d = &mid[size_t(y) * midRow];
            for (UINT j = 0; j < newWidth; ++j) {
                const int16_t* w = &h.weights[size_t(j) * h.maxTaps];
                const WORD* p = s + size_t(h.start[j]) * C;
                float acc[C] = {};
                for (int k = 0; k < h.count[j]; ++k, p += C)
                    for (int c = 0; c < C; ++c)
                        acc[c] += float(w[k]) * float(p[c]);
                for (int c = 0; c < C; ++c)
                    d[j * C + c] = acc[c] * kUnit;
            }
        }
    }, int(std::max(width, newWidth)));
    ParallelRows(int(newHeight), [&](int y0, int y1) {
        std::vector<float> acc(midRow);
        for (int y = y0; y < y1; ++y) {
            std::fill(acc.begin(), acc.end(), 0.0f);
            const int16_t* w = &v.weights[size_t(y) * v.maxTaps];
            for (int k = 0; k < v.count[y]; ++k) {
                const float* m = &mid[size_t(v.start[y] + k) * midRow];
                const float wk = float(w[k]) * kUnit;
                for (size_t i = 0; i < midRow; ++i)
                    acc[i] += wk * m[i];
            }
            WORD* d = reinterpret_cast<WORD*>(RowAt(dst, dstRowBytes, y));
            // Adding 0.5 before truncation rounds to nearest. The clamp comes first because
            // converting an out-of-range float to an integer is undefined.
            for (size_t i = 0; i < midRow; ++i)
                d[i] = WORD(std::clamp(acc[i] + 0.5f, 0.0f, 65535.0f));
        }
    }, int(newWidth) * v.maxTaps);
}

// Picks the template instance and stops bad_alloc from leaving through the exported functions. Any
// count other than 1 or 3 is taken as 4, so callers must have checked it.
bool ResizeWords(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                 UINT newWidth, UINT newHeight, UINT dstRowBytes, UINT channels, const Kernel& k)
{
    try {
        if (channels == 1)
            ResizeChannels16<1>(src, width, height, srcRowBytes, dst, newWidth, newHeight,
                                dstRowBytes, k);
        else if (channels == 3)
            ResizeChannels16<3>(src, width, height, srcRowBytes, dst, newWidth, newHeight,
                                dstRowBytes, k);
        else
            ResizeChannels16<4>(src, width, height, srcRowBytes, dst, newWidth, newHeight,
                                dstRowBytes, k);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool ResizeBytes(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                 UINT newWidth, UINT newHeight, UINT dstRowBytes, UINT bpp, const Kernel& k)
{
    try {
        if (bpp == 1)
            ResizeChannels<1>(src, width, height, srcRowBytes, dst, newWidth, newHeight,
                              dstRowBytes, k);
        else if (bpp == 3)
            ResizeChannels<3>(src, width, height, srcRowBytes, dst, newWidth, newHeight,
                              dstRowBytes, k);
        else
            ResizeChannels<4>(src, width, height, srcRowBytes, dst, newWidth, newHeight,
                              dstRowBytes, k);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Unpacks a 1-bit image to grey bytes, bit 1 becoming one and bit 0 zero.
bool UnpackToGrey(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE zero, BYTE one,
                  std::vector<BYTE>& grey)
{
    try {
        grey.resize(size_t(width) * height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = RowAt(src, srcRowBytes, y);
        // Rows are packed without padding, which is why the callers pass width as the row stride
        // of the grey buffer.
        BYTE* g = &grey[size_t(y) * width];
        for (UINT x = 0; x < width; ++x)
            g[x] = GetBit(s, x) ? one : zero;
    }
    return true;
}

}  // namespace

// Format, both buffers and the filter are checked before any pixel is written, so a refused call
// leaves dst untouched.
BOOL _is6_ResizeImage(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                      UINT newWidth, UINT newHeight, UINT dstRowBytes, UINT bytesPerPixel,
                      UINT filter, UINT flags)
{
    if (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4)
        return Fail(kIs6ErrUnsupported);
    // With 16-bit samples bytesPerPixel counts the components; each takes two bytes.
    const UINT sampleBytes = (flags & kIs6Resize16BitSamples) ? 2 : 1;
    if (!BufferOk(src, width, height, srcRowBytes, bytesPerPixel * sampleBytes) ||
        !BufferOk(dst, newWidth, newHeight, dstRowBytes, bytesPerPixel * sampleBytes))
        return Fail(kIs6ErrBadArgument);
    Kernel k;
    if (!KernelFor(filter, k))
        return Fail(kIs6ErrUnsupported);
    if (sampleBytes == 2) {
        if (!ResizeWords(src, width, height, srcRowBytes, dst, newWidth, newHeight, dstRowBytes,
                         bytesPerPixel, k))
            return Fail(kIs6ErrOutOfMemory);
        return Succeed();
    }
    if (!ResizeBytes(src, width, height, srcRowBytes, dst, newWidth, newHeight, dstRowBytes,
                     bytesPerPixel, k))
        return Fail(kIs6ErrOutOfMemory);
    return Succeed();
}

BOOL _is6_ResizeImage8(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                       UINT newWidth, UINT newHeight, UINT dstRowBytes, const RGBQUAD* palette,
                       UINT colorCount, UINT filter, UINT flags)
{
    if (!BufferOk(src, width, height, srcRowBytes, 1) ||
        !BufferOk(dst, newWidth, newHeight, dstRowBytes, 1) || !palette || !colorCount ||
        colorCount > 256)
        return Fail(kIs6ErrBadArgument);
    Kernel k;
    if (!KernelFor(filter, k))
        return Fail(kIs6ErrUnsupported);
    // Only a full 256-entry ramp with entry i equal to grey i counts. A shorter or reversed grey
    // palette takes the RGB route.
    bool greyRamp = colorCount == 256;
    for (UINT i = 0; greyRamp && i < 256; ++i)
        greyRamp = palette[i].rgbRed == i && palette[i].rgbGreen == i && palette[i].rgbBlue == i;
    if (greyRamp || k.value == nullptr) {
        // Indexes of a grey ramp are levels; nearest neighbour never mixes indexes.
        if (!ResizeBytes(src, width, height, srcRowBytes, dst, newWidth, newHeight, dstRowBytes,
                         1, k))
            return Fail(kIs6ErrOutOfMemory);
        return Succeed();
    }
    // Averaging indexes would be meaningless here: midway between entries 10 and 20 lies entry 15,
    // which can be an unrelated colour. Colours are averaged instead and matched back to the
    // palette.
    std::vector<BYTE> rgb, scaled;
    try {
        rgb.resize(size_t(width) * height * 3);
        scaled.resize(size_t(newWidth) * newHeight * 3);
    } catch (const std::bad_alloc&) {
        return Fail(kIs6ErrOutOfMemory);
    }
    if (!_is6_8BitToRGB(src, width, height, srcRowBytes, rgb.data(), width * 3, colorCount,
                        palette, 0) ||
        !ResizeBytes(rgb.data(), width, height, width * 3, scaled.data(), newWidth, newHeight,
                     newWidth * 3, 3, k))
        return Fail(kIs6ErrOutOfMemory);
    // No return lies between here and _is6_DestroyColorMatcher, so the matcher is released; an
    // early exit added to the loop would have to destroy it too.
    HIS6COLORMATCHER m = _is6_CreateColorMatcher(palette, colorCount);
    if (!m)
        return Fail(kIs6ErrOutOfMemory);
    for (UINT y = 0; y < newHeight; ++y) {
        const BYTE* s = &scaled[size_t(y) * newWidth * 3];
        BYTE* d = RowAt(dst, dstRowBytes, y);
        for (UINT x = 0; x < newWidth; ++x, s += 3)
            d[x] = BYTE(_is6_FindClosestColor(m, s[0], s[1], s[2]));
    }
    _is6_DestroyColorMatcher(m);
    return Succeed();
}

BOOL _is6_ResizeImage1(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                       UINT newWidth, UINT newHeight, UINT dstRowBytes, UINT threshold,
                       UINT filter, UINT flags)
{
    if (!OneBitBufferOk(src, width, height, srcRowBytes) ||
        !OneBitBufferOk(dst, newWidth, newHeight, dstRowBytes))
        return Fail(kIs6ErrBadArgument);
    Kernel k;
    if (!KernelFor(filter, k))
        return Fail(kIs6ErrUnsupported);
    std::vector<BYTE> grey, scaled;
    if (!UnpackToGrey(src, width, height, srcRowBytes, 0, 255, grey))
        return Fail(kIs6ErrOutOfMemory);
    try {
        scaled.resize(size_t(newWidth) * newHeight);
    } catch (const std::bad_alloc&) {
        return Fail(kIs6ErrOutOfMemory);
    }
    // Every filter works on the 0 and 255 levels, so each scaled byte tells how much of the output
    // pixel the set bits cover.
    if (!ResizeBytes(grey.data(), width, height, width, scaled.data(), newWidth, newHeight,
                     newWidth, 1, k))
        return Fail(kIs6ErrOutOfMemory);
    for (UINT y = 0; y < newHeight; ++y) {
        const BYTE* s = &scaled[size_t(y) * newWidth];
        BYTE* d = RowAt(dst, dstRowBytes, y);
        // The loop below only sets bits, so the row must start at zero. Ten pixels clear two
        // bytes, and the unused low bits of the last one stay 0.
        std::fill(d, d + (newWidth + 7) / 8, BYTE(0));
        // Threshold 0 sets every pixel and anything above 255 sets none. With the box filter, a 2
        // x 2 block holding one full row of ones averages 127.5, rounds to 128 and passes a
        // threshold of 128. The leftmost pixel is the top bit: x = 10 sets 0x20 in byte 1.
        for (UINT x = 0; x < newWidth; ++x)
            if (s[x] >= threshold)
                d[x >> 3] |= BYTE(0x80 >> (x & 7));
    }
    return Succeed();
}

BOOL _is6_ResizeImage1To8Gray(const BYTE* src, UINT width, UINT height, UINT srcRowBytes,
                              BYTE* dst, UINT newWidth, UINT newHeight, UINT dstRowBytes,
                              UINT filter, UINT oneIsWhite)
{
    if (!OneBitBufferOk(src, width, height, srcRowBytes) ||
        !BufferOk(dst, newWidth, newHeight, dstRowBytes, 1))
        return Fail(kIs6ErrBadArgument);
    Kernel k;
    if (!KernelFor(filter, k))
        return Fail(kIs6ErrUnsupported);
    std::vector<BYTE> grey;
    // The polarity is settled while unpacking, so the filtered levels can go straight into dst
    // with no inversion afterwards.
    if (!UnpackToGrey(src, width, height, srcRowBytes, oneIsWhite ? 0 : 255,
                      oneIsWhite ? 255 : 0, grey))
        return Fail(kIs6ErrOutOfMemory);
    if (!ResizeBytes(grey.data(), width, height, width, dst, newWidth, newHeight, dstRowBytes, 1,
                     k))
        return Fail(kIs6ErrOutOfMemory);
    return Succeed();
}

BOOL _is6_GetOneBitHistogram(const BYTE* src, UINT width, UINT height, UINT rowBytes,
                             UINT* zeros, UINT* ones, UINT flags)
{
    if (!OneBitBufferOk(src, width, height, rowBytes) || !zeros || !ones)
        return Fail(kIs6ErrBadArgument);
    // 64 bits wide because width * height can exceed 32 bits. Only pixels with x < width are
    // counted, so padding bits at the row ends affect neither result, and the zeros follow by
    // subtraction.
    uint64_t set = 0;
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = RowAt(src, rowBytes, y);
        for (UINT x = 0; x < width; ++x)
            set += GetBit(s, x);
    }
    *ones = UINT(set);
    *zeros = UINT(uint64_t(width) * height - set);
    return Succeed();
}
