// The main frame: creation from the template's resources, the view's place and the routing of
// commands and keys.
#include "platform/fw/CFrameWnd.h"

#include "platform/base/CDocumentState.h"
#include "platform/fw/CCmdUI.h"
#include "platform/fw/CDocTemplate.h"
#include "platform/fw/CMenu.h"
#include "platform/fw/CView.h"
#include "platform/fw/CMiniFrameWnd.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/FrameState.h"

#include <algorithm>

// Runs a top-level frame window around one active view: creates it from resources, shares out its
// client area and passes commands along a fixed route. LoadFrame parks the creation context in a
// member, because OnCreate runs inside CreateEx and builds the view from it; InitialUpdateFrame
// then fills, titles, lays out and shows the frame. Layout happens at once through RecalcLayout,
// or later through idle flags that OnIdleUpdateCmdUI serves. Print preview swaps another child
// into the view's place, and layout, keys and closing all check for it. OnDestroy drops the view
// and preview pointers before the children go.
IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_CLOSE, OnCloseMessage)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
END_MESSAGE_MAP()

namespace {

// An upper limit: LoadFrame takes the work area's width when that is smaller, and PreCreateWindow
// may still change the result.
constexpr int kFrameWidth = 1180;
// The status bar's child id: the prompts go to its first pane.
constexpr UINT kStatusBarId = 0xE801;
// Only the batch's starting capacity. DeferWindowPos enlarges the batch when more windows join and
// may return a new handle, so the latest one must be kept.
constexpr int kDeferredWindows = 8;
constexpr int kFrameHeight = 800;

// Records what the update handlers say without touching any menu or window.
class CommandStateProbe : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        enabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const char*) override {}
    BOOL enabled = TRUE;
};

// The static's initialiser registers the class once, on the first call. Later calls return the
// same name, so the first iconId decides the icon of the class.
const char* FrameClassName(UINT iconId)
{
    static const char* name = [iconId] {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DefWindowProcA;  // replaced by the framework's procedure on attach
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hIcon = LoadIconA(wc.hInstance, MAKEINTRESOURCEA(iconId));
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "ZelimFrame";
        RegisterClassA(&wc);
        return "ZelimFrame";
    }();
    return name;
}

}  // namespace

CFrameWnd::~CFrameWnd()
{
    if (m_hMenu && !::IsMenu(m_hMenu))
        m_hMenu = nullptr;
}

// A FALSE result can mean that the frame object is already deleted, since PostNcDestroy deletes it
// when its window goes.
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    CString title;
    if (m_pTemplate)
        m_pTemplate->GetDocString(title, CDocTemplate::windowTitle);
    // These values stand if the system call below fails, which gives the full default size at the
    // origin.
    RECT work{0, 0, kFrameWidth, kFrameHeight};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Shrinks to the work area, then centres. A work area of 1920 by 1040 at the origin gives 1180
    // by 800 at x = (1920 - 1180) / 2 = 370 and y = (1040 - 800) / 2 = 120; one 1024 wide gives w
    // = 1024 and x = 0.
    const int w = std::min<int>(kFrameWidth, work.right - work.left);
    const int h = std::min<int>(kFrameHeight, work.bottom - work.top);
    const int x = work.left + (work.right - work.left - w) / 2;
    const int y = work.top + (work.bottom - work.top - h) / 2;
    CREATESTRUCTA cs{};
    cs.hInstance = instance;
    cs.x = x;
    cs.y = y;
    cs.cx = w;
    cs.cy = h;
    cs.style = static_cast<LONG>(style);
    cs.hwndParent = parent ? parent->GetSafeHwnd() : nullptr;
    // Of what an override changes in cs, the styles and the rectangle are read back below; title,
    // parent and class name come from elsewhere.
    if (!PreCreateWindow(cs))
        return FALSE;
    // The menu is there while the frame creates itself, so a menu bar made in OnCreate can
    // take it over.
    m_hMenu = LoadMenuA(instance, MAKEINTRESOURCEA(resourceId));
    m_pCreateContext = context;
    // Must stand before CreateEx and be asked before any member is touched afterwards, because the
    // creation can delete this object.
    CWndDestroyWatch watch(this);
    const BOOL created = CreateEx(cs.dwExStyle, FrameClassName(resourceId), title,
                                  static_cast<DWORD>(cs.style),
                                  RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy}, parent, 0);
    // A window made and destroyed again (OnCreate failed) took the frame object with it.
    if (watch.Destroyed())
        return FALSE;
    m_pCreateContext = nullptr;
    if (!created)
        return FALSE;
    // OnCreate has normally set the menu already. A menu bar that took it over through
    // SetMenu(nullptr) has cleared m_hMenu, so the menu is not put back here.
    if (m_hMenu && ::GetMenu(m_hWnd) != m_hMenu)
        ::SetMenu(m_hWnd, m_hMenu);
    m_hAccelTable = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(resourceId));
    AfxSetFrameAccelerator(m_hWnd, m_hAccelTable);
    return TRUE;
}

