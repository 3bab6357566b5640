// 16-bit TIFF: the fixed header byte by byte, file sizes, and files read back by libtiff,
// tiffinfo and exiftool; oversized images are refused with one message.
#include "app/Tiff16Writer.h"

#include "tests/app/ExportTestSupport.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IMessageSink.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdarg>
#include <cstring>
#include <random>
#include <sstream>

namespace {

// Reads a little-endian number of up to four bytes, starting from its last byte: 40 1F 00 00 gives
// 0x1F40 = 8000. The caller keeps at + size within the buffer.
uint32_t Le(const FileBytes& b, size_t at, int size)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | b[at + size_t(i)];
    return v;
}

// Three samples a pixel, spread over the full 16-bit range. The generator's sequence is fixed by
// the standard, so a seed gives the same samples in every run.
std::vector<WORD> MakeSamples(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<WORD> s(size_t(width) * height * 3);
    for (WORD& v : s)
        v = WORD(rng());
    return s;
}

// Keeps a copy of each message and answers OK at once, so a test can count messages without anyone
// pressing a button.
struct MessageRecorder : IMessageSink {
    int ShowMessage(const char* text, UINT) override
    {
        texts.push_back(text);
        return IDOK;
    }
    std::vector<std::string> texts;
};

// The text fields are stored at their full fixed sizes, zero bytes included, which libtiff
// notes for each; anything else it says is a fault.
bool IsPaddedTextNote(const std::string& text)
{
    return text.find("contains null byte in value") != std::string::npos;
}

// libtiff's complaints while a test reads a file.
std::string g_tiffComplaints;
// libtiff's handler type has no parameter for caller data, so the text is gathered in a global.
// The module name may be null, and a message longer than 511 characters is cut.
void Complain(const char* module, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    if (!IsPaddedTextNote(text))
        g_tiffComplaints += std::string(module ? module : "") + ": " + text + "\n";
}

TEST(Tiff16HeaderTest, FixedLayoutWithTheSizeFields)
{
    // Filled with a non-zero byte first, so a field or padding byte that the builder skips shows
    // up where zero is expected.
    FileBytes h(kTiff16HeaderSize, 0xEE);
    BuildTiff16Header(h.data(), 8000, 6000);
    struct Field {
        size_t at;
        int size;
        uint32_t value;
    };
    // The first directory starts at 10 with its count of 21, and its 12-byte entries start at 12,
    // so the link to the next directory is at 12 + 21 * 12 = 264. The entry at 252 points to the
    // EXIF directory at 282, whose four entries from 284 end at 332. Values too big for an entry's
    // four bytes are stored further on, with their offset in the entry: the one at 48 points to
    // 268.
    const Field fields[] = {
        {0, 2, 0x4949}, {2, 2, 42}, {4, 4, 10}, {8, 2, 0}, {10, 2, 21},
        // entries: tag, type, count, value
        {12, 2, 254}, {20, 4, 0},
        {24, 2, 256}, {26, 2, 4}, {28, 4, 1}, {32, 4, 8000},
        {36, 2, 257}, {44, 4, 6000},
        {48, 2, 258}, {50, 2, 3}, {52, 4, 3}, {56, 4, 268},
        {60, 2, 259}, {68, 4, 1}, {72, 2, 262}, {80, 4, 2},
        {84, 2, 270}, {86, 2, 2}, {88, 4, 512}, {92, 4, 380},
        {96, 2, 271}, {104, 4, 892}, {108, 2, 272}, {116, 4, 956},
        {120, 2, 273}, {128, 4, 1136}, {132, 2, 277}, {140, 4, 3},
        {144, 2, 278}, {152, 4, 6000}, {156, 2, 279}, {164, 4, 8000u * 6000u * 6u},
        {168, 2, 282}, {170, 2, 5}, {176, 4, 364}, {180, 2, 283}, {188, 4, 372},
        {192, 2, 284}, {200, 4, 1}, {204, 2, 296}, {212, 4, 2},
        {216, 2, 305}, {220, 4, 32}, {224, 4, 1020}, {228, 2, 306}, {232, 4, 20},
        {236, 4, 1052}, {240, 2, 315}, {244, 4, 64}, {248, 4, 1072},
        {252, 2, 34665}, {254, 2, 4}, {260, 4, 282},
        {264, 4, 0},                                   // no further directory
        {268, 2, 16}, {270, 2, 16}, {272, 2, 16},       // BitsPerSample
        {282, 2, 4},
        {284, 2, 33434}, {286, 2, 5}, {292, 4, 340}, {296, 2, 33437}, {304, 4, 348},
        {308, 2, 34855}, {310, 2, 3}, {316, 4, 100}, {320, 2, 37386}, {328, 4, 356},
        {332, 4, 0},                                   // the EXIF directory ends the chain
        {340, 4, 1000000}, {344, 4, 1000000}, {348, 4, 1000000}, {352, 4, 1000000},
        {356, 4, 1000000}, {360, 4, 1000000},
        {364, 4, 300}, {368, 4, 1}, {372, 4, 300}, {376, 4, 1},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.at);
        EXPECT_EQ(Le(h, f.at, f.size), f.value);
    }
    // These areas lie end to end at the offsets named by the entries above, from 380 up to 1072 +
    // 64 = 1136, where the samples begin. Bytes after a text must be zero up to the area's full
    // size.
    const struct {
        size_t at, size;
        const char* text;
    } texts[] = {{380, 512, "HDR tonemapped"}, {892, 64, "Kestrelvane"}, {956, 64, ""},
                 {1020, 32, "Zelimar 6"}, {1052, 20, ""}, {1072, 64, ""}};
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        const size_t n = std::strlen(t.text);
        EXPECT_EQ(std::string(h.begin() + long(t.at), h.begin() + long(t.at + n)), t.text);
        for (size_t i = n; i < t.size; ++i)
            ASSERT_EQ(h[t.at + i], 0) << i;
    }
}

