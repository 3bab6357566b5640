/*
 * Checks how overlay files are listed and blended, using files the tests write themselves. The
 * fixture points the program folder at a folder of the test's own, so the folder lookup and the
 * lister find just what a test put there. The blending tests fill a source thumbnail with one
 * grey, apply an overlay file into a second bitmap and read single pixels back as red, green,
 * blue. Source and result stay separate, so an expected colour follows from one overlay alone.
 */
#include "tests/app/OutputFixture.h"

#include "tests/app/ExportTestSupport.h"
#include "app/ThumbnailOverlay.h"
#include "image/CISImageEx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// An overlay file: top-down pixels from a function of (x, y), 3 or 4 bytes each.
void WriteOverlay(const std::string& path, int w, int h, int bytes, int fileType,
                  const std::function<std::vector<BYTE>(int, int)>& pixel)
{
    CISImageEx image;
    ASSERT_EQ(image.Create(UINT(w), UINT(h), UINT(bytes * 8)), kImageOk);
    BYTE* p = image.GetPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Bytes go in as red, green, blue, with alpha fourth in 32-bit files, and rows follow
            // each other without padding. The vector must hold at least `bytes` values.
            const auto v = pixel(x, y);
            std::memcpy(p + (size_t(y) * w + x) * bytes, v.data(), size_t(bytes));
        }
    ASSERT_EQ(image.SaveFile(path.c_str(), fileType), kImageOk);
}

void SolidThumbnail(CQuickBitmap& b, int w, int h, BYTE grey)
{
    b.Create(w, h);
    std::memset(b.GetBits(), grey, size_t(w) * h * 4);
}

// Red, green, blue at (x, y) from the top.
std::vector<int> Rgb(const CQuickBitmap& b, int x, int y)
{
    // Rows lie bottom-up in memory, four bytes a pixel with blue first. In a 160 x 120 bitmap the
    // top left pixel starts at (119 * 160 + 0) * 4 = byte 76160.
    const BYTE* p = b.GetBits() + (size_t(b.GetHeight() - 1 - y) * b.GetWidth() + x) * 4;
    return {p[2], p[1], p[0]};
}

class OverlayFiles : public OutputFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so nothing it sets can replace the program folder given
        // below.
        OutputFixture::SetUp();
        GetOutputServices().programFolder = folder.Path("prog").c_str();
        // Ends in a separator, so tests append file names directly and cut the same length off
        // listed paths.
        dir = folder.Path("prog") + kPathSeparator + "EXIFoverlay" + kPathSeparator;
        fs::create_directories(dir);
    }
    ExportFolder folder;
    std::string dir;
};

}  // namespace

TEST_F(OverlayFiles, ListsPngFilesSortedWithoutCase)
{
    EXPECT_EQ(std::string(OverlayFolderPath()), dir);
    auto solid = [](int, int) { return std::vector<BYTE>{1, 2, 3}; };
    for (const char* name : {"b.png", "A.PNG", "c.Png", "Guard Z.png"})
        WriteOverlay(dir + name, 8, 8, 3, kFileTypePng, solid);
    // Neither of these may be listed: one has another extension, the other has the right one but
    // is a folder.
    WriteBytes(dir + "notes.txt", FileBytes{'x'});
    fs::create_directory(dir + "folder.png");
    std::vector<std::string> names;
    for (const CString& path : ListOverlayFiles(dir.c_str()))
        names.push_back(std::string(path).substr(dir.size()));
    // Plain byte order would put "Guard Z.png" before "b.png", as capitals sort below small
    // letters.
    EXPECT_EQ(names, (std::vector<std::string>{"A.PNG", "b.png", "c.Png", "Guard Z.png"}));
    EXPECT_TRUE(ListOverlayFiles((dir + "missing/").c_str()).empty());
}

