// PNG-wrapped RGBE files: byte-identical pixels, the text chunks and broken files.
#include "hdr/CHDRIFIle.h"

#include "HdrTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void FillRandomBytes(CHDRIFIle& image, int width, int height, unsigned seed)
{
    ASSERT_TRUE(image.Create(width, height));
    std::mt19937 rng(seed);
    for (int i = 0; i < width * height * 4; ++i)
        image.GetData()[i] = static_cast<BYTE>(rng());
}

uint32_t BigEndian(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

struct Chunk {
    std::string type;
    std::string data;
};

std::vector<Chunk> Chunks(const Bytes& file)
{
    std::vector<Chunk> chunks;
    for (size_t pos = 8; pos + 12 <= file.size();) {
        const uint32_t length = BigEndian(&file[pos]);
        if (pos + 12 + length > file.size())
            break;
        chunks.push_back({std::string(file.begin() + pos + 4, file.begin() + pos + 8),
                          std::string(file.begin() + pos + 8, file.begin() + pos + 8 + length)});
        pos += 12 + length;
    }
    return chunks;
}

}  // namespace

TEST(CHDRIFIlePngTest, RoundTripIsByteIdentical)
{
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {7, 3}, {256, 17}};
    const std::string path = TempPath("roundtrip.qvh");
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        CHDRIFIle image;
        FillRandomBytes(image, s.width, s.height, s.width + s.height);
        ASSERT_EQ(image.WriteRGBEPng(path.c_str()), 1);
        CHDRIFIle back;
        back.Exposure = 4.0f;
        ASSERT_EQ(back.ReadRGBEPng(path.c_str()), kQvhOk);
        ASSERT_EQ(back.GetWidth(), s.width);
        ASSERT_EQ(back.GetHeight(), s.height);
        EXPECT_EQ(std::memcmp(back.GetData(), image.GetData(), size_t(s.width) * s.height * 4), 0);
        EXPECT_EQ(back.Exposure, 4.0f);  // display settings are not in the file
    }
    std::remove(path.c_str());
}

TEST(CHDRIFIlePngTest, EightBitRgbaWithTheTwoTextChunksInOrder)
{
    CHDRIFIle image;
    FillRandomBytes(image, 5, 4, 1);
    const std::string path = TempPath("chunks.qvh");
    ASSERT_EQ(image.WriteRGBEPng(path.c_str()), 1);
    const Bytes file = ReadAll(path);
    const std::vector<Chunk> chunks = Chunks(file);
    ASSERT_GE(chunks.size(), 5u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    ASSERT_EQ(chunks[0].data.size(), 13u);
    EXPECT_EQ(chunks[0].data[8], 8);  // bits per sample
    EXPECT_EQ(chunks[0].data[9], 6);  // colour type RGBA
    std::vector<std::string> texts;
    size_t firstIdat = chunks.size(), lastText = 0;
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].type == "tEXt") {
            texts.push_back(chunks[i].data);
            lastText = i;
        }
        if (chunks[i].type == "IDAT" && firstIdat == chunks.size())
            firstIdat = i;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{std::string("Software\0Zelimar", 16),
                                               std::string("Description\0HDR RGBE PNG", 24)}));
    EXPECT_LT(lastText, firstIdat);
    EXPECT_EQ(chunks.back().type, "IEND");
    std::remove(path.c_str());
}

TEST(CHDRIFIlePngTest, BrokenFilesKeepThePreviousImage)
{
    CHDRIFIle source;
    FillRandomBytes(source, 64, 32, 2);
    const std::string sourcePath = TempPath("source.qvh");
    ASSERT_EQ(source.WriteRGBEPng(sourcePath.c_str()), 1);
    const Bytes file = ReadAll(sourcePath);

    std::vector<std::pair<std::string, Bytes>> broken;
    for (size_t cut : {size_t(0), size_t(7), size_t(8), size_t(30), file.size() / 2,
                       file.size() - 13, file.size() - 1})
        broken.push_back({"cut at " + std::to_string(cut), Bytes(file.begin(), file.begin() + cut)});
    Bytes crc = file;
    crc[29] ^= 0x55;  // inside IHDR's checksum
    broken.push_back({"IHDR checksum", crc});
    Bytes data = file;
    data[file.size() - 20] ^= 0xFF;
    broken.push_back({"image data", data});
    const std::string notPng = "#?RADIANCE\n\n-Y 1 +X 1\nabcd";
    broken.push_back({"not a PNG", Bytes(notPng.begin(), notPng.end())});

    const std::string path = TempPath("broken.qvh");
    for (const auto& [name, bytes] : broken) {
        SCOPED_TRACE(name);
        WriteAll(path, bytes);
        CHDRIFIle image;
        image.CopyFrom(source);
        const BYTE* before = image.GetData();
        EXPECT_NE(image.ReadRGBEPng(path.c_str()), kQvhOk);
        EXPECT_EQ(image.GetData(), before);
        EXPECT_EQ(image.GetWidth(), 64);
        EXPECT_EQ(std::memcmp(image.GetData(), source.GetData(), 64 * 32 * 4), 0);
    }
    CHDRIFIle image;
    EXPECT_EQ(image.ReadRGBEPng(TempPath("no/such.qvh").c_str()), kQvhCannotOpen);
    std::remove(path.c_str());
    std::remove(sourcePath.c_str());
}

TEST(CHDRIFIlePngTest, FailedWritesReturnZeroAndLeaveNoFile)
{
    CHDRIFIle image;
    FillRandomBytes(image, 300, 200, 3);
    EXPECT_EQ(image.WriteRGBEPng(TempPath("no/such/dir.qvh").c_str()), 0);

    CHDRIFIle empty;
    const std::string path = TempPath("empty.qvh");
    EXPECT_EQ(empty.WriteRGBEPng(path.c_str()), 0);
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);

    FILE* full = std::fopen("/dev/full", "wb");
    if (!full)
        GTEST_SKIP() << "no /dev/full here";
    std::fclose(full);
    EXPECT_EQ(image.WriteRGBEPng("/dev/full"), 0);
}
