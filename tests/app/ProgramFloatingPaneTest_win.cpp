// The real program with the Images pane floated as a user floats it (the layout unlocked, a
// double-click on the pane's caption): while the About box is up, a real click on the pane's Add
// Images brings the box up and opens nothing; after the import dialog is cancelled the pane is
// still over the main window, drawn as before. Whatever the user does in the main window (a click
// in a docked pane or on the view, a box, a dialog, the print preview, a step change), the pane
// stays drawn over the main window, during each box too.
#include "tests/app/OtherXWindow_win.h"
#include "tests/app/ProgramTest_win.h"
#include "tests/app/WineWindowMode_win.h"
#include "tests/ui/FloatingPaneSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "resources/resource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kAddImages = 1140;
constexpr int kFullAutoDeveloper = 180;  // in the Adjustment pane, docked on the right
constexpr int kQuickHelpText = 102;      // in the Quick Help pane, docked under it
constexpr const char* kAboutCaption = "ZELIM 6 (64-bit build)";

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

// Whether the line across the window shows what it showed first, but where the cover (a box over
// it) lies.
bool LineAsDrawn(HWND window, const std::vector<COLORREF>& drawn, HWND cover = nullptr)
{
    const std::vector<COLORREF> now = LineAcross(window);
    if (now.size() != drawn.size())
        return false;
    RECT covered{};
    if (cover)
        ::GetWindowRect(cover, &covered);
    RECT rc;
    ::GetClientRect(window, &rc);
    for (size_t i = 0; i < now.size(); ++i) {
        POINT p{8 + 8 * int(i), rc.bottom * 6 / 10};
        ::ClientToScreen(window, &p);
        if (now[i] != drawn[i] && !::PtInRect(&covered, p))
            return false;
    }
    return true;
}

