// Native stand-ins: no keyboard layout and no frame, so only the fallback names and no table.
#include "toolkit/commandbars/CXTPShortcutManager.h"

const CXTPKeyNameSource* XTPSystemKeyNames()
{
    return nullptr;
}

BOOL CXTPShortcutManager::FindDefaultAccelerator(int, CString& text, CXTPCommandBars*)
{
    text.Empty();
    return FALSE;
}
