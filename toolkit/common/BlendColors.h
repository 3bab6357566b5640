// Per-channel blending of two colours, shared by the gradient fallback and the application's
// own gradient strips.
#pragma once

#include "WinTypes.h"

// Per channel trunc(a * t + b * (1 - t)) in single precision, at most 255.
COLORREF BlendColors(COLORREF a, COLORREF b, float t);
