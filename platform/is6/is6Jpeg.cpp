// JPEG over libjpeg-turbo: dimensions, scaled decoding, writing with pending markers and texts.
#include "platform/is6/is6FilesInternal.h"
#include "platform/is6/is6JpegResolution.h"
#include "platform/is6/is6JpegRows.h"

#include "platform/base/ThreadOwned.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <memory>
#include <utility>

#include <jpeglib.h>
#include <jerror.h>

using namespace is6;

namespace {

// The calling thread's settings: the decoding scale and the markers and texts of the next write.
struct JpegThreadState {
    // ReadJPG decodes at 1/N of full size with this N; the setter admits only 1, 2, 4 and 8.
    // GetJPGDims ignores it and reports the full size.
    UINT scaleDenominator = 1;
    // Marker code and payload without the length field, written in the order added. A write reads
    // this list and the texts but does not empty them, so they stay until cleared.
    std::vector<std::pair<UINT, std::vector<BYTE>>> markers;
    std::vector<std::string> texts;
    // Chroma sampling per component; 0 leaves the coder's default.
    int hSampling[MAX_COMPONENTS] = {};
    // Applied only where both factors of a component are non-zero; the setter stores the two
    // arrays together.
    int vSampling[MAX_COMPONENTS] = {};
    Is6RowsCallback rows = nullptr;
    void* rowsContext = nullptr;
};
JpegThreadState& Settings()
{
    return ThreadOwned<JpegThreadState>();
}

// Both I/O managers embed a buffer of this size, so they are allocated on the heap rather than the
// stack.
constexpr size_t kIoBuffer = 64 * 1024;

// pub must stay the first member: libjpeg hands back a pointer to it, and ErrorExit casts that to
// the whole struct. The source and destination managers depend on the same layout.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

// libjpeg requires that this never returns. It jumps to the setjmp in Decode or Encode, skipping
// the frames between, so objects that own memory must not be locals of RunDecode, RunEncode or the
// callbacks.
void ErrorExit(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Drops warnings and trace messages. Damage that libjpeg can recover from therefore does not fail
// a decode or print anything.
void SilentMessage(j_common_ptr, int) {}

// jpeg_std_error fills the whole table, so the two overrides have to come after it.
void InitErrors(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.emit_message = SilentMessage;
}

// Source manager over an Is6Source. Running out of data is an error: a truncated file must
// not come back as an image padded with grey.
struct SourceManager {
    jpeg_source_mgr pub;
    Is6Source* src;
    BYTE buffer[kIoBuffer];
};

void InitSource(j_decompress_ptr) {}

// Called when the buffer is used up. A short read is fine, as bytes_in_buffer takes the real
// count; only zero bytes count as the end of the data.
boolean FillInput(j_decompress_ptr cinfo)
{
    auto* m = reinterpret_cast<SourceManager*>(cinfo->src);
    const size_t n = m->src->Read(m->buffer, kIoBuffer);
    if (n == 0)
        ERREXIT(cinfo, JERR_INPUT_EOF);
    m->pub.next_input_byte = m->buffer;
    m->pub.bytes_in_buffer = n;
    return TRUE;
}

// Skips inside the buffer when it can, otherwise seeks past the rest. With 100 bytes buffered and
// a skip of 5000, the source moves on by 4900, because it already stands at the end of the
// buffered bytes.
void SkipInput(j_decompress_ptr cinfo, long count)
{
    auto* m = reinterpret_cast<SourceManager*>(cinfo->src);
    if (count <= 0)
        return;
    if (size_t(count) <= m->pub.bytes_in_buffer) {
        m->pub.next_input_byte += count;
        m->pub.bytes_in_buffer -= size_t(count);
        return;
    }
    count -= long(m->pub.bytes_in_buffer);
    // An empty buffer makes libjpeg call FillInput before its next byte, so the stale
    // next_input_byte is not read.
    m->pub.bytes_in_buffer = 0;
    if (!m->src->Seek(count, 1))
        ERREXIT(cinfo, JERR_INPUT_EOF);
}

void TermSource(j_decompress_ptr) {}

void AttachSource(jpeg_decompress_struct& cinfo, SourceManager& mgr, Is6Source* src)
{
    mgr.src = src;
    mgr.pub.init_source = InitSource;
    mgr.pub.fill_input_buffer = FillInput;
    mgr.pub.skip_input_data = SkipInput;
    mgr.pub.resync_to_restart = jpeg_resync_to_restart;
    mgr.pub.term_source = TermSource;
    // Starting empty forces a FillInput on the first byte wanted.
    mgr.pub.bytes_in_buffer = 0;
    mgr.pub.next_input_byte = nullptr;
    cinfo.src = &mgr.pub;
}

// Everything a decode touches after setjmp lives here, not in registers.
struct ReadJob {
    Is6Source* src = nullptr;
    UINT bits = 24;
    UINT denominator = 1;
    bool headerOnly = false;
    // Results.
    UINT width = 0, height = 0, components = 0;
    LibraryResolution res;
    Block pixels;
    // Starts as the format error, so a jump out of libjpeg needs no code of its own; RunDecode
    // overwrites it before each failure it returns itself.
    UINT error = kIs6ErrFormat;
    std::vector<BYTE> cmykRow;
};

// Adobe CMYK JPEGs store inverted inks: R = C x K / 255 on the stored values.
void CmykToRgb(const BYTE* cmyk, BYTE* rgb, UINT width)
{
    for (UINT x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        // Adding 127 rounds to the nearest value: a stored C of 200 with K of 128 gives (25600 +
        // 127) / 255 = 100. A stored K of 0 is full black ink and gives 0 in all three channels.
        const UINT k = cmyk[3];
        rgb[0] = BYTE((cmyk[0] * k + 127) / 255);
        rgb[1] = BYTE((cmyk[1] * k + 127) / 255);
        rgb[2] = BYTE((cmyk[2] * k + 127) / 255);
    }
}

// Runs between Decode's setjmp and its cleanup, so it may return false or be left by a jump at any
// libjpeg call. Decode destroys cinfo and frees the pixels in both cases.
bool RunDecode(ReadJob& job, jpeg_decompress_struct& cinfo)
{
    jpeg_read_header(&cinfo, TRUE);
    job.width = cinfo.image_width;
    job.height = cinfo.image_height;
    job.components = UINT(cinfo.num_components);
    // Without a JFIF marker the density fields hold only libjpeg's defaults, so zeros are reported
    // instead.
    job.res.unit = cinfo.saw_JFIF_marker ? cinfo.density_unit : 0;
    job.res.x = cinfo.saw_JFIF_marker ? cinfo.X_density : 0;
    job.res.y = cinfo.saw_JFIF_marker ? cinfo.Y_density : 0;
    if (job.headerOnly)
        return true;

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg converts YCCK to CMYK but neither of them to RGB, so such files are read as CMYK and
    // CmykToRgb finishes the work.
    cinfo.out_color_space = job.bits == 8 ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    if (job.bits == 8 && cmyk) {
        job.error = kIs6ErrUnsupported;
        return false;
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = job.denominator;
    // Works out the scaled size, rounding up: 1001 pixels at 1/8 become 126. The size check and
    // the allocation use this result, so a large picture may pass when scaled down.
    jpeg_calc_output_dimensions(&cinfo);
    if (!SizeOk(cinfo.output_width, cinfo.output_height)) {
        job.error = kIs6ErrTooLarge;
        return false;
    }
    const size_t row = PackedRow(cinfo.output_width, job.bits);
    job.pixels = AllocBlock(row * cinfo.output_height);
    if (!job.pixels) {
        job.error = kIs6ErrOutOfMemory;
        return false;
    }
    if (cmyk)
        job.cmykRow.resize(size_t(cinfo.output_width) * 4);
    jpeg_start_decompress(&cinfo);
    BYTE* base = Bytes(job.pixels);
    const JpegThreadState& settings = Settings();
    constexpr UINT kRowsPerCall = 64;
    // The hook is first called once 64 rows are done, and then again at least 64 rows later each
    // time; a picture of 64 rows or fewer never calls it.
    UINT nextCall = kRowsPerCall;
    while (cinfo.output_scanline < cinfo.output_height) {
        if (settings.rows && cinfo.output_scanline >= nextCall) {
            nextCall = cinfo.output_scanline + kRowsPerCall;
            if (!settings.rows(settings.rowsContext)) {
                job.error = kIs6ErrStopped;
                return false;
            }
        }
        BYTE* dst = base + row * cinfo.output_scanline;
        if (cmyk) {
            JSAMPROW r = job.cmykRow.data();
            jpeg_read_scanlines(&cinfo, &r, 1);
            CmykToRgb(job.cmykRow.data(), dst, cinfo.output_width);
            continue;
        }
        JSAMPROW rows[8];
        // Offers up to 8 rows at once. libjpeg may deliver fewer, so the loop takes its position
        // from output_scanline and not from want.
        const UINT want = std::min<UINT>(8, cinfo.output_height - cinfo.output_scanline);
        for (UINT i = 0; i < want; ++i)
            rows[i] = dst + row * i;
        jpeg_read_scanlines(&cinfo, rows, want);
    }
    // Reads on to the end-of-image marker, so a file cut off after its last row still fails
    // through FillInput.
    jpeg_finish_decompress(&cinfo);
    // Replaces the full size from the header with the scaled size that the pixels really have.
    job.width = cinfo.output_width;
    job.height = cinfo.output_height;
    return true;
}

// Returns false with job.error set; libjpeg's own errors jump back here.
bool Decode(ReadJob& job)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    InitErrors(err);
    cinfo.err = &err.pub;
    // Made before setjmp and not reassigned afterwards, so the pointer is still valid after a jump
    // and is freed on either return.
    auto mgr = std::make_unique<SourceManager>();
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        job.pixels.Reset();
        // Running out of input is reported as a read error, apart from malformed data.
        if (job.error == kIs6ErrFormat && err.pub.msg_code == JERR_INPUT_EOF)
            job.error = kIs6ErrRead;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    AttachSource(cinfo, *mgr, job.src);
    const bool ok = RunDecode(job, cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (!ok)
        job.pixels.Reset();
    return ok;
}

// Destination manager over an Is6Dest.
struct DestManager {
    jpeg_destination_mgr pub;
    Is6Dest* dest;
    uint64_t written;
    BYTE buffer[kIoBuffer];
};

void InitDest(j_compress_ptr cinfo)
{
    auto* m = reinterpret_cast<DestManager*>(cinfo->dest);
    m->pub.next_output_byte = m->buffer;
    m->pub.free_in_buffer = kIoBuffer;
}

// libjpeg expects the whole buffer to be written here, whatever free_in_buffer says, and both
// fields to be reset.
boolean EmptyOutput(j_compress_ptr cinfo)
{
    auto* m = reinterpret_cast<DestManager*>(cinfo->dest);
    if (!m->dest->Write(m->buffer, kIoBuffer))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    m->written += kIoBuffer;
    m->pub.next_output_byte = m->buffer;
    m->pub.free_in_buffer = kIoBuffer;
    return TRUE;
}

void TermDest(j_compress_ptr cinfo)
{
    auto* m = reinterpret_cast<DestManager*>(cinfo->dest);
    // Only the used part remains to be written: with 60000 bytes free, that is 65536 - 60000 =
    // 5536.
    const size_t n = kIoBuffer - m->pub.free_in_buffer;
    if (n && !m->dest->Write(m->buffer, n))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    m->written += n;
}

struct WriteJob {
    Is6Dest* dest;
    const BYTE* pixels;
    UINT width, height, bits, rowBytes;
    int quality;
    const LibraryResolution* res;
    UINT flags;
    // Set by Encode only after a complete write; it stays 0 after a failure.
    uint64_t written = 0;
    std::vector<BYTE> jfif;   // here, not on a stack that libjpeg's errors jump over
    std::vector<BYTE> marker;  // the same: a pending marker given the resolution
};

bool HasMarker(UINT code)
{
    for (const auto& m : Settings().markers)
        if (m.first == code)
            return true;
    return false;
}

// A pending JFIF header or EXIF block, copied from an input, carries the resolution asked for
// rather than the input's.
void WriteMarkers(WriteJob& job, jpeg_compress_struct& cinfo, bool app1)
{
    const bool resolution = WrittenDensity(job.res).given;
    for (const auto& m : Settings().markers) {
        if ((m.first == JPEG_APP0 + 1) != app1)
            continue;
        const std::vector<BYTE>* payload = &m.second;
        if (resolution && (m.first == JPEG_APP0 || m.first == JPEG_APP0 + 1)) {
            // Works on a copy, so the pending marker keeps its own resolution for later writes.
            job.marker = m.second;
            is6::SetSegmentResolution(m.first, job.marker, *job.res);
            payload = &job.marker;
        }
        jpeg_write_marker(&cinfo, int(m.first), payload->data(), UINT(payload->size()));
    }
}

// JFIF APP0 payload written by hand when an EXIF APP1 has to come first.
std::vector<BYTE> JfifPayload(const LibraryResolution* res)
{
    const JpegDensity density = WrittenDensity(res);
    // The identifier with its zero byte, version 1.1 and the unit; the two densities and an empty
    // thumbnail size bring it to 14 bytes. At 300 per inch the unit is 1 and each density is
    // stored as 1, 44.
    std::vector<BYTE> p = {'J', 'F', 'I', 'F', 0, 1, 1, BYTE(density.unit)};
    PutBe16(p, density.x);
    PutBe16(p, density.y);
    p.push_back(0);
    p.push_back(0);
    return p;
}

void RunEncode(WriteJob& job, jpeg_compress_struct& cinfo)
{
    cinfo.image_width = job.width;
    cinfo.image_height = job.height;
    cinfo.input_components = int(job.bits / 8);
    cinfo.in_color_space = job.bits == 8 ? JCS_GRAYSCALE : job.bits == 24 ? JCS_RGB : JCS_EXT_BGRX;
    // Derives the defaults from in_color_space, so that must be set first. It also resets quality,
    // sampling, density and the JFIF flag, so every setting below has to follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(job.quality, 1, 100), TRUE);
    if (job.flags & kIs6JpegProgressive)
        jpeg_simple_progression(&cinfo);
    const JpegThreadState& settings = Settings();
    for (int c = 0; c < cinfo.num_components; ++c)
        if (settings.hSampling[c] && settings.vSampling[c]) {
            cinfo.comp_info[c].h_samp_factor = settings.hSampling[c];
            cinfo.comp_info[c].v_samp_factor = settings.vSampling[c];
        }
    const JpegDensity density = WrittenDensity(job.res);
    cinfo.density_unit = UINT8(density.unit);
    cinfo.X_density = UINT16(density.x);
    cinfo.Y_density = UINT16(density.y);
    // The EXIF block must follow the start-of-image marker, which readers of the orientation
    // rely on; a JFIF header then comes after it. A pending APP0 replaces our JFIF header.
    const bool app1 = HasMarker(JPEG_APP0 + 1);
    // Must be decided before jpeg_start_compress, which writes the start-of-image marker and, if
    // this is set, the JFIF header straight after it.
    cinfo.write_JFIF_header = !app1 && !HasMarker(JPEG_APP0) && !(job.flags & kIs6JpegNoJfif);
    jpeg_start_compress(&cinfo, TRUE);
    if (app1) {
        WriteMarkers(job, cinfo, true);
        if (!HasMarker(JPEG_APP0) && !(job.flags & kIs6JpegNoJfif)) {
            job.jfif = JfifPayload(job.res);
            jpeg_write_marker(&cinfo, JPEG_APP0, job.jfif.data(), UINT(job.jfif.size()));
        }
    }
    WriteMarkers(job, cinfo, false);
    for (const std::string& t : Settings().texts)
        jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const BYTE*>(t.data()),
                          UINT(std::min<size_t>(t.size(), 65533)));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[16];
        const UINT n = std::min<UINT>(16, cinfo.image_height - cinfo.next_scanline);
        for (UINT i = 0; i < n; ++i) {
            const UINT y = cinfo.next_scanline + i;
            // 32-bit pixels are stored bottom row first: with a height of 100, output row 0 comes
            // from stored row 99.
            const UINT stored = job.bits == 32 ? job.height - 1 - y : y;
            rows[i] = const_cast<BYTE*>(job.pixels) + size_t(job.rowBytes) * stored;
        }
        jpeg_write_scanlines(&cinfo, rows, n);
        // Reports progress after each band. A false return leaves through the error jump like a
        // failed write; _is6_WriteJPG tells them apart by the flags in dest.
        if (!job.dest->Rows(cinfo.next_scanline, job.height, job.width))
            ERREXIT(&cinfo, JERR_FILE_WRITE);
    }
    // Writes out what is still buffered through TermDest, so the byte count is complete only after
    // this call.
    jpeg_finish_compress(&cinfo);
}

bool Encode(WriteJob& job)
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    InitErrors(err);
    cinfo.err = &err.pub;
    auto mgr = std::make_unique<DestManager>();
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    mgr->dest = job.dest;
    mgr->written = 0;
    mgr->pub.init_destination = InitDest;
    mgr->pub.empty_output_buffer = EmptyOutput;
    mgr->pub.term_destination = TermDest;
    cinfo.dest = &mgr->pub;
    RunEncode(job, cinfo);
    job.written = mgr->written;
    jpeg_destroy_compress(&cinfo);
    return true;
}

