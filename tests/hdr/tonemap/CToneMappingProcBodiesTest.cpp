// The method bodies of Eye Catching, Enhancer, Vivid Film, Helix 2, Smooth Compressor and PRO
// Negative Film, and their dispatch through CToneMappingProc::Process.
#include "tests/hdr/tonemap/ToneMapSceneSupport.h"

#include "hdr/tonemap/CToneMappingProc.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "hdr/tonemap/ToneMapStages.h"
#include "platform/base/IProgressStrip.h"
#include "platform/is6/is6Filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Levels go through the bitmap's truncation to hundredths.
constexpr double kLevelTolerance = 0.0101;

// A level the bitmap stored for the value v: whole levels are clamped to 0..255.
void ExpectLevel(double level, double v)
{
    if (v >= 255)
        EXPECT_GE(level, 255.0);
    else if (v < 0)
        EXPECT_LT(level, 1.0);
    else
        EXPECT_NEAR(level, v, kLevelTolerance);
}

struct PercentLog : IProgressStrip {
    std::vector<int> percents;
    void SetPercent(int p) override { percents.push_back(p); }
    void SetStatusText(const char*) override {}
};

struct Plane {
    std::vector<float> cells;
    FloatPlane plane;
    Plane(int w, int h) : cells((size_t)w * h)
    {
        plane.cells = cells.data();
        plane.width = w;
        plane.height = h;
    }
};

