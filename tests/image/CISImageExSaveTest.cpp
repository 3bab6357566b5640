// Saving over an existing file: a save replaces it only when complete, and a save that converts
// the depth first keeps the image's write options.
#include "image/CISImageEx.h"

#include "tests/image/ImageFileTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

// Checks what a save leaves on disk: the new file after a success, the untouched old file after a
// failure, and no extra files in either case. It also checks that a save which has to change the
// depth writes with the options of the image it was called on. FilesIn counts the entries of the
// temporary folder to reveal leftovers, and MakeNoise supplies a picture that compresses badly
// enough to run into a small file-size limit.
size_t FilesIn(const std::string& folder)
{
    // The empty braces become a default-constructed directory_iterator, which is the end of the
    // range.
    return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

void MakeNoise(CISImageEx& img, UINT width, UINT height)
{
    ASSERT_EQ(kImageOk, img.Create(width, height, 24));
    // The seed depends only on the size, so the same dimensions give the same noise: 96 x 64 seeds
    // with 96 * 31 + 64 = 3040.
    std::mt19937 rng(width * 31 + height);
    for (size_t i = 0; i < size_t(width) * height * 3; ++i)
        img.GetPixels()[i] = BYTE(rng());
}

TEST(CISImageExSave, ReplacesAnExistingFileAndLeavesNothingElse)
{
    TempFolder dir;
    const std::string path = dir.Path("picture.png");
    // The old content is no picture, so a load that succeeds afterwards must be reading the new
    // file.
    WriteBytes(path, FileBytes(5000, 0x55));
    CISImageEx img;
    MakeFewColours(img, 7, 5);
    ASSERT_EQ(kImageOk, img.SaveFile(path.c_str(), kFileTypeNone));
    CISImageEx back;
    ASSERT_EQ(kImageOk, back.LoadFile(path.c_str(), kFileTypeNone, 0));
    EXPECT_EQ(0, MaxDifference(back, img));
    EXPECT_EQ(1u, FilesIn(dir.Path("")));
}

// A disk that fills up during the save: the old file stays as it was, and no temporary is left.
TEST(CISImageExSave, FailedSaveKeepsTheOldFile)
{
    TempFolder dir;
    CISImageEx img;
    // The raw pixels take 96 * 64 * 3 = 18432 bytes, far above the limit of 4096 set below. A
    // picture that compressed well could fit under it, and the save would then succeed.
    MakeNoise(img, 96, 64);
    const FileBytes old(3000, 0x5A);
    for (int code : {kFileTypePng, kFileTypeBmp, kFileTypeTiff, kFileTypeJpeg}) {
        SCOPED_TRACE(testing::Message() << "type " << code);
        const std::string path = dir.Path("old.img");
        WriteBytes(path, old);
        int status;
        {
            // The inner block confines the limit to the save, so that writing the old file in the
            // next round is not affected.
            ScopedFileSizeLimit fullDisk(4096);
            if (!fullDisk.Active())
                GTEST_SKIP() << "no file-size limit on this system";
            status = img.SaveFile(path.c_str(), code);
        }
        EXPECT_NE(kImageOk, status);
        EXPECT_EQ(old, ReadBytes(path));
        EXPECT_EQ(1u, FilesIn(dir.Path("")));
    }
}

// A save that first converts the depth writes the converted copy with this image's options: the
// bytes equal a direct save of the same conversion carrying the same options, and differ from one
// with the defaults.
TEST(CISImageExSave, ConvertedCopyKeepsTheWriteOptions)
{
    struct Case {
        const char* name;
        UINT sourceBits;
        int code;
        // This must be the same conversion that SaveFile makes for the code in this row, otherwise
        // the two files cannot match byte for byte.
        void (*setOptions)(CISImageEx&);
        int (*convert)(const CISImageEx&, CISImageEx&);
    } cases[] = {
        {"8-bit as JPEG, quality 10, progressive, 150 dpi", 8, kFileTypeJpeg,
         [](CISImageEx& i) {
             i.JpegQuality = 10;
             i.JpegFlag = 1;
             i.WriteResolution = LibraryResolution{150, 150, kResolutionInch};
         },
         [](const CISImageEx& s, CISImageEx& d) { return s.To24Bit(d); }},
        {"colour as grey JPEG, quality 10", 24, kFileTypeJpegGrey,
         [](CISImageEx& i) { i.JpegQuality = 10; },
         [](const CISImageEx& s, CISImageEx& d) { return s.ToGrey8(d); }},
        {"colour as 8-bit TIFF, LZW, 150 dpi", 24, kFileTypeTiff8,
         [](CISImageEx& i) {
             i.TiffCompression = 5;
             i.WriteResolution = LibraryResolution{150, 150, kResolutionInch};
         },
         [](const CISImageEx& s, CISImageEx& d) { return s.To8Bit(d); }},
        {"colour as 8-bit BMP, RLE", 24, kFileTypeBmp8, [](CISImageEx& i) { i.BmpFlag = 1; },
         [](const CISImageEx& s, CISImageEx& d) { return s.To8Bit(d); }},
        {"colour as 8-bit PNG, 150 dpi", 24, kFileTypePng8,
         [](CISImageEx& i) { i.WriteResolution = LibraryResolution{150, 150, kResolutionInch}; },
         [](const CISImageEx& s, CISImageEx& d) { return s.To8Bit(d); }},
        {"colour as 1-bit TIFF, LZW", 24, kFileTypeTiff1,
         [](CISImageEx& i) { i.TiffCompression = 5; },
         [](const CISImageEx& s, CISImageEx& d) { return s.To1Bit(d, 0, 8); }},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CISImageEx source;
        MakeGradient(source, 40, 30);
        // JPEG takes the 24-bit gradient as it is, so the source is reduced first to give the save
        // a depth to convert.
        if (c.sourceBits == 8) {
            ASSERT_EQ(kImageOk, source.ConvertTo8Bit());
        }
        CISImageEx converted, plain;
        ASSERT_EQ(kImageOk, c.convert(source, converted));
        ASSERT_EQ(kImageOk, c.convert(source, plain));
        // Options are set only after both conversions. The plain copy therefore keeps its
        // defaults, and the converted copy gets its options from this call alone.
        c.setOptions(source);
        c.setOptions(converted);
        ASSERT_EQ(kImageOk, source.SaveFile(dir.Path("through.img").c_str(), c.code));
        ASSERT_EQ(kImageOk, converted.SaveFile(dir.Path("direct.img").c_str(), c.code));
        ASSERT_EQ(kImageOk, plain.SaveFile(dir.Path("defaults.img").c_str(), c.code));
        const FileBytes through = ReadBytes(dir.Path("through.img"));
        EXPECT_EQ(ReadBytes(dir.Path("direct.img")), through);
        // Shows that the options change the bytes at all; if they did not, the equality above
        // would prove nothing.
        EXPECT_NE(ReadBytes(dir.Path("defaults.img")), through);
    }
}

}  // namespace
