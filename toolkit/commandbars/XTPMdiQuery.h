// What the bars ask of an MDI frame: its client window and the active child.
#pragma once

#include "WinTypes.h"

// The MDI client window among the site's children; null for a frame that is not MDI.
HWND XTPFindMdiClient(HWND site);
// The client's active child and whether it is maximised; null when none is active.
HWND XTPGetActiveMdiChild(HWND mdiClient, BOOL* maximized = nullptr);

// The menu resource a child frame shows when it is active (0 none): the child's own resource
// id, kept on the child window.
void XTPSetMdiChildMenuId(HWND child, UINT menuId);
UINT XTPGetMdiChildMenuId(HWND child);
