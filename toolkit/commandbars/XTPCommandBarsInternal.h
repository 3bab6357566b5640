// What the bars and controls use of their neighbours: the paint manager, the menu sounds, the
// popup shadows, accessibility and the input managers. Used only inside the command bars.
#pragma once

#include "toolkit/commandbars/CXTPKeyboardManager.h"
#include "toolkit/commandbars/CXTPMenuSoundPlayer.h"
#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/commandbars/CXTPShadowsManager.h"
#include "toolkit/commandbars/XTPAccessibilityApi.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"

// Registers a bar window class (default procedure, arrow cursor) once per call site that keeps
// the result in a static; returns the name.
const char* XTPRegisterBarClass(const char* name, UINT style);
