// The main view: the workflow step's picture with zoom and dark scroll bars, the windows it
// hosts over its client area, notices, the pointer arrow, the progress strip and file drops.
#pragma once

#include "app/IDocWindows.h"
#include "app/ViewScrollModel.h"
#include "platform/fw/CView.h"
#include "ui/controls/CBlackScrollBar.h"
#include "ui/controls/CThreadProgressWnd.h"

#include <cstdint>
#include <memory>

class CAlignDialog;
class CAntiGhostDlg;
class CBrowserDlg;
class CCmdUI;
class CZELIMDoc;
class CQuickBitmap;
class IBrowserHost;
class IEditorHost;

// Timer ids of the view.
enum ViewTimer : UINT {
    kCommandLineTimer = 2,
    kNoticeTimer = 5,
    kPointerTimer = 20,
    kNoImagesArrowTimer = 21
};
constexpr UINT kItemDroppedMessage = 0x800;
// Posted by the browser's own close: the dialog must not be deleted inside its own handler.
constexpr UINT kCloseBrowserMessage = WM_APP + 1;

class CZELIMView : public CView, public IDocView {
    DECLARE_DYNCREATE(CZELIMView)

public:
    CZELIMView();
    ~CZELIMView() override;

    CZELIMDoc* GetZelimDoc() const;

    // IDocView.
    void ShowNotice(const char* text) override;
    void ClearBrowserChecks() override;
    void CloseHostedWindows() override;
    bool IsBrowserOpen() override { return Browser != nullptr; }
    void ResetZoom() override;
    void FitZoom() override;
    void StartPointerAnimation(int fromX, int fromY, int toX, int toY) override;
    void StartTimer(int id, int milliseconds) override;
    void ShowAlignEditor() override;
    void RunOpeningAlignment() override;
    void ShowGhostEditor() override;
    void CloseGhostEditor() override;
    SIZE GetClientSize() override;
    void ShowProgressStrip(bool show) override;
    IProgressStrip* GetProgressStrip() override { return &ProgressStrip; }
    void Invalidate() override { CWnd::Invalidate(TRUE); }
    void RedrawNow() override { CWnd::RedrawNow(); }
    void UpdateScrollBars() override;
    void UpdateView() override { CWnd::Invalidate(TRUE); }
    void GetVisibleImageArea(RECT& area, double& zoom) override;
    double GetZoom() override { return Zoom; }
    POINT GetScrollOffset() override { return POINT{ScrollX, ScrollY}; }
    void SetFocus() override { CWnd::SetFocus(); }

    void ScrollTo(int x, int y, BOOL redrawNow);
    void ScrollToFraction(double fx, double fy);
    POINT ClientToImage(POINT client);
    void CloseAlignEditor();
    void CloseBrowser();
    void ShowHelpPage(const char* page);

    // Framework overrides.
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    CWnd* GetScrollBarCtrl(int bar) const override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override { return DoPreparePrinting(info); }

    // Drawing parts.
    void DrawInfoPanel(CDC& dc);
    // Label, then value at the offset ("YES" in red), clipped to the row; the row then moves
    // down by the line height.
    void DrawInfoRow(CDC& dc, const char* label, const char* value, RECT& row, int valueOffset,
                     int lineHeight);
    // "%.2fMB" of the byte count in MiB, "n/a" for none.
    static CString FormatMegabytes(uint64_t bytes);
    static const char* YesNoText(int flag);
    void DrawPointerArrow(CDC& dc, const RECT& rc, bool leftPointing);
    void DrawBox(CDC& dc, RECT rc);

    int PointerTicks = kPointerIdleTicks;
    POINT PointerTo{0, 0};
    POINT PointerFrom{0, 0};
    int Dragging = 0;
    POINT LastMouse{0, 0};
    int HandMode = 1;
    CThreadProgressWnd ProgressStrip;
    double Zoom = 1.0;
    int ZoomedWidth = 0;
    int ZoomedHeight = 0;
    int ScrollY = 0;
    int ScrollX = 0;
    CBlackScrollBar HorzBar;
    CBlackScrollBar VertBar;
    CBrowserDlg* Browser = nullptr;
    HCURSOR HandCursor = nullptr;
    CString Notice;

    // The alignment editor while its window is open, and what the frame keeps of it.
    CAlignDialog* AlignWindow = nullptr;
    std::shared_ptr<void> AlignEditorLink;
    // The ghost-mask editor's window while it is open; it edits the document's editor state.
    CAntiGhostDlg* GhostWindow = nullptr;

protected:
    int OnCreate(LPCREATESTRUCTA cs);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnContextMenu(CWnd*, CPoint) {}
    LRESULT OnDropFiles(WPARAM drop, LPARAM);
    LRESULT OnItemDropped(WPARAM, LPARAM);
    LRESULT OnCloseBrowserMessage(WPARAM, LPARAM);
    void OnOpenBrowser();
    void OnZoomCommand(UINT id);
    void OnUpdateZoom(CCmdUI* ui);
    void OnUpdateOpenBrowser(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    CQuickBitmap* ViewImage() const;
    // The client area less the strips of the dark scroll bars, which stand over its right and
    // bottom edges: where the zoomed picture is fitted, centred and scrolled.
    SIZE PictureSize() const;
    ScrollAxis AxisX() const;
    ScrollAxis AxisY() const;
    void HandleScroll(CBlackScrollBar& bar, int& offset, UINT code, int notified);
    void ShowBars(int showCommand);
    // The keys back from a hosted window that closed, while the program is in front.
    void TakeTheFocusBack();
    void DrawStep(CDC& dc, const RECT& client);
    void DrawNoticeBox(CDC& dc, const RECT& client, const char* text, bool waitingBox);
    HFONT m_viewFont = nullptr;
    HFONT m_panelFont = nullptr;
    HFONT m_panelBoldFont = nullptr;
    // The document as the editors' host.
    std::unique_ptr<IEditorHost> m_editorHost;
    // The view and its document as the file browser's host.
    std::unique_ptr<IBrowserHost> m_browserHost;
};

// The view the document talks to, when it is a CZELIMView.
CZELIMView* GetZelimView();
