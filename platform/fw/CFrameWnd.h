// The main frame: a top-level window with the template's menu, accelerators and icon, one view
// over its client area, and the command routing view, document, frame, application.
#pragma once

#include "platform/fw/CWnd.h"

class CDocTemplate;
class CDocumentState;
class CView;
struct CCreateContext;

// Child id of the frame's view.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)

public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    virtual BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context);
    virtual void InitialUpdateFrame(CDocumentState* doc, BOOL makeVisible);
    // Places the view (and whatever the frame adds) over the client area.
    virtual void RecalcLayout();
    // The title: the document's title and the application's ("Untitled - ZELIM").
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    // Asked before the frame closes; FALSE keeps it open.
    virtual BOOL CanCloseFrame() { return TRUE; }

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view) { m_pViewActive = view; }
    CDocumentState* GetActiveDocument() const;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    // Menu and accelerator commands whose update handler disables them are not run.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // FALSE when an update handler along the routing disables the command.
    BOOL IsCommandEnabled(UINT id);

    HACCEL m_hAccelTable = nullptr;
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
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

    CView* m_pViewActive = nullptr;
    CCreateContext* m_pCreateContext = nullptr;  // during LoadFrame only
    HMENU m_hMenu = nullptr;
};
