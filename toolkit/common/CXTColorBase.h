// The Custom page's colour controls: a hue/saturation field with a crosshair and a luminance
// bar with a pointer, both picking colours from the pixels of their own image.
#pragma once

#include "WinTypes.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CGdiObject.h"
#include "platform/fw/CStatic.h"
#include "toolkit/common/XTColorDialogRules.h"

// Ends the property sheet holding a colour control's page.
void XTEndColorSheet(CWnd* control, int result);

// The colour controls' common static: the notify style added once, no erasing, arrows kept
// from the dialog manager, and painting through Paint.
class CXTColorStatic : public CStatic {
protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    virtual void Paint(CDC* target) = 0;

private:
    BOOL m_initStatic = TRUE;
};

class CXTColorBase : public CXTColorStatic {
public:
    CXTColorBase() = default;
    ~CXTColorBase() override;

    virtual void SetColor(COLORREF colour);
    virtual COLORREF GetColor() const { return m_colour; }
    virtual void PickPoint(POINT pt, BOOL notify);

    // Which control has the keyboard focus, for the whole process: 0 none, 1 a field, 2 a bar.
    static int& FocusedControl();

    double m_luminance = 0;
    double m_saturation = 0;
    double m_hue = 0;
    POINT m_point{};

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Ends the sheet holding the control's page.
    virtual void EndSheet(int result);
    virtual void FillBackground(CDC* dc, const RECT& rect);
    // Selects a new image bitmap into the control's image context, deleting the previous one.
    void SetImage(CDC* target, int width, int height);

    CDC m_image;
    COLORREF m_colour = 0;

private:
    CBitmap m_bitmap;
    HGDIOBJ m_oldBitmap = nullptr;
};

class CXTColorWnd : public CXTColorBase {
public:
    using CXTColorBase::SetColor;
    void SetColor(COLORREF colour, BOOL moveMarker);
    void PickPoint(POINT pt, BOOL notify) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(CDC* target) override;

private:
    void DrawCrosshair(CDC* dc);
};

class CXTColorLum : public CXTColorBase {
public:
    using CXTColorBase::SetColor;
    void SetColor(COLORREF colour, BOOL moveMarker);
    void PickPoint(POINT pt, BOOL notify) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The bar: the client deflated by 4 at top and bottom, 14 wide from the left edge.
    CRect GetBarRect() const;

    int m_pointerRow = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(CDC* target) override;

private:
    void DrawPointer(CDC* dc);
};
