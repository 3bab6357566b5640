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

    void Discard() { m_bValid = FALSE; }
    // Starts from what the target shows under the rectangle.
    void FromDC();
    BOOL IsValid() const { return m_bValid; }
    const CRect& GetRect() const { return m_rc; }

private:
    CDC* m_pDC;
    CBitmap m_bitmap;
    CRect m_rc;
    HGDIOBJ m_hOldBitmap = nullptr;
    BOOL m_bValid = FALSE;
};
