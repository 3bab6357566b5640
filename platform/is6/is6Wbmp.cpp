// Wireless bitmaps (type 0): one bit per pixel, 1 is white.
#include "platform/is6/is6FilesInternal.h"

#include <algorithm>

using namespace is6;

namespace {

// Converts wireless bitmaps to and from the library's pixel buffers. Both read entries go through
// one header parser, which takes the type, the fixed byte, the width and the height in file order
// and leaves the source at the first pixel byte. The full reader then loads the packed rows into a
// Decoded and passes it to Deliver. The writer builds the whole file in memory and sends it in one
// call, turning every nonzero 8-bit pixel white.
bool ReadInt(Is6Source* src, UINT& value)
{
    value = 0;
    // Five groups of seven bits are enough for 32 bits; a fifth byte that still announces another
    // is a format error.
    for (int k = 0; k < 5; ++k) {
        BYTE b;
        if (!src->ReadAll(&b, 1))
            return Fail(kIs6ErrRead), false;
        // The highest group comes first: 0x81 0x20 gives 1, then 1 * 128 + 32 = 160.
        value = value << 7 | (b & 127);
        if (!(b & 128))
            return true;
    }
    return Fail(kIs6ErrFormat), false;
}

void PutInt(std::vector<BYTE>& out, UINT v)
{
    BYTE groups[5];
    int n = 0;
    // The body runs once even for 0, which still needs one byte.
    do {
        groups[n++] = BYTE(v & 127);
        v >>= 7;
    } while (v);
    // Groups were collected lowest first, so they go out backwards. n is already decremented in
    // the body, so it is 0 for the final byte alone: 160 goes out as 0x81 0x20.
    while (n-- > 0)
        out.push_back(BYTE(groups[n] | (n ? 128 : 0)));
}

bool ReadHeader(Is6Source* src, UINT& width, UINT& height)
{
    UINT type = 0;
    BYTE fixed = 0;
    if (!ReadInt(src, type))
        return false;
    if (!src->ReadAll(&fixed, 1))
        return Fail(kIs6ErrRead), false;
    // The mask accepts a fixed byte only if no bits other than 5 and 6 are set.
    if (type != 0 || (fixed & 0x9F))
        return Fail(kIs6ErrFormat), false;
    if (!ReadInt(src, width) || !ReadInt(src, height))
        return false;
    if (!width || !height)
        return Fail(kIs6ErrFormat), false;
    return true;
}

}  // namespace

BOOL _is6_GetWBMPDims(HIS6SOURCE src, UINT* width, UINT* height)
{
    if (!src)
        return Fail(kIs6ErrBadArgument);
    UINT w = 0, h = 0;
    if (!ReadHeader(src, w, h))
        return FALSE;
    if (width)
        *width = w;
    if (height)
        *height = h;
    return Succeed();
}

BYTE* _is6_ReadWBMP(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                    UINT flags)
{
    if (!src)
        return (Fail(kIs6ErrBadArgument), nullptr);
    Decoded d;
    if (!ReadHeader(src, d.width, d.height))
        return nullptr;
    // Raw bits: a size the file cannot hold is refused before allocating.
    const uint64_t need = uint64_t(PackedRow(d.width, 1)) * d.height;
    // Size() counts the header too, so a file a few bytes short passes here and fails at ReadAll.
    if (need > src->Size())
        return (Fail(kIs6ErrRead), nullptr);
    d.form = Form::Bits1;
    d.palette[0] = RGBQUAD{0, 0, 0, 0};
    d.palette[1] = RGBQUAD{255, 255, 255, 0};
    d.colorCount = 2;
    if (!d.Allocate())
        return nullptr;
    if (!src->ReadAll(Bytes(d.pixels), size_t(need)))
        return (Fail(kIs6ErrRead), nullptr);
    return Deliver(d, bits, palette, width, height);
}

SIZE_T _is6_WriteWBMP(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                      UINT flags)
{
    if (!WriteArgsOk(dest, pixels, width, height, 8, rowBytes))
        return (Fail(kIs6ErrBadArgument), 0);
    std::vector<BYTE> out = {0, 0};
    PutInt(out, width);
    PutInt(out, height);
    const size_t row = PackedRow(width, 1);
    const size_t start = out.size();
    // The rows start out black, so the loop sets only the white bits.
    out.resize(start + row * height, 0);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = pixels + size_t(rowBytes) * y;
        BYTE* o = out.data() + start + row * y;
        for (UINT x = 0; x < width; ++x)
            if (s[x])
                PutBit(o, x, 1);
    }
    return WriteAll(dest, out);
}
