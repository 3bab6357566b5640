// PNG-wrapped RGBE files (.qvh): the four RGBE bytes of each pixel stored as RGBA.
#include "hdr/CHDRIFIle.h"

#include "hdr/HdrFileInternal.h"
#include "platform/base/EngineServices.h"
#include "platform/base/ScopedGuards.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr uint32_t kMaxQvhSide = 1u << 20;
constexpr uint64_t kMaxQvhPixels = uint64_t(1) << 30;
constexpr uint64_t kMaxDeflateRatio = 1040;  // deflate codes at most 258 bytes in 2 bits

// libpng's failures come back as results; nothing is printed.
[[noreturn]] void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp; the state it may leave half-done lives in the caller's
// frame, so nothing here needs to survive the jump.
struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    FILE* file = nullptr;
    const BYTE* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::vector<png_bytep> rows;
};

bool WritePng(PngWrite* s)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_init_io(s->png, s->file);
    png_set_IHDR(s->png, s->info, s->width, s->height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_text text[2] = {};
    text[0].compression = PNG_TEXT_COMPRESSION_NONE;
    text[0].key = const_cast<char*>("Software");
    text[0].text = const_cast<char*>("Zelimar");
    text[1].compression = PNG_TEXT_COMPRESSION_NONE;
    text[1].key = const_cast<char*>("Description");
    text[1].text = const_cast<char*>("HDR RGBE PNG");
    png_set_text(s->png, s->info, text, 2);
    png_write_info(s->png, s->info);
    png_write_image(s->png, s->rows.data());
    png_write_end(s->png, nullptr);
    return true;
}

struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    FILE* file = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::unique_ptr<BYTE[]> pixels;
    std::vector<png_bytep> rows;
    bool noMemory = false;
};

// Reads the header and sets up 8-bit RGBA output; false on a broken or oversized file.
bool ReadPngInfo(PngRead* s)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_init_io(s->png, s->file);
    png_set_sig_bytes(s->png, 8);
    png_read_info(s->png, s->info);
    int depth = 0, colour = 0;
    png_get_IHDR(s->png, s->info, &s->width, &s->height, &depth, &colour, nullptr, nullptr,
                 nullptr);
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(s->png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(s->png);
    if (png_get_valid(s->png, s->info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(s->png);
    if (depth == 16)
        png_set_strip_16(s->png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s->png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(s->png, s->info, PNG_INFO_tRNS))
        png_set_filler(s->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(s->png);
    png_read_update_info(s->png, s->info);
    return png_get_rowbytes(s->png, s->info) == static_cast<size_t>(s->width) * 4;
}

bool ReadPngPixels(PngRead* s)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_read_image(s->png, s->rows.data());
    png_read_end(s->png, nullptr);
    return true;
}

}  // namespace

int CHDRIFIle::WriteRGBEPng(const char* path)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return 0;
    PngWrite s;
    s.file = file;
    s.pixels = Pixels;
    s.width = Width;
    s.height = Height;
    bool ok = Pixels != nullptr;
    if (ok) {
        s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
        s.info = s.png ? png_create_info_struct(s.png) : nullptr;
        ok = s.info != nullptr;
    }
    if (ok) {
        try {
            s.rows.resize(Height);
            for (int y = 0; y < Height; ++y)
                s.rows[y] = const_cast<png_bytep>(Pixels + static_cast<size_t>(y) * Width * 4);
            ok = WritePng(&s);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (s.png)
        png_destroy_write_struct(&s.png, s.info ? &s.info : nullptr);
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        RemovePartialFile(path);
        return 0;
    }
    return 1;
}

int CHDRIFIle::ReadRGBEPng(const char* path)
{
    ScopedFile file(std::fopen(path, "rb"));
    if (!file)
        return kQvhCannotOpen;
    png_byte signature[8];
    if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return kQvhBadFile;

    // A picture far larger than its file could code is refused before it is allocated.
    std::error_code error;
    uint64_t fileSize = std::filesystem::file_size(path, error);
    if (error)
        fileSize = 0;

    PngRead s;
    s.file = file.get();
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!s.png)
        return kQvhNoMemory;
    s.info = png_create_info_struct(s.png);
    int result = kQvhBadFile;
    if (s.info && ReadPngInfo(&s) && s.width <= kMaxQvhSide && s.height <= kMaxQvhSide &&
        static_cast<uint64_t>(s.width) * s.height <= kMaxQvhPixels &&
        (fileSize == 0 || fileSize * kMaxDeflateRatio >= (s.width * 4ull + 1) * s.height)) {
        const size_t rowBytes = static_cast<size_t>(s.width) * 4;
        s.pixels.reset(new (std::nothrow) BYTE[rowBytes * s.height]);
        try {
            if (s.pixels) {
                s.rows.resize(s.height);
                for (png_uint_32 y = 0; y < s.height; ++y)
                    s.rows[y] = s.pixels.get() + rowBytes * y;
            }
        } catch (const std::bad_alloc&) {
            s.pixels.reset();
        }
        if (!s.pixels) {
            ShowEngineMessage("Not enough memory");
            result = kQvhNoMemory;
        } else if (ReadPngPixels(&s)) {
            result = kQvhOk;
        }
    }
    png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
    if (result == kQvhOk)
        Adopt(s.pixels.release(), static_cast<int>(s.width), static_cast<int>(s.height));
    return result;
}
