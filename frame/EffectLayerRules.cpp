/*
 * Works out what a layer row shows from the layer's blend mode and clip state, and carries a
 * visibility change through a run of clipped layers. These functions also write to the layers:
 * asking for a marker can clear a stale clip flag, and the visibility walk relies on those flags
 * to find where a run ends.
 */
#include "frame/EffectLayerRules.h"

#include "effects/CLayerMaster.h"

#include <cctype>

CString LayerBadgeText(int blendMode)
{
    const char* name = BlendModeName(blendMode);
    if (blendMode <= 0 || !name || !*name)
        return CString();
    const char first = char(std::toupper((unsigned char)name[0]));
    CString rest;
    // Vowels are dropped and the first two letters left are kept, so "Screen" gives S and "CR".
    // "Hue" has only vowels after its H, hence the special case below.
    for (const char* p = name + 1; *p; ++p) {
        const char c = char(std::tolower((unsigned char)*p));
        if (c == 'a' || c == 'e' || c == 'o' || c == 'u' || c == 'i')
            continue;
        rest += char(std::toupper((unsigned char)c));
    }
    if (rest.IsEmpty() && first == 'H')
        rest = "UE";
    CString badge;
    badge.Format("%d.%c%s", blendMode, first, (const char*)rest.Left(2));
    return badge;
}

int UpdateClipMarker(CLayerMaster& stack, CLayer& layer)
{
    // The stale flag is cleared before the marker is chosen, so the result never shows a clip that
    // was just removed.
    if (layer.Clip && !stack.CanClipToLayerBelow(layer.Id))
        layer.Clip = 0;
    if (layer.IsMaskLayer()) {
        layer.Clip = 0;
        return stack.IsSourceLayer(layer.Id) ? 1 : 2;
    }
    return layer.Clip ? 20 : 0;
}

void SetVisibleWithClippedAbove(CLayerMaster& stack, int stackIndex, int visible)
{
    CLayer* current = stack.GetLayer(stackIndex);
    if (!current)
        return;
    current->Visible = visible;
    for (int i = stackIndex + 1; i < stack.GetCount(); ++i) {
        CLayer* above = stack.GetLayer(i);
        if (!above)
            continue;
        if (!above->Clip)
            break;
        above->Visible = visible;
    }
}

bool LayerTypeCanClip(int type)
{
    return type != kLayerToneMapped && type != kLayerInputFile && type != kLayerTextureFile;
}
