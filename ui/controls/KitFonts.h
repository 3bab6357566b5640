// The system's menu font as the kit's controls size it (the 340-byte metrics of the system).
#pragma once

#include "WinTypes.h"

// weight -1 keeps the menu font's own weight.
LOGFONTA MenuLogFont(int height, int weight);
