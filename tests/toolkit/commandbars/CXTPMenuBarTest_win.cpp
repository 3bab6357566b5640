// The menu bar in a frame: Alt, F10 and Shift+Alt, the frame's own menu taken away, the reset
// question; in an MDI frame the maximised child's buttons and the window list.
#include "tests/toolkit/commandbars/CommandFrameTestSupport.h"

#include "platform/base/EngineServices.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPMdiQuery.h"
#include "toolkit/commandbars/controls/CXTPControlWindowList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Offers a key-down to the hooked bars as the keyboard hook does: without a window.
void PressKey(UINT key)
{
    XTPKeyboardManager()->DispatchKeyboardHooks(WM_KEYDOWN, key, 0);
}

// Alt or F10 pressed and released alone, as the system reports them to the frame.
void PressAndRelease(HWND frame, UINT key)
{
    const LPARAM alt = key == VK_MENU ? (LPARAM(1) << 29) : 0;
    ::SendMessageA(frame, WM_SYSKEYDOWN, key, alt | 1);
    ::SendMessageA(frame, WM_SYSKEYUP, key, alt | (LPARAM(3) << 30) | 1);
}

void SetShift(bool down)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

class AnsweringSink : public IMessageSink {
public:
    explicit AnsweringSink(int answer) : m_answer(answer), m_previous(Services().messages)
    {
        Services().messages = this;
    }
    ~AnsweringSink() override { Services().messages = m_previous; }
    int ShowMessage(const char* text, UINT type) override
    {
        texts.push_back(text);
        types.push_back(type);
        return m_answer;
    }
    std::vector<std::string> texts;
    std::vector<UINT> types;

private:
    int m_answer;
    IMessageSink* m_previous;
};

}  // namespace

TEST(CXTPMenuBarTest, LoadingTakesTheFramesMenu)
{
    FrameFixture f({.toolbar = false});
    ASSERT_NE(f.menuBar, nullptr);
    EXPECT_EQ(f.frame->GetMenu(), nullptr);
    EXPECT_EQ(::GetMenu(f.frame->m_hWnd), nullptr);
    EXPECT_TRUE(::IsMenu(f.menuBar->GetFrameMenu()));
    EXPECT_EQ(f.menuBar->GetResourceId(), static_cast<UINT>(IDR_TEST_FRAME));
    EXPECT_EQ(f.menuBar->GetType(), kBarTypeMenuBar);
    EXPECT_FALSE(f.menuBar->IsMDIFrame());
    // The icons of the system commands are the host's.
    EXPECT_NE(f.host->GetImageManager()->GetImage(SC_CLOSE), nullptr);
    EXPECT_NE(f.host->GetImageManager()->GetImage(SC_RESTORE), nullptr);
}

TEST(CXTPMenuBarTest, AltAndF10SelectWithoutOpeningShiftAltDoesNothing)
{
    FrameFixture f({.toolbar = false});
    ASSERT_NE(f.menuBar, nullptr);
    for (UINT key : {UINT(VK_MENU), UINT(VK_F10)}) {
        SCOPED_TRACE(key);
        PressAndRelease(f.frame->m_hWnd, key);
        EXPECT_TRUE(f.menuBar->IsTrackingMode());
        EXPECT_EQ(f.menuBar->GetSelectedIndex(), 0);
        EXPECT_EQ(f.menuBar->GetPopupedIndex(), -1);
        PressKey(VK_DOWN);
        EXPECT_EQ(f.menuBar->GetPopupedIndex(), 0);
        PressKey(VK_ESCAPE);  // closes the popup, the title stays selected
        EXPECT_EQ(f.menuBar->GetPopupedIndex(), -1);
        PressKey(VK_ESCAPE);
        EXPECT_FALSE(f.menuBar->IsTrackingMode());
        PumpPending();
    }
    SetShift(true);
    WPARAM command = SC_KEYMENU;
    LPARAM none = 0;
    LRESULT result = 0;
    EXPECT_EQ(f.menuBar->OnHookMessage(f.frame->m_hWnd, WM_SYSCOMMAND, command, none, result), 0);
    SetShift(false);
    EXPECT_FALSE(f.menuBar->IsTrackingMode());
    // A keyboard menu with a letter is not Alt alone.
    LPARAM letter = 'F';
    EXPECT_EQ(f.menuBar->OnHookMessage(f.frame->m_hWnd, WM_SYSCOMMAND, command, letter, result), 0);
    EXPECT_FALSE(f.menuBar->IsTrackingMode());
}

