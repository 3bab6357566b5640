// PNG files whose chunks the writers never make: transparency of every kind found by detection,
// and chunks that claim more bytes than the file holds.
#include "image/CISImageEx.h"
#include "platform/is6/is6Files.h"

#include "tests/image/ImageFileTestSupport.h"
#include "tests/support/AllocationFailure.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

namespace {

void PutBig32(FileBytes& b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(uint8_t(v >> shift));
}

// One chunk; claimedLength replaces the real length (and no checksum follows) when given.
void PutChunk(FileBytes& file, const char* type, const FileBytes& data, long claimedLength = -1)
{
    PutBig32(file, claimedLength < 0 ? uint32_t(data.size()) : uint32_t(claimedLength));
    FileBytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    file.insert(file.end(), body.begin(), body.end());
    if (claimedLength < 0)
        PutBig32(file, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

FileBytes Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType)
{
    FileBytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    FileBytes ihdr;
    PutBig32(ihdr, width);
    PutBig32(ihdr, height);
    ihdr.insert(ihdr.end(), {depth, colourType, 0, 0, 0});
    PutChunk(file, "IHDR", ihdr);
    return file;
}

// rows: the unfiltered bytes of each row, without the filter byte.
void Finish(FileBytes& file, const std::vector<FileBytes>& rows)
{
    FileBytes raw;
    for (const FileBytes& row : rows) {
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    uLongf size = compressBound(uLong(raw.size()));
    FileBytes packed(size);
    ASSERT_EQ(Z_OK, compress(packed.data(), &size, raw.data(), uLong(raw.size())));
    packed.resize(size);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});
}

struct TransparentCase {
    const char* name;
    FileBytes file;
    std::vector<uint8_t> alpha;   // expected alpha of the pixels, left to right
};

std::vector<TransparentCase> TransparentFiles()
{
    std::vector<TransparentCase> cases;
    {
        FileBytes f = Header(2, 1, 8, 4);  // grey with alpha
        Finish(f, {{10, 0, 200, 128}});
        cases.push_back({"grey with alpha", f, {0, 128}});
    }
    {
        FileBytes f = Header(2, 1, 8, 3);  // palette with a tRNS chunk
        PutChunk(f, "PLTE", {255, 0, 0, 0, 0, 255});
        PutChunk(f, "tRNS", {0, 77});
        Finish(f, {{0, 1}});
        cases.push_back({"palette with tRNS", f, {0, 77}});
    }
    {
        FileBytes f = Header(2, 1, 1, 3);  // 1-bit palette with a tRNS chunk
        PutChunk(f, "PLTE", {255, 0, 0, 0, 0, 255});
        PutChunk(f, "tRNS", {30});
        Finish(f, {{0x40}});
        cases.push_back({"1-bit palette with tRNS", f, {30, 255}});
    }
    {
        FileBytes f = Header(2, 1, 8, 0);  // grey with a transparent grey level
        PutChunk(f, "tRNS", {0, 10});
        Finish(f, {{10, 200}});
        cases.push_back({"grey with tRNS", f, {0, 255}});
    }
    {
        FileBytes f = Header(1, 1, 16, 6);  // 16-bit colour with alpha
        Finish(f, {{1, 0, 2, 0, 3, 0, 99, 0}});
        cases.push_back({"16-bit RGBA", f, {99}});
    }
    return cases;
}

// Loaded by detection with LoadAs32Bit, a PNG with transparency keeps its alpha, as a load with
// the alpha code does.
TEST(CISImageExPngRead, DetectionKeepsTransparency)
{
    TempFolder dir;
    for (const TransparentCase& c : TransparentFiles()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Path("t.png");
        WriteBytes(path, c.file);
        CISImageEx detected, explicitAlpha;
        detected.LoadAs32Bit = explicitAlpha.LoadAs32Bit = 1;
        ASSERT_EQ(kImageOk, detected.LoadFile(path.c_str(), kFileTypeNone, 0));
        ASSERT_EQ(kImageOk, explicitAlpha.LoadFile(path.c_str(), kFileTypePng32, 0));
        EXPECT_EQ(kFileTypePng32, detected.FileType);
        ASSERT_EQ(32u, detected.BitsPerPixel);
        EXPECT_EQ(0, MaxDifference(detected, explicitAlpha));
        for (size_t i = 0; i < c.alpha.size(); ++i)
            EXPECT_EQ(c.alpha[i], detected.GetPixels()[4 * i + 3]) << "pixel " << i;
        // The default load still gives 24 bits of the same colours.
        CISImageEx plain, colours, alpha;
        ASSERT_EQ(kImageOk, plain.LoadFile(path.c_str(), kFileTypeNone, 0));
        ASSERT_EQ(kImageOk, explicitAlpha.SplitAlpha(colours, alpha));
        EXPECT_EQ(0, MaxDifference(plain, colours));
    }
    // Without transparency the codes stay those of the file's depth.
    FileBytes grey = Header(2, 1, 8, 0);
    Finish(grey, {{10, 200}});
    const std::string path = dir.Path("grey.png");
    WriteBytes(path, grey);
    CISImageEx img;
    ASSERT_EQ(kImageOk, img.LoadFile(path.c_str(), kFileTypeNone, 0));
    EXPECT_EQ(kFileTypePng8, img.FileType);
}

// A chunk that claims a gigabyte in a file of a few bytes: the read fails without asking for
// that memory; a complete file whose text chunk is larger than the reader keeps still loads.
TEST(CISImageExPngRead, ChunkLengthsDoNotDriveAllocations)
{
    TempFolder dir;
    const char* kinds[] = {"tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "eXIf", "zzZz"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        FileBytes f = Header(1, 1, 8, 2);
        PutChunk(f, kind, {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'a', 'b'}, 1L << 30);
        const std::string path = dir.Path("claims.png");
        WriteBytes(path, f);
        CISImageEx img;
        int status;
        size_t largest;
        {
            ScopedAllocationWatch watch(size_t(64) << 20);
            status = img.LoadFile(path.c_str(), kFileTypeNone, 0);
            largest = watch.Largest();
        }
        EXPECT_NE(kImageOk, status);
        EXPECT_LT(largest, size_t(4) << 20);
    }

    FileBytes f = Header(2, 1, 8, 2);
    FileBytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
    text.resize(text.size() + (size_t(3) << 20), 'x');
    PutChunk(f, "tEXt", text);
    Finish(f, {{1, 2, 3, 4, 5, 6}});
    const std::string path = dir.Path("bigtext.png");
    WriteBytes(path, f);
    CISImageEx img;
    size_t largest;
    {
        ScopedAllocationWatch watch(size_t(64) << 20);
        ASSERT_EQ(kImageOk, img.LoadFile(path.c_str(), kFileTypeNone, 0));
        largest = watch.Largest();
    }
    EXPECT_LT(largest, size_t(2) << 20);
    EXPECT_EQ(6, img.GetPixels()[5]);
}

}  // namespace
