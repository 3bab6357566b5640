/*
 * Reaches the host's customisation state through a bar. A null bar is treated like a bar without
 * host, so callers need no check of their own: the getters return null or false, the setter does
 * nothing and the options keep their defaults.
 */
#include "toolkit/commandbars/XTPCustomizeInternal.h"

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPCommandBarsOptions.h"

CXTPControl* XTPGetDragControl(const CXTPCommandBar* bar)
{
    CXTPCommandBars* host = bar ? bar->GetCommandBars() : nullptr;
    return host ? host->GetDragControl() : nullptr;
}

void XTPSetDragControl(const CXTPCommandBar* bar, CXTPControl* control)
{
    if (CXTPCommandBars* host = bar ? bar->GetCommandBars() : nullptr)
        host->SetDragControl(control);
}

CXTPCustomizeDragSource* XTPGetDragSource(const CXTPCommandBar* bar)
{
    CXTPCommandBars* host = bar ? bar->GetCommandBars() : nullptr;
    return host ? host->GetDragSource() : nullptr;
}

XTPExpandOptions XTPGetExpandOptions(const CXTPCommandBar* bar)
{
    XTPExpandOptions result;
    CXTPCommandBars* host = bar ? bar->GetCommandBars() : nullptr;
    const CXTPCommandBarsOptions* options = host ? host->GetCommandBarsOptions() : nullptr;
    // A host that has no options is reported like no host, with hasHost left false and full menus
    // on.
    if (!options)
        return result;
    result.hasHost = true;
    result.alwaysShowFullMenus = options->alwaysShowFullMenus != FALSE;
    result.showFullAfterDelay = options->showFullAfterDelay != FALSE;
    return result;
}

bool XTPIsControlHidden(const CXTPCommandBar* bar, CXTPControl* control)
{
    CXTPCommandBars* host = bar ? bar->GetCommandBars() : nullptr;
    // The host is asked only about a control that is not null.
    return host && control && host->IsControlHidden(control);
}
