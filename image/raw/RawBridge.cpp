// The RAW bridge entry points: LibRaw with one fixed option set, our writers for the output.
#include "image/raw/RawBridge.h"

#include "image/raw/RawExposureBias.h"
#include "image/raw/RawOutput.h"
#include "platform/base/CException.h"
#include "platform/base/SaveTarget.h"
#include "platform/base/ScopedGuards.h"
#include "platform/base/TempFiles.h"

#include <libraw/libraw.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr size_t kCameraTextChars = 63;

// Made by the last RawDecodeRgb16, until RawGetPreview8 takes it; interface thread only.
BYTE* g_preview = nullptr;

// The decoder object is large: always on the heap, one per call.
std::unique_ptr<LibRaw> NewDecoder(int userFlip)
{
    auto raw = std::make_unique<LibRaw>();
    libraw_output_params_t& o = raw->imgdata.params;
    o.use_camera_wb = 1;   // the library falls back to its automatic balance without one
    o.use_auto_wb = 0;
    o.output_color = 1;    // sRGB
    o.output_bps = 16;
    o.highlight = 0;       // clip
    o.four_color_rgb = 0;
    o.half_size = 0;
    o.use_fuji_rotate = 1;
    o.gamm[0] = 0.45;
    o.gamm[1] = 4.5;
    o.bright = 1.0f;
    o.no_auto_bright = 0;
    o.threshold = 0;
    o.aber[0] = 1.0;
    o.aber[2] = 1.0;
    o.med_passes = 0;
    o.user_qual = -1;      // the library's default demosaicing for the sensor
    o.user_black = -1;
    o.user_sat = -1;
    o.bad_pixels = nullptr;
    o.dark_frame = nullptr;
    o.user_flip = userFlip > 0 ? userFlip : -1;
    return raw;
}

// The library opens the file itself; this gives the system's message for a path it cannot.
bool CanOpen(const char* path)
{
    ScopedFile file(std::fopen(path, "rb"));
    if (!file) {
        std::perror(path);
        return false;
    }
    return true;
}

// Identifies, unpacks and processes; p then views the decoder's image.
bool Process(LibRaw& raw, const char* path, int userFlip, RawProcessed& p)
{
    if (!CanOpen(path) || raw.open_file(path) != LIBRAW_SUCCESS)
        return false;
    const int flip = RawReduceFlip(userFlip > 0 ? userFlip : raw.imgdata.sizes.flip);
    const bool fujiLayout = raw.is_fuji_rotated() != 0;
    if (raw.unpack() != LIBRAW_SUCCESS || raw.dcraw_process() != LIBRAW_SUCCESS ||
        !raw.imgdata.image)
        return false;
    p.image = raw.imgdata.image;
    // After processing (and the turn of a 45-degree sensor) width x height is the image.
    p.width = raw.imgdata.sizes.width;
    p.height = raw.imgdata.sizes.height;
    p.flip = flip;
    p.fujiLayout = fujiLayout;
    p.brightness = float(raw.imgdata.params.bright);
    return p.width > 0 && p.height > 0;
}

// An output buffer of width x height x 3 samples; out of memory is the program's exception.
template <typename T>
std::unique_ptr<T[]> NewOutput(int width, int height)
{
    T* buffer = new (std::nothrow) T[size_t(width) * size_t(height) * 3];
    if (!buffer)
        AfxThrowMemoryException();
    return std::unique_ptr<T[]>(buffer);
}

