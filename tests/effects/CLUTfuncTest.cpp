/*
 * Tests the levels curve as a plain function and the CLUTfunc tables built from it, then the
 * histograms. The same Red, Green and Blue arrays hold either a lookup table or histogram counts,
 * so each build replaces what the channel held before. LevelsTransfer works on 0..1 and does not
 * clamp; the tables do.
 */
#include "effects/CLUTfunc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LevelsTransfer, CurveValues)
{
    // a and b are the input range, c and d the output range, in byte levels. For 50..200 and x =
    // 25 / 255, t = (25 - 50) / 150 = -1/6, and it stays negative.
    const struct {
        int a, b, c, d;
        double gamma, x, expected;
    } cases[] = {
        {0, 255, 0, 255, 1.0, 0.3, 0.3},
        {0, 255, 255, 0, 1.0, 0.3, 0.7},
        {50, 200, 0, 255, 1.0, 25.0 / 255, -1.0 / 6},
        {50, 200, 0, 255, 1.0, 200.0 / 255, 1.0},
        {0, 255, 0, 255, 2.0, 0.5, std::sqrt(0.5)},
        {0, 255, 20, 220, 1.0, 0.5, (200 * 0.5 + 20) / 255},
        {100, 100, 0, 255, 1.0, 1.0, 155.0},  // no input range: no division
        {0, 255, 0, 255, 0.0, 0.25, 0.25},    // gamma 0: no power
        {0, 255, 0, 255, 2.0, -0.25, -0.5},   // negative t keeps its sign
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.d << " "
                                        << c.gamma << " x " << c.x);
        EXPECT_NEAR(LevelsTransfer(c.a, c.b, c.c, c.d, c.gamma, c.x), c.expected, 1e-12);
    }
}

TEST(CLUTfunc, LevelsTables)
{
    CLUTfunc lut;
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(lut.Red[i] + lut.Green[i] + lut.Blue[i], 3 * i);
    // A marker value that tells "left alone" from "rebuilt as identity", which would give 7.
    lut.Red[7] = 99;
    lut.BuildRedLevels(0, 255, 0, 255, 1.0);  // neutral: left as it was
    EXPECT_EQ(lut.Red[7], 99);
    lut.SetIdentity();
    EXPECT_EQ(lut.Red[7], 7);

    lut.BuildRedLevels(50, 200, 0, 255, 1.0);
    EXPECT_EQ(lut.Red[25], 0);
    EXPECT_EQ(lut.Red[50], 0);
    EXPECT_EQ(lut.Red[200], 255);
    EXPECT_EQ(lut.Red[250], 255);
    // Rounded to nearest: 127.5 + 0.5 gives 128.
    EXPECT_EQ(lut.Red[125], int(75.0 / 150 * 255 + 0.5));
    EXPECT_EQ(lut.Green[125], 125);  // each channel on its own table
    lut.BuildGreenLevels(0, 255, 255, 0, 1.0);
    EXPECT_EQ(lut.Green[0], 255);
    EXPECT_EQ(lut.Green[255], 0);
    lut.BuildBlueLevels(0, 255, 0, 255, 2.0);
    EXPECT_EQ(lut.Blue[64], int(std::sqrt(64.0 / 255) * 255 + 0.5));

    // A flat output under the steepest gamma: above the input white t grows past any double.
    lut.BuildRedLevels(0, 100, 128, 128, 0.001);
    EXPECT_EQ(lut.Red[0], 128);
    EXPECT_EQ(lut.Red[255], 128);
}

TEST(CLUTfunc, Histograms)
{
    // 2 x 2 pixels of B, G, R, A.
    const BYTE pixels[] = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0, 200, 5, 5, 0};
    CLUTfunc lut;
    lut.BuildHistogram(pixels, 2, 2, 4, 1);
    int red = 0, green = 0, blue = 0, brightest = 0;
    for (int i = 0; i < 256; ++i) {
        red += lut.Red[i];
        green += lut.Green[i];
        blue += lut.Blue[i];
        brightest += lut.Brightest[i];
    }
    // Four pixels, each counted once in all four tables. Brightest takes the largest of B, G and
    // R, so the last pixel counts at 200.
    EXPECT_EQ(red + green + blue + brightest, 16);
    EXPECT_EQ(lut.Red[30], 1);
    EXPECT_EQ(lut.Blue[10], 1);
    EXPECT_EQ(lut.Brightest[200], 1);
    EXPECT_EQ(lut.Brightest[90], 1);

    lut.BuildHistogram(pixels, 2, 2, 4, 2);  // only the top-left pixel
    EXPECT_EQ(lut.Red[30], 1);
    EXPECT_EQ(lut.Green[20], 1);
    EXPECT_EQ(lut.Brightest[30], 1);
    EXPECT_EQ(lut.Brightest[200], 0);

    // A null image still resets the counts from the call before.
    lut.BuildHistogram(nullptr, 2, 2, 4, 1);
    EXPECT_EQ(lut.Red[30], 0);
    lut.Clear();
    // Clear leaves zeros, not the identity table, where Red[100] would be 100.
    EXPECT_EQ(lut.Red[100] + lut.Green[100] + lut.Blue[100] + lut.Brightest[0], 0);
}

}  // namespace
