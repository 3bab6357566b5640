// Effect layers whose result for a pixel depends on that pixel alone: Invert, Tint,
// Brightness/Contrast, Hue/Saturation/Lightness and Vibrance.
#pragma once

#include "effects/CLayer.h"

class CLayerInvert : public CLayer {
public:
    CLayerInvert();
    int Apply(CQuickBitmap& bitmap, double scale) override;
};

class CLayerTint : public CLayer {
public:
    CLayerTint();
    int Apply(CQuickBitmap& bitmap, double scale) override;
};

class CLayerBrContrast : public CLayer {
public:
    CLayerBrContrast();
    int Apply(CQuickBitmap& bitmap, double scale) override;
    int OnParameterButton(int item, int button) override;
};

class CLayerHueSat : public CLayer {
public:
    CLayerHueSat();
    int Apply(CQuickBitmap& bitmap, double scale) override;
    int OnParameterButton(int item, int button) override;

    // Hue, lightness and saturation on 0..255 (saturation over 511, not 510).
    static void ToHsl(double r, double g, double b, double& hue, double& lightness,
                      double& saturation);
    static double HueToChannel(double m1, double m2, double hue);
};

class CLayerVibrance : public CLayer {
public:
    CLayerVibrance();
    int Apply(CQuickBitmap& bitmap, double scale) override;
};

// Brightness b and contrast k (both -1..1) applied to x on 0..1; contrast 0 leaves the
// brightness step alone.
double BrightnessContrastCurve(double b, double k, double x);

// Saturation boost largest at mid saturation, for every pixel of the bitmap.
void VibranceKernel(CQuickBitmap& bitmap, double amount);
