// A placeholder that expands at layout time into generated entries: the tab-workspace actions.
#pragma once

#include "toolkit/commandbars/controls/CXTPControlButton.h"

class CXTPControlWorkspaceActions : public CXTPControlButton {
    DECLARE_DYNCREATE(CXTPControlWorkspaceActions)

public:
    void OnCalcDynamicSize(DWORD mode) override;
    BOOL IsCustomizeDropAllowed(CXTPCommandBar* target, CPoint point, DWORD& dropEffect) override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;
};
