// The main frame: a top-level window with the template's menu, accelerators and icon, one view
// over its client area, and the command routing view, document, frame, application.
#pragma once

#include "platform/fw/CWnd.h"

#include <vector>

class CDocTemplate;
class CDocumentState;
class CView;
struct CCreateContext;

// Child id of the frame's view.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// The layout pass asks every child for its strip of the client area with this message; the
// children that take one shrink the record's rectangle. Positions are deferred (none in a
// query pass, when hDWP is null).
constexpr UINT WM_SIZEPARENT = 0x0361;
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
constexpr UINT WM_POPMESSAGESTRING = 0x0375;
// The framework's idle prompt ("Ready") and the first system-command prompt.
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
constexpr UINT AFX_IDS_SCFIRST = 0xEF00;

// Sent before a command of the frame's menus, keys or buttons runs, to the focused window and
// then each of its parents until one answers non-zero: an editor open in place over a control
// ends there as Enter would end it, so that the command finds its value in place.
UINT AfxFinishEditMessage();
void AfxFinishFocusedEdit();

struct AFX_SIZEPARENTPARAMS {
    HDWP hDWP = nullptr;
    RECT rect{0, 0, 0, 0};
    SIZE sizeTotal{0, 0};
    BOOL bStretch = TRUE;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)

public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    virtual BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context);
    // Asked by LoadFrame before the window is made: the frame may change the rectangle and the
    // styles; FALSE stops the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs) { return TRUE; }
    virtual void InitialUpdateFrame(CDocumentState* doc, BOOL makeVisible);
    // The bar layout pass: each child takes its strip through WM_SIZEPARENT, in window order,
    // and the view gets what is left; every move is deferred into one batch.
    virtual void RecalcLayout(BOOL notify = TRUE);
    // Asks for a layout at the next idle time.
    void DelayRecalcLayout(BOOL notify = TRUE);
    // The layout pass over the children, leaving the view's rectangle in leftOver. query:
    // nothing moves.
    void RepositionBars(CRect& leftOver, BOOL query = FALSE);
    // The title: the document's title and the application's ("Untitled - ZELIM").
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    // Asked before the frame closes: an entry typed in place ends as before a command, then the
    // active document's save-changes prompt; FALSE keeps it open.
    virtual BOOL CanCloseFrame();

    // Print preview: the preview window (a child made hidden) takes the view's place for the
    // whole client area but the status bar; the frame's other windows hide until it ends.
    // FALSE when a preview runs already.
    BOOL BeginPrintPreview(CWnd* preview);
    // Destroys the preview window and brings back what it hid.
    void EndPrintPreview();
    BOOL IsInPrintPreview() const { return m_pPreview != nullptr; }
    CWnd* GetPrintPreview() const { return m_pPreview; }
    // Told as print preview starts and ends: the frame's windows but the preview and the
    // status bar hide, and those it hid show again.
    virtual void OnSetPreviewMode(BOOL preview);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view) { m_pViewActive = view; }
    CDocumentState* GetActiveDocument() const;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    // Menu and accelerator commands whose update handler disables them are not run.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // FALSE when an update handler along the routing disables the command.
    BOOL IsCommandEnabled(UINT id);

    // The frame's own menu; the menu bar takes it over and sets none.
    virtual BOOL SetMenu(HMENU menu);
    virtual HMENU GetMenu() const;
    // The accelerators loaded with the frame.
    HACCEL GetDefaultAccelerator() const { return m_hAccelTable; }
    // Whether a command has a handler along the routing; nothing runs.
    BOOL HasCommandHandler(UINT id);
    // The top-level frame at or above a window, skipping mini frames; null when none.
    static CFrameWnd* GetTopLevelFrameOf(HWND window);

    HACCEL m_hAccelTable = nullptr;
    // Context help (Shift+F1) is running: bars answer hit tests for help.
    BOOL m_bHelpMode = FALSE;
    CDocTemplate* m_pTemplate = nullptr;

protected:
    // Makes the view of the creation context; null when it fails.
    virtual CView* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    int OnCreate(LPCREATESTRUCTA cs);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnCloseMessage(WPARAM, LPARAM);
    void OnDestroy();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    // Idle time: the delayed layout.
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

    CView* m_pViewActive = nullptr;
    CCreateContext* m_pCreateContext = nullptr;  // during LoadFrame only
    HMENU m_hMenu = nullptr;
    BOOL m_inRecalcLayout = FALSE;
    CWnd* m_pPreview = nullptr;
    std::vector<HWND> m_hiddenForPreview;
};
