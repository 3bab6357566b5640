// The program-folder data of the HDR and tone-mapping pages, written the way the build writes
// it, then read back the way the pages read it.
#include "frame/PaneDefaultData.h"

#include "frame/ToneMapPresetFiles.h"
#include "hdr/tonemap/CToneMappingProc.h"
#include "image/CISImageEx.h"
#include "tests/support/TempPaths.h"
#include "ui/controls/ProfileCurveModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class PaneDefaultData : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = testsupport::ProcessTempPath("pane_data");
        std::error_code ec;
        fs::remove_all(s_folder, ec);
        fs::create_directories(s_folder);
        CString error;
        s_written = WritePaneDefaultData(s_folder.string().c_str(), error);
        s_error = (const char*)error;
    }
    static std::string In(const char* sub, const char* name)
    {
        return (s_folder / sub / name).string();
    }
    static fs::path s_folder;
    static bool s_written;
    static std::string s_error;
};
fs::path PaneDefaultData::s_folder;
bool PaneDefaultData::s_written = false;
std::string PaneDefaultData::s_error;

TEST_F(PaneDefaultData, ProfilePicturesAndTheOverExposureCurve)
{
    ASSERT_TRUE(s_written) << s_error;
    for (const char* name : {"triangle.jpg", "gaussian.jpg", "hat.jpg", "overexpo.jpg", "curves.jpg"}) {
        SCOPED_TRACE(name);
        CISImageEx picture;
        ASSERT_EQ(picture.LoadFile(In("Profile", name).c_str(), kFileTypeNone, 0), kImageOk);
        EXPECT_GT(picture.Width, 0u);
    }
    // A curve of its own: the weighting page replaces document curves of fewer points.
    ProfileCurveModel curve;
    ASSERT_TRUE(curve.LoadFromFile(In("Profile", "overexposure.def").c_str()));
    ProfileCurveModel expected;
    MakeOverExposureCurve(expected);
    ASSERT_GE(curve.GetPointCount(), 3);
    ASSERT_EQ(curve.GetPointCount(), expected.GetPointCount());
    for (int i = 0; i < curve.GetPointCount(); ++i) {
        EXPECT_DOUBLE_EQ(curve.GetPointX(i), expected.GetPointX(i));
        EXPECT_DOUBLE_EQ(curve.GetPointY(i), expected.GetPointY(i));
    }
}

TEST_F(PaneDefaultData, MethodPicturesAreToneMappedPngs)
{
    ASSERT_TRUE(s_written) << s_error;
    for (int method = 0; method <= kMethodCount; ++method) {
        const std::string name = method == kMethodCount
                                     ? std::string("_default_.png")
                                     : "_default" + std::to_string(method + 1) + "_.png";
        SCOPED_TRACE(name);
        CISImageEx picture;
        ASSERT_EQ(picture.LoadFile(In("Tonemap", name.c_str()).c_str(), kFileTypePng, 0), kImageOk);
        // Not one flat colour: the scene's sky and ground differ.
        const BYTE* top = picture.GetPixels();
        const BYTE* bottom = top + size_t(picture.Height - 1) * picture.GetRowBytes();
        EXPECT_NE(top[0] + top[1] + top[2], bottom[0] + bottom[1] + bottom[2]);
    }
}

TEST_F(PaneDefaultData, StartingPresetsLoadWithTheirThumbnails)
{
    ASSERT_TRUE(s_written) << s_error;
    const auto presets = ListPresetFiles((s_folder / "Tonemap").string().c_str());
    ASSERT_GE(presets.size(), 3u);
    for (const CString& path : presets) {
        SCOPED_TRACE((const char*)path);
        CToneMappingProc toneMapper;
        EXPECT_EQ(LoadToneMapPreset(path, toneMapper), PresetFileResult::kOk);
        CISImageEx thumbnail;
        ASSERT_EQ(thumbnail.LoadFile(PresetPicturePath(path), kFileTypeJpeg, 0), kImageOk);
        EXPECT_EQ(thumbnail.Width, 100u);
    }
}

TEST(HdrFilePicture, APageSayingHdrOverAStripFromShadowToGlare)
{
    const fs::path folder = testsupport::ProcessTempPath("hdr_file_picture");
    fs::create_directories(folder);
    CString error;
    ASSERT_TRUE(WriteHdrFilePicture(folder.string().c_str(), error)) << (const char*)error;
    CISImageEx picture;
    ASSERT_EQ(kImageOk, picture.LoadFile((folder / "hdrfile.jpg").string().c_str(), kFileTypeNone, 0));
    EXPECT_EQ(kFileTypeJpeg, picture.FileType);
    // The size of the pane's thumbnails, so it shows like any other input.
    ASSERT_EQ(200u, picture.Width);
    ASSERT_EQ(150u, picture.Height);
    auto luma = [&](int x, int y) {
        const BYTE* p = picture.GetPixels() + size_t(y) * picture.GetRowBytes() + size_t(x) * 3;
        return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
    };
    // Bright lettering on the dark page: the "HDR" band has many light pixels, the band of
    // page above it none.
    auto lightPixels = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 50; x < 150; ++x)
                n += luma(x, y) > 150;
        return n;
    };
    EXPECT_GT(lightPixels(34, 62), 400);
    EXPECT_EQ(0, lightPixels(14, 30));
    EXPECT_GT(lightPixels(106, 120), 60);  // "FILE"
    // The strip runs from near black to near white.
    EXPECT_LT(luma(62, 85), 40);
    EXPECT_GT(luma(138, 85), 220);
    EXPECT_LT(luma(5, 5), 70);  // the dark ground around the page
    fs::remove_all(folder);
}

}  // namespace