// Returning -1 makes the system destroy the new window, and CreateEx fails. Without a context or a
// view class the frame comes up with no view.
int CFrameWnd::OnCreate(LPCREATESTRUCTA cs)
{
    if (Default() == -1)
        return -1;
    if (m_hMenu)
        ::SetMenu(m_hWnd, m_hMenu);
    if (m_pCreateContext && m_pCreateContext->m_pNewViewClass && !CreateView(m_pCreateContext))
        return -1;
    return 0;
}

CView* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    CObject* object = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(object);
    // Reached with null both when no object was made and when the class is not a view; deleting
    // null does nothing.
    if (!view) {
        delete object;
        return nullptr;
    }
    if (!view->CreateView(this, id, context)) {
        // The view deletes itself only once its window existed.
        if (!view->m_hWnd)
            delete view;
        return nullptr;
    }
    // Set only once the view's window exists, so layout and routing do not meet a half-made view.
    m_pViewActive = view;
    return view;
}

// The view is filled and the frame titled and laid out before it is shown, so it appears complete.
void CFrameWnd::InitialUpdateFrame(CDocumentState* doc, BOOL makeVisible)
{
    if (m_pViewActive)
        m_pViewActive->OnInitialUpdate();
    OnUpdateFrameTitle(TRUE);
    RecalcLayout();
    if (makeVisible)
        ShowWindow(SW_SHOW);
}

void CFrameWnd::RecalcLayout(BOOL notify)
{
    if (!m_hWnd || m_inRecalcLayout)
        return;
    // Moving the children sends them size messages at once, and a handler may ask for a layout
    // again; the flag makes such a nested call return.
    m_inRecalcLayout = TRUE;
    CRect leftOver;
    RepositionBars(leftOver);
    m_inRecalcLayout = FALSE;
    // Requests made during the pass are served by it.
    AfxClearIdleFlags(m_hWnd, kIdleLayout | (notify ? kIdleNotify : 0));
}

void CFrameWnd::DelayRecalcLayout(BOOL notify)
{
    if (m_hWnd)
        AfxSetIdleFlags(m_hWnd, kIdleLayout | (notify ? kIdleNotify : 0));
}

// All children get the same record in turn, so a child earlier in window order takes the outer
// strip. In a client area of 1000 by 700, a 30 pixel bar on top and a 20 pixel one at the bottom
// leave the view 0,30 to 1000,680.
void CFrameWnd::RepositionBars(CRect& leftOver, BOOL query)
{
    AFX_SIZEPARENTPARAMS params;
    GetClientRect(&params.rect);
    params.hDWP = query ? nullptr : ::BeginDeferWindowPos(kDeferredWindows);
    // In print preview the preview takes the view's place and the hidden windows no room.
    HWND view = m_pPreview ? m_pPreview->m_hWnd
                           : (m_pViewActive ? m_pViewActive->m_hWnd : nullptr);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == view || (m_pPreview && !::IsWindowVisible(child)))
            continue;
        ::SendMessageA(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&params));
    }
    leftOver = CRect(params.rect);
    if (query)
        return;
    if (view && params.hDWP)
        params.hDWP = ::DeferWindowPos(params.hDWP, view, nullptr, leftOver.left, leftOver.top,
                                       leftOver.Width(), leftOver.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE);
    // The windows move here, all together. A failed DeferWindowPos returns null and abandons the
    // batch, which then must not be ended.
    if (params.hDWP)
        ::EndDeferWindowPos(params.hDWP);
}

BOOL CFrameWnd::BeginPrintPreview(CWnd* preview)
{
    if (m_pPreview || !preview || !preview->GetSafeHwnd() || !m_hWnd)
        return FALSE;
    // Set before the two calls below: OnSetPreviewMode spares this window from hiding, and
    // RecalcLayout gives it the view's rectangle. It is shown last, already in place.
    m_pPreview = preview;
    OnSetPreviewMode(TRUE);
    RecalcLayout();
    preview->ShowWindow(SW_SHOW);
    preview->SetFocus();
    return TRUE;
}