// Where the pane stands, for a failure: over the main window or not, how much of the line differs
// from what it showed first, and the shown top-level windows from the top down.
std::string PaneState(HWND pane, HWND main, const std::vector<COLORREF>& drawn)
{
    const std::vector<COLORREF> now = LineAcross(pane);
    size_t differ = now.size() == drawn.size() ? 0 : now.size();
    std::string first;
    for (size_t i = 0; i < now.size() && i < drawn.size(); ++i) {
        if (now[i] != drawn[i] && !differ++) {
            // The window drawn there, by its class and id.
            RECT rc;
            ::GetClientRect(pane, &rc);
            POINT p{8 + 8 * int(i), rc.bottom * 6 / 10};
            ::ClientToScreen(pane, &p);
            const HWND under = ::WindowFromPoint(p);
            char name[64] = {};
            if (under)
                ::GetClassNameA(under, name, sizeof name);
            first = " (the first at x = " + std::to_string(8 + 8 * i) + ": " + RgbText(drawn[i]) +
                    " before, " + RgbText(now[i]) + " now, in " + name + " " +
                    std::to_string(under ? ::GetDlgCtrlID(under) : 0) + ")";
        }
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
protected:
    // Starts the program, floats the Images pane as a user does and takes what it shows once it
    // has settled over the main window.
    // Large exposures of one scene, each moved, so that each run shows its box for a while,
    // dropped on the floated Images pane.
    void StartWithMovedExposuresDropped()
    {
        const int moves[][2] = {{5, -3}, {0, 0}, {-4, 6}};
        std::vector<std::string> shots;
        for (int i = 0; i < 3; ++i)
            shots.push_back(WriteScene("shot" + std::to_string(i) + ".jpg", 3200, 2400,
                                       moves[i][0], moves[i][1], 0.5 + 0.4 * i));
        ASSERT_NO_FATAL_FAILURE(StartWithTheImagesPaneFloated());
        ASSERT_TRUE(DropFiles(*program, ::GetParent(addImages), shots));
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
    void StartWithTheImagesPaneFloated()
    {
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(Start(true));
        ASSERT_TRUE(Send(main, WM_COMMAND, ID_VIEW_LOCK_LAYOUT));  // unlocks: the panes show captions
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        addImages = FindControl(main, kAddImages);
        ASSERT_NE(addImages, nullptr);
        // The captions come with the relayout after the unlock, which a loaded machine can be late with.
        POINT caption{};
        ASSERT_TRUE(Poll([&] { return PaneCaptionPoint(main, addImages, caption); }))
            << "the Images pane shows no caption";
        SendLeftClick(caption);
        SendLeftClick(caption);
        ASSERT_TRUE(Poll([&] {
            pane = ::GetAncestor(addImages, GA_ROOT);
            return pane && pane != main && ::IsWindowVisible(pane);
        })) << "the double-click did not float the pane; shown:" << program->Shown();
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ::SetCursorPos(0, 1000);
        ASSERT_TRUE(SettlesOverMain(pane, LineAcross, drawn))
            << "the floated pane does not settle over the main window: "
            << PaneState(pane, main, drawn);
    }

    // The pane over the main window in the order, drawn as it settled, but where the box over it
    // lies; the box, when there is one, over the pane.
    bool PaneDrawnOver(HWND box = nullptr) const
    {
        return IsAbove(pane, main) && (!box || IsAbove(box, pane)) && LineAsDrawn(pane, drawn, box);
    }

    // Whether the screen showed the pane's own drawing across its line: a click on the pane's
    // caption surely brings it to the top, and the line must then show what it showed before.
    // Leaves the pane in front.
    bool ScreenShowedThePane()
    {
        const std::vector<COLORREF> before = LineAcross(pane);
        RECT rc;
        ::GetWindowRect(pane, &rc);
        SendLeftClick({rc.left + 40, rc.top + ::GetSystemMetrics(SM_CYSMCAPTION) / 2 + 2});
        std::vector<COLORREF> raised;
        const bool settled = Poll([&] {
            const std::vector<COLORREF> first = LineAcross(pane);
            if (!program->WaitIdle(main))
                return false;
            raised = LineAcross(pane);
            return raised == first;
        });
        ::SetCursorPos(0, 1000);
        return settled && raised == before;
    }

    HWND addImages = nullptr;
    HWND pane = nullptr;
    std::vector<COLORREF> drawn;
};

TEST_F(ProgramFloatingPane, ABoxShutsTheFloatedPaneOutAndThePaneStaysOverTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTheImagesPaneFloated());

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

// Each act in the main window raises it, or brings a box or the print preview up and ends it;
// after each, and during each box, the floated pane is still drawn over the main window. Wine
// brings a window that takes the focus to the top of the screen, over its floating panes.
TEST_F(ProgramFloatingPane, StaysDrawnOverTheMainWindowWhateverTheUserDoesThere)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTheImagesPaneFloated());
    const ControlMatch previewMatch{0, {}, "Print Preview"};
    HWND preview = nullptr;
    auto clickAt = [&](POINT at) {
        RECT paneRect;
        ::GetWindowRect(pane, &paneRect);
        ASSERT_FALSE(::PtInRect(&paneRect, at)) << "the floated pane covers the point";
        SendLeftClick(at);
    };
    auto clickOn = [&](int id) {
        HWND control = FindControl(main, id);
        EXPECT_NE(control, nullptr) << "no control " << id;
        if (control)
            clickAt(CentreOf(control));
        return nullptr;
    };
    auto openBox = [&](const WindowMatch& match, const std::function<void()>& open) -> HWND {
        open();
        HWND box = program->WaitFor(match, kPollTimeoutMs);
        EXPECT_NE(box, nullptr) << "no box; shown:" << program->Shown();
        EXPECT_TRUE(box && Poll([&] { return ::GetForegroundWindow() == box; })) << "the box is not in front";
        return box;
    };
    auto escape = [](HWND) { SendKey(VK_ESCAPE); };
    auto openPreview = [&]() -> HWND {
        ::PostMessageA(main, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
        preview = WaitForChild(main, previewMatch);
        EXPECT_NE(preview, nullptr) << "no preview; shown:" << program->Shown();
        EXPECT_TRUE(preview && program->WaitIdle(main) && Foreground(main));
        return nullptr;
    };
    const struct {
        const char* name;
        std::function<HWND()> open;  // the box it brings up, if any
        std::function<void(HWND)> end;
    } acts[] = {
        // The boxes first: a click in the Adjustment pane changes the project, and the New
        // Project question would then be another.
        {"the About box",
         [&] { return openBox(Dialog(kAboutCaption), [&] { ::PostMessageA(main, WM_COMMAND, ID_APP_ABOUT, 0); }); },
         [](HWND box) { SendLeftClick(CentreOf(::GetDlgItem(box, IDOK))); }},
        {"the New Project question",
         [&] { return openBox(MessageBoxWindow("New Project"), [] { Ctrl('N'); }); },
         escape},
        {"the import dialog",
         [&] { return openBox(FileDialogWindow("Import Images"), [&] { SendLeftClick(CentreOf(addImages)); }); },
         escape},
        {"the Load Project dialog",
         [&] { return openBox(FileDialogWindow("Load Project file"), [&] { ::PostMessageA(main, WM_COMMAND, ID_FILE_OPEN, 0); }); },
         escape},
        {"a click in the docked Adjustment pane", [&] { return clickOn(kFullAutoDeveloper); }, [](HWND) {}},
        {"a click in the docked Quick Help pane", [&] { return clickOn(kQuickHelpText); }, [](HWND) {}},
        {"a click on the view",
         [&] {
             RECT rc;
             ::GetWindowRect(::GetDlgItem(main, 0xE900), &rc);
             clickAt({rc.right - (rc.right - rc.left) / 4, (rc.top + rc.bottom) / 2});
             return nullptr;
         },
         [](HWND) {}},
        {"the print preview ended by Escape", openPreview, escape},
        {"the print preview ended by its Close button", openPreview,
         [&](HWND) { SendLeftClick(CentreOf(FindChild(preview, {IDCANCEL, "Button", "&Close"}))); }},
        {"the print preview ended by the close box", openPreview,
         [&](HWND) { SendLeftClick(CloseBoxPoint(main)); }},
        {"the print preview ended by Alt+F4", openPreview,
         [](HWND) { SendKeys({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}}); }},
    };
    for (const auto& act : acts) {
        SCOPED_TRACE(act.name);
        ASSERT_TRUE(Foreground(main)) << "the main window is not in front";
        preview = nullptr;
        HWND box = act.open();
        ASSERT_FALSE(HasFatalFailure());
        ::SetCursorPos(0, 1000);
        if (box) {
            EXPECT_TRUE(Poll([&] { return PaneDrawnOver(box); }))
                << "under the box the pane is not over the main window as it was: "
                << PaneState(pane, main, drawn);
        }
        act.end(box);
        if (box) {
            ASSERT_TRUE(WaitUntilGone(box, kPollTimeoutMs)) << "the box stays; shown:" << program->Shown();
        }
        if (preview) {
            ASSERT_TRUE(Poll([&] { return !::IsWindow(preview); })) << "the preview stays";
        }
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ::SetCursorPos(0, 1000);
        EXPECT_TRUE(Poll([&] { return PaneDrawnOver(); }))
            << "afterwards the pane is not over the main window as it was: "
            << PaneState(pane, main, drawn);
    }
}

}  // namespace

