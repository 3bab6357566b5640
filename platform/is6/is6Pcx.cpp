// ZSoft PCX: 1 to 8 bits in one plane, 16 colours in four planes, 24 bits in three planes.
#include "platform/is6/is6FilesInternal.h"

#include <algorithm>
#include <memory>

using namespace is6;

namespace {

// Reads and writes run-length coded PCX images. Every reading function starts with ReadHeader,
// which takes the 128 header bytes from the current position, so the source must stand at its
// start. ReadPCX then chooses an output form, fetches the palette if the image is indexed, and has
// ReadPixels decode line by line through DecodeLine before delivery. WritePCX goes the other way,
// building the whole file in memory with EncodeLine and writing it once at the end.
struct PcxHeader {
    UINT version = 0, bitsPerPlane = 0, planes = 0, bytesPerLine = 0;
    UINT width = 0, height = 0;
    UINT hdpi = 0, vdpi = 0;
    RGBQUAD headerPalette[16] = {};

    // Bits per pixel over all planes: four planes of 1 bit make 4, three of 8 make 24.
    UINT Bits() const { return bitsPerPlane * planes; }
    bool Indexed() const { return Bits() <= 8; }
};

bool ReadHeader(Is6Source* src, PcxHeader& h)
{
    BYTE b[128];
    if (!src->ReadAll(b, 128))
        return Fail(kIs6ErrRead), false;
    if (b[0] != 0x0A || b[2] != 1)
        return Fail(kIs6ErrFormat), false;
    h.version = b[1];
    h.bitsPerPlane = b[3];
    const UINT xmin = Le16(b + 4), ymin = Le16(b + 6), xmax = Le16(b + 8), ymax = Le16(b + 10);
    h.hdpi = Le16(b + 12);
    h.vdpi = Le16(b + 14);
    // The file stores red, green, blue, while RGBQUAD starts with blue, hence the reversed
    // offsets.
    for (int k = 0; k < 16; ++k)
        h.headerPalette[k] = RGBQUAD{b[16 + 3 * k + 2], b[16 + 3 * k + 1], b[16 + 3 * k], 0};
    h.planes = b[65];
    h.bytesPerLine = Le16(b + 66);
    // Must precede the subtraction below, which is unsigned and would wrap. The bounds are
    // inclusive, so xmin 0 and xmax 319 give a width of 320.
    if (xmax < xmin || ymax < ymin)
        return Fail(kIs6ErrFormat), false;
    h.width = xmax - xmin + 1;
    h.height = ymax - ymin + 1;
    const UINT bpp = h.bitsPerPlane, planes = h.planes;
    // The accepted depths all divide 8, which the pixel unpacking in ReadPixels relies on.
    const bool layoutOk = (planes == 1 && (bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8)) ||
                          (bpp == 1 && (planes == 2 || planes == 3 || planes == 4)) ||
                          (bpp == 8 && (planes == 3 || planes == 4));
    // ReadPixels indexes a plane by x without further checks, so a line must hold the full width:
    // 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes.
    if (!layoutOk || h.bytesPerLine < (uint64_t(h.width) * bpp + 7) / 8)
        return Fail(kIs6ErrFormat), false;
    return true;
}

// The palette of an indexed file: 256 entries after a 0x0C byte at the end for 8 bits,
// otherwise the header's 16 (a 1-bit file with an empty header palette is black and white).
bool ReadPalette(Is6Source* src, const PcxHeader& h, RGBQUAD* palette, UINT& count)
{
    // Writes all 256 entries whatever the depth, so the caller's array must be that large; entries
    // past count stay black.
    std::fill(palette, palette + 256, RGBQUAD{0, 0, 0, 0});
    if (h.Bits() == 8) {
        BYTE tail[769];
        // The 769 bytes are the marker and 256 colours of 3 bytes. The size test keeps them from
        // overlapping the header.
        if (src->Size() < 128 + 769 || !src->Seek(-769, 2) || !src->ReadAll(tail, 769))
            return Fail(kIs6ErrRead), false;
        if (tail[0] != 0x0C)
            return Fail(kIs6ErrFormat), false;
        for (int k = 0; k < 256; ++k)
            palette[k] = RGBQUAD{tail[1 + 3 * k + 2], tail[1 + 3 * k + 1], tail[1 + 3 * k], 0};
        count = 256;
        return true;
    }
    // At most 4 bits reach this point, so count is at most 16 and stays within the header palette.
    count = 1u << h.Bits();
    std::copy(h.headerPalette, h.headerPalette + count, palette);
    const bool empty = std::all_of(palette, palette + count,
                                   [](RGBQUAD c) { return !c.rgbRed && !c.rgbGreen && !c.rgbBlue; });
    if (count == 2 && empty)
        palette[1] = RGBQUAD{255, 255, 255, 0};
    return true;
}

// One scan line of every plane, run-length decoded.
bool DecodeLine(Is6Source* src, BYTE* out, size_t bytes, std::vector<BYTE>& buf, size_t& bufPos,
                size_t& bufLen)
{
    // Refills the buffer when it runs dry. The position and length belong to the caller, so bytes
    // read ahead are kept for the next line.
    auto next = [&](BYTE& v) {
        if (bufPos == bufLen) {
            bufLen = src->Read(buf.data(), buf.size());
            bufPos = 0;
            if (!bufLen)
                return false;
        }
        v = buf[bufPos++];
        return true;
    };
    size_t at = 0;
    while (at < bytes) {
        BYTE b;
        if (!next(b))
            return false;
        size_t n = 1;
        // Two set top bits mark a run and the low six hold its length: 0xC5 0x20 gives five bytes
        // of 0x20. Any other byte stands for itself.
        if ((b & 0xC0) == 0xC0) {
            n = b & 0x3F;
            if (!next(b))
                return false;
        }
        // A run that goes past the end of the line is cut there and the excess dropped, which also
        // keeps the fill inside out.
        n = std::min(n, bytes - at);
        std::fill_n(out + at, n, b);
        at += n;
    }
    return true;
}

bool ReadPixels(Is6Source* src, const PcxHeader& h, Decoded& d)
{
    // A decoded line holds all planes one after another, each bytesPerLine long including its
    // padding.
    const size_t lineBytes = size_t(h.bytesPerLine) * h.planes;
    std::vector<BYTE> line(lineBytes), buf(64 * 1024);
    size_t bufPos = 0, bufLen = 0;
    // A run gives at most 63 bytes.
    if (!src->Seek(128, 0) || uint64_t(lineBytes) * d.height > (src->Size() - 128) * 63)
        return Fail(kIs6ErrRead), false;
    for (UINT y = 0; y < d.height; ++y) {
        if (!DecodeLine(src, line.data(), lineBytes, buf, bufPos, bufLen))
            return Fail(kIs6ErrRead), false;
        BYTE* o = d.Row(y);
        // Gathers the separate red, green and blue planes into pixels. A fourth plane is decoded
        // with the line but not used.
        if (d.form == Form::Rgb24) {
            for (UINT x = 0; x < d.width; ++x)
                for (UINT c = 0; c < 3; ++c)
                    o[3 * x + c] = line[size_t(c) * h.bytesPerLine + x];
        } else if (d.form == Form::Bits1) {
            std::copy_n(line.data(), PackedRow(d.width, 1), o);
        } else {
            for (UINT x = 0; x < d.width; ++x) {
                UINT index = 0;
                for (UINT p = 0; p < h.planes; ++p) {
                    const BYTE* plane = line.data() + size_t(p) * h.bytesPerLine;
                    const UINT bpp = h.bitsPerPlane, perByte = 8 / bpp;
                    // The leftmost pixel sits in the highest bits: at 2 bits, x = 5 lies in byte 1
                    // with shift 8 - 2 * 2 = 4.
                    const UINT shift = 8 - bpp * (x % perByte + 1);
                    // Plane p supplies the bits from p * bpp upward: four 1-bit planes holding 1,
                    // 0, 1, 0 give index 5.
                    index |= ((plane[x / perByte] >> shift) & ((1u << bpp) - 1)) << (p * bpp);
                }
                o[x] = BYTE(index);
            }
        }
    }
    return true;
}

// Turns repeats into a count byte and a value, up to 63 at a time. A single byte of 0xC0 or more
// also needs a count, or it would be read as one: 0xC8 is written as 0xC1 0xC8, while a lone 0x20
// stays one byte.
void EncodeLine(const BYTE* s, size_t n, std::vector<BYTE>& out)
{
    size_t x = 0;
    while (x < n) {
        size_t run = 1;
        while (x + run < n && run < 63 && s[x + run] == s[x])
            ++run;
        if (run > 1 || (s[x] & 0xC0) == 0xC0)
            out.push_back(BYTE(0xC0 | run));
        out.push_back(s[x]);
        x += run;
    }
}

}  // namespace

