// Windows and enhanced metafiles through GDI: rendered into a bitmap, or written as a metafile
// holding one bitmap.
#include "platform/is6/is6FilesInternal.h"

#include <algorithm>
#include <cstring>

using namespace is6;

namespace {

// Converts between metafiles and RGB pixels through GDI. Reading loads the whole file, turns
// either kind of metafile into an enhanced one, plays it onto a white 32-bit bitmap and repacks
// that as 24-bit RGB. Writing goes the other way: the pixels become a bottom-up bitmap recorded as
// the single drawing of an enhanced metafile, which is written as it is or converted to a Windows
// metafile behind a placeable header. The reader and the writer use the same header layout and the
// same 96 dots per inch, so sizes survive a round trip.
constexpr DWORD kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableDpi = 96;
// Limit per side; at 16384 x 16384 the 32-bit bitmap already takes 1 GiB.
constexpr UINT kMaxRender = 16384;

struct EnhMetafileDeleter {
    void operator()(HENHMETAFILE h) const { DeleteEnhMetaFile(h); }
};
using ScopedEnhMetafile = ScopedResource<HENHMETAFILE, EnhMetafileDeleter>;
struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using ScopedDc = ScopedResource<HDC, DcDeleter>;
struct ObjectDeleter {
    void operator()(HGDIOBJ o) const { DeleteObject(o); }
};
using ScopedObject = ScopedResource<HGDIOBJ, ObjectDeleter>;

bool ReadWholeFile(const char* path, std::vector<BYTE>& bytes)
{
    ScopedFile f(std::fopen(path, "rb"));
    if (!f)
        return Fail(kIs6ErrOpen), false;
    BYTE chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) {
        // Checked before the chunk is appended, so the buffer never grows beyond 1 GiB.
        if (bytes.size() + n > (size_t(1) << 30))
            return Fail(kIs6ErrTooLarge), false;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return true;
}

// The metafile as an enhanced one, with its size in pixels (0 when it gives none).
ScopedEnhMetafile Load(const std::vector<BYTE>& b, UINT& width, UINT& height)
{
    width = height = 0;
    // An enhanced metafile starts with a record of type 1 and has its signature at offset 40;
    // anything else is tried as a Windows metafile.
    if (b.size() >= 44 && Le32(b.data()) == 1 && std::memcmp(b.data() + 40, " EMF", 4) == 0) {
        ScopedEnhMetafile emf(SetEnhMetaFileBits(UINT(b.size()), b.data()));
        ENHMETAHEADER h{};
        if (emf && GetEnhMetaFileHeader(emf.get(), sizeof h, &h)) {
            // The bounds include both edges, so 0 to 99 is 100 pixels.
            const LONG w = h.rclBounds.right - h.rclBounds.left + 1;
            const LONG ht = h.rclBounds.bottom - h.rclBounds.top + 1;
            if (w > 0 && ht > 0) {
                width = UINT(w);
                height = UINT(ht);
            }
        }
        return emf;
    }
    METAFILEPICT pict{MM_ANISOTROPIC, 0, 0, nullptr};
    size_t skip = 0;
    if (b.size() >= 22 && Le32(b.data()) == kPlaceableKey) {
        // The corners are signed 16-bit values, so a box may start left of or above zero.
        const int left = int16_t(Le16(b.data() + 6)), top = int16_t(Le16(b.data() + 8));
        const int right = int16_t(Le16(b.data() + 10)), bottom = int16_t(Le16(b.data() + 12));
        const int inch = Le16(b.data() + 14);
        if (inch > 0 && right > left && bottom > top) {
            // Pixels at 96 per inch, and below them extents in hundredths of a millimetre at 2540
            // per inch. A box 2880 units wide at 1440 units per inch gives 192 pixels and an
            // extent of 5080.
            width = UINT(int64_t(right - left) * kPlaceableDpi / inch);
            height = UINT(int64_t(bottom - top) * kPlaceableDpi / inch);
            pict.xExt = LONG(int64_t(right - left) * 2540 / inch);
            pict.yExt = LONG(int64_t(bottom - top) * 2540 / inch);
        }
        // GDI does not know the placeable header, so it is skipped even when its box is unusable;
        // the size then stays 0 and the caller's default applies.
        skip = 22;
    }
    if (b.size() <= skip + 18)
        return ScopedEnhMetafile();
    // Without extents a null pointer is passed, which lets GDI assume a size of its own.
    return ScopedEnhMetafile(SetWinMetaFileBits(UINT(b.size() - skip), b.data() + skip, nullptr,
                                                pict.xExt ? &pict : nullptr));
}

}  // namespace