TEST(Tiff16HeaderTest, StripByteCountsReachTheLastSizeThatFits)
{
    FileBytes h(kTiff16HeaderSize);
    BuildTiff16Header(h.data(), int(kTiff16MaxPixels), 1);
    // 715,827,882 pixels of 6 bytes make 4,294,967,292, four below 2^32. One more pixel would no
    // longer fit the 32-bit count.
    EXPECT_EQ(Le(h, 164, 4), 4294967292u);
    EXPECT_EQ(Le(h, 32, 4), uint32_t(kTiff16MaxPixels));
}

// GoogleTest builds a new fixture object for each test, so the folder member is created anew each
// time too.
class Tiff16WriterTest : public ::testing::Test {
protected:
    ExportFolder m_folder;
};

TEST_F(Tiff16WriterTest, FileIsTheHeaderThenTheSamplesOfOneStrip)
{
    const auto one = MakeSamples(1, 1, 1);
    const std::string a = m_folder.Path("a.tif");
    ASSERT_EQ(WriteTiff16(a.c_str(), one.data(), 1, 1), 1);
    const FileBytes bytes = ReadBytes(a);
    ASSERT_EQ(bytes.size(), 1142u);
    // The samples are stored in the machine's own byte order, which must be little-endian to agree
    // with the 0x4949 mark at the start of the header.
    EXPECT_EQ(std::memcmp(bytes.data() + 1136, one.data(), 6), 0);

    // Same size, other pixels: only the pixel bytes differ.
    const auto s1 = MakeSamples(5, 3, 2), s2 = MakeSamples(5, 3, 3);
    // 15 pixels take 90 bytes, so both files are 1226 bytes long. Equal headers also show that
    // nothing in them depends on the pixels.
    const std::string b = m_folder.Path("b.tif"), c = m_folder.Path("c.tif");
    ASSERT_EQ(WriteTiff16(b.c_str(), s1.data(), 5, 3), 1);
    ASSERT_EQ(WriteTiff16(c.c_str(), s2.data(), 5, 3), 1);
    const FileBytes fb = ReadBytes(b), fc = ReadBytes(c);
    ASSERT_EQ(fb.size(), 1136u + 5 * 3 * 6);
    ASSERT_EQ(fc.size(), fb.size());
    EXPECT_TRUE(std::equal(fb.begin(), fb.begin() + 1136, fc.begin()));
    EXPECT_EQ(std::memcmp(fc.data() + 1136, s2.data(), s2.size() * 2), 0);
}

TEST_F(Tiff16WriterTest, LibtiffReadsTagsAndSamplesWithoutComplaint)
{
    const int width = 7, height = 5;
    const auto samples = MakeSamples(width, height, 4);
    const std::string path = m_folder.Path("out.tif");
    ASSERT_EQ(WriteTiff16(path.c_str(), samples.data(), width, height), 1);

    g_tiffComplaints.clear();
    // Set before the file is opened, because opening already reads the first directory and may
    // complain. The handlers are global to libtiff, so the old ones are put back after closing.
    const TIFFErrorHandler oldWarning = TIFFSetWarningHandler(Complain);
    const TIFFErrorHandler oldError = TIFFSetErrorHandler(Complain);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tif, nullptr) << g_tiffComplaints;
    uint32_t w = 0, h = 0, rows = 0;
    // TIFFGetField writes through untyped variable arguments, so each variable must have exactly
    // the width libtiff uses for that tag; a wrong one would corrupt memory without a compile
    // error.
    uint16_t bits = 0, spp = 0, photometric = 0, planar = 0, compression = 0, unit = 0;
    float xres = 0;
    char* text = nullptr;
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &spp));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_PLANARCONFIG, &planar));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &rows));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit));
    EXPECT_EQ(w, uint32_t(width));
    EXPECT_EQ(h, uint32_t(height));
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(spp, 3);
    EXPECT_EQ(photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(planar, PLANARCONFIG_CONTIG);
    EXPECT_EQ(compression, COMPRESSION_NONE);
    EXPECT_EQ(rows, uint32_t(height));
    EXPECT_EQ(xres, 300.0f);
    EXPECT_EQ(unit, RESUNIT_INCH);
    // The text belongs to libtiff and is gone after TIFFClose, so it is compared while the file is
    // open. The comparison stops at the first zero byte and ignores the padding.
    ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_MAKE, &text));
    EXPECT_STREQ(text, "Kestrelvane");
    ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_SOFTWARE, &text));
    EXPECT_STREQ(text, "Zelimar 6");
    // One scanline holds width * 3 = 21 samples, and row y starts at sample y * 21 of the source.
    std::vector<WORD> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        ASSERT_EQ(TIFFReadScanline(tif, row.data(), uint32_t(y), 0), 1);
        EXPECT_TRUE(std::equal(row.begin(), row.end(), samples.begin() + long(y) * width * 3))
            << y;
    }
    EXPECT_EQ(TIFFReadDirectory(tif), 0);   // one image only
    TIFFClose(tif);
    TIFFSetWarningHandler(oldWarning);
    TIFFSetErrorHandler(oldError);
    // Checked after closing, so it covers opening, tags, samples and the search for a second
    // directory.
    EXPECT_EQ(g_tiffComplaints, "");
}