TEST(CXTPMenuBarTest, ResetAsksFirstAndCancelChangesNothing)
{
    FrameFixture f({.toolbar = false});
    ASSERT_NE(f.menuBar, nullptr);
    f.menuBar->GetControls()->ClearOriginalControls();
    f.menuBar->GetControls()->RemoveAt(0);
    ASSERT_EQ(f.menuBar->GetControlCount(), 4);
    {
        AnsweringSink sink(IDCANCEL);
        f.menuBar->ResetToolBar();
        ASSERT_EQ(sink.texts.size(), 1u);
        EXPECT_EQ(sink.texts[0],
                  "Are you sure you want to reset the changes made to the 'Menu Bar' toolbar?");
        EXPECT_EQ(sink.types[0], 0x31u);
        EXPECT_EQ(f.menuBar->GetControlCount(), 4);
    }
    AnsweringSink sink(IDOK);
    f.menuBar->ResetToolBar();
    EXPECT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(f.menuBar->GetControlCount(), 5);
    EXPECT_EQ(f.menuBar->GetControl(0)->GetCaption(), CString("&File"));
}

namespace {

const char* MdiChildClass()
{
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ::DefMDIChildProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "ZelimTestMdiChild";
        ::RegisterClassA(&wc);
        return "ZelimTestMdiChild";
    }();
    return name;
}

