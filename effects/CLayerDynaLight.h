// Dynamic Light: tiled, contrast-limited equalisation of the luminance applied as a gain.
#pragma once

#include <vector>

#include "effects/CLayer.h"

class CPlanarBitmap;

class CLayerDynaLight : public CLayer {
public:
    CLayerDynaLight();
    int Apply(CQuickBitmap& bitmap, double scale) override;

    // The rows and columns the bands of tiles reach: tiles under two pixels give bands of no
    // height or width that leave some out.
    struct MappedArea {
        std::vector<bool> rows, columns;
    };
    // luminance is normalised in place; mapped (zero on entry) receives the equalised
    // luminance where the bands reach and stays zero elsewhere.
    static MappedArea LocalEqualize(CPlanarBitmap& luminance, CPlanarBitmap& mapped, double tiles,
                                    double blend, double clip);
};
