// List of untyped pointers; it owns nothing.
#pragma once

#include "platform/base/CList.h"

class CPtrList : public CList<void*, void*> {
public:
    explicit CPtrList(INT_PTR blockSize = 10) : CList<void*, void*>(blockSize) {}
};
