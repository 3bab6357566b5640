// The thumbnail file browser: a grid of a folder's sub-folders and images with thumbnails loaded
// by its worker thread, favourites along the bottom, type-ahead, checks and a large preview.
#pragma once

#include "image/names/AcceptedImageName.h"
#include "browser/BrowserModel.h"
#include "browser/CThread.h"
#include "browser/FavouriteFolders.h"
#include "browser/ThumbnailCache.h"
#include "image/CISImageEx.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CWnd.h"

#include <atomic>

// A forward declaration is enough, as this header holds just a pointer to the path bar.
class CMultipleSelBrowserPath;

constexpr UINT kBrowserControlId = 123456;
// Notification codes posted to the parent as WM_HSCROLL.
enum : int { kBrowserListed = 4, kBrowserClicked = 8 };
// Posted by the loader thread: a thumbnail was stored, repaint.
constexpr UINT kBrowserThumbnailReady = WM_APP + 0x134;

// Two threads meet in this class. The window's thread handles input, the model and painting; the
// worker in Run loads pictures into m_cache. Painting asks the cache for missing thumbnails, the
// worker fills them in and posts kBrowserThumbnailReady, and the next paint draws them.
// CreateInPlace comes first, then PrepareLayout, which starts the worker.
class CMultipleSelectorBrowser : public CWnd, public CThread {
public:
    CMultipleSelectorBrowser();
    ~CMultipleSelectorBrowser() override;

    // The leading :: is required: without it the name would resolve to this member and the call
    // would recurse.
    static BOOL IsAcceptedImageName(CString path) { return ::IsAcceptedImageName(path); }

    BOOL CreateInPlace(CWnd* parent, CWnd* placeholder, int leftShift);
    void PrepareLayout();
    // Pass FALSE for updatePathBar to leave the path bar as it is.
    void Navigate(CString path, BOOL updatePathBar);
    void FolderUp();
    void Refresh();
    void RefreshToTop();
    // Returns 0 without a window and 1 otherwise. The flags are not used.
    int ScrollByWheel(UINT flags, int delta);
    void ScrollHome();
    void ScrollEnd();
    void PageUp();
    void PageDown();
    // Gives -1 once a press has become a drag, as well as when it began on the scroll bar.
    int GetCurrentIndex() const { return m_model.m_currentIndex; }
    void GetChosenFiles(CStringArray& out) const { m_model.GetChosenFiles(out); }
    void ClearChecks();
    void AddFavourite(const CString& folder, POINT screenPoint);
    BOOL IsFavourite(const CString& folder) const { return m_favourites.Contains(folder); }
    BOOL BeginRemoveFavourite(POINT clientPoint);
    void TogglePreview(int index);
    void GetThumbnailCopy(CISImageEx& destination, const CString& path);
    int HitTest(POINT pt) const;
    void NotifyParent(int code, int index);
    // TRUE reads the list from its file.
    BOOL ReadWriteFavourites(BOOL load) { return m_favourites.ReadWrite(load); }

    void Run() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Set by the dialog after creation; check-box mode, scroll offset and hot index live in
    // the model.
    CMultipleSelBrowserPath* m_pathBar = nullptr;

    BrowserModel m_model;
    FavouriteFolders m_favourites;
    // Used by both threads: the loader fills it while painting requests and draws from it.
    ThumbnailCache m_cache;
    // Set by a double click and cleared by the next press on the scroll bar or the grid.
    int m_doubleClicked = 0;

    // Tests and the benchmark read the thumbnails through another source.
    void SetThumbnailSource(ThumbnailSource* source) { m_source = source; }
    int ThumbnailWidth() const { return m_thumbWidth.load(); }
    int ThumbnailHeight() const { return m_thumbHeight.load(); }
    const CISImageEx& PreviewImage() const { return m_preview; }
    const CString& PreviewCaption() const { return m_previewCaption; }
    int PaintCount() const { return m_paintCount; }

protected:
    void OnPaint();
    // Reports the background as erased, because OnPaint fills the whole client area itself.
    // Erasing first would cause flicker.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnLButtonUp(UINT flags, CPoint pt);
    void OnMouseMove(UINT flags, CPoint pt);
    void OnTimer(UINT_PTR id);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDblClk(UINT flags, CPoint pt);
    void OnDestroy();
    LRESULT OnRButtonDown(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseLeave();
    LRESULT OnThumbnailReady(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // Painting (the paint file).
    BOOL DrawItem(CDC* dc, const CRect& cell, int index, int checkBoxFlag);
    void DrawThumbnail(CDC* dc, const CRect& cell, const CString& path, BOOL checked);
    void DrawScrollBar(CDC* dc, const CRect& client);
    void DrawFavourites(CDC* dc, const CRect& client);
    void DrawSearchBox(CDC* dc, const CRect& client);
    void DrawPreviewBox(CDC* dc, const CRect& client);
    void ArmTimer();
    void LoadIcons();
    void LoadFallbackLoadingIcon();
    void ClosePreview();
    CSize Client() const;

    // Not owned, and must outlive the loader. It is a plain pointer that the thread reads, so
    // replace it before PrepareLayout starts the thread.
    ThumbnailSource* m_source;
    ImageFileThumbnailSource m_fileSource;
    CISImageEx m_scratch;          // the loader's
    // Written by the window's thread and read by the loader at the start of each pass, hence
    // atomic. The defaults last until the first layout.
    std::atomic<int> m_thumbWidth{100};
    std::atomic<int> m_thumbHeight{100};
    // Null before CreateInPlace and after OnDestroy begins, which tells the loader not to post.
    std::atomic<HWND> m_repaintTarget{nullptr};
    CISImageEx m_star, m_hotStar;
    CISImageEx m_preview;
    CString m_previewCaption;
    // This rectangle and the scroll bar and Esc ones are written while painting and read by the
    // mouse handlers, so hits are tested against what was last drawn.
    CRect m_starRect;
    int m_starHover = 0;
    // A frame number from 0 to 11 in the loading strip, or -1 when the fallback picture is a
    // single image.
    int m_loadingFrame = 0;
    // Time of the last frame change, with 0 meaning that none has been timed yet.
    DWORD m_loadingTick = 0;
    int m_scrollBarHover = 0;
    int m_scrollBarDrag = 0;
    CRect m_thumbRect, m_trackRect;
    int m_thumbGrab = 0;
    CISImageEx m_loadingIcon, m_checkOverlay;
    CRect m_escRect;
    CISImageEx m_folderIcon, m_folderUpIcon;
    HCURSOR m_dragCursor = nullptr;
    // Set from a press on the grid or scroll bar until its release. The spring animation is held
    // back meanwhile.
    int m_buttonDown = 0;
    // m_pressPoint stays where the press began and decides when it becomes a drag; m_lastPoint
    // follows the pointer and gives each scroll step.
    CPoint m_pressPoint, m_lastPoint;
    int m_leaveTracking = 0;
    int m_paintCount = 0;
};
