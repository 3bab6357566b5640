// The imaging library's file functions on memory sources and destinations: per-thread JPEG
// scale, the decode's rows hook, markers and PNG texts, samples passed unchanged, type guessing, Photo CD, and the
// destination's limits and reports.
#include "platform/is6/is6Files.h"
#include "platform/is6/is6.h"
#include "platform/is6/is6JpegResolution.h"
#include "platform/is6/is6JpegRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Bytes = std::vector<BYTE>;

struct SourceCloser {
    void operator()(HIS6SOURCE s) const { _is6_CloseSource(s); }
};
using Source = std::unique_ptr<Is6Source, SourceCloser>;

Source Open(const Bytes& b) { return Source(_is6_OpenMemorySource(b.data(), b.size())); }

// Writes through fn into a memory destination of `capacity` bytes.
template <typename Fn>
Bytes WriteToMemory(Fn fn, size_t capacity = 1 << 22)
{
    Bytes buffer(capacity);
    HIS6DEST dest = _is6_OpenMemoryDest(buffer.data(), buffer.size(), 0);
    EXPECT_NE(nullptr, dest);
    const SIZE_T written = fn(dest);
    const SIZE_T length = _is6_CloseDest(dest);
    if (!written || !length)
        return Bytes();
    EXPECT_EQ(written, length);
    buffer.resize(length);
    return buffer;
}

Bytes Rgb(UINT w, UINT h)
{
    Bytes px(size_t(w) * h * 3);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = BYTE((i * 37) >> 2);
    return px;
}

Bytes Jpeg(UINT w, UINT h)
{
    const Bytes px = Rgb(w, h);
    return WriteToMemory([&](HIS6DEST d) {
        return _is6_WriteJPG(d, px.data(), w, h, 24, w * 3, 80, nullptr, 0);
    });
}

struct GlobalBlock {
    BYTE* p;
    ~GlobalBlock() { GlobalFree(p); }
};

TEST(Is6Files, JpegScaleBelongsToTheCallingThread)
{
    const Bytes jpeg = Jpeg(160, 96);
    ASSERT_FALSE(jpeg.empty());
    auto reader = [&](UINT denominator, bool& ok) {
        ok = _is6_SetJPGDCTScaleFactors(1, denominator);
        for (int i = 0; i < 30 && ok; ++i) {
            Source src = Open(jpeg);
            UINT w = 0, h = 0;
            GlobalBlock px{_is6_ReadJPG(src.get(), &w, &h, 24, 0)};
            ok = px.p && w == 160 / denominator && h == 96 / denominator;
        }
    };
    bool a = false, b = false;
    std::thread t1(reader, 8, std::ref(a));
    std::thread t2(reader, 1, std::ref(b));
    t1.join();
    t2.join();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_FALSE(_is6_SetJPGDCTScaleFactors(1, 3));
    EXPECT_FALSE(_is6_SetJPGDCTScaleFactors(2, 8));
}

// The rows hook of a decode: called every few bands of rows on the decoding thread without
// changing a byte of the picture; its false stops the decode with kIs6ErrStopped and no pixels,
// and the next decode runs whole.
TEST(Is6Files, JpegRowsHookRunsBetweenBandsAndStopsTheDecode)
{
    constexpr UINT kWidth = 96, kHeight = 700;
    const Bytes jpeg = Jpeg(kWidth, kHeight);
    ASSERT_FALSE(jpeg.empty());
    UINT error = 0;
    auto decode = [&](Bytes& out) {
        Source src = Open(jpeg);
        UINT w = 0, h = 0;
        GlobalBlock px{_is6_ReadJPG(src.get(), &w, &h, 24, 0)};
        error = _is6_GetLastError();
        if (px.p)
            out.assign(px.p, px.p + size_t(w) * h * 3);
        return px.p != nullptr;
    };
    Bytes plain;
    ASSERT_TRUE(decode(plain));
    struct Hook {
        int calls = 0;
        int stopAt = 0;  // 0: never
        static bool Rows(void* self)
        {
            auto& hook = *static_cast<Hook*>(self);
            return ++hook.calls != hook.stopAt;
        }
    };
    Hook going;
    _is6_SetJPGRowsCallback(&Hook::Rows, &going);
    Bytes hooked;
    EXPECT_TRUE(decode(hooked));
    EXPECT_EQ(hooked, plain);
    EXPECT_GE(going.calls, int(kHeight / 64) - 1) << "fewer calls than bands of 64 rows";
    Hook stopping;
    stopping.stopAt = 2;
    _is6_SetJPGRowsCallback(&Hook::Rows, &stopping);
    Bytes stopped;
    EXPECT_FALSE(decode(stopped));
    EXPECT_EQ(error, UINT(kIs6ErrStopped));
    EXPECT_EQ(stopping.calls, 2) << "the decode went on after its hook said stop";
    _is6_SetJPGRowsCallback(nullptr, nullptr);
    Bytes again;
    EXPECT_TRUE(decode(again));
    EXPECT_EQ(again, plain);
}