// Accepts APP0 to APP15 and comments whose payload fits one segment. A null pointer is allowed
// only with length 0.
bool MarkerOk(UINT marker, const BYTE* data, UINT length)
{
    const bool code = (marker >= JPEG_APP0 && marker <= JPEG_APP0 + 15) || marker == JPEG_COM;
    return code && (data || !length) && length <= 65533;
}

}  // namespace

// Reads only the header, from the source's current position, and does not move the source back.
// Each output may be null and is written only on success.
BOOL _is6_GetJPGDims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bits,
                     LibraryResolution* res)
{
    if (!src)
        return Fail(kIs6ErrBadArgument);
    ReadJob job;
    job.src = src;
    job.headerOnly = true;
    if (!Decode(job))
        return Fail(job.error);
    if (width)
        *width = job.width;
    if (height)
        *height = job.height;
    // Gives the depth to ask _is6_ReadJPG for, so a four-component CMYK file also reports 24.
    if (bits)
        *bits = job.components == 1 ? 8 : 24;
    if (res)
        *res = job.res;
    return Succeed();
}

BOOL _is6_SetJPGDCTScaleFactors(UINT numerator, UINT denominator)
{
    if (numerator != 1 || (denominator != 1 && denominator != 2 && denominator != 4 &&
                           denominator != 8))
        return Fail(kIs6ErrBadArgument);
    Settings().scaleDenominator = denominator;
    return Succeed();
}

