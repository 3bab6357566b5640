// The translucent style of the drag-and-dock context: layered preview windows and the docking
// stickers, shaped to their drawn sprites, that the user drops onto.
#include "toolkit/docking/CXTPDockingPaneContext.h"

#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneLayout.h"
#include "toolkit/docking/CXTPDockingPaneManager.h"
#include "toolkit/docking/CXTPDockingPaneSplitterContainer.h"
#include "toolkit/docking/XTPDockingStickers.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTPResourceManager.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/common/XTPGlobals.h"

#include <commctrl.h>

namespace {

// Pixels of this pure green in a sprite become transparent when the image list draws it.
constexpr COLORREF kStickerMask = RGB(0, 255, 0);
// Index in the sticker table of the cross background, which comes from its own bitmap and not from
// the theme's sheet.
constexpr int kStickerCrossEntry = 10;
// Out of 255, so the preview is about 39 percent opaque.
constexpr BYTE kStickerPreviewAlpha = 100;

// Copies one sprite out of the sheet and draws it through a temporary image list with green
// as the mask colour.
void DrawStickerSprite(HDC dc, HBITMAP sheet, const XTPStickerEntry& entry, POINT dest)
{
    if (!sheet)
        return;
    const int w = entry.source.right - entry.source.left;
    const int h = entry.source.bottom - entry.source.top;
    HDC sheetDC = ::CreateCompatibleDC(dc);
    HDC spriteDC = ::CreateCompatibleDC(dc);
    HBITMAP sprite = ::CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ oldSheet = ::SelectObject(sheetDC, sheet);
    // Both bitmaps are selected out again before the image list is touched: a bitmap still
    // selected into a device context can't be handed to ImageList_AddMasked.
    HGDIOBJ oldSprite = ::SelectObject(spriteDC, sprite);
    ::BitBlt(spriteDC, 0, 0, w, h, sheetDC, entry.source.left, entry.source.top, SRCCOPY);
    ::SelectObject(spriteDC, oldSprite);
    ::SelectObject(sheetDC, oldSheet);
    ::DeleteDC(spriteDC);
    ::DeleteDC(sheetDC);
    HIMAGELIST list = ImageList_Create(w, h, ILC_COLOR24 | ILC_MASK, 1, 0);
    if (list) {
        // The image list takes its own copy of the pixels, so sprite is still ours to delete. A
        // failed add answers -1 and the part is not drawn.
        if (ImageList_AddMasked(list, sprite, kStickerMask) >= 0)
            ImageList_Draw(list, 0, dc, dest.x, dest.y, ILD_NORMAL);
        ImageList_Destroy(list);
    }
    ::DeleteObject(sprite);
}

HBITMAP LoadStickerBitmap(int id)
{
    return ::LoadBitmapA(XTPResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(id)));
}

// Where a part of a sticker of kind goes: the table destination in the cross, the origin alone.
POINT StickerPartOrigin(int kind, const XTPStickerEntry& entry)
{
    // kStickerCross covers several bits, so the test asks for the full set. A single edge sticker
    // shares one of those bits and must not pass as a cross.
    if ((kind & kStickerCross) == kStickerCross)
        return entry.offset;
    return POINT{0, 0};
}

// A black memory surface of size, drawn by draw; answers the 32-bit pixels top-down.
std::vector<DWORD> RenderOnBlack(HDC reference, SIZE size, const std::function<void(HDC)>& draw)
{
    // Starts as zeros, which mean black. If the surface can't be made the caller sees an undrawn
    // picture: no region and no hit.
    std::vector<DWORD> pixels(static_cast<size_t>(size.cx) * size.cy);
    if (pixels.empty())
        return pixels;
    HDC mem = ::CreateCompatibleDC(reference);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    // The negative height makes the rows run top-down, so pixel (x, y) is at y * cx + x. At 32
    // bits a pixel the rows need no padding.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP surface = ::CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (surface && bits) {
        HGDIOBJ old = ::SelectObject(mem, surface);
        RECT all = {0, 0, size.cx, size.cy};
        ::FillRect(mem, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        draw(mem);
        ::GdiFlush();
        // GDI batches its drawing, hence the flush before the bits are read directly. The top byte
        // of a pixel carries no colour and is masked off, so that comparing with 0 means black.
        const auto* src = static_cast<const DWORD*>(bits);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = src[i] & 0xFFFFFF;
        ::SelectObject(mem, old);
    }
    if (surface)
        ::DeleteObject(surface);
    ::DeleteDC(mem);
    return pixels;
}

