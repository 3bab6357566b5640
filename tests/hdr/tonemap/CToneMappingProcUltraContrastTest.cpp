#include "hdr/tonemap/CToneMappingProc.h"

#include "platform/base/IProgressStrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Linear colour (before the decoder's factor of 179) into RGBE.
void PutRgbe(BYTE* p, const float rgb[3])
{
    const float top = std::max(rgb[0], std::max(rgb[1], rgb[2]));
    if (!(top > 1e-32f)) {
        p[0] = p[1] = p[2] = p[3] = 0;
        return;
    }
    int e = 0;
    const double scale = std::frexp(top, &e) * 256.0 / top;
    for (int k = 0; k < 3; ++k)
        p[k] = (BYTE)std::max(0.0, rgb[k] * scale);
    p[3] = (BYTE)(e + 128);
}

void MakeHdr(CHDRIFIle& hdr, int w, int h, const std::function<void(int, int, float*)>& colour)
{
    ASSERT_TRUE(hdr.Create(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float rgb[3];
            colour(x, y, rgb);
            PutRgbe(hdr.GetData() + ((size_t)y * w + x) * 4, rgb);
        }
}

// A window-lit room: dark coloured walls, a bright window and two black pixels.
void Room(int x, int y, float* rgb)
{
    const bool window = x > 20 && x < 32 && y > 4 && y < 16;
    const float base = window ? 40.0f : 0.02f + 0.002f * x + 0.001f * y;
    rgb[0] = base * (1 + 0.5f * (x % 3 == 0));
    rgb[1] = base;
    rgb[2] = base * (1 + 0.7f * (y % 4 == 0));
    if ((x == 3 && y == 3) || (x == 40 && y == 20))
        rgb[0] = rgb[1] = rgb[2] = 0;
}

struct Pixels {
    std::vector<double> v;  // r, g, b per pixel, top row first
    double At(int x, int y, int c, int w) const { return v[((size_t)y * w + x) * 3 + c]; }
};

Pixels Read(const CQuickBitmap& bmp)
{
    Pixels p;
    for (int y = 0; y < bmp.GetHeight(); ++y)
        for (int x = 0; x < bmp.GetWidth(); ++x) {
            double r, g, b;
            bmp.GetPixel(x, y, r, g, b);
            p.v.insert(p.v.end(), {r, g, b});
        }
    return p;
}

struct ProgressLog : IProgressStrip {
    std::vector<int> percents;
    void SetPercent(int percent) override { percents.push_back(percent); }
    void SetStatusText(const char*) override {}
};

struct UltraArgs {
    float gamma = 1, vibrance = 0.2f, natural = 1, radius = 5, strength = 0.7f, smoothness = 0.5f;
    int filter = kFilterGeneral;
};

Pixels RunHdr(const CHDRIFIle& hdr, const UltraArgs& a, std::string* err = nullptr,
              ProgressLog* log = nullptr)
{
    CToneMappingProc proc;
    proc.SelectiveFilter = a.filter;
    proc.Progress = log;
    CQuickBitmap out;
    out.Create(hdr.GetWidth(), hdr.GetHeight());
    out.EnableFraction(TRUE);
    testing::internal::CaptureStderr();
    proc.UltraContrastFromHDR(out, hdr, a.gamma, a.vibrance, a.natural, a.radius, a.strength,
                              a.smoothness);
    const std::string e = testing::internal::GetCapturedStderr();
    if (err)
        *err = e;
    return Read(out);
}

Pixels RunImage(const std::vector<BYTE>& rgb, int w, int h, const UltraArgs& a,
                ProgressLog* log = nullptr)
{
    CToneMappingProc proc;
    proc.SelectiveFilter = a.filter;
    proc.Progress = log;
    CQuickBitmap out;
    out.Create(w, h);
    out.EnableFraction(TRUE);
    proc.UltraContrastFromImage(out, rgb.data(), w, h, a.gamma, a.vibrance, a.natural, a.radius,
                                a.strength, a.smoothness);
    return Read(out);
}

bool AllFinite(const Pixels& p)
{
    for (double v : p.v)
        if (!std::isfinite(v) || v < 0 || v > 255.99)
            return false;
    return true;
}

}  // namespace

