// The push button: executes its command on a click.
#pragma once

#include "toolkit/commandbars/controls/CXTPControl.h"

// Execution is split over two handlers: OnClick runs the command for the keyboard and for presses
// on a bar, OnLButtonUp for a mouse click in a popup.
class CXTPControlButton : public CXTPControl {
    DECLARE_DYNCREATE(CXTPControlButton)

public:
    CXTPControlButton();

    void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0)) override;
    void OnLButtonUp(CPoint point) override;
    void Copy(CXTPControl* source, BOOL recursive = FALSE) override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* px) override;
};
