// GIF over giflib: the first frame on its logical screen, and single-frame writing.
#include "platform/is6/is6FilesInternal.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include <gif_lib.h>

using namespace is6;

namespace {

// Reads the first image of a GIF and writes single-image GIFs, with giflib doing the coding and
// the callbacks here moving its bytes through the Is6Source or Is6Dest kept in UserData. Both
// directions are strictly sequential. A reader opens the stream, walks the records to the first
// image descriptor and then takes the lines, which land in a screen-sized index picture that
// Deliver converts. The writer puts out the screen descriptor, an optional transparency extension,
// the image descriptor and the lines, then closes the encoder.
int ReadFunc(GifFileType* gif, GifByteType* buf, int len)
{
    return int(static_cast<Is6Source*>(gif->UserData)->Read(buf, size_t(len)));
}

// giflib takes any count other than len as a write failure, so a failed write returns 0.
int WriteFunc(GifFileType* gif, const GifByteType* buf, int len)
{
    return static_cast<Is6Dest*>(gif->UserData)->Write(buf, size_t(len)) ? len : 0;
}

// Closing also frees the colour maps, so a map obtained from FrameMap is valid only while its
// ScopedGif lives.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int err = 0;
        DGifCloseFile(gif, &err);
    }
};
using ScopedGif = ScopedResource<GifFileType*, GifCloser>;

ScopedGif Open(Is6Source* src)
{
    int err = 0;
    ScopedGif gif(DGifOpen(src, ReadFunc, &err));
    if (!gif)
        Fail(err == D_GIF_ERR_READ_FAILED ? kIs6ErrRead : kIs6ErrFormat);
    return gif;
}

UINT ReadError(GifFileType* gif)
{
    return gif->Error == D_GIF_ERR_READ_FAILED ? kIs6ErrRead : kIs6ErrFormat;
}

// Moves to the first image and reads its descriptor; extensions are skipped.
bool FirstImage(GifFileType* gif)
{
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return Fail(ReadError(gif)), false;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(gif) != GIF_ERROR ? true : (Fail(ReadError(gif)), false);
        if (type == TERMINATE_RECORD_TYPE)
            return Fail(kIs6ErrFormat), false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
                return Fail(ReadError(gif)), false;
            // An extension is a chain of sub-blocks, and ext becomes null at its end. The chain
            // must be drained before the next record type can be read.
            while (ext)
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
                    return Fail(ReadError(gif)), false;
        }
    }
}

// The image's own colour map takes precedence over the screen's. Null when the file has neither,
// which callers must check.
const ColorMapObject* FrameMap(GifFileType* gif)
{
    return gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
}

}  // namespace

BOOL _is6_GetGIFDims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bits)
{
    if (!src)
        return Fail(kIs6ErrBadArgument);
    ScopedGif gif = Open(src);
    if (!gif || !FirstImage(gif.get()))
        return FALSE;
    const ColorMapObject* map = FrameMap(gif.get());
    if (!map)
        return Fail(kIs6ErrFormat);
    if (width)
        *width = UINT(gif.get()->SWidth);
    if (height)
        *height = UINT(gif.get()->SHeight);
    if (bits)
        *bits = UINT(std::clamp(map->BitsPerPixel, 1, 8));
    return Succeed();
}

