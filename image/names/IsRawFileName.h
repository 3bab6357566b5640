// The camera-RAW file-name test: the one place the program's RAW extensions are listed.
#pragma once

#include "platform/base/CString.h"

// 1 when the text after the path's last point is a camera RAW extension (any case), else 0.
int IsRawFileName(CString path);
