// The curves the HDR panes draw behind their curve editors: the merge's three built-in
// weighting shapes and the two fixed camera responses, as 256-entry tables; and the editor's
// curve handed to the document.
#pragma once

#include "WinTypes.h"

class CSplineCurve;
class ProfileCurveModel;

// Weighting shape indices, as the document's weighting preset numbers them.
enum : int { kShapeTriLinear = 0, kShapeGaussian = 1, kShapeFlat = 2 };

// v(i) of the shape for i = 0..255, 0 outside the shapes' range; false for an unknown shape.
bool FillWeightingShape(int shape, float values[256]);
// The editor's backdrop bytes of a shape: trunc(v(i) x 255).
bool WeightingBackdrop(int shape, BYTE table[256]);
// "Film and Digital Cameras": the power-1.7 response.
void FilmResponseBackdrop(BYTE table[256]);
// "Ideal Flat": the straight line, one below i where the double product falls short.
void LinearResponseBackdrop(BYTE table[256]);
// The document's curve becomes the editor's: its tension and its points, the old ones gone.
void CopyEditorCurve(const ProfileCurveModel& editor, CSplineCurve& curve);