// A small photograph: a horizontal ramp of colours, darker at the bottom.
std::vector<BYTE> Photo(int w, int h)
{
    std::vector<BYTE> rgb((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = &rgb[((size_t)y * w + x) * 3];
            p[0] = (BYTE)(20 + 200 * x / w);
            p[1] = (BYTE)(40 + 150 * (h - y) / h);
            p[2] = (BYTE)(30 + (x * 7 + y * 13) % 120);
        }
    return rgb;
}

std::vector<BYTE> Bits(const CQuickBitmap& b)
{
    return std::vector<BYTE>(b.GetBits(), b.GetBits() + (size_t)b.GetWidth() * b.GetHeight() * 4);
}

std::vector<BYTE> Hundredths(const CQuickBitmap& b)
{
    if (!b.GetFraction())
        return {};
    return std::vector<BYTE>(b.GetFraction(),
                             b.GetFraction() + (size_t)b.GetWidth() * b.GetHeight() * 3);
}

bool AllZero(const std::vector<BYTE>& v)
{
    return std::all_of(v.begin(), v.end(), [](BYTE b) { return b == 0; });
}

void MakeDest(CQuickBitmap& dest, int w, int h)
{
    dest.EnableFraction(TRUE);
    dest.Create(w, h);
}

// --- Eye Catching -------------------------------------------------------------------------

// The single-image body against the gain of an equalisation made here: b = 0 and cs = 1 (the
// defaults with one image) leave the colour as the gain made it, b = 1 screens it, cs = 0 greys it.
TEST(EyeCatching, SingleImageBrighteningAndSaturation)
{
    const int w = 24, h = 16;
    const std::vector<BYTE> rgb = Photo(w, h);
    Plane L(w, h), Q(w, h);
    for (size_t i = 0; i < L.cells.size(); ++i)
        L.cells[i] = (float)(0.299 * rgb[i * 3] + 0.587 * rgb[i * 3 + 1] + 0.114 * rgb[i * 3 + 2]);
    TiledHistogramEqualize(L.plane, Q.plane, 4.5f, 0.45f, 0.5f);

    const struct {
        float brightness, saturation;
        const char* what;
    } cases[] = {{0, 1, "neutral"}, {1, 1, "screen"}, {0, 0, "grey"}, {0.5f, 0.5f, "between"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CToneMappingProc proc;
        proc.VibranceMode = kVibranceMedium;
        CQuickBitmap dest;
        MakeDest(dest, w, h);
        proc.EyeCatchingFromImage(dest, rgb.data(), w, h, c.brightness, c.saturation, 0.2f, 4.5f,
                                  0.45f, 0.5f, 1.0f);
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 5) {
                const size_t i = (size_t)y * w + x;
                const double gain = L.cells[i] != 0 ? Q.cells[i] / L.cells[i] : 0;
                float r = (float)(rgb[i * 3] / 255.0 * gain),
                      g = (float)(rgb[i * 3 + 1] / 255.0 * gain),
                      b = (float)(rgb[i * 3 + 2] / 255.0 * gain);
                ApplyVibrance(kVibranceMedium, 0.2f, r, g, b);
                float e[3] = {r * 255, g * 255, b * 255};
                for (float& v : e)
                    v = (255 - (255 - v) * (255 - v) / 255) * c.brightness + (1 - c.brightness) * v;
                const float mean = (e[0] + e[1] + e[2]) / 3;
                for (float& v : e)
                    v = v * c.saturation + mean * (1 - c.saturation);
                double out[3];
                dest.GetPixel(x, y, out[0], out[1], out[2]);
                for (int k = 0; k < 3; ++k)
                    ExpectLevel(out[k], e[k]);
            }
    }
}

// The equalisation input's smallest value becomes 0: the darkest pixel has gain 0.
TEST(EyeCatching, DarkestPixelIsBlackInBothBodies)
{
    const int w = 20, h = 12;
    std::vector<BYTE> rgb = Photo(w, h);
    rgb[0] = rgb[1] = rgb[2] = 5;
    CHDRIFIle hdr;
    MakeHdr(hdr, w, h, [](int x, int y, float c[3]) {
        c[0] = 0.1f + x * 0.05f;
        c[1] = 0.2f + y * 0.03f;
        c[2] = x == 0 && y == 0 ? 0.001f : 0.3f;
        if (x == 0 && y == 0)
            c[0] = c[1] = 0.001f;
    });
    CToneMappingProc proc;
    CQuickBitmap fromImage, fromHdr;
    MakeDest(fromImage, w, h);
    MakeDest(fromHdr, w, h);
    proc.EyeCatchingFromImage(fromImage, rgb.data(), w, h, 0, 1, 0.2f, 4.5f, 0.45f, 0.5f, 1);
    proc.EyeCatchingFromHDR(fromHdr, hdr, -2, 1, 0.2f, 4.5f, 0.45f, 0.5f, 1);
    for (const CQuickBitmap* b : {&fromImage, &fromHdr}) {
        double r, g, bl;
        b->GetPixel(0, 0, r, g, bl);
        EXPECT_EQ(r + g + bl, 0.0);
        b->GetPixel(w - 1, h - 1, r, g, bl);
        EXPECT_GT(r + g + bl, 0.0);
    }
}

TEST(EyeCatching, RadiusBelowOneActsAsOne)
{
    CHDRIFIle hdr;
    MakeToneMapScene(hdr);
    CToneMappingProc proc;
    CQuickBitmap a, b;
    MakeDest(a, kSceneWidth, kSceneHeight);
    MakeDest(b, kSceneWidth, kSceneHeight);
    proc.EyeCatchingFromHDR(a, hdr, -2, 1, 0.2f, 0.3f, 0.45f, 0.5f, 1);
    proc.EyeCatchingFromHDR(b, hdr, -2, 1, 0.2f, 1.0f, 0.45f, 0.5f, 1);
    EXPECT_EQ(Bits(a), Bits(b));
    EXPECT_EQ(Hundredths(a), Hundredths(b));
}

// --- Enhancer -----------------------------------------------------------------------------

// The single-image body against a retinex called here with the arguments the method defines: input
// gain x 50 and 2 - 2 x output gain.
TEST(Enhancer, GainsReachTheRetinex)
{
    const int w = 40, h = 30;
    const std::vector<BYTE> rgb = Photo(w, h);
    const struct {
        double inputGain, outputGain;
    } cases[] = {{0.5, 0.7}, {0.1, 0.98}, {1.0, 0.0}, {0.3, 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inputGain << " / " << c.outputGain);
        Plane L(w, h), Q(w, h);
        for (size_t i = 0; i < L.cells.size(); ++i)
            L.cells[i] =
                (float)(0.299 * rgb[i * 3] + 0.587 * rgb[i * 3 + 1] + 0.114 * rgb[i * 3 + 2]);
        ASSERT_TRUE(_is6_RetinexImage(L.cells.data(), w, h, w, Q.cells.data(), w, 0,
                                      c.inputGain * 50, 2 - 2 * c.outputGain, 6.8652, 1.024, 1.0,
                                      255.0, 1537));
        CToneMappingProc proc;
        CQuickBitmap dest;
        MakeDest(dest, w, h);
        proc.EnhancerFromImage(dest, rgb.data(), w, h, 1, 0, c.inputGain, c.outputGain, 0.6, 0, 1,
                               1);
        for (size_t i = 0; i < L.cells.size(); i += 7) {
            const double gain = Q.cells[i] / L.cells[i];
            double out[3];
            dest.GetPixelAt(i % w + (h - 1 - i / w) * w, out[0], out[1], out[2]);
            for (int k = 0; k < 3; ++k)
                ExpectLevel(out[k], (double)(float)(rgb[i * 3 + k] / 255.0 * gain) * 255);
        }
    }
}

TEST(Enhancer, MicroContrastIsTheBilateralPassOverTheBytes)
{
    CHDRIFIle hdr;
    MakeToneMapScene(hdr);
    CToneMappingProc proc;
    CQuickBitmap plain, passed;
    MakeDest(plain, kSceneWidth, kSceneHeight);
    MakeDest(passed, kSceneWidth, kSceneHeight);
    proc.EnhancerFromHDR(plain, hdr, 0.8f, 0.1f, 0.5, 0.7, 0.6, 0.0, 0.7, 1, 1);
    EXPECT_FALSE(AllZero(Hundredths(plain)));  // strength 0: no pass, hundredths kept

    proc.EnhancerFromHDR(passed, hdr, 0.8f, 0.1f, 0.5, 0.7, 0.6, 0.2, 0.7, 1, 1);
    EXPECT_TRUE(AllZero(Hundredths(passed)));
    BilateralLightPass(plain, 60, 1, 20.0f);
    EXPECT_EQ(Bits(plain), Bits(passed));
}

TEST(Enhancer, StrengthZeroIgnoresTheRetinex)
{
    CHDRIFIle hdr;
    MakeToneMapScene(hdr);
    CToneMappingProc proc;
    CQuickBitmap a, b;
    MakeDest(a, kSceneWidth, kSceneHeight);
    MakeDest(b, kSceneWidth, kSceneHeight);
    proc.EnhancerFromHDR(a, hdr, 0.8f, 0.1f, 0.2, 0.3, 0.6, 0.0, 0.0, 1, 1);
    proc.EnhancerFromHDR(b, hdr, 0.8f, 0.1f, 0.9, 0.9, 0.6, 0.0, 0.0, 1, 1);
    EXPECT_EQ(Bits(a), Bits(b));
}

// --- Vivid Film ---------------------------------------------------------------------------

TEST(VividFilm, OverlayByMask)
{
    const struct {
        double c, m, expected;
    } cases[] = {
        {100, 128, 100 + 155.0 / 255},  // mid grey: almost unchanged
        {0, 128, 0 + 255.0 / 255},
        {100, 255, 200},  // dark neighbourhood doubles
        {200, 255, 400},
        {100, 0, -55},  // bright neighbourhood: 2c - 255
        {255, 0, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c << " under " << c.m);
        EXPECT_NEAR(VividOverlay(c.c, c.m), c.expected, 1e-9);
    }
}

// Light Strength 0: the compressed, softly vibrant, gamma-corrected image, nothing else.
TEST(VividFilm, LightStrengthZeroIsThePlainCompression)
{
    CHDRIFIle hdr;
    MakeToneMapScene(hdr);
    const int w = kSceneWidth, h = kSceneHeight;
    Plane r(w, h), g(w, h), b(w, h), L(w, h);
    DecodeRGBEPlanes(hdr, r.plane, g.plane, b.plane, L.plane);
    PhotoreceptorCompress(r.plane, g.plane, b.plane, L.plane, -1, 1);

    CToneMappingProc proc;
    proc.VibranceMode = kVibranceHyper;  // the body always uses the soft operator
    CQuickBitmap dest;
    MakeDest(dest, w, h);
    proc.VividFilmFromHDR(dest, hdr, -1, 1, 0.25f, 3, 0, 0.9f);
    for (int y = 0; y < h; y += 5)
        for (int x = 0; x < w; x += 7) {
            const size_t i = (size_t)y * w + x;
            float c[3] = {r.cells[i], g.cells[i], b.cells[i]};
            VibranceSoft(0.25, c[0], c[1], c[2]);
            double out[3];
            dest.GetPixel(x, y, out[0], out[1], out[2]);
            for (int k = 0; k < 3; ++k)
                ExpectLevel(out[k], GammaStep(c[k], 0.9f) * 255);
        }
}

TEST(VividFilm, WrapperShiftsBrightnessAndGamma)
{
    CHDRIFIle hdr;
    MakeToneMapScene(hdr);
    CQuickBitmap preview, direct;
    CToneMappingProc proc;
    proc.HDRImage = &hdr;
    proc.PreviewTarget = &preview;
    proc.PreviewWidth = kSceneWidth;
    proc.PreviewHeight = kSceneHeight;
    proc.SetMethod(kMethodVividFilm);
    proc.Process(kTargetPreview);
    MakeDest(direct, proc.HDRPreview.GetWidth(), proc.HDRPreview.GetHeight());
    proc.VividFilmFromHDR(direct, proc.HDRPreview, 19 - 20, 1, 0.25f, 3, 0.4f, 0.9f);
    EXPECT_EQ(Bits(preview), Bits(direct));
}

// --- Helix 2 ------------------------------------------------------------------------------

// Strength 0 leaves 8-bit data; otherwise the result is the bilateral pass over those bytes with
// radius trunc(100 x Light Radius), firm edges, strength 100 x Light Strength.
TEST(Helix, LightPassArgumentsAndHundredths)
{
    CHDRIFIle hdr;
    MakeToneMapScene(hdr);
    CToneMappingProc proc;
    CQuickBitmap plain;
    MakeDest(plain, kSceneWidth, kSceneHeight);
    proc.HelixFromHDR(plain, hdr, -0.9f, 1, 0.3f, 1, 0.3, 0.0);
    EXPECT_TRUE(AllZero(Hundredths(plain)));
    EXPECT_FALSE(AllZero(Bits(plain)));

    const struct {
        double radius, strength;
        int passRadius;
        float passStrength;
    } cases[] = {{0.3, 0.5, 30, 50}, {0.01, 1.0, 1, 100}, {0.999, 0.25, 99, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        CQuickBitmap lit, expected;
        MakeDest(lit, kSceneWidth, kSceneHeight);
        proc.HelixFromHDR(lit, hdr, -0.9f, 1, 0.3f, 1, c.radius, c.strength);
        EXPECT_TRUE(AllZero(Hundredths(lit)));
        expected.Copy(plain);
        BilateralLightPass(expected, c.passRadius, 1, c.passStrength);
        EXPECT_EQ(Bits(lit), Bits(expected));
    }
}

// --- Smooth Compressor --------------------------------------------------------------------

// Radius 0 and any radius whose blur size stays below 0.62 use the masks unblurred.
TEST(SmoothCompressor, SmallRadiiLeaveTheMasksUnblurred)
{
    CHDRIFIle hdr;
    MakeToneMapScene(hdr);
    CToneMappingProc proc;
    CQuickBitmap none, tiny, wide;
    for (CQuickBitmap* b : {&none, &tiny, &wide})
        MakeDest(*b, kSceneWidth, kSceneHeight);
    proc.SmoothCompressorFromHDR(none, hdr, 0, -2.75f, 1.55f, 1, 0, 1);
    proc.SmoothCompressorFromHDR(tiny, hdr, 0, -2.75f, 1.55f, 1, 0.6f, 1);
    proc.SmoothCompressorFromHDR(wide, hdr, 0, -2.75f, 1.55f, 1, 5, 1);
    EXPECT_EQ(Bits(none), Bits(tiny));
    EXPECT_NE(Bits(none), Bits(wide));
}

double MeanChroma(const CQuickBitmap& b)
{
    double sum = 0;
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x) {
            double c[3];
            b.GetPixel(x, y, c[0], c[1], c[2]);
            sum += *std::max_element(c, c + 3) - *std::min_element(c, c + 3);
        }
    return sum / ((double)b.GetWidth() * b.GetHeight());
}

// Saturation 1 adapts to the luminance only and adds nothing; above 1 the extra goes to the Medium
// vibrance formula; a grey scene stays grey at every setting.
TEST(SmoothCompressor, Saturation)
{
    CHDRIFIle scene, grey;
    MakeToneMapScene(scene);
    MakeHdr(grey, 32, 8,
            [](int x, int y, float c[3]) { c[0] = c[1] = c[2] = 0.01f + x * y * 0.05f; });
    CToneMappingProc proc;
    double chroma[3];
    const float settings[3] = {0.5f, 1.0f, 1.7f};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(settings[s]);
        CQuickBitmap dest, greyDest;
        MakeDest(dest, kSceneWidth, kSceneHeight);
        MakeDest(greyDest, 32, 8);
        proc.SmoothCompressorFromHDR(dest, scene, 0, -2.75f, 1.55f, settings[s], 0.5f, 1);
        chroma[s] = MeanChroma(dest);
        proc.SmoothCompressorFromHDR(greyDest, grey, 0, -2.75f, 1.55f, settings[s], 0.5f, 1);
        EXPECT_LT(MeanChroma(greyDest), 0.02);
    }
    EXPECT_GT(chroma[2], chroma[1] * 1.2);
    EXPECT_NE(chroma[0], chroma[1]);
}

