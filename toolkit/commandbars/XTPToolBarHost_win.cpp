// The bars' questions to their host, answered by the host when there is one.
#include "toolkit/commandbars/XTPToolBarHost.h"

#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPCommandBarsOptions.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/FrameState.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"

BOOL XTPHostShowExpandButtonAlways(CXTPCommandBars* host)
{
    // The option is read afresh on each call, so a change made in the host's options shows at the
    // next question.
    return host ? host->GetCommandBarsOptions()->showExpandButtonAlways : TRUE;
}

BOOL XTPHostSyncFloatingBars(CXTPCommandBars* host)
{
    return host ? host->GetCommandBarsOptions()->syncFloatingBars : TRUE;
}

BOOL XTPHostDblClickFloat(CXTPCommandBars* host)
{
    return host ? host->GetCommandBarsOptions()->dblClickFloat : FALSE;
}

void XTPHostSetCustomized(CXTPCommandBars* host)
{
    // Without a host there are no options to mark, and the call does nothing.
    if (host)
        host->GetCommandBarsOptions()->customized = TRUE;
}

BOOL XTPHostIsCustomizeMode(CXTPCommandBars* host)
{
    // The && makes the answer exactly TRUE or FALSE, whatever nonzero value the host returns.
    return host && host->IsCustomizeMode();
}

BOOL XTPHostIsQuickCustomizeMode(CXTPCommandBars* host)
{
    return host && host->IsQuickCustomizeMode();
}

BOOL XTPHostHandlesCustomize(CXTPCommandBars* host)
{
    return host && host->IsCustomizeAvail();
}

CWnd* XTPHostSite(CXTPCommandBars* host)
{
    return host ? host->GetSite() : nullptr;
}

CXTPPaintManager* XTPHostPaintManager(CXTPCommandBars* host)
{
    // Drawing code gets the global manager here, so a bar can be painted before it has a host.
    return host ? host->GetPaintManager() : CXTPPaintManager::Instance();
}

BOOL XTPHostDock(CXTPCommandBars* host, CXTPToolBar* bar, LPCRECT screenRect, CXTPDockBar* dockBar)
{
    // A missing host and a host that refuses both give FALSE; the caller cannot tell them apart.
    return host && host->DockCommandBar(bar, screenRect, dockBar);
}

BOOL XTPHostDockAt(CXTPCommandBars* host, CXTPToolBar* bar, int position)
{
    // The cast selects the DockCommandBar overload that takes a position. The number is not
    // range-checked here, so callers must pass an XTPBarPosition value.
    return host && host->DockCommandBar(bar, static_cast<XTPBarPosition>(position));
}

BOOL XTPHostFloat(CXTPCommandBars* host, CXTPToolBar* bar)
{
    return host && host->FloatCommandBar(bar);
}

CXTPDockBar* XTPHostCanDock(CXTPCommandBars* host, CPoint screenPoint, CXTPDockBar* current)
{
    // Null means that there is no dock bar to offer, which is also the answer without a host.
    return host ? host->CanDock(screenPoint, current) : nullptr;
}

CXTPDockBar* XTPHostDockBar(CXTPCommandBars* host, int position)
{
    return host ? host->GetDockBar(position) : nullptr;
}

void XTPHostRemoveToolBar(CXTPCommandBars* host, CXTPToolBar* bar)
{
    if (host)
        host->RemoveToolBar(bar);
}

void XTPHostRecalcFrameLayout(CXTPCommandBars* host, BOOL delay)
{
    if (host)
        host->RecalcFrameLayout(delay);
}

void XTPHostContextMenu(CXTPCommandBars* host, CPoint screenPoint)
{
    if (host)
        host->ContextMenu(screenPoint);
}

void XTPHostGetHiddenControls(CXTPCommandBars* host, CXTPToolBar* bar, CXTPCommandBar* popup)
{
    // Without a host the popup is left as the caller passed it.
    if (host)
        host->GetHiddenControls(bar, popup);
}

void XTPHostAddCustomizeButtons(CXTPCommandBars* host, CXTPToolBar* bar, CXTPCommandBar* popup)
{
    if (host)
        host->AddCustomizeButtons(bar, popup);
}

void XTPFrameRecalcLayout(CWnd* frame, BOOL notify)
{
    // The cast gives null for a null pointer and for a window that is not a CFrameWnd, so both are
    // ignored.
    if (auto* f = dynamic_cast<CFrameWnd*>(frame))
        f->RecalcLayout(notify);
}

void XTPFrameDelayRecalcLayout(CWnd* frame, BOOL notify)
{
    if (auto* f = dynamic_cast<CFrameWnd*>(frame))
        f->DelayRecalcLayout(notify);
}

BOOL XTPFrameTakeDelayedLayout(CWnd* frame)
{
    // The window must exist before its idle flags can be looked up by handle.
    if (!frame || !frame->GetSafeHwnd() || !(AfxGetIdleFlags(frame->GetSafeHwnd()) & kIdleLayout))
        return FALSE;
    // Taking the flag consumes the request: a second call returns FALSE until a layout is delayed
    // again. No layout is done here, so a caller that gets TRUE has to do it.
    AfxClearIdleFlags(frame->GetSafeHwnd(), kIdleLayout);
    return TRUE;
}