// The region of every non-black pixel of the sticker drawn at its normal state.
HRGN BuildStickerRegion(int kind, SIZE size)
{
    HDC screen = ::GetDC(nullptr);
    const std::vector<DWORD> pixels = RenderOnBlack(
        screen, size, [kind](HDC dc) { CXTPDockingPaneContextStickerWnd::DrawSticker(dc, kind, 0); });
    ::ReleaseDC(nullptr, screen);
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    if (pixels.empty())
        return region;
    for (const XTPScanRun& run : XTPScanLineRuns(size.cx, size.cy, [&](int x, int y) {
             return pixels[static_cast<size_t>(y) * size.cx + x] != 0;
         })) {
        // CreateRectRgn leaves out its bottom edge, so y to y + 1 is exactly one row.
        HRGN line = ::CreateRectRgn(run.left, run.y, run.right, run.y + 1);
        ::CombineRgn(region, region, line, RGN_OR);
        ::DeleteObject(line);
    }
    return region;
}

// The preview and sticker windows: no background erase, and paint fills the client area.
template <class Paint>
bool PaintWithoutErase(HWND hwnd, UINT msg, LRESULT& result, Paint paint)
{
    if (msg == WM_ERASEBKGND) {
        // TRUE tells Windows that the background is done, which avoids a flash before the paint.
        result = TRUE;
        return true;
    }
    if (msg != WM_PAINT)
        return false;
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    paint(dc, client);
    ::EndPaint(hwnd, &ps);
    result = 0;
    return true;
}

}  // namespace

// ---- preview window

LRESULT CXTPDockingPaneContextAlphaWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The window paints itself solid; the see-through look comes from the alpha that CreatePreview
    // sets.
    if (PaintWithoutErase(m_hWnd, msg, result, [](HDC dc, const RECT& client) {
            ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        }))
        return result;
    return CWnd::WindowProc(msg, wParam, lParam);
}

// ---- sticker window

void CXTPDockingPaneContextStickerWnd::DrawSticker(HDC dc, int kind, int highlighted)
{
    const XTPStickerEntry* table = XTPGetGlobals().stickers;
    if (!table)
        return;
    HBITMAP sheet = LoadStickerBitmap(XTPStickerSheetOf(CXTPColorManager::CurrentSystemTheme()));
    // The cross background goes first because the parts are drawn over it.
    if ((kind & kStickerCross) == kStickerCross) {
        HBITMAP cross = LoadStickerBitmap(kStickerCrossBitmap);
        DrawStickerSprite(dc, cross, table[kStickerCrossEntry], table[kStickerCrossEntry].offset);
        if (cross)
            ::DeleteObject(cross);
    }
    for (int part : kStickerPartOrder) {
        if (!(kind & part))
            continue;
        const XTPStickerEntry& entry = table[XTPStickerEntryOf(part, part == highlighted)];
        DrawStickerSprite(dc, sheet, entry, StickerPartOrigin(kind, entry));
    }
    if (sheet)
        ::DeleteObject(sheet);
}

