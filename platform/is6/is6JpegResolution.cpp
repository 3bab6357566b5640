#include "platform/is6/is6JpegResolution.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kApp0 = 0xE0, kApp1 = 0xE1;
constexpr UINT kXResolution = 282, kYResolution = 283, kResolutionUnit = 296;
constexpr UINT kShort = 3, kRational = 5;

UINT Density(double value)
{
    return UINT(std::clamp(value, 1.0, 65535.0) + 0.5);
}

void SetJfifDensity(std::vector<BYTE>& p, const LibraryResolution& res)
{
    if (p.size() < 12 || std::memcmp(p.data(), "JFIF\0", 5) != 0)
        return;
    p[7] = BYTE(std::clamp(res.unit, 0, 2));
    const UINT x = Density(res.x), y = Density(res.y);
    p[8] = BYTE(x >> 8);
    p[9] = BYTE(x);
    p[10] = BYTE(y >> 8);
    p[11] = BYTE(y);
}

// The TIFF structure after "Exif\0\0", in its own byte order.
class TiffBytes {
public:
    TiffBytes(BYTE* data, size_t size) : m_data(data), m_size(size) {}
    bool Read16(size_t at, UINT& v) const
    {
        if (at + 2 > m_size)
            return false;
        v = m_little ? UINT(m_data[at] | m_data[at + 1] << 8) : UINT(m_data[at] << 8 | m_data[at + 1]);
        return true;
    }
    bool Read32(size_t at, UINT& v) const
    {
        UINT a = 0, b = 0;
        if (!Read16(at, a) || !Read16(at + 2, b))
            return false;
        v = m_little ? (b << 16 | a) : (a << 16 | b);
        return true;
    }
    void Write16(size_t at, UINT v)
    {
        m_data[at + (m_little ? 0 : 1)] = BYTE(v);
        m_data[at + (m_little ? 1 : 0)] = BYTE(v >> 8);
    }
    void Write32(size_t at, UINT v)
    {
        Write16(at + (m_little ? 0 : 2), v & 0xFFFF);
        Write16(at + (m_little ? 2 : 0), v >> 16);
    }
    bool ReadOrder()
    {
        if (m_size < 8)
            return false;
        m_little = m_data[0] == 'I' && m_data[1] == 'I';
        return m_little || (m_data[0] == 'M' && m_data[1] == 'M');
    }
    size_t Size() const { return m_size; }

private:
    BYTE* m_data;
    size_t m_size;
    bool m_little = true;
};

void SetExifResolution(std::vector<BYTE>& p, const LibraryResolution& res)
{
    if (p.size() < 14 || std::memcmp(p.data(), "Exif\0\0", 6) != 0)
        return;
    TiffBytes tiff(p.data() + 6, p.size() - 6);
    UINT ifd = 0, count = 0;
    if (!tiff.ReadOrder() || !tiff.Read32(4, ifd) || !tiff.Read16(ifd, count))
        return;
    // The unit as the main directory counts it: 1 none, 2 inch, 3 centimetre.
    const UINT unit = UINT(std::clamp(res.unit, 0, 2)) + 1;
    for (UINT i = 0; i < count; ++i) {
        const size_t entry = size_t(ifd) + 2 + size_t(i) * 12;
        UINT tag = 0, type = 0, n = 0, value = 0;
        if (!tiff.Read16(entry, tag) || !tiff.Read16(entry + 2, type) || !tiff.Read32(entry + 4, n) ||
            !tiff.Read32(entry + 8, value))
            return;
        if ((tag == kXResolution || tag == kYResolution) && type == kRational && n == 1 &&
            size_t(value) + 8 <= tiff.Size()) {
            tiff.Write32(value, Density(tag == kXResolution ? res.x : res.y));
            tiff.Write32(size_t(value) + 4, 1);
        } else if (tag == kResolutionUnit && type == kShort && n == 1) {
            tiff.Write16(entry + 8, unit);
        }
    }
}

}  // namespace

namespace is6 {

void SetSegmentResolution(UINT marker, std::vector<BYTE>& payload, const LibraryResolution& res)
{
    if (marker == kApp0)
        SetJfifDensity(payload, res);
    else if (marker == kApp1)
        SetExifResolution(payload, res);
}

}  // namespace is6