HWND CreateMdiChild(HWND client, const char* title, DWORD style = WS_OVERLAPPEDWINDOW)
{
    MDICREATESTRUCTA mcs{};
    mcs.szClass = MdiChildClass();
    mcs.szTitle = title;
    mcs.hOwner = ::GetModuleHandleA(nullptr);
    mcs.x = mcs.y = CW_USEDEFAULT;
    mcs.cx = 200;
    mcs.cy = 150;
    mcs.style = style | WS_VISIBLE;
    return reinterpret_cast<HWND>(
        ::SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

std::vector<int> ControlIds(CXTPCommandBar* bar)
{
    std::vector<int> ids;
    for (int i = 0; i < bar->GetControlCount(); ++i)
        ids.push_back(bar->GetControl(i)->GetID());
    return ids;
}

std::vector<int> Tail(const std::vector<int>& ids, size_t n)
{
    return std::vector<int>(ids.end() - static_cast<long>(std::min(n, ids.size())), ids.end());
}

}  // namespace

TEST(CXTPMenuBarTest, MaximisedChildGetsTheWindowButtons)
{
    FrameFixture f({.toolbar = false, .mdiClient = true});
    ASSERT_NE(f.mdiClient, nullptr);
    ASSERT_TRUE(f.menuBar->IsMDIFrame());
    f.menuBar->SetFlags(f.menuBar->GetFlags() | CXTPMenuBar::kShowSysMenuIcon);
    HWND child = CreateMdiChild(f.mdiClient, "Doc 1");
    ASSERT_NE(child, nullptr);
    PumpPending();
    EXPECT_EQ(f.menuBar->GetHookedMDIChild(), child);
    EXPECT_EQ(f.menuBar->GetControlCount(), 5) << "a child that is not maximised has none";

    ::SendMessageA(f.mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    PumpPending();
    const std::vector<int> ids = ControlIds(f.menuBar);
    ASSERT_EQ(ids.size(), 9u);
    EXPECT_EQ(ids[0], 9406) << "the child's system menu comes first";
    EXPECT_EQ(Tail(ids, 3), (std::vector<int>{9405, 9404, 9403}));
    EXPECT_TRUE(f.menuBar->GetControl(8)->IsTemporary());

    // The restore button posts SC_RESTORE to the child.
    CXTPControl* restore = f.menuBar->GetControls()->FindControl(9404);
    ASSERT_NE(restore, nullptr);
    restore->OnExecute();
    MSG posted;
    ASSERT_TRUE(::PeekMessageA(&posted, child, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_NOREMOVE));
    EXPECT_EQ(posted.wParam, static_cast<WPARAM>(SC_RESTORE));
    PumpPending();
    EXPECT_FALSE(::IsZoomed(child));
    EXPECT_EQ(ControlIds(f.menuBar).size(), 5u) << "restoring removes them";
}

TEST(CXTPMenuBarTest, ChildWithoutMinimiseBoxGetsNoMinimiseButton)
{
    FrameFixture f({.toolbar = false, .mdiClient = true});
    HWND child = CreateMdiChild(f.mdiClient, "Doc", WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX);
    ASSERT_NE(child, nullptr);
    // The system may give MDI children every box; take the minimise box away.
    ::SetWindowLongPtrA(child, GWL_STYLE, ::GetWindowLongPtrA(child, GWL_STYLE) & ~WS_MINIMIZEBOX);
    ::SendMessageA(f.mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    PumpPending();
    const std::vector<int> ids = ControlIds(f.menuBar);
    ASSERT_EQ(ids.size(), 7u);
    EXPECT_EQ(Tail(ids, 2), (std::vector<int>{9404, 9403}));
    EXPECT_EQ(ids[0], f.menuBar->GetControl(0)->GetID());
    EXPECT_NE(ids[0], 9406) << "no system-menu icon without its flag";
}

TEST(CXTPMenuBarTest, WindowListShowsNineChildrenNumberedFromOne)
{
    FrameFixture f({.toolbar = false, .mdiClient = true});
    std::vector<HWND> children;
    for (int i = 1; i <= 10; ++i)
        children.push_back(CreateMdiChild(f.mdiClient, ("Doc " + std::to_string(i)).c_str()));
    PumpPending();
    EXPECT_EQ(XTPGetActiveMdiChild(f.mdiClient), children.back());

    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(f.host);
    CXTPControl* placeholder = popup->GetControls()->Add(kControlButton, ID_TEST_WINDOW_LIST);
    ASSERT_NE(dynamic_cast<CXTPControlWindowList*>(placeholder), nullptr);
    placeholder->OnCalcDynamicSize(0);
    ASSERT_EQ(popup->GetControlCount(), 10);
    for (int i = 1; i <= 9; ++i) {
        CXTPControl* entry = popup->GetControl(i);
        EXPECT_EQ(entry->GetCaption(), CString(("&" + std::to_string(i) + " Doc " +
                                                std::to_string(i)).c_str()));
        EXPECT_EQ(entry->GetID(), static_cast<int>(FrameFixture::kFirstMdiChildId) + i - 1);
        EXPECT_EQ(entry->GetBeginGroup(), i == 1);
    }
    popup->InternalRelease();
}

TEST(CXTPMenuBarTest, DocumentMenusSwitchWithTheActiveChild)
{
    FrameFixture f({.toolbar = false, .mdiClient = true});
    HWND child = CreateMdiChild(f.mdiClient, "Doc");
    XTPSetMdiChildMenuId(child, IDR_TEST_MDI_CHILD);
    EXPECT_EQ(f.host->GetActiveDocTemplate(), static_cast<UINT>(IDR_TEST_MDI_CHILD));
    CMenu childMenu;
    ASSERT_TRUE(childMenu.LoadMenu(IDR_TEST_MDI_CHILD));
    ::SendMessageA(f.mdiClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(childMenu.m_hMenu), 0);
    EXPECT_EQ(f.menuBar->GetCurrentMenuId(), static_cast<UINT>(IDR_TEST_MDI_CHILD));
    ASSERT_GE(f.menuBar->GetControlCount(), 1);
    EXPECT_EQ(f.menuBar->GetControl(0)->GetCaption(), CString("&Document"));
    EXPECT_EQ(::GetMenu(f.frame->m_hWnd), nullptr) << "the frame never shows the menu";
    // Back to the frame's own menu when no child is left.
    ::SendMessageA(f.mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
    ::SendMessageA(f.mdiClient, WM_MDISETMENU, 0, 0);
    EXPECT_EQ(f.menuBar->GetCurrentMenuId(), static_cast<UINT>(IDR_TEST_FRAME));
    EXPECT_EQ(f.menuBar->GetControl(0)->GetCaption(), CString("&File"));
}

// Controls assigned to, or excluded from, document templates follow the active child.
TEST(CXTPMenuBarTest, ControlsFollowTheActiveDocumentTemplate)
{
    for (bool mdi : {true, false}) {
        SCOPED_TRACE(mdi ? "multi-document frame" : "single-document frame");
        FrameFixture f({.mdiClient = mdi});
        ASSERT_NE(f.toolBar, nullptr);
        CXTPControls* controls = f.toolBar->GetControls();
        CXTPControl* childOnly = controls->Add(kControlButton, 7801);
        CXTPControl* notInChild = controls->Add(kControlButton, 7802);
        CXTPControl* frameOnly = controls->Add(kControlButton, 7803);
        childOnly->GetDocTemplatesAssigned().SetAt(IDR_TEST_MDI_CHILD, TRUE);
        notInChild->GetDocTemplatesExcluded().SetAt(IDR_TEST_MDI_CHILD, TRUE);
        frameOnly->GetDocTemplatesAssigned().SetAt(IDR_TEST_FRAME, TRUE);
        const auto hidden = [&] {
            f.toolBar->OnUpdateCmdUI(TRUE);
            std::vector<bool> out;
            for (CXTPControl* c : {childOnly, notInChild, frameOnly})
                out.push_back((c->GetHideFlags() & kHideDocTemplate) != 0);
            return out;
        };
        if (!mdi) {
            EXPECT_EQ(hidden(), (std::vector<bool>{false, false, false})) << "no templates";
            continue;
        }
        EXPECT_EQ(hidden(), (std::vector<bool>{true, false, false})) << "no child: the frame's";
        HWND child = CreateMdiChild(f.mdiClient, "Doc");
        XTPSetMdiChildMenuId(child, IDR_TEST_MDI_CHILD);
        EXPECT_EQ(hidden(), (std::vector<bool>{false, true, true}));
        EXPECT_FALSE(childOnly->GetRect().IsRectEmpty()) << "laid out again";
        ::SendMessageA(f.mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        EXPECT_EQ(hidden(), (std::vector<bool>{true, false, false}));
    }
}

namespace {

// The pointer moved to the screen point through the system's queue.
void MoveMouseTo(POINT screen)
{
    const int w = ::GetSystemMetrics(SM_CXSCREEN) - 1, h = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = screen.x * 65535 / w;
    input.mi.dy = screen.y * 65535 / h;
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    ::SendInput(1, &input, sizeof(INPUT));
}

CPoint ScreenCentreOf(CXTPControl* control)
{
    CPoint p = control->GetRect().CenterPoint();
    control->GetParent()->ClientToScreen(&p);
    return p;
}

}  // namespace

// Real mouse moves and keys: the mouse rests on "Send To" in File until its submenu opens.
// Right then enters that submenu (its first item) instead of leaving for the next menu; Left
// comes back; Right on an item without a submenu goes on to the next menu of the bar.
TEST(CXTPMenuBarTest, RightEntersASubmenuOpenedByHoveringAndLeftComesBack)
{
    FrameFixture f({.toolbar = false});
    ASSERT_NE(f.menuBar, nullptr);
    CXTPCommandBar* file = f.menuBar->GetControl(0)->GetCommandBar();
    ASSERT_NE(file, nullptr);
    CXTPControl* sendTo = file->GetControls()->Add(kControlPopup, 0);
    sendTo->SetCaption("Sen&d To");
    CXTPCommandBar* submenu = sendTo->GetCommandBar();
    submenu->GetControls()->Add(kControlButton, ID_TEST_EDIT_COPY)->SetCaption("&Mail");
    submenu->GetControls()->Add(kControlButton, ID_TEST_EDIT_PASTE)->SetCaption("&Disk");
    const int sendToIndex = sendTo->GetIndex();

    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == f.frame->m_hWnd; }, 5000));
    SendLeftClick(ScreenCentreOf(f.menuBar->GetControl(0)));
    ASSERT_TRUE(PumpUntil([&] { return file->IsTrackingMode(); }, 5000)) << "File did not open";
    MoveMouseTo(ScreenCentreOf(sendTo));
    ASSERT_TRUE(PumpUntil([&] { return submenu->IsTrackingMode(); }, 5000))
        << "resting on Send To did not open its submenu";
    ASSERT_EQ(file->GetSelectedIndex(), sendToIndex);
    ASSERT_EQ(submenu->GetSelectedIndex(), -1) << "opened by hovering, nothing chosen in it yet";

    // Each key through the system's queue, its effect waited for.
    auto press = [](WORD key, const std::function<bool()>& done) {
        SendKey(key);
        return PumpUntil(done, 5000);
    };
    EXPECT_TRUE(press(VK_RIGHT, [&] { return submenu->GetSelectedIndex() == 0; }))
        << "menu bar at " << f.menuBar->GetPopupedIndex();
    EXPECT_EQ(f.menuBar->GetPopupedIndex(), 0) << "Right left File";
    EXPECT_TRUE(submenu->IsTrackingMode());

    EXPECT_TRUE(press(VK_LEFT, [&] { return !submenu->IsTrackingMode(); }));
    EXPECT_EQ(f.menuBar->GetPopupedIndex(), 0);
    EXPECT_EQ(file->GetSelectedIndex(), sendToIndex);

    // Opened by the key this time: its first item is chosen, and Right on that plain item goes
    // to the next menu, Edit.
    EXPECT_TRUE(press(VK_RIGHT, [&] { return submenu->GetSelectedIndex() == 0; }));
    EXPECT_TRUE(press(VK_RIGHT, [&] { return f.menuBar->GetPopupedIndex() == 1; }));
    EXPECT_FALSE(submenu->IsTrackingMode());
    EXPECT_FALSE(file->IsTrackingMode());
    // Left back to File (its first item, New, chosen), Right on New: Edit again.
    EXPECT_TRUE(press(VK_LEFT, [&] { return f.menuBar->GetPopupedIndex() == 0; }));
    EXPECT_TRUE(press(VK_RIGHT, [&] { return f.menuBar->GetPopupedIndex() == 1; }));
    SendKey(VK_ESCAPE);
    SendKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !f.menuBar->IsTrackingMode(); }, 5000));
}

