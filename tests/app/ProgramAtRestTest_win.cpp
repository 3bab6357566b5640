// The real program at rest along the whole road, by real mouse input: every step, each menu and
// box that is quick to open, the panes' captions docked and floated. At each stop the pointer
// rests on each kind of control the step shows, on the blend-mode list, on a caption and on its
// pin button, and no thread of the program may wake over and over for two seconds.
#include "tests/app/ProgramMenuPoints_win.h"
#include "tests/app/ProgramTest_win.h"
#include "tests/app/ThreadWakes_win.h"
#include "tests/ui/WindowTestSupport.h"

#include "resources/resource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kAlignStep = 1, kHdrStep = 2, kToneMappingStep = 3, kEffectsStep = 4;
constexpr int kQuickAlignAll = 1066;
constexpr int kSaveHdrFile = 1034;
constexpr int kFirstMethod = 178;
constexpr int kAddEffect = 1165;
constexpr int kBlendList = 1037;
constexpr int kHistogramCaption = 203;
constexpr int kView = 0xE900;
constexpr int kJpegWithExif = 178;
constexpr int kShift = 3;
// The zoom-in button of the standard toolbar, from the bar's left edge.
constexpr int kZoomInButtonX = 297;
// A pin button sits this far inside the right end of its caption.
constexpr int kDockedPinInset = 10, kFloatedPinInset = 18;

// The kind of a control: its window's class, and for buttons what they are (the dark ones are
// owner-drawn: a radio says so to the dialog manager, a check box shows its check).
std::string KindOf(HWND hwnd)
{
    std::string kind = ClassOf(hwnd);
    if (kind != "Button")
        return kind;
    const LONG type = ::GetWindowLongA(hwnd, GWL_STYLE) & BS_TYPEMASK;
    const LRESULT code = ::SendMessageA(hwnd, WM_GETDLGCODE, 0, 0);
    if (type == BS_GROUPBOX)
        return kind + " group";
    if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || (code & DLGC_RADIOBUTTON))
        return kind + " radio";
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
        type == BS_AUTO3STATE || ::SendMessageA(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
        return kind + " check box";
    return kind + " push";
}

// One control of each kind below root that the pointer can rest on: shown, of a size to rest
// on, and the window the screen shows at its middle.
std::map<std::string, HWND> OneOfEachKind(HWND root)
{
    std::map<std::string, HWND> kinds;
    ::EnumChildWindows(
        root,
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto& kinds = *reinterpret_cast<std::map<std::string, HWND>*>(param);
            RECT r{};
            ::GetWindowRect(hwnd, &r);
            if (!::IsWindowVisible(hwnd) || r.right - r.left < 8 || r.bottom - r.top < 8 ||
                ::WindowFromPoint(CentreOf(hwnd)) != hwnd)
                return TRUE;
            const std::string kind = KindOf(hwnd);
            if (!kinds.count(kind) && kind != "Button group")
                kinds[kind] = hwnd;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&kinds));
    return kinds;
}

