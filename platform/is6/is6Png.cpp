// PNG over libpng. Samples pass unchanged in both directions: no gamma or colour management,
// because PNG-wrapped RGBE files keep exponents in the alpha bytes.
#include "platform/is6/is6FilesInternal.h"

#include "platform/base/ThreadOwned.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include <png.h>

using namespace is6;

namespace {

// Reads, queries and writes PNG files through libpng's callbacks, and keeps a list of texts for
// output. Queries and reads go through ReadJob, which fills a PngJob and calls Read; Read owns the
// libpng structs and the setjmp, and RunRead does the work between them. Writing mirrors this with
// PngWriteJob and RunWrite. libpng errors come back by longjmp, so objects with destructors live
// in the job records, outside the frames that are jumped over. Texts must be added before the
// write, on the same thread.
struct PngText {
    std::string keyword;
    std::string text;
};
// The texts of the next write on this thread.
struct PendingTexts {
    std::vector<PngText> items;
};
std::vector<PngText>& PngTexts()
{
    return ThreadOwned<PendingTexts>().items;
}

// libpng expects the full count or no return at all. After a short read png_error jumps back to
// Read, which reports kIs6ErrRead instead of a format error when the source stands at its end.
void ReadData(png_structp png, png_bytep out, png_size_t bytes)
{
    auto* src = static_cast<Is6Source*>(png_get_io_ptr(png));
    if (!src->ReadAll(out, bytes))
        png_error(png, "truncated");
}

void WriteData(png_structp png, png_bytep data, png_size_t bytes)
{
    auto* dest = static_cast<Is6Dest*>(png_get_io_ptr(png));
    if (!dest->Write(data, bytes))
        png_error(png, "write");
}

// Passed so that libpng does not use its default flush, which would treat the Is6Dest behind the
// io pointer as a stdio FILE.
void FlushData(png_structp) {}

void Silent(png_structp, png_const_charp) {}

// libpng's memory comes from the program's allocator like every other buffer of the library;
// the bool given to libpng as its memory pointer notes a refusal, so the failure is reported as
// out of memory rather than as a damaged file.
png_voidp PngMalloc(png_structp png, png_alloc_size_t bytes)
{
    // The nothrow form keeps an exception from unwinding through libpng's C frames; libpng deals
    // with the null itself.
    png_voidp block = ::operator new(bytes, std::nothrow);
    if (!block)
        if (auto* noMemory = static_cast<bool*>(png_get_mem_ptr(png)))
            *noMemory = true;
    return block;
}
void PngFree(png_structp, png_voidp block)
{
    ::operator delete(block);
}

// Ends the call through its setjmp without libpng's own message on stderr.
void ErrorJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// What a read wants, and what it found; touched after setjmp only through this record.
struct PngJob {
    Is6Source* src = nullptr;
    UINT bits = 24;          // 32, 24; 0 = natural form into `decoded`; -1 (header) see infoOnly
    bool infoOnly = false;
    // Results.
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    bool transparent = false;   // an alpha channel or a tRNS chunk
    LibraryResolution res;
    RGBQUAD palette[256] = {};
    UINT paletteCount = 0;
    Block direct;            // 24 or 32 bits
    Decoded decoded;         // natural form
    std::vector<png_bytep> rows;
    // Starts as the format error, so a refusal that sets no code of its own, such as a palette
    // image without a palette, is reported that way.
    UINT error = kIs6ErrFormat;
    bool noMemory = false;   // libpng was refused memory
};

// Chunks the reader has no use for, each of which libpng would otherwise load whole: they are
// skipped unread, so a chunk claiming a huge length costs neither memory nor time.
const png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0pCAL\0sCAL\0eXIf\0";
// Must match the number of names in kSkippedChunks: libpng steps through that list five bytes at a
// time, four letters and a zero.
constexpr int kSkippedChunkCount = 8;
// What libpng may still allocate for one chunk, and how many ancillary chunks it keeps.
constexpr png_alloc_size_t kMaxChunkBytes = 1u << 20;
constexpr png_uint_32 kMaxKeptChunks = 64;

// Has to run before png_read_info, which is where the chunks and the image size limited here are
// met.
void LimitMemory(png_structp png)
{
    // With an empty list this sets the default for chunks libpng does not know. The next call
    // names chunks it does know and would otherwise parse and store.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxKeptChunks);
    png_set_user_limits(png, kMaxSide, kMaxSide);
}

// Reads up to the start of the pixel data, from the source's current position, and copies what the
// job needs, so header queries can stop here.
void ReadInfo(PngJob& job, png_structp png, png_infop info)
{
    png_set_read_fn(png, job.src, ReadData);
    // Damage in a critical chunk is an error by default; the second value makes a bad checksum in
    // an ancillary chunk an error too, where libpng would only warn and drop the chunk.
    png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_ERROR_QUIT);
    LimitMemory(png);
    png_read_info(png, info);
    png_get_IHDR(png, info, &job.width, &job.height, &job.bitDepth, &job.colorType, nullptr,
                 nullptr, nullptr);
    job.transparent = (job.colorType & PNG_COLOR_MASK_ALPHA) != 0 ||
                      png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_uint_32 rx = 0, ry = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &rx, &ry, &unit)) {
        job.res.x = rx;
        job.res.y = ry;
        job.res.unit = unit;
    }
    png_colorp plte = nullptr;
    int count = 0;
    if (job.colorType == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &plte, &count)) {
        job.paletteCount = UINT(std::clamp(count, 0, 256));
        // PLTE entries start with red and RGBQUAD with blue, hence the swapped order. Entries past
        // paletteCount stay zero.
        for (UINT i = 0; i < job.paletteCount; ++i)
            job.palette[i] = RGBQUAD{plte[i].blue, plte[i].green, plte[i].red, 0};
    } else if (job.colorType == PNG_COLOR_TYPE_GRAY) {
        job.paletteCount = 256;
        GreyRamp(job.palette, 256);
    }
}

