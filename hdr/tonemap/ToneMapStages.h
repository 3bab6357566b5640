// Stages the method bodies run inline: RGBE decoding into float planes, the selective hue mask
// and the bilateral light pass.
#pragma once

#include "hdr/FloatPlane.h"

#include "WinTypes.h"

#include <vector>

class CHDRIFIle;
class CQuickBitmap;

// Planes must already have the image's size. Luminance is CIE Y, raised to 0 when negative.
bool DecodeRGBEPlanes(const CHDRIFIle& image, FloatPlane& red, FloatPlane& green,
                      FloatPlane& blue, FloatPlane& luminance);

// The hue mask of the selective filter (mode 1 sky, 2 skin): 255 leaves a pixel alone, lower
// values protect it. Empty when the mode or strength is not above 0. Colours on any one scale.
std::vector<BYTE> SelectiveFilterMask(const FloatPlane& red, const FloatPlane& green,
                                      const FloatPlane& blue, int mode, float strength);
// The same from 24-bit RGB pixels, rows packed.
std::vector<BYTE> SelectiveFilterMask(const BYTE* rgb, int width, int height, int mode,
                                      float strength);
// A local gain g under the mask: protected hues keep their tone.
inline float MaskGain(float gain, BYTE mask)
{
    const float m = mask / 255.0f;
    return m * gain + (1 - m);
}

// The inverted image, edge-preservingly blurred, soft-light combined with the image and laid
// over it again: bitmap becomes 8-bit data (its hundredths are cleared).
void BilateralLightPass(CQuickBitmap& bitmap, int radius, int haloMode, float strength);

// What FromRGB of the bitmap's own bytes leaves (opaque, hundredths cleared), done in place.
void DropHundredths(CQuickBitmap& bitmap);
