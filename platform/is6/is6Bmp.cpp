// Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits, uncompressed, RLE and bit fields.
#include "platform/is6/is6FilesInternal.h"

#include <algorithm>
#include <cstring>

using namespace is6;

namespace {

// Reads and writes Windows bitmap files. ReadHeader turns the header variants into one BmpHeader,
// including channel masks and palette, and each reading entry point starts from it. Pixel data is
// then found through the stored offset and unpacked to top-down rows of packed bits, byte indexes
// or RGB, either row by row or through the RLE decoder. Writing goes the other way: the pixel body
// is built in memory first, because the header records its size, and the finished file is handed
// over in one piece.
constexpr UINT kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

// Header in normalised form: once ReadHeader succeeds, width and height are positive, topDown
// carries the sign the height had, and masks are filled for 16 and 32 bits.
struct BmpHeader {
    uint32_t dataOffset = 0;
    uint32_t headerSize = 0;
    int32_t width = 0, height = 0;
    bool topDown = false;
    UINT bits = 0;
    UINT compression = kBiRgb;
    uint32_t colorsUsed = 0;
    int32_t xppm = 0, yppm = 0;
    uint32_t masks[3] = {};
    RGBQUAD palette[256] = {};
    UINT paletteCount = 0;
};

bool ReadHeader(Is6Source* src, BmpHeader& h)
{
    // Room for the 14-byte file header and the largest accepted info header, 124 bytes.
    BYTE f[14 + 124] = {};
    // The first 18 bytes end with the info header's own size, which decides how much more to read.
    if (!src->ReadAll(f, 18))
        return Fail(kIs6ErrRead), false;
    if (f[0] != 'B' || f[1] != 'M')
        return Fail(kIs6ErrFormat), false;
    h.dataOffset = Le32(f + 10);
    h.headerSize = Le32(f + 14);
    // The 12-byte header has 16-bit unsigned sizes and no compression field, so such files stay
    // uncompressed and bottom-up.
    const bool core = h.headerSize == 12;
    if (!core && (h.headerSize < 40 || h.headerSize > 124))
        return Fail(kIs6ErrFormat), false;
    // Four bytes of this header, its size field, are already in the buffer.
    if (!src->ReadAll(f + 18, h.headerSize - 4))
        return Fail(kIs6ErrRead), false;
    const BYTE* i = f + 14;
    if (core) {
        h.width = Le16(i + 4);
        h.height = Le16(i + 6);
        h.bits = Le16(i + 10);
    } else {
        h.width = int32_t(Le32(i + 4));
        h.height = int32_t(Le32(i + 8));
        h.bits = Le16(i + 14);
        h.compression = Le32(i + 16);
        h.xppm = int32_t(Le32(i + 24));
        h.yppm = int32_t(Le32(i + 28));
        h.colorsUsed = Le32(i + 32);
    }
    if (h.height < 0) {
        // The negation below would overflow for this one value.
        if (h.height == INT32_MIN)
            return Fail(kIs6ErrFormat), false;
        h.topDown = true;
        h.height = -h.height;
    }
    const bool bitsOk = h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 ||
                        h.bits == 24 || h.bits == 32;
    const bool compOk = h.compression == kBiRgb || (h.compression == kBiRle8 && h.bits == 8) ||
                        (h.compression == kBiRle4 && h.bits == 4) ||
                        (h.compression == kBiBitfields && (h.bits == 16 || h.bits == 32));
    // Run-length data may not be top-down; ReadRle relies on this and always fills from the
    // bottom.
    if (!bitsOk || !compOk || h.width <= 0 || h.height <= 0 || (h.topDown && h.compression != kBiRgb &&
                                                                h.compression != kBiBitfields))
        return Fail(kIs6ErrFormat), false;
    if (h.compression == kBiBitfields) {
        // Headers of 52 bytes and more contain the masks at offset 40. With shorter ones they
        // follow as 12 separate bytes, which may overwrite the start of f because the fields have
        // been taken out already.
        if (h.headerSize >= 52) {
            for (int k = 0; k < 3; ++k)
                h.masks[k] = Le32(i + 40 + 4 * k);
        } else if (!src->ReadAll(f, 12)) {
            return Fail(kIs6ErrRead), false;
        } else {
            for (int k = 0; k < 3; ++k)
                h.masks[k] = Le32(f + 4 * k);
        }
    } else if (h.bits == 16) {
        // Without explicit masks, 16-bit pixels hold five bits per channel with the top bit
        // unused.
        h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
    } else if (h.bits == 32) {
        h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
    }
    if (h.bits <= 8) {
        const UINT max = 1u << h.bits;
        // A count of 0 or one too large means the full table. At 4 bits, 10 used colours read 10
        // entries, and the remaining palette slots stay black.
        h.paletteCount = h.colorsUsed && h.colorsUsed < max ? h.colorsUsed : max;
        const UINT entry = core ? 3 : 4;
        BYTE pal[256 * 4];
        if (!src->ReadAll(pal, size_t(entry) * h.paletteCount))
            return Fail(kIs6ErrRead), false;
        // Entries are stored blue, green, red, which is also the member order of RGBQUAD. The
        // 12-byte header's palette lacks the fourth byte.
        for (UINT k = 0; k < h.paletteCount; ++k)
            h.palette[k] = RGBQUAD{pal[k * entry], pal[k * entry + 1], pal[k * entry + 2], 0};
    }
    return true;
}

// Value of a bit-field channel scaled to 0-255.
inline BYTE Field(uint32_t v, uint32_t mask)
{
    // An empty mask would keep the search for its lowest bit from ending.
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const uint32_t max = mask >> shift;
    // For mask 0x7C00 the shift is 10 and max is 31, so v = 0x4000 gives 16 * 255 / 31 = 131, and
    // a full field gives 255.
    return BYTE(((v & mask) >> shift) * 255 / max);
}

bool ReadRle(Is6Source* src, const BmpHeader& h, Decoded& d)
{
    // Unpacked indexes, bottom-up as stored; skipped pixels stay index 0.
    std::fill(Bytes(d.pixels), Bytes(d.pixels) + size_t(d.width) * d.height, BYTE(0));
    UINT x = 0, y = 0;
    const bool four = h.compression == kBiRle4;
    auto put = [&](BYTE index) {
        // Pixels beyond the right edge or the last row are dropped, but x still advances; a run
        // never wraps into the next row.
        if (x < d.width && y < d.height)
            d.Row(d.height - 1 - y)[x] = index;
        ++x;
    };
    BYTE pair[2];
    while (y < d.height) {
        if (!src->ReadAll(pair, 2))
            return Fail(kIs6ErrRead), false;
        if (pair[0]) {
            // A nonzero first byte is a repeat count. In 4-bit data the two halves alternate, high
            // one first: 05 12 yields 1, 2, 1, 2, 1.
            for (UINT k = 0; k < pair[0]; ++k)
                put(four ? BYTE(k & 1 ? pair[1] & 15 : pair[1] >> 4) : pair[1]);
            continue;
        }
        // After a zero byte, 0 ends the row, 1 ends the bitmap, 2 moves the position and larger
        // values announce that many literal pixels.
        if (pair[1] == 0) {
            x = 0;
            ++y;
        } else if (pair[1] == 1) {
            return true;
        } else if (pair[1] == 2) {
            BYTE delta[2];
            if (!src->ReadAll(delta, 2))
                return Fail(kIs6ErrRead), false;
            x += delta[0];
            y += delta[1];
        } else {
            const UINT count = pair[1];
            const UINT bytes = four ? (count + 1) / 2 : count;
            BYTE run[256];
            // Literal stretches are padded to an even length. Five 4-bit pixels take 3 bytes, so 4
            // are read; the longest case, 255 bytes plus padding, just fits run.
            if (!src->ReadAll(run, bytes + (bytes & 1)))
                return Fail(kIs6ErrRead), false;
            for (UINT k = 0; k < count; ++k)
                put(four ? BYTE(k & 1 ? run[k / 2] & 15 : run[k / 2] >> 4) : run[k]);
        }
    }
    return true;
}

bool ReadPixels(Is6Source* src, const BmpHeader& h, Decoded& d)
{
    // The header's offset decides where pixels start, whatever lies between the palette and them.
    if (!src->Seek(h.dataOffset, 0))
        return Fail(kIs6ErrRead), false;
    if (h.compression == kBiRle8 || h.compression == kBiRle4)
        return ReadRle(src, h, d);
    const size_t stride = (size_t(d.width) * h.bits + 31) / 32 * 4;
    // Fails early when the header promises more pixel data than the source has.
    if (uint64_t(stride) * d.height > src->Size())
        return Fail(kIs6ErrRead), false;
    std::vector<BYTE> line(stride);
    for (UINT row = 0; row < d.height; ++row) {
        if (!src->ReadAll(line.data(), stride))
            return Fail(kIs6ErrRead), false;
        // Decoded rows run top to bottom, so files stored bottom-up fill them from the last one.
        BYTE* o = d.Row(h.topDown ? row : d.height - 1 - row);
        const BYTE* s = line.data();
        switch (h.bits) {
        case 1: std::copy_n(s, PackedRow(d.width, 1), o); break;
        case 4:
            for (UINT x = 0; x < d.width; ++x)
                o[x] = BYTE(x & 1 ? s[x / 2] & 15 : s[x / 2] >> 4);
            break;
        case 8: std::copy_n(s, d.width, o); break;
        case 24:
            for (UINT x = 0; x < d.width; ++x, s += 3, o += 3) {
                o[0] = s[2];
                o[1] = s[1];
                o[2] = s[0];
            }
            break;
        default: {
            // 16- and 32-bit pixels both go through the masks. Only three channels are taken, so a
            // fourth one in a 32-bit pixel is lost.
            const UINT step = h.bits / 8;
            for (UINT x = 0; x < d.width; ++x, s += step, o += 3) {
                const uint32_t v = step == 2 ? Le16(s) : Le32(s);
                o[0] = Field(v, h.masks[0]);
                o[1] = Field(v, h.masks[1]);
                o[2] = Field(v, h.masks[2]);
            }
        }
        }
    }
    return true;
}

// 8-bit RLE of one row: runs of equal bytes, literal stretches of 3 and more.
void EncodeRleRow(const BYTE* row, UINT width, std::vector<BYTE>& out)
{
    UINT x = 0;
    while (x < width) {
        UINT run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x])
            ++run;
        // Repeats become a count and a value. One or two leftover pixels also go this way, since
        // they are too few for a literal stretch.
        if (run >= 2 || width - x < 3) {
            out.push_back(BYTE(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        UINT lit = 1;
        // The stretch stops before the next pair of equal bytes, leaving it to be coded as a run.
        // For 1 2 3 4 4 it covers 1 2 3, written 00 03 01 02 03 00, and then 02 04 follows.
        while (x + lit < width && lit < 255 &&
               !(x + lit + 1 < width && row[x + lit] == row[x + lit + 1]))
            ++lit;
        // Lengths 1 and 2 after a zero byte already mean end of bitmap and move, so short
        // stretches are written as runs of one.
        if (lit < 3) {
            out.push_back(1);
            out.push_back(row[x]);
            ++x;
            continue;
        }
        out.push_back(0);
        out.push_back(BYTE(lit));
        out.insert(out.end(), row + x, row + x + lit);
        if (lit & 1)
            out.push_back(0);
        x += lit;
    }
    out.push_back(0);
    out.push_back(0);
}

}  // namespace

BOOL _is6_GetBMPDims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bits,
                     LibraryResolution* res)
{
    const auto h = LoadHeader<BmpHeader>(src, ReadHeader);
    if (!h)
        return FALSE;
    if (width)
        *width = UINT(h->width);
    if (height)
        *height = UINT(h->height);
    if (bits)
        *bits = h->bits;
    if (res) {
        // Negative resolutions are reported as 0, and one positive axis is enough to count as
        // given.
        const bool given = h->xppm > 0 || h->yppm > 0;
        *res = LibraryResolution{double(std::max(h->xppm, 0)), double(std::max(h->yppm, 0)),
                                 given ? 2 : 0};
    }
    return Succeed();
}

