// What the system shows on its shutdown screen while the program refuses the end of the session:
// a run goes on, or a box waits for the user's answer. The main window holds the reason while a
// run or a box shuts it out, and gives it back once the program can end.
#pragma once

#include "WinTypes.h"

#include <string>

// Sets, changes or takes back the main window's reason from what shuts it out now.
void UpdateShutdownReason(HWND main);

// Called with each message to a window of the program: the main window's reason follows its
// being shut out and the boxes over it coming and going.
void FollowShutdownReason(HWND hwnd, UINT msg);

// The reason the main window gives the system; empty when it gives none.
std::wstring ShutdownReasonOf(HWND main);
