// Which toolkit edit box of a bar has the focus. The frame leaves typing keys to it and the
// host gives it the edit commands first. Tests may put in a finder of their own.
#pragma once

class CWnd;

using XTPFocusedEditFinder = CWnd* (*)();

// Returns the previous finder; null restores the one that finds a focused CXTPEdit.
XTPFocusedEditFinder XTPSetFocusedEditFinder(XTPFocusedEditFinder finder);
CWnd* XTPFocusedToolkitEdit();
