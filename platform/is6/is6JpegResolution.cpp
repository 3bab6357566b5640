// The density a JPEG is written with, and that density put into carried-over headers.
#include "platform/is6/is6JpegResolution.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr UINT kApp0 = 0xE0, kApp1 = 0xE1;
constexpr UINT kXResolution = 282, kYResolution = 283, kResolutionUnit = 296;
constexpr UINT kShort = 3, kRational = 5;
constexpr uint64_t kTiffHeader = 8, kEntry = 12, kRationalSize = 8;

UINT DensityValue(double value)
{
    return UINT(std::floor(std::fmin(value, 65535.0) + 0.5));
}

void SetJfifDensity(std::vector<BYTE>& p, const is6::JpegDensity& d)
{
    if (p.size() < 12 || std::memcmp(p.data(), "JFIF\0", 5) != 0)
        return;
    p[7] = BYTE(d.unit);
    p[8] = BYTE(d.x >> 8);
    p[9] = BYTE(d.x);
    p[10] = BYTE(d.y >> 8);
    p[11] = BYTE(d.y);
}

// The TIFF structure after "Exif\0\0", in its own byte order. Offsets come from the file, so
// they are 64-bit and checked against the size before any read or write.
class TiffBytes {
public:
    TiffBytes(BYTE* data, size_t size) : m_data(data), m_size(size) {}
    bool Holds(uint64_t at, uint64_t n) const { return n <= m_size && at <= m_size - n; }
    bool Read16(uint64_t at, UINT& v) const
    {
        if (!Holds(at, 2))
            return false;
        const BYTE* b = m_data + at;
        v = m_little ? UINT(b[0] | b[1] << 8) : UINT(b[0] << 8 | b[1]);
        return true;
    }
    bool Read32(uint64_t at, UINT& v) const
    {
        UINT a = 0, b = 0;
        if (!Read16(at, a) || !Read16(at + 2, b))
            return false;
        v = m_little ? (b << 16 | a) : (a << 16 | b);
        return true;
    }
    // Writes only where Holds(at, 2) or Holds(at, 4) was checked.
    void Write16(uint64_t at, UINT v)
    {
        m_data[at + (m_little ? 0 : 1)] = BYTE(v);
        m_data[at + (m_little ? 1 : 0)] = BYTE(v >> 8);
    }
    void Write32(uint64_t at, UINT v)
    {
        Write16(at + (m_little ? 0 : 2), v & 0xFFFF);
        Write16(at + (m_little ? 2 : 0), v >> 16);
    }
    bool ReadOrder()
    {
        if (m_size < kTiffHeader)
            return false;
        m_little = m_data[0] == 'I' && m_data[1] == 'I';
        return m_little || (m_data[0] == 'M' && m_data[1] == 'M');
    }

private:
    BYTE* m_data;
    uint64_t m_size;
    bool m_little = true;
};

void SetExifResolution(std::vector<BYTE>& p, const is6::JpegDensity& d)
{
    if (p.size() < 6 + kTiffHeader || std::memcmp(p.data(), "Exif\0\0", 6) != 0)
        return;
    TiffBytes tiff(p.data() + 6, p.size() - 6);
    UINT ifd = 0, count = 0;
    if (!tiff.ReadOrder() || !tiff.Read32(4, ifd) || ifd < kTiffHeader || !tiff.Read16(ifd, count))
        return;
    // A directory the block cannot hold is a damaged one: none of it is trusted.
    const uint64_t entries = uint64_t(ifd) + 2, end = entries + count * kEntry;
    if (!tiff.Holds(entries, count * kEntry))
        return;
    // A value is written only outside the header and the directory with its next-directory
    // offset, whose bytes it would change under the reading.
    const auto valueFits = [&](uint64_t at) {
        return at >= kTiffHeader && tiff.Holds(at, kRationalSize) &&
               (at + kRationalSize <= ifd || at >= end + 4);
    };
    // The unit as the main directory counts it: 1 none, 2 inch, 3 centimetre.
    const UINT unit = d.unit + 1;
    for (uint64_t entry = entries; entry < end; entry += kEntry) {
        UINT tag = 0, type = 0, n = 0, value = 0;
        tiff.Read16(entry, tag);
        tiff.Read16(entry + 2, type);
        tiff.Read32(entry + 4, n);
        tiff.Read32(entry + 8, value);
        if ((tag == kXResolution || tag == kYResolution) && type == kRational && n == 1 &&
            valueFits(value)) {
            tiff.Write32(value, tag == kXResolution ? d.x : d.y);
            tiff.Write32(uint64_t(value) + 4, 1);
        } else if (tag == kResolutionUnit && type == kShort && n == 1) {
            tiff.Write16(entry + 8, unit);
        }
    }
}

}  // namespace

namespace is6 {

JpegDensity WrittenDensity(const LibraryResolution* res)
{
    if (!res || !(res->x >= 1.0) || !(res->y >= 1.0))
        return {};
    const UINT unit = res->unit < 0 ? 0 : res->unit > 2 ? 2 : UINT(res->unit);
    return {true, unit, DensityValue(res->x), DensityValue(res->y)};
}

void SetSegmentResolution(UINT marker, std::vector<BYTE>& payload, const LibraryResolution& res)
{
    const JpegDensity d = WrittenDensity(&res);
    if (!d.given)
        return;
    if (marker == kApp0)
        SetJfifDensity(payload, d);
    else if (marker == kApp1)
        SetExifResolution(payload, d);
}

}  // namespace is6
