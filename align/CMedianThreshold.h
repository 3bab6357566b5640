// Whole-pixel shift between two exposures from median-threshold bitmaps, coarse to fine.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <vector>

struct SourceImage;

class CMedianThreshold {
public:
    CMedianThreshold() = default;
    virtual ~CMedianThreshold() = default;

    // RGB images, 3 bytes per pixel, rows packed. out = (x, y): image 2 moved right by x and
    // down by y, centred on image 1, matches image 1 best. False, with (0, 0), for a missing or
    // empty image or when memory runs out.
    bool Align(int out[2], const BYTE* image1, int width1, int height1, const BYTE* image2,
               int width2, int height2) const;
    // The same on grey planes, one byte per pixel.
    bool AlignGrey(int out[2], const BYTE* grey1, int width1, int height1, const BYTE* grey2,
                   int width2, int height2) const;

    // The largest shift tried each way at each level, around the coarser level's estimate.
    int SearchRadius = 1;

private:
    void Search(int out[2], const BYTE* grey1, int width1, int height1, const BYTE* grey2,
                int width2, int height2) const;
};

constexpr double kMedianFraction = 0.5;
constexpr int kExclusionTolerance = 4;  // grey levels strictly inside median +- 4 carry no bit

// Pyramid levels above full size for a shorter side of `shorterSide` pixels.
int MedianThresholdDepth(int shorterSide);

// grey = (R + G + B) / 3 per pixel; the 16-bit form takes each sample's high byte.
void GreyFromRgb8(const BYTE* rgb, size_t pixels, BYTE* grey);
void GreyFromRgb16(const WORD* rgb, size_t pixels, BYTE* grey);

// A record's grey plane from Rgb8, else from the high bytes of Rgb16; false without either or
// without memory.
bool GreyFromRecord(const SourceImage& rec, std::vector<BYTE>& grey);

// The smallest level whose cumulative fraction reaches one half; 256 when none does.
int MedianGreyLevel(const BYTE* grey, size_t pixels);