// A run disables the frame and puts its box in front while the File menu is open, or while a
// click on File waits in the queue: the menu closes as the frame is disabled, or does not open,
// and when the box goes and the frame comes forward again no menu is left up behind it with the
// bar still tracking.
TEST(CXTPMenuBarTest, ARunThatDisablesTheFrameLeavesNoMenuOpen)
{
    for (const bool openFirst : {true, false}) {
        SCOPED_TRACE(openFirst ? "open when the run starts" : "clicked as the run starts");
        FrameFixture f({.toolbar = false});
        ASSERT_NE(f.menuBar, nullptr);
        CXTPCommandBar* file = f.menuBar->GetControl(0)->GetCommandBar();
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == f.frame->m_hWnd; }, 5000));
        SendLeftClick(ScreenCentreOf(f.menuBar->GetControl(0)));
        if (openFirst)
            ASSERT_TRUE(PumpUntil([&] { return file->IsTrackingMode(); }, 5000)) << "File did not open";

        ::EnableWindow(f.frame->m_hWnd, FALSE);
        CWnd box;
        ASSERT_TRUE(box.CreateEx(0, nullptr, "run", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                 CRect(200, 200, 420, 300), f.frame, 0));
        PumpUntil([] { return false; }, 500);  // the run's box answers what waited
        EXPECT_FALSE(file->IsTrackingMode()) << "File is open under the run";
        EXPECT_FALSE(f.menuBar->IsTrackingMode());

        ::EnableWindow(f.frame->m_hWnd, TRUE);
        box.DestroyWindow();
        PumpUntil([] { return false; }, 300);
        EXPECT_FALSE(file->IsTrackingMode());
        EXPECT_FALSE(f.menuBar->IsTrackingMode()) << "the bar still tracks";
        EXPECT_FALSE(file->GetSafeHwnd() && ::IsWindowVisible(file->GetSafeHwnd()))
            << "the menu's window is still shown";
    }
}
