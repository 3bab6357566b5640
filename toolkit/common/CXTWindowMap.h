// Window handle to the newest classic hook of that window (the head of its chain).
#pragma once

#include "platform/base/CMap.h"
#include "platform/base/CObject.h"

class CXTWindowMap : public CObject, public CMapPtrToPtr {
    DECLARE_DYNAMIC(CXTWindowMap)

public:
    CXTWindowMap() : CMapPtrToPtr(10) {}
};