TEST_F(Tiff16WriterTest, OutsideToolsAcceptBothDirectories)
{
    if (!HaveTool("tiffinfo") || !HaveTool("exiftool"))
        GTEST_SKIP() << "tiffinfo or exiftool is not installed";
    const auto samples = MakeSamples(6, 4, 5);
    const std::string path = m_folder.Path("out.tif");
    ASSERT_EQ(WriteTiff16(path.c_str(), samples.data(), 6, 4), 1);

    // Starts as a failure, so the check below cannot pass on a status that was never set.
    int status = 1;
    const std::string info = RunTool("tiffinfo " + Quoted(path), &status);
    EXPECT_EQ(status, 0) << info;
    EXPECT_NE(info.find("Image Width: 6 Image Length: 4"), std::string::npos) << info;
    EXPECT_NE(info.find("Bits/Sample: 16"), std::string::npos) << info;
    EXPECT_NE(info.find("Samples/Pixel: 3"), std::string::npos) << info;
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(IsPaddedTextNote(line) || line.find("Warning") == std::string::npos) << line;

    // Both directories end their chains with a zero offset.
    const std::string dump = RunTool("exiftool -htmlDump " + Quoted(path));
    // exiftool labels the link after the main directory "IFD1 offset" and the one after the EXIF
    // directory "Next IFD offset", so each line checks one chain.
    EXPECT_NE(dump.find("Next IFD</b><br>IFD1 offset: 0x0000<"), std::string::npos);
    EXPECT_NE(dump.find("Next IFD</b><br>Next IFD offset: 0x0000<"), std::string::npos);
    EXPECT_EQ(dump.find("Next IFD offset: 0x1"), std::string::npos);

    const std::string exif =
        RunTool("exiftool -validate -warning -a -S -ISO -ExposureTime -FNumber -FocalLength "
                "-BitsPerSample " + Quoted(path));
    // Only the tags the fixed layout lacks or leaves empty are noted.
    for (const char* note : {"Warning: Missing required TIFF ExifIFD tag",
                             "Warning: [minor] Invalid date/time format"})
        EXPECT_NE(exif.find(note), std::string::npos) << exif;
    // The total is pinned as well, so an additional warning fails the test even when both expected
    // notes are there.
    EXPECT_NE(exif.find("Validate: 4 Warnings (1 minor)"), std::string::npos) << exif;
    EXPECT_NE(exif.find("ISO: 100"), std::string::npos) << exif;
    // Stored as the fraction 1000000 / 1000000 at offset 340, which exiftool reduces to 1.
    EXPECT_NE(exif.find("ExposureTime: 1"), std::string::npos) << exif;
    EXPECT_NE(exif.find("BitsPerSample: 16 16 16"), std::string::npos) << exif;
}

TEST_F(Tiff16WriterTest, NothingToWriteOrTooLargeLeavesNoFile)
{
    MessageRecorder messages;
    Services().messages = &messages;
    const std::string path = m_folder.Path("out.tif");
    const WORD sample[3] = {1, 2, 3};
    // Missing samples and a zero width return 0 quietly; just the size limit is worth a message to
    // the user.
    EXPECT_EQ(WriteTiff16(path.c_str(), nullptr, 4, 4), 0);
    EXPECT_EQ(WriteTiff16(path.c_str(), sample, 0, 4), 0);
    EXPECT_TRUE(messages.texts.empty());
    // 26755 x 26755 = 715,830,025 pixels: one strip would pass 2^32 bytes. Refused before a
    // sample is read.
    EXPECT_EQ(WriteTiff16(path.c_str(), sample, 26755, 26755), 0);
    // The recorder lives on this test's stack, so the shared pointer is cleared before the test
    // ends.
    Services().messages = nullptr;
    // The strip would need 4,294,980,150 bytes, which cut to 32 bits reads as 12,854, so the size
    // must be tested before it is narrowed.
    EXPECT_EQ(messages.texts.size(), 1u);
    // Not even an empty file may remain, so a refusal has to come before the file is created or be
    // followed by its removal.
    EXPECT_TRUE(m_folder.Names().empty());
}

}  // namespace
