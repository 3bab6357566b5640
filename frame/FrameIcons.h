// The frame's start-up helpers around the system: the Windows version and the tinted toolbar
// icons.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

// Name and code of the running Windows version; FALSE when the system does not tell.
BOOL GetWindowsVersionName(CString& name, int& code);

// The toolbar bitmap resource (4-bit, 16 colours) drawn into a screen-compatible bitmap through a
// colour table whose standard colours carry the program's tints; null when the resource is
// missing, has another depth or memory runs out. maskColour is spared.
HBITMAP LoadRecolouredToolbarBitmap(UINT resourceId, COLORREF maskColour);
// The recoloured bitmap as the icons of the toolbar resource of that id; 0 without a bitmap.
BOOL LoadToolbarIcons(UINT resourceId);
