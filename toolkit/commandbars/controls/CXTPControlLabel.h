// A caption-only band: never selected, skipped by keys and the mouse.
#pragma once

#include "toolkit/commandbars/controls/CXTPControl.h"

class CXTPControlLabel : public CXTPControl {
    DECLARE_DYNCREATE(CXTPControlLabel)

public:
    CXTPControlLabel();

    int GetSelected() const override { return kSelectedNone; }
    BOOL IsLabel() const override { return TRUE; }
    CXTPControl* Clone(BOOL recursive = FALSE) override;
};
