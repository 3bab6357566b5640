// The framework's command target: an object with a reference count. Holders of shared toolkit
// objects release them; the last release deletes the object.
#pragma once

#include "platform/base/CObject.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;

    DWORD InternalAddRef() { return ++m_dwRef; }
    // Deletes the object (through OnFinalRelease) when the count reaches 0.
    DWORD InternalRelease();
    DWORD ExternalAddRef() { return InternalAddRef(); }
    DWORD ExternalRelease() { return InternalRelease(); }
    DWORD GetRefCount() const { return m_dwRef; }

protected:
    virtual void OnFinalRelease() { delete this; }

    DWORD m_dwRef = 1;
};
