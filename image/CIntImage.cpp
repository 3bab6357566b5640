/*
 * Manages a buffer of 16-bit samples and moves pixels between it, 8-bit RGB, bottom-up DIBs and
 * other images of its kind. The channel count is set first because Create sizes the buffer from it
 * through SampleCount, then takes the memory from a mapping or from the heap. The pixel methods
 * split the rows into bands with ParallelRows; each band works out its own row addresses and
 * writes only its own rows. Free undoes either kind of allocation and returns the image to 0 x 0.
 */
#include "image/CIntImage.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {
// Largest buffer we ask for: byte counts stay well inside ptrdiff_t on every target.
constexpr uint64_t kMaxBytes = uint64_t(1) << 39;

// Samples are signed and may lie outside the byte range: -5 becomes 0 and 300 becomes 255.
inline BYTE ClampToByte(int v) { return static_cast<BYTE>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
}  // namespace

CIntImage::CIntImage() = default;

CIntImage::~CIntImage() { Free(); }

size_t CIntImage::SampleCount(int width, int height, int channels)
{
    if (width <= 0 || height <= 0 || channels <= 0)
        return 0;
    const uint64_t pixels = uint64_t(width) * uint64_t(height);  // below 2^62
    // Dividing the limit instead of multiplying the pixel count keeps the test itself from
    // overflowing. For 3 channels it allows 2^38 / 3, about 91.6 thousand million pixels.
    if (pixels > kMaxBytes / sizeof(short) / uint64_t(channels))
        return 0;
    return static_cast<size_t>(pixels * uint64_t(channels));
}

void CIntImage::Free()
{
    // This has to come before delete[]. For a mapped buffer it clears Samples, so that delete[]
    // gets null and not the address of a view; a heap buffer is left for delete[].
    ReleaseMapping();
    delete[] Samples;
    Samples = nullptr;
    Width = 0;
    Height = 0;
}

void CIntImage::SetChannels(int channels)
{
    if (channels != 3 && channels != 4)
        return;
    if (channels != Channels)
        Free();
    Channels = channels;
}

bool CIntImage::Create(int width, int height)
{
    // The old samples go first, so a failed Create loses them too.
    Free();
    const size_t count = SampleCount(width, height, Channels);
    if (count == 0)
        return false;
    // A mapping that cannot be made is no failure: the heap is tried next.
    if (!(UseMapping && CreateMapping(width, height))) {
        Samples = new (std::nothrow) short[count];
        if (Samples)
            AdviseLargeBuffer(Samples, count * sizeof(short));
    }
    if (!Samples)
        return false;
    // The size is stored only once there is a buffer, so a failed call stays at the 0 x 0 that
    // Free left.
    Width = width;
    Height = height;
    return true;
}

void CIntImage::Fill(int c0, int c1, int c2, int c3)
{
    if (!Samples || Width <= 0 || Height <= 0)
        return;
    const short v0 = static_cast<short>(c0), v1 = static_cast<short>(c1),
                v2 = static_cast<short>(c2), v3 = static_cast<short>(c3);
    const int ch = Channels;
    const int width = Width;
    ParallelRows(Height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            short* d = Samples + size_t(y) * width * ch;
            for (int x = 0; x < width; ++x, d += ch) {
                d[0] = v0;
                d[1] = v1;
                d[2] = v2;
                if (ch == 4)
                    d[3] = v3;
            }
        }
    }, width);
}

void CIntImage::CopyFromRGB8(const BYTE* source, int width, int height)
{
    if (!source)
        return;
    // A buffer of the right size is kept, so repeated loads at one size do not allocate.
    if (width != Width || height != Height)
        Create(width, height);
    if (!Samples || Width <= 0 || Height <= 0)
        Create(width, height);
    if (!Samples)
        return;
    const int ch = Channels;
    ParallelRows(height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const BYTE* s = source + size_t(y) * width * 3;
            short* d = Samples + size_t(y) * width * ch;
            if (ch == 3) {
                for (int i = 0; i < width * 3; ++i)
                    d[i] = s[i];
            } else {
                // The fourth sample is not written and keeps what the buffer held, whereas
                // CopyFrom sets it to 0.
                for (int x = 0; x < width; ++x, s += 3, d += ch) {
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                }
            }
        }
    }, width);
}

void CIntImage::CopyFrom(const CIntImage& other)
{
    // Copying onto itself must stop here, since Create would free the samples about to be read.
    if (&other == this || !other.Samples || other.Width <= 0 || other.Height <= 0)
        return;
    if (!Create(other.Width, other.Height))
        return;
    // The target keeps its own channel count: 4 to 3 drops the last sample, 3 to 4 adds a 0.
    const int srcCh = other.Channels, dstCh = Channels, width = Width;
    const short* src = other.Samples;
    ParallelRows(Height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const short* s = src + size_t(y) * width * srcCh;
            short* d = Samples + size_t(y) * width * dstCh;
            if (srcCh == dstCh) {
                std::copy(s, s + size_t(width) * srcCh, d);
                continue;
            }
            for (int x = 0; x < width; ++x, s += srcCh, d += dstCh) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                if (dstCh == 4)
                    d[3] = 0;
            }
        }
    }, width);
}

void CIntImage::CopyToDIB32(BYTE* destination, int width, int height) const
{
    if (!destination || !Samples || width != Width || height != Height || height <= 0)
        return;
    const int ch = Channels;
    ParallelRows(height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const short* s = Samples + size_t(y) * width * ch;
            BYTE* d = destination + size_t(height - 1 - y) * width * 4;
            for (int x = 0; x < width; ++x, s += ch, d += 4) {
                d[0] = ClampToByte(s[2]);
                d[1] = ClampToByte(s[1]);
                d[2] = ClampToByte(s[0]);
            }
        }
    }, width);
}
