// The image browser dialog with a recording host: start-up from the profile, picks in grid
// order, and closing through the host.
#include "tests/browser/BrowserWinSupport.h"
#include "browser/windows/CBrowserDlg.h"
#include "platform/fw/CWinApp.h"
#include "resources/resource.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingHost : public IBrowserHost {
public:
    bool HasDocument() override { return document; }
    void ClearBrowserPicks() override { picks.clear(); }
    void AddBrowserPick(CISImageEx& image, const CString& path) override
    {
        picks.push_back(path.GetString());
        widths.push_back(image.Width);
    }
    void NotifyPanes(int target, int code, int argument) override
    {
        notes.push_back(target * 100 + code * 10 + argument);
    }
    void CloseBrowser() override { ++closes; }
    bool document = true;
    std::vector<std::string> picks;
    std::vector<UINT> widths;
    std::vector<int> notes;
    int closes = 0;
};

// The dialog over a view-sized parent, as the view shows it.
struct DialogFixture {
    explicit DialogFixture(RecordingHost& host) : view(1000, 600)
    {
        dialog.m_host = &host;
        dialog.m_browser.m_favourites.SetFile("");
        created = CBrowserDlg::CreateOver(&dialog, &view, &view);
        PumpPending();
    }
    ~DialogFixture()
    {
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
    }
    void Click(int index)
    {
        CMultipleSelectorBrowser& b = dialog.m_browser;
        CRect rc;
        b.GetClientRect(&rc);
        const CRect cell(b.m_model.CellRect(index, rc.Width()));
        const LPARAM at = MAKELPARAM(cell.left + 20, cell.top + 20);
        ::SendMessageA(b.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(b.m_hWnd, WM_LBUTTONUP, 0, at);
        PumpPending();
    }
    NotificationRecorder view;
    CBrowserDlg dialog;
    bool created = false;
};

void ForgetBrowserState()
{
    AfxGetApp()->WriteProfileString("browser", "init", "");
    AfxGetApp()->WriteProfileInt("browser", "offset", 0);
    AfxGetApp()->WriteProfileInt("browser", "selected", -1);
}

std::string Label(const BrowserItem& item)
{
    return BrowserModel::ItemLabel(item.path, item.isFolder).GetString();
}

}  // namespace

TEST(CBrowserDlgWinTest, FirstOpenShowsTheComputerAndAReopenTheSameFolderAndOffset)
{
    ForgetBrowserState();
    PictureFolder pictures;
    pictures.Folder("inner");
    for (int i = 0; i < 30; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%02d.jpg", i);
        pictures.Jpeg(name, 48, 36, i);
    }
    RecordingHost host;
    {
        DialogFixture f(host);
        ASSERT_TRUE(f.created);
        const auto& items = f.dialog.m_browser.m_model.Items();
        ASSERT_FALSE(items.empty());
        for (const BrowserItem& item : items)
            EXPECT_EQ(1, item.isFolder) << item.path.GetString();   // drives and shell folders
        EXPECT_TRUE(f.dialog.m_browser.m_model.CurrentFolder().IsEmpty());
        // The browser and the path bar fill the dialog.
        CRect browser, dialog;
        f.dialog.m_browser.GetWindowRect(&browser);
        f.dialog.GetWindowRect(&dialog);
        EXPECT_EQ(dialog.right, browser.right);
        EXPECT_EQ(dialog.bottom, browser.bottom);

        f.dialog.m_browser.Navigate(pictures.Path(), TRUE);
        PumpPending();   // code 4 saves the folder
        f.dialog.m_browser.m_model.m_scrollOffset = -60;
        f.Click(3);   // code 8 saves the state again
        EXPECT_EQ(f.dialog.m_browser.m_model.m_hotIndex,
                  int(AfxGetApp()->GetProfileInt("browser", "selected", -2)));
    }
    DialogFixture again(host);
    const BrowserModel& model = again.dialog.m_browser.m_model;
    EXPECT_EQ(pictures.Path() + "\\", model.CurrentFolder());
    EXPECT_EQ(-60, model.m_scrollOffset);
    ASSERT_GE(model.Items().size(), 3u);
    EXPECT_EQ("inner", Label(model.Items()[1]));
    // The path bar shows the same folder highlighted.
    const PathBarTree& tree = again.dialog.m_pathBar.m_tree;
    ASSERT_GE(tree.m_highlighted, 0);
    EXPECT_EQ(pictures.Path() + "\\", tree.Entry(tree.m_highlighted));
    ForgetBrowserState();
}

TEST(CBrowserDlgWinTest, ThreeChecksGiveThreePicksInGridOrder)
{
    ForgetBrowserState();
    PictureFolder pictures;
    for (const char* name : {"c.jpg", "a.jpg", "d.jpg", "b.jpg"})
        pictures.Jpeg(name, 300, 200, name[0]);
    AfxGetApp()->WriteProfileString("browser", "init", pictures.Path());
    RecordingHost host;
    DialogFixture f(host);
    // .., a, b, c, d
    f.Click(4);
    f.Click(1);
    f.Click(3);
    const std::string base = pictures.Path().GetString();
    EXPECT_EQ(std::vector<std::string>({base + "\\a.jpg", base + "\\c.jpg", base + "\\d.jpg"}), host.picks);
    for (UINT w : host.widths)
        EXPECT_GT(w, 0u);   // each pick carries a thumbnail
    ASSERT_FALSE(host.notes.empty());
    EXPECT_EQ(110, host.notes.back());   // Files pane, refresh from the document
    f.Click(3);   // unchecking one leaves two
    EXPECT_EQ(2u, host.picks.size());
    f.Click(0);   // a folder cell re-sends the same set
    EXPECT_EQ(2u, host.picks.size());

    // Without a document the clicks check files but no picks are stored.
    host.document = false;
    host.picks.clear();
    f.Click(2);
    EXPECT_TRUE(host.picks.empty());
    EXPECT_EQ(1, f.dialog.m_browser.m_model.Items()[2].checked);
    ForgetBrowserState();
}

