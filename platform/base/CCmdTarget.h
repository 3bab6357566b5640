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

    // Runs the handler of a command (or answers an update query) for id and code; with
    // handlerInfo set, only says whether there is one. The base handles nothing.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
    {
        (void)id, (void)code, (void)extra, (void)handlerInfo;
        return FALSE;
    }

protected:
    virtual void OnFinalRelease() { delete this; }

    DWORD m_dwRef = 1;
};