class ProgramAtRest : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("at-rest"));
        inputs = {WriteScene("dark.jpg", 360, 240, kShift, 0, 0.5),
                  WriteScene("mid.jpg", 360, 240, 0, 0, 1.0),
                  WriteScene("bright.jpg", 360, 240, 0, 0, 1.8)};
        ASSERT_FALSE(HasFatalFailure());
        tag = ThreadWakes::Tag();
        ASSERT_NO_FATAL_FAILURE(Start(true, {}, ProgramPath(), tag));
        wakes = std::make_unique<ThreadWakes>(tag);
        ASSERT_TRUE(wakes->Found()) << "the program's host process was not found";
        // The panes show their captions, with their pin buttons.
        ASSERT_TRUE(Send(main, WM_COMMAND, ID_VIEW_LOCK_LAYOUT));
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }

    // The program left alone sleeps: no thread woke over and over for two seconds. A tip that
    // showed meanwhile is let go first and the look taken again.
    void ExpectAsleep(const std::string& where)
    {
        std::string restless;
        for (int attempt = 0; attempt < 3; ++attempt) {
            Poll([&] { return !ToolTipShows(*program); }, 20000);
            // What the last act or the tip's going set off comes first: the idle pass, a repaint.
            ASSERT_NO_FATAL_FAILURE(WaitIdle());
            restless = wakes->RestlessOver(2000);
            if (restless.empty() || !ToolTipShows(*program))
                break;
        }
        EXPECT_EQ(restless, "") << where << ": woken over and over at rest; shown:"
                                << program->Shown();
        ++stops;
    }

    // The program's shown windows and where they are.
    std::vector<std::pair<HWND, RECT>> Layout()
    {
        std::vector<std::pair<HWND, RECT>> layout;
        for (HWND hwnd : program->Windows()) {
            RECT r{};
            ::GetWindowRect(hwnd, &r);
            layout.push_back({hwnd, r});
        }
        return layout;
    }

    // An open menu changes by itself while the pointer rests in it: the entry under the pointer
    // opens its submenu after a moment, a menu shows its rarely used entries after a longer one.
    // The windows stay as they are for a second first.
    void WaitMenusSettled()
    {
        auto same = [](const std::vector<std::pair<HWND, RECT>>& a,
                       const std::vector<std::pair<HWND, RECT>>& b) {
            if (a.size() != b.size())
                return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (a[i].first != b[i].first || !::EqualRect(&a[i].second, &b[i].second))
                    return false;
            return true;
        };
        auto before = Layout();
        Poll([&] {
            ::Sleep(1000);
            auto now = Layout();
            const bool settled = same(before, now);
            before = std::move(now);
            return settled;
        }, 20000);
    }

    // The pointer brought to rest at a screen point by real moves (from beside it, so the
    // window there sees a move), then the look; in a menu once it stopped changing.
    void RestOn(const std::string& what, POINT at, bool inMenu = false)
    {
        SCOPED_TRACE(what);
        Mouse(POINT{at.x + 9, at.y + 6});
        Mouse(at);
        // The system maps a move's position onto the screen's pixels with rounding of its own.
        POINT now{};
        ASSERT_TRUE(Poll([&] {
            ::GetCursorPos(&now);
            return std::abs(now.x - at.x) <= 1 && std::abs(now.y - at.y) <= 1;
        }, 10000)) << "the pointer is at " << now.x << "," << now.y << ", not " << at.x << ","
                   << at.y;
        if (inMenu)
            WaitMenusSettled();
        ExpectAsleep("the pointer on " + what);
    }

    // The pointer on the view, a push button and each kind of control the road did not show
    // before (a kind's look is the same on every step; each step's own panes still get their
    // rests); with `bars`, on the step bar's neighbours (the menu bar and a toolbar button) and
    // each docked pane's caption and pin button.
    void RestEverywhere(const std::string& step, bool bars = false)
    {
        ASSERT_NO_FATAL_FAILURE(RestOn(step + ": the view", CentreOf(FindControl(main, kView))));
        for (const auto& [kind, hwnd] : OneOfEachKind(main)) {
            if (rested.insert(kind).second || kind == "Button push") {
                ASSERT_NO_FATAL_FAILURE(RestOn(step + ": a " + kind, CentreOf(hwnd)));
            }
        }
        if (!bars)
            return;
        POINT at{};
        ASSERT_TRUE(FileTitle(main, at));
        ASSERT_NO_FATAL_FAILURE(RestOn(step + ": the menu bar", at));
        RECT bar{};
        ::GetWindowRect(FindChild(main, {0, "XTPToolBarWindow", "Standard"}), &bar);
        ASSERT_NO_FATAL_FAILURE(
            RestOn(step + ": a toolbar button", {bar.left + 20, (bar.top + bar.bottom) / 2}));
        for (HWND pane : DockedPanes()) {
            RECT r{}, page{};
            ::GetWindowRect(pane, &r);
            ::GetWindowRect(::GetWindow(pane, GW_CHILD), &page);
            const LONG y = (r.top + page.top) / 2;
            ASSERT_NO_FATAL_FAILURE(RestOn(step + ": a docked caption", {r.left + 40, y}));
            ASSERT_NO_FATAL_FAILURE(
                RestOn(step + ": a docked pin button", {r.right - kDockedPinInset, y}));
        }
    }

    // The docked panes' windows, each a child of the main window showing a caption band above
    // the dialog page it holds.
    std::vector<HWND> DockedPanes()
    {
        std::vector<HWND> panes;
        for (HWND h = ::GetWindow(main, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            HWND page = ::GetWindow(h, GW_CHILD);
            RECT r{}, inner{};
            ::GetWindowRect(h, &r);
            if (page && ::IsWindowVisible(h) && ClassOf(page) == kDialogClass &&
                ::GetWindowRect(page, &inner) && inner.top - r.top >= 12)
                panes.push_back(h);
        }
        return panes;
    }

    // A click on the footer's button that goes on to the next step.
    void Continue()
    {
        HWND next = FindControl(main, IDC_CONTINUE_STEP);
        ASSERT_NE(next, nullptr);
        ClickAtScreen(CentreOf(next));
    }
    void WaitForControl(int id, const char* step)
    {
        ASSERT_TRUE(Poll([&] { return FindControl(main, id) != nullptr; }, kStepTimeoutMs))
            << step << " did not come; shown:" << program->Shown();
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }

    // The visible popup bar of the program whose left edge is not `other`; null when none.
    HWND PopupBar(LONG otherLeft)
    {
        for (HWND h : program->Windows()) {
            RECT r{};
            if (ClassOf(h) == "XTPPopupBarWindow" && ::GetWindowRect(h, &r) && r.left != otherLeft)
                return h;
        }
        return nullptr;
    }

    // Each menu of the menu bar (the File menu opened by a click, the next ones by Right), the
    // toolbar's drop-down and the system menu: the pointer resting in the open menu, and where
    // it opened it once Escape left it.
    void RestInEachMenu()
    {
        POINT title{};
        ASSERT_TRUE(FileTitle(main, title));
        ClickAtScreen(title);
        const char* names[] = {"the File menu", "the Edit menu", "the View menu", "the Help menu"};
        LONG left = LONG_MIN;
        HWND menu = nullptr;
        for (int n = 0; n < 4; ++n) {
            SCOPED_TRACE(names[n]);
            if (n > 0)
                SendKey(VK_RIGHT);
            ASSERT_TRUE(Poll([&] { return (menu = PopupBar(left)) != nullptr; }))
                << "the menu did not open; shown:" << program->Shown();
            RECT r{};
            ::GetWindowRect(menu, &r);
            left = r.left;
            ASSERT_NO_FATAL_FAILURE(
                RestOn(std::string(names[n]) + ", open", {(r.left + r.right) / 2, r.top + 12}, true));
        }
        SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}, {VK_ESCAPE, true}, {VK_ESCAPE, false}});
        ASSERT_TRUE(Poll([&] { return PopupBar(LONG_MIN) == nullptr; }));
        ASSERT_NO_FATAL_FAILURE(RestOn("the menu bar, its menus left", title));

        const WindowMatch popup{"XTPPopupBarWindow", "", {}}, systemMenu{"#32768", "", {}};
        struct Menu {
            const char* name;
            bool (*point)(HWND main, POINT& at);
            const WindowMatch* shown;
        } menus[] = {{"the toolbar's drop-down", ToolbarChevron, &popup},
                     {"the system menu", CaptionIcon, &systemMenu}};
        for (const Menu& m : menus) {
            SCOPED_TRACE(m.name);
            POINT at{};
            ASSERT_TRUE(m.point(main, at));
            ClickAtScreen(at);
            HWND shown = program->WaitFor(*m.shown, kPollTimeoutMs);
            ASSERT_NE(shown, nullptr) << "the menu did not open; shown:" << program->Shown();
            RECT r{};
            ::GetWindowRect(shown, &r);
            const POINT entry{(r.left + r.right) / 2, r.top + 12};
            ASSERT_NO_FATAL_FAILURE(RestOn(std::string(m.name) + ", open", entry, true));
            // The pointer may have opened a submenu: Escape closes one level at a time.
            for (int i = 0; i < 3 && ::IsWindowVisible(shown); ++i) {
                SendKey(VK_ESCAPE);
                Poll([&] { return !::IsWindowVisible(shown); }, 2000);
            }
            ASSERT_FALSE(::IsWindowVisible(shown)) << "Escape did not leave the menu";
            ASSERT_NO_FATAL_FAILURE(RestOn(std::string(m.name) + ", left", at));
        }
    }

    // The About box: the pointer on its button and its caption, then the box closed by a click.
    void RestInTheAboutBox()
    {
        ::PostMessageA(main, WM_COMMAND, ID_APP_ABOUT, 0);
        HWND box = nullptr;
        ASSERT_TRUE(Poll([&] {
            for (HWND h : program->Windows())
                if (h != main && ClassOf(h) == kDialogClass && ::GetDlgItem(h, IDOK))
                    box = h;
            return box != nullptr;
        })) << "no About box; shown:" << program->Shown();
        ASSERT_NO_FATAL_FAILURE(RestOn("the About box's button", CentreOf(::GetDlgItem(box, IDOK))));
        RECT r{};
        ::GetWindowRect(box, &r);
        ASSERT_NO_FATAL_FAILURE(RestOn("the About box's caption", {r.left + 60, r.top + 8}));
        ClickAtScreen(CentreOf(::GetDlgItem(box, IDOK)));
        ASSERT_TRUE(WaitUntilGone(box));
        ASSERT_NO_FATAL_FAILURE(RestOn("the view after the About box", CentreOf(FindControl(main, kView))));
    }

    // The Save Final Image box from the footer's button: the pointer on its overlay list, its
    // buttons and its caption, then the box cancelled by a click.
    void RestInTheSaveBox()
    {
        ASSERT_NO_FATAL_FAILURE(Continue());
        HWND box = program->WaitFor(Dialog("Save Final Image", {kJpegWithExif, {}, {}}), kPollTimeoutMs);
        ASSERT_NE(box, nullptr) << "no Save Final Image box; shown:" << program->Shown();
        for (const auto& [kind, hwnd] : OneOfEachKind(box))
            ASSERT_NO_FATAL_FAILURE(RestOn("the Save Final Image box: a " + kind, CentreOf(hwnd)));
        RECT r{};
        ::GetWindowRect(box, &r);
        ASSERT_NO_FATAL_FAILURE(RestOn("the Save Final Image box's caption", {r.left + 60, r.top + 8}));
        ClickAtScreen(CentreOf(::GetDlgItem(box, IDCANCEL)));
        ASSERT_TRUE(WaitUntilGone(box));
        ASSERT_NO_FATAL_FAILURE(
            RestOn("the view after the Save Final Image box", CentreOf(FindControl(main, kView))));
    }

    // The blend-mode list: closed, then open with the pointer on its entries, then closed by
    // Escape.
    void RestOnTheBlendList(const std::string& when)
    {
        HWND list = FindControl(main, kBlendList);
        ASSERT_NE(list, nullptr);
        ASSERT_NO_FATAL_FAILURE(RestOn("the blend-mode list" + when, CentreOf(list)));
        RECT r{};
        ::GetWindowRect(list, &r);
        ClickAtScreen({r.right - 6, (r.top + r.bottom) / 2});
        ASSERT_TRUE(Poll([&] { return ::SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) != 0; }))
            << "the list did not open";
        ASSERT_NO_FATAL_FAILURE(RestOn("the open blend-mode list" + when, {r.left + 30, r.bottom + 40}));
        SendKey(VK_ESCAPE);
        ASSERT_TRUE(Poll([&] { return ::SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
        ASSERT_NO_FATAL_FAILURE(RestOn("the blend-mode list, closed again" + when, CentreOf(list)));
    }

    // Two clicks on the toolbar's zoom-in button; the view then scrolls. The pointer on the
    // view, on its scroll bars and on the button.
    void ZoomInTwice(const std::string& when)
    {
        RECT bar{};
        ::GetWindowRect(FindChild(main, {0, "XTPToolBarWindow", "Standard"}), &bar);
        const POINT zoomIn{bar.left + kZoomInButtonX, (bar.top + bar.bottom) / 2};
        for (int i = 0; i < 2; ++i) {
            ClickAtScreen(zoomIn);
            ASSERT_NO_FATAL_FAILURE(WaitIdle());
        }
        HWND view = FindControl(main, kView);
        ASSERT_NE(view, nullptr);
        HWND scroll = FindChild(view, {0, "ScrollBar", {}});
        ASSERT_TRUE(scroll && ::IsWindowEnabled(scroll)) << "the view does not scroll: no zoom";
        ASSERT_NO_FATAL_FAILURE(RestOn("the view after the zoom button twice" + when, CentreOf(view)));
        ASSERT_NO_FATAL_FAILURE(RestOn("a scroll bar of the zoomed view" + when, CentreOf(scroll)));
        ASSERT_NO_FATAL_FAILURE(RestOn("the zoom button" + when, zoomIn));
    }

    // A row of the floated pane's caption, a little below its top edge, as the pane answers.
    static LONG CaptionRow(HWND pane, const RECT& r)
    {
        LONG y = r.top + 4;
        while (y < r.top + 40) {
            DWORD_PTR hit = 0;
            ::SendMessageTimeoutA(pane, WM_NCHITTEST, 0, MAKELPARAM(r.left + 40, y), 0,
                                  kPollTimeoutMs, &hit);
            if (hit == HTCAPTION)
                break;
            ++y;
        }
        return y + 5;
    }

    // The floated pane's caption: resting on it, on its pin button, and on the caption again
    // after the pointer crossed the pin; then the pin's click (the pane collapses once left),
    // the pointer in the pane and away from it, and the pin again.
    void RestOnTheFloatedCaption(HWND pane)
    {
        RECT r{};
        ::GetWindowRect(pane, &r);
        const LONG y = CaptionRow(pane, r);
        const POINT caption{r.left + 40, y}, pin{r.right - kFloatedPinInset, y};
        ASSERT_NO_FATAL_FAILURE(RestOn("the floated caption", caption));
        ASSERT_NO_FATAL_FAILURE(RestOn("the floated pin button", pin));
        // Across the pin onto the caption, as a hand goes.
        for (LONG x = r.right - 4; x > caption.x; x -= 6)
            Mouse(POINT{x, y});
        ASSERT_NO_FATAL_FAILURE(RestOn("the floated caption after its pin button", caption));
        ClickAtScreen(pin);
        ASSERT_NO_FATAL_FAILURE(RestOn("the floated pin button after its click", pin));
        ASSERT_NO_FATAL_FAILURE(RestOn("the floated pane after the pin's click", CentreOf(pane)));
        ASSERT_NO_FATAL_FAILURE(
            RestOn("the view after the pin's click", CentreOf(FindControl(main, kView))));
        ::GetWindowRect(pane, &r);
        ClickAtScreen({r.right - kFloatedPinInset, y});
        ASSERT_NO_FATAL_FAILURE(RestOn("the floated pin button, pinned again", {r.right - kFloatedPinInset, y}));
    }

    std::vector<std::string> inputs;
    std::string tag;
    std::unique_ptr<ThreadWakes> wakes;
    std::set<std::string> rested;  // the kinds of control rested on so far
    int stops = 0;
};

// The whole road: Load Files (empty and with three exposures, each menu, the About box), Align,
// HDR Tuning, Tone-Mapping and Effects (the blend-mode list, the zoom button twice), then a pane
// floated (its caption and pin button, the blend-mode list and the zoom again with it floated).
TEST_F(ProgramAtRest, NoThreadWakesOverAndOverWhereverThePointerRestsAlongTheRoad)
{
    ASSERT_NO_FATAL_FAILURE(RestEverywhere("Load Files, empty", true));
    ASSERT_NO_FATAL_FAILURE(DropInputs(inputs));
    ASSERT_NO_FATAL_FAILURE(RestEverywhere("Load Files"));
    ASSERT_NO_FATAL_FAILURE(RestInEachMenu());
    ASSERT_NO_FATAL_FAILURE(RestInTheAboutBox());

    ASSERT_NO_FATAL_FAILURE(Continue());
    ASSERT_NO_FATAL_FAILURE(WaitForControl(kQuickAlignAll, "the Align step"));
    // The editor aligns once by itself 300 ms after it opened, blocking the interface thread
    // while it does: the idle wait that follows the step's coming is past it.
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ASSERT_NO_FATAL_FAILURE(RestEverywhere("Align"));

    ASSERT_NO_FATAL_FAILURE(Continue());
    ASSERT_NO_FATAL_FAILURE(WaitForControl(kSaveHdrFile, "the HDR Tuning step"));
    ASSERT_NO_FATAL_FAILURE(RestEverywhere("HDR Tuning"));

    ASSERT_NO_FATAL_FAILURE(Continue());
    ASSERT_NO_FATAL_FAILURE(WaitForControl(kFirstMethod, "the Tone-Mapping step"));
    ASSERT_NO_FATAL_FAILURE(RestEverywhere("Tone-Mapping"));

    ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kEffectsStep));
    ASSERT_NO_FATAL_FAILURE(WaitForControl(kAddEffect, "the Effects step"));
    ASSERT_NO_FATAL_FAILURE(RestEverywhere("Effects", true));
    ASSERT_NO_FATAL_FAILURE(RestOnTheBlendList(""));
    ASSERT_NO_FATAL_FAILURE(ZoomInTwice(""));
    ASSERT_NO_FATAL_FAILURE(RestInTheSaveBox());

    HWND pane = FloatPaneHolding(FindControl(main, kHistogramCaption));
    ASSERT_NE(pane, nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ASSERT_NO_FATAL_FAILURE(RestOnTheFloatedCaption(pane));
    ASSERT_NO_FATAL_FAILURE(RestOnTheBlendList(", a pane floated"));
    ASSERT_NO_FATAL_FAILURE(ZoomInTwice(", a pane floated"));
    for (const auto& [kind, hwnd] : OneOfEachKind(pane)) {
        ASSERT_NO_FATAL_FAILURE(RestOn("the floated pane: a " + kind, CentreOf(hwnd)));
    }
    std::printf("[ at rest  ] %d stops\n", stops);
}

