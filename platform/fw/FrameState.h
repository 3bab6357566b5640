// Per-frame-window records of the framework: idle work the frame asks of the message loop
// (a layout, a notification) and the frame's default accelerator table.
#pragma once

#include "WinTypes.h"

// Idle flags of a frame.
constexpr UINT kIdleMenu = 0x1;
constexpr UINT kIdleTitle = 0x2;
constexpr UINT kIdleNotify = 0x4;
constexpr UINT kIdleLayout = 0x8;

// Adds flags to the frame's pending idle work.
void AfxSetIdleFlags(HWND frame, UINT flags);
UINT AfxGetIdleFlags(HWND frame);
// Takes flags off once the idle pass has done the work; a window left with none is forgotten.
void AfxClearIdleFlags(HWND frame, UINT flags);

// The table the frame translates with and the shortcut texts come from; null for none.
void AfxSetFrameAccelerator(HWND frame, HACCEL table);
HACCEL AfxGetFrameAccelerator(HWND frame);
// Whether a key-down runs a command of the table: an entry of the virtual key with exactly the
// modifiers held (FCONTROL, FSHIFT, FALT), or, with none held, a character entry of the
// character the key types (0: none).
bool AfxIsAcceleratorKey(HACCEL table, UINT vk, char typed, BYTE modifiers);
