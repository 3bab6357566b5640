// Radiance files: exact bytes written, run-length code, header rules and broken files.
#include "hdr/CHDRIFIle.h"
#include "hdr/RadianceReader.h"
#include "hdr/Rgbe.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/WriteProgress.h"

#include "tests/hdr/HdrTestSupport.h"
#include "tests/support/AllocationFailure.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Builds valid RGBE pixels from a seed, with runs and noise in a fixed pattern of 13. Pixels 1 to
// 5 copy pixel 0, pixels 6 to 12 are new, and 13 to 18 copy pixel 12, which makes a run of seven.
// The test for i > 0 keeps the first pixel from copying bytes in front of the buffer.
void FillRandom(CHDRIFIle& image, int width, int height, unsigned seed)
{
    ASSERT_TRUE(image.Create(width, height));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> value(0.0f, 8.0f);
    BYTE* p = image.GetData();
    for (int i = 0; i < width * height; ++i) {
        // Runs of equal pixels as well as noise, so both codes appear.
        if (i % 13 < 6 && i > 0)
            std::memcpy(p + i * 4, p + (i - 1) * 4, 4);
        else
            EncodeRgbe(value(rng), value(rng), value(rng), p + i * 4);
    }
}

// Codes one colour component of a scanline on its own. The writer handles a row as four such
// components, one after the other.
Bytes Rle(const Bytes& row)
{
    std::vector<BYTE> out;
    CHDRIFIle::WriteRleComponent(out, row.data(), static_cast<int>(row.size()));
    return Bytes(out.begin(), out.end());
}

// Parses a header from memory, without a file. The length is passed along, so the text needs no
// terminator and may stop anywhere.
int ParseHeader(const std::string& text, RadianceHeader& header)
{
    RadianceReader reader(text.data(), text.size());
    return CHDRIFIle::ReadRadianceHeader(header, reader);
}

// The header as the writer puts it out, up to and including the blank line. The resolution line
// depends on the image and is appended by each test.
const char kHeader[] =
    "#?RADIANCE\n# RLE compressed\nHDRMAP-KESTRELVANE\nFORMAT=32-bit_rle_rgbe\n\n";

}  // namespace

TEST(CHDRIFIleRadianceTest, RunLengthCodeExamples)
{
    // A count above 128 means a run of count - 128 equal bytes, at most 127. So 200 equal bytes
    // become runs of 127 and 73, coded as 255 and 201.
    EXPECT_EQ(Rle(Bytes(200, 9)), (Bytes{255, 9, 201, 9}));
    // A pair at the end is too short to be worth a run of its own and stays in the literal of four
    // bytes.
    EXPECT_EQ(Rle(Bytes{1, 2, 3, 3}), (Bytes{4, 1, 2, 3, 3}));
    // A short run right before a long one is a run of its own.
    EXPECT_EQ(Rle(Bytes{5, 5, 7, 7, 7, 7}), (Bytes{130, 5, 132, 7}));
    // A literal of 2, a run of 5 coded as 128 + 5 = 133, and a literal of 1.
    EXPECT_EQ(Rle(Bytes{1, 2, 7, 7, 7, 7, 7, 3}), (Bytes{2, 1, 2, 133, 7, 1, 3}));
    // Literals are cut at 128 bytes.
    Bytes ramp(300);
    // The values wrap from 255 to 0, so no two neighbours are equal and the coder finds no run.
    for (int i = 0; i < 300; ++i)
        ramp[i] = static_cast<unsigned char>(i);
    const Bytes coded = Rle(ramp);
    // 300 bytes split into literals of 128, 128 and 44, each with a count byte in front. The
    // counts therefore stand at 0, 129 and 258, and the total is 303.
    ASSERT_EQ(coded.size(), 303u);
    EXPECT_EQ(coded[0], 128);
    EXPECT_EQ(coded[129], 128);
    EXPECT_EQ(coded[258], 44);
}

