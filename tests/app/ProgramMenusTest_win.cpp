// The real program's menus as the screen shows them: each of the four menus of the menu bar,
// opened from the keyboard (Alt, then the title's letter, and Alt+letter), draws its items in the
// dark theme in the picture the screenshot tools save, with Wine managing the program's windows
// and without.
#include "tests/app/ProgramTest_win.h"
#include "tests/app/WineWindowMode_win.h"

#include "image/CISImageEx.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace programtest;

// The dark command-bar theme's popup menu: its face, its icon column, the fill of the item the
// keyboard selects, and the texts of items plain and selected.
constexpr COLORREF kMenuFace = RGB(19, 20, 23);
constexpr COLORREF kMenuColumn = RGB(80, 85, 100);
constexpr COLORREF kMenuSelected = RGB(124, 191, 255);
constexpr COLORREF kMenuText = RGB(255, 255, 255);
constexpr COLORREF kMenuSelectedText = RGB(0, 0, 0);


HWND VisiblePopupMenu(Program& program)
{
    return program.Find({"XTPPopupBarWindow", "", {}});
}

struct MenuLook {
    double themeShare = 0;  // of the popup's inside: face, column or selection
    int textPixels = 0;
};

// The popup's inside, less its frame, in a picture of the whole screen. A row mostly in the
// selection's fill belongs to the selected item, whose text is dark.
MenuLook LookAt(const CISImageEx& screen, RECT rc)
{
    MenuLook look;
    ::InflateRect(&rc, -3, -3);
    rc.left = std::max<LONG>(rc.left, 0);
    rc.top = std::max<LONG>(rc.top, 0);
    rc.right = std::min<LONG>(rc.right, LONG(screen.Width));
    rc.bottom = std::min<LONG>(rc.bottom, LONG(screen.Height));
    if (screen.IsEmpty() || screen.BitsPerPixel != 24 || rc.right <= rc.left ||
        rc.bottom <= rc.top)
        return look;
    const LONG w = rc.right - rc.left;
    int theme = 0;
    for (LONG y = rc.top; y < rc.bottom; ++y) {
        const BYTE* row = screen.GetPixels() + size_t(y) * screen.GetRowBytes();
        auto at = [row](LONG x) { return RGB(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]); };
        int selected = 0;
        for (LONG x = rc.left; x < rc.right; ++x) {
            const COLORREF c = at(x);
            selected += c == kMenuSelected;
            theme += c == kMenuFace || c == kMenuColumn || c == kMenuSelected;
        }
        const COLORREF text = 2 * selected > w ? kMenuSelectedText : kMenuText;
        for (LONG x = rc.left; x < rc.right; ++x)
            look.textPixels += at(x) == text;
    }
    look.themeShare = double(theme) / double(w * (rc.bottom - rc.top));
    return look;
}

class ProgramMenus : public ProgramTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "reads the screen with the host's tools";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeFolder("menus"));
    }

    // The screen as the screenshot tools save it.
    bool CaptureScreen(CISImageEx& picture, const std::string& name)
    {
        const std::string png = folder + "\\" + name + ".png";
        std::string out;
        int status = -1;
        if (!RunNative(folder, ScreenCaptureCommand(UnixPath(png)), out, status) || status != 0) {
            ADD_FAILURE() << "no screen capture: " << out;
            return false;
        }
        return picture.LoadFile(png.c_str(), kFileTypePng, 0) == 0 && !picture.IsEmpty();
    }
};

