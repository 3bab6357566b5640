// The quick-help pane over the HTML display control.
#include "app/CHelpPaneDlg.h"

#include "app/AppServices.h"
#include "app/HelpPageRules.h"
#include "platform/fw/CWinApp.h"
#include "platform/htmlview/HtmlView.h"
#include "resources/resource.h"

BEGIN_MESSAGE_MAP(CHelpPaneDlg, CBlackPaneDlg)
    ON_WM_SIZE()
    ON_MESSAGE(WM_NOTIFY, OnNotifyMessage)
END_MESSAGE_MAP()

namespace {

constexpr UINT kOpenBrowserCommand = 32791;
constexpr UINT kSaveAsCommand = 57604;
constexpr UINT kTutorialCommand = 32796;

// Null when there is no application object or no main window; the links that send or post a
// command then do nothing.
HWND MainWindow()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}

}  // namespace

CHelpPaneDlg::CHelpPaneDlg(CWnd* parent)
    : CBlackPaneDlg(IDD_HELP_PANE, parent), HelpRoot(GetProgramFolder())
{
}

BOOL CHelpPaneDlg::OnInitDialog()
{
    CBlackPaneDlg::OnInitDialog();
    CRect rc;
    GetClientRect(&rc);
    HtmlViewInitialize(::GetModuleHandleA(nullptr));
    Html.CreateEx(0, kHtmlViewClassName, "<body>Missing Help file</body>",
                  WS_CHILD | WS_VISIBLE | WS_BORDER, rc, this, IDC_HELP_HTML);
    LoadPage(StartPage, "", "", 0);
    return TRUE;
}

void CHelpPaneDlg::OnSize(UINT type, int cx, int cy)
{
    CBlackPaneDlg::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the dialog is still being created, before OnInitDialog has made
    // Html, so the handle is tested first.
    if (Html.m_hWnd)
        Html.MoveWindow(0, 0, cx, cy, TRUE);
}

void CHelpPaneDlg::LoadFileOnce(const CString& file)
{
    // A file already shown is only redrawn, not loaded again. ShownPage decides this, so code that
    // changes the control's content must update it too.
    if (file != ShownPage)
        Html.SendMessage(kHtmlLoadFile, 0, reinterpret_cast<LPARAM>(file.GetString()));
    ShownPage = file;
    Html.RedrawNow();
}

void CHelpPaneDlg::LoadPage(const char* page, const char* title, const char* text, int flag)
{
    // Without a window there is no control to load into: the page name waits in StartPage until
    // OnInitDialog has created Html and loads it.
    if (!m_hWnd) {
        StartPage = page;
        return;
    }
    const CString& folder = HelpRoot;
    // A message page takes two steps: empty.htm is loaded, then the generated HTML is added to it.
    // The load bypasses LoadFileOnce, so each message starts from a fresh frame.
    if (flag) {
        const CString frame = HelpFile(folder, "empty.htm");
        if (::GetFileAttributesA(frame) != INVALID_FILE_ATTRIBUTES) {
            Html.SendMessage(kHtmlLoadFile, 0, reinterpret_cast<LPARAM>(frame.GetString()));
            const CString html = MessagePageHtml(title, text);
            Html.SendMessage(kHtmlAddHtml, 0, reinterpret_cast<LPARAM>(html.GetString()));
        }
        // A title in place of a path makes the next LoadFileOnce see a change: index.htm, a
        // message, then index.htm again reloads the file.
        ShownPage = title;
        return;
    }
    const CString file = HelpPageFile(folder, page);
    if (::GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES)
        LoadFileOnce(file);
    else
        LoadFileOnce(HelpFile(folder, "index_error.htm"));
}

LRESULT CHelpPaneDlg::OnNotifyMessage(WPARAM wParam, LPARAM lParam)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == IDC_HELP_HTML && header->code == kHtmlLinkClicked) {
        OnLinkClicked(reinterpret_cast<HtmlLinkNotify*>(lParam));
        return 0;
    }
    return Default();
}

void CHelpPaneDlg::OnLinkClicked(HtmlLinkNotify* note)
{
    if (!note->link)
        return;
    // Only a web link raises this to 1; the other kinds leave it at 0.
    note->result = 0;
    int number = 0;
    switch (ClassifyHelpLink(note->link, &number)) {
    case HelpLink::Web:
        note->result = 1;
        break;
    case HelpLink::Command:
        break;  // read, bound to nothing
    case HelpLink::Manual:
        OpenHelpPdf(MainWindow());
        break;
    case HelpLink::Browser:
        // The send returns only once the main window has handled the command; the tutorial command
        // below is posted, so this handler does not wait for it.
        if (HWND main = MainWindow())
            ::SendMessageA(main, WM_COMMAND, kOpenBrowserCommand, reinterpret_cast<LPARAM>(m_hWnd));
        break;
    case HelpLink::Save:
        if (HWND main = MainWindow())
            ::SendMessageA(main, WM_COMMAND, kSaveAsCommand, reinterpret_cast<LPARAM>(m_hWnd));
        break;
    case HelpLink::Print:
        break;
    case HelpLink::QuickTutorial:
        if (HWND main = MainWindow())
            ::PostMessageA(main, WM_COMMAND, kTutorialCommand, 0);
        break;
    case HelpLink::Page:
        LoadPage(note->link, "", "", 0);
        break;
    }
}
