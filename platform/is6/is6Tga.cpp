// Truevision TGA: colour-mapped, true-colour and grey images, raw or run-length encoded.
#include "platform/is6/is6FilesInternal.h"

#include <algorithm>
#include <cstring>

using namespace is6;

namespace {

// Reads and writes Truevision TGA images. Every reading entry point first parses the 18-byte
// header and any colour map into one header structure, which leaves the source at the first pixel.
// The decoder depends on that position: it checks the size against the bytes left, expands the
// packets into a raw buffer, and then reorders rows, columns and channels into top-down R, G, B
// order. Writing builds an uncompressed file in memory and hands it to the destination in one
// piece at the end.
struct TgaHeader {
    UINT idLength = 0, mapType = 0, type = 0;
    UINT mapFirst = 0, mapLength = 0, mapEntryBits = 0;
    UINT width = 0, height = 0, depth = 0, descriptor = 0;
    RGBQUAD palette[256] = {};
    UINT paletteCount = 0;

    bool Rle() const { return type >= 9; }
    // Run-length types are the raw types plus 8, so 10 becomes 2 (true colour).
    UINT BaseType() const { return type >= 9 ? type - 8 : type; }
};

// A 15/16-bit pixel (A1 R5 G5 B5, little-endian) to R, G, B.
inline void From555(const BYTE* p, BYTE* rgb)
{
    const UINT v = Le16(p);
    // Scales 0..31 to 0..255, rounding down: 31 gives 255 and 16 gives 131. The top bit of the
    // pixel is ignored.
    rgb[0] = BYTE(((v >> 10) & 31) * 255 / 31);
    rgb[1] = BYTE(((v >> 5) & 31) * 255 / 31);
    rgb[2] = BYTE((v & 31) * 255 / 31);
}

bool ReadHeader(Is6Source* src, TgaHeader& h)
{
    BYTE b[18];
    if (!src->ReadAll(b, 18))
        return Fail(kIs6ErrRead), false;
    h.idLength = b[0];
    h.mapType = b[1];
    h.type = b[2];
    h.mapFirst = Le16(b + 3);
    h.mapLength = Le16(b + 5);
    h.mapEntryBits = b[7];
    h.width = Le16(b + 12);
    h.height = Le16(b + 14);
    h.depth = b[16];
    h.descriptor = b[17];
    const UINT base = h.BaseType();
    // Tested on the stored type, since BaseType alone would let other numbers through.
    const bool typeOk = (h.type >= 1 && h.type <= 3) || (h.type >= 9 && h.type <= 11);
    const bool depthOk = base == 1 ? h.depth == 8 : base == 3 ? h.depth == 8
                                   : (h.depth == 15 || h.depth == 16 || h.depth == 24 ||
                                      h.depth == 32);
    // A colour-mapped image needs a map, and the map must end within 256 entries, so the palette
    // writes below stay in the array: first 16 with length 240 fits, length 241 does not.
    if (!typeOk || !depthOk || h.mapType > 1 || !h.width || !h.height ||
        (base == 1 && (h.mapType != 1 || h.mapFirst + h.mapLength > 256)))
        return Fail(kIs6ErrFormat), false;
    // The image ID lies between the header and the colour map and is skipped.
    if (!src->Seek(h.idLength, 1))
        return Fail(kIs6ErrRead), false;
    // The map is read for true-colour and grey files as well, because the pixels start after it;
    // its colours are kept for colour-mapped images.
    if (h.mapType == 1) {
        // Rounds bits up to whole bytes: 15 and 16 give 2, 24 gives 3, 32 gives 4.
        const UINT entry = (h.mapEntryBits + 7) / 8;
        if (entry < 2 || entry > 4)
            return Fail(kIs6ErrFormat), false;
        std::vector<BYTE> map(size_t(entry) * h.mapLength);
        if (!src->ReadAll(map.data(), map.size()))
            return Fail(kIs6ErrRead), false;
        if (base == 1) {
            for (UINT k = 0; k < h.mapLength; ++k) {
                const BYTE* e = map.data() + size_t(entry) * k;
                BYTE rgb[3];
                if (entry == 2)
                    From555(e, rgb);
                else
                    rgb[0] = e[2], rgb[1] = e[1], rgb[2] = e[0];
                // Entries go in at the map's first index, so pixel values can be used unshifted;
                // indices outside the map stay black.
                h.palette[h.mapFirst + k] = RGBQUAD{rgb[2], rgb[1], rgb[0], 0};
            }
            h.paletteCount = 256;
        }
    }
    if (base == 3) {
        GreyRamp(h.palette, 256);
        h.paletteCount = 256;
    }
    return true;
}

bool ReadPixels(Is6Source* src, const TgaHeader& h, Decoded& d)
{
    // A depth of 15 also takes two bytes: (15 + 7) / 8 = 2.
    const UINT bpp = (h.depth + 7) / 8;
    const size_t count = size_t(d.width) * d.height;
    // A run packet gives at most 128 pixels: sizes the file cannot hold are refused before
    // the buffer is made.
    const uint64_t left = src->Size() - std::min(src->Size(), src->Tell());
    // The minimum above keeps the remainder from wrapping when the position is past the end. With
    // 10 bytes left, a run-length image may have at most 1280 pixels.
    if ((!h.Rle() && uint64_t(count) * bpp > left) || (h.Rle() && count > left * 128))
        return Fail(kIs6ErrRead), false;
    std::vector<BYTE> raw(count * bpp);
    if (!h.Rle()) {
        if (!src->ReadAll(raw.data(), raw.size()))
            return Fail(kIs6ErrRead), false;
    } else {
        size_t at = 0;
        BYTE px[4];
        while (at < count) {
            BYTE packet;
            if (!src->ReadAll(&packet, 1))
                return Fail(kIs6ErrRead), false;
            // The low seven bits hold the count less one: packet 0x83 repeats one pixel 4 times.
            // The clamp stops a packet that runs past the last pixel from writing beyond the
            // buffer.
            const size_t n = std::min<size_t>((packet & 127) + 1, count - at);
            if (packet & 128) {
                if (!src->ReadAll(px, bpp))
                    return Fail(kIs6ErrRead), false;
                for (size_t k = 0; k < n; ++k)
                    std::memcpy(raw.data() + (at + k) * bpp, px, bpp);
            } else if (!src->ReadAll(raw.data() + at * bpp, n * bpp)) {
                return Fail(kIs6ErrRead), false;
            }
            at += n;
        }
    }
    // Without bit 0x20 the file's first row is the bottom one. The flips are applied while copying
    // out, so packets may freely cross row ends.
    const bool topDown = h.descriptor & 0x20, rightToLeft = h.descriptor & 0x10;
    const UINT outBpp = d.Bits() / 8;
    for (UINT y = 0; y < d.height; ++y) {
        const BYTE* s = raw.data() + size_t(topDown ? y : d.height - 1 - y) * d.width * bpp;
        BYTE* o = d.Row(y);
        for (UINT x = 0; x < d.width; ++x) {
            const BYTE* p = s + size_t(rightToLeft ? d.width - 1 - x : x) * bpp;
            BYTE* q = o + size_t(x) * outBpp;
            if (bpp == 1) {
                q[0] = p[0];
            } else if (bpp == 2) {
                From555(p, q);
            } else {
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                // The fourth byte is copied as alpha for 32-bit files, the one depth that decodes
                // to four bytes per pixel.
                if (outBpp == 4)
                    q[3] = p[3];
            }
        }
    }
    return true;
}

}  // namespace