TEST_P(ProgramMenus, EveryMenuDrawsItsItemsInTheDarkTheme)
{
    struct Menu {
        const char* title;
        WORD letter;
        int minTextPixels;  // a few short item texts
    };
    const Menu menus[] = {{"File", 'F', 400}, {"Edit", 'E', 100}, {"View", 'V', 100},
                          {"Help", 'H', 40}};
    WindowModeForProgram mode(GetParam());
    ASSERT_NO_FATAL_FAILURE(Start(true));
    // Alt alone puts the menu bar in its key mode and the title's letter then opens its menu; the
    // letter pressed with Alt held opens it at once.
    const struct Way {
        const char* name;
        bool chord;
    } ways[] = {{"Alt, then the letter", false}, {"Alt+letter", true}};
    for (const Way& way : ways) {
        for (const Menu& menu : menus) {
            SCOPED_TRACE(std::string(way.name) + ": " + menu.title);
            if (way.chord)
                SendKeys({{VK_MENU, true}, {menu.letter, true}, {menu.letter, false},
                          {VK_MENU, false}});
            else
                SendKeys({{VK_MENU, true}, {VK_MENU, false}, {menu.letter, true},
                          {menu.letter, false}});
            HWND popup = nullptr;
            ASSERT_TRUE(Poll([&] { return (popup = VisiblePopupMenu(*program)) != nullptr; }))
                << way.name << " opens no menu";
            // The menu fades in: the screen is read until it shows the menu drawn, or the
            // deadline.
            RECT rc;
            ::GetWindowRect(popup, &rc);
            MenuLook look;
            int shot = 0;
            Poll([&] {
                CISImageEx screen;
                if (!CaptureScreen(screen, std::string(GetParam()) + "-" + menu.title +
                                               (way.chord ? "-chord-" : "-") +
                                               std::to_string(++shot)))
                    return true;
                look = LookAt(screen, rc);
                return look.themeShare > 0.6 && look.textPixels >= menu.minTextPixels;
            }, 30000);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_GT(look.themeShare, 0.6) << "the menu is not drawn in the theme's colours";
            EXPECT_GE(look.textPixels, menu.minTextPixels) << "the items' texts are not drawn";
            EXPECT_EQ(VisiblePopupMenu(*program), popup) << "releasing Alt closed the menu";
            // Escape closes the menu, a second one leaves the bar's key mode.
            SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
            ASSERT_TRUE(Poll([&] { return VisiblePopupMenu(*program) == nullptr; }));
            SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
        }
    }
    EXPECT_EQ(program->CloseAndWait(main), 0);
}

// "N": Wine's windows unmanaged, as the tests and scripts/run's screenshots run them; "Y":
// managed, as scripts/run runs the program on a desktop.
INSTANTIATE_TEST_SUITE_P(WindowModes, ProgramMenus, testing::Values("N", "Y"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param == 'Y' ? "Managed" : "Unmanaged");
                         });

// The menus' commands chosen from the keyboard, and the print preview the File menu opens.
class ProgramMenuCommands : public ProgramTest {
protected:
    static int PopupMenusShown(Program& program)
    {
        int shown = 0;
        for (HWND hwnd : program.Windows())
            shown += ClassOf(hwnd) == "XTPPopupBarWindow";
        return shown;
    }
    static int PreviewsIn(HWND main)
    {
        int count = 0;
        ::EnumChildWindows(
            main,
            [](HWND hwnd, LPARAM param) -> BOOL {
                *reinterpret_cast<int*>(param) += TextOf(hwnd) == "Print Preview";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&count));
        return count;
    }
};

// Enter on an item of a submenu runs it as a click does: "Manage..." opens its dialog, which
// stays open (the Enter that chose it does not also close it).
TEST_F(ProgramMenuCommands, EnterOnASubmenuItemOpensItsDialog)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    SendKeys({{VK_MENU, true}, {'E', true}, {'E', false}, {VK_MENU, false}});
    ASSERT_TRUE(Poll([&] { return PopupMenusShown(*program) == 1; })) << "no Edit menu";
    // Up from the top wraps to the last item, "Send Output to..."; Right opens it and Home
    // selects its first item, "Manage...".
    SendKeys({{VK_UP, true}, {VK_UP, false}, {VK_RIGHT, true}, {VK_RIGHT, false}});
    ASSERT_TRUE(Poll([&] { return PopupMenusShown(*program) == 2; })) << "no submenu";
    SendKeys({{VK_HOME, true}, {VK_HOME, false}, {VK_RETURN, true}, {VK_RETURN, false}});
    HWND manager = program->WaitFor(Dialog("Send to..."), kPollTimeoutMs);
    ASSERT_NE(manager, nullptr) << "shown:" << program->Shown();
    EXPECT_EQ(PopupMenusShown(*program), 0) << "the menus close";
    ASSERT_TRUE(program->WaitIdle(main));
    EXPECT_TRUE(::IsWindow(manager) && ::IsWindowVisible(manager)) << "the dialog closed again";
    ::PostMessageA(manager, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(Poll([&] { return !::IsWindow(manager); }));
    EXPECT_EQ(program->CloseAndWait(main), 0);
}

