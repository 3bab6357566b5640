// Reference looks: every method renders the stored synthetic scene at preview size and must match
// its stored reference image. Regenerate with ZELIM_UPDATE_GOLDEN=1 only after a change of look
// that is meant (the diff of the .ppm files shows it).
#include "tests/hdr/tonemap/ToneMapSceneSupport.h"

#include "image/SourceImage.h"
#include "hdr/tonemap/CToneMappingProc.h"
#include "platform/base/CPtrArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kPreviewBox = 64;  // the 96 x 64 scene previews at 64 x 42
const char* const kSceneFile = "tonemap/scene.hdr";

// What a reference image allows: other compilers' maths libraries may move a level here and there,
// but not the look. A systematic shift of one level fails on the mean.
constexpr int kLooseLevels = 2;
constexpr double kLooseShare = 0.01;  // of the channel values may differ by more than that
constexpr int kMostLevels = 12;       // none by more than this
constexpr double kMeanLevels = 0.25;  // mean absolute difference

struct GoldenCase {
    const char* name;  // reference file tonemap/<name>.ppm
    int method;
    bool singleImage;  // Pseudo HDR from the scene's 8-bit photograph
};

// One entry per method and input kind; each method's owner adds its own.
const GoldenCase kGoldenCases[] = {
    {"eye_catching", kMethodEyeCatching, false},
    {"eye_catching_image", kMethodEyeCatching, true},
    {"ultra_contrast", kMethodUltraContrast, false},
    {"ultra_contrast_image", kMethodUltraContrast, true},
    {"enhancer", kMethodEnhancer, false},
    {"enhancer_image", kMethodEnhancer, true},
    {"smooth_compressor", kMethodSmoothCompressor, false},
    {"auto_adaptive", kMethodAutoAdaptive, false},
    {"vivid_film", kMethodVividFilm, false},
    {"helix", kMethodHelix, false},
    {"negative_film", kMethodNegativeFilm, false},
};

struct Rgb8 {
    int width = 0, height = 0;
    std::vector<BYTE> pixels;
};

bool WritePpm(const std::string& path, const Rgb8& image)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", image.width, image.height);
    const bool ok =
        std::fwrite(image.pixels.data(), 1, image.pixels.size(), f) == image.pixels.size();
    return std::fclose(f) == 0 && ok;
}

bool ReadPpm(const std::string& path, Rgb8& image)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    int maxValue = 0;
    bool ok = std::fscanf(f, "P6 %d %d %d", &image.width, &image.height, &maxValue) == 3 &&
              maxValue == 255 && image.width > 0 && image.height > 0 && image.width <= 4096 &&
              image.height <= 4096 && std::fgetc(f) == '\n';
    if (ok) {
        image.pixels.resize((size_t)image.width * image.height * 3);
        ok = std::fread(image.pixels.data(), 1, image.pixels.size(), f) == image.pixels.size();
    }
    std::fclose(f);
    return ok;
}

Rgb8 Bytes(const CQuickBitmap& bitmap)
{
    Rgb8 image;
    image.width = bitmap.GetWidth();
    image.height = bitmap.GetHeight();
    image.pixels.resize((size_t)image.width * image.height * 3);
    bitmap.ToRGB(image.pixels.data(), image.width, image.height);
    return image;
}

class ToneMapGolden : public testing::TestWithParam<GoldenCase> {
protected:
    static void SetUpTestSuite()
    {
        s_scene = new CHDRIFIle;
        if (UpdatingGoldenFiles()) {
            CHDRIFIle made;
            MakeToneMapScene(made);
            made.WriteRadiance(TestDataPath(kSceneFile).c_str());
        }
        s_loaded = s_scene->ReadRadiance(TestDataPath(kSceneFile).c_str()) == 0;
    }
    static void TearDownTestSuite()
    {
        delete s_scene;
        s_scene = nullptr;
    }

    static CHDRIFIle* s_scene;
    static bool s_loaded;
};

CHDRIFIle* ToneMapGolden::s_scene = nullptr;
bool ToneMapGolden::s_loaded = false;

// The stored fixture is what the generator makes: its origin stays checkable.
TEST(ToneMapScene, StoredFixtureIsTheGeneratedScene)
{
    CHDRIFIle made, stored;
    MakeToneMapScene(made);
    ASSERT_EQ(stored.ReadRadiance(TestDataPath(kSceneFile).c_str()), 0);
    ASSERT_EQ(stored.GetWidth(), kSceneWidth);
    ASSERT_EQ(stored.GetHeight(), kSceneHeight);
    const size_t bytes = (size_t)kSceneWidth * kSceneHeight * 4;
    EXPECT_EQ(std::vector<BYTE>(stored.GetData(), stored.GetData() + bytes),
              std::vector<BYTE>(made.GetData(), made.GetData() + bytes));
}

TEST_P(ToneMapGolden, PreviewMatchesReference)
{
    const GoldenCase& c = GetParam();
    ASSERT_TRUE(s_loaded) << TestDataPath(kSceneFile);

    std::vector<BYTE> photo = MakeToneMapScenePhoto();
    SourceImage source;
    source.AlignedRgb8 = photo.data();
    source.AlignedWidth = kSceneWidth;
    source.AlignedHeight = kSceneHeight;
    source.IsReference = 1;
    CPtrArray sources;
    sources.Add(&source);

    CQuickBitmap preview, live;
    CToneMappingProc proc;
    proc.HDRImage = s_scene;
    proc.SourceImages = &sources;
    proc.PreviewTarget = &preview;
    proc.LivePreviewTarget = &live;
    proc.PreviewWidth = proc.PreviewHeight = kPreviewBox;
    proc.PseudoHDR = c.singleImage ? 1 : 0;
    proc.SetMethod(c.method);
    proc.Process(kTargetPreview);
    ASSERT_TRUE(preview.IsValid());
    const Rgb8 actual = Bytes(preview);

    const std::string path = TestDataPath(std::string("tonemap/") + c.name + ".ppm");
    if (UpdatingGoldenFiles()) {
        ASSERT_TRUE(WritePpm(path, actual)) << path;
    }
    Rgb8 expected;
    ASSERT_TRUE(ReadPpm(path, expected)) << path;
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);

    size_t loose = 0;
    int most = 0;
    double sum = 0;
    for (size_t i = 0; i < actual.pixels.size(); ++i) {
        const int d = std::abs((int)actual.pixels[i] - (int)expected.pixels[i]);
        loose += d > kLooseLevels;
        most = std::max(most, d);
        sum += d;
    }
    const double n = (double)actual.pixels.size();
    EXPECT_LE(loose, (size_t)(kLooseShare * n));
    EXPECT_LE(most, kMostLevels);
    EXPECT_LE(sum / n, kMeanLevels);
}

INSTANTIATE_TEST_SUITE_P(Methods, ToneMapGolden, testing::ValuesIn(kGoldenCases),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