namespace {

constexpr int kContinueButton = 140;
constexpr int kPreciseAlignAll = 1211;
constexpr const char* kRunCaption = "Auto-Aligning MTB...";
constexpr const char* kToToneMapping = "Continue to Tone-mapping >>";
constexpr const char* kSaveToneMappedText = "Save Tone-Mapped Image";
constexpr const char* kSaveCaption = "Save Final Image";
constexpr const char* kFullImageCaption = "Processing Full Image";
constexpr int kJpegWithExif = 178;  // the first of the save's four kinds

// A step change with its run, a run within the step, and the step change back: during each run's
// box and after each, the floated pane is still drawn over the main window.
TEST_F(ProgramFloatingPane, StaysDrawnOverTheMainWindowThroughAStepChangeAndARun)
{
    if (!UnderWine())
        GTEST_SKIP() << "the files lie on drive Z:";
    ASSERT_NO_FATAL_FAILURE(MakeFolder("float-run"));
    ASSERT_NO_FATAL_FAILURE(StartWithMovedExposuresDropped());
    // The pane's list now shows the files: what it shows, taken where the screen surely shows
    // the pane.
    ASSERT_TRUE(ScreenShowedThePane()) << PaneState(pane, main, drawn);
    const std::vector<COLORREF> files = LineAcross(pane);
    // A click on the view: the main window in front again, the pane over it.
    RECT view;
    ::GetWindowRect(::GetDlgItem(main, 0xE900), &view);
    SendLeftClick({view.right - (view.right - view.left) / 4, (view.top + view.bottom) / 2});
    ASSERT_TRUE(Poll([&] { return Foreground(main); }));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ::SetCursorPos(0, 1000);
    ASSERT_TRUE(Poll([&] { return IsAbove(pane, main) && LineAcross(pane) == files; }))
        << "after a click on the view: " << PaneState(pane, main, files);

    // Continue, at the foot of the floated pane: the Align step, and its first run.
    HWND next = FindControl(pane, kContinueButton);
    ASSERT_NE(next, nullptr);
    SendLeftClick(CentreOf(next));
    HWND box = program->WaitFor(ProgressBoxWindow(kRunCaption), kStepTimeoutMs);
    ASSERT_NE(box, nullptr) << "the alignment did not start; shown:" << program->Shown();
    ::SetCursorPos(0, 1000);
    EXPECT_TRUE(Poll([&] { return !::IsWindow(box) || (IsAbove(pane, main) && IsAbove(box, pane)); }))
        << "under the step's run the pane is not over the main window: " << PaneState(pane, main, files);
    ASSERT_TRUE(WaitUntilGone(box, kStepTimeoutMs)) << "the run does not end";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ::SetCursorPos(0, 1000);
    ASSERT_TRUE(Poll([&] { return IsAbove(pane, main); })) << PaneState(pane, main, files);
    const std::vector<COLORREF> align = LineAcross(pane);
    EXPECT_TRUE(ScreenShowedThePane())
        << "after the step change and its run the pane was not drawn over the main window: "
        << PaneState(pane, main, align);
    ::GetWindowRect(::GetDlgItem(main, 0xE900), &view);
    SendLeftClick({view.right - (view.right - view.left) / 4, (view.top + view.bottom) / 2});
    ASSERT_TRUE(Poll([&] { return Foreground(main); }));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());

