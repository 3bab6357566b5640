// The tone-mapping preset files of the user's "Tonemap" folder: their names, their order, and
// reading and writing them so that a damaged or half-written file never reaches the tone mapper
// or stays behind.
#pragma once

#include "frame/PresetPictures.h"
#include "platform/base/CString.h"

#include <vector>

class CToneMappingProc;
class ProfileCurveModel;

enum class PresetFileResult {
    kOk,
    kCannotOpen,    // missing or unreadable: ignored without a message
    kDamaged,       // opened but not a whole preset: the tone mapper is left as it was
    kCannotCreate,  // nothing written
    kWriteFailed,   // the partial file was removed
};

// The method's default thumbnail ("_default%d_.png", method + 1) when it exists, else
// "_default_.png", in the program's "Tonemap" folder.
CString PresetThumbnailSource(const char* programFolder, int method);

// The tone mapper's state, then an int32 0. The file is read into a fresh tone mapper first, so
// a damaged file changes nothing.
PresetFileResult LoadToneMapPreset(const char* path, CToneMappingProc& target);
// Written beside the target and moved over it only when whole, so a failure keeps the old file.
PresetFileResult SaveToneMapPreset(const char* path, CToneMappingProc& source);
// The source picture (PNG) at 100 x 100, written as JPEG data under the preset's ".png" name.
PresetFileResult WritePresetThumbnail(const char* sourcePng, const char* destination);
// A weighting profile written the same careful way.
PresetFileResult SaveProfileFile(ProfileCurveModel& curve, const char* path);
