// The classic edit under Wine: its context menu's place and item states, the commands, the
// icons of its toolbar resource and the disabled background.
#include "toolkit/common/CXTEdit.h"
#include "toolkit/common/CXTPImageManager.h"
#include "toolkit/common/CXTPResourceManager.h"

#include "platform/fw/CMenu.h"
#include "toolkit/commandbars/XTPCommandBarsGlobals.h"
#include "tests/ui/WindowTestSupport.h"
#include "tests/toolkit/ScreenshotSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// An edit control inside a recording parent. The members are built before the constructor's body
// runs, so the parent's window is there when the edit is created as its child.
struct EditFixture {
    EditFixture()
    {
        edit.SubclassWindow(::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                              WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 140,
                                              24, parent.m_hWnd, reinterpret_cast<HMENU>(9128),
                                              ::GetModuleHandleA(nullptr), nullptr));
    }
    ~EditFixture()
    {
        // The child goes first, while its parent still exists.
        edit.DestroyWindow();
    }
    NotificationRecorder parent{220, 60, true};
    CXTEdit edit;
};

// The command bars' paint manager set aside while the object lives: the menu is the system's.
class WithoutPaintManager {
public:
    // Only borrows the pointer: nothing is deleted, and the same manager is put back at the end of
    // the scope.
    WithoutPaintManager() : m_saved(XTPPaintManagerCell()) { XTPPaintManagerCell() = nullptr; }
    ~WithoutPaintManager() { XTPPaintManagerCell() = m_saved; }

private:
    CXTPPaintManager* m_saved;
};

// A null text just empties the clipboard, which is how the tests get a disabled Paste.
void SetClipboardText(const char* text)
{
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    if (text) {
        // One byte more for the terminating zero that CF_TEXT requires. Once SetClipboardData has
        // taken the block it belongs to the system, so it is not freed here.
        HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
        std::memcpy(::GlobalLock(mem), text, std::strlen(text) + 1);
        ::GlobalUnlock(mem);
        ::SetClipboardData(CF_TEXT, mem);
    }
    ::CloseClipboard();
}

// The enabled state of each item of the context menu after WM_INITMENUPOPUP.
std::vector<bool> ItemStates(CXTEdit& edit)
{
    CMenu menu;
    EXPECT_TRUE(CXTPResourceManager::Instance()->LoadMenu(&menu, XT_IDM_POPUP));
    // The submenu belongs to the loaded menu and is destroyed with it, so the states are read
    // before this function returns.
    HMENU popup = ::GetSubMenu(menu, 1);
    ::SendMessageA(edit, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(1, FALSE));
    std::vector<bool> states;
    // Fixes the order of the result: undo, cut, copy, paste, delete, select all. Looking items up
    // by command skips the separators.
    for (UINT id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR,
                    ID_EDIT_SELECT_ALL})
        states.push_back(!(::GetMenuState(popup, id, MF_BYCOMMAND) & MF_GRAYED));
    return states;
}

}  // namespace

