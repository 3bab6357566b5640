// Effect layers that weight red, green and blue by a point of the RGB weight triangle:
// BW Filter, Polarizer Filter and Orton Filter.
#pragma once

#include "effects/CLayer.h"

class CLayerBW : public CLayer {
public:
    CLayerBW();
    int Apply(CQuickBitmap& bitmap, double scale) override;
    int OnParameterButton(int item, int button) override;
};

class CLayerPolarizer : public CLayer {
public:
    CLayerPolarizer();
    int Apply(CQuickBitmap& bitmap, double scale) override;
};

class CLayerOrton : public CLayer {
public:
    CLayerOrton();
    int Apply(CQuickBitmap& bitmap, double scale) override;
    int OnParameterButton(int item, int button) override;
};
