// CLUTfunc: levels tables and channel histograms.
#include "effects/CLUTfunc.h"

#include <algorithm>
#include <cmath>

// Computes levels curves, samples them into 256-entry lookup tables, and counts channel histograms
// of 8-bit pixels. Both uses share the same arrays, so one object holds either curves or counts at
// a time: building a histogram first wipes what was there. The curve itself is unlimited; rounding
// and limiting to 0 to 255 happen when a table is filled.
double LevelsTransfer(int inBlack, int inWhite, int outBlack, int outWhite, double gamma, double x)
{
    double t = x * 255 - inBlack;
    // Equal input points leave t undivided, which acts as a threshold: at 128, gamma 1 and output
    // 0 to 255, level 128 gives 0 and 129 gives 255.
    if (inWhite != inBlack)
        t /= inWhite - inBlack;
    // A negative t under a fractional power would give NaN, so its magnitude is raised and the
    // sign put back. Input 50 to 200 with gamma 2 takes level 125 to 0.5, then to 0.707.
    if (gamma != 0)
        t = t >= 0 ? std::pow(t, 1 / gamma) : -std::pow(-t, 1 / gamma);
    // A flat output is flat whatever t is, even infinite under a steep gamma.
    if (outWhite == outBlack)
        return outBlack / 255.0;
    if (outWhite >= outBlack)
        return ((outWhite - outBlack) * t + outBlack) / 255;
    return (outBlack - (outBlack - outWhite) * t) / 255;
}

CLUTfunc::CLUTfunc()
    : Red(new int[kLutSize]), Green(new int[kLutSize]), Blue(new int[kLutSize]),
      Brightest(new int[kLutSize]())
{
    SetIdentity();
}

CLUTfunc::~CLUTfunc()
{
    delete[] Red;
    delete[] Green;
    delete[] Blue;
    delete[] Brightest;
}

void CLUTfunc::Clear()
{
    for (int* table : {Red, Green, Blue, Brightest})
        std::fill(table, table + kLutSize, 0);
}

void CLUTfunc::SetIdentity()
{
    for (int i = 0; i < kLutSize; ++i)
        Red[i] = Green[i] = Blue[i] = i;
}

void CLUTfunc::BuildLevels(int* table, int inBlack, int inWhite, int outBlack, int outWhite,
                           double gamma)
{
    // Neutral settings leave the table as it stands, so the result is the identity only if the
    // table held it before.
    if (inBlack == 0 && inWhite == 255 && outBlack == 0 && outWhite == 255 && gamma == 1.0)
        return;
    for (int j = 0; j < kLutSize; ++j) {
        const double v = LevelsTransfer(inBlack, inWhite, outBlack, outWhite, gamma, j / 255.0) * 255 + 0.5;
        table[j] = !(v >= 0) ? 0 : v >= 255 ? 255 : int(v);  // no number: 0
    }
}

void CLUTfunc::BuildRedLevels(int inBlack, int inWhite, int outBlack, int outWhite, double gamma)
{
    BuildLevels(Red, inBlack, inWhite, outBlack, outWhite, gamma);
}

void CLUTfunc::BuildGreenLevels(int inBlack, int inWhite, int outBlack, int outWhite, double gamma)
{
    BuildLevels(Green, inBlack, inWhite, outBlack, outWhite, gamma);
}

void CLUTfunc::BuildBlueLevels(int inBlack, int inWhite, int outBlack, int outWhite, double gamma)
{
    BuildLevels(Blue, inBlack, inWhite, outBlack, outWhite, gamma);
}

void CLUTfunc::BuildHistogram(const BYTE* pixels, int width, int height, int bytesPerPixel, int step)
{
    Clear();
    if (!pixels || width <= 0 || height <= 0 || bytesPerPixel < 3)
        return;
    // A step below 1 would keep the loops from advancing. Step 4 on 10 x 10 pixels counts 3 x 3 of
    // them.
    step = std::max(step, 1);
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    for (int y = 0; y < height; y += step) {
        const BYTE* row = pixels + size_t(y) * rowBytes;
        for (int x = 0; x < width; x += step) {
            const BYTE* p = row + size_t(x) * size_t(bytesPerPixel);
            const BYTE b = p[0], g = p[1], r = p[2];
            ++Red[r];
            ++Green[g];
            ++Blue[b];
            ++Brightest[std::max({r, g, b})];
        }
    }
}
