// The detail crop an edited effect layer is previewed on.
#pragma once

#include "WinTypes.h"

constexpr int kDetailCropSize = 400;

// The crop of a width x height result around its centre moved by the view's scroll offset:
// min(400, width) x min(400, height), its origin kept inside the image.
RECT DetailCropRect(int width, int height, POINT scroll);