BOOL _is6_GetPCXDims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bits,
                     LibraryResolution* res)
{
    if (!src)
        return Fail(kIs6ErrBadArgument);
    PcxHeader h;
    if (!ReadHeader(src, h))
        return FALSE;
    if (width)
        *width = h.width;
    if (height)
        *height = h.height;
    // A four-plane image is reported as 24 bits because ReadPixels delivers only three of its
    // planes.
    if (bits)
        *bits = h.Bits() == 32 ? 24 : h.Bits();
    if (res)
        *res = LibraryResolution{double(h.hdpi), double(h.vdpi), 0};
    return Succeed();
}

// palette must have room for 256 entries even when the image has fewer colours. Images above 8
// bits have no palette and give the not-found error.
BOOL _is6_GetPCXPalette(HIS6SOURCE src, RGBQUAD* palette, UINT* colorCount)
{
    if (!src || !palette)
        return Fail(kIs6ErrBadArgument);
    PcxHeader h;
    if (!ReadHeader(src, h))
        return FALSE;
    if (!h.Indexed())
        return Fail(kIs6ErrNotFound);
    UINT count = 0;
    if (!ReadPalette(src, h, palette, count))
        return FALSE;
    if (colorCount)
        *colorCount = count;
    return Succeed();
}

BYTE* _is6_ReadPCX(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                   UINT flags)
{
    if (!src)
        return (Fail(kIs6ErrBadArgument), nullptr);
    PcxHeader h;
    if (!ReadHeader(src, h))
        return nullptr;
    Decoded d;
    d.width = h.width;
    d.height = h.height;
    // One bit stays packed, 2 to 8 bits become one index byte per pixel, and anything deeper
    // becomes RGB.
    d.form = !h.Indexed() ? Form::Rgb24 : h.Bits() == 1 ? Form::Bits1 : Form::Index8;
    // Reading an 8-bit palette moves the source to its end; ReadPixels seeks back to byte 128
    // itself.
    if (h.Indexed() && !ReadPalette(src, h, d.palette, d.colorCount))
        return nullptr;
    if (!d.Allocate() || !ReadPixels(src, h, d))
        return nullptr;
    return Deliver(d, bits, palette, width, height);
}