    // A run within the step, from the step pane's button.
    HWND precise = FindControl(pane, kPreciseAlignAll);
    ASSERT_NE(precise, nullptr);
    ::PostMessageA(precise, BM_CLICK, 0, 0);
    box = program->WaitFor(ProgressBoxWindow(kRunCaption), kStepTimeoutMs);
    ASSERT_NE(box, nullptr) << "the run did not start; shown:" << program->Shown();
    ::SetCursorPos(0, 1000);
    EXPECT_TRUE(Poll([&] {
        return !::IsWindow(box) ||
               (IsAbove(pane, main) && IsAbove(box, pane) && LineAsDrawn(pane, align, box));
    })) << "under the run's box the pane is not over the main window as it was: "
        << PaneState(pane, main, align);
    ASSERT_TRUE(WaitUntilGone(box, kStepTimeoutMs)) << "the run does not end";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ::SetCursorPos(0, 1000);
    EXPECT_TRUE(Poll([&] { return IsAbove(pane, main) && LineAcross(pane) == align; }))
        << "after the run the pane is not over the main window as it was: " << PaneState(pane, main, align);

    // The step bar back to Load Files: the pane shows its list again, over the main window.
    ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, 0));
    ASSERT_TRUE(Poll([&] { return ::IsWindowVisible(addImages); })) << "the step did not change";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ::SetCursorPos(0, 1000);
    EXPECT_TRUE(Poll([&] { return IsAbove(pane, main) && LineAcross(pane) == files; }))
        << "after the step change the pane is not over the main window as it was: "
        << PaneState(pane, main, files);
}