// Black (E = 0) pixels lie below the stretched prints' 0: they must clamp to black, not wrap around
// into bright bytes.
TEST(SmoothCompressor, BlackPixelsStayBlack)
{
    CHDRIFIle hdr;
    MakeHdr(hdr, 16, 16, [](int x, int y, float c[3]) {
        const bool hole = (x + y) % 5 == 0;
        c[0] = hole ? 0 : 0.2f + 0.1f * x;
        c[1] = hole ? 0 : 0.3f + 0.05f * y;
        c[2] = hole ? 0 : 0.25f;
    });
    CToneMappingProc proc;
    CQuickBitmap dest;
    MakeDest(dest, 16, 16);
    proc.SmoothCompressorFromHDR(dest, hdr, 0, -2.75f, 1.55f, 1, 0, 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            double c[3];
            dest.GetPixel(x, y, c[0], c[1], c[2]);
            if ((x + y) % 5 == 0)
                EXPECT_EQ(c[0] + c[1] + c[2], 0.0) << x << "," << y;
            else
                EXPECT_GT(c[0] + c[1] + c[2], 0.0) << x << "," << y;
        }
}

// --- PRO Negative Film ------------------------------------------------------------------

// One scale ("Silky Smooth") is the global curve L / (1 + L) of the key-scaled luminance: on a
// uniform grey image every pixel is key / (1 + key), through the display exponent
// HDR gamma + (gamma slider - 0.8) - 1, and stays grey.
TEST(NegativeFilm, GreyStaysGreyThroughKeyAndDisplayGamma)
{
    const struct {
        double slider, exponent;
        float key;
    } cases[] = {{1.0, 1.4, 0.55f}, {1.8, 2.2, 0.55f}, {0.8, 1.2, 0.3f}, {1.0, 1.4, 1.0f}};
    CHDRIFIle hdr;
    MakeHdr(hdr, 10, 6, [](int, int, float c[3]) { c[0] = c[1] = c[2] = 0.5f; });
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slider << ", key " << c.key);
        CToneMappingProc proc;
        proc.HDRImage = &hdr;
        CQuickBitmap preview;
        MakeDest(preview, 10, 6);  // kept by Process: the size fits, and it has hundredths
        proc.PreviewTarget = &preview;
        proc.PreviewWidth = 10;
        proc.PreviewHeight = 6;
        proc.Gamma = c.slider;
        proc.SetMethod(kMethodNegativeFilm);
        proc.Parameters[kMethodNegativeFilm].SetValue(0, c.key);
        proc.Parameters[kMethodNegativeFilm].SetValue(2, 0.0);  // no vibrance
        proc.Process(kTargetPreview);
        const double expected = 255 * std::pow(c.key / (1.0 + c.key), 1 / c.exponent);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x) {
                double p[3];
                preview.GetPixel(x, y, p[0], p[1], p[2]);
                EXPECT_NEAR(p[0], expected, 0.05);
                EXPECT_NEAR(p[1], p[0], 0.02);
                EXPECT_NEAR(p[2], p[0], 0.02);
            }
    }
}

