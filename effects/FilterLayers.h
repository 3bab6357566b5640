// Effect layers whose work is done by the imaging library's filters: Gaussian Blur, Sharpen,
// Noise-Reduction, Micro Contrast, Paint Effect and Noise Generate.
#pragma once

#include "effects/CLayer.h"

// The bitmap's levels as 16-bit R, G, B samples in storage order and back, as
// CQuickBitmap::GetRGB16 and SetRGB16 give them, over the cores.
void GetRGB16Rows(const CQuickBitmap& bitmap, WORD* dst);
void SetRGB16Rows(const WORD* src, CQuickBitmap& bitmap);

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
