// What the bars and controls use of their neighbours: the paint manager, the menu sounds, the
// popup shadows, accessibility and the input managers. Used only inside the command bars.
#pragma once

#include "toolkit/commandbars/CXTPKeyboardManager.h"
#include "toolkit/commandbars/CXTPMenuSoundPlayer.h"
#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/commandbars/CXTPShadowsManager.h"
#include "toolkit/commandbars/XTPAccessibilityApi.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"
