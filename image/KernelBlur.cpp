// Integer-kernel Gaussian: taps scaled to 255 at the centre, each line extended by copies of
// its end samples. Nearly flat lines go run by run, the rest tap by tap; both give the same bytes.
#include "image/CGaussianRecBlur.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Blurs packed byte images with a separable Gaussian in integer arithmetic. KernelBlur8 builds one
// kernel per axis and runs the vertical pass before the horizontal one, both in place. Each line
// is blurred one byte channel at a time by BlurLineByte, which pads it and picks ConvolveRuns or
// ConvolveFull. The kernel carries prefix sums for the run version and a total that both use as
// divisor.
GaussianKernel255 MakeGaussianKernel255(double sigma)
{
    GaussianKernel255 k;
    // The distance at which the Gaussian falls to 1/255, beyond which a tap scaled to 255
    // truncates to 0. Sigma 1 gives 3.33, so L = 4, with taps 255, 154, 34, 2, 0 to each side and
    // a total of 635.
    const double reach = std::sqrt(-(2 * sigma * sigma) * std::log(0.00392156862745098));
    const int L = static_cast<int>(std::ceil(reach));
    k.halfLength = L;
    k.taps.assign(size_t(2 * L + 1), 0);
    int* w = k.taps.data() + L;
    w[0] = 255;
    for (int i = 1; i <= L; ++i)
        w[i] = w[-i] = static_cast<int>(std::exp(-double(i) * i / (2 * sigma * sigma)) * 255);
    k.prefix.assign(size_t(2 * L + 2), 0);
    int* s = k.prefix.data() + L;
    // s[j] is the sum of the taps before j, so taps a to b add up to s[b + 1] - s[a]. The indices
    // run from -L to L + 1, hence 2L + 2 entries.
    for (int j = -L; j <= L; ++j)
        s[j + 1] = s[j] + w[j];
    k.total = s[L + 1];
    return k;
}

// line must be readable for halfLength samples before index 0 and after count - 1. The symmetric
// kernel lets each pair of samples share one multiplication.
void ConvolveFull(const int* line, BYTE* out, int count, int halfLength, int outStride,
                  const int* kernel, int total)
{
    for (int x = 0; x < count; ++x) {
        // Starting at half the total makes the final division round to nearest.
        long long v = total / 2 + (long long)kernel[0] * line[x];
        for (int j = 1; j <= halfLength; ++j)
            v += (long long)kernel[j] * (line[x - j] + line[x + j]);
        out[size_t(x) * outStride] = static_cast<BYTE>(std::min<long long>(v / total, 255));
    }
}

void ConvolveRuns(const int* runs, const int* line, BYTE* out, int count, int halfLength,
                  int outStride, const int* kernel, int total, const int* prefix)
{
    for (int x = 0; x < count; ++x) {
        long long v = total / 2;
        int pos = x - halfLength;
        while (pos <= x + halfLength) {
            // runs[pos] counts equal samples from pos onward, so a window may begin inside a run,
            // and the last run is cut at the window's end. For sigma 1 at x = 0, with 10 up to
            // index 0 and 20 after it, the sum is 317 + 445 * 10 + 190 * 20 = 8567, giving 13.
            const int end = std::min(pos + runs[pos] - 1, x + halfLength);
            v += (long long)(prefix[end - x + 1] - prefix[pos - x]) * line[pos];
            pos = end + 1;
        }
        out[size_t(x) * outStride] = static_cast<BYTE>(std::min<long long>(v / total, 255));
    }
}

// Gathers count pixels of one column into a packed line; SetColumn8 is the inverse. Arguments
// outside the image leave the line untouched.
void GetColumn8(const BYTE* buffer, int width, int height, int bytesPerPixel, BYTE* line,
                int column, int firstRow, int count)
{
    // The sum is taken in long long so that a large firstRow plus count cannot overflow past the
    // check.
    if (!buffer || !line || column < 0 || column >= width || firstRow < 0 || count < 0 ||
        (long long)firstRow + count > height ||
        (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4))
        return;
    const size_t stride = size_t(width) * bytesPerPixel;
    const BYTE* p = buffer + size_t(firstRow) * stride + size_t(column) * bytesPerPixel;
    for (int i = 0; i < count; ++i, p += stride, line += bytesPerPixel)
        std::memcpy(line, p, size_t(bytesPerPixel));
}