// "Highlights" is not read; the texture choice is: eight scales against one.
TEST(NegativeFilm, TextureChoiceMattersHighlightsDoNot)
{
    CHDRIFIle hdr;
    MakeToneMapScene(hdr);
    std::vector<BYTE> results[3];
    const double choice[3][2] = {{0, 0}, {0, 1}, {1, 0}};  // texture, highlights
    for (int i = 0; i < 3; ++i) {
        CToneMappingProc proc;
        CQuickBitmap preview;
        proc.HDRImage = &hdr;
        proc.PreviewTarget = &preview;
        proc.PreviewWidth = proc.PreviewHeight = 64;
        proc.SetMethod(kMethodNegativeFilm);
        proc.Parameters[kMethodNegativeFilm].SetValue(5, choice[i][0]);
        proc.Parameters[kMethodNegativeFilm].SetValue(4, choice[i][1]);
        proc.Process(kTargetPreview);
        results[i] = Bits(preview);
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0], results[2]);
}

TEST(NegativeFilm, PixelsWithoutLuminanceAreBlack)
{
    CHDRIFIle hdr;
    MakeHdr(hdr, 8, 8, [](int x, int y, float c[3]) {
        const float v = (x + y) % 3 == 0 ? 0.0f : 0.1f * (x + 1);
        c[0] = v;
        c[1] = v * 0.8f;
        c[2] = v * 0.6f;
    });
    CToneMappingProc proc;
    CQuickBitmap dest;
    MakeDest(dest, 8, 8);
    dest.Fill(RGB(9, 9, 9), 255);
    proc.NegativeFilmFromHDR(dest, hdr, 0.55f, 2.5f, 8, 1, 43, 0.2f, 1.3f, 0.25f);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            double c[3];
            dest.GetPixel(x, y, c[0], c[1], c[2]);
            if ((x + y) % 3 == 0)
                EXPECT_EQ(c[0] + c[1] + c[2], 0.0);
            else
                EXPECT_GT(c[0], c[2]);
        }
}