// Sets the transformations for the direct 24- or 32-bit forms.
void DirectTransforms(PngJob& job, png_structp png, png_infop info)
{
    png_set_strip_16(png);
    png_set_packing(png);
    if (job.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (job.colorType == PNG_COLOR_TYPE_GRAY && job.bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (job.colorType == PNG_COLOR_TYPE_GRAY || job.colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS);
    // At 32 bits the fourth byte comes from the alpha channel, from tRNS, or is a constant 0xFF
    // when the file has neither.
    if (job.bits == 32) {
        if (trns)
            png_set_tRNS_to_alpha(png);
        else if (!(job.colorType & PNG_COLOR_MASK_ALPHA))
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    } else if (job.colorType & PNG_COLOR_MASK_ALPHA) {
        png_set_strip_alpha(png);
    }
}

// Natural form for the 8- and 1-bit reads: indexes, grey, bits or colour.
void NaturalTransforms(PngJob& job, png_structp png)
{
    Decoded& d = job.decoded;
    d.width = job.width;
    d.height = job.height;
    const bool lowDepth = job.bitDepth == 1;
    png_set_strip_16(png);
    if (job.colorType == PNG_COLOR_TYPE_PALETTE) {
        // One-bit indexes stay packed eight to a byte. Indexes of 2 or 4 bits are spread to a byte
        // each, so a 4-bit row of 10 pixels grows from 5 bytes to 10.
        d.form = lowDepth ? Form::Bits1 : Form::Index8;
        if (!lowDepth)
            png_set_packing(png);
        std::copy(job.palette, job.palette + 256, d.palette);
        d.colorCount = job.paletteCount;
    } else if (job.colorType == PNG_COLOR_TYPE_GRAY && lowDepth) {
        d.form = Form::Bits1;
        d.palette[0] = RGBQUAD{0, 0, 0, 0};
        d.palette[1] = RGBQUAD{255, 255, 255, 0};
        d.colorCount = 2;
    } else if (job.colorType == PNG_COLOR_TYPE_GRAY || job.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        d.form = Form::Grey8;
        if (job.bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        if (job.colorType & PNG_COLOR_MASK_ALPHA)
            png_set_strip_alpha(png);
    } else {
        d.form = Form::Rgb24;
        if (job.colorType & PNG_COLOR_MASK_ALPHA)
            png_set_strip_alpha(png);
    }
}

// The order is fixed: header, size checks, transformations, buffer, png_read_update_info, pixels.
// On false the reason is in job.error and Read releases the buffers.
bool RunRead(PngJob& job, png_structp png, png_infop info)
{
    ReadInfo(job, png, info);
    if (job.infoOnly)
        return true;
    if (!SizeOk(job.width, job.height)) {
        job.error = kIs6ErrTooLarge;
        return false;
    }
    if (job.colorType == PNG_COLOR_TYPE_PALETTE && job.paletteCount == 0)
        return false;
    // A picture far larger than the rest of the file could code is refused before its buffer
    // is allocated: deflate codes at most 258 bytes in 2 bits.
    constexpr uint64_t kMaxDeflateRatio = 1040;
    // 258 bytes in 2 bits is 1032 to 1, rounded up to 1040. A row costs its bytes plus one filter
    // byte: 1000 bytes left can give at most 1,040,000, so a 2000 by 2000 picture at 24 bits,
    // needing 6001 * 2000 = 12,002,000, is refused. A source whose size is 0 skips the test.
    const uint64_t left = job.src->Size() > job.src->Tell() ? job.src->Size() - job.src->Tell() : 0;
    if (job.src->Size() > 0 &&
        left * kMaxDeflateRatio < (uint64_t(png_get_rowbytes(png, info)) + 1) * job.height) {
        job.error = kIs6ErrRead;
        return false;
    }
    // Must be requested before png_read_update_info, so that png_read_image merges the passes of
    // an interlaced file into full rows.
    png_set_interlace_handling(png);
    BYTE* base = nullptr;
    size_t row = 0;
    if (job.bits >= 24) {
        DirectTransforms(job, png, info);
        row = PackedRow(job.width, job.bits);
        job.direct = AllocBlock(row * job.height);
        if (!job.direct) {
            job.error = kIs6ErrOutOfMemory;
            return false;
        }
        base = Bytes(job.direct);
    } else {
        NaturalTransforms(job, png);
        if (!job.decoded.Allocate()) {
            job.error = _is6_GetLastError();
            return false;
        }
        row = PackedRow(job.width, job.decoded.Bits());
        base = Bytes(job.decoded.pixels);
    }
    png_read_update_info(png, info);
    // libpng writes this many bytes through each row pointer, while the buffer was laid out with
    // row. A longer row would run past the end of the block, so a mismatch ends the read.
    if (png_get_rowbytes(png, info) != row)
        return false;
    job.rows.resize(job.height);
    for (png_uint_32 y = 0; y < job.height; ++y)
        job.rows[y] = base + row * y;
    png_read_image(png, job.rows.data());
    // Reads on to IEND, so a file cut off after its last pixel still fails.
    png_read_end(png, nullptr);
    return true;
}

bool Read(PngJob& job)
{
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, ErrorJump, Silent,
                                               &job.noMemory, PngMalloc, PngFree);
    if (!png) {
        job.error = kIs6ErrOutOfMemory;
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        job.error = kIs6ErrOutOfMemory;
        return false;
    }
    // png and info are set before setjmp and not changed between it and a jump, so they still hold
    // their values here. The jump skips the cleanup further down, so structs and buffers are
    // released in this branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        job.direct.Reset();
        job.decoded.pixels.Reset();
        if (job.noMemory)
            job.error = kIs6ErrOutOfMemory;
        else if (job.error == kIs6ErrFormat && job.src->Tell() >= job.src->Size())
            job.error = kIs6ErrRead;
        return false;
    }
    bool ok;
    // Growing the row vector throws instead of jumping. Catching it here lets the libpng structs
    // still be destroyed.
    try {
        ok = RunRead(job, png, info);
    } catch (const std::bad_alloc&) {
        job.error = kIs6ErrOutOfMemory;
        ok = false;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        job.direct.Reset();
        job.decoded.pixels.Reset();
    }
    return ok;
}

// Runs a query or read on a job of its own; false with the last error set when it fails.
bool ReadJob(std::unique_ptr<PngJob>& job, HIS6SOURCE src, UINT bits, bool infoOnly)
{
    job.reset(new (std::nothrow) PngJob);
    if (!job)
        return Fail(kIs6ErrOutOfMemory);
    job->src = src;
    job->bits = bits;
    job->infoOnly = infoOnly;
    return Read(*job) || Fail(job->error);
}

// The pointers are borrowed from the caller of _is6_WritePNG, which fills this record by position,
// so the member order matters.
struct PngWriteJob {
    Is6Dest* dest;
    const BYTE* pixels;
    UINT width, height, rowBytes, bitDepth, paletteCount;
    const RGBQUAD* palette;
    UINT colorType;
    const LibraryResolution* res;
    std::vector<png_text> texts;   // here, not on a stack that png_error jumps over
    bool noMemory = false;         // libpng was refused memory
};

void RunWrite(PngWriteJob& job, png_structp png, png_infop info)
{
    png_set_write_fn(png, job.dest, WriteData, FlushData);
    png_set_IHDR(png, info, job.width, job.height, int(job.bitDepth), int(job.colorType),
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color plte[256];
    if (job.colorType == kPngPalette) {
        for (UINT i = 0; i < job.paletteCount; ++i)
            plte[i] = png_color{job.palette[i].rgbRed, job.palette[i].rgbGreen,
                                job.palette[i].rgbBlue};
        png_set_PLTE(png, info, plte, int(job.paletteCount));
    }
    // Both values must be positive for pHYs to be written. Unit 1 is pixels per metre; with
    // another unit the values only give the pixel's aspect ratio.
    if (job.res && job.res->x > 0 && job.res->y > 0)
        png_set_pHYs(png, info, png_uint_32(job.res->x), png_uint_32(job.res->y),
                     job.res->unit == 1 ? PNG_RESOLUTION_METER : PNG_RESOLUTION_UNKNOWN);
    std::vector<png_text>& texts = job.texts;
    const std::vector<PngText>& pending = PngTexts();
    texts.resize(pending.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i] = png_text{};
        texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
        // png_text wants non-const pointers. They are only lent for the png_set_text call, which
        // copies key and text.
        texts[i].key = const_cast<char*>(pending[i].keyword.c_str());
        texts[i].text = const_cast<char*>(pending[i].text.c_str());
        texts[i].text_length = pending[i].text.size();
    }
    if (!texts.empty())
        png_set_text(png, info, texts.data(), int(texts.size()));
    png_write_info(png, info);
    for (UINT y = 0; y < job.height; ++y) {
        // libpng takes only the bytes that width needs, so padding up to rowBytes stays out of the
        // file.
        png_write_row(png, job.pixels + size_t(job.rowBytes) * y);
        if (!job.dest->Rows(y + 1, job.height, job.width))
            png_error(png, "stopped");
    }
    png_write_end(png, info);
}

}  // namespace