// Takes a screen point and returns the bit of the part under it, or 0. A part is tested by drawing
// it alone on black, at its place in the sticker, and looking at the one pixel under the point, so
// the transparent corners of a sprite don't answer.
int CXTPDockingPaneContextStickerWnd::HitTest(CPoint point) const
{
    CRect window;
    ::GetWindowRect(m_hWnd, &window);
    if (!window.PtInRect(point))
        return 0;
    const XTPStickerEntry* table = XTPGetGlobals().stickers;
    if (!table)
        return 0;
    // With the window at (300, 200), the point (340, 210) becomes (40, 10). In a window 88 pixels
    // wide that is pixel 10 * 88 + 40 = 920. The PtInRect test above keeps the index inside the
    // picture.
    const CPoint local(point.x - window.left, point.y - window.top);
    const SIZE size = {window.Width(), window.Height()};
    // The blue sheet serves for hit testing under every theme, so the areas that answer don't
    // depend on the sheet that is painted.
    HBITMAP sheet = LoadStickerBitmap(kStickerSheetBlue);
    HBITMAP cross = LoadStickerBitmap(kStickerCrossBitmap);
    HDC screen = ::GetDC(nullptr);
    const int hit = XTPStickerHitPart(m_kind, [&](int part) {
        // The centre answers over the whole cross background.
        const bool centre = part == kStickerCentre;
        const XTPStickerEntry& entry =
            table[centre ? kStickerCrossEntry : XTPStickerEntryOf(part, false)];
        const std::vector<DWORD> pixels = RenderOnBlack(screen, size, [&](HDC dc) {
            DrawStickerSprite(dc, centre ? cross : sheet, entry, StickerPartOrigin(m_kind, entry));
        });
        return !pixels.empty() && pixels[static_cast<size_t>(local.y) * size.cx + local.x] != 0;
    });
    ::ReleaseDC(nullptr, screen);
    if (sheet)
        ::DeleteObject(sheet);
    if (cross)
        ::DeleteObject(cross);
    return hit;
}

LRESULT CXTPDockingPaneContextStickerWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (PaintWithoutErase(m_hWnd, msg, result, [this](HDC dc, const RECT& client) {
            // The black fill and the parts are put together in the buffer, so the user doesn't see
            // the sticker being built up when the highlight changes.
            CXTPBufferDC buffer(dc, client);
            ::FillRect(buffer, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            DrawSticker(buffer, m_kind, m_highlighted);
        }))
        return result;
    return CWnd::WindowProc(msg, wParam, lParam);
}

// ---- the context's translucent and sticker steps

void CXTPDockingPaneContext::CreatePreview(CXTPDockingPaneContextAlphaWnd& wnd, const CRect& rect)
{
    if (wnd.GetSafeHwnd())
        wnd.DestroyWindow();
    CWnd* site = m_manager ? m_manager->GetSite() : nullptr;
    if (!wnd.CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, CWnd::DefaultClassName(), "",
                      WS_POPUP, rect, site, 0))
        return;
    // A layered window isn't displayed until its attributes are set, so this has to come before
    // the window is shown.
    if (m_setLayered)
        m_setLayered(wnd.GetSafeHwnd(), 0, kStickerPreviewAlpha, LWA_ALPHA);
}

