// Array of untyped pointers; it owns nothing.
#pragma once

#include "platform/base/CArray.h"

class CPtrArray : public CArray<void*, void*> {};