// File > Print Preview shows the page inside the main window in the view's place: a click on
// the window keeps it in front, Escape ends it, and a second opening leaves one preview.
TEST_F(ProgramMenuCommands, PrintPreviewLivesInTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const ControlMatch previewMatch{0, {}, "Print Preview"};
    SendKeys({{VK_MENU, true}, {'F', true}, {'F', false}, {VK_MENU, false}});
    ASSERT_TRUE(Poll([&] { return PopupMenusShown(*program) == 1; })) << "no File menu";
    SendKeys({{'V', true}, {'V', false}});
    HWND preview = WaitForChild(main, previewMatch);
    ASSERT_NE(preview, nullptr) << "shown:" << program->Shown();
    EXPECT_EQ(::GetAncestor(preview, GA_ROOT), main);
    RECT rc;
    ::GetWindowRect(preview, &rc);
    SendLeftClick(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    ASSERT_TRUE(program->WaitIdle(main));
    EXPECT_TRUE(::IsWindowVisible(preview)) << "the click hid the preview";
    EXPECT_EQ(::GetForegroundWindow(), main);
    EXPECT_EQ(program->Windows(), std::vector<HWND>{main}) << "shown:" << program->Shown();

    SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
    ASSERT_TRUE(Poll([&] { return !::IsWindow(preview); })) << "Escape leaves the preview";
    EXPECT_EQ(PreviewsIn(main), 0);

    // The command twice: one preview, and one Escape ends it.
    for (int i = 0; i < 2; ++i)
        ::PostMessageA(main, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_NE(WaitForChild(main, previewMatch), nullptr);
    ASSERT_TRUE(program->WaitIdle(main));
    EXPECT_EQ(PreviewsIn(main), 1);
    ASSERT_TRUE(Foreground(main));
    SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
    ASSERT_TRUE(Poll([&] { return PreviewsIn(main) == 0; }));
    EXPECT_EQ(program->CloseAndWait(main), 0);
}

// The profile values the main window writes as the program closes: its placement and the pane
// layout.
RegistryValues ClosingState()
{
    RegistryValues all, closing;
    ReadTree(HKEY_CURRENT_USER, kProfileKey, all);
    for (const auto& [where, value] : all)
        if (where.find("\\Frame\\") != std::string::npos ||
            where.find("NormalLayout") != std::string::npos)
            closing.insert({where, value});
    return closing;
}

// The preview's strip works as a dialog's: Tab moves between Print... and Close, Return presses
// the focused Close; the main window's close box ends the preview, leaves the program open and
// saves nothing of a closing program.
TEST_F(ProgramMenuCommands, PrintPreviewTakesDialogKeysAndItsCloseBoxOnlyEndsIt)
{
    // What an earlier close left is taken away: whatever shows afterwards was written now.
    for (const auto& [where, value] : ClosingState())
        ::RegDeleteTreeA(HKEY_CURRENT_USER,
                         where.substr(0, where.find_last_of('\\')).c_str());
    ASSERT_EQ(ClosingState(), RegistryValues{});
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const ControlMatch previewMatch{0, {}, "Print Preview"};
    auto openPreview = [&] {
        ::PostMessageA(main, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
        HWND preview = WaitForChild(main, previewMatch);
        EXPECT_TRUE(preview && program->WaitIdle(main) && Foreground(main));
        return preview;
    };
    HWND preview = openPreview();
    ASSERT_NE(preview, nullptr) << "shown:" << program->Shown();
    HWND print = FindChild(preview, {0, "Button", "&Print..."});
    HWND close = FindChild(preview, {0, "Button", "&Close"});
    ASSERT_TRUE(print && close);
    ASSERT_TRUE(Poll([&] { return FocusOf(main) == close; })) << "focus " << FocusOf(main);
    for (HWND next : {print, close}) {
        SendKeys({{VK_TAB, true}, {VK_TAB, false}});
        EXPECT_TRUE(Poll([&] { return FocusOf(main) == next; }))
            << "Tab to " << TextOf(next) << "; focus on " << TextOf(FocusOf(main));
    }
    SendKeys({{VK_RETURN, true}, {VK_RETURN, false}});
    EXPECT_TRUE(Poll([&] { return !::IsWindow(preview); })) << "Return leaves the preview";

    preview = openPreview();
    ASSERT_NE(preview, nullptr);
    ::PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(Poll([&] { return !::IsWindow(preview); })) << "the close box ends the preview";
    ASSERT_TRUE(program->WaitIdle(main));
    EXPECT_TRUE(program->Running() && ::IsWindowVisible(main));
    EXPECT_EQ(ClosingState(), RegistryValues{}) << "saved as if the program closed";
    EXPECT_EQ(program->CloseAndWait(main), 0);
}

}  // namespace
