// The main road end to end: three bracketed JPEGs with their exposure bias in EXIF are read,
// loaded, merged, tone-mapped by every method, rendered through a layer stack and written.
#include "tests/app/DocFakes.h"

#include "image/SourceImage.h"
#include "app/JpegExifWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using DocMainRoad = DocFixture;

constexpr int kWidth = 640;
constexpr int kHeight = 426;

// The shell returns a status other than 0 when the tool is missing, so no output needs to be read.
bool HaveExifTool()
{
    return std::system("exiftool -ver >/dev/null 2>&1") == 0;
}

// std::system returns only a status, so the output takes the way through a temporary file. A
// failing command gives an empty string, which then fails the caller's searches.
std::string RunCapture(const std::string& cmd)
{
    const std::string outPath = DocTempPath("capture.txt");
    std::string out;
    if (std::system((cmd + " >'" + outPath + "' 2>/dev/null").c_str()) != 0)
        return out;
    if (FILE* f = std::fopen(outPath.c_str(), "rb")) {
        char buf[256];
        // A line longer than the buffer arrives in several pieces, and appending them puts it
        // together again.
        while (std::fgets(buf, sizeof buf, f))
            out += buf;
        std::fclose(f);
    }
    std::remove(outPath.c_str());
    return out;
}

struct Stats {
    double mean = 0.0;
    double deviation = 0.0;
};

// Takes the first three of the four bytes of each pixel into one common mean and deviation. A flat
// grey picture gives a deviation of 0. An empty bitmap would divide by zero, so the size or
// validity is checked before each call.
Stats ColourStats(const CQuickBitmap& bitmap)
{
    const BYTE* bits = bitmap.GetBits();
    const size_t count = size_t(bitmap.GetWidth()) * bitmap.GetHeight();
    double sum = 0.0, sum2 = 0.0;
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) {
            const double v = bits[i * 4 + c];
            sum += v;
            sum2 += v * v;
        }
    Stats s;
    s.mean = sum / (3.0 * count);
    // For a nearly flat picture, rounding can push the difference just below zero, and its square
    // root would not be a number.
    s.deviation = std::sqrt(std::max(0.0, sum2 / (3.0 * count) - s.mean * s.mean));
    return s;
}

// A copy, because the bitmap it comes from is filled again by the next tone-mapping method. It
// takes the rows as lying back to back at 4 bytes per pixel.
std::vector<BYTE> Pixels(const CQuickBitmap& bitmap)
{
    const BYTE* bits = bitmap.GetBits();
    return std::vector<BYTE>(bits, bits + size_t(bitmap.GetWidth()) * bitmap.GetHeight() * 4);
}

