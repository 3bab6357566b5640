// A placeholder that expands at layout time into generated entries: the OLE verb popup of the active document's item.
#pragma once

#include "toolkit/commandbars/controls/CXTPControlButton.h"

class CXTPControlOleItems : public CXTPControlButton {
    DECLARE_DYNCREATE(CXTPControlOleItems)

public:
    void OnCalcDynamicSize(DWORD mode) override;
    BOOL IsCustomizeDropAllowed(CXTPCommandBar* target, CPoint point, DWORD& dropEffect) override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;
};
