/*
 * Converts a placeholder's screen rectangle to parent coordinates and loads unshared cursors from
 * the program's own module at the system's cursor size.
 */
#include "align/windows/EditorWindows.h"

CRect RectOverPlaceholder(CWnd* parent, CWnd* placeholder)
{
    CRect rect;
    placeholder->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    return rect;
}

HCURSOR LoadOwnCursor(int id)
{
    return static_cast<HCURSOR>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id),
                                             IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}
