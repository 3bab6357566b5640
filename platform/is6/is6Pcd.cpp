// Photo CD image packs: the three uncompressed resolutions (base/16, base/4 and base), PhotoYCC
// 4:2:0 converted to R, G, B. The larger ones add Huffman-coded residuals and are not read.
#include "platform/is6/is6FilesInternal.h"

#include <algorithm>
#include <cstring>

using namespace is6;

namespace {

// Reads one of three fixed-size pictures out of an image pack and returns it upright as RGB. Both
// entry functions first call ReadRotation, which checks the signature and fetches the orientation.
// The reader then loads the whole level, converts it in its stored landscape layout and turns it
// while copying into the delivered buffer. Sizes given to the caller are those after turning.
constexpr UINT kSector = 2048;

// offset is the byte position in the file where the first luma row of the level starts.
struct PcdLevel {
    UINT width, height;
    uint64_t offset;
};
// Indexed by resolution 1..3, landscape sizes as stored.
constexpr PcdLevel kLevels[] = {
    {0, 0, 0}, {192, 128, 4 * kSector}, {384, 256, 23 * kSector}, {768, 512, 96 * kSector}};

// Rotation code of the image pack: 0 upright, 1 turned left, 2 upside down, 3 turned right.
bool ReadRotation(Is6Source* src, UINT& rotation)
{
    BYTE sig[7], b = 0;
    if (!src->Seek(kSector, 0) || !src->ReadAll(sig, 7))
        return Fail(kIs6ErrRead), false;
    // The signature is checked before the rotation byte is used, so a foreign file gives a format
    // error and a short one a read error.
    if (std::memcmp(sig, "PCD_IPI", 7) != 0)
        return Fail(kIs6ErrFormat), false;
    if (!src->Seek(0x0E02, 0) || !src->ReadAll(&b, 1))
        return Fail(kIs6ErrRead), false;
    rotation = b & 3;
    return true;
}

// Clamping comes before the half is added: 255 becomes 255.5 and truncates back to 255, so the
// cast stays in range.
inline BYTE Clamp255(double v) { return BYTE(std::clamp(v, 0.0, 255.0) + 0.5); }

}  // namespace

BOOL _is6_GetPCDDims(HIS6SOURCE src, UINT resolution, UINT* width, UINT* height)
{
    if (!src || resolution < 1 || resolution > 3)
        return Fail(kIs6ErrBadArgument);
    UINT rotation = 0;
    if (!ReadRotation(src, rotation))
        return FALSE;
    const PcdLevel& l = kLevels[resolution];
    // Codes 1 and 3 are the quarter turns, so the low bit alone tells whether width and height
    // swap.
    const bool turned = rotation & 1;
    if (width)
        *width = turned ? l.height : l.width;
    if (height)
        *height = turned ? l.width : l.height;
    return Succeed();
}

BYTE* _is6_ReadPCD(HIS6SOURCE src, UINT* width, UINT* height, UINT resolution, UINT flags)
{
    if (!src || resolution < 1 || resolution > 3)
        return (Fail(kIs6ErrBadArgument), nullptr);
    UINT rotation = 0;
    if (!ReadRotation(src, rotation))
        return nullptr;
    const PcdLevel& l = kLevels[resolution];
    const size_t pairBytes = size_t(l.width) * 3;   // two luma rows, two half-width chroma rows
    // The 192 by 128 level has 192 * 3 = 576 bytes per row pair and 64 pairs, 36864 bytes in all.
    std::vector<BYTE> ycc(pairBytes * (l.height / 2));
    if (!src->Seek(int64_t(l.offset), 0) || !src->ReadAll(ycc.data(), ycc.size()))
        return (Fail(kIs6ErrRead), nullptr);
    std::vector<BYTE> rgb(size_t(l.width) * l.height * 3);
    for (UINT pair = 0; pair < l.height / 2; ++pair) {
        const BYTE* y0 = ycc.data() + pairBytes * pair;
        // Within a pair the order is two luma rows, then the C1 row, then the C2 row. Both luma
        // rows share the chroma, and x / 2 below spreads each sample over two columns.
        const BYTE* c1 = y0 + 2 * size_t(l.width);
        const BYTE* c2 = c1 + l.width / 2;
        for (UINT r = 0; r < 2; ++r) {
            const BYTE* yr = y0 + size_t(r) * l.width;
            BYTE* o = rgb.data() + (size_t(pair) * 2 + r) * l.width * 3;
            for (UINT x = 0; x < l.width; ++x, o += 3) {
                // 156 and 137 are the chroma values of a neutral pixel: with those, luma 100 gives
                // 135.84 in all three channels, stored as 136.
                const double L = 1.3584 * yr[x];
                const double C1 = 2.2179 * (c1[x / 2] - 156.0);
                const double C2 = 1.8215 * (c2[x / 2] - 137.0);
                o[0] = Clamp255(L + C2);
                // The factors are the luma weights of blue and red divided by that of green (0.114
                // / 0.587 and 0.299 / 0.587), which recovers green from luma and the two
                // differences.
                o[1] = Clamp255(L - 0.194 * C1 - 0.509 * C2);
                o[2] = Clamp255(L + C1);
            }
        }
    }
    Decoded d;
    // Indexed by the rotation code; each entry is the turn that brings the picture upright.
    static const UINT kTurn[] = {0, kIs6Rotate270, kIs6Rotate180, kIs6Rotate90};
    const bool turned = rotation & 1;
    d.width = turned ? l.height : l.width;
    d.height = turned ? l.width : l.height;
    d.form = Form::Rgb24;
    if (!d.Allocate())
        return nullptr;
    // An upright picture needs only a copy. Both paths write rows of d.width * 3 bytes with no
    // padding.
    if (rotation == 0)
        std::copy(rgb.begin(), rgb.end(), Bytes(d.pixels));
    else if (!_is6_QuickRotateImage(rgb.data(), l.width, l.height, l.width * 3, Bytes(d.pixels),
                                    d.width * 3, kTurn[rotation], 3, 0))
        return nullptr;
    return Deliver(d, 24, nullptr, width, height);
}