void SetColumn8(BYTE* buffer, int width, int height, int bytesPerPixel, const BYTE* line,
                int column, int firstRow, int count)
{
    if (!buffer || !line || column < 0 || column >= width || firstRow < 0 || count < 0 ||
        (long long)firstRow + count > height ||
        (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4))
        return;
    const size_t stride = size_t(width) * bytesPerPixel;
    BYTE* p = buffer + size_t(firstRow) * stride + size_t(column) * bytesPerPixel;
    for (int i = 0; i < count; ++i, p += stride, line += bytesPerPixel)
        std::memcpy(p, line, size_t(bytesPerPixel));
}

namespace {

// Scratch of one line: the extended samples and their run lengths.
struct KernelLine {
    std::vector<int> samples;
    std::vector<int> runs;
};

// Blurs byte c of every pixel of a packed line of n pixels in place.
void BlurLineByte(BYTE* pixels, int n, int bpp, int c, const GaussianKernel255& k,
                  KernelLine& scratch)
{
    const int L = k.halfLength;
    scratch.samples.resize(size_t(n) + 2 * L);
    scratch.runs.resize(size_t(n) + 2 * L);
    // The samples are copied out before any result is written, which is what allows the output to
    // overwrite the same line.
    int* ext = scratch.samples.data();
    for (int i = 0; i < L; ++i)
        ext[i] = pixels[c];
    for (int i = 0; i < n; ++i)
        ext[L + i] = pixels[size_t(i) * bpp + c];
    for (int i = 0; i < L; ++i)
        ext[L + n + i] = pixels[size_t(n - 1) * bpp + c];
    const int total = n + 2 * L;
    int* runs = scratch.runs.data();
    runs[total - 1] = 1;
    // Going from right to left lets each run length extend its right neighbour's.
    for (int i = total - 2; i >= 0; --i)
        runs[i] = ext[i] == ext[i + 1] ? runs[i + 1] + 1 : 1;
    int equal = 1;  // the last sample counts as equal to itself
    for (int i = n - 2; i >= 0; --i)
        equal += ext[L + i] == ext[L + i + 1];
    // With n = 100 at least 76 samples must count as equal. Runs then cost one multiplication each
    // instead of one per tap pair.
    if (equal > (3 * n) / 4)
        ConvolveRuns(runs + L, ext + L, pixels + c, n, L, bpp, k.Centre(), k.total,
                     k.PrefixCentre());
    else
        ConvolveFull(ext + L, pixels + c, n, L, bpp, k.Centre(), k.total);
}

}  // namespace

void KernelBlur8(BYTE* buffer, int width, int height, double radiusX, double radiusY,
                 int bytesPerPixel)
{
    if (!buffer || width <= 0 || height <= 0 || bytesPerPixel < 1 || bytesPerPixel > 4)
        return;
    const int bpp = bytesPerPixel;
    if (radiusY > 0) {
        const GaussianKernel255 k = MakeGaussianKernel255(RadiusToSigma(radiusY));
        // The ranges handed out here are columns, each gathered into a packed line and written
        // back. Scratch lives inside the lambda so that workers never share it.
        ParallelRows(width, [&](int x0, int x1) {
            KernelLine scratch;
            std::vector<BYTE> column(size_t(height) * bpp);
            const size_t stride = size_t(width) * bpp;
            for (int x = x0; x < x1; ++x) {
                const BYTE* src = buffer + size_t(x) * bpp;
                for (int y = 0; y < height; ++y)
                    std::memcpy(&column[size_t(y) * bpp], src + y * stride, size_t(bpp));
                for (int c = 0; c < bpp; ++c)
                    BlurLineByte(column.data(), height, bpp, c, k, scratch);
                BYTE* dst = buffer + size_t(x) * bpp;
                for (int y = 0; y < height; ++y)
                    std::memcpy(dst + y * stride, &column[size_t(y) * bpp], size_t(bpp));
            }
        }, height);
    }
    // Reads the bytes the vertical pass has already rounded; a radius of 0 or less skips its axis.
    if (radiusX > 0) {
        const GaussianKernel255 k = MakeGaussianKernel255(RadiusToSigma(radiusX));
        ParallelRows(height, [&](int y0, int y1) {
            KernelLine scratch;
            for (int y = y0; y < y1; ++y) {
                BYTE* row = buffer + size_t(y) * width * bpp;
                for (int c = 0; c < bpp; ++c)
                    BlurLineByte(row, width, bpp, c, k, scratch);
            }
        }, width);
    }
}
