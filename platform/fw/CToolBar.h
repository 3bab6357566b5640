// A toolbar's layout from a toolbar resource (type 241): the image size, one command per button
// (0 a separator) and the bitmap of the same id that holds the images.
#pragma once

#include "platform/base/CArray.h"
#include "platform/fw/CControlBar.h"
#include "platform/fw/CGdiObject.h"

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)

public:
    CToolBar() = default;

    // Reads the layout and the bitmap of the id from the program's resources. FALSE, the bar
    // unchanged, when either is missing or the layout is not of version 1.
    BOOL LoadToolBar(UINT id);

    int GetCount() const { return (int)m_buttons.GetSize(); }
    UINT GetItemID(int index) const { return m_buttons[index]; }
    CSize GetImageSize() const { return m_imageSize; }
    CBitmap& GetBitmap() { return m_bitmap; }

protected:
    CArray<UINT, UINT> m_buttons;
    CSize m_imageSize{0, 0};
    CBitmap m_bitmap;
};
