// The browser's listing filter on file names (the browser's IsAcceptedImageName).
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

// TRUE when a folder listing shows the file: a suffix test on the last four characters
// (".jpg", "jpeg", ".png", ".bmp", ".psd", ".tif") or a RAW name.
BOOL IsAcceptedImageName(CString path);