// The APP1 block follows the start of image; other markers and texts come after the JFIF
// header, in the order added; pending markers of another thread do not leak in.
TEST(Is6Files, JpegMarkersAndTexts)
{
    const Bytes exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
    const Bytes app2 = {'Z', 'L', 'M'};
    const Bytes px = Rgb(8, 8);
    _is6_ClearJPGOutputMarkers();
    _is6_ClearJPGOutputText();
    ASSERT_TRUE(_is6_AddJPGOutputMarker(0xE2, app2.data(), UINT(app2.size())));
    ASSERT_TRUE(_is6_AddJPGOutputMarker(0xE1, app2.data(), UINT(app2.size())));
    ASSERT_TRUE(_is6_ReplaceJPGOutputMarker(0xE1, exif.data(), UINT(exif.size()), 0));
    ASSERT_TRUE(_is6_AddJPGOutputText("first note"));
    EXPECT_FALSE(_is6_AddJPGOutputMarker(0xC0, app2.data(), 3));
    std::thread other([&] {
        // Another thread writes without markers.
        const Bytes plain = Jpeg(8, 8);
        EXPECT_EQ(0xE0, plain[3]);
    });
    other.join();
    const Bytes file = WriteToMemory([&](HIS6DEST d) {
        return _is6_WriteJPG(d, px.data(), 8, 8, 24, 24, 90, nullptr, 0);
    });
    ASSERT_GT(file.size(), 20u);
    EXPECT_EQ(0xFF, file[2]);
    EXPECT_EQ(0xE1, file[3]);
    EXPECT_EQ(0, std::memcmp(file.data() + 6, exif.data(), exif.size()));
    const auto at = [&](const std::string& s) {
        return std::search(file.begin(), file.end(), s.begin(), s.end()) - file.begin();
    };
    EXPECT_LT(at("JFIF"), at("ZLM"));
    EXPECT_LT(at("ZLM"), at("first note"));
    EXPECT_LT(at("first note"), ptrdiff_t(file.size()));
    _is6_ClearJPGOutputMarkers();
    _is6_ClearJPGOutputText();
    const Bytes after = Jpeg(8, 8);
    EXPECT_EQ(0xE0, after[3]);
}

// "Exif\0\0", then a TIFF header and a main directory at 8 of XResolution, YResolution (rationals
// after the directory and its next-directory offset) and ResolutionUnit, all 1: no unit, a
// density of 1.
constexpr UINT kExifDirectory = 8;
UINT ExifValues(bool withUnit)
{
    return kExifDirectory + 2 + (withUnit ? 3 : 2) * 12 + 4;
}

Bytes ExifBlock(bool little, bool withUnit)
{
    Bytes t = {'E', 'x', 'i', 'f', 0, 0};
    const auto put = [&](UINT v, int n) {
        for (int i = 0; i < n; ++i)
            t.push_back(BYTE(little ? v >> (8 * i) : v >> (8 * (n - 1 - i))));
    };
    t.push_back(little ? 'I' : 'M');
    t.push_back(little ? 'I' : 'M');
    put(42, 2);
    put(kExifDirectory, 4);
    const UINT values = ExifValues(withUnit);
    put(withUnit ? 3 : 2, 2);
    put(282, 2), put(5, 2), put(1, 4), put(values, 4);
    put(283, 2), put(5, 2), put(1, 4), put(values + 8, 4);
    if (withUnit)
        put(296, 2), put(3, 2), put(1, 4), put(1, 2), put(0, 2);
    put(0, 4);
    put(1, 4), put(1, 4), put(1, 4), put(1, 4);
    return t;
}

// n bytes at a TIFF offset of an EXIF block that starts at `block` in b.
UINT TiffValue(const Bytes& b, size_t block, size_t at, int n, bool little)
{
    UINT v = 0;
    for (int i = 0; i < n; ++i)
        v |= UINT(b[block + 6 + at + i]) << (8 * (little ? i : n - 1 - i));
    return v;
}

void SetTiffValue(Bytes& b, size_t at, UINT v, int n)
{
    for (int i = 0; i < n; ++i)
        b[6 + at + i] = BYTE(v >> (8 * i));
}