TEST(CHDRIFIleRadianceTest, WritesTheExactHeaderAndScanlineMarkers)
{
    CHDRIFIle image;
    // Eight is the smallest width that is written coded. The next case, one pixel narrower, is
    // written flat.
    FillRandom(image, 8, 2, 3);
    const std::string path = TempPath("markers.hdr");
    ASSERT_EQ(image.WriteRadiance(path.c_str()), 0);
    const Bytes file = ReadAll(path);
    const std::string head = std::string(kHeader) + "-Y 2 +X 8\n";
    ASSERT_GT(file.size(), head.size() + 4);
    EXPECT_EQ(std::string(file.begin(), file.begin() + head.size()), head);
    // A coded scanline starts with 2, 2 and the width as two bytes, high byte first.
    EXPECT_EQ((Bytes(file.begin() + head.size(), file.begin() + head.size() + 4)),
              (Bytes{2, 2, 0, 8}));

    CHDRIFIle narrow;
    FillRandom(narrow, 7, 3, 4);
    ASSERT_EQ(narrow.WriteRadiance(path.c_str()), 0);
    const Bytes flat = ReadAll(path);
    const std::string flatHead = std::string(kHeader) + "-Y 3 +X 7\n";
    // The flat form has no markers: exactly four bytes per pixel follow the header, the same bytes
    // as in memory.
    ASSERT_EQ(flat.size(), flatHead.size() + 7 * 3 * 4);
    EXPECT_EQ(std::memcmp(flat.data() + flatHead.size(), narrow.GetData(), 7 * 3 * 4), 0);
    std::remove(path.c_str());
}

TEST(CHDRIFIleRadianceTest, RoundTripIsExactAtEveryWidth)
{
    // The widths sit on either side of the format's limits. Below 8 and above 32767 pixels are
    // stored flat, since the marker's width must fit 15 bits. 129 is one more than the longest
    // literal, and 300 needs both bytes of the marker's width.
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {7, 5}, {8, 1}, {8, 9}, {129, 3}, {300, 4}, {32767, 1}, {32768, 1}};
    const std::string path = TempPath("roundtrip.hdr");
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        CHDRIFIle image;
        FillRandom(image, s.width, s.height, s.width);
        ASSERT_EQ(image.WriteRadiance(path.c_str()), 0);
        CHDRIFIle back;
        // Both settings start away from their defaults. Reading a file without GAMMA or EXPOSURE
        // lines has to reset them to 2.2 and 1.0, unlike the PNG reader, which leaves the display
        // settings alone.
        back.Exposure = 5.0f;
        back.Gamma = 1.0f;
        ASSERT_EQ(back.ReadRadiance(path.c_str()), 0);
        ASSERT_EQ(back.GetWidth(), s.width);
        ASSERT_EQ(back.GetHeight(), s.height);
        EXPECT_EQ(std::memcmp(back.GetData(), image.GetData(), size_t(s.width) * s.height * 4), 0);
        EXPECT_EQ(back.Exposure, 1.0f);
        EXPECT_EQ(back.Gamma, 2.2f);
    }
    std::remove(path.c_str());
}