TEST(CXTEditTest, MenuResourceAndToolbarIcons)
{
    CMenu menu;
    ASSERT_TRUE(CXTPResourceManager::Instance()->LoadMenu(&menu, XT_IDM_POPUP));
    ASSERT_EQ(::GetMenuItemCount(menu), 2);
    HMENU popup = ::GetSubMenu(menu, 1);
    // A separator reports the id 0, so the eight positions are six commands and two separators.
    const UINT expected[] = {ID_EDIT_UNDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                             ID_EDIT_CLEAR, 0, ID_EDIT_SELECT_ALL};
    ASSERT_EQ(::GetMenuItemCount(popup), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(::GetMenuItemID(popup, i), expected[i]);
    char text[32] = {};
    ::GetMenuStringA(popup, 7, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Select &All");

    // The toolbar resource feeds the icon store: five 16 x 15 icons.
    CXTPImageManager store;
    ASSERT_TRUE(store.SetIcons(XT_IDR_TBAR_HEXEDIT));
    EXPECT_EQ(store.GetSets().GetCount(), 5);
    CXTPImageManagerIcon* cut = store.GetImage(ID_EDIT_CUT, 16);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetExtent(), CSize(16, 15));
    // Painted in a colour the icon doesn't use, so a transparent pixel can be told from a drawn
    // one.
    DibSurface s(16, 15);
    s.dc.FillSolidRect(CRect(0, 0, 16, 15), RGB(10, 20, 30));
    ::DrawIconEx(s.dc, 0, 0, store.GetImage(ID_EDIT_CLEAR, 16)->GetIcon().GetIconHandle(), 0, 0,
                 0, nullptr, DI_NORMAL);
    EXPECT_EQ(s.Pixel(0, 0), RGB(10, 20, 30));  // the grey background is the mask
    EXPECT_EQ(s.Pixel(7, 7), RGB(200, 0, 0));  // the red cross
}

TEST(CXTEditTest, ItemStatesFollowSelectionTextAndClipboard)
{
    EditFixture f;
    ASSERT_TRUE(::IsWindow(f.parent.m_hWnd));
    ASSERT_TRUE(::IsWindow(f.edit.m_hWnd));
    ASSERT_TRUE(f.edit.Initialize(&f.parent));
    // A missing parent is refused, and the edit must go on working for the cases below.
    EXPECT_FALSE(f.edit.Initialize(nullptr));
    // The field's text, selection and clipboard before the menu opens, and the six states that
    // must follow.
    struct Case {
        const char* name;
        const char* text;
        int selStart, selEnd;
        const char* clipboard;
        std::vector<bool> states;  // undo, cut, copy, paste, delete, select all
    };
    // Cut, Copy and Delete follow the selection, Paste the clipboard and Select All the presence
    // of text. In "12" the range 1 to 1 is only a caret, so nothing but Select All is offered.
    const Case cases[] = {
        {"empty field, empty clipboard", "", 0, 0, nullptr,
         {false, false, false, false, false, false}},
        {"text without a selection", "12", 1, 1, nullptr, {false, false, false, false, false, true}},
        {"a selection", "123", 0, 2, nullptr, {false, true, true, false, true, true}},
        {"text on the clipboard", "", 0, 0, "7", {false, false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        // The undo buffer is emptied after the text is set, so that Undo starts disabled whatever
        // the previous case did.
        SCOPED_TRACE(c.name);
        ::SetWindowTextA(f.edit, c.text);
        ::SendMessageA(f.edit, EM_EMPTYUNDOBUFFER, 0, 0);
        ::SendMessageA(f.edit, EM_SETSEL, c.selStart, c.selEnd);
        SetClipboardText(c.clipboard);
        EXPECT_EQ(ItemStates(f.edit), c.states);
    }
    // After typing, Undo is offered; the commands act on the field.
    ::SetWindowTextA(f.edit, "");
    ::SendMessageA(f.edit, WM_CHAR, '4', 0);
    ::SendMessageA(f.edit, WM_CHAR, '2', 0);
    EXPECT_TRUE(ItemStates(f.edit)[0]);
    ::SendMessageA(f.edit, WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    // 9 is neither expected value, so a query that wrote nothing would be noticed.
    DWORD start = 9, end = 9;
    ::SendMessageA(f.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u);
    ::SendMessageA(f.edit, WM_COMMAND, ID_EDIT_CLEAR, 0);
    // Delete removes the selection, which Select All has just stretched over both characters.
    EXPECT_EQ(::GetWindowTextLengthA(f.edit), 0);
    // Leaves no text behind for tests that expect Paste to be disabled.
    SetClipboardText(nullptr);
}

TEST(CXTEditTest, KeyboardMenuOpensBesideTheCorner)
{
    // Whatever test ran before, the system's menu, which the responder answers.
    WithoutPaintManager systemMenu;
    EditFixture f;
    ::SetWindowTextA(f.edit, "55");
    ::SendMessageA(f.edit, EM_SETSEL, 0, 1);
    // The client area's corner, inside the sunken border, is what the menu's offset of 5 is
    // measured from.
    POINT corner{0, 0};
    ::ClientToScreen(f.edit, &corner);
    RECT menuRect{};
    std::vector<bool> states;
    // Has to be in place before the message is sent: an open menu runs its own loop, and
    // SendMessage returns only after the callback has ended it. "#32768" is the window class of
    // menus.
    ScriptedResponder answer(
        [&](HWND menuWindow) {
            ::GetWindowRect(menuWindow, &menuRect);
            SaveScreenshot(menuWindow, "edit-menu");
            // Asks the menu window for its handle, so the states come from the menu really on
            // screen.
            HMENU shown = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
            for (UINT id : {ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_SELECT_ALL})
                states.push_back(!(::GetMenuState(shown, id, MF_BYCOMMAND) & MF_GRAYED));
            ::EndMenu();
        },
        "#32768");
    // Makes Paste the one disabled item of the three; the selected first "5" enables Cut. The
    // position -1, -1 sent next is what the keyboard produces.
    SetClipboardText(nullptr);
    ::SendMessageA(f.edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(f.edit.GetSafeHwnd()),
                   MAKELPARAM(-1, -1));
    // Without this, a menu that never opened would leave only the empty defaults to compare.
    EXPECT_TRUE(answer.done);
    EXPECT_EQ(menuRect.left, corner.x + 5);
    EXPECT_EQ(menuRect.top, corner.y + 5);
    EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
}

TEST(CXTEditTest, DisabledPaintsTheButtonFace)
{
    EditFixture f;
    ::SetWindowTextA(f.edit, "");
    auto shot = CaptureClient(f.edit);
    // Near the bottom right corner of an empty field, where neither text nor caret gets in the
    // way.
    EXPECT_EQ(shot->Pixel(shot->width - 3, shot->height - 3), ::GetSysColor(COLOR_WINDOW));
    f.edit.EnableWindow(FALSE);
    // Captured again, since the first picture shows the enabled state.
    shot = CaptureClient(f.edit);
    EXPECT_EQ(shot->Pixel(shot->width - 3, shot->height - 3), ::GetSysColor(COLOR_BTNFACE));
}