// A JFIF header and an EXIF block carried over from another file take the resolution the JPEG is
// written with, in either byte order of the EXIF block; tags that are not there are not added.
TEST(Is6Files, CarriedOverHeadersTakeTheResolutionWritten)
{
    const LibraryResolution res{300.0, 240.0, 1};
    for (bool little : {true, false})
        for (bool withUnit : {true, false}) {
            SCOPED_TRACE(std::string(little ? "II" : "MM") + (withUnit ? " with a unit" : " without"));
            Bytes block = ExifBlock(little, withUnit);
            const size_t size = block.size();
            is6::SetSegmentResolution(0xE1, block, res);
            ASSERT_EQ(block.size(), size);
            const UINT values = ExifValues(withUnit);
            EXPECT_EQ(TiffValue(block, 0, values, 4, little), 300u);
            EXPECT_EQ(TiffValue(block, 0, values + 4, 4, little), 1u);
            EXPECT_EQ(TiffValue(block, 0, values + 8, 4, little), 240u);
            if (withUnit) {
                EXPECT_EQ(TiffValue(block, 0, kExifDirectory + 2 + 2 * 12 + 8, 2, little), 2u)
                    << "per inch";
            }
        }
    Bytes jfif = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    is6::SetSegmentResolution(0xE0, jfif, res);
    EXPECT_EQ(jfif, (Bytes{'J', 'F', 'I', 'F', 0, 1, 1, 1, 1, 44, 0, 240, 0, 0}));
    Bytes other = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    is6::SetSegmentResolution(0xE2, other, res);
    EXPECT_EQ(other[7], 0);

}

// Damaged EXIF blocks: nothing is written outside the block, into its header or into its
// directory; a directory longer than the block is not trusted at all. The block is little-endian
// with no unit: the count at 8, XResolution's value offset at 18, the next-directory offset at
// 34, the rationals at 38 and 46; 54 bytes after "Exif\0\0".
TEST(Is6Files, DamagedExifBlocksAreWrittenOnlyWhereTheyHoldTheResolution)
{
    const struct {
        const char* what;
        size_t at;  // the field changed, a TIFF offset
        UINT value;
        int bytes;
        bool yWritten;  // the intact YResolution still takes the density
    } cases[] = {
        {"the directory past the end", 4, 0x10000, 4, false},
        {"the directory past 4 GB", 4, 0xFFFFFFFE, 4, false},
        {"a count far over the block", 8, 0xFFFF, 2, false},
        {"a count one entry over the block", 8, 4, 2, false},
        {"a value offset into the directory", 18, 10, 4, true},
        {"a value offset over the next directory's offset", 18, 34, 4, true},
        {"a value offset into the header", 18, 0, 4, true},
        {"a value reaching past the end", 18, 50, 4, true},
        {"a value offset past 4 GB", 18, 0xFFFFFFFC, 4, true},
    };
    const LibraryResolution res{300.0, 240.0, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes block = ExifBlock(true, false);
        ASSERT_EQ(block.size(), 6u + 54u);
        SetTiffValue(block, c.at, c.value, c.bytes);
        Bytes expected = block;
        if (c.yWritten) {
            SetTiffValue(expected, 46, 240, 4);
            SetTiffValue(expected, 50, 1, 4);
        }
        is6::SetSegmentResolution(0xE1, block, res);
        EXPECT_EQ(block, expected);
    }
    // Cut inside the directory.
    Bytes cut = ExifBlock(true, true);
    cut.resize(20);
    const Bytes cutBefore = cut;
    is6::SetSegmentResolution(0xE1, cut, res);
    EXPECT_EQ(cut, cutBefore);
}