void CFrameWnd::EndPrintPreview()
{
    CWnd* preview = m_pPreview;
    if (!preview)
        return;
    // Cleared before the window is destroyed, so messages sent meanwhile find no preview and a
    // nested call returns at once.
    m_pPreview = nullptr;
    if (preview->GetSafeHwnd())
        preview->DestroyWindow();
    OnSetPreviewMode(FALSE);
    RecalcLayout();
    if (m_pViewActive && m_pViewActive->GetSafeHwnd())
        m_pViewActive->SetFocus();
    else if (m_hWnd)
        SetFocus();
}

void CFrameWnd::OnSetPreviewMode(BOOL preview)
{
    if (!m_hWnd)
        return;
    if (!preview) {
        std::vector<HWND> hidden;
        // Empties the member before windows are shown again, so the next preview starts with a
        // fresh list. Windows destroyed in the meantime are skipped below.
        hidden.swap(m_hiddenForPreview);
        for (HWND h : hidden)
            if (::IsWindow(h))
                ::ShowWindow(h, SW_SHOWNA);
        return;
    }
    const HWND keep = m_pPreview ? m_pPreview->GetSafeHwnd() : nullptr;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Tests the child's own style bit, because IsWindowVisible is also false when the frame
        // itself is hidden. Children hidden already are not recorded and so stay hidden after the
        // preview.
        if (child == keep || ::GetDlgCtrlID(child) == int(kStatusBarId) ||
            !(::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        m_hiddenForPreview.push_back(child);
    }
    // Floating frames of the frame's bars and panes go too.
    for (HWND top = ::GetWindow(::GetDesktopWindow(), GW_CHILD); top;
         top = ::GetWindow(top, GW_HWNDNEXT)) {
        if (::GetWindow(top, GW_OWNER) != m_hWnd || !::IsWindowVisible(top))
            continue;
        if (dynamic_cast<CMiniFrameWnd*>(CWnd::FromHandlePermanent(top)))
            m_hiddenForPreview.push_back(top);
    }
    // Hiding waits until both walks are over, so their visibility tests see the windows as they
    // stood.
    for (HWND h : m_hiddenForPreview)
        ::ShowWindow(h, SW_HIDE);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    const UINT flags = AfxGetIdleFlags(m_hWnd);
    if (flags & kIdleLayout)
        RecalcLayout((flags & kIdleNotify) != 0);
    // RecalcLayout clears the flags too, but not when it returns early.
    AfxClearIdleFlags(m_hWnd, kIdleLayout | kIdleNotify);
    return 0;
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // A text in lParam wins over a string id in wParam. With neither, or with an id that has no
    // string, the text stays empty and clears the prompt.
    CString text;
    if (lParam)
        text = reinterpret_cast<const char*>(lParam);
    else if (wParam) {
        char buffer[256] = {};
        if (::LoadStringA(::GetModuleHandleA(nullptr), static_cast<UINT>(wParam), buffer,
                          sizeof buffer) > 0)
            text = buffer;
    }
    if (HWND status = ::GetDlgItem(m_hWnd, kStatusBarId))
        ::SendMessageA(status, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
    return 0;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    // Zero in wParam falls back to the idle prompt, but a text in lParam still wins.
    return OnSetMessageString(wParam ? wParam : AFX_IDS_IDLEMESSAGE, lParam);
}

BOOL CFrameWnd::SetMenu(HMENU menu)
{
    m_hMenu = menu;
    return m_hWnd && ::SetMenu(m_hWnd, menu);
}

HMENU CFrameWnd::GetMenu() const
{
    // Answers what the window really shows, not m_hMenu, so it is null while a menu bar has the
    // menu.
    return m_hWnd ? ::GetMenu(m_hWnd) : nullptr;
}

BOOL CFrameWnd::HasCommandHandler(UINT id)
{
    int handler = 0;
    // The non-null last argument makes the routing look for a handler instead of running it.
    return OnCmdMsg(id, CN_COMMAND, nullptr, &handler);
}

CFrameWnd* CFrameWnd::GetTopLevelFrameOf(HWND window)
{
    // GetParent gives a popup's owner as well as a child's parent, so the walk gets from a
    // floating window to the frame that owns it. The starting window itself may be the answer.
    for (HWND h = window; h; h = ::GetParent(h)) {
        CWnd* wnd = CWnd::FromHandlePermanent(h);
        if (wnd && !dynamic_cast<CMiniFrameWnd*>(wnd))
            if (auto* frame = dynamic_cast<CFrameWnd*>(wnd))
                return frame;
    }
    return nullptr;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CString app;
    if (m_pTemplate)
        m_pTemplate->GetDocString(app, CDocTemplate::windowTitle);
    CDocumentState* doc = GetActiveDocument();
    if (!addToTitle || !doc) {
        SetWindowText(app);
        return;
    }
    const CString& docTitle = doc->GetTitle();
    SetWindowText(docTitle.IsEmpty() ? app : docTitle + " - " + app);
}

CDocumentState* CFrameWnd::GetActiveDocument() const
{
    // The view's document comes first; the template's serves a frame that has no view or whose
    // view has no document.
    if (m_pViewActive && m_pViewActive->GetDocument())
        return m_pViewActive->GetDocument();
    return m_pTemplate ? m_pTemplate->GetDocument() : nullptr;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    Default();
    // A minimized frame has an empty client area, and a layout would squeeze the children to
    // nothing.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CFrameWnd::CanCloseFrame()
{
    // An entry still being typed in place is part of the project the question is about.
    AfxFinishFocusedEdit();
    CDocumentState* doc = GetActiveDocument();
    if (!doc)
        return TRUE;
    // A close held through a drag comes before the idle pass: the question shows the frame as
    // the user left it, laid out first.
    if (doc->IsModified())
        AfxSendIdleUpdate(m_hWnd);
    return doc->SaveModified();
}

LRESULT CFrameWnd::OnCloseMessage(WPARAM, LPARAM)
{
    // Closing the frame in print preview closes the preview.
    if (m_pPreview) {
        EndPrintPreview();
        return 0;
    }
    if (!CanCloseFrame())
        return 0;
    CWinApp* app = AfxGetApp();
    if (m_pTemplate && app && app->m_pMainWnd == this) {
        m_pTemplate->CloseAllDocuments();  // destroys this frame, then the document
        return 0;
    }
    // The object deletes itself as its window goes, so no member may be used after this call.
    DestroyWindow();
    return 0;
}

void CFrameWnd::OnDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // The frame gets this message before its children are destroyed, so from here on nothing is
    // routed to or laid out for a dying view.
    m_pViewActive = nullptr;
    m_pPreview = nullptr;  // a child: it goes with the frame
    m_hiddenForPreview.clear();
    Default();
}

BOOL CFrameWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    CWinApp* app = AfxGetApp();
    if (app && app->GetWaitCursorCount() > 0) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        // Child windows offer this message to their parent first, so TRUE here keeps the wait
        // cursor over them too.
        return TRUE;
    }
    return (BOOL)Default();
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    // Print preview takes the keys: Escape ends it, the accelerators wait.
    if (m_pPreview && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
            EndPrintPreview();
            return TRUE;
        }
        return FALSE;
    }
    // A match sends WM_COMMAND, and so runs OnCommand, before the call returns; TRUE then keeps
    // the key from being dispatched as well.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg) != 0;
    return FALSE;
}

