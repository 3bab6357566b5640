// Loading toolkit resources from the program's resource module.
#include "toolkit/common/CXTPResourceManager.h"

#include "toolkit/common/XTPGlobals.h"
#include "platform/fw/CGdiObject.h"
#include "platform/fw/CMenu.h"
#include "platform/fw/CToolBar.h"

// Loads resources from the executable that started the process, which is what GetModuleHandle
// gives for a null name, even if this code runs inside a DLL. Menus and bitmaps are handed to the
// caller's wrapper object, toolbars are left to the toolbar's own loader, and strings are decoded
// by hand from their resource block. Failures are reported by FALSE or null.
HINSTANCE XTPResourceHandle()
{
    return ::GetModuleHandleA(nullptr);
}

CXTPResourceManager* CXTPResourceManager::Instance()
{
    return XTPProcessLocalInstance(XTPGetGlobals().resourceManager);
}

BOOL CXTPResourceManager::LoadString(CString* text, UINT id)
{
    // A string lives in block id / 16 + 1 of RT_STRING, as the 16th part of it.
    HINSTANCE module = XTPResourceHandle();
    // For id 1000 the block is 1000 / 16 + 1 = 63, and the string is the part with index 1000 & 15
    // = 8.
    HRSRC block = ::FindResourceA(module, MAKEINTRESOURCEA((id >> 4) + 1), MAKEINTRESOURCEA(6));
    if (!block)
        return FALSE;
    HGLOBAL data = ::LoadResource(module, block);
    const WCHAR* p = data ? static_cast<const WCHAR*>(::LockResource(data)) : nullptr;
    if (!p)
        return FALSE;
    const DWORD size = ::SizeofResource(module, block) / sizeof(WCHAR);
    const WCHAR* end = p + size;
    // Each part is a length word followed by that many characters, with no terminator. An absent
    // string is a lone 0 and takes up one word.
    for (UINT i = 0; i < (id & 15); ++i) {
        if (p >= end)
            return FALSE;
        p += 1 + *p;
    }
    // A length of 0 means the id has no string. The last test rejects a length that runs past the
    // block.
    if (p >= end || *p == 0 || p + 1 + *p > end)
        return FALSE;
    const int length = *p;
    // The first call only measures: in a multi-byte code page the text can need more bytes than it
    // has characters. Because the length is passed explicitly, no terminator is counted.
    const int bytes = ::WideCharToMultiByte(CP_ACP, 0, p + 1, length, nullptr, 0, nullptr, nullptr);
    CString loaded;
    char* to = loaded.GetBufferSetLength(bytes);
    ::WideCharToMultiByte(CP_ACP, 0, p + 1, length, to, bytes, nullptr, nullptr);
    loaded.ReleaseBuffer(bytes);
    *text = loaded;
    return TRUE;
}

BOOL CXTPResourceManager::LoadMenu(CMenu* menu, UINT id)
{
    return menu->Attach(::LoadMenuA(XTPResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(id))));
}

BOOL CXTPResourceManager::LoadToolBar(CToolBar* bar, UINT id)
{
    return bar && bar->LoadToolBar(id);
}

BOOL CXTPResourceManager::LoadBitmap(CBitmap* bitmap, UINT id)
{
    HBITMAP loaded = ::LoadBitmapA(XTPResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(id)));
    if (!loaded)
        return FALSE;
    // A wrapper that already holds a bitmap keeps it. The new one has no other owner, so it is
    // deleted here.
    if (bitmap->GetSafeHandle()) {
        ::DeleteObject(loaded);
        return FALSE;
    }
    return bitmap->Attach(loaded);
}

const void* CXTPResourceManager::LoadDialogTemplate(LPCSTR name)
{
    HINSTANCE module = XTPResourceHandle();
    if (!module)
        return nullptr;
    HRSRC found = ::FindResourceA(module, name, MAKEINTRESOURCEA(5));
    if (!found)
        return nullptr;
    // The returned memory belongs to the module and is not freed by the caller.
    HGLOBAL data = ::LoadResource(module, found);
    return data ? ::LockResource(data) : nullptr;
}
