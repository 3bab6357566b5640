// Photoshop files: the flattened composite image, read and written (no layers).
#include "platform/is6/is6FilesInternal.h"

#include <algorithm>
#include <cstring>

using namespace is6;

namespace {

// Reads the merged picture of a Photoshop file into a Decoded and writes 8- or 24-bit pixels as a
// new file. ReadHeader checks the fixed header, takes the palette and steps over the sections up
// to the image data, whose position it leaves in PsdHeader. ReadPlanes then loads the channels,
// which are stored one whole plane after another, and Compose interleaves them into rows for
// Deliver. Writing goes the other way: split into planes, pack each row, then send the finished
// buffer in one go.
enum : UINT { kModeBitmap = 0, kModeGrey = 1, kModeIndexed = 2, kModeRgb = 3, kModeCmyk = 4,
              kModeDuotone = 8 };

struct PsdHeader {
    UINT channels = 0, width = 0, height = 0, depth = 0, mode = 0;
    RGBQUAD palette[256] = {};
    UINT paletteCount = 0;
    uint64_t dataOffset = 0;   // compression field of the image data section
};

// Steps over a section made of a big-endian 32-bit length and that many bytes. The sum is 64-bit,
// so a huge length cannot wrap round, and one that reaches past the end of the source is refused
// before the seek.
bool Skip32Section(Is6Source* src)
{
    BYTE len[4];
    if (!src->ReadAll(len, 4))
        return Fail(kIs6ErrRead), false;
    const uint64_t n = Be32(len);
    if (src->Tell() + n > src->Size() || !src->Seek(int64_t(n), 1))
        return Fail(kIs6ErrRead), false;
    return true;
}

bool ReadHeader(Is6Source* src, PsdHeader& h)
{
    BYTE b[26];
    if (!src->ReadAll(b, 26))
        return Fail(kIs6ErrRead), false;
    // Version 1 is the plain PSD layout; the large-document variant carries 2 and is refused.
    if (std::memcmp(b, "8BPS", 4) != 0 || Be16(b + 4) != 1)
        return Fail(kIs6ErrFormat), false;
    h.channels = Be16(b + 12);
    h.height = Be32(b + 14);
    h.width = Be32(b + 18);
    h.depth = Be16(b + 22);
    h.mode = Be16(b + 24);
    const bool depthOk = h.mode == kModeBitmap ? h.depth == 1 : (h.depth == 8 || h.depth == 16);
    // Further channels beyond these, such as alpha, are allowed up to 56 but not decoded. The
    // minimum guarantees that the planes _is6_ReadPSD asks for are present in the file.
    const UINT minChannels = h.mode == kModeRgb ? 3 : h.mode == kModeCmyk ? 4 : 1;
    const bool modeOk = h.mode <= kModeCmyk || h.mode == kModeDuotone;
    if (!modeOk || !depthOk || h.channels < minChannels || h.channels > 56 || !h.width ||
        !h.height || (h.mode == kModeIndexed && h.depth != 8))
        return Fail(kIs6ErrFormat), false;
    BYTE len[4];
    if (!src->ReadAll(len, 4))
        return Fail(kIs6ErrRead), false;
    const uint32_t modeData = Be32(len);
    if (h.mode == kModeIndexed) {
        BYTE map[768];
        // The length is tested first, so a section too short for a colour table is a format error,
        // while a failed read of a full one is a read error.
        if (modeData < 768 || !src->ReadAll(map, 768))
            return Fail(modeData < 768 ? kIs6ErrFormat : kIs6ErrRead), false;
        // The table is planar: 256 reds, then 256 greens, then 256 blues. Entry 5 is therefore
        // made of bytes 5, 261 and 517.
        for (int k = 0; k < 256; ++k)
            h.palette[k] = RGBQUAD{map[512 + k], map[256 + k], map[k], 0};
        h.paletteCount = 256;
        if (!src->Seek(modeData - 768, 1))
            return Fail(kIs6ErrRead), false;
    } else {
        if (src->Tell() + modeData > src->Size() || !src->Seek(modeData, 1))
            return Fail(kIs6ErrRead), false;
        if (h.mode == kModeGrey || h.mode == kModeDuotone) {
            GreyRamp(h.palette, 256);
            h.paletteCount = 256;
        } else if (h.mode == kModeBitmap) {
            // In bitmap mode a 0 bit is white. Entry 1 keeps its zero initial value, which is
            // black, so Compose can copy the bits unchanged.
            h.palette[0] = RGBQUAD{255, 255, 255, 0};
            h.paletteCount = 2;
        }
    }
    if (!Skip32Section(src) || !Skip32Section(src))   // image resources, layers and masks
        return false;
    h.dataOffset = src->Tell();
    return true;
}

// PackBits of one row into out (exactly rowBytes bytes).
bool UnpackBits(const BYTE* in, size_t inLen, BYTE* out, size_t rowBytes)
{
    size_t i = 0, o = 0;
    while (o < rowBytes && i < inLen) {
        const int n = int8_t(in[i++]);
        if (n >= 0) {
            const size_t count = size_t(n) + 1;
            if (i + count > inLen || o + count > rowBytes)
                return false;
            std::memcpy(out + o, in + i, count);
            i += count;
            o += count;
        } else if (n != -128) {
            const size_t count = size_t(1 - n);
            if (i >= inLen || o + count > rowBytes)
                return false;
            std::memset(out + o, in[i++], count);
            o += count;
        }
    }
    return o == rowBytes;
}

// Appends one packed row to out. Two or more equal bytes become a run, the rest literals, in
// packets of up to 128: 05 05 05 07 08 becomes FE 05 01 07 08. The longest run is coded as 1 - 128
// = -127, so the no-op value -128 is not produced.
void PackBits(const BYTE* s, size_t n, std::vector<BYTE>& out)
{
    size_t x = 0;
    while (x < n) {
        size_t run = 1;
        while (x + run < n && run < 128 && s[x + run] == s[x])
            ++run;
        if (run >= 2) {
            out.push_back(BYTE(1 - int(run)));
            out.push_back(s[x]);
            x += run;
            continue;
        }
        size_t lit = 1;
        // A literal stops just before a pair of equal bytes, so that the pair starts a run on the
        // next turn. The inner bound keeps the look-ahead from reading past the row.
        while (x + lit < n && lit < 128 && !(x + lit + 1 < n && s[x + lit] == s[x + lit + 1]))
            ++lit;
        out.push_back(BYTE(lit - 1));
        out.insert(out.end(), s + x, s + x + lit);
        x += lit;
    }
}

// Reads the first `planes` channel planes, each height rows of rowBytes, into planeData.
bool ReadPlanes(Is6Source* src, const PsdHeader& h, UINT planes, std::vector<BYTE>& planeData)
{
    const size_t rowBytes = h.depth == 1 ? (size_t(h.width) + 7) / 8 : size_t(h.width) * h.depth / 8;
    const size_t planeBytes = rowBytes * h.height;
    BYTE c[2];
    if (!src->Seek(int64_t(h.dataOffset), 0) || !src->ReadAll(c, 2))
        return Fail(kIs6ErrRead), false;
    const UINT compression = Be16(c);
    if (compression > 1)
        return Fail(kIs6ErrFormat), false;
    // Raw planes cannot be larger than the source, so a false size is caught before the buffer is
    // allocated.
    if (compression == 0 && uint64_t(planeBytes) * planes > src->Size())
        return Fail(kIs6ErrRead), false;
    planeData.resize(planeBytes * planes);
    if (compression == 0)
        return src->ReadAll(planeData.data(), planeData.size()) ? true
                                                                : (Fail(kIs6ErrRead), false);
    // Row byte counts of every channel come first.
    const size_t rows = size_t(h.channels) * h.height;
    if (rows * 2 > src->Size())
        return Fail(kIs6ErrRead), false;
    std::vector<BYTE> counts(rows * 2);
    if (!src->ReadAll(counts.data(), counts.size()))
        return Fail(kIs6ErrRead), false;
    std::vector<BYTE> packed;
    // r runs on through the planes, so row y of plane p is p * height + y in both the table and
    // planeData. Channels after the wanted planes are left unread.
    for (size_t r = 0; r < size_t(planes) * h.height; ++r) {
        packed.resize(Be16(counts.data() + 2 * r));
        if (!src->ReadAll(packed.data(), packed.size()))
            return Fail(kIs6ErrRead), false;
        if (!UnpackBits(packed.data(), packed.size(), planeData.data() + rowBytes * r, rowBytes))
            return Fail(kIs6ErrFormat), false;
    }
    return true;
}

bool Compose(const PsdHeader& h, const std::vector<BYTE>& planes, Decoded& d)
{
    const size_t stride = size_t(h.width) * h.depth / 8;
    const size_t planeBytes = h.depth == 1 ? (size_t(h.width) + 7) / 8 * h.height : stride * h.height;
    // Samples are big-endian, so offset x * 2 is the high byte at 16 bits. At depth 1 step is 0,
    // but the Bits1 branch leaves the loop body before it is used.
    const UINT step = h.depth / 8;   // 16-bit samples keep their high byte
    for (UINT y = 0; y < d.height; ++y) {
        BYTE* o = d.Row(y);
        if (d.form == Form::Bits1) {
            std::copy_n(planes.data() + PackedRow(d.width, 1) * y, PackedRow(d.width, 1), o);
            continue;
        }
        const BYTE* p0 = planes.data() + stride * y;
        if (d.form != Form::Rgb24) {
            for (UINT x = 0; x < d.width; ++x)
                o[x] = p0[size_t(x) * step];
            continue;
        }
        const BYTE* p1 = p0 + planeBytes;
        const BYTE* p2 = p1 + planeBytes;
        const BYTE* p3 = p2 + planeBytes;
        for (UINT x = 0; x < d.width; ++x, o += 3) {
            const size_t i = size_t(x) * step;
            if (h.mode == kModeRgb) {
                o[0] = p0[i];
                o[1] = p1[i];
                o[2] = p2[i];
            } else {
                // Stored inverted: 255 is no ink.
                const UINT k = p3[i];
                // With inverted inks, colour times black gives the light that remains, and adding
                // 127 rounds it: 200 with k = 128 gives (25600 + 127) / 255 = 100.
                o[0] = BYTE((p0[i] * k + 127) / 255);
                o[1] = BYTE((p1[i] * k + 127) / 255);
                o[2] = BYTE((p2[i] * k + 127) / 255);
            }
        }
    }
    return true;
}

}  // namespace

