// The classic controls' off-screen surface: drawn at the rectangle's origin, copied to the
// target when it goes unless discarded.
#pragma once

#include "WinTypes.h"
#include "platform/base/CObject.h"
#include "platform/base/CRect.h"
#include "platform/fw/CDC.h"

class CXTMemDC : public CDC {
public:
    // An empty rect takes the target's clip box; fill -1 leaves the surface unfilled.
    CXTMemDC(CDC* target, const RECT& rect, COLORREF fill = static_cast<COLORREF>(-1));
    ~CXTMemDC() override;

    void Discard() { m_valid = FALSE; }
    // Starts from what the target shows under the rectangle.
    void FromDC();
    BOOL IsValid() const { return m_valid; }
    const CRect& GetRect() const { return m_rect; }

private:
    CDC* m_target;
    CBitmap m_bitmap;
    CRect m_rect;
    HGDIOBJ m_oldBitmap = nullptr;
    BOOL m_valid = FALSE;
};
