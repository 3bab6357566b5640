// File sources and destinations, the decoded-picture hand-over shared by the readers, and type
// guessing by content.
#include "platform/is6/is6FilesInternal.h"

#include "platform/base/WriteProgress.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

using namespace is6;

// ---- Sources --------------------------------------------------------------------------------

size_t Is6Source::Read(void* dst, size_t bytes)
{
    // A set file pointer decides between stdio and memory here and in the other methods. A short
    // count means the end or a read error; the two are not told apart.
    if (file)
        return std::fread(dst, 1, bytes, file);
    // Seek may leave pos beyond the end, where a plain subtraction would wrap to a huge count.
    const uint64_t left = pos < size ? size - pos : 0;
    const size_t n = size_t(std::min<uint64_t>(left, bytes));
    if (n)
        std::memcpy(dst, data + pos, n);
    pos += n;
    return n;
}

bool Is6Source::Seek(int64_t offset, int origin)
{
    if (file) {
        static const int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
        if (origin < 0 || origin > 2)
            return false;
        return fseeko(file, off_t(offset), kOrigins[origin]) == 0;
    }
    // An unknown origin falls through to size here, but the next test refuses it before base is
    // used.
    const int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(pos) : int64_t(size);
    // Only a target before the start is refused: at position 10, an offset of -12 from the current
    // place fails and pos stays 10. A target past the end is accepted, and reads there return 0
    // bytes.
    if (origin < 0 || origin > 2 || (offset < 0 && -offset > base))
        return false;
    pos = uint64_t(base + offset);
    return true;
}

// A failed ftello is reported as position 0.
uint64_t Is6Source::Tell() const
{
    if (file) {
        const off_t at = ftello(file);
        return at < 0 ? 0 : uint64_t(at);
    }
    return pos;
}

HIS6SOURCE _is6_OpenFileSource(const char* path)
{
    if (!path || !*path)
        return (Fail(kIs6ErrBadArgument), nullptr);
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return (Fail(kIs6ErrOpen), nullptr);
    auto* src = new (std::nothrow) Is6Source;
    if (!src) {
        std::fclose(f);
        return (Fail(kIs6ErrOutOfMemory), nullptr);
    }
    src->file = f;
    // The size is found by going to the end and is kept for later; the file is then put back to
    // its start for the first read.
    if (fseeko(f, 0, SEEK_END) == 0) {
        const off_t end = ftello(f);
        src->size = end < 0 ? 0 : uint64_t(end);
    }
    fseeko(f, 0, SEEK_SET);
    Succeed();
    return src;
}

// The bytes are not copied, so the caller must keep them alive and unchanged until the source is
// closed. Null with size 0 makes an empty source.
HIS6SOURCE _is6_OpenMemorySource(const BYTE* data, SIZE_T size)
{
    if (!data && size)
        return (Fail(kIs6ErrBadArgument), nullptr);
    auto* src = new (std::nothrow) Is6Source;
    if (!src)
        return (Fail(kIs6ErrOutOfMemory), nullptr);
    src->data = data;
    src->size = size;
    Succeed();
    return src;
}

// Closes a file source's file, while the bytes of a memory source remain the caller's.
BOOL _is6_CloseSource(HIS6SOURCE src)
{
    if (!src)
        return Fail(kIs6ErrBadArgument);
    if (src->file)
        std::fclose(src->file);
    delete src;
    return Succeed();
}

BOOL _is6_Seek(HIS6SOURCE src, LONGLONG offset, UINT origin)
{
    if (!src)
        return Fail(kIs6ErrBadArgument);
    return src->Seek(offset, int(origin)) ? Succeed() : Fail(kIs6ErrRead);
}

// ---- Destinations ---------------------------------------------------------------------------

// A large write is handed to the file in pieces with a report between them, so that a writer
// that builds its whole file in memory first still reports while the disk takes it.
constexpr size_t kReportedPiece = size_t(4) << 20;

// Returns whether writing may go on. If the callback says no, both stopped and failed are set:
// failed blocks further writes, and stopped lets the caller see a stop rather than a write error.
bool Is6Dest::Report(UINT done, UINT total)
{
    // Remembered even without a callback, because Look and the piecewise Write repeat the last
    // numbers.
    reportedRows = done;
    reportedTotal = total;
    if (!report || failed)
        return !failed;
    if (!report(reportContext, done, total)) {
        stopped = failed = true;
        return false;
    }
    return true;
}

