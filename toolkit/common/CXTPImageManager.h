// The toolkit's icon store: per command ID a set of icons by width, each icon one command's
// picture at one width with its state variants, and the store's archive form.
#pragma once

#include "WinTypes.h"
#include "platform/base/CCmdTarget.h"
#include "platform/base/CMap.h"
#include "platform/base/CSize.h"
#include "toolkit/common/XTPIconPixels.h"

class CArchive;
struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;
class CDC;
class CXTPImageManager;
class CXTPImageManagerIconSet;
class CXTPPropExchange;

// One picture: a Windows icon or a 32-bit section with per-pixel alpha.
class CXTPIconImage {
public:
    CXTPIconImage() = default;
    ~CXTPIconImage() { Release(); }
    CXTPIconImage(CXTPIconImage&& other) noexcept;
    CXTPIconImage& operator=(CXTPIconImage&& other) noexcept;
    CXTPIconImage(const CXTPIconImage&) = delete;
    CXTPIconImage& operator=(const CXTPIconImage&) = delete;

    static CXTPIconImage WrapIcon(HICON icon);
    static CXTPIconImage WrapBitmap(HBITMAP bitmap);
    static CXTPIconImage WrapShared(const CXTPIconImage& image);

    void AttachIcon(HICON icon);
    void AttachBitmap(HBITMAP bitmap);
    void CopyFrom(const CXTPIconImage& image);
    void Release();

    BOOL IsEmpty() const { return !m_icon && !m_bitmap; }
    BOOL IsAlpha() const { return m_bitmap != nullptr; }
    HICON GetIconHandle() const { return m_icon; }
    HBITMAP GetBitmapHandle() const { return m_bitmap; }
    HBITMAP GetPremultiplied() const { return m_premultiplied; }
    CSize GetExtent() const;
    BOOL EnsurePremultiplied();

private:
    HICON m_icon = nullptr;
    HBITMAP m_bitmap = nullptr;
    HBITMAP m_premultiplied = nullptr;
    BOOL m_owned = TRUE;
};

enum XTPImageState { xtpImageNormal = 0, xtpImageDisabled = 1, xtpImageHot = 2, xtpImageChecked = 3 };

class CXTPImageManagerIcon : public CCmdTarget {
public:
    CXTPImageManagerIcon(UINT id, int width, int height, CXTPImageManagerIconSet* set = nullptr);
    ~CXTPImageManagerIcon() override;

    CXTPIconImage& GetIcon() { return m_normal; }
    CXTPIconImage& GetHotIcon() { return m_hot.IsEmpty() ? m_normal : m_hot; }
    CXTPIconImage& GetCheckedIcon() { return m_checked.IsEmpty() ? GetHotIcon() : m_checked; }
    CXTPIconImage& GetDisabledIcon();
    CXTPIconImage& GetFadedIcon();
    CXTPIconImage& GetShadowIcon();
    BOOL IsAlpha() const { return m_normal.IsAlpha(); }
    CSize GetExtent() const { return m_normal.GetExtent(); }
    UINT GetID() const { return m_id; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    BOOL IsScaled() const { return m_scaled; }
    void SetScaled(BOOL scaled) { m_scaled = scaled; }

    void SetNormalIcon(CXTPIconImage& image);
    void SetHotIcon(CXTPIconImage& image);
    void SetCheckedIcon(CXTPIconImage& image);
    void SetDisabledIcon(CXTPIconImage& image);
    void Clear(BOOL all);
    void ClearGenerated();

    // A new icon of width w scaled from this one's icon pictures; null for an alpha picture.
    CXTPImageManagerIcon* CreateScaledCopy(int width);

    void Draw(CDC* dc, POINT pt, CXTPIconImage& image, SIZE size = SIZE{0, 0});
    void DrawMono(CDC* dc, POINT pt, CXTPIconImage& image, COLORREF colour);
    CXTPImageManager* GetImageManager() const;

    void Serialize(CArchive& ar) override;
    void SerializeImage(CXTPIconImage& image, CArchive& ar);

private:
    void SetSupplied(CXTPIconImage& target, CXTPIconImage& image);

    UINT m_id;
    int m_width;
    int m_height;
    CXTPIconImage m_normal;
    CXTPIconImage m_faded;
    CXTPIconImage m_shadow;
    CXTPIconImage m_hot;
    CXTPIconImage m_checked;
    CXTPIconImage m_disabled;
    CXTPIconImage m_disabledGenerated;
    BOOL m_scaled = FALSE;
    CXTPImageManagerIconSet* m_set;
};

class CXTPImageManagerIconSet : public CCmdTarget {
public:
    using IconMap = CMap<UINT, UINT, CXTPImageManagerIcon*, CXTPImageManagerIcon*>;

    CXTPImageManagerIconSet(UINT id, CXTPImageManager* manager);
    ~CXTPImageManagerIconSet() override;

