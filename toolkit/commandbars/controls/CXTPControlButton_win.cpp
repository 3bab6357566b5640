// The push button and the label.
#include "toolkit/commandbars/controls/CXTPControlButton.h"

#include "toolkit/commandbars/controls/CXTPControlLabel.h"
#include "toolkit/commandbars/CXTPCommandBar.h"

IMPLEMENT_RUNTIMECLASS(CXTPControlButton, CXTPControl, VERSIONABLE_SCHEMA | 8,
                       &CXTPControlButton::CreateObject)
CObject* CXTPControlButton::CreateObject()
{
    return new CXTPControlButton;
}

CXTPControlButton::CXTPControlButton()
{
    m_type = kControlButton;
}

void CXTPControlButton::OnClick(BOOL keyboard, CPoint point)
{
    if (!m_enabled)
        return;
    // In customise mode a click handles the button itself and leaves its command alone. The bar's
    // open popup and selection are dropped first, before the mouse-down handler takes over.
    if (IsCustomizeMode()) {
        if (m_parent) {
            m_parent->SetPopuped(-1);
            m_parent->SetSelected(-1);
        }
        OnCustomizeMouseDown(point);
        return;
    }
    // A key press has no button-up to wait for, so the command runs at once, in a popup as well.
    if (keyboard) {
        OnExecute();
        return;
    }
    // In a popup the command runs on button up.
    if (m_parent && m_parent->GetType() != kBarTypePopup)
        TrackButtonPress();
}

void CXTPControlButton::OnLButtonUp(CPoint)
{
    // Repeats the tests of OnClick because the release arrives as a separate event. Without the
    // popup test, a button on a bar, whose press loop has already dealt with the click, could
    // execute twice.
    if (m_enabled && m_parent && m_parent->GetType() == kBarTypePopup && !IsCustomizeMode())
        OnExecute();
}

void CXTPControlButton::Copy(CXTPControl* source, BOOL recursive)
{
    CXTPControl::Copy(source, recursive);
}

CXTPControl* CXTPControlButton::Clone(BOOL recursive)
{
    return CXTPControl::Clone(recursive);
}

IMPLEMENT_RUNTIMECLASS(CXTPControlLabel, CXTPControl, VERSIONABLE_SCHEMA | 8,
                       &CXTPControlLabel::CreateObject)
CObject* CXTPControlLabel::CreateObject()
{
    return new CXTPControlLabel;
}

CXTPControlLabel::CXTPControlLabel()
{
    m_type = kControlLabel;
    // SetFlags replaces the whole value, so a caller adding a flag to a label has to include these
    // two again.
    m_flags = kFlagSkipKeyboard | kFlagNoMouseSelect;
}

CXTPControl* CXTPControlLabel::Clone(BOOL recursive)
{
    return CXTPControl::Clone(recursive);
}
