// A placeholder that expands at layout time into generated entries: the toolbars the user can
// show or hide.
#pragma once

#include "toolkit/commandbars/controls/CXTPControlButton.h"

class CXTPControlToolbars : public CXTPControlButton {
    DECLARE_DYNCREATE(CXTPControlToolbars)

public:
    // One generated entry: toggles the visibility of the host's bar at position Tag.
    class CXTPControlToolbar : public CXTPControlButton {
        DECLARE_DYNCREATE(CXTPControlToolbar)

    public:
        void OnExecute() override;
    };

    void OnCalcDynamicSize(DWORD mode) override;
    BOOL IsCustomizeDropAllowed(CXTPCommandBar* target, CPoint point, DWORD& dropEffect) override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;
};
