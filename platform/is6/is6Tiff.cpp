// TIFF over libtiff: common strip layouts read directly, every other layout through libtiff's
// RGBA decoder; writing RGB, RGBA, palette and bilevel images.
#include "platform/is6/is6FilesInternal.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <tiffio.h>

using namespace is6;

namespace {

// Messages of one open file. libtiff recovers from some damage by dropping a tag (a colour map
// cut short, say) and reports it only here: any error makes the read fail.
struct TiffMessages {
    // Raised by both handlers below through their user pointer, and tested after opening, reading
    // and closing.
    int errors = 0;
};

int OnError(TIFF*, void* user, const char*, const char*, va_list)
{
    ++static_cast<TiffMessages*>(user)->errors;
    // A nonzero return tells libtiff the message is dealt with, so it is not passed on to the
    // global handler.
    return 1;
}

// Warnings are mostly harmless (unknown tags), except data cut short: a tag libtiff could not
// read to its end is dropped with a warning, and its image would come out wrong.
int OnWarning(TIFF*, void* user, const char*, const char* format, va_list args)
{
    // Formatted first because the wanted words may come from an argument rather than the format;
    // longer messages are cut at 255 characters.
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    if (std::strstr(text, "IO error"))
        ++static_cast<TiffMessages*>(user)->errors;
    return 1;
}

struct OptionsFreer {
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

tmsize_t SrcRead(thandle_t h, void* buf, tmsize_t size)
{
    return tmsize_t(static_cast<Is6Source*>(h)->Read(buf, size_t(size)));
}
// Sources are read-only, but libtiff requires a write callback; zero bytes written counts as
// failure.
tmsize_t SrcWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t SrcSeek(thandle_t h, toff_t off, int whence)
{
    auto* s = static_cast<Is6Source*>(h);
    const int origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? 1 : 2;
    if (!s->Seek(int64_t(off), origin))
        return toff_t(-1);
    // libtiff expects the new absolute position, so it is asked for after the move, whatever the
    // origin was.
    return toff_t(s->Tell());
}
// Closing the TIFF leaves the source open, since the caller passed it in; DstClose does the same
// for destinations.
int SrcClose(thandle_t) { return 0; }
toff_t SrcSize(thandle_t h) { return toff_t(static_cast<Is6Source*>(h)->Size()); }
// Returning 0 says that mapping is unavailable, so libtiff uses the read callback.
int NoMap(thandle_t, void**, toff_t*) { return 0; }
void NoUnmap(thandle_t, void*, toff_t) {}

// libtiff can read back from a file it is writing, so the destination needs a working read
// callback too.
tmsize_t DstRead(thandle_t h, void* buf, tmsize_t size)
{
    return tmsize_t(static_cast<Is6Dest*>(h)->Read(buf, size_t(size)));
}
tmsize_t DstWrite(thandle_t h, void* buf, tmsize_t size)
{
    // A failed write is reported as 0 bytes, which libtiff sees as a short write.
    return static_cast<Is6Dest*>(h)->Write(buf, size_t(size)) ? size : 0;
}
toff_t DstSeek(thandle_t h, toff_t off, int whence)
{
    auto* d = static_cast<Is6Dest*>(h);
    const int origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? 1 : 2;
    if (!d->Seek(int64_t(off), origin))
        return toff_t(-1);
    return toff_t(d->Tell());
}
int DstClose(thandle_t) { return 0; }
toff_t DstSize(thandle_t h) { return toff_t(static_cast<Is6Dest*>(h)->Length()); }

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using ScopedTiff = ScopedResource<TIFF*, TiffCloser>;

// Opens a TIFF over the given callbacks with error counting attached. The messages object is kept
// by pointer and can be written to until the TIFF is closed, so callers declare it before the TIFF
// handle, which is then destroyed first.
TIFF* ClientOpen(const char* mode, thandle_t handle, TIFFReadWriteProc read,
                 TIFFReadWriteProc write, TIFFSeekProc seek, TIFFCloseProc close,
                 TIFFSizeProc size, TiffMessages& messages)
{
    // The options are needed just for the open call; libtiff takes over their values, so they can
    // be freed on return.
    ScopedResource<TIFFOpenOptions*, OptionsFreer> options(TIFFOpenOptionsAlloc());
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &messages);
    // Damaged directories must not make libtiff allocate without bound.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(1) << 30);
    return TIFFClientOpenExt("image", mode, handle, read, write, seek, close, size, NoMap,
                             NoUnmap, options.get());
}

// Opens the source at the given directory, or returns an empty handle with the last error set.
ScopedTiff OpenRead(Is6Source* src, UINT index, TiffMessages& messages)
{
    // The m in the mode turns memory mapping off.
    ScopedTiff tif(ClientOpen("rm", src, SrcRead, SrcWrite, SrcSeek, SrcClose, SrcSize,
                              messages));
    if (!tif) {
        // A source used up within fewer than 8 bytes, the size of a classic TIFF header, is
        // reported as a read failure; anything else that will not open is a format error.
        Fail(src->Tell() >= src->Size() && src->Size() < 8 ? kIs6ErrRead : kIs6ErrFormat);
        return tif;
    }
    // Opening has already loaded directory 0, so a move is needed for later images only.
    if (index && !TIFFSetDirectory(tif.get(), tdir_t(index))) {
        Fail(kIs6ErrNotFound);
        tif.Reset();
    } else if (messages.errors) {
        // libtiff can open a damaged file after dropping a tag; the counted error turns that into
        // a failure.
        Fail(kIs6ErrFormat);
        tif.Reset();
    }
    return tif;
}

struct Layout {
    uint32_t width = 0, height = 0;
    uint16_t spp = 1, bps = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    bool tiled = false;
};

Layout GetLayout(TIFF* tif)
{
    Layout l;
    // Width and height have no defaults: if a tag is absent the value stays 0, which the callers
    // reject.
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l.sampleFormat);
    // Photometric has no libtiff default either, so it is chosen from the sample count: three or
    // more mean RGB, fewer mean grey with 0 as black.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = l.spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    l.tiled = TIFFIsTiled(tif);
    return l;
}