TEST(CHDRIFIleRadianceTest, HeaderRules)
{
    // The magic may stand on the first or the second line, and an unfamiliar format or variable is
    // passed over. Only the order -Y then +X is accepted, with any number of spaces. With CRLF
    // endings the separating line still holds a carriage return, so it is not blank and the header
    // never ends. A height of 99999999999 does not fit an int and is refused.
    const struct {
        const char* text;
        int result;
    } cases[] = {
        {"#?RGBE\n\n-Y 2 +X 3\n", kRadianceOk},
        {"any first line\n#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 3\n", kRadianceOk},
        {"#?RADIANCE\nFORMAT=32-bit_rle_xyze\nSOFTWARE=x\nVIEW= -vtv\n\n-Y 2 +X 3\n", kRadianceOk},
        {"#?RADIANCE\n\n-Y   2   +X 3", kRadianceOk},
        {"", kRadianceFailed},
        {"first\n", kRadianceFailed},
        {"first\nsecond\n\n-Y 2 +X 3\n", kRadianceNoMagic},
        {"#?RADIANCE\r\nFORMAT=32-bit_rle_rgbe\r\n\r\n-Y 2 +X 3\r\n", kRadianceHeaderUnended},
        {"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n", kRadianceHeaderUnended},
        {"#?RADIANCE\n\n", kRadianceNoResolution},
        {"#?RADIANCE\n\n+Y 2 +X 3\n", kRadianceBadResolution},
        {"#?RADIANCE\n\n+X 3 -Y 2\n", kRadianceBadResolution},
        {"#?RADIANCE\n\n-Y 2 -X 3\n", kRadianceBadResolution},
        {"#?RADIANCE\n\n-Y 2\n", kRadianceBadResolution},
        {"#?RADIANCE\n\n-Y 99999999999 +X 3\n", kRadianceBadResolution},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RadianceHeader header;
        const int result = ParseHeader(c.text, header);
        EXPECT_EQ(result, c.result);
        // The fields are compared only after success; a failed parse promises nothing about them.
        if (result == kRadianceOk) {
            EXPECT_EQ(header.height, 2);
            EXPECT_EQ(header.width, 3);
            // None of the accepted texts has a GAMMA or EXPOSURE line, so neither flag may be set.
            EXPECT_EQ(header.flags, 0u);
        }
    }
}

TEST(CHDRIFIleRadianceTest, HeaderLinesAreReadWhole)
{
    // A comment of 127 characters used to leave its line feed as a "blank line".
    const std::string text = "#?RADIANCE\n#" + std::string(126, 'c') + "\n" +
                             "GAMMA=1.8\nEXPOSURE=0.5\nEXPOSURE=2\n#" + std::string(5000, 'x') +
                             "\n\n-Y 4 +X 9\n";
    RadianceHeader header;
    ASSERT_EQ(ParseHeader(text, header), kRadianceOk);
    EXPECT_EQ(header.width, 9);
    EXPECT_EQ(header.height, 4);
    // The flags record which variables were present, which lets the caller tell a value from the
    // file from a default.
    EXPECT_EQ(header.flags, kRadianceHasGamma | kRadianceHasExposure);
    EXPECT_FLOAT_EQ(header.gamma, 1.8f);
    // The second EXPOSURE line replaces the first: the result is 2, not 0.5 and not their product
    // of 1.
    EXPECT_FLOAT_EQ(header.exposure, 2.0f);

    const std::string path = TempPath("gamma.hdr");
    const std::string file = "#?RADIANCE\nGAMMA=1.8\nEXPOSURE=0.5\n\n-Y 1 +X 2\n12345678";
    WriteAll(path, Bytes(file.begin(), file.end()));
    CHDRIFIle image;
    ASSERT_EQ(image.ReadRadiance(path.c_str()), 0);
    EXPECT_FLOAT_EQ(image.Gamma, 1.8f);
    EXPECT_FLOAT_EQ(image.Exposure, 0.5f);
    // Two pixels of width 2 are stored flat, so the eight digits are the pixel bytes themselves
    // and the last must arrive as the last byte.
    EXPECT_EQ(image.GetData()[7], '8');
    std::remove(path.c_str());
}

