// The file browser the view shows over itself, driven from the real Files page: its button opens
// and closes it, clicks in the browser become the document's inputs through the page, and the
// browser's own close button and the wheel reach it through the view.
#include "tests/app/MainViewTestSupport_win.h"

#include "tests/browser/BrowserWinSupport.h"
#include "browser/windows/CBrowserDlg.h"
#include "frame/CPaneFilesDlg.h"
#include "platform/fw/CWinApp.h"
#include "resources/resource.h"
#include "tests/ui/WindowTestSupport.h"

#include <string>
#include <vector>

namespace {

class HostedBrowser : public MainViewFixture {
protected:
    void SetUp() override
    {
        MainViewFixture::SetUp();
        for (const char* name : {"c.jpg", "a.jpg", "b.jpg"})
            pictures.Jpeg(name, 300, 200, name[0]);
        AfxGetApp()->WriteProfileString("browser", "init", pictures.Path());
        AfxGetApp()->WriteProfileInt("browser", "offset", 0);
        AfxGetApp()->WriteProfileInt("browser", "selected", -1);
        pageFrame.doc = doc;
        pageFrame.pages = {&page};
        GetDocWindows().frame = &pageFrame;
        ASSERT_TRUE(page.Create(&pageParent));
        page.MoveWindow(0, 0, 240, 600, TRUE);
        // The page sends its browser command to the application's main window.
        AfxGetApp()->m_pMainWnd = frame;
        PumpPending();
    }
    void TearDown() override
    {
        AfxGetApp()->m_pMainWnd = nullptr;  // its end must not post the quit message
        page.DestroyWindow();
        GetDocWindows().frame = &recorder;
        MainViewFixture::TearDown();
        AfxGetApp()->WriteProfileString("browser", "init", "");
    }
    void ClickPageButton()
    {
        ::SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED),
                       (LPARAM)::GetDlgItem(page.m_hWnd, 1001));
    }
    // A click on the browser's cell of the named file.
    void ClickFile(const char* name)
    {
        CMultipleSelectorBrowser& b = view->Browser->m_browser;
        const auto& items = b.m_model.Items();
        int index = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].path == pictures.Path(name))
                index = int(i);
        ASSERT_GE(index, 0) << name;
        CRect rc;
        b.GetClientRect(&rc);
        const CRect cell(b.m_model.CellRect(index, rc.Width()));
        const LPARAM at = MAKELPARAM(cell.left + 20, cell.top + 20);
        ::SendMessageA(b.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(b.m_hWnd, WM_LBUTTONUP, 0, at);
        PumpPending();
    }
    std::vector<std::string> InputPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& entry : doc->InputFiles)
            paths.emplace_back(entry->Path.GetString());
        return paths;
    }

    PictureFolder pictures;
    PageRoutingFrame pageFrame;
    NotificationRecorder pageParent{260, 640};
    CPaneFilesDlg page;
};

