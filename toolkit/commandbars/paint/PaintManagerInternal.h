// What the painters read of bars and controls, in one place.
#pragma once

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/controls/CXTPControlButton.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPImageManager.h"

#include <optional>

inline BOOL XTPIsPopupKind(const CXTPControl* control)
{
    const int type = control->GetType();
    return type == kControlPopup || type == kControlButtonPopup ||
           type == kControlSplitButtonPopup;
}

// Open popup of a control of the popup class and kind.
inline BOOL XTPControlPopped(CXTPControl* control)
{
    if (!XTPIsPopupKind(control) || !control->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)))
        return FALSE;
    return static_cast<CXTPControlPopup*>(control)->GetPopup();
}

inline BOOL XTPIsButtonClass(CXTPControl* control)
{
    return control->IsKindOf(RUNTIME_CLASS(CXTPControlButton));
}

inline BOOL XTPIsVerticalPosition(int position)
{
    return position == kBarLeft || position == kBarRight;
}

inline int XTPBarPositionOf(const CXTPCommandBar* bar)
{
    return bar ? bar->GetPosition() : kBarNone;
}

inline int XTPBarTypeOf(const CXTPCommandBar* bar)
{
    return bar ? bar->GetType() : kBarTypeNormal;
}

// Icons show for styles 2 and 3, and for the automatic style on anything but a submenu item.
inline BOOL XTPShowsIcon(CXTPControl* control)
{
    const int style = control->GetStyle();
    return style == kButtonIcon || style == kButtonIconAndCaption ||
           (style == kButtonAutomatic && control->GetType() != kControlPopup);
}

// The control's icon at a width, or null.
inline CXTPImageManagerIcon* XTPControlIcon(CXTPControl* control, int width)
{
    return control->GetIconId() != 0 ? control->GetImage(width) : nullptr;
}

// The icon's drawn size at a width, keeping its proportions.
inline CSize XTPScaledIconSize(CXTPImageManagerIcon* icon, int width)
{
    const CSize extent = icon->GetExtent();
    if (extent.cx <= 0)
        return CSize(width, width);
    return CSize(width, extent.cy * width / extent.cx);
}

// A w x h box centred in an area.
inline CRect XTPCentredRect(const CRect& area, int w, int h)
{
    const CPoint c = area.CenterPoint();
    return CRect(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h);
}

inline CRect XTPClientRect(CWnd* window)
{
    CRect rc;
    if (window && window->GetSafeHwnd())
        window->GetClientRect(&rc);
    return rc;
}

// Slots that may measure without a DC use the screen's.
class XTPMeasureDC {
public:
    explicit XTPMeasureDC(CDC* dc) : m_dc(dc)
    {
        if (!m_dc)
            m_dc = &m_screen.emplace(static_cast<HWND>(nullptr));
    }
    CDC* get() const { return m_dc; }

private:
    std::optional<CClientDC> m_screen;
    CDC* m_dc;
};
