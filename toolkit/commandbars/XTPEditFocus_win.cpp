#include "toolkit/commandbars/XTPEditFocus.h"

#include "toolkit/commandbars/controls/CXTPEdit.h"

namespace {

// The window with the focus when it is a bar's edit box.
CWnd* FindFocusedBarEdit()
{
    return dynamic_cast<CXTPEdit*>(CWnd::FromHandlePermanent(::GetFocus()));
}

XTPFocusedEditFinder g_editFinder = FindFocusedBarEdit;

}  // namespace

XTPFocusedEditFinder XTPSetFocusedEditFinder(XTPFocusedEditFinder finder)
{
    XTPFocusedEditFinder old = g_editFinder;
    g_editFinder = finder ? finder : FindFocusedBarEdit;
    return old;
}

CWnd* XTPFocusedToolkitEdit()
{
    return g_editFinder();
}