// The JFIF header written by the coder, the one written after an EXIF block, a carried-over JFIF
// header and a carried-over EXIF block all say the same density for one resolution: each value
// rounded to the nearest whole number, so 200 per inch given as 78.74 per centimetre is 79
// everywhere.
TEST(Is6Files, EveryHeaderOfAFileWritesTheOneDensity)
{
    const struct {
        LibraryResolution res;
        UINT unit, x, y;
    } cases[] = {
        {{78.74, 78.74, 2}, 2, 79, 79},
        {{299.5, 300.49, 1}, 1, 300, 300},
        {{72.4, 118.11, 2}, 2, 72, 118},
        {{70000.0, 65535.4, 1}, 1, 65535, 65535},
        {{300.0, 300.0, 7}, 2, 300, 300},
        {{0.4, 300.0, 1}, 0, 1, 1},  // no resolution: the coder's 1 by 1, the inputs' own
    };
    const Bytes px = Rgb(8, 8);
    const Bytes jfifIn = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    const Bytes exifIn = ExifBlock(true, true);
    const struct {
        const char* what;
        const Bytes* pending;
    } writers[] = {{"the coder's JFIF header", nullptr},
                   {"an EXIF block first", &exifIn},
                   {"a carried-over JFIF header", &jfifIn}};
    const auto find = [](const Bytes& f, const char* s, size_t n) {
        return size_t(std::search(f.begin(), f.end(), s, s + n) - f.begin());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.res.x << " x " << c.res.y << " unit " << c.res.unit);
        for (const auto& w : writers) {
            SCOPED_TRACE(w.what);
            _is6_ClearJPGOutputMarkers();
            if (w.pending) {
                ASSERT_TRUE(_is6_AddJPGOutputMarker(w.pending == &exifIn ? 0xE1 : 0xE0,
                                                    w.pending->data(), UINT(w.pending->size())));
            }
            const Bytes f = WriteToMemory([&](HIS6DEST d) {
                return _is6_WriteJPG(d, px.data(), 8, 8, 24, 24, 90, &c.res, 0);
            });
            _is6_ClearJPGOutputMarkers();
            const size_t j = find(f, "JFIF\0", 5);
            ASSERT_LT(j + 12, f.size());
            EXPECT_EQ(f[j + 7], c.unit);
            EXPECT_EQ(UINT(f[j + 8] << 8 | f[j + 9]), c.x);
            EXPECT_EQ(UINT(f[j + 10] << 8 | f[j + 11]), c.y);
            if (w.pending != &exifIn)
                continue;
            const size_t e = find(f, "Exif\0\0", 6);
            ASSERT_LE(e + exifIn.size(), f.size());
            const UINT values = ExifValues(true);
            EXPECT_EQ(TiffValue(f, e, values, 4, true), c.x);
            EXPECT_EQ(TiffValue(f, e, values + 4, 4, true), 1u);
            EXPECT_EQ(TiffValue(f, e, values + 8, 4, true), c.y);
            EXPECT_EQ(TiffValue(f, e, kExifDirectory + 2 + 2 * 12 + 8, 2, true), c.unit + 1);
        }
    }
}

// RGBE data lives in RGBA PNGs: every byte, alpha 0 included, comes back as written.
TEST(Is6Files, PngSamplesPassUnchangedWithTexts)
{
    const UINT w = 17, h = 5;
    Bytes rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = BYTE(i * 89 + 3);
    for (size_t i = 3; i < rgba.size(); i += 16)
        rgba[i] = 0;
    _is6_ClearPNGOutputText();
    ASSERT_TRUE(_is6_AddPNGOutputText("Kestrel test", "Software", 0));
    ASSERT_TRUE(_is6_AddPNGOutputText("HDR RGBE PNG", "Description", 0));
    EXPECT_FALSE(_is6_AddPNGOutputText("x", "", 0));
    const Bytes png = WriteToMemory([&](HIS6DEST d) {
        return _is6_WritePNG(d, rgba.data(), w, h, w * 4, 8, 0, nullptr, kPngRgba, 0.0, nullptr,
                             0);
    });
    _is6_ClearPNGOutputText();
    ASSERT_FALSE(png.empty());
    const std::string text(png.begin(), png.end());
    EXPECT_NE(std::string::npos, text.find(std::string("tEXtSoftware\0Kestrel test", 25)));
    EXPECT_LT(text.find("Software"), text.find("Description"));
    Source src = Open(png);
    UINT rw = 0, rh = 0;
    GlobalBlock px{_is6_ReadPNG(src.get(), &rw, &rh, 32, nullptr, 0)};
    ASSERT_NE(nullptr, px.p);
    ASSERT_EQ(w, rw);
    ASSERT_EQ(h, rh);
    EXPECT_EQ(0, std::memcmp(px.p, rgba.data(), rgba.size()));
}

Bytes Header(std::initializer_list<int> bytes, size_t size = 64)
{
    Bytes b(size, 0);
    size_t i = 0;
    for (int v : bytes)
        b[i++] = BYTE(v);
    return b;
}