// Null outputs are skipped. bitDepth is per sample, so a 24-bit colour file gives 8, and colorType
// is libpng's own number.
BOOL _is6_GetPNGDims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bitDepth, UINT* colorType,
                     LibraryResolution* res)
{
    if (!src)
        return Fail(kIs6ErrBadArgument);
    std::unique_ptr<PngJob> job;
    if (!ReadJob(job, src, 24, true))
        return FALSE;
    if (width)
        *width = job->width;
    if (height)
        *height = job->height;
    if (bitDepth)
        *bitDepth = UINT(job->bitDepth);
    if (colorType)
        *colorType = UINT(job->colorType);
    if (res)
        *res = job->res;
    return Succeed();
}

BOOL _is6_GetPNGTransparency(HIS6SOURCE src, BOOL* transparent)
{
    if (!src || !transparent)
        return Fail(kIs6ErrBadArgument);
    std::unique_ptr<PngJob> job;
    if (!ReadJob(job, src, 24, true))
        return FALSE;
    *transparent = job->transparent ? TRUE : FALSE;
    return Succeed();
}

BOOL _is6_GetPNGPalette(HIS6SOURCE src, RGBQUAD* palette, UINT* colorCount)
{
    if (!src || !palette)
        return Fail(kIs6ErrBadArgument);
    std::unique_ptr<PngJob> job;
    if (!ReadJob(job, src, 24, true))
        return FALSE;
    // RGB, RGBA and grey with alpha have a count of 0 and end here; plain grey returns its ramp.
    if (job->paletteCount == 0)
        return Fail(kIs6ErrNotFound);
    // Copies 256 entries whatever the count, so the caller's array must hold that many.
    std::copy(job->palette, job->palette + 256, palette);
    if (colorCount)
        *colorCount = job->paletteCount;
    return Succeed();
}

