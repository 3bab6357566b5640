// Update-UI queries: menu items and windows asking command targets for their state.
#include "platform/fw/CCmdUI.h"
#include "platform/fw/CMenu.h"
#include "platform/fw/CWnd.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each id is one case, set by what the message map ties to it: an update handler alone, a command
// handler alone, nothing, or a range of ten ids sharing one handler. kNothing must stay out of the
// map and outside 110 to 119, or the case without a handler is lost.
enum : UINT { kUpdated = 100, kCommandOnly = 101, kNothing = 102, kRenamed = 103, kFirst = 110, kLast = 119 };

class TargetWnd : public CWnd {
public:
    TargetWnd() { CreateEx(0, nullptr, "target", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
    // Destroys the window while the object is still a TargetWnd, before the base destructor runs.
    ~TargetWnd() override { DestroyWindow(); }

    BOOL enableUpdated = FALSE;
    std::vector<UINT> ranCommands;

    void OnUpdateUpdated(CCmdUI* ui)
    {
        ui->Enable(enableUpdated);
        ui->SetCheck(1);
    }
    void OnUpdateRenamed(CCmdUI* ui) { ui->SetText("&Renamed"); }
    void OnCommandOnly() { ranCommands.push_back(kCommandOnly); }
    void OnRange(UINT id) { ranCommands.push_back(id); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TargetWnd, CWnd)
    ON_UPDATE_COMMAND_UI(kUpdated, OnUpdateUpdated)
    ON_UPDATE_COMMAND_UI(kRenamed, OnUpdateRenamed)
    ON_COMMAND(kCommandOnly, OnCommandOnly)
    ON_COMMAND_RANGE(kFirst, kLast, OnRange)
END_MESSAGE_MAP()

UINT StateOf(HMENU menu, UINT id)
{
    // For an id the menu lacks this gives UINT(-1), in which every flag is set, so a check for a
    // set flag would pass.
    return ::GetMenuState(menu, id, MF_BYCOMMAND);
}

std::string TextOf(HMENU menu, UINT id)
{
    // Zeroed, so a failed lookup reads as an empty string.
    char text[64] = {};
    ::GetMenuStringA(menu, id, text, sizeof(text), MF_BYCOMMAND);
    return text;
}

}  // namespace

TEST(CCmdUITest, MenuItemsFollowUpdateHandlersAndCommandHandlers)
{
    for (BOOL disableIfNoHandler : {FALSE, TRUE}) {
        SCOPED_TRACE(disableIfNoHandler ? "disabling items without handler" : "leaving them");
        TargetWnd target;
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        ::AppendMenuA(menu, MF_STRING, kUpdated, "Updated");
        ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(menu, MF_STRING | MF_GRAYED, kCommandOnly, "Command only");
        ::AppendMenuA(menu, MF_STRING, kNothing, "Nothing");
        ::AppendMenuA(menu, MF_STRING, kRenamed, "Old name");

        UpdateMenuCommandUI(&menu, &target, disableIfNoHandler);

        EXPECT_TRUE(StateOf(menu, kUpdated) & MF_GRAYED);  // its handler said disabled
        EXPECT_TRUE(StateOf(menu, kUpdated) & MF_CHECKED);
        EXPECT_EQ(TextOf(menu, kRenamed), "&Renamed");
        // A command handler alone enables the item, and is not run by the query.
        EXPECT_EQ(bool(StateOf(menu, kCommandOnly) & MF_GRAYED), !disableIfNoHandler);
        // These two items start in opposite states: with FALSE kCommandOnly stays grayed and
        // kNothing enabled, with TRUE both flip.
        EXPECT_EQ(bool(StateOf(menu, kNothing) & MF_GRAYED), bool(disableIfNoHandler));
        EXPECT_TRUE(target.ranCommands.empty());

        // The same menu is queried again, so the gray left by the first query has to be cleared.
        target.enableUpdated = TRUE;
        UpdateMenuCommandUI(&menu, &target, disableIfNoHandler);
        EXPECT_FALSE(StateOf(menu, kUpdated) & MF_GRAYED);
    }
}

TEST(CCmdUITest, WindowsAreEnabledCheckedAndRenamed)
{
    TargetWnd target;
    HWND button = ::CreateWindowExA(0, "BUTTON", "old", WS_POPUP | BS_AUTOCHECKBOX, 0, 0, 40, 20,
                                    nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(button);
    CWnd wrapper;
    wrapper.Attach(button);
    CCmdUI ui;
    // The query now acts on this window instead of a menu item; only m_nID changes between the
    // steps.
    ui.m_pOther = &wrapper;

    ui.m_nID = kUpdated;
    EXPECT_TRUE(ui.DoUpdate(&target, TRUE));
    EXPECT_FALSE(::IsWindowEnabled(button));
    EXPECT_EQ(::SendMessageA(button, BM_GETCHECK, 0, 0), BST_CHECKED);

    ui.m_nID = kRenamed;
    EXPECT_TRUE(ui.DoUpdate(&target, TRUE));
    EXPECT_EQ(wrapper.GetWindowText(), CString("&Renamed"));

    ui.m_nID = kCommandOnly;  // no update handler, a command handler: enabled
    // The result tells whether an update handler answered, not whether the state changed: it is
    // FALSE here although the button becomes enabled.
    EXPECT_FALSE(ui.DoUpdate(&target, TRUE));
    EXPECT_TRUE(::IsWindowEnabled(button));

    // The step before left the button enabled, so finding it disabled shows that this query did
    // it.
    ui.m_nID = kNothing;
    EXPECT_FALSE(ui.DoUpdate(&target, TRUE));
    EXPECT_FALSE(::IsWindowEnabled(button));
    // The wrapper lets go of the handle before the test destroys the button itself.
    wrapper.Detach();
    ::DestroyWindow(button);
}

TEST(CCmdUITest, CommandRangeHandlersGetTheirId)
{
    TargetWnd target;
    // Both ends and a middle id, 110, 114 and 119, must arrive unchanged; 120 must leave no entry.
    for (UINT id : {UINT{kFirst}, kFirst + 4, UINT{kLast}})
        target.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    target.SendMessage(WM_COMMAND, MAKEWPARAM(kLast + 1, 0), 0);  // outside: nobody
    EXPECT_EQ(target.ranCommands, (std::vector<UINT>{kFirst, kFirst + 4, kLast}));
}
