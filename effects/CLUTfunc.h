// Four 256-entry tables: levels lookup tables per channel, or histograms of an 8-bit image.
#pragma once

#include "WinTypes.h"

constexpr int kLutSize = 256;

// The levels curve at x in 0 to 1, as a fraction; not limited to 0 to 1.
double LevelsTransfer(int inBlack, int inWhite, int outBlack, int outWhite, double gamma, double x);

class CLUTfunc {
public:
    CLUTfunc();
    virtual ~CLUTfunc();
    CLUTfunc(const CLUTfunc&) = delete;
    CLUTfunc& operator=(const CLUTfunc&) = delete;

    void Clear();
    void SetIdentity();
    // pixels: B, G, R first in each pixel; rows width x bytesPerPixel apart.
    void BuildHistogram(const BYTE* pixels, int width, int height, int bytesPerPixel, int step);
    void BuildRedLevels(int inBlack, int inWhite, int outBlack, int outWhite, double gamma);
    void BuildGreenLevels(int inBlack, int inWhite, int outBlack, int outWhite, double gamma);
    void BuildBlueLevels(int inBlack, int inWhite, int outBlack, int outWhite, double gamma);

    int* Red;
    int* Green;
    int* Blue;
    int* Brightest;

private:
    static void BuildLevels(int* table, int inBlack, int inWhite, int outBlack, int outWhite,
                            double gamma);
};
