// The real program with the Images pane floated as a user floats it (the layout unlocked, a
// double-click on the pane's caption): while the About box is up, a real click on the pane's Add
// Images brings the box up and opens nothing; after the import dialog is cancelled the pane is
// still over the main window, drawn as before.
#include "tests/app/ProgramTest_win.h"
#include "tests/ui/FloatingPaneSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "resources/resource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kAddImages = 1140;
constexpr const char* kAboutCaption = "ZELIM 6 (64-bit build)";

// A point on the caption of the docked pane that holds the control: the band of the pane's
// window, a child of the main window, above the page inside it.
bool PaneCaptionPoint(HWND main, HWND control, POINT& at)
{
    HWND page = control;
    while (page && ::GetParent(page) && ::GetParent(::GetParent(page)) != main)
        page = ::GetParent(page);
    if (!page || !::GetParent(page))
        return false;
    RECT pane, inner;
    ::GetWindowRect(::GetParent(page), &pane);
    ::GetWindowRect(page, &inner);
    if (inner.top - pane.top < 8)
        return false;
    at = {inner.left + 60, (pane.top + inner.top) / 2};
    return true;
}

// What the screen shows along a line across the window's client area, at 60% of its height:
// the Images pane's list.
std::vector<COLORREF> LineAcross(HWND window)
{
    RECT rc;
    ::GetClientRect(window, &rc);
    std::vector<COLORREF> line;
    for (int x = 8; x < rc.right - 8; x += 8) {
        POINT p{x, rc.bottom * 6 / 10};
        ::ClientToScreen(window, &p);
        line.push_back(ScreenPixel(p));
    }
    return line;
}

// Where the pane stands, for a failure: over the main window or not, how much of the line differs
// from what it showed first, and the shown top-level windows from the top down.
std::string PaneState(HWND pane, HWND main, const std::vector<COLORREF>& drawn)
{
    const std::vector<COLORREF> now = LineAcross(pane);
    size_t differ = now.size() == drawn.size() ? 0 : now.size();
    std::string first;
    for (size_t i = 0; i < now.size() && i < drawn.size(); ++i) {
        if (now[i] != drawn[i] && !differ++)
            first = " (the first at x = " + std::to_string(8 + 8 * i) + ": " + RgbText(drawn[i]) +
                    " before, " + RgbText(now[i]) + " now)";
    }
    std::string state = "above the main window " + std::to_string(IsAbove(pane, main)) + ", " +
                        std::to_string(differ) + " of " + std::to_string(drawn.size()) +
                        " points of the line differ" + first + "; shown from the top:";
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(w))
            continue;
        char name[64] = {}, text[64] = {};
        ::GetClassNameA(w, name, sizeof name);
        ::GetWindowTextA(w, text, sizeof text);
        state += std::string("\n  ") + (w == pane ? "[pane] " : w == main ? "[main] " : "") + name +
                 " \"" + text + "\"";
    }
    return state;
}

class ProgramFloatingPane : public ProgramTest {
};

TEST_F(ProgramFloatingPane, ABoxShutsTheFloatedPaneOutAndThePaneStaysOverTheMainWindow)
{
    ClearProfile();
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_TRUE(Send(main, WM_COMMAND, ID_VIEW_LOCK_LAYOUT));  // unlocks: the panes show captions
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    HWND addImages = FindControl(main, kAddImages);
    ASSERT_NE(addImages, nullptr);
    POINT caption{};
    ASSERT_TRUE(PaneCaptionPoint(main, addImages, caption)) << "the Images pane shows no caption";
    SendLeftClick(caption);
    SendLeftClick(caption);
    HWND pane = nullptr;
    ASSERT_TRUE(Poll([&] {
        pane = ::GetAncestor(addImages, GA_ROOT);
        return pane && pane != main && ::IsWindowVisible(pane);
    })) << "the double-click did not float the pane; shown:" << program->Shown();
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ::SetCursorPos(0, 1000);
    // What the floated pane shows once it has settled: on a loaded machine its controls can still
    // be painting when the program first answers. The same line at two looks with the program idle
    // between them.
    std::vector<COLORREF> drawn;
    ASSERT_TRUE(Poll([&] {
        const std::vector<COLORREF> before = LineAcross(pane);
        if (!program->WaitIdle(main))
            return false;
        drawn = LineAcross(pane);
        return IsAbove(pane, main) && drawn == before;
    })) << "the floated pane does not settle over the main window: "
        << PaneState(pane, main, drawn);

    // With the About box up, the pane's Add Images: only the box comes up.
    ::PostMessageA(main, WM_COMMAND, ID_APP_ABOUT, 0);
    HWND about = program->WaitFor(Dialog(kAboutCaption), kPollTimeoutMs);
    ASSERT_NE(about, nullptr) << "no About box; shown:" << program->Shown();
    RECT button, box;
    ::GetWindowRect(addImages, &button);
    ::GetWindowRect(about, &box);
    POINT onButton{button.left + 6, (button.top + button.bottom) / 2};
    ASSERT_FALSE(::PtInRect(&box, onButton)) << "the About box covers Add Images";
    SendLeftClick(onButton);
    EXPECT_TRUE(Poll([&] { return ::GetForegroundWindow() == about; })) << "the About box is not in front";
    // Its Close button: the click on the pane was taken before it.
    SendLeftClick(CentreOf(::GetDlgItem(about, IDOK)));
    EXPECT_TRUE(WaitUntilGone(about, kPollTimeoutMs)) << "shown:" << program->Shown();
    EXPECT_EQ(program->Find(FileDialogWindow("Import Images")), nullptr)
        << "the click on the pane under the About box opened the import dialog";
    ::SetCursorPos(0, 1000);
    EXPECT_TRUE(Poll([&] { return IsAbove(pane, main) && LineAcross(pane) == drawn; }))
        << "after the About box the pane is not over the main window as it was: "
        << PaneState(pane, main, drawn);

    // The import dialog, cancelled: the pane is still over the main window, drawn.
    HWND import = program->Find(FileDialogWindow("Import Images"));
    if (!import) {
        SendLeftClick(CentreOf(addImages));
        import = program->WaitFor(FileDialogWindow("Import Images"), kPollTimeoutMs);
    }
    ASSERT_NE(import, nullptr) << "Add Images opened no import dialog; shown:" << program->Shown();
    ASSERT_TRUE(Poll([&] { return ::GetForegroundWindow() == import; }));
    SendKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntilGone(import, kPollTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ::SetCursorPos(0, 1000);
    EXPECT_TRUE(Poll([&] { return IsAbove(pane, main) && LineAcross(pane) == drawn; }))
        << "after the import dialog the pane is not over the main window as it was: "
        << PaneState(pane, main, drawn);
}

}  // namespace
