// The read-only data the HDR and tone-mapping pages find in the program folder, made by the
// program's own curves and tone mapper: the weighting pictures and the "Over-Exposure Fix" curve
// in "Profile", the method pictures and a few starting presets in "Tonemap"; and the Files pane's
// picture for HDR inputs, "hdrfile.jpg".
#pragma once

#include "platform/base/CString.h"

class CISImageEx;
class ProfileCurveModel;

// The "Over-Exposure Fix" weighting: full weight well into the highlights, some left at the top.
void MakeOverExposureCurve(ProfileCurveModel& curve);
// Writes everything under programFolder; false with a reason when a file could not be written.
bool WritePaneDefaultData(const char* programFolder, CString& error);
// The Files pane's stand-in thumbnail for an HDR input that has no preview picture beside it:
// a 200 x 150 page saying "HDR" and "FILE". Kept apart from the data above, whose tests fill
// the program folder the pane looks in.
bool DrawHdrFilePicture(CISImageEx& picture);
// Writes it as "hdrfile.jpg" in programFolder.
bool WriteHdrFilePicture(const char* programFolder, CString& error);