TEST(Is6Files, GuessFileType)
{
    Bytes pcd(4096, 0);
    std::memcpy(pcd.data() + 2048, "PCD_IPI", 7);
    Bytes emf(64, 0);
    emf[0] = 1;
    std::memcpy(emf.data() + 40, " EMF", 4);
    const Bytes tga = Header({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 24, 0x20});
    const Bytes wbmp = Header({0, 0, 4, 4});
    const struct {
        const char* what;
        Bytes bytes;
        const char* name;
        UINT guess;
    } cases[] = {
        {"jpeg", Header({0xFF, 0xD8, 0xFF, 0xE0}), "x.png", kIs6GuessJpeg},
        {"png", Header({0x89, 'P', 'N', 'G', 13, 10, 26, 10}), nullptr, kIs6GuessPng},
        {"gif", Header({'G', 'I', 'F', '8', '9', 'a'}), nullptr, kIs6GuessGif},
        {"tiff ii", Header({'I', 'I', 42, 0}), nullptr, kIs6GuessTiff},
        {"tiff mm", Header({'M', 'M', 0, 42}), nullptr, kIs6GuessTiff},
        {"bmp", Header({'B', 'M'}), nullptr, kIs6GuessBmp},
        {"psd", Header({'8', 'B', 'P', 'S'}), nullptr, kIs6GuessPsd},
        {"placeable wmf", Header({0xD7, 0xCD, 0xC6, 0x9A}), nullptr, kIs6GuessWmf},
        {"wmf", Header({1, 0, 9, 0, 0, 3}), nullptr, kIs6GuessWmf},
        {"emf", emf, nullptr, kIs6GuessEmf},
        {"pcx", Header({0x0A, 5, 1, 8}), nullptr, kIs6GuessPcx},
        {"pcd", pcd, nullptr, kIs6GuessPcd},
        {"tga by name", tga, "a.TGA", kIs6GuessTga},
        {"tga without name", tga, "a.dat", kIs6GuessUnknown},
        {"wbmp by name", wbmp, "a.wbm", kIs6GuessWbmp},
        {"wbmp without name", wbmp, nullptr, kIs6GuessUnknown},
        {"short", Header({0xFF}, 1), nullptr, kIs6GuessUnknown},
        {"empty", Bytes(), "a.jpg", kIs6GuessUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Source src = Open(c.bytes);
        ASSERT_NE(nullptr, src.get());
        EXPECT_EQ(c.guess, _is6_GuessFileType(src.get(), c.name));
    }
}

// A Photo CD image pack with a flat base image: Y 100, chroma at its neutral point.
Bytes MakePcd(BYTE y, BYTE c1, BYTE c2, BYTE rotation)
{
    Bytes b(96 * 2048 + 768 * 512 * 3 / 2, 0);
    std::memcpy(b.data() + 2048, "PCD_IPI", 7);
    b[0x0E02] = rotation;
    for (UINT pair = 0; pair < 256; ++pair) {
        BYTE* p = b.data() + 96 * 2048 + size_t(pair) * 768 * 3;
        std::fill(p, p + 2 * 768, y);
        std::fill(p + 2 * 768, p + 2 * 768 + 384, c1);
        std::fill(p + 2 * 768 + 384, p + 3 * 768, c2);
    }
    return b;
}

TEST(Is6Files, PhotoCdBaseImage)
{
    const struct {
        BYTE rotation;
        UINT width, height;
    } cases[] = {{0, 768, 512}, {1, 512, 768}, {2, 768, 512}, {3, 512, 768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.rotation));
        const Bytes pcd = MakePcd(100, 156, 137, c.rotation);
        Source src = Open(pcd);
        UINT w = 0, h = 0;
        ASSERT_TRUE(_is6_GetPCDDims(src.get(), 3, &w, &h));
        EXPECT_EQ(c.width, w);
        EXPECT_EQ(c.height, h);
        ASSERT_TRUE(_is6_Seek(src.get(), 0, 0));
        GlobalBlock px{_is6_ReadPCD(src.get(), &w, &h, 3, 0)};
        ASSERT_NE(nullptr, px.p);
        EXPECT_EQ(c.width, w);
        // Neutral chroma: grey of 1.3584 x Y.
        for (size_t i = 0; i < size_t(w) * h * 3; i += 997)
            ASSERT_EQ(136, px.p[i]) << i;
    }
    Bytes cut = MakePcd(100, 156, 137, 0);
    cut.resize(cut.size() / 2);
    Source src = Open(cut);
    UINT w = 0, h = 0;
    EXPECT_EQ(nullptr, _is6_ReadPCD(src.get(), &w, &h, 3, 0));
    EXPECT_EQ(UINT(kIs6ErrRead), _is6_GetLastError());
    Bytes unsigned_ = MakePcd(100, 156, 137, 0);
    unsigned_[2048] = 'X';
    Source src2 = Open(unsigned_);
    EXPECT_EQ(nullptr, _is6_ReadPCD(src2.get(), &w, &h, 3, 0));
    EXPECT_EQ(UINT(kIs6ErrFormat), _is6_GetLastError());
    EXPECT_EQ(nullptr, _is6_ReadPCD(src2.get(), &w, &h, 4, 0));
}