// --- Degenerate inputs --------------------------------------------------------------------

struct DegenerateCase {
    const char* what;
    int width, height;
    float value;  // every pixel's linear grey; 0 is an all-black image
};

// Flat images (no luminance range, equal percentiles, masks without range) and black ones must give
// a sensible picture from every body: black stays black, grey stays grey, global methods uniform.
TEST(ToneMapBodies, DegenerateImagesGiveUniformFiniteOutput)
{
    const DegenerateCase cases[] = {
        {"black", 12, 8, 0},
        {"flat grey", 12, 8, 0.5f},
        {"one pixel", 1, 1, 2.0f},
        {"one row", 9, 1, 0.1f},
    };
    // How far a pixel may lie from the first: Eye Catching's tiles of unequal size clip apart;
    // the photographic operator's pyramid reads zeros past the borders, so edges differ.
    const double kSpread[6] = {4, 0, 0, 0, 0, -1};
    for (const DegenerateCase& c : cases) {
        CHDRIFIle hdr;
        MakeHdr(hdr, c.width, c.height,
                [&](int, int, float rgb[3]) { rgb[0] = rgb[1] = rgb[2] = c.value; });
        for (int method = 0; method < 6; ++method) {
            SCOPED_TRACE(testing::Message() << c.what << ", body " << method);
            CToneMappingProc proc;
            CQuickBitmap dest;
            MakeDest(dest, c.width, c.height);
            dest.Fill(RGB(1, 2, 3), 255);  // every pixel must be written
            switch (method) {
                case 0:
                    proc.EyeCatchingFromHDR(dest, hdr, -2, 1, 0.2f, 4.5f, 0.45f, 0.5f, 1);
                    break;
                case 1:
                    proc.EnhancerFromHDR(dest, hdr, 0.8f, 0.1f, 0.5, 0.7, 0.6, 0.2, 0.7, 1, 1);
                    break;
                case 2:
                    proc.SmoothCompressorFromHDR(dest, hdr, 0, -2.75f, 1.55f, 1.7f, 0.5f, 1);
                    break;
                case 3:
                    proc.VividFilmFromHDR(dest, hdr, -1, 1, 0.25f, 3, 0.4f, 0.9f);
                    break;
                case 4:
                    proc.HelixFromHDR(dest, hdr, -0.9f, 1, 0.3f, 1, 0.3, 0.5);
                    break;
                default:
                    proc.NegativeFilmFromHDR(dest, hdr, 0.55f, 2.5f, 8, 1, 43, 0.2f, 1, 0);
                    break;
            }
            double first[3];
            dest.GetPixel(0, 0, first[0], first[1], first[2]);
            EXPECT_NEAR(first[0], first[1], 1.0);
            EXPECT_NEAR(first[1], first[2], 1.0);
            if (c.value == 0 && method != 3) {  // Vivid Film's overlay lifts black to a level
                EXPECT_EQ(first[0] + first[1] + first[2], 0.0);
            } else if (c.value > 0) {  // a division by an empty range would not draw a grey
                EXPECT_GT(first[0], 1.0);
            }
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    double p[3];
                    dest.GetPixel(x, y, p[0], p[1], p[2]);
                    ASSERT_NEAR(p[0], p[1], 1.0) << x << "," << y;
                    ASSERT_NEAR(p[1], p[2], 1.0) << x << "," << y;
                    if (kSpread[method] >= 0) {
                        ASSERT_NEAR(p[0], first[0], kSpread[method]) << x << "," << y;
                    }
                }
        }
    }
}