BOOL _is6_GetPSDDims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bits, UINT* mode)
{
    const auto h = LoadHeader<PsdHeader>(src, ReadHeader);
    if (!h)
        return FALSE;
    if (width)
        *width = h->width;
    if (height)
        *height = h->height;
    // Bits per pixel over all channels, so RGB with one alpha channel at 8 bits reports 32.
    if (bits)
        *bits = h->channels * h->depth;
    if (mode)
        *mode = h->mode;
    return Succeed();
}

BOOL _is6_GetPSDPalette(HIS6SOURCE src, RGBQUAD* palette, UINT* colorCount)
{
    return GetHeaderPalette<PsdHeader>(src, palette, colorCount, ReadHeader);
}

BYTE* _is6_ReadPSD(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                   UINT flags)
{
    const auto h = LoadHeader<PsdHeader>(src, ReadHeader);
    if (!h)
        return nullptr;
    Decoded d;
    d.width = h->width;
    d.height = h->height;
    switch (h->mode) {
    case kModeBitmap: d.form = Form::Bits1; break;
    case kModeIndexed: d.form = Form::Index8; break;
    case kModeRgb:
    case kModeCmyk: d.form = Form::Rgb24; break;
    default: d.form = Form::Grey8; break;
    }
    TakeHeaderPalette(d, *h);
    // Comes before ReadPlanes, whose buffers are sized from the header's width and height.
    if (!SizeOk(d.width, d.height))
        return (Fail(kIs6ErrTooLarge), nullptr);
    const UINT planes = h->mode == kModeRgb ? 3 : h->mode == kModeCmyk ? 4 : 1;
    std::vector<BYTE> planeData;
    if (!ReadPlanes(src, *h, planes, planeData) || !d.Allocate() || !Compose(*h, planeData, d))
        return nullptr;
    return Deliver(d, bits, palette, width, height);
}