TEST_F(HostedBrowser, ThePageButtonOpensItOverTheViewAndPicksBecomeInputs)
{
    doc->Step = kStepToneMap;
    ClickPageButton();
    EXPECT_EQ(doc->Step, kStepFiles);  // the browser belongs to the Files step
    ASSERT_NE(view->Browser, nullptr);
    CBrowserDlg& browser = *view->Browser;
    ASSERT_NE(browser.m_hWnd, nullptr);
    EXPECT_EQ(::GetParent(browser.m_hWnd), view->m_hWnd);
    EXPECT_TRUE(browser.IsWindowVisible());
    CRect client, shown;
    view->GetClientRect(&client);
    browser.GetWindowRect(&shown);
    view->ScreenToClient(&shown);
    EXPECT_EQ(shown, client);  // it covers the whole view
    EXPECT_FALSE(view->HorzBar.IsWindowVisible());
    EXPECT_FALSE(view->VertBar.IsWindowVisible());
    EXPECT_EQ(ControlText(page.m_hWnd, 1001), "Close File Browser");
    EXPECT_EQ(browser.m_browser.m_model.CurrentFolder(), pictures.Path() + "\\");

    // Each click hands the checked files to the document, and the page makes them the inputs.
    ClickFile("c.jpg");
    ClickFile("a.jpg");
    const std::string base = pictures.Path().GetString();
    EXPECT_EQ(InputPaths(), (std::vector<std::string>{base + "\\a.jpg", base + "\\c.jpg"}));
    EXPECT_EQ(page.InputList.GetItemCount(), 2);
    EXPECT_FALSE(doc->InputFiles[0]->Thumbnail.IsEmpty());
    EXPECT_TRUE(doc->BrowserPicks.empty());  // taken over by the page
    EXPECT_GE(pageFrame.Count(kPaneFilesRight, 1, 0), 2);
    ClickFile("c.jpg");  // unchecked again
    EXPECT_EQ(InputPaths(), (std::vector<std::string>{base + "\\a.jpg"}));

    // Once added, the ticks go; the inputs stay.
    UncheckBrowserItems();
    for (const auto& item : browser.m_browser.m_model.Items())
        EXPECT_EQ(item.checked, 0) << item.path.GetString();

    ClickPageButton();
    EXPECT_EQ(view->Browser, nullptr);
    EXPECT_EQ(ControlText(page.m_hWnd, 1001), "Open File Browser");
    EXPECT_TRUE(view->HorzBar.IsWindowVisible());
    EXPECT_EQ(InputPaths(), (std::vector<std::string>{base + "\\a.jpg"}));

    // It opens again where it was left.
    ClickPageButton();
    ASSERT_NE(view->Browser, nullptr);
    EXPECT_EQ(view->Browser->m_browser.m_model.CurrentFolder(), pictures.Path() + "\\");
}

TEST_F(HostedBrowser, ItsOwnCloseButtonClosesItOnceItsHandlerReturned)
{
    ClickPageButton();
    ASSERT_NE(view->Browser, nullptr);
    ClickFile("b.jpg");
    PressButton(view->Browser->m_hWnd, IDC_BROWSER_CLOSE);
    // The dialog is still inside its click when it asks: it goes on the next turn of the loop.
    PumpPending();
    EXPECT_EQ(view->Browser, nullptr);
    EXPECT_TRUE(view->VertBar.IsWindowVisible());
    EXPECT_EQ(ControlText(page.m_hWnd, 1001), "Open File Browser");
    EXPECT_EQ(doc->InputFiles.size(), 1u);  // the picks stay after closing

    // Escape closes it the same way; the document's closing of hosted windows at once.
    ClickPageButton();
    ASSERT_NE(view->Browser, nullptr);
    MSG escape{view->Browser->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    {
        CursorKeeper keeper;
        ::SetCursorPos(1270, 1015);  // away from the thumbnails, whose type-ahead takes keys
        EXPECT_TRUE(view->Browser->PreTranslateMessage(&escape));
    }
    PumpPending();
    EXPECT_EQ(view->Browser, nullptr);
    ClickPageButton();
    ASSERT_NE(view->Browser, nullptr);
    doc->CloseHostedWindows();
    EXPECT_EQ(view->Browser, nullptr);
    EXPECT_TRUE(view->VertBar.IsWindowVisible());
}

TEST_F(HostedBrowser, TheWheelOverTheViewScrollsTheThumbnails)
{
    for (int i = 0; i < 60; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%02d.jpg", i);
        pictures.Jpeg(name, 24, 18, i);
    }
    ClickPageButton();
    ASSERT_NE(view->Browser, nullptr);
    CMultipleSelectorBrowser& thumbnails = view->Browser->m_browser;
    thumbnails.RedrawNow();
    ASSERT_LT(thumbnails.m_model.m_minScroll, 0);
    CRect over;
    thumbnails.GetWindowRect(&over);
    const POINT at = over.CenterPoint();
    const double zoom = view->Zoom;
    // The view's own handler, as when the wheel message reaches the view.
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), MAKELPARAM(at.x, at.y));
    EXPECT_LT(thumbnails.m_model.m_scrollOffset, 0);
    EXPECT_DOUBLE_EQ(view->Zoom, zoom);
}

}  // namespace