BOOL _is6_GetBMPPalette(HIS6SOURCE src, RGBQUAD* palette, UINT* colorCount)
{
    return GetHeaderPalette<BmpHeader>(src, palette, colorCount, ReadHeader);
}

BYTE* _is6_ReadBMP(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                   UINT flags)
{
    const auto h = LoadHeader<BmpHeader>(src, ReadHeader);
    if (!h)
        return nullptr;
    Decoded d;
    d.width = UINT(h->width);
    d.height = UINT(h->height);
    // Must agree with what ReadPixels writes: 1-bit rows stay packed, 4-bit pixels widen to a byte
    // each, and everything above 8 bits becomes RGB.
    d.form = h->bits == 1 ? Form::Bits1 : h->bits <= 8 ? Form::Index8 : Form::Rgb24;
    TakeHeaderPalette(d, *h);
    if (!d.Allocate() || !ReadPixels(src, *h, d))
        return nullptr;
    return Deliver(d, bits, palette, width, height);
}

SIZE_T _is6_WriteBMP(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                     UINT rowBytes, UINT colorCount, const RGBQUAD* palette,
                     const LibraryResolution* res, UINT flags)
{
    if ((bits != 24 && bits != 8 && bits != 1) ||
        !WriteArgsOk(dest, pixels, width, height, bits, rowBytes) || (bits <= 8 && !palette) ||
        width > INT32_MAX || height > INT32_MAX)
        return (Fail(kIs6ErrBadArgument), 0);
    // Keeps the table between one entry and what the depth can address: at 8 bits, 0 becomes 1 and
    // 300 becomes 256.
    const UINT entries = bits == 24 ? 0 : std::clamp<UINT>(colorCount, 1, 1u << bits);
    const bool rle = bits == 8 && (flags & kIs6BmpRle);
    const size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    std::vector<BYTE> body;
    if (rle) {
        // Rows are coded from the last to the first, matching the bottom-up order ReadRle expects.
        for (UINT y = height; y-- > 0;)
            EncodeRleRow(pixels + size_t(rowBytes) * y, width, body);
        body.back() = 1;   // the last end-of-line becomes end-of-bitmap
    } else {
        // Filling with zeros also settles the row padding, which the copies below do not touch.
        body.assign(stride * height, 0);
        for (UINT y = 0; y < height; ++y) {
            const BYTE* s = pixels + size_t(rowBytes) * y;
            BYTE* o = body.data() + stride * (height - 1 - y);
            if (bits != 24) {
                std::copy_n(s, PackedRow(width, bits), o);
                continue;
            }
            for (UINT x = 0; x < width; ++x, s += 3, o += 3) {
                o[0] = s[2];
                o[1] = s[1];
                o[2] = s[0];
            }
            // A refusal here ends the call before anything is sent, since output starts only at
            // WriteAll.
            if (!dest->Rows(y + 1, height, width))
                return (Fail(kIs6ErrStopped), 0);
        }
    }
    // File header, 40-byte info header and palette: 256 colours put the pixels at 54 + 1024 =
    // 1078.
    const uint32_t offset = 14 + 40 + 4 * entries;
    // The file size field has 32 bits. Subtracting on the right avoids a sum that could itself
    // wrap.
    if (body.size() > UINT32_MAX - offset)
        return (Fail(kIs6ErrTooLarge), 0);
    std::vector<BYTE> out;
    out.reserve(offset + body.size());
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, uint32_t(offset + body.size()));
    PutLe32(out, 0);
    PutLe32(out, offset);
    PutLe32(out, 40);
    PutLe32(out, width);
    // A positive height marks the rows as bottom-up, as the body was built.
    PutLe32(out, height);
    PutLe16(out, 1);
    PutLe16(out, bits);
    PutLe32(out, rle ? kBiRle8 : kBiRgb);
    PutLe32(out, uint32_t(body.size()));
    // The limit of 2e9 keeps the value inside the signed 32-bit field that ReadHeader reads back.
    PutLe32(out, res ? uint32_t(std::clamp(res->x, 0.0, 2e9)) : 0);
    PutLe32(out, res ? uint32_t(std::clamp(res->y, 0.0, 2e9)) : 0);
    PutLe32(out, entries);
    PutLe32(out, 0);
    for (UINT k = 0; k < entries; ++k) {
        out.push_back(palette[k].rgbBlue);
        out.push_back(palette[k].rgbGreen);
        out.push_back(palette[k].rgbRed);
        out.push_back(0);
    }
    out.insert(out.end(), body.begin(), body.end());
    return WriteAll(dest, out);
}
