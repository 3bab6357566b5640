// Local photographic tone reproduction of one luminance plane: the plane is scaled so that its
// log average lands on the key, and every pixel is divided by 1 plus the local average at the
// first scale of a Gaussian pyramid whose centre-surround contrast exceeds a threshold.
#pragma once

#include "hdr/FloatPlane.h"

// Results of PhotographicToneMap.
constexpr int kPhotographicOk = 0;
constexpr int kPhotographicNoMemory = 1;   // output untouched; "Memory allocation error!" shown
constexpr int kPhotographicBadArgument = 2;  // sizes differ or scales out of range; untouched

// output must already have input's size; it may be the input itself. scales >= 1, lowestScale
// and highestScale above 0. All working state is per call, so calls may run side by side.
// A plane whose larger side is 1 has no pyramid: it is compressed as with one scale.
int PhotographicToneMap(const FloatPlane& input, FloatPlane& output, float key, float phi,
                        int scales, int lowestScale, int highestScale);