// Called back by the WriteBehindFile made in _is6_OpenFileDest. While all is well it repeats the
// last report, whose answer can stop the writing. After a stop only the wait callback runs, and
// after a write error the report's answer no longer counts; both cases return false.
bool Is6Dest::Look()
{
    if (!failed)
        return Report(reportedRows, reportedTotal);
    if (stopped) {
        if (wait)
            wait(reportContext);
    } else if (report) {
        report(reportContext, reportedRows, reportedTotal);
    }
    return false;
}

// Thins out progress calls from row loops. Rows are gathered until about kIs6ReportPixels pixels
// have passed; a picture wider than that reports each new row.
bool Is6Dest::Rows(UINT done, UINT total, UINT width)
{
    if (failed)
        return false;
    if (!report)
        return true;
    const UINT band = std::max<UINT>(1, kIs6ReportPixels / std::max<UINT>(1, width));
    // The final row is always reported, and so is a count that has gone backwards, as when another
    // picture starts. Staying quiet still returns true, so the caller goes on.
    if (done < total && done >= reportedRows && done - reportedRows < band)
        return true;
    return Report(done, total);
}

bool Is6Dest::Write(const void* src, size_t bytes)
{
    if (failed)
        return false;
    if (file) {
        const BYTE* from = static_cast<const BYTE*>(src);
        // Without a callback the data goes out in one call. With one, 10 MiB goes as two pieces of
        // 4 MiB, each followed by a report, and the last 2 MiB below.
        while (bytes > kReportedPiece && report) {
            if (!behind->Write(from, kReportedPiece)) {
                failed = true;
                return false;
            }
            from += kReportedPiece;
            bytes -= kReportedPiece;
            if (!Report(reportedRows, reportedTotal))
                return false;
        }
        failed = !behind->Write(from, bytes);
        return !failed;
    }
    // pos is compared first so that capacity - pos cannot wrap. A write that does not fit stores
    // nothing and fails the destination for good.
    if (pos > capacity || bytes > capacity - pos) {
        failed = true;
        return false;
    }
    std::memcpy(buffer + pos, src, bytes);
    pos += bytes;
    // Length is the furthest byte written, not the current position. After 100 bytes, going back
    // to 10 and patching 4 leaves it at 100.
    length = std::max(length, pos);
    return true;
}

// Completes the queued file writes and lets go of the write-behind object. A memory destination
// has none, and a second call just returns the state. Afterwards a file destination must not be
// written, read or moved, because those methods use behind without checking it.
bool Is6Dest::Finish()
{
    if (!behind)
        return !failed;
    if (!failed && !behind->Drain()) {
        failed = true;
        // Draining can end through the callback as well as through a disk error; this keeps the
        // two apart for _is6_CloseDest.
        stopped = stopped || behind->Stopped();
    }
    // Saved before the reset, since Tell and Length fall back on this value once behind is gone.
    length = behind->Length();
    behind.reset();
    return !failed;
}

bool Is6Dest::Seek(int64_t offset, int origin)
{
    if (file) {
        static const int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
        if (origin < 0 || origin > 2 || failed)
            return false;
        const bool moved = behind->Seek(offset, kOrigins[origin]);
        // Moving can bring an earlier write error to light, so the state is taken over even if the
        // move itself worked.
        failed = !behind->Ok();
        return moved;
    }
    // Origin 2 counts from the bytes written, not from the capacity. A target between the two is
    // allowed, and bytes skipped that way keep what the caller's buffer held.
    const int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(pos) : int64_t(length);
    if (origin < 0 || origin > 2 || (offset < 0 && -offset > base) ||
        uint64_t(base + offset) > capacity)
        return false;
    pos = uint64_t(base + offset);
    return true;
}

uint64_t Is6Dest::Tell() const
{
    if (file)
        return behind ? behind->Tell() : length;
    return pos;
}

size_t Is6Dest::Read(void* dst, size_t bytes)
{
    if (file) {
        const size_t got = behind->Read(dst, bytes);
        failed = failed || !behind->Ok();
        return got;
    }
    // Only bytes already written can be read back; the unused rest of the buffer counts as past
    // the end.
    const uint64_t left = pos < length ? length - pos : 0;
    const size_t n = size_t(std::min<uint64_t>(left, bytes));
    if (n)
        std::memcpy(dst, buffer + pos, n);
    pos += n;
    return n;
}

