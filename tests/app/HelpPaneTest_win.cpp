// The quick-help pane over the HTML control: which file each request loads, message pages,
// special links; and the HTML control's own file loading, appended HTML and link record.
#include "app/AppServices.h"
#include "app/CHelpPaneDlg.h"
#include "platform/htmlview/HtmlView.h"
#include "tests/support/TempPaths.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// What the pane sends its HTML control.
struct HtmlTraffic {
    // Paths are noted when the request arrives, before the control answers, so a load that fails
    // is listed as well.
    std::vector<std::string> loads;
    std::vector<std::string> added;
    WNDPROC previous = nullptr;
};
// A window procedure receives a handle and no object, so this map leads from the control to the
// record of the running test.
std::map<HWND, HtmlTraffic*> g_traffic;

// The strings are copied during the call, because the sender's pointers need not outlive it. The
// message then goes on to the control's own procedure, so the page is really loaded or extended.
LRESULT CALLBACK RecordHtml(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HtmlTraffic* t = g_traffic[hwnd];
    if (msg == kHtmlLoadFile)
        t->loads.emplace_back(reinterpret_cast<const char*>(lParam));
    else if (msg == kHtmlAddHtml)
        t->added.emplace_back(reinterpret_cast<const char*>(lParam));
    return ::CallWindowProcA(t->previous, hwnd, msg, wParam, lParam);
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next line runs. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
}

// Paths are compared as strings in these tests, so the expected ones need the same backslashes
// that the pane puts between folder and page.
std::string Win(const std::filesystem::path& p)
{
    std::string s = p.string();
    for (char& c : s)
        if (c == '/')
            c = '\\';
    return s;
}

class HelpPane : public testing::Test {
protected:
    void SetUp() override
    {
        root = testsupport::ProcessTempPath("helproot");
        WriteFile(root / "help" / "files.htm", "<p>files</p>");
        WriteFile(root / "help" / "tonemap.html", "<p>tonemap</p>");
        WriteFile(root / "help" / "page.xhtml", "<p>x</p>");
        WriteFile(root / "help" / "index_error.htm", "<p>missing</p>");
        // The body is left open on purpose: the message HTML is appended to this page and brings
        // the closing tags itself.
        WriteFile(root / "help" / "empty.htm", "<html><body>");
        // Root and start page must be set before Create, which already shows the start page; the
        // first test finds it in ShownPage without having asked for it.
        pane.HelpRoot = Win(root).c_str();
        pane.StartPage = "files.htm";
        ASSERT_TRUE(pane.Create(&parent));
        // The recorder goes in after Create, so the load of the start page does not appear in the
        // traffic.
        traffic.previous = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
            pane.Html.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordHtml)));
        g_traffic[pane.Html.m_hWnd] = &traffic;
    }
    void TearDown() override
    {
        g_traffic.erase(pane.Html.m_hWnd);
        pane.DestroyWindow();
        // With an error code, remove_all reports failure without throwing, so a file still in use
        // does not turn the clean-up into a test failure.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string Help(const char* name) const { return Win(root / "help" / name); }

    std::filesystem::path root;
    // Declared before the pane and therefore destroyed after it, so the parent outlives its child.
    NotificationRecorder parent;
    CHelpPaneDlg pane;
    HtmlTraffic traffic;
};

// Takes link notifications, reads the record by its byte offsets and stops the link.
class LinkParent : public CWnd {
public:
    LinkParent()
    {
        CreateEx(0, nullptr, "links", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0);
    }
    std::vector<std::string> links;
    std::vector<LRESULT> results;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == kHtmlLinkClicked) {
            auto* bytes = reinterpret_cast<BYTE*>(lParam);
            // The offsets are those of a 64-bit build: NMHDR takes 8 + 8 + 4 bytes and 4 of
            // padding, so the link pointer is at 24 and the result at 32. Reading raw bytes checks
            // the layout of the record independently of its declaration.
            links.emplace_back(*reinterpret_cast<const char**>(bytes + 24));
            // The result is noted as it was delivered, before the next statement overwrites it
            // with 0.
            results.push_back(*reinterpret_cast<LRESULT*>(bytes + 32));
            *reinterpret_cast<LRESULT*>(bytes + 32) = 0;
            return 0;
        }
        return CWnd::WindowProc(msg, wParam, lParam);
    }
};

}  // namespace