// Reads the rows in ascending order, as compressed strips require, into the already allocated
// image.
bool ReadScanlines(TIFF* tif, Decoded& d, const Layout& l)
{
    const tmsize_t lineBytes = TIFFScanlineSize(tif);
    const size_t packed = PackedRow(d.width, d.Bits());
    // At least one byte, so that the buffer has storage even if libtiff reports a size of 0 or an
    // error.
    std::vector<BYTE> line(size_t(std::max<tmsize_t>(lineBytes, 1)));
    for (uint32_t y = 0; y < l.height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
            return Fail(kIs6ErrRead), false;
        BYTE* out = d.Row(y);
        if (l.bps == 8 || d.form == Form::Bits1) {
            // The shorter length wins, so neither the line buffer nor the output row is overrun.
            std::copy_n(line.data(), std::min<size_t>(packed, line.size()), out);
            continue;
        }
        // 2 and 4 bits: one sample per byte.
        const UINT perByte = 8 / l.bps, mask = (1u << l.bps) - 1;
        for (UINT x = 0; x < d.width; ++x) {
            // The first pixel sits in the highest bits. With 4 bits, x = 0 shifts by 4 and x = 1
            // by 0; with 2 bits, x = 1 shifts by 4.
            const UINT shift = 8 - l.bps * (x % perByte + 1);
            out[x] = BYTE((line[x / perByte] >> shift) & mask);
        }
    }
    return true;
}

// Direct layouts: 8-bit contiguous RGB and RGBA, grey of 1-8 bits, palette of 1-8 bits.
bool ReadDirect(TIFF* tif, const Layout& l, Decoded& d)
{
    // Other depths, such as 16 bits, are left to the RGBA decoder.
    const bool lowBits = l.bps == 1 || l.bps == 2 || l.bps == 4 || l.bps == 8;
    // A plain false with no error recorded means the layout is not handled here; _is6_ReadTIFF
    // relies on this to choose the fallback.
    if (l.sampleFormat != SAMPLEFORMAT_UINT)
        return false;
    if (l.photometric == PHOTOMETRIC_RGB && l.bps == 8 && (l.spp == 3 || l.spp == 4) &&
        (l.planar == PLANARCONFIG_CONTIG || l.spp == 1))
        d.form = l.spp == 3 ? Form::Rgb24 : Form::Rgba32;
    else if ((l.photometric == PHOTOMETRIC_MINISBLACK || l.photometric == PHOTOMETRIC_MINISWHITE) &&
             l.spp == 1 && lowBits)
        d.form = l.bps == 1 ? Form::Bits1 : Form::Index8;
    else if (l.photometric == PHOTOMETRIC_PALETTE && l.spp == 1 && lowBits)
        d.form = l.bps == 1 ? Form::Bits1 : Form::Index8;
    else
        return false;
    if (!d.Allocate())
        return false;
    const UINT levels = 1u << l.bps;
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b))
            return Fail(kIs6ErrFormat), false;
        // Map entries have 16 bits and the high byte is kept: 65535 becomes 255. RGBQUAD is filled
        // in blue, green, red order.
        for (UINT i = 0; i < levels; ++i)
            d.palette[i] = RGBQUAD{BYTE(b[i] >> 8), BYTE(g[i] >> 8), BYTE(r[i] >> 8), 0};
        d.colorCount = levels;
    } else if (d.form != Form::Rgb24 && d.form != Form::Rgba32) {
        GreyRamp(d.palette, levels);
        // Here 0 is white, so the ramp is turned round and the pixel values stay as stored.
        if (l.photometric == PHOTOMETRIC_MINISWHITE)
            std::reverse(d.palette, d.palette + levels);
        d.colorCount = levels;
    }
    if (!ReadScanlines(tif, d, l))
        return false;
    // Bilevel images come out with bit 1 = black.
    if (d.form == Form::Bits1 && d.palette[0].rgbRed == 0) {
        const size_t bytes = PackedRow(d.width, 1) * d.height;
        BYTE* p = Bytes(d.pixels);
        for (size_t i = 0; i < bytes; ++i)
            p[i] = BYTE(~p[i]);
        std::swap(d.palette[0], d.palette[1]);
    }
    return true;
}