uint64_t Is6Dest::Length() const
{
    if (file && behind)
        return behind->Length();
    return length;
}

HIS6DEST _is6_OpenFileDest(const char* path, UINT flags)
{
    if (!path || !*path)
        return (Fail(kIs6ErrBadArgument), nullptr);
    // w+: libtiff reads back directories it has written.
    FILE* f = std::fopen(path, "w+b");
    if (!f)
        return (Fail(kIs6ErrOpen), nullptr);
    auto* dest = new (std::nothrow) Is6Dest;
    if (!dest) {
        std::fclose(f);
        return (Fail(kIs6ErrOutOfMemory), nullptr);
    }
    // behind is built on this same file, so _is6_CloseDest finishes it before closing the file.
    dest->file = f;
    // A stalled disk is waited for with a look at the box at the box's own pace.
    try {
        // The lambda holds the raw dest pointer. That works because dest owns behind, and Finish
        // destroys it before dest is deleted.
        dest->behind = std::make_unique<WriteBehindFile>(f, [dest] { return dest->Look(); },
                                                         WriteProgress::kLookInterval);
    } catch (const std::exception&) {  // no memory for its blocks, or no thread
        std::fclose(f);
        delete dest;
        return (Fail(kIs6ErrOutOfMemory), nullptr);
    }
    Succeed();
    return dest;
}

// Writes straight into the caller's buffer, which never grows and must outlive the destination.
HIS6DEST _is6_OpenMemoryDest(BYTE* buffer, SIZE_T size, UINT flags)
{
    if (!buffer || !size)
        return (Fail(kIs6ErrBadArgument), nullptr);
    auto* dest = new (std::nothrow) Is6Dest;
    if (!dest)
        return (Fail(kIs6ErrOutOfMemory), nullptr);
    dest->buffer = buffer;
    dest->capacity = size;
    Succeed();
    return dest;
}

// A null report switches reporting off. The context is handed to the wait callback as well.
BOOL _is6_SetDestReport(HIS6DEST dest, IS6WRITEREPORT report, void* context)
{
    if (!dest)
        return Fail(kIs6ErrBadArgument);
    dest->report = report;
    dest->reportContext = context;
    return Succeed();
}

BOOL _is6_SetDestWait(HIS6DEST dest, IS6WRITEWAIT wait)
{
    if (!dest)
        return Fail(kIs6ErrBadArgument);
    dest->wait = wait;
    return Succeed();
}

// Ends the destination whatever the outcome, so the handle must not be used again. After a failure
// or a stop the result is 0, with the last error saying which.
SIZE_T _is6_CloseDest(HIS6DEST dest)
{
    if (!dest)
        return (Fail(kIs6ErrBadArgument), 0);
    // Queued data has to reach the file before fclose, so Finish comes first.
    uint64_t length = dest->Finish() ? dest->Length() : 0;
    if (dest->file && std::fclose(dest->file) != 0)
        length = 0;
    // Both flags are copied out because dest is gone by the time the error is chosen.
    const bool failed = dest->failed;
    const bool stopped = dest->stopped;
    delete dest;
    if (failed)
        return (Fail(stopped ? kIs6ErrStopped : kIs6ErrWrite), 0);
    Succeed();
    return SIZE_T(length);
}

// ---- Shared reader and writer helpers -------------------------------------------------------

