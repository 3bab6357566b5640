// The expand button at the bottom of a popup that hides rarely used commands.
#pragma once

#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/controls/CXTPControlButton.h"

class CXTPPopupBar::CXTPControlExpandButton : public CXTPControlButton {
    DECLARE_DYNCREATE(CXTPControlExpandButton)

public:
    CXTPControlExpandButton();
    void OnExecute() override;
    void OnMouseHover() override;
    CSize GetSize(CDC* dc) override;
    void Draw(CDC* dc) override;
};