TEST_F(DocMainRoad, BracketToToneMappedEffectsImage)
{
    // Without exiftool (the Windows run) the exposures are given as the Files-step pane would
    // guess them, and the tags are not checked.
    const bool exif = HaveExifTool();
    const int biases[] = {-2, 0, 2};
    std::vector<std::string> paths;
    for (int bias : biases) {
        // Adding 2 keeps the minus sign out of the names: road0, road2 and road4.
        const std::string path = DocTempPath("road" + std::to_string(bias + 2) + ".jpg");
        // The brightness follows the bias, with gains of 0.25, 1 and 4, so that the pixels agree
        // with the exposures the merge is told about.
        ASSERT_TRUE(WriteTestImage(path, kWidth, kHeight,
                                   SceneRgb(kWidth, kHeight, std::pow(2.0, bias)),
                                   kFileTypeJpeg));
        const std::string cmd = "exiftool -q -overwrite_original -ExposureCompensation=" +
                                std::to_string(bias) + " -Make=Zelim -Model='Zelim Bracket' '" +
                                path + "' >/dev/null 2>&1";
        if (exif) {
            ASSERT_EQ(std::system(cmd.c_str()), 0);
        }
        paths.push_back(path);
    }

    // The Files-step pane adds each file with the exposure read from it.
    auto doc = MakeDoc();
    for (size_t i = 0; i < paths.size(); ++i) {
        CString camera;
        const double ev = exif ? doc->ReadExposureInfo(paths[i].c_str(), camera) : biases[i];
        doc->AddInputFile(nullptr, paths[i].c_str(), ev, camera);
    }
    // Whole stops have exact values, so they can be compared without a tolerance even after the
    // way through the tags.
    EXPECT_EQ(doc->InputFiles[0]->ExposureValue, -2.0);
    EXPECT_EQ(doc->InputFiles[2]->ExposureValue, 2.0);
    if (exif) {
        // The model already contains the make, so the make is not put in front a second time.
        EXPECT_STREQ(doc->InputFiles[1]->Info, "Zelim Bracket");
    }

    // One call goes from the files to tone mapping, so loading and merging have to happen on the
    // way. The checks below look at what each of them left behind.
    doc->GoToStep(kStepToneMap);
    ASSERT_EQ(doc->Step, kStepToneMap);
    ASSERT_EQ(doc->SourceImages.GetSize(), 3);
    EXPECT_EQ(static_cast<SourceImage*>(doc->SourceImages.GetAt(1))->IsReference, 1);
    EXPECT_STREQ(doc->GetReferenceFileName(), paths[1].c_str());
    ASSERT_EQ(doc->HDRImage.GetWidth(), kWidth);
    ASSERT_EQ(doc->HDRImage.GetHeight(), kHeight);
    EXPECT_EQ(doc->NeedNewHDR, 0);

    // The results of all methods are kept, so that each new one can be compared with those before
    // it.
    std::vector<std::vector<BYTE>> results;
    for (int method = 0; method < kMethodCount; ++method) {
        SCOPED_TRACE(method);
        doc->ToneMapper.SetMethod(method);
        // Freed first, so that a valid preview can only come from this run.
        doc->DisplayPreview.Free();
        doc->RunToneMapping(kTargetPreview, 1);
        ASSERT_TRUE(doc->DisplayPreview.IsValid());
        EXPECT_LE(doc->DisplayPreview.GetWidth(), 890);
        EXPECT_LE(doc->DisplayPreview.GetHeight(), 620);
        // Apart from fusion, the preview fills the 890 width even though the image is only 640
        // wide: 890 x 426 / 640 = 592.4, truncated to 592. Fusion only has to stay within the
        // limits.
        if (method != kMethodFusion) {
            EXPECT_EQ(doc->DisplayPreview.GetWidth(), 890);
            EXPECT_EQ(doc->DisplayPreview.GetHeight(), 592);
        }
        // A blank or single-coloured result would have a deviation of 0.
        EXPECT_GT(ColourStats(doc->DisplayPreview).deviation, 8.0);

        doc->ToneMapFullImage();
        const CQuickBitmap& full = doc->ToneMapper.ToneMappedResult;
        ASSERT_EQ(full.GetWidth(), kWidth);
        ASSERT_EQ(full.GetHeight(), kHeight);
        const Stats stats = ColourStats(full);
        EXPECT_GT(stats.deviation, 8.0);
        // The limits on the mean rule out a picture that is nearly all black or all white.
        EXPECT_GT(stats.mean, 20.0);
        EXPECT_LT(stats.mean, 235.0);
        results.push_back(Pixels(full));
        // The bound stops before the newest entry, so it is not compared with itself; after the
        // first method there is nothing to compare.
        for (size_t k = 0; k + 1 < results.size(); ++k)
            EXPECT_NE(results[k], results.back()) << "same as method " << k;
    }

    // Effects over the last method's result through built-in layers: Orton in Soft Light, the
    // 0 EV input at 50 per cent with a Sharpen clipped to it, and a Vignette as a mask.
    doc->GoToStep(kStepEffects);
    ASSERT_EQ(doc->Step, kStepEffects);
    constexpr int kOrton = 4, kVignette = 10, kSharpen = 13;
    CLayer* orton = doc->Layers.AddLayer(kOrton, 0, nullptr);
    ASSERT_NE(orton, nullptr);
    orton->Blend = kBlendSoftLight;
    CLayer* input = doc->Layers.AddLayer(kLayerInputFile, 0, nullptr);
    ASSERT_NE(input, nullptr);
    input->Opacity = 50;
    CLayer* sharpen = doc->Layers.AddLayer(kSharpen, 0, nullptr);
    ASSERT_NE(sharpen, nullptr);
    // The clip refers to the layer directly below, which is the input file because Sharpen was
    // added right after it. Another order of these calls would clip it to a different layer.
    sharpen->Clip = 1;
    EXPECT_EQ(doc->Layers.CanClipToLayerBelow(sharpen->Id), 1);
    CLayer* vignette = doc->Layers.AddLayer(kVignette, 0, nullptr);
    ASSERT_NE(vignette, nullptr);
    vignette->Blend = kBlendMaskLayer;

    // Editing the Sharpen layer previews it on the 400 x 400 detail crop.
    doc->Layers.EditedLayerId = sharpen->Id;
    doc->RenderEffects(1);
    EXPECT_EQ(doc->EffectRenderMode, 3);
    EXPECT_EQ(doc->DisplayPreviewLive.GetWidth(), 400);
    EXPECT_EQ(doc->DisplayPreviewLive.GetHeight(), 400);
    // No layer is being edited from here on, so the full render below covers the whole stack and
    // not the detail crop.
    doc->Layers.EditedLayerId = -1;

    CQuickBitmap final;
    doc->RenderFullEffects(final);
    ASSERT_EQ(final.GetWidth(), kWidth);
    ASSERT_EQ(final.GetHeight(), kHeight);
    // The layers work on the last method's result, so an unchanged picture would mean that the
    // stack had no effect.
    EXPECT_NE(Pixels(final), results.back());
    EXPECT_GT(ColourStats(final).deviation, 8.0);

    // Written by the JPEG-with-EXIF writer, which copies the reference exposure's tags.
    const std::string out = DocTempPath("road_out.jpg");
    ASSERT_EQ(WriteJpegWithExif(doc->GetReferenceFileName(), out.c_str(), final, final, 0, 72,
                                "made on the main road", "road", "Me", "HDR road", 1),
              0);
    CISImageEx back;
    ASSERT_EQ(back.LoadFile(out.c_str(), kFileTypeNone, 0), kImageOk);
    EXPECT_EQ(back.Width, UINT(kWidth));
    EXPECT_EQ(back.Height, UINT(kHeight));
    // Without the tool the inputs never got any tags, so there is nothing to find in the output.
    if (exif) {
        const std::string tags = RunCapture("exiftool -s -Make -Model -ExposureCompensation "
                                            "-ImageSize -ThumbnailImage '" + out + "'");
        EXPECT_NE(tags.find("Make                            : Zelim"), std::string::npos)
            << tags;
        EXPECT_NE(tags.find("Model                           : Zelim Bracket"),
                  std::string::npos);
        // The bias of 0 belongs to the middle file; -2 or 2 would mean that the tags came from the
        // wrong exposure.
        EXPECT_NE(tags.find("ExposureCompensation            : 0"), std::string::npos);
        EXPECT_NE(tags.find("ImageSize                       : 640x426"), std::string::npos);
        EXPECT_NE(tags.find("ThumbnailImage"), std::string::npos);
        // The thumbnail is a JPEG of at most 160 x 120.
        const std::string thumb = DocTempPath("road_thumb.jpg");
        ASSERT_EQ(std::system(("exiftool -b -ThumbnailImage '" + out + "' >'" + thumb + "'")
                                  .c_str()),
                  0);
        CISImageEx small;
        ASSERT_EQ(small.LoadFile(thumb.c_str(), kFileTypeNone, 0), kImageOk);
        // The width sets the scale: 640 x 426 reduced to 160 wide is about 106 high, below the
        // limit of 120.
        EXPECT_EQ(small.Width, 160u);
        EXPECT_LE(small.Height, 120u);
        std::remove(thumb.c_str());
    }
    for (const std::string& path : paths)
        std::remove(path.c_str());
    std::remove(out.c_str());
}

}  // namespace