namespace is6 {

// Asks for at least 1 byte, so an empty request still gives a real block and null means only a
// lack of memory. GMEM_FIXED makes the handle a plain pointer.
Block AllocBlock(size_t bytes)
{
    Block block(GlobalAlloc(GMEM_FIXED, bytes ? bytes : 1));
    if (block && bytes >= (size_t(8) << 20))
        AdviseLargeBlock(block.get(), bytes);
    return block;
}

// Spreads count greys evenly from black to white: 4 entries give 0, 85, 170 and 255. A single
// entry is black, which avoids dividing by zero.
void GreyRamp(RGBQUAD* palette, UINT count)
{
    for (UINT i = 0; i < count; ++i) {
        const BYTE v = BYTE(count > 1 ? i * 255 / (count - 1) : 0);
        palette[i] = RGBQUAD{v, v, v, 0};
    }
}

// Index8 and Grey8 both answer 8, so code that cares about the palette has to look at the form
// too.
UINT Decoded::Bits() const
{
    switch (form) {
    case Form::Bits1: return 1;
    case Form::Index8:
    case Form::Grey8: return 8;
    case Form::Rgb24: return 24;
    case Form::Rgba32: return 32;
    }
    return 0;
}

// Width, height and form must be set beforehand, since together they decide the block size.
// Failures set the last error here, so callers need only return.
bool Decoded::Allocate()
{
    // Checked before the multiplication below, so that the block size is worked out only for
    // accepted dimensions.
    if (!SizeOk(width, height)) {
        Fail(kIs6ErrTooLarge);
        return false;
    }
    pixels = AllocBlock(PackedRow(width, Bits()) * height);
    if (!pixels) {
        Fail(kIs6ErrOutOfMemory);
        return false;
    }
    return true;
}

namespace {

// Colour of pixel x of row y of a palette or grey picture, as B, G, R.
inline RGBQUAD PaletteColour(const Decoded& d, const BYTE* row, UINT x)
{
    if (d.form == Form::Grey8)
        return RGBQUAD{row[x], row[x], row[x], 0};
    // A 1-bit picture uses its bit as index 0 or 1. An index beyond the palette gives black
    // instead of a stray entry.
    const BYTE index = d.form == Form::Bits1 ? GetBit(row, x) : row[x];
    return index < d.colorCount ? d.palette[index] : RGBQUAD{0, 0, 0, 0};
}

// To R, G, B (channels 3) or R, G, B, A (channels 4).
bool ToColour(const Decoded& d, BYTE* dst, UINT channels)
{
    const size_t dstRow = size_t(d.width) * channels;
    for (UINT y = 0; y < d.height; ++y) {
        const BYTE* s = d.Row(y);
        BYTE* o = dst + dstRow * y;
        if (d.form == Form::Rgb24 || d.form == Form::Rgba32) {
            // Going from 4 to 3 channels drops alpha without blending; going from 3 to 4 makes the
            // pixels opaque.
            const UINT sc = d.form == Form::Rgb24 ? 3 : 4;
            for (UINT x = 0; x < d.width; ++x, s += sc, o += channels) {
                o[0] = s[0];
                o[1] = s[1];
                o[2] = s[2];
                if (channels == 4)
                    o[3] = sc == 4 ? s[3] : 255;
            }
            continue;
        }
        for (UINT x = 0; x < d.width; ++x, o += channels) {
            const RGBQUAD c = PaletteColour(d, s, x);
            o[0] = c.rgbRed;
            o[1] = c.rgbGreen;
            o[2] = c.rgbBlue;
            if (channels == 4)
                o[3] = 255;
        }
    }
    return true;
}

// Passes the block to the caller, who frees it as GlobalAlloc memory. When block is the picture's
// own pixels, d holds none afterwards.
BYTE* HandOut(Decoded& d, Block& block, UINT* width, UINT* height)
{
    if (width)
        *width = d.width;
    if (height)
        *height = d.height;
    Succeed();
    return static_cast<BYTE*>(block.release());
}

}  // namespace

// Hands a decoded picture out in the depth asked for, trying the cheapest way first: the pixels as
// they are, then a grey ramp on unchanged bytes, then a conversion into a new block. For 1 and 8
// bits the palette must have room for 256 entries, even though a 1-bit picture uses two.
BYTE* Deliver(Decoded& d, UINT bits, RGBQUAD* palette, UINT* width, UINT* height)
{
    if (bits != 1 && bits != 8 && bits != 24 && bits != 32)
        return (Fail(kIs6ErrUnsupported), nullptr);
    if ((bits <= 8) && !palette)
        return (Fail(kIs6ErrBadArgument), nullptr);
    const bool paletted = d.form == Form::Index8 || d.form == Form::Bits1;
    // Grey8 also has 8 bits but carries no palette to copy, so it is left to the next branch,
    // which makes one.
    if (bits == d.Bits() && d.form != Form::Grey8) {
        if (paletted)
            std::copy(d.palette, d.palette + 256, palette);
        return HandOut(d, d.pixels, width, height);
    }
    if (bits == 8 && d.form == Form::Grey8) {
        GreyRamp(palette, 256);
        return HandOut(d, d.pixels, width, height);
    }
    Block out = AllocBlock(PackedRow(d.width, bits) * d.height);
    if (!out)
        return (Fail(kIs6ErrOutOfMemory), nullptr);
    BYTE* o = Bytes(out);
    if (bits >= 24) {
        ToColour(d, o, bits / 8);
        return HandOut(d, out, width, height);
    }
    // The indices stay 0 and 1, so the picture's own palette still fits and nothing is quantised.
    if (bits == 8 && d.form == Form::Bits1) {
        for (UINT y = 0; y < d.height; ++y)
            _is6_UnpackBufferTo8Bit(d.Row(y), d.width, o + size_t(d.width) * y);
        std::copy(d.palette, d.palette + 256, palette);
        return HandOut(d, out, width, height);
    }
    if (bits == 8) {
        // Colour to 256 colours.
        std::vector<BYTE> rgb;
        const BYTE* src = d.Row(0);
        // The quantiser takes RGB. Palette, grey and 1-bit forms have returned by now, so this
        // converts Rgba32, whose alpha is dropped.
        if (d.form != Form::Rgb24) {
            rgb.resize(size_t(d.width) * 3 * d.height);
            ToColour(d, rgb.data(), 3);
            src = rgb.data();
        }
        // Entries the quantiser leaves unused stay black instead of holding the caller's old data.
        std::fill(palette, palette + 256, RGBQUAD{0, 0, 0, 0});
        if (!_is6_QuantizeRGBTo8Bit(src, d.width, d.height, d.width * 3, o, d.width, 256, palette,
                                    1, 20, 0))
            return nullptr;
        return HandOut(d, out, width, height);
    }
    // Anything to 1 bit: light pixels (grey 128 and up) become 1 on a black and white palette.
    std::fill(o, o + PackedRow(d.width, 1) * d.height, BYTE(0));
    for (UINT y = 0; y < d.height; ++y) {
        const BYTE* s = d.Row(y);
        BYTE* row = o + PackedRow(d.width, 1) * y;
        for (UINT x = 0; x < d.width; ++x) {
            RGBQUAD c;
            if (d.form == Form::Rgb24 || d.form == Form::Rgba32) {
                const BYTE* p = s + size_t(x) * (d.form == Form::Rgb24 ? 3 : 4);
                // RGBQUAD lists blue first, hence the reversed indices for R, G, B pixels.
                c = RGBQUAD{p[2], p[1], p[0], 0};
            } else {
                c = PaletteColour(d, s, x);
            }
            // Same weights and rounding as _is6_ImageToGrayScaleSingle. Pure green gives 150 and
            // turns white; pure red gives 76 and turns black.
            const UINT grey = (19595u * c.rgbRed + 38470u * c.rgbGreen + 7471u * c.rgbBlue +
                               32768u) >> 16;
            if (grey >= 128)
                PutBit(row, x, 1);
        }
    }
    // Entry 0 stays black for clear bits and entry 1 becomes white for set bits, whatever colours
    // the source palette had.
    std::fill(palette, palette + 256, RGBQUAD{0, 0, 0, 0});
    palette[1] = RGBQUAD{255, 255, 255, 0};
    return HandOut(d, out, width, height);
}

SIZE_T WriteAll(HIS6DEST dest, const std::vector<BYTE>& bytes)
{
    if (!dest->Write(bytes.data(), bytes.size()))
        return (Fail(dest->stopped ? kIs6ErrStopped : kIs6ErrWrite), 0);
    Succeed();
    return bytes.size();
}

// rowBytes may exceed the packed row, as padded input is fine, but a smaller value would make rows
// overlap. The last error is already set when this returns false.
bool WriteArgsOk(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                 UINT rowBytes)
{
    if (!dest || !pixels || !width || !height || rowBytes < PackedRow(width, bits)) {
        Fail(kIs6ErrBadArgument);
        return false;
    }
    return true;
}

}  // namespace is6

