// The image browser dialog: start-up from the profile, layout, wheel and key routing, the
// picks handed to the host and the remembered folder.
#include "browser/windows/CBrowserDlg.h"

#include "platform/fw/CScrollBar.h"
#include "platform/fw/CWinApp.h"
#include "resources/resource.h"
#include "ui/controls/CBlackButton.h"
#include "ui/controls/ControlPlacement.h"

#include <commdlg.h>

namespace {

// Joins two child panes, the thumbnail browser and the path bar, into one dialog and keeps their
// state in the profile. OnInitDialog creates both panes at placeholder controls, links them to
// each other, then restores the folder, scroll offset and hot index. From then on the browser
// reports through WM_HSCROLL codes, and OnHScroll answers by passing the chosen files to m_host
// and saving the state. OnSize and OnTimer can run before the browser window exists, so they test
// its handle first. A null m_host is tolerated: picks and closing then do nothing.
constexpr char kSection[] = "browser";
constexpr char kDocumentSection[] = "Document";
constexpr int kFilesPaneTarget = 1;
constexpr int kRefreshFromDocument = 1;
constexpr COLORREF kMagenta = RGB(255, 0, 255);

CWinApp* App() { return AfxGetApp(); }

// With no application object the fallback comes back, so callers can read settings without testing
// App() themselves.
CString ProfileString(const char* section, const char* entry, const char* fallback)
{
    return App() ? App()->GetProfileString(section, entry, fallback) : CString(fallback);
}

int ProfileInt(const char* section, const char* entry, int fallback)
{
    return App() ? int(App()->GetProfileInt(section, entry, fallback)) : fallback;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBrowserDlg, CBlackDlg)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_HSCROLL()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_BROWSER_FOLDER_UP, OnFolderUp)
    ON_BN_CLICKED(IDC_BROWSER_LOAD_MANUALLY, OnLoadManually)
    ON_BN_CLICKED(IDC_BROWSER_PREVIEW, OnPreview)
    ON_BN_CLICKED(IDC_BROWSER_ADD_FAVOURITE, OnAddFavourite)
    ON_BN_CLICKED(IDC_BROWSER_CLOSE, OnClose)
END_MESSAGE_MAP()

CBrowserDlg::CBrowserDlg(CWnd* parent) : CBlackDlg(IDD_BROWSER, parent) {}

// The dialog is modeless: Create returns at once, so the caller's object must stay alive as long
// as the window does.
BOOL CBrowserDlg::CreateOver(CBrowserDlg* dialog, CWnd* parent, CWnd* placeholder)
{
    const CRect rc = RectInClientOf(*parent, *placeholder);
    if (!dialog->Create(IDD_BROWSER, parent))
        return FALSE;
    dialog->MoveWindow(rc, TRUE);
    dialog->ShowWindow(SW_SHOW);
    return TRUE;
}

void CBrowserDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_BROWSER_PATH_PLACE, m_pathPlace);
    DDX_Control(dx, IDC_BROWSER_PLACE, m_browserPlace);
}

BOOL CBrowserDlg::OnInitDialog()
{
    m_startFolder = ProfileString(kSection, "init", "");
    CBlackDlg::OnInitDialog();
    // A control of another class gives null here, and the dialog then simply goes without the
    // special styling.
    if (auto* close = dynamic_cast<CBlackButton*>(GetControl(IDC_BROWSER_CLOSE))) {
        close->m_stickyPress = 1;
        close->m_arrowCaption = 1;
        close->LoadImageList(IDB_BROWSER_CLOSE, 16, kMagenta);
        close->SetImageIndex(0);
    }
    m_browser.m_model.m_checkBoxMode = 1;
    m_browser.CreateInPlace(this, &m_browserPlace, 0);
    m_pathBar.Create(this, &m_pathPlace, 0);
    // The placeholders are hidden, not destroyed: OnSize and OnMouseWheel go on reading the width
    // of m_pathPlace as the width of the path bar.
    m_pathPlace.ShowWindow(SW_HIDE);
    m_browserPlace.ShowWindow(SW_HIDE);
    // The link runs both ways. Through m_owner the path bar opens folders and asks about
    // favourites, so it is set before the first folder is shown.
    m_pathBar.m_owner = &m_browser;
    m_browser.m_pathBar = &m_pathBar;
    m_browser.m_model.m_fileListOutput = &m_fileList;
    m_browser.PrepareLayout();
    m_browser.Navigate(m_startFolder, FALSE);
    m_pathBar.LoadStarImages();
    m_pathBar.SetFolder(m_startFolder);
    // Set after Navigate, so the saved position has the last word over anything navigating does to
    // these fields. Without a saved entry the hot index is -1.
    m_browser.m_model.m_scrollOffset = ProfileInt(kSection, "offset", 0);
    m_browser.m_model.m_hotIndex = ProfileInt(kSection, "selected", -1);
    m_browser.Invalidate();
    return TRUE;
}

