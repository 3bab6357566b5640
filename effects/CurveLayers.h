// Effect layers driven by 256-entry tables: Curves, Color Equalizer, Hue Shift and Levels.
#pragma once

#include "effects/CLayer.h"

class CLayerCurves : public CLayer {
public:
    CLayerCurves();
    int Apply(CQuickBitmap& bitmap, double scale) override;
};

class CLayerCurvesEQ : public CLayer {
public:
    CLayerCurvesEQ();
    int Apply(CQuickBitmap& bitmap, double scale) override;
};

class CLayerCurvesHue : public CLayer {
public:
    CLayerCurvesHue();
    int Apply(CQuickBitmap& bitmap, double scale) override;
};

class CLayerLevels : public CLayer {
public:
    CLayerLevels();
    int Apply(CQuickBitmap& bitmap, double scale) override;
    int OnParameterButton(int item, int button) override;
};
