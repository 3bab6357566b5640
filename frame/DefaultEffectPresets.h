// The program folder's default effect presets, written at build time through the same stack,
// preset and picture code the program saves presets with.
#pragma once

#include "platform/base/CString.h"

#include <vector>

class CLayerMaster;

// The landscape's size for the presets' pictures: each picture is this image fitted into the
// preset picture box, as a saved preset's picture is made from the displayed image.
constexpr int kPresetSceneWidth = 320;
constexpr int kPresetSceneHeight = 200;

struct DefaultEffectPreset {
    const char* name;
    void (*build)(CLayerMaster& stack);  // adds the preset's layers over the main layer
};
const std::vector<DefaultEffectPreset>& DefaultEffectPresets();

// Writes "<name>.prs" and "<name>.png" (the landscape with the preset's stack applied) for every
// default preset, and "_default_.png" for presets without a picture, into the folder (made when
// missing). False with a reason when a file could not be written.
bool WriteDefaultEffectPresets(const char* folder, CString& error);