BYTE* _is6_ReadPNG(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                   UINT flags)
{
    if (!src || (bits != 32 && bits != 24 && bits != 8 && bits != 1) || (bits <= 8 && !palette))
        return (Fail(kIs6ErrBadArgument), nullptr);
    std::unique_ptr<PngJob> job;
    if (!ReadJob(job, src, bits, false))
        return nullptr;
    if (bits <= 8)
        return Deliver(job->decoded, bits, palette, width, height);
    if (width)
        *width = job->width;
    if (height)
        *height = job->height;
    Succeed();
    // Ownership of the pixel block passes to the caller; the job would otherwise free it on
    // return.
    return static_cast<BYTE*>(job->direct.release());
}

// Writing only reads the list, so texts go into later files on this thread as well until they are
// cleared here.
void _is6_ClearPNGOutputText()
{
    PngTexts().clear();
    Succeed();
}

// Copies both strings, so the caller's buffers may go away at once. A repeated keyword becomes a
// further entry.
BOOL _is6_AddPNGOutputText(const char* text, const char* keyword, UINT flags)
{
    // tEXt keywords: 1 to 79 printable Latin-1 characters.
    if (!text || !keyword || !*keyword || std::strlen(keyword) > 79)
        return Fail(kIs6ErrBadArgument);
    try {
        PngTexts().push_back(PngText{keyword, text});
    } catch (const std::bad_alloc&) {
        return Fail(kIs6ErrOutOfMemory);
    }
    return Succeed();
}