// The captions of the program's top-level windows that wait hidden (a box waiting for the user).
std::string WaitingBoxes(const Program& program)
{
    struct Search {
        DWORD pid;
        std::string found;
    } search{program.info.dwProcessId, {}};
    ::EnumWindows(
        [](HWND w, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD pid = 0;
            ::GetWindowThreadProcessId(w, &pid);
            if (pid == s->pid && !::IsWindowVisible(w) && ClassOf(w) == kDialogClass)
                s->found += " \"" + Title(w) + "\"";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Another program's window on the screen, which the system's order does not hold, brought over
// the floated pane once each act of the user's has come to rest on the screen: a box that ends
// while it is in front, the step change with its run, a run within the step, and a save of the
// tone-mapped image through its two dialogs. Neither the pane nor any box comes over it, nor takes
// its keys, during the act or after it; when the user comes back to the main window, the pane is
// over it again.
TEST_F(ProgramFloatingPane, AnotherProgramPutOverThePaneStaysUncoveredUntilTheUserComesBack)
{
    if (!UnderWine())
        GTEST_SKIP() << "another program's window of the X display";
    ASSERT_NO_FATAL_FAILURE(MakeFolder("float-other"));
    ASSERT_NO_FATAL_FAILURE(StartWithMovedExposuresDropped());
    const std::string paneName = Title(pane);
    ASSERT_FALSE(paneName.empty()) << "the floated pane has no caption to be known by on the screen";
    OtherXWindow other(PathIn("other"), RECT{0, 0, 8, 8});
    ASSERT_TRUE(other.started) << "the other program's window did not show";
    ASSERT_TRUE(other.GoBack());

    auto paneMiddle = [&] {
        RECT r;
        ::GetWindowRect(pane, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    // The user comes back: a click on the main window's caption. The pane is then over the main
    // window, on the screen too, over where the other window lay.
    auto comeBack = [&] {
        POINT caption{};
        ASSERT_TRUE(FreeCaptionPoint(main, caption)) << "no free part of the main window's caption";
        SendLeftClick(caption);
        ASSERT_TRUE(Poll([&] { return ::GetForegroundWindow() == main; }))
            << "the main window did not come to the front; shown:" << program->Shown();
        std::string top;
        EXPECT_TRUE(Poll([&] {
            return IsAbove(pane, main) && (top = other.TopAt(paneMiddle())) == paneName;
        })) << "back at the main window, the pane is not over it: \"" << top << "\" shows at its middle; "
            << PaneState(pane, main, drawn);
    };
    auto clickIn = [&](int id) {
        HWND control = FindControl(pane, id);
        if (!control)
            control = FindControl(main, id);
        EXPECT_NE(control, nullptr) << "no control " << id;
        if (control)
            SendLeftClick(CentreOf(control));
    };
    auto noProgressBox = [&] { return program->Find(ProgressBoxWindow()) == nullptr; };
    auto runBox = [&]() -> HWND {
        HWND box = program->WaitFor(ProgressBoxWindow(kRunCaption), kStepTimeoutMs);
        EXPECT_NE(box, nullptr) << "the run did not start; shown:" << program->Shown();
        return box;
    };
    HWND about = nullptr;
    // The act's box, or none where the act was over before one showed.
    auto boxOrDone = [&](const WindowMatch& match, const std::function<bool()>& done) {
        HWND box = nullptr;
        EXPECT_TRUE(Poll([&] { return (box = program->Find(match)) != nullptr || done(); }, kStepTimeoutMs))
            << "the act showed nothing; shown:" << program->Shown();
        return box;
    };
    auto continueText = [&] {
        HWND next = FindControl(pane, kContinueButton);
        return next ? TextOf(next) : std::string();
    };
    const std::string saved = PathIn("saved.jpg");
    auto savedAndDone = [&] { return std::filesystem::exists(saved) && noProgressBox(); };
    const struct {
        const char* name;
        std::function<HWND()> begin;  // the user's act, with the program in front; the box it brings up
        std::function<void()> meanwhile;  // what the program does while the other window is in front
        std::function<bool()> over;
    } acts[] = {
        {"a box that ends while the other program is in front",
         [&] {
             ::PostMessageA(main, WM_COMMAND, ID_APP_ABOUT, 0);
             about = program->WaitFor(Dialog(kAboutCaption), kPollTimeoutMs);
             EXPECT_TRUE(about && Poll([&] { return ::GetForegroundWindow() == about; })) << "no About box in front";
             return about;
         },
         [&] { ::PostMessageA(about, WM_COMMAND, IDOK, 0); },
         [&] { return !::IsWindow(about); }},
        {"the step change with its run",
         [&] {
             clickIn(kContinueButton);
             return runBox();
         },
         nullptr, [&] { return noProgressBox() && FindControl(pane, kPreciseAlignAll) != nullptr; }},
        {"a run within the step",
         [&] {
             clickIn(kPreciseAlignAll);
             return runBox();
         },
         nullptr, noProgressBox},
        {"a save through the options and the file dialog",
         [&]() -> HWND {
             // To the tone-mapping step first, through the HDR step, the program in front.
             for (const char* then : {kToToneMapping, kSaveToneMappedText}) {
                 clickIn(kContinueButton);
                 EXPECT_TRUE(Poll([&] { return continueText() == then && noProgressBox(); }, kStepTimeoutMs))
                     << "the step did not change; shown:" << program->Shown();
                 EXPECT_TRUE(program->WaitIdle(main));
             }
             ::PostMessageA(main, WM_COMMAND, ID_FILE_SAVE_TONEMAPPED, 0);
             HWND options = program->WaitFor(Dialog(kSaveCaption, {kJpegWithExif, {}, {}}), kStepTimeoutMs);
             EXPECT_TRUE(options && Poll([&] { return ::GetForegroundWindow() == options; }))
                 << "no options dialog in front; shown:" << program->Shown();
             if (!options)
                 return nullptr;
             EXPECT_TRUE(OnlyKind(options, kJpegWithExif)) << "another kind than the JPEG one";
             ::PostMessageA(::GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
             EXPECT_TRUE(WaitUntilGone(options, kStepTimeoutMs));
             HWND dialog = program->WaitFor(FileDialogWindow(kSaveCaption), kStepTimeoutMs);
             EXPECT_TRUE(dialog && AnswerFileDialog(dialog, saved, kStepTimeoutMs))
                 << "the file dialog did not take the name; shown:" << program->Shown();
             return boxOrDone(ProgressBoxWindow(kFullImageCaption), savedAndDone);
         },
         nullptr, savedAndDone},
    };
    for (const auto& act : acts) {
        SCOPED_TRACE(act.name);
        ASSERT_NO_FATAL_FAILURE(comeBack());
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        HWND box = act.begin();
        ASSERT_FALSE(HasFatalFailure());
        // Over the middle of the pane, and over the box too while it is up.
        RECT place;
        ::GetWindowRect(pane, &place);
        ::InflateRect(&place, -(place.right - place.left) / 4, -(place.bottom - place.top) / 4);
        RECT boxRect;
        if (box && ::IsWindowVisible(box) && ::GetWindowRect(box, &boxRect))
            ::UnionRect(&place, &place, &boxRect);
        // The user moves on once the act has come to rest on the screen: the window that the
        // program put in front holds the keys there. An act that brought no box up yet, or looks
        // over before its box held the keys (a step shown before its run), has come to rest once
        // the program is idle: until then, the window in front with the keys is the one the user
        // clicked.
        std::string keys;
        ASSERT_TRUE(Poll([&] {
            const HWND front = ::GetForegroundWindow();
            return act.over() || (box && front && (keys = other.KeysAt()) == Title(front));
        }, kStepTimeoutMs)) << "the keys stay with \"" << keys << "\", not with the program's window in front";
        if (act.over()) {
            ASSERT_NO_FATAL_FAILURE(WaitIdle());
        }
        ASSERT_TRUE(other.ComeOver(place)) << "the other program's window did not answer";
        if (act.meanwhile)
            act.meanwhile();
        ASSERT_TRUE(Poll(act.over, kStepTimeoutMs)) << "the act does not end; shown:" << program->Shown()
                                                     << "\nwaiting:" << WaitingBoxes(*program);
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        const OtherXWindow::Seen seen = other.Look();
        EXPECT_EQ(seen.covered, 0) << "a window of the program came over the other program's: \""
                                   << seen.firstOver << "\"";
        EXPECT_EQ(seen.keysTaken, 0) << "a window of the program took the other program's keys";
        EXPECT_NE(other.TopAt(paneMiddle()), paneName) << "the pane is over the other program's window";
    }
    ASSERT_NO_FATAL_FAILURE(comeBack());
}

// With the program's windows handed to a window manager, which keeps a window's floating windows
// over it on the screen, the program raises none of them on the screen itself: a raise asked
// there goes over every other program's window. Another program's window raised over the floated
// pane while a box is up, the keys left with the program (it still counts itself in front, as it
// does where the window manager's word of the user's move comes late), stays over the pane as the
// box ends and the main window takes the keys back. No window manager runs here: the screen shows
// only what the program asks for.
TEST_F(ProgramFloatingPane, UnderAWindowManagerABoxEndingRaisesNoPaneOverAnotherProgram)
{
    if (!UnderWine())
        GTEST_SKIP() << "another program's window of the X display";
    WindowModeForProgram managed("Y");
    ASSERT_NO_FATAL_FAILURE(MakeFolder("float-managed"));
    ASSERT_NO_FATAL_FAILURE(StartWithTheImagesPaneFloated());
    const std::string paneName = Title(pane);
    ASSERT_FALSE(paneName.empty()) << "the floated pane has no caption to be known by on the screen";
    OtherXWindow other(PathIn("other"), RECT{0, 0, 8, 8});
    ASSERT_TRUE(other.started) << "the other program's window did not show";
    ASSERT_TRUE(other.GoBack());

    ::PostMessageA(main, WM_COMMAND, ID_APP_ABOUT, 0);
    HWND about = program->WaitFor(Dialog(kAboutCaption), kPollTimeoutMs);
    ASSERT_TRUE(about && Poll([&] { return ::GetForegroundWindow() == about; })) << "no About box in front";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    // A square of the pane's list that the box leaves free.
    RECT paneRect, boxRect, place{};
    ::GetWindowRect(pane, &paneRect);
    ::GetWindowRect(about, &boxRect);
    for (int y = paneRect.top + 60; y + 60 < paneRect.bottom && ::IsRectEmpty(&place); y += 20) {
        const RECT square{paneRect.left + 10, y, paneRect.left + 70, y + 60};
        RECT overlap;
        if (!::IntersectRect(&overlap, &square, &boxRect))
            place = square;
    }
    ASSERT_FALSE(::IsRectEmpty(&place)) << "the About box covers the pane";
    const POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    ASSERT_EQ(other.TopAt(middle), paneName) << "the pane does not show on the screen";
    ASSERT_TRUE(other.ComeOverWithoutKeys(place));
    ASSERT_EQ(other.TopAt(middle), "Another program");

    ::PostMessageA(about, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntilGone(about, kPollTimeoutMs));
    ASSERT_TRUE(Poll([&] { return ::GetForegroundWindow() == main; })) << "the main window did not take the keys";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    const OtherXWindow::Seen seen = other.Look();
    EXPECT_EQ(seen.covered, 0) << "\"" << seen.firstOver << "\" came over the other program";
    EXPECT_EQ(other.TopAt(middle), "Another program");
}

}  // namespace