// ---- Type guessing --------------------------------------------------------------------------

namespace {

// The suffix must be given in lower case, because only the name is folded, and only its ASCII
// letters: "PHOTO.TGA" matches ".tga".
bool NameEndsWith(const char* name, const char* suffix)
{
    if (!name)
        return false;
    const size_t n = std::strlen(name), s = std::strlen(suffix);
    if (n < s)
        return false;
    for (size_t i = 0; i < s; ++i) {
        char c = name[n - s + i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != suffix[i])
            return false;
    }
    return true;
}

// TGA has no leading signature, so this checks that type, depth and colour-map fields hold known
// values and that width and height are not zero. Other data can pass by chance, so the caller also
// asks for a footer or a matching name.
bool PlausibleTga(const BYTE* h, size_t n)
{
    if (n < 18)
        return false;
    const BYTE mapType = h[1], type = h[2], depth = h[16];
    if (mapType > 1)
        return false;
    const bool known = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    const bool depthOk = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    return known && depthOk && Le16(h + 12) && Le16(h + 14);
}

// A very weak test that many binary files pass, so it counts only together with a file name. A
// first size byte of 0x80 would be an empty leading group.
bool PlausibleWbmp(const BYTE* h, size_t n)
{
    // Type 0, fixed header 0, then two multi-byte integers.
    return n >= 4 && h[0] == 0 && (h[1] & 0x9F) == 0 && h[2] != 0x80;
}

}  // namespace

