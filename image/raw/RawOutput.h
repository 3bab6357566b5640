// Output writers of the RAW bridge: orientation, white point and the tonal curves.
#pragma once

#include "WinTypes.h"

#include <cstdint>

// The decoder's processed image: four linear 16-bit samples per pixel (R, G, B, unused), rows
// top-down, not yet oriented.
struct RawProcessed {
    const uint16_t (*image)[4] = nullptr;
    int width = 0;
    int height = 0;
    int flip = 0;               // bit 4 exchanges rows and columns, 2 reverses rows, 1 columns
    bool fujiLayout = false;    // sensor with the 45-degree layout
    float brightness = 1.0f;
};

constexpr int kRawFlipSwap = 4;
constexpr int kRawFlipRows = 2;
constexpr int kRawFlipColumns = 1;

// Orientation given in degrees (90, 180, 270, also beyond a turn) to a flip code; others unchanged.
int RawReduceFlip(int flip);

// Output size: width and height exchanged when the flip exchanges rows and columns.
void RawOrientedSize(const RawProcessed& p, int& width, int& height);

// The level (32 to 8191, in units of 8) that only 1 per cent of the samples of the brightest
// channel exceed, from per-channel histograms of value >> 3.
int RawWhitePoint(const RawProcessed& p);

// Rec. 709 curve (power 0.45, toe slope 4.5) reaching full scale at imax: 65536 entries.
void RawGammaCurve(int imax, uint16_t* curve);

// The writers fill width x height x 3 samples, R, G, B, top-down, in the final orientation.
void write_rgb16_linear(const RawProcessed& p, WORD* out);
void write_rgb16_scaled(const RawProcessed& p, int white, WORD* out);
void write_rgb16_curve(const RawProcessed& p, int white, WORD* out);
void write_rgb8_curve(const RawProcessed& p, int white, BYTE* out);