    CXTPImageManagerIcon* GetOrCreateIcon(int width);
    void SetIcon(CXTPIconImage& image, int width);
    void SetDisabledIcon(CXTPIconImage& image, int width);
    void SetHotIcon(CXTPIconImage& image, int width);
    void SetCheckedIcon(CXTPIconImage& image, int width);
    CXTPImageManagerIcon* GetIcon(int width, BOOL scale = TRUE);
    void RefreshAll();
    void RemoveAll();

    UINT GetID() const { return m_id; }
    CXTPImageManager* GetImageManager() const { return m_manager; }
    IconMap& GetIcons() { return m_icons; }

private:
    UINT m_id;
    CXTPImageManager* m_manager;
    IconMap m_icons;
};

using XTPAlphaBlendProc = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int,
                                        BLENDFUNCTION);

class CXTPImageManager : public CCmdTarget {
public:
    using SetMap = CMap<UINT, UINT, CXTPImageManagerIconSet*, CXTPImageManagerIconSet*>;

    CXTPImageManager();
    ~CXTPImageManager() override;

    BOOL SetIcon(CXTPIconImage& image, UINT id, SIZE size, int state = xtpImageNormal);
    BOOL SetIconsFromImageList(HIMAGELIST list, const UINT* ids, int count, SIZE size,
                               int state = xtpImageNormal);
    BOOL AddBitmapImages(HBITMAP bitmap, const UINT* ids, int count, SIZE size, int state,
                         BOOL alpha);
    BOOL SetIconsFromBitmapResource(UINT bitmapId, const UINT* ids, int count, SIZE size,
                                    int state = xtpImageNormal);
    BOOL SetIconsFromBitmap(UINT toolBarId, HBITMAP bitmap, int state = xtpImageNormal);
    BOOL SetIconsFromToolBarResource(UINT toolBarId, UINT bitmapId, int state = xtpImageNormal);
    BOOL SetIcons(UINT toolBarId, int state = xtpImageNormal);

    CXTPImageManagerIcon* GetImage(UINT id, int width = 16);
    CXTPImageManagerIconSet* GetIconSet(UINT id) const;
    void RefreshAll();
    void RemoveAll();
    COLORREF GetMaskColor() const { return m_maskColor; }
    void SetMaskColor(COLORREF colour) { m_maskColor = colour; }
    BOOL IsAlphaBlendAvailable() const { return m_alphaBlend != nullptr; }
    // Tests set null to reach the state of a system without the function.
    XTPAlphaBlendProc GetAlphaBlendProc() const { return m_alphaBlend; }
    XTPAlphaBlendProc SetAlphaBlendProc(XTPAlphaBlendProc proc);
    BOOL IsMirrored() const { return m_mirror; }
    void SetMirrored(BOOL mirror) { m_mirror = mirror; }
    SetMap& GetSets() { return m_sets; }
    UINT GetHighestId() const { return m_highestId; }

    void Serialize(CArchive& ar) override;
    void DoPropExchange(CXTPPropExchange* px);
    void ExchangeIconSet(UINT id, CXTPPropExchange* px);

private:
    COLORREF m_maskColor = static_cast<COLORREF>(-1);
    SetMap m_sets;
    UINT m_highestId = 68266;
    HMODULE m_module = nullptr;
    XTPAlphaBlendProc m_alphaBlend = nullptr;
    BOOL m_mirror = FALSE;
};

// The process-wide store (a row of the toolkit's globals).
CXTPImageManager* XTPImageManager();

// Bitmap helpers.
CSize GetIconSize(HICON icon);
// A 32-bit bitmap's header and pixels; FALSE for any other depth.
BOOL GetBitmapBits32(HDC dc, HBITMAP bitmap, XTPBitmapRecord& record);
HBITMAP CopyAlphaBitmap(HBITMAP bitmap);
HBITMAP CreatePremultipliedBitmap(HBITMAP bitmap);
// A new 32-bit section of width x height (bottom-up) holding pixels (null: zeros).
HBITMAP XTPCreateSection32(int width, int height, const BYTE* pixels);
// A bitmap's record in its own depth; FALSE when the system cannot describe it.
BOOL XTPBitmapToRecord(HBITMAP bitmap, XTPBitmapRecord& record);
// A section made from a record (never more pixels copied than it holds); null for an empty one.
HBITMAP XTPRecordToBitmap(const XTPBitmapRecord& record);
HBITMAP LoadAlphaBitmapResource(UINT id);
BOOL IsAlphaBitmapResource(UINT id);
BOOL LoadToolBarResource(UINT id, XTPToolBarInfo& info);
COLORREF GetBitmapPixel(HBITMAP bitmap, int x, int y);

// Where the store's resources come from: the data of resource id of a type. Tests may put
// their own reader in place (null: the program's module).
using XTPResourceDataReader = BOOL (*)(UINT id, LPCSTR type, const void** data, DWORD* size);
XTPResourceDataReader XTPSetResourceDataReader(XTPResourceDataReader reader);
// The data of resource id of a type through the store's reader; FALSE when absent.
BOOL XTPReadResourceData(UINT id, LPCSTR type, const void** data, DWORD* size);