TEST(Is6Files, MemoryDestinationRefusesOverflow)
{
    const Bytes px = Rgb(64, 64);
    Bytes small(100);
    HIS6DEST dest = _is6_OpenMemoryDest(small.data(), small.size(), 0);
    ASSERT_NE(nullptr, dest);
    EXPECT_EQ(0u, _is6_WriteBMP(dest, px.data(), 64, 64, 24, 192, 0, nullptr, nullptr, 0));
    EXPECT_EQ(UINT(kIs6ErrWrite), _is6_GetLastError());
    EXPECT_EQ(0u, _is6_CloseDest(dest));
    dest = _is6_OpenMemoryDest(small.data(), small.size(), 0);
    EXPECT_EQ(0u, _is6_WriteJPG(dest, px.data(), 64, 64, 24, 192, 90, nullptr, 0));
    EXPECT_EQ(UINT(kIs6ErrWrite), _is6_GetLastError());
    _is6_CloseDest(dest);
    dest = _is6_OpenMemoryDest(small.data(), small.size(), 0);
    EXPECT_EQ(0u, _is6_WritePNG(dest, px.data(), 64, 64, 192, 8, 0, nullptr, kPngRgb, 0.0,
                                nullptr, 0));
    _is6_CloseDest(dest);
    EXPECT_EQ(nullptr, _is6_OpenMemoryDest(nullptr, 10, 0));
    EXPECT_EQ(nullptr, _is6_OpenFileSource(""));
    EXPECT_EQ(nullptr, _is6_OpenFileSource("/no/such/file.png"));
    EXPECT_EQ(UINT(kIs6ErrOpen), _is6_GetLastError());
}

// Each writer refuses arguments it cannot write.
TEST(Is6Files, WritersRefuseBadArguments)
{
    Bytes buf(1 << 16);
    const Bytes px = Rgb(4, 4);
    RGBQUAD palette[256] = {};
    auto refused = [&](auto fn) {
        HIS6DEST d = _is6_OpenMemoryDest(buf.data(), buf.size(), 0);
        const SIZE_T n = fn(d);
        const UINT error = _is6_GetLastError();
        _is6_CloseDest(d);
        return n == 0 && error == kIs6ErrBadArgument;
    };
    EXPECT_TRUE(refused([&](HIS6DEST d) { return _is6_WriteJPG(d, px.data(), 4, 4, 32, 16, 90, nullptr, 0); }));
    EXPECT_TRUE(refused([&](HIS6DEST d) { return _is6_WriteJPG(d, px.data(), 4, 4, 24, 11, 90, nullptr, 0); }));
    EXPECT_TRUE(refused([&](HIS6DEST d) { return _is6_WriteBMP(d, nullptr, 4, 4, 24, 12, 0, nullptr, nullptr, 0); }));
    EXPECT_TRUE(refused([&](HIS6DEST d) { return _is6_WriteBMP(d, px.data(), 4, 4, 8, 4, 256, nullptr, nullptr, 0); }));
    EXPECT_TRUE(refused([&](HIS6DEST d) { return _is6_WritePNG(d, px.data(), 4, 4, 12, 16, 0, nullptr, kPngRgb, 0, nullptr, 0); }));
    EXPECT_TRUE(refused([&](HIS6DEST d) { return _is6_WritePNG(d, px.data(), 4, 4, 4, 8, 0, palette, kPngPalette, 0, nullptr, 0); }));
    EXPECT_TRUE(refused([&](HIS6DEST d) { return _is6_WriteTIFF(d, px.data(), 0, 4, 24, 12, nullptr, 1, nullptr, 0); }));
    EXPECT_TRUE(refused([&](HIS6DEST d) { return _is6_WriteGIF(d, px.data(), 4, 4, 4, 0, -1, 9, palette, 0); }));
    EXPECT_TRUE(refused([&](HIS6DEST d) { return _is6_WritePSD(d, px.data(), 4, 4, 32, 16, nullptr, 0); }));
    EXPECT_TRUE(refused([&](HIS6DEST d) { return _is6_WriteTGA(d, px.data(), 4, 4, 16, 8, nullptr, nullptr, 0); }));
    EXPECT_TRUE(refused([&](HIS6DEST d) { return _is6_WritePCX(d, px.data(), 4, 4, 1, 1, palette, nullptr, 0); }));
    EXPECT_TRUE(refused([&](HIS6DEST d) { return _is6_WriteWBMP(d, px.data(), 4, 4, 3, 0); }));
}

