// A placeholder that expands at layout time into generated entries: the MDI window list.
#pragma once

#include "toolkit/commandbars/controls/CXTPControlButton.h"

class CXTPControlWindowList : public CXTPControlButton {
    DECLARE_DYNCREATE(CXTPControlWindowList)

public:
    void OnCalcDynamicSize(DWORD mode) override;
    BOOL IsCustomizeDropAllowed(CXTPCommandBar* target, CPoint point, DWORD& dropEffect) override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;
};
