// Helpers shared by the library's file readers and writers.
#pragma once

#include "platform/is6/is6Files.h"
#include "platform/is6/is6Internal.h"
#include "platform/base/ScopedGuards.h"
#include "platform/base/WriteBehindFile.h"

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct Is6Source {
    FILE* file = nullptr;          // file source
    const BYTE* data = nullptr;    // memory source
    uint64_t size = 0;
    uint64_t pos = 0;              // memory position

    // Bytes actually read (short at the end).
    size_t Read(void* dst, size_t bytes);
    bool ReadAll(void* dst, size_t bytes) { return Read(dst, bytes) == bytes; }
    bool Seek(int64_t offset, int origin);
    uint64_t Tell() const;
    uint64_t Size() const { return size; }
};

struct Is6Dest {
    FILE* file = nullptr;
    // Every access to a file destination goes through it: the disk's stalls fall on its thread,
    // and the writer's report is looked at while it waits.
    std::unique_ptr<WriteBehindFile> behind;
    BYTE* buffer = nullptr;        // memory destination
    uint64_t capacity = 0;
    uint64_t pos = 0;              // memory position
    uint64_t length = 0;           // memory high-water mark; a file's once finished
    bool failed = false;
    IS6WRITEREPORT report = nullptr;
    void* reportContext = nullptr;
    IS6WRITEWAIT wait = nullptr;
    UINT reportedRows = 0;
    UINT reportedTotal = 0;
    bool stopped = false;          // the report said stop: the write failed on purpose

    bool Write(const void* src, size_t bytes);
    // A writer's rows done of total, reported a band of rows (kIs6ReportPixels) at a time and
    // at the last row; false once the report stopped the write (the destination has failed).
    bool Rows(UINT done, UINT total, UINT width);
    bool Seek(int64_t offset, int origin);
    uint64_t Tell() const;
    size_t Read(void* dst, size_t bytes);   // libtiff reads back what it wrote
    uint64_t Length() const;

    // The file written out to its last byte, its thread ended; false when that failed or the
    // report stopped it.
    bool Finish();
    // The report again, as the write waits for the disk. Once the write has ended, while its
    // close waits for a stalled disk, the report (the wait after a stop) keeps the box answering.
    bool Look();

private:
    bool Report(UINT done, UINT total);
};

namespace is6 {

// Largest image a reader allocates: 2^28 pixels, at most 65535 on a side.
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;
constexpr UINT kMaxSide = 65535;

inline bool SizeOk(UINT width, UINT height)
{
    return width && height && width <= kMaxSide && height <= kMaxSide &&
           uint64_t(width) * height <= kMaxPixels;
}

// Packed row length of an image of that depth.
inline size_t PackedRow(UINT width, UINT bits)
{
    return bits == 1 ? (size_t(width) + 7) / 8 : size_t(width) * (bits / 8);
}

// A global block, released unless handed out.
using Block = ScopedGlobal;
inline BYTE* Bytes(const Block& b) { return static_cast<BYTE*>(b.get()); }
// Large blocks are advised for huge pages (native build) before their first touch.
Block AllocBlock(size_t bytes);
void AdviseLargeBlock(void* block, size_t bytes);

// A decoded picture in the reader's natural form, converted to the depth asked for by Deliver.
enum class Form { Bits1, Index8, Grey8, Rgb24, Rgba32 };
struct Decoded {
    UINT width = 0;
    UINT height = 0;
    Form form = Form::Rgb24;
    Block pixels;                  // packed rows of the form's depth
    RGBQUAD palette[256] = {};     // Index8 and Bits1
    UINT colorCount = 0;

    UINT Bits() const;
    // Allocates the packed buffer for width x height of the form; false (with the last error
    // set) when the size is refused or memory is short.
    bool Allocate();
    BYTE* Row(UINT y) const { return Bytes(pixels) + PackedRow(width, Bits()) * y; }
};

// Hands the picture out at bits (1, 8, 24, 32), converting when needed; palette filled for 8
// and 1. Sets the last error; null on failure.
BYTE* Deliver(Decoded& d, UINT bits, RGBQUAD* palette, UINT* width, UINT* height);

void GreyRamp(RGBQUAD* palette, UINT count);

// Reads a format's header with its own reader, on the heap (headers carrying a 256-entry
// palette are large); null with the last error set when src is missing or the header refused.
template <class Header, class ReadHeaderFn>
std::unique_ptr<Header> LoadHeader(HIS6SOURCE src, ReadHeaderFn readHeader)
{
    if (!src) {
        Fail(kIs6ErrBadArgument);
        return nullptr;
    }
    auto h = std::make_unique<Header>();
    if (!readHeader(src, *h))
        return nullptr;
    return h;
}

// Palette query of a format whose header carries the palette (palette, paletteCount).
template <class Header, class ReadHeaderFn>
BOOL GetHeaderPalette(HIS6SOURCE src, RGBQUAD* palette, UINT* colorCount,
                      ReadHeaderFn readHeader)
{
    if (!palette)
        return Fail(kIs6ErrBadArgument);
    const auto h = LoadHeader<Header>(src, readHeader);
    if (!h)
        return FALSE;
    if (!h->paletteCount)
        return Fail(kIs6ErrNotFound);
    std::copy(h->palette, h->palette + 256, palette);
    if (colorCount)
        *colorCount = h->paletteCount;
    return Succeed();
}

// Gives a decoded picture the palette its header carries.
template <class Header>
void TakeHeaderPalette(Decoded& d, const Header& h)
{
    std::copy(h.palette, h.palette + 256, d.palette);
    d.colorCount = h.paletteCount;
}

// Little- and big-endian fields of a byte buffer.
inline uint16_t Le16(const BYTE* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Le32(const BYTE* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t Be16(const BYTE* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t Be32(const BYTE* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline void PutLe16(std::vector<BYTE>& v, uint32_t x)
{
    v.push_back(BYTE(x));
    v.push_back(BYTE(x >> 8));
}
inline void PutLe32(std::vector<BYTE>& v, uint32_t x)
{
    PutLe16(v, x & 0xFFFF);
    PutLe16(v, x >> 16);
}
inline void PutBe16(std::vector<BYTE>& v, uint32_t x)
{
    v.push_back(BYTE(x >> 8));
    v.push_back(BYTE(x));
}
inline void PutBe32(std::vector<BYTE>& v, uint32_t x)
{
    PutBe16(v, x >> 16);
    PutBe16(v, x & 0xFFFF);
}

// Writes the bytes and returns the destination's length, or fails with kIs6ErrWrite.
SIZE_T WriteAll(HIS6DEST dest, const std::vector<BYTE>& bytes);
// Checks a writer's common arguments for a packed depth; sets kIs6ErrBadArgument.
bool WriteArgsOk(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                 UINT rowBytes);

}  // namespace is6