// The library runs only below "Natural/Saturated" 1; on a small image it cannot adjust (code 4)
// and the blend uses its fixed mapping; on a black one there is no mapping and no blend.
TEST(UltraContrast, LibraryBlendAndItsFallbacks)
{
    const struct {
        const char* name;
        int w, h;
        bool black;
        float natural;
        const char* stderrText;
        bool differsFromUnblended;
    } cases[] = {
        {"default: library not run", 48, 32, false, 1, "", false},
        {"blend with the adjusted mapping", 48, 32, false, 0.3f, "", true},
        {"small image: fixed mapping", 16, 12, false, 0.3f,
         "tmComputeMapping: cannot compute tone mapping!\n", true},
        {"black image: no mapping, no blend", 48, 32, true, 0,
         "tmComputeMapping: invalid tone mapping!\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHDRIFIle hdr;
        MakeHdr(hdr, c.w, c.h, [&](int x, int y, float* rgb) {
            if (c.black)
                rgb[0] = rgb[1] = rgb[2] = 0;
            else
                Room(x, y, rgb);
        });
        UltraArgs args;
        args.natural = c.natural;
        std::string err;
        const Pixels blended = RunHdr(hdr, args, &err);
        EXPECT_EQ(err, c.stderrText);
        EXPECT_TRUE(AllFinite(blended));
        args.natural = 1;
        const Pixels plain = RunHdr(hdr, args);
        EXPECT_EQ(blended.v != plain.v, c.differsFromUnblended);
        if (c.black) {
            for (double v : blended.v)
                ASSERT_EQ(v, 0);
        }
    }
}

// Edge cases of the curve: black stays black; a uniform image (range Ymin to Ymin + 1) and one
// whose clipping empties every bin keep their luminance instead of dividing by an empty curve;
// all finite and grey.
TEST(UltraContrast, DegenerateHistograms)
{
    const struct {
        const char* name;
        BYTE low, high;  // greys of the left and right halves
    } cases[] = {
        {"uniform", 120, 120},
        {"one level apart: clipping empties every bin", 120, 121},
        {"black and white", 0, 255},
        {"all black", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = 100, h = 100;
        std::vector<BYTE> rgb((size_t)w * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k)
                    rgb[((size_t)y * w + x) * 3 + k] = x < w / 2 ? c.low : c.high;
        UltraArgs args;
        args.vibrance = 0;
        const Pixels out = RunImage(rgb, w, h, args);
        ASSERT_TRUE(AllFinite(out));
        for (int y = 0; y < h; y += 9)
            for (int x = 0; x < w; x += 7) {
                EXPECT_NEAR(out.At(x, y, 0, w), out.At(x, y, 1, w), 0.05);  // greys stay grey
                EXPECT_NEAR(out.At(x, y, 2, w), out.At(x, y, 1, w), 0.05);
                if ((x < w / 2 ? c.low : c.high) == 0) {
                    EXPECT_EQ(out.At(x, y, 1, w), 0);  // black stays black
                }
            }
        EXPECT_LE(out.At(10, 50, 1, w), out.At(90, 50, 1, w));
        if (c.high > 0) {
            EXPECT_GT(out.At(90, 50, 1, w), 1);  // lit pixels are not drawn black
        }
    }
}

TEST(UltraContrast, FlatHdrImageIsGrey)
{
    for (float value : {0.5f, 2000.0f}) {
        SCOPED_TRACE(value);
        CHDRIFIle hdr;
        MakeHdr(hdr, 12, 8, [&](int, int, float* rgb) { rgb[0] = rgb[1] = rgb[2] = value; });
        const Pixels out = RunHdr(hdr, UltraArgs());
        ASSERT_TRUE(AllFinite(out));
        for (size_t i = 0; i < out.v.size(); i += 3) {
            ASSERT_GT(out.v[i], 1);
            ASSERT_NEAR(out.v[i], out.v[i + 1], 0.05);
            ASSERT_NEAR(out.v[i + 2], out.v[i + 1], 0.05);
        }
    }
}

// Sky and skin filters hand the equalisation smoothness 0.1; where no pixel has a protected hue
// the mask changes (almost) nothing else, so the result is the general filter's at 0.1.
TEST(UltraContrast, SelectiveFilterSmoothness)
{
    const int w = 64, h = 48;
    std::vector<BYTE> rgb((size_t)w * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgb[((size_t)y * w + x) * 3] = (BYTE)(20 + 3 * x + (y % 5) * 4);  // reds only
    const struct {
        const char* name;
        int filter;
        float smoothness;
        float generalSmoothness;  // the general filter's equal result
    } cases[] = {
        {"general keeps the parameter", kFilterGeneral, 0.5f, 0.5f},
        {"sky filter at 0.5 equalises at 0.1", kFilterSky, 0.5f, 0.1f},
        {"sky filter at 0 builds no mask", kFilterSky, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UltraArgs args;
        args.filter = c.filter;
        args.smoothness = c.smoothness;
        const Pixels filtered = RunImage(rgb, w, h, args);
        args.filter = kFilterGeneral;
        args.smoothness = c.generalSmoothness;
        const Pixels general = RunImage(rgb, w, h, args);
        double most = 0, mean = 0;
        for (size_t i = 0; i < general.v.size(); ++i) {
            most = std::max(most, std::fabs(filtered.v[i] - general.v[i]));
            mean += std::fabs(filtered.v[i] - general.v[i]) / general.v.size();
        }
        // The mask of a hue it does not protect is 255 up to the blur's drift at the borders.
        EXPECT_LT(most, 1.0);
        EXPECT_LT(mean, 0.1);
    }
    // The smoothness does matter, so the equalities above say something.
    UltraArgs a, b;
    a.smoothness = 0.5f;
    b.smoothness = 0.1f;
    const Pixels pa = RunImage(rgb, w, h, a), pb = RunImage(rgb, w, h, b);
    double mean = 0;
    for (size_t i = 0; i < pa.v.size(); ++i)
        mean += std::fabs(pa.v[i] - pb.v[i]) / pa.v.size();
    EXPECT_GT(mean, 2.0);
}

TEST(UltraContrast, ProgressMarks)
{
    CHDRIFIle hdr;
    MakeHdr(hdr, 32, 24, Room);
    ProgressLog hdrLog, imageLog;
    RunHdr(hdr, UltraArgs(), nullptr, &hdrLog);
    EXPECT_EQ(hdrLog.percents, (std::vector<int>{0, 10, 15, 20, 30, 40, 45, 50, 90, 100}));
    RunImage(std::vector<BYTE>(32 * 24 * 3, 90), 32, 24, UltraArgs(), &imageLog);
    EXPECT_EQ(imageLog.percents, (std::vector<int>{0, 10, 15, 20, 30, 40, 45, 50, 50, 90, 100}));
}

// The processor dispatches methods 1 and 5 to their bodies: the preview gets drawn.
TEST(UltraContrast, ProcessDrawsMethodsOneAndFive)
{
    CHDRIFIle hdr;
    MakeHdr(hdr, 64, 48, Room);
    for (int method : {kMethodUltraContrast, kMethodAutoAdaptive}) {
        SCOPED_TRACE(method);
        CToneMappingProc proc;
        CQuickBitmap preview;
        proc.HDRImage = &hdr;
        proc.PreviewTarget = &preview;
        proc.PreviewWidth = 64;
        proc.PreviewHeight = 48;
        proc.SetMethod(method);
        proc.Process(kTargetPreview);
        ASSERT_TRUE(preview.IsValid());
        const Pixels out = Read(preview);
        double sum = 0;
        for (double v : out.v)
            sum += v;
        EXPECT_GT(sum, 0);
        EXPECT_TRUE(AllFinite(out));
    }
}
