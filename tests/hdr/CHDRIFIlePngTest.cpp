// PNG-wrapped RGBE files: byte-identical pixels, the text chunks and broken files.
#include "hdr/CHDRIFIle.h"

#include "tests/hdr/HdrTestSupport.h"
#include "platform/is6/is6Files.h"
#include "tests/support/AllocationFailure.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Fills the pixels with arbitrary bytes, including combinations an encoder would not produce. A
// file format that decoded and encoded the values again, instead of copying bytes, would be
// noticed. The function returns void because it uses ASSERT.
void FillRandomBytes(CHDRIFIle& image, int width, int height, unsigned seed)
{
    ASSERT_TRUE(image.Create(width, height));
    std::mt19937 rng(seed);
    for (int i = 0; i < width * height * 4; ++i)
        image.GetData()[i] = static_cast<BYTE>(rng());
}

// Each of the shifted bytes is widened to unsigned first: a byte of 128 or more shifted by 24
// would not fit a signed int.
uint32_t BigEndian(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// One PNG chunk without its length and checksum, which Chunks reads past and does not verify.
struct Chunk {
    std::string type;
    std::string data;
};

// Walks the file from byte 8, after the signature. A chunk takes 12 bytes besides its data: 4 of
// length, 4 of type and 4 of checksum. A chunk that claims more than the file holds ends the walk,
// and those before it are returned.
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
        // A value other than the default, so that a read which reset the display settings would
        // show.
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
    // The least a valid file can hold here: IHDR, two text chunks, one IDAT and IEND.
    ASSERT_GE(chunks.size(), 5u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    ASSERT_EQ(chunks[0].data.size(), 13u);
    // IHDR starts with four bytes of width and four of height, so the sample depth is byte 8 and
    // the colour type byte 9.
    EXPECT_EQ(chunks[0].data[8], 8);  // bits per sample
    EXPECT_EQ(chunks[0].data[9], 6);  // colour type RGBA
    std::vector<std::string> texts;
    // The chunk count stands for "no IDAT seen yet", so only the first IDAT is recorded even when
    // the pixels are split over several.
    size_t firstIdat = chunks.size(), lastText = 0;
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].type == "tEXt") {
            texts.push_back(chunks[i].data);
            lastText = i;
        }
        if (chunks[i].type == "IDAT" && firstIdat == chunks.size())
            firstIdat = i;
    }
    // The lengths are passed explicitly because a zero byte separates keyword and text, and a
    // plain literal would end there. The first is 8 + 1 + 7 = 16 bytes, the second 11 + 1 + 12 =
    // 24.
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
    // The cuts fall at the structure's edges: no bytes, part of the signature, the signature
    // alone, inside IHDR's checksum and halfway. IEND takes 12 bytes, so dropping 13 removes it
    // and one byte of the chunk before, while dropping 1 damages only IEND's own checksum.
    for (size_t cut : {size_t(0), size_t(7), size_t(8), size_t(30), file.size() / 2,
                       file.size() - 13, file.size() - 1})
        broken.push_back({"cut at " + std::to_string(cut), Bytes(file.begin(), file.begin() + cut)});
    Bytes crc = file;
    // Signature 8, length 4, type 4 and data 13 add up to 29, the first checksum byte.
    crc[29] ^= 0x55;  // inside IHDR's checksum
    broken.push_back({"IHDR checksum", crc});
    Bytes data = file;
    // The last 12 bytes are IEND and the 4 before them the previous chunk's checksum, so this byte
    // belongs to the end of that chunk's data.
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
        // The address is compared as well as the content, so the reader may not free the old
        // pixels and rebuild them after a failure.
        const BYTE* before = image.GetData();
        // The kinds of damage may give different codes, so only success is ruled out.
        EXPECT_NE(image.ReadRGBEPng(path.c_str()), kQvhOk);
        EXPECT_EQ(image.GetData(), before);
        EXPECT_EQ(image.GetWidth(), 64);
        EXPECT_EQ(std::memcmp(image.GetData(), source.GetData(), 64 * 32 * 4), 0);
    }
    CHDRIFIle image;
    EXPECT_EQ(image.ReadRGBEPng(TempPath("no/such.qvh").c_str()), kIs6ErrOpen);
    std::remove(path.c_str());
    std::remove(sourcePath.c_str());
}

TEST(CHDRIFIlePngTest, FailedWritesReturnZeroAndLeaveNoFile)
{
    CHDRIFIle image;
    FillRandomBytes(image, 300, 200, 3);
    EXPECT_EQ(image.WriteRGBEPng(TempPath("no/such/dir.qvh").c_str()), 0);

    // An image that was never created has no pixels to write. The call must fail without leaving
    // an empty file under the name.
    CHDRIFIle empty;
    const std::string path = TempPath("empty.qvh");
    EXPECT_EQ(empty.WriteRGBEPng(path.c_str()), 0);
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);

    // On Linux this device opens normally but refuses each write for lack of space, which reaches
    // the write errors that a missing folder does not.
    FILE* full = std::fopen("/dev/full", "wb");
    if (!full)
        GTEST_SKIP() << "no /dev/full here";
    std::fclose(full);
    EXPECT_EQ(image.WriteRGBEPng("/dev/full"), 0);
}