// The trial of scripts/trial-rest: at each stop the test names the point (and where the pointer
// comes from, when it crosses something on its way) and the program's tag in the trial folder's
// "stop", and waits for its "done", while the host side brings the pointer there by real X input
// and reads the program's share of a core and each thread's wake-ups.
TEST_F(ProgramAtRest, DISABLED_TrialRestFigures)
{
    const char* dir = std::getenv("ZELIM_TRIAL_DIR");
    ASSERT_NE(dir, nullptr);
    const auto stop = [&](const char* name, POINT at, POINT from = {-1, -1}) {
        const std::string done = std::string(dir) + "\\done";
        {
            std::ofstream out(std::string(dir) + "\\stop.tmp");
            out << name << " " << at.x << " " << at.y << " " << tag << " " << from.x << " "
                << from.y << "\n";
        }
        std::filesystem::rename(std::string(dir) + "\\stop.tmp", std::string(dir) + "\\stop");
        ASSERT_TRUE(Poll([&] { return std::filesystem::exists(done); }, 120000)) << name;
        std::filesystem::remove(done);
    };
    const auto view = [&] { return CentreOf(FindControl(main, kView)); };
    // Photographs' sizes, when asked for: each look of a step costs by its pixels.
    if (const char* width = std::getenv("ZELIM_TRIAL_WIDTH")) {
        const int w = std::atoi(width), h = w * 2 / 3;
        inputs = {WriteScene("dark.jpg", w, h, kShift, 0, 0.5), WriteScene("mid.jpg", w, h, 0, 0, 1.0),
                  WriteScene("bright.jpg", w, h, 0, 0, 1.8)};
        ASSERT_FALSE(HasFailure());
    }

    // The first menu of the run, opened by a click and left by Escape.
    POINT title{};
    ASSERT_TRUE(FileTitle(main, title));
    ClickAtScreen(title);
    ASSERT_TRUE(Poll([&] { return PopupBar(LONG_MIN) != nullptr; }));
    SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}, {VK_ESCAPE, true}, {VK_ESCAPE, false}});
    ASSERT_TRUE(Poll([&] { return PopupBar(LONG_MIN) == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ASSERT_NO_FATAL_FAILURE(stop("first-menu-left", view()));

    ASSERT_NO_FATAL_FAILURE(DropInputs(inputs));
    ASSERT_NO_FATAL_FAILURE(Continue());
    ASSERT_NO_FATAL_FAILURE(WaitForControl(kQuickAlignAll, "the Align step"));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ASSERT_NO_FATAL_FAILURE(Continue());
    ASSERT_NO_FATAL_FAILURE(WaitForControl(kSaveHdrFile, "the HDR Tuning step"));
    ASSERT_NO_FATAL_FAILURE(Continue());
    ASSERT_NO_FATAL_FAILURE(WaitForControl(kFirstMethod, "the Tone-Mapping step"));
    ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kEffectsStep));
    ASSERT_NO_FATAL_FAILURE(WaitForControl(kAddEffect, "the Effects step"));
    ASSERT_NO_FATAL_FAILURE(stop("blend-mode-list", CentreOf(FindControl(main, kBlendList))));

    RECT bar{};
    ::GetWindowRect(FindChild(main, {0, "XTPToolBarWindow", "Standard"}), &bar);
    const POINT zoomIn{bar.left + kZoomInButtonX, (bar.top + bar.bottom) / 2};
    const auto zoomTwice = [&] {
        for (int i = 0; i < 2; ++i) {
            ClickAtScreen(zoomIn);
            ASSERT_NO_FATAL_FAILURE(WaitIdle());
        }
    };
    ASSERT_NO_FATAL_FAILURE(zoomTwice());
    ASSERT_NO_FATAL_FAILURE(stop("zoomed-twice-view", view()));
    ASSERT_NO_FATAL_FAILURE(stop("zoomed-twice-button", zoomIn));

    HWND pane = FloatPaneHolding(FindControl(main, kHistogramCaption));
    ASSERT_NE(pane, nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    RECT r{};
    ::GetWindowRect(pane, &r);
    const LONG y = CaptionRow(pane, r);
    // From beyond the close button across it and the pin onto the caption.
    ASSERT_NO_FATAL_FAILURE(
        stop("floated-caption-after-buttons", {r.left + 40, y}, {r.right - 2, y}));
    ASSERT_NO_FATAL_FAILURE(stop("floated-blend-mode-list", CentreOf(FindControl(main, kBlendList))));
    ASSERT_NO_FATAL_FAILURE(zoomTwice());
    ASSERT_NO_FATAL_FAILURE(stop("floated-zoomed-twice-view", view()));
    EXPECT_EQ(program->CloseUnsaved(main), 0);
}

}  // namespace