BYTE* _is6_ReadMetafile(const char* path, UINT* width, UINT* height, UINT defaultWidth,
                        UINT defaultHeight, UINT flags, UINT reserved)
{
    if (!path || !*path)
        return (Fail(kIs6ErrBadArgument), nullptr);
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, bytes))
        return nullptr;
    UINT w = 0, h = 0;
    ScopedEnhMetafile emf = Load(bytes, w, h);
    if (!emf)
        return (Fail(kIs6ErrFormat), nullptr);
    // One missing side replaces both, so the defaults are not mixed with a size from the file.
    if (!w || !h) {
        w = defaultWidth;
        h = defaultHeight;
    }
    if (!w || !h || w > kMaxRender || h > kMaxRender)
        return (Fail(kIs6ErrTooLarge), nullptr);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = LONG(w);
    bmi.bmiHeader.biHeight = -LONG(h);   // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ScopedDc dc(CreateCompatibleDC(nullptr));
    // GDI owns the memory behind bits; it lives only as long as dib.
    ScopedObject dib(dc ? CreateDIBSection(dc.get(), &bmi, DIB_RGB_COLORS, &bits, nullptr, 0)
                        : nullptr);
    if (!dib || !bits)
        return (Fail(kIs6ErrGdi), nullptr);
    HGDIOBJ old = SelectObject(dc.get(), dib.get());
    // Metafiles paint only their own marks, so the untouched background has to be white
    // beforehand.
    std::fill_n(static_cast<DWORD*>(bits), size_t(w) * h, 0x00FFFFFFu);
    RECT r{0, 0, LONG(w), LONG(h)};
    const BOOL played = PlayEnhMetaFile(dc.get(), emf.get(), &r);
    // GDI may batch drawing calls; they must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    // A bitmap cannot be deleted while selected into a device context, so the old one goes back
    // before dib is released.
    SelectObject(dc.get(), old);
    if (!played)
        return (Fail(kIs6ErrGdi), nullptr);
    Decoded d;
    d.width = w;
    d.height = h;
    d.form = Form::Rgb24;
    if (!d.Allocate())
        return nullptr;
    const BYTE* s = static_cast<const BYTE*>(bits);
    BYTE* o = Bytes(d.pixels);
    // 32-bit rows have no padding, so the picture is walked as one run, turning BGRX into RGB.
    for (size_t i = 0, n = size_t(w) * h; i < n; ++i, s += 4, o += 3) {
        o[0] = s[2];
        o[1] = s[1];
        o[2] = s[0];
    }
    return Deliver(d, 24, nullptr, width, height);
}

// Kind 1 writes the enhanced metafile, kind 0 a Windows metafile with a placeable header.
SIZE_T _is6_WriteRGBToMetafile(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height,
                               UINT rowBytes, UINT kind, UINT flags)
{
    if (kind > 1 || !WriteArgsOk(dest, pixels, width, height, 24, rowBytes) ||
        width > 32767 || height > 32767)
        return (Fail(kIs6ErrBadArgument), 0);
    // Bottom-up BGR rows padded to 4 bytes, as StretchDIBits takes them.
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    // The stride rounds up to a multiple of 4: a width of 5 needs 15 bytes and takes 16.
    std::vector<BYTE> dibBits(stride * height);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = pixels + size_t(rowBytes) * y;
        BYTE* o = dibBits.data() + stride * (height - 1 - y);
        for (UINT x = 0; x < width; ++x, s += 3, o += 3) {
            o[0] = s[2];
            o[1] = s[1];
            o[2] = s[0];
        }
    }
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = LONG(width);
    bmi.bmiHeader.biHeight = LONG(height);
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    if (!recorder)
        return (Fail(kIs6ErrGdi), 0);
    StretchDIBits(recorder, 0, 0, int(width), int(height), 0, 0, int(width), int(height),
                  dibBits.data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
    // Closing ends the recording and uses up the device context, so recorder needs no deleter of
    // its own.
    ScopedEnhMetafile emf(CloseEnhMetaFile(recorder));
    if (!emf)
        return (Fail(kIs6ErrGdi), 0);
    std::vector<BYTE> out;
    if (kind == 1) {
        // The first call asks only for the size, the second fills the buffer.
        const UINT size = GetEnhMetaFileBits(emf.get(), 0, nullptr);
        out.resize(size);
        if (!size || GetEnhMetaFileBits(emf.get(), size, out.data()) != size)
            return (Fail(kIs6ErrGdi), 0);
        return WriteAll(dest, out);
    }
    HDC screen = GetDC(nullptr);
    const UINT size = GetWinMetaFileBits(emf.get(), 0, nullptr, MM_ANISOTROPIC, screen);
    std::vector<BYTE> wmf(size);
    // The result is kept so that the screen context is released before a failure returns.
    const bool ok = size && GetWinMetaFileBits(emf.get(), size, wmf.data(), MM_ANISOTROPIC,
                                               screen) == size;
    ReleaseDC(nullptr, screen);
    if (!ok)
        return (Fail(kIs6ErrGdi), 0);
    // Placeable header: the picture is width x height at 96 dots per inch.
    PutLe32(out, kPlaceableKey);
    // A zero handle, then left and top at zero; width and height follow as right and bottom.
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, width);
    PutLe16(out, height);
    PutLe16(out, kPlaceableDpi);
    PutLe32(out, 0);
    uint16_t sum = 0;
    // The checksum is the XOR of the ten 16-bit words before it, so it must be computed last; with
    // it the header has the 22 bytes that Load skips.
    for (size_t i = 0; i < out.size(); i += 2)
        sum ^= Le16(out.data() + i);
    PutLe16(out, sum);
    out.insert(out.end(), wmf.begin(), wmf.end());
    return WriteAll(dest, out);
}