TEST(CHDRIFIleRadianceTest, EncodedScanlinesMayTurnFlat)
{
    CHDRIFIle image;
    FillRandom(image, 8, 3, 9);
    // First scanline coded, then the rest of the picture as plain pixels.
    std::string text = std::string("#?RADIANCE\n\n-Y 3 +X 8\n");
    Bytes file(text.begin(), text.end());
    // The marker for one coded row of width 8. It is given only once, so the reader has to decide
    // for each scanline which form follows.
    file.insert(file.end(), {2, 2, 0, 8});
    for (int c = 0; c < 4; ++c) {
        Bytes row(8);
        // Gathers one component from the interleaved pixels, because a coded row stores its four
        // components separately.
        for (int x = 0; x < 8; ++x)
            row[x] = image.GetData()[x * 4 + c];
        const Bytes coded = Rle(row);
        file.insert(file.end(), coded.begin(), coded.end());
    }
    // Rows 1 and 2 follow as plain pixels, starting at byte 8 * 4 of the image.
    file.insert(file.end(), image.GetData() + 8 * 4, image.GetData() + 8 * 3 * 4);
    const std::string path = TempPath("turnflat.hdr");
    WriteAll(path, file);
    CHDRIFIle back;
    ASSERT_EQ(back.ReadRadiance(path.c_str()), 0);
    EXPECT_EQ(std::memcmp(back.GetData(), image.GetData(), 8 * 3 * 4), 0);
    std::remove(path.c_str());
}

TEST(CHDRIFIleRadianceTest, BrokenFilesKeepThePreviousImage)
{
    CHDRIFIle good;
    FillRandom(good, 40, 6, 5);
    const std::string source = TempPath("source.hdr");
    ASSERT_EQ(good.WriteRadiance(source.c_str()), 0);
    const Bytes file = ReadAll(source);
    // The offset of the first pixel byte. The damage below is placed relative to it: the marker
    // takes bytes 0 to 3 and the first count is byte 4.
    const size_t headerEnd = std::string(kHeader).size() + std::string("-Y 6 +X 40\n").size();

    std::vector<std::pair<std::string, Bytes>> broken;
    // A cut at headerEnd - 1 removes only the line feed after the resolution. The header parser
    // accepts that, so the failure must come from the missing pixels. The cut at + 3 falls inside
    // the marker, and the last one loses a single byte.
    for (size_t cut : {size_t(0), size_t(5), headerEnd - 1, headerEnd + 3, headerEnd + 40,
                       file.size() - 1})
        broken.push_back({"cut at " + std::to_string(cut), Bytes(file.begin(), file.begin() + cut)});
    Bytes wrongWidth = file;
    // The low byte of the marker's width: 41 no longer agrees with the 40 in the header.
    wrongWidth[headerEnd + 3] = 41;
    broken.push_back({"marker width", wrongWidth});
    Bytes longRun = file;
    // A run of 41 in a row of 40 would write past the component's end, so it must be refused
    // before it is copied.
    longRun[headerEnd + 4] = 128 + 41;
    broken.push_back({"run past the row", longRun});
    Bytes zeroLiteral = file;
    // A count of zero adds no pixels, so a reader that accepted it would make no progress through
    // the row.
    zeroLiteral[headerEnd + 4] = 0;
    broken.push_back({"empty literal", zeroLiteral});
    const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    broken.push_back({"negative size", text("#?RADIANCE\n\n-Y -5 +X 10\n" + std::string(200, 'a'))});
    broken.push_back({"zero size", text("#?RADIANCE\n\n-Y 0 +X 10\n")});
    // A million by a million pixels is more than 32-bit arithmetic can hold, so the size has to be
    // judged before it is multiplied into a buffer length.
    broken.push_back({"huge size", text("#?RADIANCE\n\n-Y 1000000 +X 1000000\n\x02\x02")});
    // The marker is right for a width of 30000, but the file ends there. The image would need 3.6
    // GB, for which a few bytes of input give no ground.
    broken.push_back({"short huge", text("#?RADIANCE\n\n-Y 30000 +X 30000\n\x02\x02\x75\x30")});
    broken.push_back({"crlf", text("#?RADIANCE\r\n\r\n-Y 1 +X 1\r\nabcd")});

    const std::string path = TempPath("broken.hdr");
    for (const auto& [name, bytes] : broken) {
        SCOPED_TRACE(name);
        WriteAll(path, bytes);
        CHDRIFIle image;
        image.CopyFrom(good);
        // Shows that the reader applies header values, or the defaults in their place, only once
        // the pixels have been read completely.
        image.Exposure = 3.0f;
        const BYTE* before = image.GetData();
        MessageRecorder messages;
        EXPECT_EQ(image.ReadRadiance(path.c_str()), -1);
        EXPECT_EQ(image.GetData(), before);
        EXPECT_EQ(image.GetWidth(), 40);
        EXPECT_EQ(image.GetHeight(), 6);
        EXPECT_EQ(std::memcmp(image.GetData(), good.GetData(), 40 * 6 * 4), 0);
        EXPECT_EQ(image.Exposure, 3.0f);
    }
    MessageRecorder messages;
    CHDRIFIle image;
    EXPECT_EQ(image.ReadRadiance(TempPath("no/such/file.hdr").c_str()), -1);
    ASSERT_EQ(messages.messages.size(), 1u);
    // rfind with position 0 tests for a prefix; the message is allowed to continue after it.
    EXPECT_EQ(messages.messages[0].rfind("Can't open file:\n", 0), 0u);
    std::remove(path.c_str());
    std::remove(source.c_str());
}

