// File-name extensions that name one format under several spellings.
#pragma once

#include "platform/base/CString.h"

// The usual spelling of an extension given without its point: "jpg" for "jpeg" and "jpe", "tif"
// for "tiff", in lower case; any other extension as given.
CString UsualExtension(const CString& extension);
// True when the two extensions name one format, whatever their case.
bool SameFormatExtension(const CString& a, const CString& b);