void CBrowserDlg::OnSize(UINT type, int cx, int cy)
{
    CBlackDlg::OnSize(type, cx, cy);
    // WM_SIZE also arrives while the dialog is being created, before OnInitDialog has made the
    // panes.
    if (!m_browser.m_hWnd)
        return;
    cx = std::max(cx, 100);
    cy = std::max(cy, 100);
    CRect place, client;
    m_pathPlace.GetClientRect(&place);
    GetClientRect(&client);
    // The path bar gives way when it would take more than half the dialog. With a placeholder 200
    // wide, a client width of 400 keeps the bar at 200, while 390 sets it to 0 and the browser
    // gets the whole width.
    int pathWidth = place.Width();
    if (pathWidth > client.Width() / 2)
        pathWidth = 0;
    m_browser.MoveWindow(pathWidth, 0, cx - pathWidth, cy, TRUE);
    m_pathBar.MoveWindow(0, 0, pathWidth, cy, TRUE);
}

void CBrowserDlg::OnTimer(UINT_PTR id)
{
    // Each timer works as a one-shot: it is stopped before the layout is prepared, so it fires
    // again only if something sets it anew.
    KillTimer(id);
    if (m_browser.m_hWnd)
        m_browser.PrepareLayout();
    CBlackDlg::OnTimer(id);
}

BOOL CBrowserDlg::OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    OnMouseWheel(flags, delta, screenPoint);
    return 1;
}

BOOL CBrowserDlg::OnMouseWheel(UINT flags, short delta, CPoint pt)
{
    // Wheel messages carry screen coordinates. Only this copy is converted, to find the pane under
    // the pointer; pt stays as it came because the path bar converts it itself.
    POINT client = pt;
    ScreenToClient(&client);
    if (client.x <= 0)
        return TRUE;
    CRect place;
    m_pathPlace.GetClientRect(&place);
    if (client.x > place.Width())
        m_browser.ScrollByWheel(flags, delta);
    else
        m_pathBar.HandleWheel(flags, delta, pt);
    return TRUE;
}

BOOL CBrowserDlg::PreTranslateMessage(MSG* msg)
{
    // Keys go to the browser first while the mouse is over it.
    if (m_browser.m_hWnd && m_browser.PreTranslateMessage(msg))
        return TRUE;
    // Reached only when the browser has not consumed the key. Escape goes through OnCancel to the
    // host, and the base class does not see it.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        OnCancel();
        return TRUE;
    }
    return CBlackDlg::PreTranslateMessage(msg);
}

void CBrowserDlg::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_PRIOR:
        m_browser.PageUp();
        break;
    case VK_NEXT:
        m_browser.PageDown();
        break;
    case VK_END:
        m_browser.ScrollEnd();
        break;
    case VK_HOME:
        m_browser.ScrollHome();
        break;
    case VK_F5:
        m_browser.Refresh();
        m_browser.Invalidate();
        Invalidate();
        break;
    default:
        break;
    }
    // Runs for handled keys too, so the default processing sees each key after the browser has
    // acted on it.
    Default();
}

// Writes the same three entries that OnInitDialog reads; a renamed entry must change in both
// places.
void CBrowserDlg::SaveState()
{
    if (!App())
        return;
    App()->WriteProfileString(kSection, "init", m_browser.m_model.CurrentFolder());
    App()->WriteProfileInt(kSection, "offset", m_browser.m_model.m_scrollOffset);
    App()->WriteProfileInt(kSection, "selected", m_browser.m_model.m_hotIndex);
}