// What a destination's report heard, and the report after which it says stop (0: never).
struct Reports {
    std::vector<std::pair<UINT, UINT>> heard;
    size_t stopAt = 0;

    static BOOL Take(void* context, UINT done, UINT total)
    {
        auto* r = static_cast<Reports*>(context);
        r->heard.emplace_back(done, total);
        return r->heard.size() != r->stopAt;
    }
};

// Every writer the saves use reports its rows a band at a time up to the last, writes the same
// bytes as without a report, and stops at the report that says so, failing as stopped and
// reporting no more.
TEST(Is6Files, WritersReportTheirRowsAndStopWhenTold)
{
    constexpr UINT kWidth = 300, kHeight = 700;   // a band is 218 rows of this width
    const Bytes px = Rgb(kWidth, kHeight);
    using Writer = SIZE_T (*)(HIS6DEST, const Bytes&);
    const struct {
        const char* name;
        Writer write;
        UINT totalRows;
    } writers[] = {
        {"JPEG", [](HIS6DEST d, const Bytes& p) {
             return _is6_WriteJPG(d, p.data(), kWidth, kHeight, 24, kWidth * 3, 90, nullptr, 0);
         }, kHeight},
        {"PNG", [](HIS6DEST d, const Bytes& p) {
             return _is6_WritePNG(d, p.data(), kWidth, kHeight, kWidth * 3, 8, 0, nullptr,
                                  kPngRgb, 0.0, nullptr, 0);
         }, kHeight},
        {"TIFF", [](HIS6DEST d, const Bytes& p) {
             return _is6_WriteTIFF(d, p.data(), kWidth, kHeight, 24, kWidth * 3, nullptr, 1,
                                   nullptr, 0);
         }, kHeight},
        {"BMP", [](HIS6DEST d, const Bytes& p) {
             return _is6_WriteBMP(d, p.data(), kWidth, kHeight, 24, kWidth * 3, 0, nullptr,
                                  nullptr, 0);
         }, kHeight},
        {"TGA", [](HIS6DEST d, const Bytes& p) {
             return _is6_WriteTGA(d, p.data(), kWidth, kHeight, 24, kWidth * 3, nullptr, nullptr,
                                  0);
         }, kHeight},
        {"PSD", [](HIS6DEST d, const Bytes& p) {
             return _is6_WritePSD(d, p.data(), kWidth, kHeight, 24, kWidth * 3, nullptr, 0);
         }, 3 * kHeight},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        const Bytes plain = WriteToMemory([&](HIS6DEST d) { return w.write(d, px); });
        ASSERT_FALSE(plain.empty());

        Reports all;
        const Bytes reported = WriteToMemory([&](HIS6DEST d) {
            EXPECT_TRUE(_is6_SetDestReport(d, Reports::Take, &all));
            return w.write(d, px);
        });
        EXPECT_TRUE(reported == plain) << "the report changed the file";
        ASSERT_GE(all.heard.size(), size_t(w.totalRows / (kIs6ReportPixels / kWidth)));
        UINT previous = 0;
        for (const auto& [done, total] : all.heard) {
            EXPECT_EQ(total, w.totalRows);
            EXPECT_GE(done, previous) << "the rows went back";
            // The JPEG coder takes its rows 16 at a time.
            EXPECT_LE(done - previous, kIs6ReportPixels / kWidth + 16) << "a band went unreported";
            previous = done;
        }
        EXPECT_EQ(all.heard.back().first, w.totalRows);

        Reports stopping;
        stopping.stopAt = 2;
        Bytes buffer(1 << 22);
        HIS6DEST dest = _is6_OpenMemoryDest(buffer.data(), buffer.size(), 0);
        ASSERT_TRUE(_is6_SetDestReport(dest, Reports::Take, &stopping));
        EXPECT_EQ(w.write(dest, px), 0u);
        EXPECT_EQ(_is6_GetLastError(), UINT(kIs6ErrStopped));
        EXPECT_EQ(_is6_CloseDest(dest), 0u);
        EXPECT_EQ(_is6_GetLastError(), UINT(kIs6ErrStopped));
        EXPECT_EQ(stopping.heard.size(), 2u) << "the writer went on after the stop";
    }
}

