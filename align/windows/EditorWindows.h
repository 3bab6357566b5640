// Helpers shared by the editors' windows.
#pragma once

#include "platform/fw/CWnd.h"

// The placeholder's window rectangle in the parent's client coordinates.
CRect RectOverPlaceholder(CWnd* parent, CWnd* placeholder);
// A cursor of the program's resources, owned by the caller (DestroyCursor).
HCURSOR LoadOwnCursor(int id);