// Each output pointer may be null. The bits reported are the file's own depth, so a 16-bit file
// gives 16 although it decodes to 24-bit RGB.
BOOL _is6_GetTGADims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bits)
{
    const auto h = LoadHeader<TgaHeader>(src, ReadHeader);
    if (!h)
        return FALSE;
    if (width)
        *width = h->width;
    if (height)
        *height = h->height;
    if (bits)
        *bits = h->depth;
    return Succeed();
}

BOOL _is6_GetTGAPalette(HIS6SOURCE src, RGBQUAD* palette, UINT* colorCount)
{
    return GetHeaderPalette<TgaHeader>(src, palette, colorCount, ReadHeader);
}

BYTE* _is6_ReadTGA(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                   UINT flags)
{
    const auto h = LoadHeader<TgaHeader>(src, ReadHeader);
    if (!h)
        return nullptr;
    Decoded d;
    d.width = h->width;
    d.height = h->height;
    const UINT base = h->BaseType();
    // 15-, 16- and 24-bit pixels all decode to RGB; 32-bit ones keep their alpha.
    d.form = base == 1 ? Form::Index8 : base == 3 ? Form::Grey8
             : h->depth == 32 ? Form::Rgba32 : Form::Rgb24;
    TakeHeaderPalette(d, *h);
    if (!d.Allocate() || !ReadPixels(src, *h, d))
        return nullptr;
    return Deliver(d, bits, palette, width, height);
}