TEST(ToneMapBodies, PhotoreceptorExposureWithoutRangeStaysFinite)
{
    const struct {
        float logMax, logMin, average;
    } cases[] = {
        {0.0f, -INFINITY, 0.5f},          // a black pixel among lit ones
        {0.0f, 0.0f, 1.0f},               // a flat image
        {-INFINITY, -INFINITY, 2.3e-5f},  // an all-black image
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logMin);
        Plane r(3, 1), g(3, 1), b(3, 1), L(3, 1);
        const float values[3] = {0, 1, 1};
        for (int i = 0; i < 3; ++i)
            r.cells[i] = g.cells[i] = b.cells[i] = L.cells[i] = values[i];
        PhotoreceptorExposure(r.plane, g.plane, b.plane, L.plane, 0, 1, c.logMax, c.logMin,
                              c.average);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(std::isfinite(r.cells[i]) && std::isfinite(g.cells[i]) &&
                        std::isfinite(b.cells[i]));
    }
}

// --- Dispatch -----------------------------------------------------------------------------

struct DispatchCase {
    int method;
    std::vector<int> percents;
};

// Every wired method draws the preview, reports its milestones only to a strip that is set (with
// the same result without one), and draws nothing for a target without a destination.
TEST(ToneMapBodies, ProcessDispatchesWithProgress)
{
    CHDRIFIle hdr;
    MakeToneMapScene(hdr);
    const DispatchCase cases[] = {
        {kMethodEyeCatching, {10, 20, 30, 40, 50, 90, 100}},
        {kMethodEnhancer, {10, 20, 30, 40, 50, 90, 100}},
        {kMethodSmoothCompressor, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {kMethodVividFilm, {0, 60, 70, 80, 100}},
        {kMethodHelix, {10, 20, 30, 100}},
        {kMethodNegativeFilm, {0, 10, 30, 40, 70, 100}},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.method);
        CQuickBitmap quiet, reported;
        PercentLog log;
        for (CQuickBitmap* target : {&quiet, &reported}) {
            CToneMappingProc proc;
            proc.HDRImage = &hdr;
            proc.PreviewTarget = target;
            proc.PreviewWidth = proc.PreviewHeight = 64;
            proc.Progress = target == &reported ? &log : nullptr;
            proc.SetMethod(c.method);
            proc.Process(kTargetPreview);
            proc.Process(kTargetFusionDrag);
        }
        EXPECT_EQ(log.percents, c.percents);
        EXPECT_FALSE(AllZero(Bits(quiet)));
        EXPECT_EQ(Bits(quiet), Bits(reported));
    }
}

TEST(ToneMapBodies, FullTargetWritesTheResult)
{
    CHDRIFIle hdr;
    MakeToneMapScene(hdr);
    CToneMappingProc proc;
    proc.HDRImage = &hdr;
    proc.SetMethod(kMethodHelix);
    proc.Process(kTargetFull);
    ASSERT_TRUE(proc.ToneMappedResult.IsValid());
    EXPECT_FALSE(AllZero(Bits(proc.ToneMappedResult)));
}

}  // namespace
