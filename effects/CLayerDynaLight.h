// Dynamic Light: tiled, contrast-limited equalisation of the luminance applied as a gain.
#pragma once

#include "effects/CLayer.h"

class CPlanarBitmap;

class CLayerDynaLight : public CLayer {
public:
    CLayerDynaLight();
    int Apply(CQuickBitmap& bitmap, double scale) override;

    // luminance is normalised in place; mapped receives the equalised luminance.
    static void LocalEqualize(CPlanarBitmap& luminance, CPlanarBitmap& mapped, double tiles,
                              double blend, double clip);
};