// Tests run from strong signatures to weak ones, and the first match wins, so a new weak test
// belongs near the end. A name is needed only for the last two and may be null. Offsets count from
// where the source stands on entry, and the tests may leave it elsewhere.
UINT _is6_GuessFileType(HIS6SOURCE src, const char* name)
{
    if (!src)
        return (Fail(kIs6ErrBadArgument), kIs6GuessUnknown);
    const uint64_t start = src->Tell();
    // Zeroed for short files; n still guards each test, so absent bytes are never taken for
    // content.
    BYTE h[64] = {};
    const size_t n = src->Read(h, sizeof h);
    // Not recognising the content is an ordinary answer, so kIs6GuessUnknown from here on comes
    // with no error.
    Succeed();
    if (n >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF)
        return kIs6GuessJpeg;
    if (n >= 8 && std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) == 0)
        return kIs6GuessPng;
    if (n >= 6 && (std::memcmp(h, "GIF87a", 6) == 0 || std::memcmp(h, "GIF89a", 6) == 0))
        return kIs6GuessGif;
    if (n >= 4 && (std::memcmp(h, "II*\0", 4) == 0 || std::memcmp(h, "MM\0*", 4) == 0))
        return kIs6GuessTiff;
    if (n >= 14 && h[0] == 'B' && h[1] == 'M')
        return kIs6GuessBmp;
    if (n >= 4 && std::memcmp(h, "8BPS", 4) == 0)
        return kIs6GuessPsd;
    if (n >= 4 && Le32(h) == 0x9AC6CDD7u)
        return kIs6GuessWmf;   // placeable
    // The plain metafile header has no magic number, so type, header size in words and version
    // must all agree.
    if (n >= 6 && (Le16(h) == 1 || Le16(h) == 2) && Le16(h + 2) == 9 &&
        (Le16(h + 4) == 0x300 || Le16(h + 4) == 0x100))
        return kIs6GuessWmf;
    if (n >= 44 && Le32(h) == 1 && std::memcmp(h + 40, " EMF", 4) == 0)
        return kIs6GuessEmf;
    if (n >= 4 && h[0] == 0x0A && (h[1] <= 5 && h[1] != 1) && h[2] == 1 &&
        (h[3] == 1 || h[3] == 2 || h[3] == 4 || h[3] == 8))
        return kIs6GuessPcx;
    // Photo CD: "PCD_IPI" in the second sector.
    BYTE ipi[7];
    // A source too short for this fails in Seek or ReadAll and simply moves on to the next test.
    if (src->Seek(int64_t(start) + 2048, 0) && src->ReadAll(ipi, 7) &&
        std::memcmp(ipi, "PCD_IPI", 7) == 0)
        return kIs6GuessPcd;
    // TGA 2.0 footer.
    const uint64_t size = src->Size();
    BYTE footer[18];
    // 44 is the 18-byte header plus the 26-byte footer, and the signature with its closing zero
    // fills the last 18 bytes. The comparison covers 17 of them, leaving out the zero. The header
    // must be plausible as well.
    if (size >= start + 44 && src->Seek(int64_t(size) - 18, 0) && src->ReadAll(footer, 18) &&
        std::memcmp(footer, "TRUEVISION-XFILE.", 17) == 0 && PlausibleTga(h, n))
        return kIs6GuessTga;
    if (PlausibleTga(h, n) && NameEndsWith(name, ".tga"))
        return kIs6GuessTga;
    if (PlausibleWbmp(h, n) && (NameEndsWith(name, ".wbmp") || NameEndsWith(name, ".wbm")))
        return kIs6GuessWbmp;
    return kIs6GuessUnknown;
}
