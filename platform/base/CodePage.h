// Text conversion into the system code page: one implementation per build (CodePage_native.cpp,
// CodePage_win.cpp).
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <cstddef>

// UTF-16 code units to the code page; characters it lacks become '?'.
CString Utf16ToCodePage(const WORD* units, size_t count);
