// Pure rules of the generated list entries: captions of recent files and windows, and the
// first MDI child id taken from the active child.
#pragma once

#include "platform/base/CString.h"

// "&<n> <name>" with every "&" of the name doubled (multibyte-aware); n = (start + i + 1) % 10.
CString XTPRecentFileCaption(const CString& displayName, int startNumber, int index);
// "&<n> <text>" for the n-th window (1 for the first); the text is cut to 256 characters.
CString XTPWindowListCaption(int number, const CString& windowText);
// 1 for an active child id 1-14, 0x8000 for 0x8000-0x800E, else the current first id.
UINT XTPFirstMdiChildId(UINT activeChildId, UINT currentFirstId);
// A lead byte of a two-byte character in the system code page.
BOOL XTPIsLeadByte(BYTE c);