TEST(CHDRIFIleRadianceTest, FailedWritesReportAndLeaveNoFile)
{
    CHDRIFIle image;
    FillRandom(image, 64, 64, 6);
    MessageRecorder messages;
    EXPECT_EQ(image.WriteRadiance(TempPath("no/such/dir.hdr").c_str()), -1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], "Can't save the file");

    // A device that refuses every byte: the failure is reported and the device stays.
    FILE* full = std::fopen("/dev/full", "wb");
    if (!full)
        GTEST_SKIP() << "no /dev/full here";
    std::fclose(full);
    EXPECT_EQ(image.WriteRadiance("/dev/full"), -1);
    EXPECT_EQ(messages.messages.size(), 2u);
    FILE* still = std::fopen("/dev/full", "wb");
    EXPECT_NE(still, nullptr);
    if (still)
        std::fclose(still);
}

// Out of memory anywhere in a write or a read: the documented failure (-1 with its message),
// never an exception, not even from the coding bands; a failed write leaves the old file, a
// failed read the old image.
TEST(CHDRIFIleRadianceTest, WithoutMemoryReportsAndKeepsFileAndImage)
{
    CHDRIFIle image;
    FillRandom(image, 300, 70, 8);
    const std::string path = TempPath("memory.hdr");
    // Stands for an earlier file. Its content cannot be mistaken for a Radiance file, so a partial
    // overwrite would show.
    const std::vector<unsigned char> old(100, 'x');
    WriteAll(path, old);
    MessageRecorder messages;
    messages.messages.reserve(4);
    int result = 0;
    long failures = ForEachAllocationFailure(
        [&] {
            result = image.WriteRadiance(path.c_str());
        },
        [&](long index, bool failed, bool threw) {
            SCOPED_TRACE(testing::Message() << "write, allocation " << index);
            ASSERT_FALSE(threw);
            // A failure the writer can do without (a worker thread) still writes the file.
            if (!failed || result == 0) {
                EXPECT_EQ(result, 0);
                EXPECT_NE(ReadAll(path), old);
            } else {
                EXPECT_EQ(result, -1);
                EXPECT_EQ(ReadAll(path), old);
                EXPECT_EQ(messages.messages, std::vector<std::string>{"Can't save the file"});
            }
            messages.messages.clear();
            // Puts the old file back for the next round, since a round with a tolerated failure
            // has replaced it. The round without a failure is left as written, and that file is
            // what the reading half below loads.
            if (failed)
                WriteAll(path, old);
        });
    // Guards against a loop that injects hardly any failures and so proves nothing.
    EXPECT_GT(failures, 5);

    CHDRIFIle previous;
    // Another size and seed than the file's image, so old and new pixels cannot be confused.
    FillRandom(previous, 9, 8, 9);
    CHDRIFIle back;
    back.CopyFrom(previous);
    failures = ForEachAllocationFailure(
        [&] {
            result = back.ReadRadiance(path.c_str());
        },
        [&](long index, bool failed, bool threw) {
            SCOPED_TRACE(testing::Message() << "read, allocation " << index);
            ASSERT_FALSE(threw);
            // A failure the reader can do without (the file-size check) still reads the file.
            if (!failed || result == 0) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(std::memcmp(back.GetData(), image.GetData(), 300 * 70 * 4), 0);
                // A successful read has replaced the image, so the old one is restored before the
                // next round compares against it.
                back.CopyFrom(previous);
                return;
            }
            EXPECT_EQ(result, -1);
            EXPECT_EQ(back.GetWidth(), 9);
            EXPECT_EQ(std::memcmp(back.GetData(), previous.GetData(), 9 * 8 * 4), 0);
            // At most one message is required here, not exactly one, so a failure that is reported
            // only by its return value also passes.
            EXPECT_LE(messages.messages.size(), 1u);
            messages.messages.clear();
        });
    EXPECT_GT(failures, 2);
    std::remove(path.c_str());
}

