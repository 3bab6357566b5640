// The thumbnail file browser. Its window half is built with the browser; the file-name filter
// is portable and lives in names/.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

class CMultipleSelectorBrowser {
public:
    // TRUE when a folder listing shows the file: a suffix test on the last four characters
    // (".jpg", "jpeg", ".png", ".bmp", ".psd", ".tif") or a RAW name.
    static BOOL IsAcceptedImageName(CString path);
};
