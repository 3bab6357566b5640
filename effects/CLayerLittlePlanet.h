// Little Planet: the image taken as an equirectangular panorama and seen through an inverse
// stereographic projection, down ("Little Planet") or up ("Big Tunnel").
#pragma once

#include "effects/CLayer.h"

class CLayerLittlePlanet : public CLayer {
public:
    CLayerLittlePlanet();
    int Apply(CQuickBitmap& bitmap, double scale) override;

    // dst receives the projection of src; nothing unless both have the same size.
    void Project(const CQuickBitmap& src, CQuickBitmap& dst) const;
    // One byte by cubic convolution over the 4 x 4 pixels the indices name.
    static int SampleBicubic(const BYTE* bytes, int width, int height, double x, double y,
                             const int* columns, const int* rows, int bytesPerPixel);
    void BlendEdges(CQuickBitmap& bitmap, int percent) const;
    static void OverlapEdges(CQuickBitmap& bitmap, int percent);

    int Direction = 0;  // 0 looking down, 1 looking up

private:
    int m_choice = 0;
    int m_edgeMode = 0;
    double m_zoom = 0;
    double m_blend = 0;
    double m_compress = 0;
    double m_rotation = 0;
};
