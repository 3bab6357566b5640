// Dark list box.
#include "ui/controls/CBlackListBox.h"

#include "ui/controls/DarkColors.h"

// Gives a list box a thin flat border when it is subclassed, and answers its reflected colour
// request itself.
BEGIN_MESSAGE_MAP(CBlackListBox, CListBox)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CBlackListBox::CBlackListBox() : m_backgroundBrush(kListBackground), m_backgroundColor(kListBackground) {}

void CBlackListBox::PreSubclassWindow()
{
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_NOSIZE | SWP_FRAMECHANGED);
    ModifyStyle(0, WS_BORDER, SWP_NOSIZE | SWP_FRAMECHANGED);
}

HBRUSH CBlackListBox::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(kBlack);
    // Same colour as the brush, so text does not stand out in boxes.
    dc->SetBkColor(m_backgroundColor);
    return m_backgroundBrush;
}