bool ReadThroughRgba(TIFF* tif, Decoded& d)
{
    d.form = Form::Rgba32;
    if (!d.Allocate())
        return false;
    // The packed pixels and the output bytes share one buffer. Each value is loaded before its own
    // four bytes are overwritten, so the conversion works in place.
    auto* px = reinterpret_cast<uint32_t*>(Bytes(d.pixels));
    // Asks for the top row first whatever the file's orientation. The last argument lets decoding
    // go on after an error; the message count checked by _is6_ReadTIFF still catches it.
    if (!TIFFReadRGBAImageOriented(tif, d.width, d.height, px, ORIENTATION_TOPLEFT, 0))
        return Fail(kIs6ErrFormat), false;
    BYTE* p = Bytes(d.pixels);
    for (size_t i = 0, n = size_t(d.width) * d.height; i < n; ++i, p += 4) {
        const uint32_t v = px[i];
        p[0] = BYTE(TIFFGetR(v));
        p[1] = BYTE(TIFFGetG(v));
        p[2] = BYTE(TIFFGetB(v));
        p[3] = BYTE(TIFFGetA(v));
    }
    return true;
}

void ReadResolutionTags(TIFF* tif, LibraryResolution* res)
{
    float x = 0, y = 0;
    uint16_t unit = RESUNIT_INCH;
    *res = LibraryResolution{};
    // Both directions must be present; otherwise the default resolution set above stands.
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y)) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
        *res = LibraryResolution{x, y, int(unit)};
    }
}

}  // namespace

BOOL _is6_GetTIFFDims(HIS6SOURCE src, UINT index, UINT* width, UINT* height, UINT* bits,
                      LibraryResolution* res)
{
    if (!src)
        return Fail(kIs6ErrBadArgument);
    TiffMessages messages;
    ScopedTiff tif = OpenRead(src, index, messages);
    if (!tif)
        return FALSE;
    const Layout l = GetLayout(tif.get());
    if (!l.width || !l.height)
        return Fail(kIs6ErrFormat);
    if (width)
        *width = l.width;
    if (height)
        *height = l.height;
    // Bits of a whole pixel: 3 samples of 8 bits give 24.
    if (bits)
        *bits = UINT(l.spp) * l.bps;
    if (res)
        ReadResolutionTags(tif.get(), res);
    return Succeed();
}

BYTE* _is6_ReadTIFF(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                    UINT index, UINT flags)
{
    if (!src)
        return (Fail(kIs6ErrBadArgument), nullptr);
    TiffMessages messages;
    ScopedTiff tif = OpenRead(src, index, messages);
    if (!tif)
        return nullptr;
    const Layout l = GetLayout(tif.get());
    Decoded d;
    d.width = l.width;
    d.height = l.height;
    // A zero dimension is a damaged file; other refused sizes are reported as too large.
    if (!SizeOk(d.width, d.height))
        return (Fail(l.width && l.height ? kIs6ErrTooLarge : kIs6ErrFormat), nullptr);
    // Cleared so that the test after ReadDirect cannot pick up an error left by an earlier call.
    _is6_SetLastError(kIs6Ok);
    bool read = !l.tiled && ReadDirect(tif.get(), l, d);
    // With an error recorded the direct read really failed, and the RGBA decoder is not tried;
    // without one the layout is just unsupported.
    if (!read && _is6_GetLastError() != kIs6Ok)
        return nullptr;
    if (!read) {
        d.pixels.Reset();
        if (!ReadThroughRgba(tif.get(), d))
            return nullptr;
    }
    // Checked after decoding, since damage may show up in messages although the read calls
    // succeeded.
    if (messages.errors)
        return (Fail(kIs6ErrFormat), nullptr);
    return Deliver(d, bits, palette, width, height);
}