// The context pointer is stored as given, so it must stay valid until another callback or null
// replaces it.
void _is6_SetJPGRowsCallback(Is6RowsCallback callback, void* context)
{
    Settings().rows = callback;
    Settings().rowsContext = context;
}

BYTE* _is6_ReadJPG(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, UINT flags)
{
    if (!src || (bits != 24 && bits != 8))
        return (Fail(kIs6ErrBadArgument), nullptr);
    ReadJob job;
    job.src = src;
    job.bits = bits;
    job.denominator = Settings().scaleDenominator;
    if (!Decode(job))
        return (Fail(job.error), nullptr);
    if (width)
        *width = job.width;
    if (height)
        *height = job.height;
    Succeed();
    // Ownership of the block passes to the caller; without release it would be freed with job.
    return static_cast<BYTE*>(job.pixels.release());
}

void _is6_ClearJPGOutputMarkers()
{
    Settings().markers.clear();
    Succeed();
}

// Copies the bytes. Adding a code twice keeps both, and both are written.
BOOL _is6_AddJPGOutputMarker(UINT marker, const BYTE* data, UINT length)
{
    if (!MarkerOk(marker, data, length))
        return Fail(kIs6ErrBadArgument);
    Settings().markers.emplace_back(marker, std::vector<BYTE>(data, data + length));
    return Succeed();
}