// The first taker ends the walk: view, the template's document commands, the frame itself, then
// the application. State queries and handler lookups take the same path as commands.
BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (m_pViewActive && m_pViewActive->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    if (m_pTemplate && m_pTemplate->m_pDocCommands &&
        m_pTemplate->m_pDocCommands->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handlerInfo);
}

// The probe starts out enabled, so a command whose state no handler sets counts as enabled.
BOOL CFrameWnd::IsCommandEnabled(UINT id)
{
    CommandStateProbe probe;
    probe.m_nID = id;
    probe.DoUpdate(this, FALSE);
    return probe.enabled;
}

UINT AfxFinishEditMessage()
{
    static const UINT message = ::RegisterWindowMessageA("FwFinishInPlaceEdit");
    return message;
}

void AfxFinishFocusedEdit()
{
    const UINT message = AfxFinishEditMessage();
    // Goes upwards only from child windows: for a popup GetParent would give the owner, and the
    // search would leave the dialog that has the focus.
    for (HWND h = ::GetFocus(); h; h = (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : nullptr)
        if (::SendMessageA(h, message, 0, 0))
            return;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Menus (code 0) and accelerators (code 1) carry no control handle.
    const bool fromFrame = lParam == 0 && HIWORD(wParam) <= 1;
    // TRUE reports the disabled command as handled, so it ends here. This comes before the open
    // edit is finished, so a refused command leaves the edit alone.
    if (fromFrame && !IsCommandEnabled(LOWORD(wParam)))
        return TRUE;
    if (fromFrame)
        AfxFinishFocusedEdit();
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CFrameWnd::OnInitMenuPopup(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(lParam))
        return Default();  // the system menu
    CMenu popup;
    popup.Attach(reinterpret_cast<HMENU>(wParam));
    UpdateMenuCommandUI(&popup, this, TRUE);
    // The menu handle was only borrowed, so it is released before the wrapper leaves scope.
    popup.Detach();
    return 0;
}
