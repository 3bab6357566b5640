// The read-only data the HDR and tone-mapping pages find in the program folder, made by the
// program's own curves and tone mapper: the weighting pictures and the "Over-Exposure Fix" curve
// in "Profile", the method pictures and a few starting presets in "Tonemap".
#pragma once

#include "platform/base/CString.h"

class ProfileCurveModel;

// The "Over-Exposure Fix" weighting: full weight well into the highlights, some left at the top.
void MakeOverExposureCurve(ProfileCurveModel& curve);
// Writes everything under programFolder; false with a reason when a file could not be written.
bool WritePaneDefaultData(const char* programFolder, CString& error);
