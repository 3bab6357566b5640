#include "hdr/tonemap/CToneMappingProc.h"

#include "platform/base/IProgressStrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

void MakeGradient(CHDRIFIle& hdr, int w, int h, float scale)
{
    ASSERT_TRUE(hdr.Create(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = hdr.GetData() + ((size_t)y * w + x) * 4;
            if (scale == 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            // mantissas 64-255 with a tint, exponents over several stops
            p[0] = (BYTE)(64 + (x * 191) / std::max(1, w - 1));
            p[1] = (BYTE)(64 + (y * 191) / std::max(1, h - 1));
            p[2] = (BYTE)(100 + (x + y) % 50);
            p[3] = (BYTE)(120 + (int)(scale * (x + 2 * y) / (w + 2 * h)));
        }
}

struct Pixels {
    std::vector<double> v;
};

struct ProgressLog : IProgressStrip {
    std::vector<int> percents;
    void SetPercent(int percent) override { percents.push_back(percent); }
    void SetStatusText(const char*) override {}
};

Pixels RunAdaptive(const CHDRIFIle& hdr, float vivid, float radius, float strength, float gamma,
           std::string* err = nullptr, ProgressLog* log = nullptr)
{
    CToneMappingProc proc;
    proc.Progress = log;
    CQuickBitmap out;
    out.Create(hdr.GetWidth(), hdr.GetHeight());
    out.EnableFraction(TRUE);
    testing::internal::CaptureStderr();
    proc.AutoAdaptiveFromHDR(out, hdr, vivid, radius, strength, gamma);
    const std::string e = testing::internal::GetCapturedStderr();
    if (err)
        *err = e;
    Pixels p;
    for (int y = 0; y < hdr.GetHeight(); ++y)
        for (int x = 0; x < hdr.GetWidth(); ++x) {
            double r, g, b;
            out.GetPixel(x, y, r, g, b);
            p.v.insert(p.v.end(), {r, g, b});
        }
    return p;
}

double Overlay(double c, double m)
{
    return m <= 128 ? 255 - (255 - m) * (255 - c) * 2 / 255 : m * c * 2 / 255;
}

}  // namespace

// Gamma 1.1 is an output exponent of 1 and vivid 0 keeps colour, so with strength 0 the output
// is the library's mapping itself; the light blend is then checked pixel by pixel against it
// (radius 0.5 is below the blur's smallest size, so the mask is the inverted luma unblurred).
TEST(AutoAdaptive, LightBlendOverTheMapping)
{
    CHDRIFIle hdr;
    MakeGradient(hdr, 48, 36, 12);
    Pixels mapped = RunAdaptive(hdr, 0, 0.5f, 0, 1.1f);
    for (double& v : mapped.v) {
        ASSERT_NEAR(v, std::round(v), 0.011);  // bytes of the mapping, through floats
        v = std::round(v);
    }

    // Strength 0: the radius has no effect.
    EXPECT_EQ(RunAdaptive(hdr, 0, 15, 0, 1.1f).v, mapped.v);

    for (float strength : {1.0f, 0.5f}) {
        SCOPED_TRACE(strength);
        const Pixels lit = RunAdaptive(hdr, 0, 0.5f, strength, 1.1f);
        for (size_t i = 0; i < mapped.v.size(); i += 3) {
            const double* t = &mapped.v[i];
            const double m = 255 - (int)(0.299 * t[0] + 0.587 * t[1] + 0.114 * t[2]);
            for (int k = 0; k < 3; ++k) {
                const double c = (float)t[k] / 255.0f * 255.0f;
                const double expected =
                    std::clamp(strength * Overlay(c, m) + (1 - strength) * c, 0.0, 255.99);
                ASSERT_NEAR(lit.v[i + k], expected, 0.011) << i / 3 << " " << k;
            }
        }
    }
}

TEST(AutoAdaptive, VividAndGammaOnTheMapping)
{
    CHDRIFIle hdr;
    MakeGradient(hdr, 48, 36, 12);
    Pixels mapped = RunAdaptive(hdr, 0, 4.5f, 0, 1.1f);
    for (double& v : mapped.v)
        v = std::round(v);
    const struct {
        const char* name;
        float vivid, gamma;
    } cases[] = {{"vivid 0.4", 0.4f, 1.1f}, {"gamma 2.2", 0, 2.2f}, {"both", 1, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Pixels out = RunAdaptive(hdr, c.vivid, 4.5f, 0, c.gamma);
        const float ge = c.gamma - 0.1f;
        const float K = c.vivid * 150, den = 2 * (255 - K);
        for (size_t i = 0; i < out.v.size(); i += 3) {
            float r = (float)mapped.v[i] / 255, g = (float)mapped.v[i + 1] / 255,
                  b = (float)mapped.v[i + 2] / 255;
            if (c.vivid > 0) {
                const float r2 = (510 * r - K * (g + b)) / den, g2 = (510 * g - K * (r + b)) / den,
                            b2 = (510 * b - K * (r + g)) / den;
                r = std::clamp(r2, 0.0f, 1.0f);
                g = std::clamp(g2, 0.0f, 1.0f);
                b = std::clamp(b2, 0.0f, 1.0f);
            }
            const float rgb[3] = {r, g, b};
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(out.v[i + k], 255 * std::pow(rgb[k], 1 / ge), 0.02) << i / 3;
        }
    }
}

// Fewer than 700 pixels with a brightness: the library cannot adjust and the body shows its
// fixed mapping instead of undefined bytes; a black image gives black.
TEST(AutoAdaptive, LibraryFailureFallsBack)
{
    const struct {
        const char* name;
        int w, h;
        float scale;
        const char* err;
        bool black;
    } cases[] = {
        {"small image", 20, 15, 12, "tmComputeMapping: cannot compute tone mapping!\n", false},
        {"black image", 40, 30, 0, "tmComputeMapping: invalid tone mapping!\n", true},
        {"one pixel", 1, 1, 12, "tmComputeMapping: cannot compute tone mapping!\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHDRIFIle hdr;
        MakeGradient(hdr, c.w, c.h, c.scale);
        std::string err;
        const Pixels out = RunAdaptive(hdr, 0.4f, 4.5f, 0.5f, 1.0f, &err);
        EXPECT_EQ(err, c.err);
        double sum = 0;
        for (double v : out.v) {
            ASSERT_TRUE(std::isfinite(v));
            sum += v;
        }
        if (c.black) {
            // the inverted luma of black is 255: the light blend keeps 0 at 0
            EXPECT_EQ(sum, 0);
        } else {
            EXPECT_GT(sum, 0);
            // the same run again gives the same bytes: nothing undefined was read
            EXPECT_EQ(RunAdaptive(hdr, 0.4f, 4.5f, 0.5f, 1.0f).v, out.v);
        }
    }
}

TEST(AutoAdaptive, ProgressMarks)
{
    CHDRIFIle hdr;
    MakeGradient(hdr, 40, 30, 12);
    ProgressLog log;
    RunAdaptive(hdr, 0.4f, 4.5f, 0.5f, 1.0f, nullptr, &log);
    EXPECT_EQ(log.percents, (std::vector<int>{0, 30, 40, 50, 60, 70, 80, 90, 100}));
}