BYTE* _is6_ReadGIF(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                   UINT flags)
{
    if (!src)
        return (Fail(kIs6ErrBadArgument), nullptr);
    ScopedGif gif = Open(src);
    if (!gif || !FirstImage(gif.get()))
        return nullptr;
    GifFileType* g = gif.get();
    const ColorMapObject* map = FrameMap(g);
    const GifImageDesc& desc = g->Image;
    if (!map || desc.Width <= 0 || desc.Height <= 0)
        return (Fail(kIs6ErrFormat), nullptr);
    Decoded d;
    // A frame larger than its screen widens the screen.
    d.width = UINT(std::max(g->SWidth, desc.Left + desc.Width));
    // Covering both the screen and the frame keeps every decoded line inside the buffer. A screen
    // 100 high with a frame 90 high at top 20 gives 110 rows.
    d.height = UINT(std::max(g->SHeight, desc.Top + desc.Height));
    d.form = Form::Index8;
    d.colorCount = UINT(std::clamp(map->ColorCount, 0, 256));
    for (UINT k = 0; k < d.colorCount; ++k)
        d.palette[k] = RGBQUAD{map->Colors[k].Blue, map->Colors[k].Green, map->Colors[k].Red, 0};
    if (!d.Allocate())
        return nullptr;
    const BYTE background = g->SColorMap ? BYTE(g->SBackGroundColor) : 0;
    // Pixels the frame does not cover keep this value. The background index refers to the screen's
    // colour map, so without that map 0 is used.
    std::fill(Bytes(d.pixels), Bytes(d.pixels) + size_t(d.width) * d.height, background);
    std::vector<GifPixelType> line(size_t(desc.Width));
    auto readRow = [&](int y) {
        if (DGifGetLine(g, line.data(), desc.Width) == GIF_ERROR)
            return false;
        std::copy(line.begin(), line.end(), d.Row(UINT(desc.Top + y)) + desc.Left);
        return true;
    };
    // Interlaced lines arrive in four passes. For 10 rows the order is 0, 8, then 4, then 2, 6,
    // then 1, 3, 5, 7, 9.
    if (desc.Interlace) {
        static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kStart[pass]; y < desc.Height; y += kStep[pass])
                if (!readRow(y))
                    return (Fail(ReadError(g)), nullptr);
    } else {
        for (int y = 0; y < desc.Height; ++y)
            if (!readRow(y))
                return (Fail(ReadError(g)), nullptr);
    }
    return Deliver(d, bits, palette, width, height);
}

SIZE_T _is6_WriteGIF(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                     UINT interlaced, int transparentIndex, UINT bits, const RGBQUAD* palette,
                     UINT flags)
{
    if (!WriteArgsOk(dest, pixels, width, height, 8, rowBytes) || !palette || bits < 1 ||
        bits > 8 || width > 65535 || height > 65535)
        return (Fail(kIs6ErrBadArgument), 0);
    // The caller's palette must hold this many entries: 4 bits read 16 of them.
    const int count = 1 << bits;
    // Working memory first, so a refusal leaves no encoder open.
    std::vector<GifColorType> colours;
    std::vector<GifPixelType> line;
    try {
        colours.resize(static_cast<size_t>(count));
        line.resize(width);
    } catch (const std::bad_alloc&) {
        return (Fail(kIs6ErrOutOfMemory), 0);
    }
    for (int k = 0; k < count; ++k)
        colours[k] = GifColorType{palette[k].rgbRed, palette[k].rgbGreen, palette[k].rgbBlue};
    // The destination may already hold data, so the returned size is measured from here.
    const uint64_t start = dest->Tell();
    int err = 0;
    GifFileType* gif = EGifOpen(dest, WriteFunc, &err);
    if (!gif)
        return (Fail(kIs6ErrOutOfMemory), 0);
    ColorMapObject* map = GifMakeMapObject(count, colours.data());
    bool ok = map != nullptr;
    // The transparency extension belongs to GIF89a, and the version must be set before the screen
    // descriptor, which writes the header.
    EGifSetGifVersion(gif, transparentIndex >= 0);
    ok = ok && EGifPutScreenDesc(gif, int(width), int(height), int(bits), 0, map) != GIF_ERROR;
    // An index beyond the table writes no extension, and the image comes out opaque.
    if (ok && transparentIndex >= 0 && transparentIndex < count) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.TransparentColor = transparentIndex;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_ERROR;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, int(width), int(height), interlaced != 0, nullptr) !=
                   GIF_ERROR;
    auto putRow = [&](UINT y) {
        const BYTE* s = pixels + size_t(rowBytes) * y;
        // Indexes past the table would make a file no reader accepts.
        for (UINT x = 0; x < width; ++x)
            line[x] = GifPixelType(s[x] & (count - 1));
        return EGifPutLine(gif, line.data(), int(width)) != GIF_ERROR;
    };
    if (ok && interlaced) {
        static const UINT kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        for (int pass = 0; ok && pass < 4; ++pass)
            for (UINT y = kStart[pass]; ok && y < height; y += kStep[pass])
                ok = putRow(y);
    } else {
        for (UINT y = 0; ok && y < height; ++y)
            ok = putRow(y);
    }
    // giflib made its own copy of the map for the screen descriptor, so this one is still ours to
    // free.
    GifFreeMapObject(map);
    // The close runs after a failure too, because it releases the encoder. It also writes the
    // trailer, so its result counts towards success.
    const bool closed = EGifCloseFile(gif, &err) != GIF_ERROR;
    if (!ok || !closed)
        return (Fail(dest->failed ? kIs6ErrWrite : kIs6ErrFormat), 0);
    Succeed();
    return SIZE_T(dest->Tell() - start);
}