SIZE_T _is6_WritePCX(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                     UINT rowBytes, const RGBQUAD* palette, const LibraryResolution* res,
                     UINT flags)
{
    if ((bits != 24 && bits != 8) || !WriteArgsOk(dest, pixels, width, height, bits, rowBytes) ||
        (bits == 8 && !palette) || width > 65535 || height > 65535)
        return (Fail(kIs6ErrBadArgument), 0);
    const UINT planes = bits == 24 ? 3 : 1;
    // Width 5 gives 6 bytes per line. The extra byte stays 0, since line starts zeroed and only
    // the first width bytes of each plane are written.
    const UINT bytesPerLine = (width + 1) & ~1u;   // even, as readers expect
    std::vector<BYTE> out(128, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    auto put16 = [&](size_t at, UINT v) {
        out[at] = BYTE(v);
        out[at + 1] = BYTE(v >> 8);
    };
    // Stores the inclusive right and bottom bounds; left and top stay 0 from the zeroed header.
    put16(8, width - 1);
    put16(10, height - 1);
    // Clamped before the cast, because converting a double outside the range of UINT is undefined.
    put16(12, res ? UINT(std::clamp(res->x, 0.0, 65535.0)) : 0);
    put16(14, res ? UINT(std::clamp(res->y, 0.0, 65535.0)) : 0);
    out[65] = BYTE(planes);
    put16(66, bytesPerLine);
    put16(68, 1);
    std::vector<BYTE> line(size_t(bytesPerLine) * planes, 0);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = pixels + size_t(rowBytes) * y;
        if (bits == 8)
            std::copy_n(s, width, line.data());
        else
            for (UINT x = 0; x < width; ++x)
                for (UINT c = 0; c < 3; ++c)
                    line[size_t(c) * bytesPerLine + x] = s[3 * x + c];
        // Planes are encoded one at a time, so no run crosses from one plane or line into the
        // next.
        for (UINT p = 0; p < planes; ++p)
            EncodeLine(line.data() + size_t(p) * bytesPerLine, bytesPerLine, out);
    }
    // ReadPalette looks for this block 769 bytes before the end, so nothing may follow it. All 256
    // entries of palette are read.
    if (bits == 8) {
        out.push_back(0x0C);
        for (int k = 0; k < 256; ++k) {
            out.push_back(palette[k].rgbRed);
            out.push_back(palette[k].rgbGreen);
            out.push_back(palette[k].rgbBlue);
        }
    }
    return WriteAll(dest, out);
}