SIZE_T _is6_WritePSD(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                     UINT rowBytes, const RGBQUAD* palette, UINT flags)
{
    // 30000 is the largest side the format allows. The palette is read as 256 entries whatever the
    // picture uses.
    if ((bits != 24 && bits != 8) || !WriteArgsOk(dest, pixels, width, height, bits, rowBytes) ||
        (bits == 8 && !palette) || width > 30000 || height > 30000)
        return (Fail(kIs6ErrBadArgument), 0);
    const UINT channels = bits == 24 ? 3 : 1;
    std::vector<BYTE> out = {'8', 'B', 'P', 'S'};
    PutBe16(out, 1);
    out.insert(out.end(), 6, 0);
    PutBe16(out, channels);
    PutBe32(out, height);
    PutBe32(out, width);
    PutBe16(out, 8);
    PutBe16(out, bits == 24 ? kModeRgb : kModeIndexed);
    if (bits == 8) {
        PutBe32(out, 768);
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 256; ++k)
                out.push_back(c == 0 ? palette[k].rgbRed : c == 1 ? palette[k].rgbGreen
                                                                  : palette[k].rgbBlue);
    } else {
        PutBe32(out, 0);
    }
    PutBe32(out, 0);   // image resources
    PutBe32(out, 0);   // layers and masks
    PutBe16(out, 1);   // PackBits
    // Packed lengths are known only after packing, so room for the table is kept here and filled
    // in row by row. An offset is stored because out may move as it grows.
    const size_t countsAt = out.size();
    out.resize(countsAt + size_t(channels) * height * 2);
    std::vector<BYTE> plane(width);
    for (UINT c = 0; c < channels; ++c)
        for (UINT y = 0; y < height; ++y) {
            const BYTE* s = pixels + size_t(rowBytes) * y;
            for (UINT x = 0; x < width; ++x)
                plane[x] = s[size_t(x) * channels + c];
            const size_t before = out.size();
            PackBits(plane.data(), width, out);
            // The worst case is single bytes between pairs, where 3 bytes become 4. A row of 30000
            // then packs to about 40000 bytes, which still fits the 16-bit count.
            const size_t n = out.size() - before;
            const size_t at = countsAt + 2 * (size_t(c) * height + y);
            out[at] = BYTE(n >> 8);
            out[at + 1] = BYTE(n);
            // Progress counts rows over all planes, so an RGB picture runs to three times its
            // height. A stop here returns before WriteAll, with the packed file still only in out.
            if (!dest->Rows(c * height + y + 1, channels * height, width))
                return (Fail(kIs6ErrStopped), 0);
        }
    return WriteAll(dest, out);
}