SIZE_T _is6_WritePNG(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                     UINT bitDepth, UINT paletteCount, const RGBQUAD* palette, UINT colorType,
                     double gamma, const LibraryResolution* res, UINT flags)
{
    // gamma is the callers' tuning value; samples are written as given, so no gAMA chunk.
    UINT bits = 0;
    // bits is the size of a whole pixel, which WriteArgsOk gets along with rowBytes. Other pairs
    // of depth and colour type leave it 0 and are refused.
    if (bitDepth == 8 && colorType == kPngRgb)
        bits = 24;
    else if (bitDepth == 8 && colorType == kPngRgba)
        bits = 32;
    else if (bitDepth == 8 && (colorType == kPngPalette || colorType == kPngGrey))
        bits = 8;
    else if (bitDepth == 1 && (colorType == kPngPalette || colorType == kPngGrey))
        bits = 1;
    if (!bits || !WriteArgsOk(dest, pixels, width, height, bits, rowBytes))
        return (Fail(kIs6ErrBadArgument), 0);
    // A palette may not have more entries than an index can reach: 1 << 1 = 2 at 1 bit, 256 at 8
    // bits.
    if (colorType == kPngPalette && (!palette || paletteCount == 0 || paletteCount > 256 ||
                                     paletteCount > (1u << bitDepth)))
        return (Fail(kIs6ErrBadArgument), 0);
    PngWriteJob job{dest, pixels, width, height, rowBytes, bitDepth, paletteCount, palette,
                    colorType, res, {}};
    // dest may already hold data, so the result is the distance from here and not the final
    // position.
    const uint64_t start = dest->Tell();
    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, ErrorJump, Silent,
                                                &job.noMemory, PngMalloc, PngFree);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers both failures: when png itself is null, png_destroy_write_struct does nothing.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return (Fail(kIs6ErrOutOfMemory), 0);
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // Refused memory, a stop from Rows and a failed write all arrive as the same jump, so the
        // flags tell them apart, the first match winning. What remains is an error libpng raised
        // itself.
        const UINT error = job.noMemory ? UINT(kIs6ErrOutOfMemory)
                           : dest->stopped ? UINT(kIs6ErrStopped)
                           : dest->failed ? UINT(kIs6ErrWrite)
                                          : UINT(kIs6ErrFormat);
        return (Fail(error), 0);
    }
    try {
        RunWrite(job, png, info);
    } catch (const std::bad_alloc&) {
        png_destroy_write_struct(&png, &info);
        return (Fail(kIs6ErrOutOfMemory), 0);
    }
    png_destroy_write_struct(&png, &info);
    Succeed();
    return SIZE_T(dest->Tell() - start);
}