BOOL _is6_ReplaceJPGOutputMarker(UINT marker, const BYTE* data, UINT length, UINT flags)
{
    if (!MarkerOk(marker, data, length))
        return Fail(kIs6ErrBadArgument);
    // Only the first marker with this code changes, keeping its place in the order; if there is
    // none, the marker is appended.
    for (auto& m : Settings().markers)
        if (m.first == marker) {
            m.second.assign(data, data + length);
            return Succeed();
        }
    return _is6_AddJPGOutputMarker(marker, data, length);
}

void _is6_ClearJPGOutputText()
{
    Settings().texts.clear();
    Succeed();
}

BOOL _is6_AddJPGOutputText(const char* text)
{
    if (!text)
        return Fail(kIs6ErrBadArgument);
    Settings().texts.emplace_back(text);
    return Succeed();
}

// Returns the number of bytes written, or 0 on failure. Display bitmaps must have 32 bits, other
// pixels 24 or 8.
SIZE_T _is6_WriteJPG(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                     UINT rowBytes, int quality, const LibraryResolution* res, UINT flags)
{
    const bool displayBitmap = flags & kIs6JpegDisplayBitmap;
    if ((displayBitmap ? bits != 32 : bits != 24 && bits != 8) ||
        !WriteArgsOk(dest, pixels, width, height, bits, rowBytes))
        return (Fail(kIs6ErrBadArgument), 0);
    // libjpeg's own limit per side, checked here so that it is reported as too large rather than
    // as a format error.
    if (width > 65500 || height > 65500)
        return (Fail(kIs6ErrTooLarge), 0);
    WriteJob job{dest, pixels, width, height, bits, rowBytes, quality, res, flags, 0, {}, {}};
    if (!Encode(job))
        return (Fail(dest->stopped ? kIs6ErrStopped : dest->failed ? kIs6ErrWrite : kIs6ErrFormat), 0);
    Succeed();
    return SIZE_T(job.written);
}

BOOL _is6_SetJPGDownsampleFactors(const int* horizontal, const int* vertical)
{
    // True when just one of the two is null. Both null is valid and restores the coder's defaults.
    if (!horizontal != !vertical)
        return Fail(kIs6ErrBadArgument);
    // Checks all MAX_COMPONENTS entries before anything is stored, so a refused call leaves the
    // old factors in place. Both arrays must be that long.
    for (int c = 0; horizontal && c < MAX_COMPONENTS; ++c)
        if (horizontal[c] < 1 || horizontal[c] > 4 || vertical[c] < 1 || vertical[c] > 4)
            return Fail(kIs6ErrBadArgument);
    JpegThreadState& settings = Settings();
    for (int c = 0; c < MAX_COMPONENTS; ++c) {
        settings.hSampling[c] = horizontal ? horizontal[c] : 0;
        settings.vSampling[c] = vertical ? vertical[c] : 0;
    }
    return Succeed();
}
