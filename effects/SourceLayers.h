// Source layers that make their own image: Solid Color and Texture File.
#pragma once

#include "effects/CLayer.h"

#include <vector>

class CLayerSolidColor : public CLayer {
public:
    CLayerSolidColor();
    int Apply(CQuickBitmap& bitmap, double scale) override;
    int OnParameterButton(int item, int button) override;
    int OnParametersChanged() override;
};

class CLayerTexture : public CLayer {
public:
    CLayerTexture();
    int Apply(CQuickBitmap& bitmap, double scale) override;
    int ApplyOverBase(CQuickBitmap& layer, CQuickBitmap& base, double scale) override;
    int OnParameterButton(int item, int button) override;
    int OnParametersChanged() override;

private:
    // The loaded picture resized for a frame: its pixels, size and top-left corner.
    struct Placement {
        std::vector<BYTE> pixels;
        int width = 0, height = 0, x = 0, y = 0;
    };
    bool MakePlacement(int frameWidth, int frameHeight, Placement& placed) const;

    CString m_loadedPath;
    int m_loadedInvert = 0;
};
