// What the toolbars, dock bars and docking context ask of their host: its options, docking
// and floating, its frame layout and its popups. Without a host each answers as a host-less
// bar behaves.
#pragma once

#include "WinTypes.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"

class CFrameWnd;
class CWnd;
class CXTPCommandBar;
class CXTPCommandBars;
class CXTPDockBar;
class CXTPPaintManager;
class CXTPToolBar;

// Options ("ShowExpandButtonAlways" TRUE, "SyncFloatingBars" TRUE, "DblClickFloat" FALSE
// without a host).
BOOL XTPHostShowExpandButtonAlways(CXTPCommandBars* host);
BOOL XTPHostSyncFloatingBars(CXTPCommandBars* host);
BOOL XTPHostDblClickFloat(CXTPCommandBars* host);
// Marks the options customised.
void XTPHostSetCustomized(CXTPCommandBars* host);
BOOL XTPHostIsCustomizeMode(CXTPCommandBars* host);
BOOL XTPHostIsQuickCustomizeMode(CXTPCommandBars* host);
// The site handles the customise command.
BOOL XTPHostHandlesCustomize(CXTPCommandBars* host);
CWnd* XTPHostSite(CXTPCommandBars* host);
// The host's paint manager, else the global one.
CXTPPaintManager* XTPHostPaintManager(CXTPCommandBars* host);

// Docking and floating through the host; FALSE without one.
BOOL XTPHostDock(CXTPCommandBars* host, CXTPToolBar* bar, LPCRECT screenRect, CXTPDockBar* dockBar);
BOOL XTPHostDockAt(CXTPCommandBars* host, CXTPToolBar* bar, int position);
BOOL XTPHostFloat(CXTPCommandBars* host, CXTPToolBar* bar);
CXTPDockBar* XTPHostCanDock(CXTPCommandBars* host, CPoint screenPoint, CXTPDockBar* current);
CXTPDockBar* XTPHostDockBar(CXTPCommandBars* host, int position);
void XTPHostRemoveToolBar(CXTPCommandBars* host, CXTPToolBar* bar);
void XTPHostRecalcFrameLayout(CXTPCommandBars* host, BOOL delay);
void XTPHostContextMenu(CXTPCommandBars* host, CPoint screenPoint);
void XTPHostGetHiddenControls(CXTPCommandBars* host, CXTPToolBar* bar, CXTPCommandBar* popup);
void XTPHostAddCustomizeButtons(CXTPCommandBars* host, CXTPToolBar* bar, CXTPCommandBar* popup);

// The frame's layout: at once (notify or not) and the delayed layout flag.
void XTPFrameRecalcLayout(CWnd* frame, BOOL notify);
void XTPFrameDelayRecalcLayout(CWnd* frame, BOOL notify);
// TRUE when a delayed layout was pending; it is then cleared.
BOOL XTPFrameTakeDelayedLayout(CWnd* frame);