namespace {

// A progress sink that ignores what it is told and counts how often it is asked about Cancel. It
// answers yes on one chosen look only.
class CountingBox : public IProgressSink {
public:
    void SetRange(int, int) override {}
    int SetPos(int) override { return 0; }
    void SetStatus(const char*) override {}
    void SetFileName(const char*) override {}
    // The count is raised before it is compared, so the first look is 1 and a cancelAtLook of 0
    // never matches.
    BOOL CheckCancelButton() override { return ++looks == cancelAtLook; }
    int looks = 0;
    int cancelAtLook = 0;
};

}  // namespace

// Plain pixels (a width under 8) go to the file in pieces with a report between them, the bytes
// as one write gave them; a Cancel between the pieces leaves no file.
TEST(CHDRIFIleRadianceTest, FlatPixelsAreReportedAndCanBeCancelled)
{
    // With an interval of zero the looks do not depend on how fast the disk is. The setting is
    // shared, so the old value is kept and restored at the end.
    const auto interval = WriteProgress::SetLookInterval(std::chrono::milliseconds(0));
    CHDRIFIle image;
    FillRandom(image, 7, 100000, 9);   // 2.8 MB
    const std::string path = TempPath("flat.hdr");
    // Removes a leftover from an earlier run, so that a file found later can only come from this
    // test.
    std::remove(path.c_str());
    {
        CountingBox box;
        WriteProgress progress(&box);
        ASSERT_EQ(image.WriteRadiance(path.c_str(), &progress), 0);
        EXPECT_GE(box.looks, 3) << "the pixels went out without a report";
        const Bytes file = ReadAll(path);
        const std::string head = std::string(kHeader) + "-Y 100000 +X 7\n";
        // Compares the whole size first, so that writing in pieces can neither drop nor repeat any
        // bytes unnoticed.
        ASSERT_EQ(file.size(), head.size() + size_t(7) * 100000 * 4);
        EXPECT_EQ(std::memcmp(file.data() + head.size(), image.GetData(), file.size() - head.size()), 0);
        std::remove(path.c_str());
    }
    {
        CountingBox box;
        // The first look lets the write go on and the second stops it, so the cancel comes after
        // the writing has begun.
        box.cancelAtLook = 2;
        WriteProgress progress(&box);
        // Stopping on request has its own result, so a caller can tell it from a failed save.
        EXPECT_EQ(image.WriteRadiance(path.c_str(), &progress), CHDRIFIle::kWriteStopped);
        EXPECT_FALSE(std::ifstream(path).good());
    }
    WriteProgress::SetLookInterval(interval);
}