void CBrowserDlg::OnHScroll(UINT code, UINT, CScrollBar* bar)
{
    Default();
    // The scroll message serves as the browser's notification channel, so messages from any other
    // bar, or from none, are dropped after the default handling.
    if (!bar || bar->m_hWnd != m_browser.m_hWnd)
        return;
    // A click changes the picks and the state; a new listing changes only the state, so the host's
    // picks stay untouched.
    if (code == kBrowserClicked) {
        TransferChosenFiles();
        SaveState();
    } else if (code == kBrowserListed) {
        SaveState();
    }
}

// Rebuilds the host's picks from scratch, so a file that has been unchecked drops out. With two
// files chosen the host gets one clear, two additions and a single notification at the end.
void CBrowserDlg::TransferChosenFiles()
{
    if (!m_host || !m_host->HasDocument())
        return;
    m_host->ClearBrowserPicks();
    CStringArray chosen;
    m_browser.GetChosenFiles(chosen);
    for (INT_PTR i = 0; i < chosen.GetSize(); ++i) {
        // This image lives for one pass of the loop only, so a host that wants to keep the picture
        // needs its own copy.
        CISImageEx image;
        m_browser.GetThumbnailCopy(image, chosen[i]);
        m_host->AddBrowserPick(image, chosen[i]);
    }
    m_host->NotifyPanes(kFilesPaneTarget, kRefreshFromDocument, 0);
}

void CBrowserDlg::OnFolderUp() { m_browser.FolderUp(); }

void CBrowserDlg::OnPreview() { m_browser.TogglePreview(m_browser.GetCurrentIndex()); }

void CBrowserDlg::OnAddFavourite() { m_browser.AddFavourite(m_browser.m_model.CurrentFolder(), POINT{0, 0}); }

void CBrowserDlg::OnClose()
{
    if (m_host)
        m_host->CloseBrowser();
}

void CBrowserDlg::OnCancel()
{
    // The framework's cancel would only hide a dialog the view still holds.
    OnClose();
}

void CBrowserDlg::OnLoadManually()
{
    // Pairs of label and pattern, each ended by a null. The list itself ends with two nulls: the
    // last one written here and the one the string literal adds.
    static const char kFilter[] =
        "All Supported Image Files\0*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD\0"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t  PNG Files (*.PNG)\0*.PNG\0"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t  JPEG Files (*.JPG)\0*.JPG\0"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t  Windows BMP Files (*.BMP)\0*.BMP\0"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t  ZSoft PCX Files (*.PCX)\0*.PCX\0"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t  Targa TGA Files (*.TGA)\0*.TGA\0"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t  TIFF Files (*.TIF)\0*.TIF\0"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t  Adobe Photoshop (*.PSD)\0*.PSD\0"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t  Kodak PhotoCD (*.PCD)\0*.PCD\0"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t  All files (*.*)\0*.*\0";
    // The buffer works both ways: its patterns fill the file name box when the dialog opens, and
    // the chosen path overwrites them.
    char file[MAX_PATH] = "*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd";
    const CString initial = ProfileString(kDocumentSection, "Path2", "");
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = "Load image file";
    ofn.lpstrInitialDir = initial.IsEmpty() ? nullptr : initial.GetString();
    ofn.lpstrDefExt = "*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
    if (!GetOpenFileNameA(&ofn))
        return;
    CString chosen(file);
    // Keeps only the folder for the next time: "C:\Pics\a.png" has its last backslash at 7, so
    // Left(7) stores "C:\Pics". A name without a backslash stores an empty string, and the next
    // dialog then gets no initial folder.
    const int slash = chosen.ReverseFind('\\');
    if (App()) {
        App()->WriteProfileString(kDocumentSection, "Path2", slash >= 0 ? chosen.Left(slash) : CString());
        App()->WriteProfileString(kSection, "init", m_browser.m_model.CurrentFolder());
        App()->WriteProfileInt(kSection, "offset", m_browser.m_model.m_scrollOffset);
    }
}

void CBrowserDlg::OnDestroy()
{
    // The browser window is taken down explicitly while the dialog's own handle is still valid.
    if (m_browser.m_hWnd)
        m_browser.DestroyWindow();
    Default();
}
