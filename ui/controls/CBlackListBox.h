// List box with a flat border and the light list background.
#pragma once

#include "platform/fw/CDC.h"
#include "platform/fw/CListBox.h"

class CBlackListBox : public CListBox {
public:
    CBlackListBox();

protected:
    void PreSubclassWindow() override;
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

    CBrush m_backgroundBrush;
    COLORREF m_backgroundColor;
};
