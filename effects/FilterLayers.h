// Effect layers whose work is done by the imaging library's filters: Gaussian Blur, Sharpen,
// Noise-Reduction, Micro Contrast, Paint Effect and Noise Generate.
#pragma once

#include "effects/CLayer.h"

class CLayerBlur : public CLayer {
public:
    CLayerBlur();
    int Apply(CQuickBitmap& bitmap, double scale) override;
};

class CLayerSharpen : public CLayer {
public:
    CLayerSharpen();
    int Apply(CQuickBitmap& bitmap, double scale) override;
};

class CLayerDenoise : public CLayer {
public:
    CLayerDenoise();
    int Apply(CQuickBitmap& bitmap, double scale) override;
};

class CLayerMicroSharpen : public CLayer {
public:
    CLayerMicroSharpen();
    int Apply(CQuickBitmap& bitmap, double scale) override;
};

class CLayerPaintery : public CLayer {
public:
    CLayerPaintery();
    int Apply(CQuickBitmap& bitmap, double scale) override;
};

class CLayerNoise : public CLayer {
public:
    CLayerNoise();
    int Apply(CQuickBitmap& bitmap, double scale) override;
};
