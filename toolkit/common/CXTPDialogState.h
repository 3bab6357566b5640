// A base of the classic dialogs and pages: the resource-module state they would restore.
// Nothing makes such a state, so the clean-up has nothing to do.
#pragma once

#include "WinTypes.h"

struct XTPResourceModuleState {
    BOOL active = FALSE;
    HINSTANCE savedResourceHandle = nullptr;
    HINSTANCE savedInstance = nullptr;
};

class CXTPDialogState {
public:
    CXTPDialogState() = default;
    ~CXTPDialogState() { RevertResourceContext(); }
    CXTPDialogState(const CXTPDialogState&) = delete;
    CXTPDialogState& operator=(const CXTPDialogState&) = delete;

    void InitResourceContext() { m_state = nullptr; }
    void RevertResourceContext()
    {
        delete m_state;
        m_state = nullptr;
    }

    XTPResourceModuleState* m_state = nullptr;
};
