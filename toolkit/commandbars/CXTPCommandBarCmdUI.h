// The update query of one control of a bar: the framework's update handlers enable, check and
// rename the control through it.
#pragma once

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "platform/fw/CCmdUI.h"

class CXTPCommandBar::CXTPCommandBarCmdUI : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetText(const char* text) override;
    // The control at the query's index of the bar in m_pOther, or null.
    CXTPControl* GetControl() const;
};