TEST(CBrowserDlgWinTest, CancelAndEscapeCloseThroughTheHost)
{
    ForgetBrowserState();
    RecordingHost host;
    DialogFixture f(host);
    PressButton(f.dialog.m_hWnd, IDCANCEL);
    PumpPending();
    EXPECT_EQ(1, host.closes);
    EXPECT_TRUE(f.dialog.IsWindowVisible());   // not merely hidden by the framework
    // Away from the browser: over it, keys go to its type-ahead first.
    CursorKeeper keeper;
    ::SetCursorPos(1270, 1015);
    MSG escape{f.dialog.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(f.dialog.PreTranslateMessage(&escape));
    EXPECT_EQ(2, host.closes);
    PressButton(f.dialog.m_hWnd, IDC_BROWSER_CLOSE);
    PumpPending();
    EXPECT_EQ(3, host.closes);
}

TEST(CBrowserDlgWinTest, TheWheelScrollsWhatLiesUnderThePointer)
{
    ForgetBrowserState();
    PictureFolder pictures;
    for (int i = 0; i < 60; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%02d.jpg", i);
        pictures.Jpeg(name, 24, 18, i);
    }
    AfxGetApp()->WriteProfileString("browser", "init", pictures.Path());
    RecordingHost host;
    DialogFixture f(host);
    CMultipleSelectorBrowser& browser = f.dialog.m_browser;
    browser.RedrawNow();
    ASSERT_LT(browser.m_model.m_minScroll, 0);   // the folder scrolls
    CRect browserRect, pathRect;
    browser.GetWindowRect(&browserRect);
    f.dialog.m_pathBar.GetWindowRect(&pathRect);
    ASSERT_GT(pathRect.Width(), 0);
    POINT edge{0, 100};
    ::ClientToScreen(f.dialog.m_hWnd, &edge);
    const POINT overBrowser = browserRect.CenterPoint();
    const POINT overPath{pathRect.left + 20, pathRect.top + 40};
    auto wheel = [&](POINT at, short delta) {
        ::SendMessageA(f.dialog.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(at.x, at.y));
    };

    f.dialog.m_pathBar.m_tree.m_hover = -1;
    wheel(edge, -120);   // at the dialog's left edge: nothing
    EXPECT_EQ(0, browser.m_model.m_scrollOffset);
    EXPECT_EQ(-1, f.dialog.m_pathBar.m_tree.m_hover);

    wheel(overPath, -120);   // the path bar takes it: its hover follows the pointer
    EXPECT_EQ(0, browser.m_model.m_scrollOffset);
    EXPECT_EQ((40 - f.dialog.m_pathBar.m_tree.m_scrollOffset) / kPathRowHeight, f.dialog.m_pathBar.m_tree.m_hover);

    wheel(overBrowser, -120);
    const int once = browser.m_model.m_scrollOffset;
    EXPECT_LT(once, 0);
    // The pane-wheel slot routes the same way and answers 1.
    EXPECT_EQ(1, f.dialog.OnPaneMouseWheel(0, -120, CPoint(overBrowser)));
    EXPECT_LT(browser.m_model.m_scrollOffset, once);
    ForgetBrowserState();
}

TEST(CBrowserDlgWinTest, LoadManuallyRemembersOnlyTheChosenFilesFolder)
{
    ForgetBrowserState();
    PictureFolder pictures;
    pictures.Jpeg("pick.jpg", 40, 30, 2);
    AfxGetApp()->WriteProfileString("Document", "Path2", "C:\\unchanged");
    RecordingHost host;
    DialogFixture f(host);
    {
        // Cancel changes nothing.
        ScriptedResponder cancel([](HWND dialog) { ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
        PressButton(f.dialog.m_hWnd, IDC_BROWSER_LOAD_MANUALLY);
        PumpPending();   // the click, and inside it the open-file dialog's own loop
        EXPECT_TRUE(cancel.done);
    }
    EXPECT_EQ("C:\\unchanged", std::string(AfxGetApp()->GetProfileString("Document", "Path2", "").GetString()));
    f.dialog.m_browser.Navigate(pictures.Path(), FALSE);
    PumpPending();
    f.dialog.m_browser.m_model.m_scrollOffset = -7;
    {
        const CString file = pictures.Path("pick.jpg");
        ScriptedResponder choose([&](HWND dialog) {
            for (int id : {0x47C, 0x480})   // the file-name box, combo or edit
                ::SetDlgItemTextA(dialog, id, file);
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        PressButton(f.dialog.m_hWnd, IDC_BROWSER_LOAD_MANUALLY);
        PumpPending();
        EXPECT_TRUE(choose.done);
    }
    EXPECT_EQ(std::string(pictures.Path().GetString()),
              std::string(AfxGetApp()->GetProfileString("Document", "Path2", "").GetString()));
    // The browser's place is saved with it; the file itself is not added anywhere.
    EXPECT_EQ(f.dialog.m_browser.m_model.CurrentFolder(), AfxGetApp()->GetProfileString("browser", "init", ""));
    EXPECT_EQ(-7, int(AfxGetApp()->GetProfileInt("browser", "offset", 0)));
    EXPECT_TRUE(host.picks.empty());
    AfxGetApp()->WriteProfileString("Document", "Path2", "");
    ForgetBrowserState();
}
