// The factory's table of built-in effect layer classes.
#include "effects/BuiltInLayers.h"

#include "effects/CLayerColorMatch.h"
#include "effects/CLayerDrawText.h"
#include "effects/CLayerDynaLight.h"
#include "effects/CLayerLittlePlanet.h"
#include "effects/ChannelWeightLayers.h"
#include "effects/ColorLayers.h"
#include "effects/CurveLayers.h"
#include "effects/FilterLayers.h"
#include "effects/LightMaskLayers.h"
#include "effects/SourceLayers.h"

namespace {

// Turns a layer type number into a function that creates the matching layer class. Each table row
// pairs a type with one instantiation of this template. The lookup hands that function back
// without calling it; a call then returns a new heap object, which the caller has to delete.
template <class T>
CLayer* Make()
{
    return new T;
}

struct BuiltIn {
    int type;
    LayerCreator create;
};

constexpr BuiltIn kBuiltIns[] = {
    {2, Make<CLayerBW>},
    {3, Make<CLayerInvert>},
    {4, Make<CLayerOrton>},
    {5, Make<CLayerBlur>},
    {6, Make<CLayerCurves>},
    {7, Make<CLayerCurvesEQ>},
    {8, Make<CLayerCurvesHue>},
    {9, Make<CLayerLevels>},
    {10, Make<CLayerVignette>},
    {11, Make<CLayerMysterious>},
    {12, Make<CLayerTint>},
    {13, Make<CLayerSharpen>},
    {14, Make<CLayerDenoise>},
    {15, Make<CLayerTexture>},
    {16, Make<CLayerBrContrast>},
    {17, Make<CLayerHueSat>},
    {18, Make<CLayerMicroSharpen>},
    {19, Make<CLayerPolarizer>},
    {20, Make<CLayerNoise>},
    {21, Make<CLayerDynaLight>},
    {22, Make<CLayerLittlePlanet>},
    {23, Make<CLayerVibrance>},
    {24, Make<CLayerSolidColor>},
    {25, Make<CLayerPaintery>},
    {26, Make<CLayerDrawText>},
    {27, Make<CLayerColorMatch>},
};

}  // namespace

LayerCreator BuiltInLayerCreator(int type)
{
    // Rows are matched on their type field, not by position, so their order is free, but a
    // repeated number would hide the later row.
    for (const BuiltIn& b : kBuiltIns)
        if (b.type == type)
            return b.create;
    return nullptr;
}
