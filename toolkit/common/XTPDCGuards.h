// Scope guards of toolkit paint code: a font, pen or brush selected for a block, a memory DC
// over a bitmap, and an off-screen buffer copied back when the block ends.
#pragma once

#include "WinTypes.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CGdiObject.h"

class CXTPFontDC {
public:
    // Selects nothing when dc or font is null.
    CXTPFontDC(CDC* dc, CFont* font);
    virtual ~CXTPFontDC();
    CXTPFontDC(const CXTPFontDC&) = delete;
    CXTPFontDC& operator=(const CXTPFontDC&) = delete;

private:
    HDC m_hDC;
    HFONT m_oldFont = nullptr;
};

class CXTPPenDC {
public:
    CXTPPenDC(HDC dc, COLORREF colour);
    virtual ~CXTPPenDC();
    CXTPPenDC(const CXTPPenDC&) = delete;
    CXTPPenDC& operator=(const CXTPPenDC&) = delete;
    COLORREF GetColor() const;

private:
    CPen m_pen;
    HDC m_hDC;
    HPEN m_oldPen = nullptr;
};

class CXTPBrushDC {
public:
    CXTPBrushDC(HDC dc, COLORREF colour);
    virtual ~CXTPBrushDC();
    CXTPBrushDC(const CXTPBrushDC&) = delete;
    CXTPBrushDC& operator=(const CXTPBrushDC&) = delete;
    // A new brush in place of the guard's; the brush found at construction still comes back.
    void SetColor(COLORREF colour);

private:
    CBrush m_brush;
    HDC m_hDC;
    HBRUSH m_oldBrush = nullptr;
};

class CXTPCompatibleDC : public CDC {
public:
    // Compatible with dc (the screen for null), with bitmap selected when given.
    CXTPCompatibleDC(CDC* dc, CBitmap* bitmap);
    ~CXTPCompatibleDC() override;

private:
    HGDIOBJ m_oldBitmap = nullptr;
};

class CXTPBufferDC : public CDC {
public:
    // The memory surface spans 0,0 to rect's far corner, so callers keep the target's
    // coordinates; only rect goes back to the target.
    CXTPBufferDC(HDC target, const RECT& rect);
    ~CXTPBufferDC() override;

private:
    HDC m_target;
    CBitmap m_bitmap;
    RECT m_rect;
    HGDIOBJ m_oldBitmap = nullptr;
};
