/*
 * Checks a toolbar resource's header and length, loads the bitmap of the same id, and only then
 * replaces the image size and command list.
 */
#include "platform/fw/CToolBar.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BOOL CToolBar::LoadToolBar(UINT id)
{
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(241));
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const WORD* data = loaded ? static_cast<const WORD*>(::LockResource(loaded)) : nullptr;
    // The length in words bounds the item loop: a layout of 5 items needs at least 4 + 5 = 9
    // words.
    const DWORD words = found ? ::SizeofResource(module, found) / sizeof(WORD) : 0;
    // Version, image width, image height, item count, then the items.
    if (!data || words < 4 || data[0] != 1 || words < 4u + data[3])
        return FALSE;
    HBITMAP images = ::LoadBitmapA(module, MAKEINTRESOURCEA(id));
    if (!images)
        return FALSE;
    m_bitmap.Attach(images);
    m_imageSize = CSize(data[1], data[2]);
    m_buttons.RemoveAll();
    for (WORD i = 0; i < data[3]; ++i)
        m_buttons.Add(data[4 + i]);
    return TRUE;
}