SIZE_T _is6_WriteTGA(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                     UINT rowBytes, const RGBQUAD* palette, const LibraryResolution* res,
                     UINT flags)
{
    // The header stores width and height in 16 bits, hence the limit of 65535. Eight-bit pixels
    // need a palette, and 256 entries are read from it.
    if ((bits != 32 && bits != 24 && bits != 8) ||
        !WriteArgsOk(dest, pixels, width, height, bits, rowBytes) || (bits == 8 && !palette) ||
        width > 65535 || height > 65535)
        return (Fail(kIs6ErrBadArgument), 0);
    std::vector<BYTE> out;
    const UINT bpp = bits / 8;
    out.reserve(18 + 768 + size_t(width) * height * bpp + 26);
    out.push_back(0);
    out.push_back(bits == 8 ? 1 : 0);
    out.push_back(bits == 8 ? 1 : 2);
    PutLe16(out, 0);
    PutLe16(out, bits == 8 ? 256 : 0);
    out.push_back(bits == 8 ? 24 : 0);
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, width);
    PutLe16(out, height);
    out.push_back(BYTE(bits));
    // Bit 0x20 marks top-down rows, and the low bits give the number of alpha bits: 0x28 for
    // 32-bit images, 0x20 otherwise.
    out.push_back(BYTE(0x20 | (bits == 32 ? 8 : 0)));   // top-down rows
    if (bits == 8)
        for (int k = 0; k < 256; ++k) {
            out.push_back(palette[k].rgbBlue);
            out.push_back(palette[k].rgbGreen);
            out.push_back(palette[k].rgbRed);
        }
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = pixels + size_t(rowBytes) * y;
        if (bits == 8) {
            out.insert(out.end(), s, s + width);
        } else {
            for (UINT x = 0; x < width; ++x, s += bpp) {
                out.push_back(s[2]);
                out.push_back(s[1]);
                out.push_back(s[0]);
                if (bpp == 4)
                    out.push_back(s[3]);
            }
        }
        // A false result stops the write. The file is still in the local buffer at this point, so
        // none of it has been sent.
        if (!dest->Rows(y + 1, height, width))
            return (Fail(kIs6ErrStopped), 0);
    }
    // Version 2 footer: lets the type be recognised without the file's name.
    PutLe32(out, 0);
    PutLe32(out, 0);
    const char footer[] = "TRUEVISION-XFILE.";
    // sizeof counts the terminating zero, which belongs to the signature: 18 bytes, making 26 with
    // the two zero offsets before it.
    out.insert(out.end(), footer, footer + sizeof footer);
    return WriteAll(dest, out);
}