void CopyCameraText(char* dst, const char* src)
{
    const size_t n = strnlen(src, kCameraTextChars);
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// The library and our tables allocate through std; out of memory leaves every entry point as the
// program's memory exception, after the decoder and the file are released.
template <typename Body>
auto MemoryGuarded(Body body) -> decltype(body())
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

WORD* DecodeRgb16Body(const char* path, int& width, int& height, int mode, int userFlip,
                      int wantPreview)
{
    delete[] std::exchange(g_preview, nullptr);   // an untaken preview would otherwise leak

    std::unique_ptr<LibRaw> raw = NewDecoder(userFlip);
    RawProcessed p;
    if (!Process(*raw, path, userFlip, p))
        return nullptr;
    int w = 0, h = 0;
    RawOrientedSize(p, w, h);
    const bool needWhite = mode == kRawModeScaled || mode == kRawModeCurve || wantPreview >= 1;
    const int white = needWhite ? RawWhitePoint(p) : 0;

    std::unique_ptr<WORD[]> out = NewOutput<WORD>(w, h);
    if (mode == kRawModeScaled)
        write_rgb16_scaled(p, white, out.get());
    else if (mode == kRawModeCurve)
        write_rgb16_curve(p, white, out.get());
    else
        write_rgb16_linear(p, out.get());

    std::unique_ptr<BYTE[]> preview;
    if (wantPreview >= 1) {
        preview = NewOutput<BYTE>(w, h);
        write_rgb8_curve(p, white, preview.get());
    }
    raw.reset();
    g_preview = preview.release();
    width = w;
    height = h;
    return out.release();
}

BYTE* DecodeAuto8Body(const char* path, int& width, int& height)
{
    std::unique_ptr<LibRaw> raw = NewDecoder(0);
    RawProcessed p;
    if (!Process(*raw, path, 0, p))
        return nullptr;
    int w = 0, h = 0;
    RawOrientedSize(p, w, h);
    std::unique_ptr<BYTE[]> out = NewOutput<BYTE>(w, h);
    write_rgb8_curve(p, RawWhitePoint(p), out.get());
    width = w;
    height = h;
    return out.release();
}

float ReadCameraInfoBody(const char* path, char* make, char* model)
{
    ScopedFile file(std::fopen(path, "rb"));
    if (!file) {
        std::perror(path);
        return 0.0f;
    }
    std::unique_ptr<LibRaw> raw = NewDecoder(0);
    if (raw->open_file(path) != LIBRAW_SUCCESS)
        return 0.0f;
    RawFileSource source(file.get());
    const float bias = RawExposureBias(source);
    CopyCameraText(make, raw->imgdata.idata.make);
    CopyCameraText(model, raw->imgdata.idata.model);
    return bias;
}

// The thumbnail as the library's JPEG thumbnail writer lays it out (its EXIF block put back when
// missing), written through a temporary beside the output that replaces it only once every
// byte went out and the file closed cleanly: a failed write leaves the old output and gives 0.
int ExtractThumbnailBody(const char* path, const char* outputPath)
{
    if (!CanOpen(path))
        return kRawThumbNone;
    std::unique_ptr<LibRaw> raw = NewDecoder(0);
    if (raw->open_file(path) != LIBRAW_SUCCESS)
        return kRawThumbNone;
    const int status = raw->unpack_thumb();
    if (status == LIBRAW_UNSUPPORTED_THUMBNAIL)
        return kRawThumbOtherForm;
    if (status != LIBRAW_SUCCESS)
        return kRawThumbNone;
    if (raw->imgdata.thumbnail.tformat != LIBRAW_THUMBNAIL_JPEG)
        return kRawThumbOtherForm;
    int error = 0;
    const std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> thumb(
        raw->dcraw_make_mem_thumb(&error), LibRaw::dcraw_clear_mem);
    if (!thumb || thumb->type != LIBRAW_IMAGE_JPEG || !outputPath ||
        !IsReplaceableTarget(outputPath))
        return kRawThumbNone;
    ReplacingFile out(outputPath);
    if (out.TempPath().IsEmpty())
        return kRawThumbNone;
    FILE* file = std::fopen(out.TempPath(), "wb");
    if (!file)
        return kRawThumbNone;
    bool ok = std::fwrite(thumb->data, 1, thumb->data_size, file) == thumb->data_size;
    ok = std::fclose(file) == 0 && ok;
    return ok && out.Commit() ? kRawThumbJpegWritten : kRawThumbNone;
}

}  // namespace

WORD* RawDecodeRgb16(const char* path, int& width, int& height, int mode, int userFlip,
                     int wantPreview)
{
    return MemoryGuarded(
        [&] { return DecodeRgb16Body(path, width, height, mode, userFlip, wantPreview); });
}

BYTE* RawGetPreview8()
{
    return std::exchange(g_preview, nullptr);
}

BYTE* RawDecodeAuto8(const char* path, int& width, int& height)
{
    return MemoryGuarded([&] { return DecodeAuto8Body(path, width, height); });
}

float RawReadCameraInfo(const char* path, char* make, char* model)
{
    return MemoryGuarded([&] { return ReadCameraInfoBody(path, make, model); });
}

int RawExtractThumbnail(const char* path, const char* outputPath)
{
    return MemoryGuarded([&] { return ExtractThumbnailBody(path, outputPath); });
}
