// The one place toolkit code loads its strings, menus, toolbars, bitmaps and dialog templates
// from.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"
#include "platform/base/ProcessLocal.h"

class CBitmap;
class CMenu;
class CToolBar;

class CXTPResourceManager : public CNoTrackObject {
public:
    // The process's manager; the framework's invalid-argument exception when it cannot be made.
    static CXTPResourceManager* Instance();

    // FALSE, text unchanged, when no module of the program has the string.
    virtual BOOL LoadString(CString* text, UINT id);
    virtual BOOL LoadMenu(CMenu* menu, UINT id);
    // The toolbar's own loading of the toolbar resource id and its bitmap.
    virtual BOOL LoadToolBar(CToolBar* bar, UINT id);
    virtual BOOL LoadBitmap(CBitmap* bitmap, UINT id);
    // The locked template, or null.
    virtual const void* LoadDialogTemplate(LPCSTR name);
};

// The module the toolkit's resources come from (the program's own).
HINSTANCE XTPResourceHandle();
