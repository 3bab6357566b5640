// The HDR simulator of the right Files pane: the inputs' thumbnails merged into a small HDR and
// tone-mapped by a quick operator, its histogram, and the text of the project's resize.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <vector>

class CHDRIFIle;
class CISImageEx;
class CPtrArray;
class CZELIMDoc;

// value i -> the levels stretch from black 10 and white 240 to 0..255, gamma 1.
void BuildQuickLevels(BYTE table[256]);

// rgb: the HDR image's width x height x 3, red first, rows without padding.
void QuickToneMap(BYTE* rgb, const CHDRIFIle& hdr, float contrast, float intensity,
                  float saturation, float tiles, float clip, float equalisation, float gamma);

enum class QuickPreviewResult {
    NoInputs,  // the preview empties
    Kept,      // an HDR input or no thumbnail size: the last picture stays
    Made,
};

// The working records of the simulator: one per input whose thumbnail has the last size seen,
// levels applied, the one of smallest |EV| the reference. Records and buffers are the caller's
// (DeleteSourceRecords).
QuickPreviewResult MakeQuickRecords(const CZELIMDoc& doc, const BYTE levels[256],
                                    CPtrArray& records);
// The whole simulator: result becomes the 24-bit tone-mapped merge when Made.
QuickPreviewResult BuildQuickPreview(const CZELIMDoc& doc, const BYTE levels[256],
                                     CISImageEx& result);

// The histogram curves of an RGB picture (red first), each channel counted as itself.
void CountPreviewHistogram(const BYTE* rgb, int width, int height, DWORD red[256],
                           DWORD green[256], DWORD blue[256], DWORD brightest[256]);

// "50%" or "50% (2000 x 1500)" for a factor and the working size (0 = unknown).
CString ResizeText(double factor, int workWidth, int workHeight);
// Working size from the first input's file when it is unknown (not for RAW files).
void MeasureWorkSize(CZELIMDoc& doc);