TEST_F(HelpPane, PageRequestsLoadTheirFilesOnce)
{
    EXPECT_STREQ(pane.ShownPage, Help("files.htm").c_str());
    // The rows build on one another, since a request is compared with the page shown by the row
    // before. "Browser" and "nothere.htm" both end at the error page, so the second of them sends
    // nothing. Reordering the rows changes the expected loads.
    struct Case {
        const char* page;
        std::string loaded;  // empty: nothing sent
    } cases[] = {
        {"files.htm", ""},                        // shown already: only repainted
        {"tonemap", Help("tonemap.html")},        // ".html" appended
        {"page.xhtml", Help("page.xhtml")},       // ends in "html": unchanged
        {"Browser", Help("index_error.htm")},     // no such page
        {"nothere.htm", ""},                      // the error page again: nothing sent
        {"files.htm", Help("files.htm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        traffic.loads.clear();
        pane.LoadPage(c.page, "", "", 0);
        EXPECT_EQ(traffic.loads, c.loaded.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.loaded});
    }
}

TEST_F(HelpPane, MessagePagesEscapeTheirTextsAndReloadAfterwards)
{
    // A message takes two steps: the frame file is loaded, then the filled-in HTML is appended to
    // it. The title's "##TEXT##" turns into the text, whose own "##TITLE##" is left alone.
    pane.LoadPage("", "A ##TEXT## <b>&", "body ##TITLE##", 1);
    ASSERT_EQ(traffic.loads, std::vector<std::string>{Help("empty.htm")});
    ASSERT_EQ(traffic.added.size(), 1u);
    EXPECT_EQ(traffic.added[0],
              "<p align=\"center\"><strong>A body ##TITLE## &lt;b&gt;&amp;</strong></p>"
              "<p>body ##TITLE##</p></body></html>");
    // ShownPage now holds the raw title in place of a path. That no longer equals the path of
    // files.htm, so the next request for that page loads it again.
    EXPECT_STREQ(pane.ShownPage, "A ##TEXT## <b>&");
    // The page shown before the message is loaded again.
    traffic.loads.clear();
    pane.LoadPage("files.htm", "", "", 0);
    EXPECT_EQ(traffic.loads, std::vector<std::string>{Help("files.htm")});
    // Without the frame file nothing is shown, but the title is kept.
    std::filesystem::remove(root / "help" / "empty.htm");
    traffic.loads.clear();
    traffic.added.clear();
    pane.LoadPage("", "T", "x", 1);
    EXPECT_TRUE(traffic.loads.empty());
    EXPECT_TRUE(traffic.added.empty());
    EXPECT_STREQ(pane.ShownPage, "T");
}

TEST_F(HelpPane, LinksSetTheirResults)
{
    struct Case {
        const char* link;
        LRESULT result;
        std::string loaded;
    } cases[] = {
        {"https://example.invalid/", 1, ""}, {"MAILTO:a@b", 1, ""},
        {"COMMAND:12", 0, ""},               {"print", 0, ""},
        {"tonemap", 0, Help("tonemap.html")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        traffic.loads.clear();
        HtmlLinkNotify note{};
        note.hdr.hwndFrom = pane.Html.m_hWnd;
        note.hdr.idFrom = 102;
        note.hdr.code = kHtmlLinkClicked;
        note.link = c.link;
        // The record starts with 1, as the control sends it. Web links keep the 1, and the links
        // the pane deals with itself set it to 0. A row expecting 0 thus proves that the pane
        // wrote the field.
        note.result = 1;
        // SendMessage returns after the pane has handled the notification, so a record on the
        // stack is enough and its result can be read at once.
        pane.SendMessage(WM_NOTIFY, 102, reinterpret_cast<LPARAM>(&note));
        EXPECT_EQ(note.result, c.result);
        EXPECT_EQ(traffic.loads, c.loaded.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.loaded});
    }
}

TEST(HtmlView, FileThenAppendedHtmlMakeOnePageAndAClickSendsTheRecord)
{
    ASSERT_TRUE(HtmlViewInitialize(::GetModuleHandleA(nullptr)));
    const auto file = testsupport::ProcessTempPath("htmlview") / "page.htm";
    WriteFile(file, "<html><body><p>Some words on the page.</p>");
    LinkParent parent;
    HWND html = ::CreateWindowExA(0, kHtmlViewClassName, "<body>first</body>",
                                  WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, parent.m_hWnd,
                                  reinterpret_cast<HMENU>(102), ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(html, nullptr);
    EXPECT_TRUE(::SendMessageA(html, kHtmlLoadFile, 0, (LPARAM)Win(file).c_str()));
    // A failed load must leave the page before it in place: the HTML appended next joins the
    // file's text, which is looked for in the picture below.
    EXPECT_FALSE(::SendMessageA(html, kHtmlLoadFile, 0, (LPARAM)"C:\\no\\such\\page.htm"));
    EXPECT_TRUE(::SendMessageA(html, kHtmlAddHtml, 0,
                               (LPARAM) "<p><a href=\"next.htm\">NEXTLINKNEXTLINK</a></p></body></html>"));
    // Find the link by its colour and click it.
    auto shot = CaptureClient(html);
    // The scan runs row by row, so the hit is the topmost pixel of the link's colour. The break
    // leaves just the inner loop; the outer one ends because lx is no longer negative.
    int lx = -1, ly = -1;
    for (int y = 0; y < shot->height && lx < 0; ++y)
        for (int x = 0; x < shot->width; ++x)
            if (shot->Pixel(x, y) == RGB(0, 0, 204)) {
                lx = x;
                ly = y;
                break;
            }
    ASSERT_GE(lx, 0) << "no link drawn";
    // The first text line above the link is the file's.
    bool fileText = false;
    // Stopping 4 rows above the link keeps its own line out of the search for black text.
    for (int y = 0; y < ly - 4 && !fileText; ++y)
        for (int x = 0; x < shot->width && !fileText; ++x)
            fileText = shot->Pixel(x, y) == RGB(0, 0, 0);
    EXPECT_TRUE(fileText);
    ::SendMessageA(html, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(lx + 1, ly));
    ::SendMessageA(html, WM_LBUTTONUP, 0, MAKELPARAM(lx + 1, ly));
    EXPECT_EQ(parent.links, std::vector<std::string>{"next.htm"});
    EXPECT_EQ(parent.results, std::vector<LRESULT>{1});
    // A press on the link released elsewhere is no click.
    ::SendMessageA(html, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(lx + 1, ly));
    ::SendMessageA(html, WM_LBUTTONUP, 0, MAKELPARAM(390, 290));
    // The release point lies near the bottom right corner of the 400 x 300 control, away from the
    // link, so the count stays at the one click made before.
    EXPECT_EQ(parent.links.size(), 1u);
    ::DestroyWindow(html);
}
