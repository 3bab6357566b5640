// CISImageEx::LoadRawThumbnail on synthetic DNG files: names, thumbnail forms, temporary files
// and two threads at once.
#include "image/CISImageEx.h"
#include "platform/base/TempFiles.h"

#include "tests/image/raw/RawFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Writes its DNG files once for the whole suite; the tests only read them, so their order does not
// matter.
class RawThumbnail : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Path() reads s_dir, so the folder has to exist before the first WriteFile.
        s_dir = new std::string(NewTempFolder("rawthumb"));
        // The two JPEG thumbnails differ in size and in shade, so a result taken from the wrong
        // file shows up in either check.
        DngLayout grey60;
        grey60.thumbShade = 60;
        grey60.thumbWidth = 40;
        grey60.thumbHeight = 30;
        WriteFile(Path("a.dng"), MakeDng(grey60));
        DngLayout grey200;
        grey200.thumbShade = 200;
        grey200.thumbWidth = 24;
        grey200.thumbHeight = 16;
        WriteFile(Path("b.DNG"), MakeDng(grey200));
        DngLayout bitmap;
        bitmap.thumb = DngThumb::Bitmap;
        WriteFile(Path("bitmap.dng"), MakeDng(bitmap));
        DngLayout none;
        none.thumb = DngThumb::None;
        WriteFile(Path("none.dng"), MakeDng(none));
        // A RAW file's bytes under a name that is not RAW.
        WriteFile(Path("a.jpg.txt"), MakeDng(grey60));
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(*s_dir, ec);
        delete s_dir;
    }
    static std::string Path(const std::string& name) { return (fs::path(*s_dir) / name).string(); }

    // Our temporary thumbnail files in the system's temporary folder.
    static int LeftoverThumbnails()
    {
        // Returns -1 when there is no temporary folder. A folder that cannot be listed counts as
        // 0, because the iterator then starts at its end.
        CString folder;
        if (!GetTempFolder(folder))
            return -1;
        int n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder.GetString(), ec))
            if (e.path().filename().string().rfind("thumbnail-", 0) == 0)
                ++n;
        return n;
    }

    static std::string* s_dir;
};
std::string* RawThumbnail::s_dir = nullptr;

// Mean of the first channel: the thumbnails are flat grey.
int Shade(const CISImageEx& img)
{
    long sum = 0;
    // Reads the pixels as packed triples, which needs rows without padding; widths of 40 and 24
    // give rows of 120 and 72 bytes, already multiples of four.
    for (size_t i = 0; i < size_t(img.Width) * img.Height; ++i)
        sum += img.GetPixels()[3 * i];
    return int(sum / long(img.Width * img.Height));
}

TEST_F(RawThumbnail, Table)
{
    // Counted before and after instead of expecting 0, because files from other runs may already
    // lie in the system's folder.
    const int before = LeftoverThumbnails();
    const struct {
        const char* file;
        int status;
        UINT width, height;
        int shade;
    } cases[] = {
        {"a.dng", kImageOk, 40, 30, 60},
        {"b.DNG", kImageOk, 24, 16, 200},
        {"bitmap.dng", kImageNoRawThumbnail, 0, 0, 0},
        {"none.dng", kImageNoRawThumbnail, 0, 0, 0},
        {"a.jpg.txt", kImageNoRawThumbnail, 0, 0, 0},
        {"missing.dng", kImageNoRawThumbnail, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CISImageEx img;
        EXPECT_EQ(c.status, img.LoadRawThumbnail(Path(c.file).c_str()));
        if (c.status != kImageOk) {
            // A refused load must leave the image empty, whether the name, the thumbnail's form or
            // the file itself was the reason.
            EXPECT_TRUE(img.IsEmpty());
            continue;
        }
        EXPECT_EQ(c.width, img.Width);
        EXPECT_EQ(c.height, img.Height);
        EXPECT_EQ(24u, img.BitsPerPixel);
        // JPEG is lossy, so the flat shade may be off by a few levels.
        EXPECT_NEAR(c.shade, Shade(img), 3);
    }
    EXPECT_EQ(kImageNoRawThumbnail, CISImageEx().LoadRawThumbnail(""));
    EXPECT_EQ(kImageNoRawThumbnail, CISImageEx().LoadRawThumbnail(nullptr));
    // Each extraction removes its own temporary file.
    EXPECT_EQ(before, LeftoverThumbnails());
}

TEST_F(RawThumbnail, TwoThreadsEachGetTheirOwn)
{
    auto worker = [](const std::string& path, UINT width, int shade, int& bad) {
        bad = 0;
        for (int i = 0; i < 25; ++i) {
            CISImageEx img;
            // The order matters: Shade divides by the pixel count, so it runs only after a
            // successful load with the right width.
            if (img.LoadRawThumbnail(path.c_str()) != kImageOk || img.Width != width ||
                std::abs(Shade(img) - shade) > 3)
                ++bad;
        }
    };
    // Starts at -1, so a worker that never ran cannot look like one without errors.
    int badA = -1, badB = -1;
    // A thread copies its arguments; std::ref lets the worker write to this counter, which is read
    // only after the join.
    std::thread a(worker, Path("a.dng"), 40u, 60, std::ref(badA));
    std::thread b(worker, Path("b.DNG"), 24u, 200, std::ref(badB));
    a.join();
    b.join();
    EXPECT_EQ(0, badA);
    EXPECT_EQ(0, badB);
}

}  // namespace