// A writer that builds its file in memory first reports again between the pieces the disk takes,
// and can be stopped there, after its last row.
TEST(Is6Files, ALargeWriteToAFileReportsBetweenItsPieces)
{
    constexpr UINT kSide = 1600;   // 7.7 MB of BMP: one full piece and the rest
    const Bytes px = Rgb(kSide, kSide);
    const std::string path =
        (std::filesystem::temp_directory_path() / "is6-pieces.bmp").string();
    for (const bool stopInPieces : {false, true}) {
        SCOPED_TRACE(stopInPieces ? "stopped between the pieces" : "written whole");
        Reports reports;
        const size_t rowReports = kSide / (kIs6ReportPixels / kSide);
        reports.stopAt = stopInPieces ? rowReports + 1 : 0;
        HIS6DEST dest = _is6_OpenFileDest(path.c_str(), 0);
        ASSERT_NE(dest, nullptr);
        _is6_SetDestReport(dest, Reports::Take, &reports);
        const SIZE_T written =
            _is6_WriteBMP(dest, px.data(), kSide, kSide, 24, kSide * 3, 0, nullptr, nullptr, 0);
        const SIZE_T closed = _is6_CloseDest(dest);
        const auto pieces = std::count(reports.heard.begin(), reports.heard.end(),
                                       std::pair<UINT, UINT>(kSide, kSide));
        if (stopInPieces) {
            EXPECT_EQ(written, 0u);
            EXPECT_EQ(closed, 0u);
            EXPECT_EQ(_is6_GetLastError(), UINT(kIs6ErrStopped));
            EXPECT_EQ(reports.heard.size(), reports.stopAt);
        } else {
            EXPECT_EQ(written, closed);
            EXPECT_EQ(closed, 54u + size_t(kSide) * kSide * 3);
            EXPECT_EQ(reports.heard.size(), rowReports + 1);
            EXPECT_EQ(pieces, 2) << "the last row, then once after the full piece";
        }
    }
    std::filesystem::remove(path);
}

// A destination whose disk stalls (a FIFO nobody reads yet) and whose write is cancelled while
// the disk holds a block: its close waits for the block, calling the wait after the stop all the
// while, and only then fails as stopped. The FIFO is drained once the wait was heard a few times.
TEST(Is6Files, ACancelledCloseKeepsWaitingAloudUntilTheDiskTakesTheBlock)
{
#ifdef _WIN32
    GTEST_SKIP() << "a FIFO stands for the stalled disk";
#else
    const std::string path =
        (std::filesystem::temp_directory_path() / ("is6-stall-" + std::to_string(::getpid())))
            .string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    HIS6DEST dest = _is6_OpenFileDest(path.c_str(), 0);
    ASSERT_NE(dest, nullptr);
    struct Box {
        std::atomic<int> reports{0};
        int lastRows = 0;  // reports of the last row
        int stoppedAt = 0;
        std::atomic<int> waits{0};
    } box;
    // The rows pass; the report of the last row again, a look as the disk stalls, is the Cancel.
    _is6_SetDestReport(dest, [](void* c, UINT done, UINT total) -> BOOL {
        auto& b = *static_cast<Box*>(c);
        ++b.reports;
        if (done == total && ++b.lastRows == 2)
            b.stoppedAt = b.reports;
        return b.stoppedAt == 0;
    }, &box);
    _is6_SetDestWait(dest, [](void* c) { ++static_cast<Box*>(c)->waits; });
    constexpr int kWaits = 4;
    std::atomic<bool> drained{false};
    std::thread reader([&] {
        const auto start = std::chrono::steady_clock::now();
        while (box.waits < kWaits && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        drained = true;
        const int fd = ::open(path.c_str(), O_RDONLY);
        char sink[1 << 16];
        while (fd >= 0 && ::read(fd, sink, sizeof sink) > 0) {
        }
        if (fd >= 0)
            ::close(fd);
    });
    constexpr UINT kSide = 600;   // 1 MB of BMP, in 256 KB blocks
    const Bytes px = Rgb(kSide, kSide);
    EXPECT_EQ(_is6_WriteBMP(dest, px.data(), kSide, kSide, 24, kSide * 3, 0, nullptr, nullptr, 0),
              0u);
    EXPECT_EQ(_is6_CloseDest(dest), 0u);
    EXPECT_EQ(_is6_GetLastError(), UINT(kIs6ErrStopped));
    EXPECT_TRUE(drained) << "the close came back while the disk still held the block";
    EXPECT_GE(box.waits, kWaits) << "the close waited without a word to the box";
    EXPECT_NE(box.stoppedAt, 0) << "the write never waited for the disk";
    EXPECT_EQ(box.reports, box.stoppedAt) << "the report was asked again after its stop";
    reader.join();
    std::filesystem::remove(path);
#endif
}

}  // namespace