// Out of memory anywhere in a read: the library's code, or -1 after "Not enough memory" when
// the pixels cannot be copied out; the image keeps its pixels, and nothing is thrown.
TEST(CHDRIFIlePngTest, ReadWithoutMemoryKeepsTheImage)
{
    CHDRIFIle source;
    FillRandomBytes(source, 40, 9, 4);
    const std::string path = TempPath("memory.qvh");
    ASSERT_EQ(source.WriteRGBEPng(path.c_str()), 1);
    CHDRIFIle previous;
    // The old image differs in size from the file's, so a read that had only changed the
    // dimensions would also be caught.
    FillRandomBytes(previous, 3, 2, 5);
    CHDRIFIle image;
    image.CopyFrom(previous);
    MessageRecorder messages;
    // Room is made before allocations start to fail, so that recording a message does not have to
    // grow the list at that moment.
    messages.messages.reserve(4);
    int result = 0;
    bool sawMessage = false;
    // The first function is the operation under test and the second checks its outcome, with the
    // index of the allocation and whether it failed or an exception got out.
    const long failures = ForEachAllocationFailure(
        [&] {
            result = image.ReadRGBEPng(path.c_str());
        },
        [&](long index, bool failed, bool threw) {
            SCOPED_TRACE(testing::Message() << "allocation " << index);
            ASSERT_FALSE(threw);
            // In a run where no allocation failed the read has to succeed, and only then may the
            // old pixels be gone.
            if (!failed) {
                EXPECT_EQ(result, kQvhOk);
                EXPECT_EQ(std::memcmp(image.GetData(), source.GetData(), 40 * 9 * 4), 0);
                return;
            }
            EXPECT_NE(result, kQvhOk);
            EXPECT_EQ(image.GetWidth(), 3);
            EXPECT_EQ(std::memcmp(image.GetData(), previous.GetData(), 3 * 2 * 4), 0);
            // Two codes are accepted, and they differ in who reports: kQvhNoMemory comes with
            // exactly one message, the library's own code with none.
            if (result == kQvhNoMemory) {
                sawMessage = true;
                ASSERT_EQ(messages.messages.size(), 1u);
                EXPECT_EQ(messages.messages[0], "Not enough memory");
            } else {
                EXPECT_EQ(result, int(kIs6ErrOutOfMemory));
                EXPECT_TRUE(messages.messages.empty());
            }
            messages.messages.clear();
        });
    EXPECT_GT(failures, 3);
    // Without this check the test would also pass if the message branch above were never reached.
    EXPECT_TRUE(sawMessage);
    std::remove(path.c_str());
}

// A chunk that claims a gigabyte in a file of a few bytes is refused without that memory.
TEST(CHDRIFIlePngTest, ChunkLengthsDoNotDriveAllocations)
{
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                  0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0, 0x1F, 0x15, 0xC4, 0x89,
                  0x40, 0, 0, 0, 't', 'E', 'X', 't', 'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'a', 'b'};
    const std::string path = TempPath("claims.qvh");
    WriteAll(path, file);
    CHDRIFIle image;
    int result;
    size_t largest;
    {
        // The watch ends with the block, before the assertions make allocations of their own. The
        // result and the largest size are declared outside so that they outlive it.
        ScopedAllocationWatch watch(size_t(64) << 20);
        result = image.ReadRGBEPng(path.c_str());
        largest = watch.Largest();
    }
    EXPECT_NE(result, kQvhOk);
    // The accepted peak of 4 MiB leaves room for ordinary working buffers but is far below the
    // gigabyte claimed in the chunk's length.
    EXPECT_LT(largest, size_t(4) << 20);
    std::remove(path.c_str());
}

// A disk that fills up while a file is saved over an older one: the writer fails and the old
// file stays as it was, with no temporary left beside it.
TEST(CHDRIFIlePngTest, FailedSavesKeepTheOldFile)
{
    CHDRIFIle image;
    // 200 * 100 * 4 is 80000 bytes of noise, which hardly compresses, so both formats go far
    // beyond the 4096-byte limit set below.
    FillRandomBytes(image, 200, 100, 6);
    // Lambdas without captures convert to plain function pointers, which lets one loop drive both
    // writers. Their failure values differ: 0 for PNG and -1 for Radiance.
    const struct {
        const char* name;
        int (*save)(CHDRIFIle&, const char*);
        int failure;
    } writers[] = {
        {"old.qvh", [](CHDRIFIle& i, const char* p) { return i.WriteRGBEPng(p); }, 0},
        {"old.hdr", [](CHDRIFIle& i, const char* p) { return i.WriteRadiance(p); }, -1},
    };
    // A folder of its own, so the count of files in it sees only this test's.
    const std::filesystem::path folder =
        std::filesystem::path(TempPath("full-disk-")).concat(std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    const auto files = [&] {
        return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
    };
    MessageRecorder messages;
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        const std::string path = (folder / w.name).string();
        // The old file has 3000 bytes, under the limit, and a content that neither writer would
        // produce.
        const Bytes old(3000, 0x5A);
        WriteAll(path, old);
        int result;
        {
            // The limit holds only inside this block. It has to be lifted before the second save,
            // which must succeed.
            ScopedFileSizeLimit fullDisk(4096);
            if (!fullDisk.Active()) {
                std::filesystem::remove_all(folder);
                GTEST_SKIP() << "no file-size limit on this system";
            }
            result = w.save(image, path.c_str());
        }
        EXPECT_EQ(result, w.failure);
        EXPECT_EQ(ReadAll(path), old);
        // One file is the old one; a temporary left behind would make two.
        EXPECT_EQ(files(), 1u);
        // With room, the same save replaces the file.
        ASSERT_NE(w.save(image, path.c_str()), w.failure);
        EXPECT_NE(ReadAll(path), old);
        // Empties the folder again, so the next writer's count also starts from nothing.
        std::remove(path.c_str());
    }
    std::filesystem::remove_all(folder);
    // Only the Radiance writer reports a failed save itself, so two failures leave one message.
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Can't save the file"});
}