SIZE_T _is6_WriteTIFF(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                      UINT rowBytes, const RGBQUAD* palette, UINT compression,
                      const LibraryResolution* res, UINT flags)
{
    if ((bits != 32 && bits != 24 && bits != 8 && bits != 1) ||
        !WriteArgsOk(dest, pixels, width, height, bits, rowBytes) || (bits == 8 && !palette))
        return (Fail(kIs6ErrBadArgument), 0);
    // The codes 5, 8 and 32773 are the TIFF tag values of these schemes; any other value writes
    // uncompressed data.
    const uint16_t scheme = compression == 5 ? COMPRESSION_LZW : compression == 8
                                ? COMPRESSION_ADOBE_DEFLATE : compression == 32773
                                ? COMPRESSION_PACKBITS : COMPRESSION_NONE;
    const uint64_t start = dest->Tell();
    TiffMessages messages;
    ScopedTiff tif(ClientOpen("w", dest, DstRead, DstWrite, DstSeek, DstClose, DstSize,
                              messages));
    if (!tif)
        return (Fail(kIs6ErrWrite), 0);
    TIFF* t = tif.get();
    const uint16_t spp = bits == 32 ? 4 : bits == 24 ? 3 : 1;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits == 1 ? 1 : 8);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, scheme);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    std::vector<uint16_t> map;
    if (bits >= 24) {
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        if (bits == 32) {
            // Declares the fourth sample as alpha not multiplied into the colours.
            const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
    } else if (bits == 8) {
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        map.resize(3 * 256);
        for (int i = 0; i < 256; ++i) {
            // Multiplying by 257 spreads 0..255 over the full 16 bits: 255 becomes 65535 and 128
            // becomes 32896, whose high byte is 128 again, so ReadDirect gets the same palette
            // back.
            map[i] = uint16_t(palette[i].rgbRed * 257);
            map[256 + i] = uint16_t(palette[i].rgbGreen * 257);
            map[512 + i] = uint16_t(palette[i].rgbBlue * 257);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
    } else {
        // Bits are written unchanged; the flag decides only whether a 0 bit is declared black or
        // white.
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, (flags & kIs6TiffMinIsBlack)
                                                 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE);
    }
    // Missing or non-positive resolutions leave the tags out.
    if (res && res->x > 0 && res->y > 0) {
        TIFFSetField(t, TIFFTAG_XRESOLUTION, float(res->x));
        TIFFSetField(t, TIFFTAG_YRESOLUTION, float(res->y));
        // The TIFF units run from 1 (none) through 2 (inch) to 3 (centimetre); other values are
        // pulled into that range.
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, uint16_t(std::clamp(res->unit, 1, 3)));
    }
    // libtiff's choice depends on the row size, so the dimension and sample tags must be set
    // before this.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    // libtiff may modify the row (byte swapping, predictors): write copies.
    std::vector<BYTE> line(PackedRow(width, bits));
    for (UINT y = 0; y < height; ++y) {
        std::copy_n(pixels + size_t(rowBytes) * y, line.size(), line.data());
        // The destination's own failure flag separates a write error from a row libtiff refused.
        if (TIFFWriteScanline(t, line.data(), y, 0) < 0)
            return (Fail(dest->failed ? kIs6ErrWrite : kIs6ErrFormat), 0);
        if (!dest->Rows(y + 1, height, width))
            return (Fail(kIs6ErrStopped), 0);
    }
    // The directory records the tags and strip positions, so it is written after the last row.
    if (!TIFFWriteDirectory(t) || dest->failed)
        return (Fail(kIs6ErrWrite), 0);
    // Closing may flush more data, so it happens before the final error check and before the
    // length is taken.
    tif.Reset();
    if (dest->failed || messages.errors)
        return (Fail(kIs6ErrWrite), 0);
    Succeed();
    return SIZE_T(dest->Length() - start);
}