// Shows the current target, or the floating place when there is none, with one window, or two when
// attaching: one for the body and one for the tab.
void CXTPDockingPaneContext::DrawTranslucentFocusRect(BOOL remove)
{
    CRect rect = m_target ? m_targetRect : m_floatingRect;
    // With no target and no right to float, a drop would do nothing, so there is nothing to show.
    if (!m_target && !m_floatable)
        rect.SetRectEmpty();
    m_lastRect = rect;
    if (remove || rect.IsRectEmpty()) {
        // Nothing to preview: the windows hide until a target or a floating place comes back.
        for (CXTPDockingPaneContextAlphaWnd* wnd : {&m_previewWnd, &m_tabPreviewWnd})
            if (wnd->GetSafeHwnd())
                wnd->ShowWindow(SW_HIDE);
        return;
    }
    // The hiding branch leaves m_attachShown alone. A tab window that was merely hidden is
    // therefore still destroyed here by the next preview that isn't an attach.
    if (m_attach != m_attachShown) {
        if (!m_attach && m_tabPreviewWnd.GetSafeHwnd())
            m_tabPreviewWnd.DestroyWindow();
        m_attachShown = m_attach;
    }
    if (m_attach) {
        RECT mainPart, tabPart;
        XTPTranslucentAttachParts(rect, mainPart, tabPart);
        rect = mainPart;
        const CRect tab(tabPart);
        if (!m_tabPreviewWnd.GetSafeHwnd())
            CreatePreview(m_tabPreviewWnd, tab);
        m_tabPreviewWnd.SetWindowPos(nullptr, tab.left, tab.top, tab.Width(), tab.Height(),
                                     SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    CRect current;
    if (m_previewWnd.GetSafeHwnd())
        ::GetWindowRect(m_previewWnd.GetSafeHwnd(), &current);
    // A change of size makes a new window; a plain move keeps the old one. Dragging a 200 by 150
    // frame just moves it, while a 200 by 400 target recreates it.
    if (!m_previewWnd.GetSafeHwnd() || current.Width() != rect.Width() ||
        current.Height() != rect.Height())
        CreatePreview(m_previewWnd, rect);
    // SWP_NOACTIVATE keeps the activation where it was while the preview follows the mouse.
    m_previewWnd.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                              SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

// m_stickers owns its objects, so the window goes first and then the object. Calling this with an
// empty list is harmless.
void CXTPDockingPaneContext::DestroyStickers()
{
    for (CXTPDockingPaneContextStickerWnd* sticker : m_stickers) {
        if (sticker->GetSafeHwnd())
            sticker->DestroyWindow();
        delete sticker;
    }
    m_stickers.clear();
}

void CXTPDockingPaneContext::FreeStickerRegions()
{
    for (HRGN& region : m_stickerRegions)
        if (region) {
            ::DeleteObject(region);
            // A null slot makes CreateSticker build the shape again, and lets EndLoop and the
            // destructor both call this without deleting a region twice.
            region = nullptr;
        }
}

void CXTPDockingPaneContext::CreateSticker(const CRect& rect, int kind)
{
    auto* sticker = new CXTPDockingPaneContextStickerWnd(kind);
    // Stored before the window is created, so DestroyStickers also frees a sticker whose creation
    // failed.
    m_stickers.push_back(sticker);
    CWnd* site = m_manager ? m_manager->GetSite() : nullptr;
    if (!sticker->CreateEx(WS_EX_TOOLWINDOW, CWnd::DefaultClassName(), "", WS_POPUP, rect, site, 0))
        return;
    const int slot = XTPStickerRegionSlot(kind);
    if (slot < 0)
        return;
    // Built once per slot, at the size of the first sticker that needs it, and then kept until the
    // drag ends. Building it means drawing the sticker and scanning its pixels, too much to repeat
    // whenever the target changes.
    if (!m_stickerRegions[slot])
        m_stickerRegions[slot] = BuildStickerRegion(kind, SIZE{rect.Width(), rect.Height()});
    // The window owns the region it is given: a copy, so the slot serves the next sticker.
    HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(copy, m_stickerRegions[slot], nullptr, RGN_COPY);
    ::SetWindowRgn(sticker->GetSafeHwnd(), copy, FALSE);
    // Shown after the region is set, so the sticker doesn't appear for a moment as a black
    // rectangle.
    sticker->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                          SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

// Brings the stickers in line with what FindDockTarget found. An empty target rectangle means no
// stickers, a rectangle without a target means the four edge stickers, and both together mean a
// cross plus the four edges.
void CXTPDockingPaneContext::UpdateStickers()
{
    if (m_stickerTargetRect.IsRectEmpty()) {
        DestroyStickers();
        return;
    }
    const CRect cross(XTPStickerCrossRect(m_stickerTargetRect));
    if (!m_stickers.empty()) {
        CRect first;
        ::GetWindowRect(m_stickers.front()->GetSafeHwnd(), &first);
        // The cross is created first, so front() tells which set is up. A cross already in the
        // right place is kept, which avoids flicker on each mouse move.
        if (m_stickerTarget && first == cross && (m_stickers.front()->GetKind() & kStickerCross) == kStickerCross)
            return;
        // Four stickers without a cross are the edge set. Coming from a container there are five
        // with the cross in front, so both tests fail and the set is rebuilt.
        if (!m_stickerTarget && m_stickers.size() == 4 &&
            (m_stickers.front()->GetKind() & kStickerCross) != kStickerCross)
            return;
    }
    DestroyStickers();
    CXTPDockingPaneLayout* layout = m_manager->GetCurrentLayout();
    // The client area gets the cross without the centre part, so it can be docked beside but not
    // attached to.
    if (m_stickerTarget)
        CreateSticker(cross, m_stickerTarget == (layout ? layout->GetClient() : nullptr)
                                 ? kStickerCross
                                 : kStickerCrossWithCentre);
    CXTPDockingPaneBase* top = layout ? layout->GetTopContainer() : nullptr;
    if (!top)
        return;
    RECT edges[4];
    XTPEdgeStickerRects(top->GetWindowRect(), edges);
    // Paired with edges by index, so the two orders must stay the same.
    const int kinds[4] = {kStickerTop, kStickerLeft, kStickerBottom, kStickerRight};
    for (int i = 0; i < 4; ++i)
        CreateSticker(CRect(edges[i]), kinds[i]);
}

// Turns the sticker under the mouse into a target, direction and rectangle for the preview and the
// drop. When FindDockTarget has already chosen a caption or tab strip, the stickers are gone by
// now and its choice stands.
void CXTPDockingPaneContext::StickerHitTest(CPoint point)
{
    CXTPDockingPaneContextStickerWnd* answering = nullptr;
    int hit = 0;
    // The first sticker to answer wins, so the cross takes precedence over an edge sticker that
    // overlaps it. Without an answer, hit ends as 0.
    for (CXTPDockingPaneContextStickerWnd* sticker : m_stickers)
        if ((hit = sticker->HitTest(point)) != 0) {
            answering = sticker;
            break;
        }
    if (answering) {
        CXTPDockingPaneLayout* layout = m_manager->GetCurrentLayout();
        // The cross docks against the container or client under the mouse, an edge sticker against
        // the whole layout.
        if ((answering->GetKind() & kStickerCross) == kStickerCross) {
            m_target = m_stickerTarget;
            m_targetRect = m_stickerTargetRect;
        } else {
            m_target = layout ? layout->GetTopContainer() : nullptr;
            m_targetRect = m_target ? m_target->GetWindowRect() : CRect();
        }
        if (hit == kStickerCentre) {
            m_attach = TRUE;
            // A refused attach clears both fields, so the preview and the drop fall back to
            // floating.
            if (!m_target || !CanAttach(m_target)) {
                m_target = nullptr;
                m_attach = FALSE;
            }
        } else {
            const int direction = hit == kStickerLeft    ? kDockLeft
                                  : hit == kStickerRight ? kDockRight
                                  : hit == kStickerTop   ? kDockTop
                                                         : kDockBottom;
            m_direction = direction;
            if (m_target && CanDock(m_target, direction)) {
                m_manager->GetDockingRect(m_targetRect, m_dragged, direction, m_target);
            } else {
                m_target = nullptr;
                // A side that refuses the dock isn't highlighted, and without a target the preview
                // goes back to the floating place.
                hit = 0;
            }
        }
    }
    for (CXTPDockingPaneContextStickerWnd* sticker : m_stickers) {
        const int part = sticker == answering ? hit : 0;
        // Repaints just the stickers whose highlight changed, including the one the mouse has
        // left.
        if (sticker->GetHighlighted() != part) {
            sticker->SetHighlighted(part);
            if (sticker->GetSafeHwnd())
                sticker->Invalidate(FALSE);
        }
    }
}