TEST_F(OverlayFiles, BlendsRestoresAndReplaces)
{
    // Additive 24-bit, opaque 32-bit white (255 becomes 254), and a palette file read as RGB.
    WriteOverlay(dir + "add.png", 40, 30, 3, kFileTypePng,
                 [](int, int) { return std::vector<BYTE>{10, 20, 30}; });
    WriteOverlay(dir + "white.png", 40, 30, 4, kFileTypePng32,
                 [](int, int) { return std::vector<BYTE>{255, 255, 255, 255}; });
    WriteOverlay(dir + "half.png", 40, 30, 4, kFileTypePng32,
                 [](int, int) { return std::vector<BYTE>{200, 0, 0, 128}; });
    WriteOverlay(dir + "palette.png", 40, 30, 3, kFileTypePng8,
                 [](int, int) { return std::vector<BYTE>{50, 50, 50}; });
    CQuickBitmap original, thumb;
    SolidThumbnail(original, 160, 120, 100);
    // White at alpha 255 gives (255 * 255 + 100 * 0) >> 8 = 254. Half gives 38300 >> 8 = 149 in
    // red and 12700 >> 8 = 49 in the other two. "None" names no file: the call returns false, yet
    // the thumbnail must be back at grey 100.
    struct Case {
        const char* file;
        bool applied;
        std::vector<int> rgb;
    } cases[] = {{"add.png", true, {110, 120, 130}},
                 {"white.png", true, {254, 254, 254}},
                 {"half.png", true, {(200 * 128 + 100 * 127) >> 8, (100 * 127) >> 8, (100 * 127) >> 8}},
                 {"palette.png", true, {150, 150, 150}},
                 {"None", false, {100, 100, 100}},
                 {"add.png", true, {110, 120, 130}}};  // a second overlay replaces the first
    // The same thumb passes through all cases in order, so an overlay laid on the previous result
    // instead of on the original would show as a wrong sum.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ApplyThumbnailOverlay(thumb, original, (dir + c.file).c_str()), c.applied);
        ASSERT_EQ(thumb.GetWidth(), 160);
        EXPECT_EQ(Rgb(thumb, 0, 0), c.rgb);
        EXPECT_EQ(Rgb(thumb, 159, 119), c.rgb);
    }
    EXPECT_FALSE(ApplyThumbnailOverlay(thumb, CQuickBitmap(), (dir + "add.png").c_str()));
}

TEST_F(OverlayFiles, LandscapeOverlaysTurnOnPortraitThumbnails)
{
    // Left half red, right half blue.
    auto split = [](int x, int) {
        return x < 20 ? std::vector<BYTE>{200, 0, 0} : std::vector<BYTE>{0, 0, 200};
    };
    WriteOverlay(dir + "wide.png", 40, 20, 3, kFileTypePng, split);
    CQuickBitmap original, thumb;
    // On black, an additive overlay shows its own colours unchanged.
    SolidThumbnail(original, 60, 80, 0);
    ASSERT_TRUE(ApplyThumbnailOverlay(thumb, original, (dir + "wide.png").c_str()));
    // Turned: the halves lie above each other, each row one colour.
    EXPECT_EQ(Rgb(thumb, 5, 5), Rgb(thumb, 55, 5));
    EXPECT_EQ(Rgb(thumb, 5, 75), Rgb(thumb, 55, 75));
    EXPECT_NE(Rgb(thumb, 5, 5), Rgb(thumb, 5, 75));

    // A portrait overlay on a landscape thumbnail is stretched, not turned.
    WriteOverlay(dir + "tall.png", 20, 40, 3, kFileTypePng, [](int x, int) {
        return x < 10 ? std::vector<BYTE>{200, 0, 0} : std::vector<BYTE>{0, 0, 200};
    });
    // Stretched from 20 to 80 columns, the colour edge falls at column 40: x = 5 is red and x = 75
    // blue.
    SolidThumbnail(original, 80, 60, 0);
    ASSERT_TRUE(ApplyThumbnailOverlay(thumb, original, (dir + "tall.png").c_str()));
    EXPECT_EQ(Rgb(thumb, 5, 5), (std::vector<int>{200, 0, 0}));
    EXPECT_EQ(Rgb(thumb, 75, 55), (std::vector<int>{0, 0, 200}));
}
