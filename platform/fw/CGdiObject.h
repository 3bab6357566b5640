// Owners of GDI objects: each deletes its handle when it leaves scope.
#pragma once

#include "WinTypes.h"

#include <utility>

// Owns one GDI handle and deletes it on destruction; the classes below add creation calls and
// typed access for each kind of object. Every creation call passes its new handle to Attach, which
// deletes the old one first, so an object can be made anew in place and a failed creation leaves
// it empty and returns FALSE. A handle should be selected out of its device context before its
// owner goes, as GDI needs that for the deletion.
class CGdiObject {
public:
    CGdiObject() = default;
    explicit CGdiObject(HGDIOBJ handle) : m_hObject(handle) {}
    virtual ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    CGdiObject(CGdiObject&& other) noexcept : m_hObject(other.Detach()) {}
    CGdiObject& operator=(CGdiObject&& other) noexcept
    {
        // Without this test, moving an object onto itself would delete its own handle.
        if (this != &other) {
            DeleteObject();
            m_hObject = other.Detach();
        }
        return *this;
    }

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Takes ownership. The handle must not be the one already held, which would be deleted and
    // then stored.
    BOOL Attach(HGDIOBJ handle)
    {
        DeleteObject();
        m_hObject = handle;
        return handle != nullptr;
    }
    HGDIOBJ Detach() { return std::exchange(m_hObject, nullptr); }
    BOOL DeleteObject()
    {
        // Detaching first leaves the member null whatever the deletion returns, so a second call
        // just returns FALSE.
        HGDIOBJ handle = Detach();
        return handle && ::DeleteObject(handle);
    }
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color)
    {
        return Attach(::CreatePen(style, width, color));
    }
    // Lends the handle; this object still owns and deletes it.
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTA* font) { return Attach(::CreateFontIndirectA(font)); }
    // Height in pixels as LOGFONT's lfHeight (negative: character height).
    BOOL CreateFont(int height, int weight, const char* face, BYTE charSet = DEFAULT_CHARSET);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
public:
    BOOL CreateCompatibleBitmap(HDC dc, int width, int height)
    {
        return Attach(::CreateCompatibleBitmap(dc, width, height));
    }
    BOOL LoadBitmap(UINT id)
    {
        return Attach(::LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)));
    }
    SIZE GetSize() const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreatePolygonRgn(const POINT* points, int count, int mode)
    {
        return Attach(::CreatePolygonRgn(points, count, mode));
    }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};
