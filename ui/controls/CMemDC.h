// Off-screen drawing surface: drawing reaches the target in one copy when it leaves scope.
#pragma once

#include "platform/fw/CDC.h"

class CMemDC : public CDC {
public:
    // Covers the target's clip box, or the given rectangle (target coordinates).
    explicit CMemDC(CDC* target, const RECT* rect = nullptr);
    ~CMemDC() override;

    // Set before destruction to shrink (0.5: supersampled drawing) or enlarge the copy.
    double m_scale = 1.0;

private:
    CBitmap m_bitmap;
    HGDIOBJ m_oldBitmap = nullptr;
    CDC* m_target;
    CRect m_rect;
    BOOL m_offScreen;
};
