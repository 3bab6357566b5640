// What the bars and controls use of their neighbours: the paint manager, the menu sounds, the
// popup shadows and the input managers. Used only inside the command bars.
#pragma once

#include "toolkit/commandbars/CXTPKeyboardManager.h"
#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"
#include "toolkit/commandbars/paint/CXTPMenuSoundPlayer.h"
#include "toolkit/commandbars/paint/CXTPShadowsManager.h"

// Requests of the menu-sound player.
constexpr int kSoundCommand = 1;
constexpr int kSoundPopup = 2;
