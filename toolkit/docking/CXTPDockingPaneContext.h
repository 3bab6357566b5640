// The modal drag of a pane, a tabbed container or a floating frame's content: follows the
// mouse, finds where the object would go, shows it as an inverted frame on the desktop (or in
// translucent windows, with docking stickers) and carries the drop out through the manager.
#pragma once

#include "WinTypes.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/fw/CWnd.h"
#include "toolkit/docking/XTPDockingPaneDefines.h"

#include <vector>

class CXTPDockingPaneBase;
class CXTPDockingPaneManager;

// A translucent preview: the client area in the highlight colour, no background erase.
class CXTPDockingPaneContextAlphaWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// A docking sticker: the arrows (and the centre) of its kind, shaped to the drawn sprites.
class CXTPDockingPaneContextStickerWnd : public CWnd {
public:
    explicit CXTPDockingPaneContextStickerWnd(int kind) : m_kind(kind) {}
    int GetKind() const { return m_kind; }
    int GetHighlighted() const { return m_highlighted; }
    void SetHighlighted(int part) { m_highlighted = part; }
    // The part under the screen point, 0 for none.
    int HitTest(CPoint point) const;
    // Draws the sticker of kind into dc at the origin; highlighted names the lit part.
    static void DrawSticker(HDC dc, int kind, int highlighted);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int m_kind;
    int m_highlighted = 0;
};

class CXTPDockingPaneContext {
public:
    explicit CXTPDockingPaneContext(CXTPDockingPaneManager* manager);
    virtual ~CXTPDockingPaneContext();
    CXTPDockingPaneContext(const CXTPDockingPaneContext&) = delete;
    CXTPDockingPaneContext& operator=(const CXTPDockingPaneContext&) = delete;

    virtual void Drag(CXTPDockingPaneBase* object, CPoint point);
    virtual void Track();
    virtual void Move(CPoint point);
    virtual void InitLoop();
    virtual void EndLoop();
    virtual void DrawFocusRect(BOOL remove = FALSE);
    virtual void FindDockTarget(CPoint point);

    static void AdjustRectangle(CRect& rect, CPoint point);

    CXTPDockingPaneBase* GetTarget() const { return m_target; }
    BOOL IsAttach() const { return m_attach; }
    BOOL IsFloatable() const { return m_floatable; }
    int GetDirection() const { return m_direction; }
    CRect GetFloatingRect() const { return m_floatingRect; }
    CRect GetTargetRect() const { return m_targetRect; }
    // Whether a desktop device context or update lock is still held (only during a drag).
    BOOL IsDesktopHeld() const { return m_dc != nullptr || m_locked; }
    BOOL IsTranslucent() const { return m_translucent; }
    BOOL IsUseStickers() const { return m_useStickers; }
    CXTPDockingPaneBase* GetStickerTarget() const { return m_stickerTarget; }
    CRect GetStickerTargetRect() const { return m_stickerTargetRect; }
    const std::vector<CXTPDockingPaneContextStickerWnd*>& GetStickers() const { return m_stickers; }
    CXTPDockingPaneContextAlphaWnd& GetPreviewWnd() { return m_previewWnd; }
    CXTPDockingPaneContextAlphaWnd& GetTabPreviewWnd() { return m_tabPreviewWnd; }

protected:
    BOOL CanDock(CXTPDockingPaneBase* object, int direction);
    BOOL CanAttach(CXTPDockingPaneBase* object);
    BOOL TestEdgeDocking(const CRect& rect, CPoint point, CXTPDockingPaneBase* object, BOOL inside);
    void GetFocusRegion(HRGN region, const CRect& rect, BOOL attach, BOOL remove) const;
    void UpdateStickers();
    void CreateSticker(const CRect& rect, int kind);
    void DestroyStickers();
    void FreeStickerRegions();
    // The sticker under the point sets the target, the direction or attach, and the highlight.
    void StickerHitTest(CPoint point);
    void DrawTranslucentFocusRect(BOOL remove);
    // Creates a layered preview window at rect, alpha 100.
    void CreatePreview(CXTPDockingPaneContextAlphaWnd& wnd, const CRect& rect);

private:
    // The panes inside the dragged object, in container order.
    CXTPDockingPaneBaseList DraggedPanes() const;

    CPoint m_currentPoint;
    CPoint m_startPoint;
    CRect m_floatingRect;
    CXTPDockingPaneManager* m_manager;
    CXTPDockingPaneBase* m_dragged = nullptr;
    CXTPDockingPaneBase* m_target = nullptr;
    CRect m_targetRect;
    BOOL m_attachShown = FALSE;
    BOOL m_attach = FALSE;
    BOOL m_floatable = TRUE;
    CRect m_lastRect;
    int m_direction = kDockLeft;
    HDC m_dc = nullptr;
    BOOL m_locked = FALSE;
    BOOL m_cancelled = FALSE;

    using SetLayeredFunc = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    CXTPDockingPaneContextAlphaWnd m_previewWnd;
    CXTPDockingPaneContextAlphaWnd m_tabPreviewWnd;
    SetLayeredFunc m_setLayered = nullptr;
    BOOL m_useStickers = FALSE;
    BOOL m_translucent = FALSE;
    CRect m_stickerTargetRect;
    CXTPDockingPaneBase* m_stickerTarget = nullptr;
    std::vector<CXTPDockingPaneContextStickerWnd*> m_stickers;
    HRGN m_stickerRegions[5] = {};
};
