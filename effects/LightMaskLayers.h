// Effect layers that shade the image outside soft elliptical light areas: Vignette and
// Mysterious Light.
#pragma once

#include "effects/CLayer.h"

#include <memory>

// The light mask both layers build during Apply: width x height bytes, row 0 at the top.
class LightMask {
public:
    void Allocate(int width, int height);
    void Free();
    BYTE* Data() const { return m_mask.get(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    std::unique_ptr<BYTE[]> m_mask;
    int m_width = 0;
    int m_height = 0;
};

class CLayerVignette : public CLayer {
public:
    CLayerVignette();
    int Apply(CQuickBitmap& bitmap, double scale) override;
    void BuildMask(int width, int height, double size, double centreX, double centreY,
                   double softness);
    const LightMask& Mask() const { return m_mask; }

private:
    LightMask m_mask;
};

class CLayerMysterious : public CLayer {
public:
    CLayerMysterious();
    int Apply(CQuickBitmap& bitmap, double scale) override;
    void BuildMask(int width, int height, double size, double light1X, double light1Y,
                   double light2X, double light2Y, double softness);
    const LightMask& Mask() const { return m_mask; }

private:
    LightMask m_mask;
};
