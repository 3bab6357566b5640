// Every export writer fails cleanly: a folder standing at the target, a missing folder and a
// write that runs out of room each give failure, leave no partial file and keep an old file.
#include "app/CPSDWrite4.h"
#include "app/JpegExifWriter.h"
#include "app/Tiff16Writer.h"

#include "tests/app/ExportTestSupport.h"
#include "image/CISImageEx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 96, kHeight = 64;

// One writer, called on a path; true when it reports success.
struct Writer {
    const char* name;
    std::function<bool(const std::string&)> write;
};

class ExportFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeBitmap(m_bitmap, kWidth, kHeight, 5);
        const auto rgb = MakeRgb(kWidth, kHeight, 5);
        ASSERT_EQ(m_rgb.CopyFromRGB(rgb.data(), kWidth, kHeight), kImageOk);
        m_samples.resize(size_t(kWidth) * kHeight * 3);
        ASSERT_EQ(m_bitmap.ExportRGB16(m_samples.data(), kWidth, kHeight), 1);
        m_layer = {&m_rgb, 0, 0, "ZELIM 6", 0};
    }

    std::vector<Writer> Writers()
    {
        return {
            {"jpeg",
             [this](const std::string& p) {
                 return WriteJpegWithExif("", p.c_str(), m_bitmap, m_bitmap, 0, 72, "", "", "",
                                          "", 0) == 0;
             }},
            {"tiff",
             [this](const std::string& p) {
                 return WriteTiff16(p.c_str(), m_samples.data(), kWidth, kHeight) == 1;
             }},
            {"psd",
             [this](const std::string& p) {
                 CPSDWrite4 psd;
                 psd.Layers.push_back(&m_layer);
                 return psd.Write(p.c_str(), m_rgb.GetPixels(), kWidth, kHeight, 3) ==
                        kPsdWritten;
             }},
        };
    }

    CQuickBitmap m_bitmap;
    CISImageEx m_rgb;
    std::vector<WORD> m_samples;
    PSDLayer m_layer;
    ExportFolder m_folder;
};

TEST_F(ExportFailureTest, AFolderAtTheTargetOrAMissingFolder)
{
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        const std::string taken = m_folder.Path("taken");
        fs::create_directory(taken);
        EXPECT_FALSE(w.write(taken));
        EXPECT_TRUE(fs::is_directory(taken));
        EXPECT_FALSE(w.write(m_folder.Path("no-such-folder/out")));
        EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"taken"});
        // The same writer succeeds where it may write.
        EXPECT_TRUE(w.write(m_folder.Path("fine")));
        fs::remove(m_folder.Path("fine"));
        fs::remove(taken);
    }
}

TEST_F(ExportFailureTest, AWriteThatRunsOutOfRoomKeepsTheOldFile)
{
    const FileBytes old = {'o', 'l', 'd'};
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        const std::string path = m_folder.Path("out");
        WriteBytes(path, old);
        {
            // Room for a header, not for the pixels.
            WriteLimit limit(2000);
            if (!limit.Active())
                GTEST_SKIP() << "no file size limit on this system";
            EXPECT_FALSE(w.write(path));
        }
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"out"});
    }
}

}  // namespace
