// The host over a real frame: its bars, Alt+letter, the keys it keeps while popups track,
// docking distances, modal popups and menus, the bars' context menu and the toolbar list, the
// wheel over an open combo list, collections and controls kept outside its bars, and the
// execute notification through the frame's command routing.
#include "tests/toolkit/commandbars/CommandFrameTestSupport.h"

#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/fw/MessagePump.h"
#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/controls/CXTPControlButton.h"
#include "toolkit/commandbars/controls/CXTPControlComboBox.h"
#include "toolkit/commandbars/controls/CXTPControlCustom.h"
#include "toolkit/commandbars/controls/CXTPControlToolbars.h"
#include "toolkit/commandbars/paint/CXTPOfficeTheme.h"
#include "toolkit/common/CXTEdit.h"
#include "toolkit/common/CXTPPropExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The popup tracking now, newest first; null when none.
CXTPPopupBar* TrackedPopup()
{
    // The scan starts at the end of the array, where the newest entry sits, and steps over tracked
    // entries that are not popups, so a tracking menu bar is not returned by mistake.
    const CXTPMouseManager::CTrackArray& tracked = XTPMouseManager()->GetTrackArray();
    for (INT_PTR i = tracked.GetSize() - 1; i >= 0; --i)
        if (auto* popup = dynamic_cast<CXTPPopupBar*>(tracked[i]))
            return popup;
    return nullptr;
}

// Offers a key to the newest tracking bar, as the keyboard hook would.
void PressKey(UINT key)
{
    // Unlike TrackedPopup this takes the last entry whatever its class. With an empty array the
    // key is dropped, so a script step that fires when nothing tracks does nothing.
    const CXTPMouseManager::CTrackArray& tracked = XTPMouseManager()->GetTrackArray();
    if (tracked.GetSize() > 0)
        tracked[tracked.GetSize() - 1]->OnHookKeyDown(key);
}

}  // namespace

TEST(CXTPCommandBarsTest, HostMakesItsBarsInOrder)
{
    FrameFixture f;
    ASSERT_NE(f.host, nullptr);
    ASSERT_NE(f.menuBar, nullptr);
    ASSERT_NE(f.toolBar, nullptr);
    EXPECT_EQ(f.host->GetCount(), 2);
    EXPECT_EQ(f.host->GetAt(0), static_cast<CXTPToolBar*>(f.menuBar));
    EXPECT_EQ(f.host->GetAt(1), f.toolBar);
    // Index 2 is one past the last bar and must give null, so callers may probe an index without
    // checking the count first.
    EXPECT_EQ(f.host->GetAt(2), nullptr);
    EXPECT_EQ(f.host->GetMenuBar(), f.menuBar);
    // GetToolBar takes a bar's id, not its index: 1 is the menu bar here, while GetAt(1) is the
    // toolbar. An unused id such as 0 gives null.
    EXPECT_EQ(f.host->GetToolBar(1), static_cast<CXTPToolBar*>(f.menuBar));
    EXPECT_EQ(f.host->GetToolBar(0), nullptr);
    EXPECT_EQ(f.host->GetMenuResourceId(), static_cast<UINT>(IDR_TEST_FRAME));
    EXPECT_EQ(f.menuBar->GetTitle(), CString("Menu Bar"));
    EXPECT_EQ(f.menuBar->GetPosition(), kBarTop);
    EXPECT_EQ(f.menuBar->GetControlCount(), 5);
    EXPECT_NE(f.menuBar->GetControls()->GetOriginalControls(), nullptr);
    // Listed by dock bar index. The ids do not rise with the index (index 1 has 0xE81E, index 2
    // has 0xE81C), so an id cannot be computed as the first one plus the index.
    const UINT dockIds[4] = {0xE81B, 0xE81E, 0xE81C, 0xE81D};
    // The edge's alignment and the opposite edge's border; the themes fill the right one,
    // whose style has 0x100 too, flat.
    const DWORD edgeStyles[4] = {0x2800, 0x8200, 0x1400, 0x4100};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(f.host->GetDockBar(i), nullptr);
        const HWND dock = f.host->GetDockBar(i)->m_hWnd;
        EXPECT_EQ(::GetDlgCtrlID(dock), static_cast<int>(dockIds[i]));
        // The whole style word is compared, not single bits, so an extra style on a dock bar fails
        // as surely as a missing one.
        EXPECT_EQ(static_cast<DWORD>(::GetWindowLongA(dock, GWL_STYLE)),
                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | edgeStyles[i]);
        EXPECT_EQ(f.host->GetDockBar(i)->GetPosition(), i);
    }
    EXPECT_FALSE(f.host->IsCustomizeAvail()) << "the frame has no handler for 35001";
}

TEST(CXTPCommandBarsTest, SetMenuWithAMissingMenuGivesNone)
{
    // The fixture starts with neither bar, so the count of 0 below shows that the failed SetMenu
    // left nothing listed.
    FrameFixture f({.toolbar = false, .menuBar = false});
    ASSERT_NE(f.host, nullptr);
    EXPECT_EQ(f.host->SetMenu("Menu Bar", 4242), nullptr);
    EXPECT_EQ(f.host->GetCount(), 0);
    EXPECT_EQ(f.host->GetMenuBar(), nullptr);
    // The dock bar holds nothing of the discarded bar.
    CXTPDockBar* top = f.host->GetDockBar(0);
    // Empty slots are allowed and their number is left open; only a slot that still points at a
    // bar is a failure.
    for (int i = 0; i < top->GetBarCount(); ++i)
        EXPECT_EQ(top->GetBarAt(i), nullptr);
}

TEST(CXTPCommandBarsTest, AltLetterWithTwoOneAndNoMatches)
{
    FrameFixture f({.toolbar = false});
    ASSERT_NE(f.menuBar, nullptr);
    // The keys are meant for the active frame. A run in which another window holds the foreground
    // stops here instead of failing in each row.
    ASSERT_EQ(::GetForegroundWindow(), f.frame->m_hWnd);
    // In selected and popuped, -1 means none. The consumed value is checked twice: as the result
    // of the frame's pre-translation and as the menu bar's tracking mode, which must agree.
    struct Row {
        const char* name;
        UINT key;
        BOOL consumed;
        int selected;
        int popuped;
    };
    // "&File" and "&Fonts" both underline F; "&Edit" alone has E; nothing has Q.
    const Row rows[] = {
        {"two matches select the first, open nothing", 'F', TRUE, 0, -1},
        {"one match opens its popup", 'E', TRUE, 1, 1},
        {"no match is not consumed", 'Q', FALSE, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MSG msg = KeyMessage(f.frame->m_hWnd, WM_SYSKEYDOWN, row.key, true);
        EXPECT_EQ(f.frame->PreTranslateMessage(&msg), row.consumed);
        EXPECT_EQ(f.menuBar->GetSelectedIndex(), row.selected);
        EXPECT_EQ(f.menuBar->GetPopupedIndex(), row.popuped);
        EXPECT_EQ(f.menuBar->IsTrackingMode(), row.consumed);
        // Each row needs an idle menu bar. Ending the tracking closes the popup of the 'E' row,
        // clearing the selection lets the 'Q' row expect -1, and pumping keeps leftover messages
        // out of the next row.
        XTPMouseManager()->SendTrackLost();
        f.menuBar->SetSelected(-1);
        PumpPending();
    }
}

TEST(CXTPCommandBarsTest, KeysWhilePopupsTrackStayAwayFromTheFrame)
{
    FrameFixture f({.toolbar = false});
    ASSERT_NE(f.menuBar, nullptr);
    // Index 1 is "&Edit". The key tried below is 'F', which the menu bar would take if it were
    // idle, so a FALSE result comes from the open popup and not from a letter without a match.
    f.menuBar->SetPopuped(1, TRUE);
    ASSERT_NE(TrackedPopup(), nullptr);
    // Alt+letter is the popup's now, not the host's.
    MSG alt = KeyMessage(f.frame->m_hWnd, WM_SYSKEYDOWN, 'F', true);
    EXPECT_FALSE(f.host->PreTranslateFrameMessage(&alt));
    // These go through the full dispatch step rather than straight to the host, so the check
    // covers what really arrives at the frame's window.
    for (UINT message : {UINT(WM_SYSKEYUP), UINT(WM_CONTEXTMENU)}) {
        MSG msg = KeyMessage(f.frame->m_hWnd, message, VK_MENU, true);
        FwDispatchStep(&msg);
    }
    EXPECT_TRUE(f.frame->Of(WM_SYSKEYUP).empty());
    EXPECT_TRUE(f.frame->Of(WM_CONTEXTMENU).empty());
    XTPMouseManager()->SendTrackLost();
    // The counter-check: the same key-up is now recorded, which shows that the empty lists above
    // come from the tracking and not from a frame that records nothing.
    MSG after = KeyMessage(f.frame->m_hWnd, WM_SYSKEYUP, VK_MENU, true);
    FwDispatchStep(&after);
    EXPECT_EQ(f.frame->Of(WM_SYSKEYUP).size(), 1u) << "reaches the frame once nothing tracks";
}

TEST(CXTPCommandBarsTest, FrameMessagesEndTrackingOrAreKept)
{
    FrameFixture f({.toolbar = false});
    struct Row {
        const char* name;
        UINT message;
        WPARAM wParam;
        bool ends;
    };
    // The two pairs share a message and differ only in wParam: deactivation ends tracking but
    // activation does not, and SC_KEYMENU is the one system command here that leaves the popup
    // open.
    const Row rows[] = {
        {"application deactivated", WM_ACTIVATEAPP, 0, true},
        {"application activated", WM_ACTIVATEAPP, 1, false},
        {"system command", WM_SYSCOMMAND, SC_MOVE, true},
        {"keyboard menu", WM_SYSCOMMAND, SC_KEYMENU, false},
    };
    for (const Row& row : rows) {
        // Opened afresh for each row, because a row that ends tracking leaves nothing for the next
        // one to test.
        f.menuBar->SetPopuped(0, TRUE);
        ASSERT_TRUE(f.menuBar->IsTrackingMode()) << row.name;
        LRESULT result = 0;
        // The result is FALSE in all four rows: even when the host ends the tracking, it does not
        // swallow the message, and the frame still handles it.
        EXPECT_FALSE(f.host->OnFrameWndMsg(row.message, row.wParam, 0, &result)) << row.name;
        EXPECT_EQ(!f.menuBar->IsTrackingMode(), row.ends) << row.name;
        XTPMouseManager()->SendTrackLost();
    }
    // The frame cannot close while the customise dialog is registered.
    f.host->SetCustomizeWindow(f.frame);
    LRESULT result = 5;
    EXPECT_TRUE(f.host->OnFrameWndMsg(WM_CLOSE, 0, 0, &result));
    f.host->SetCustomizeWindow(nullptr);
    // With the registration cleared the same message is passed on again, so the block lasts only
    // as long as a customise window is set.
    EXPECT_FALSE(f.host->OnFrameWndMsg(WM_CLOSE, 0, 0, &result));
}

TEST(CXTPCommandBarsTest, DockBarWithinNineteenPixelsNotTwenty)
{
    FrameFixture f;
    CXTPDockBar* left = f.host->GetDockBar(2);
    ASSERT_NE(left, nullptr);
    CRect rc;
    left->GetWindowRect(&rc);
    // Half the bar's height keeps y well inside its range, so that only the horizontal distance
    // decides the two checks below.
    const int y = (rc.top + rc.bottom) / 2;
    EXPECT_EQ(f.host->CanDock(CPoint(rc.left - 19, y)), left);
    // Only "not the left bar" is claimed. At 20 pixels the answer may be null or another dock bar.
    EXPECT_NE(f.host->CanDock(CPoint(rc.left - 20, y)), left);
    // The current dock bar stays the answer while the point is in its range.
    CXTPDockBar* top = f.host->GetDockBar(0);
    CRect topRect;
    top->GetWindowRect(&topRect);
    // The point is 5 pixels below the top dock bar, so that bar is near enough to qualify too.
    // Passing the left bar as the current one settles the choice, which keeps a dragged bar from
    // flickering between two edges near a corner.
    EXPECT_EQ(f.host->CanDock(CPoint(topRect.left + 5, topRect.bottom + 5), left), left);
}

namespace {

// The result is what the tracking call returned; commands holds the wParam of each command the
// site received. Both are needed, since some calls report the choice in one place and some in the
// other.
struct PopupRun {
    int result = -1;
    std::vector<WPARAM> commands;
};

// Tracks a two-item popup owned by a recording site; script runs while it tracks.
PopupRun RunPopup(UINT flags, std::vector<std::function<void()>> script)
{
    CommandSite site;
    site.handled = {601, 602};  // items without a handler are disabled
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(nullptr);
    TestMenu menu;
    menu.Item("&First", 601).Item("&Second", 602);
    LoadInto(popup, menu.Handle());
    // The script has to be started before the tracking call, which does not return until the popup
    // closes. Without a step that closes the popup the test would hang there.
    TimerScript timers(30, std::move(script));
    PopupRun run;
    run.result = CXTPCommandBars::TrackPopupBar(popup, flags, 200, 200, &site);
    // A popup that closed before the whole script had run would still give a result; this check
    // exposes that.
    EXPECT_TRUE(timers.Done());
    EXPECT_FALSE(popup->IsTrackingMode());
    // The reference from CreatePopupBar belongs to this function. Tracking does not use it up,
    // which is why the popup can still be asked for its mode above.
    popup->InternalRelease();
    run.commands = site.Commands();
    return run;
}

}  // namespace

TEST(CXTPCommandBarsTest, TrackPopupBarResults)
{
    // No FrameFixture is built in this test, so it asks for the paint manager itself before a
    // popup is shown.
    EnsurePaintManager();
    const auto escape = [] { PressKey(VK_ESCAPE); };
    const auto chooseSecond = [] {
        PressKey(VK_DOWN);  // nothing is selected yet: the first item
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
    };
    struct Row {
        const char* name;
        UINT flags;
        std::function<void()> step;
        int result;
        size_t commands;
    };
    // With TPM_RETURNCMD the choice is the return value and the site gets no command: 602 when
    // chosen, 0 when cancelled. Without it the result is 1 in both cases, so only the command sent
    // to the site tells a choice from a cancel.
    const Row rows[] = {
        {"return command, cancelled", TPM_RETURNCMD, escape, 0, 0},
        {"return command, chosen", TPM_RETURNCMD, chooseSecond, 602, 0},
        {"plain, cancelled", 0, escape, 1, 0},
        {"plain, chosen", 0, chooseSecond, 1, 1},
    };
    for (const Row& row : rows) {
        const PopupRun run = RunPopup(row.flags, {row.step});
        EXPECT_EQ(run.result, row.result) << row.name;
        // This must stop the test on a mismatch, because commands[0] is read next.
        ASSERT_EQ(run.commands.size(), row.commands) << row.name;
        if (row.commands) {
            // The command id is in the low word of wParam; the high word carries the notification
            // code and is not compared.
            EXPECT_EQ(LOWORD(run.commands[0]), 602) << row.name;
        }
    }
}

TEST(CXTPCommandBarsTest, TrackPopupBarEndsOnQuitAndPostsItAgain)
{
    EnsurePaintManager();
    // The quit is posted from inside the tracking loop, which takes it off the queue. The call
    // then reports 0, the same as a cancelled popup.
    const PopupRun run = RunPopup(TPM_RETURNCMD, {[] { ::PostQuitMessage(3); }});
    EXPECT_EQ(run.result, 0);
    MSG msg;
    // The loop must post the quit again with its exit code, 3, or the program's main loop would
    // not see it and would run on. PM_REMOVE also clears it here, so it cannot end a loop in a
    // later test.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(CXTPCommandBarsTest, TrackPopupMenuRefusesWhatIsNotAMenu)
{
    EnsurePaintManager();
    CommandSite site;
    site.handled = {701, 702};
    CMenu bogus;
    bogus.m_hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x1234));
    EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(&bogus, TPM_RETURNCMD, 10, 10, &site), 0);
    // The made-up handle is cleared before bogus goes out of scope, so that the wrapper's
    // destructor does not try to destroy it.
    bogus.m_hMenu = nullptr;
    EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(nullptr, TPM_RETURNCMD, 10, 10, &site), 0);

    TestMenu menu;
    menu.Item("&Alpha", 701).Item("&Beta", 702);
    CMenu wrapper;
    wrapper.Attach(menu.Handle());
    // 'B' is the underlined letter of "&Beta", so one key both selects and executes item 702.
    TimerScript timers(30, {[] { PressKey('B'); }});
    EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(&wrapper, TPM_RETURNCMD, 100, 100, &site), 702);
    // Detached so that the wrapper's destructor does not destroy a handle that was only borrowed
    // from menu.
    wrapper.Detach();
}

TEST(CXTPCommandBarsTest, ClassicEditMenuShowsAsAPopupBar)
{
    EnsurePaintManager();
    // The site's handled list stays empty on purpose. An update pass would find no handler and
    // disable both items; this menu runs without one, so 'T' can still choose "Cu&t".
    CommandSite site;
    TestMenu menu;
    menu.Item("&Undo", 57643).Item("Cu&t", 57635);
    CMenu wrapper;
    wrapper.Attach(menu.Handle());
    bool popupBarShown = false;
    int icons = 0;
    // The popup exists only while the call below is blocking, so its controls and icons are
    // examined from inside the script, and the results are checked after it returns.
    TimerScript timers(30, {[&] {
                                CXTPPopupBar* popup = TrackedPopup();
                                popupBarShown = popup && popup->GetControlCount() == 2;
                                if (popup && popup->GetImageManager()->GetImage(57643))
                                    ++icons;
                                PressKey('T');
                            }});
    const BOOL result = XTTrackPopupMenu(&wrapper, TPM_RIGHTBUTTON, 120, 120, &site, 9017);
    wrapper.Detach();
    EXPECT_TRUE(popupBarShown);
    EXPECT_EQ(icons, 1) << "the toolbar's icons come with the popup";
    // TPM_RETURNCMD is not passed, so 1 reports success and not an id; the chosen command has to
    // be read from the site.
    EXPECT_EQ(result, 1);
    // No notification: the command arrives without update passes.
    ASSERT_EQ(site.Commands().size(), 1u);
    EXPECT_EQ(LOWORD(site.Commands()[0]), 57635);
}

TEST(CXTPCommandBarsTest, ContextMenuListsTheToolbarsAndEndsOnQuit)
{
    {
        // The inner block destroys this frame before the second fixture is built, so two hosts are
        // not alive together.
        FrameFixture onlyMenu({.toolbar = false});
        CXTPPopupBar* popup = onlyMenu.host->GetToolbarsPopup();
        EXPECT_EQ(popup->GetControlCount(), 0) << "the menu bar is not listed";
        // GetToolbarsPopup hands its caller a reference, and each popup obtained from it has to be
        // released.
        popup->InternalRelease();
        onlyMenu.host->ContextMenu(CPoint(100, 100));  // shows nothing, returns at once
        EXPECT_EQ(TrackedPopup(), nullptr);
    }
    FrameFixture f;
    ASSERT_NE(f.toolBar, nullptr);
    CXTPPopupBar* popup = f.host->GetToolbarsPopup();
    ASSERT_EQ(popup->GetControlCount(), 1);
    EXPECT_EQ(popup->GetControl(0)->GetCaption(), CString("Standard"));
    // The tag equals the bar's index in the host, where the menu bar holds 0 and "Standard" holds
    // 1.
    EXPECT_EQ(popup->GetControl(0)->GetTag(), 1u);
    EXPECT_TRUE(popup->GetControl(0)->GetChecked());
    EXPECT_EQ(popup->GetControl(0)->GetFlags() & kFlagNoUpdate, kFlagNoUpdate);
    popup->InternalRelease();

    // The program must still end while the menu is open.
    ::PostQuitMessage(9);
    // The quit is already waiting when the menu opens, so its loop ends at once and no script is
    // needed to close it. As with TrackPopupBar, the quit must be there again afterwards with its
    // code, 9.
    f.host->ContextMenu(CPoint(150, 150));
    EXPECT_EQ(TrackedPopup(), nullptr);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 9u);
}

TEST(CXTPCommandBarsTest, CustomiseCommandAddsItsButton)
{
    FrameFixture f({.handlesCustomize = true});
    EXPECT_TRUE(f.host->IsCustomizeAvail());
    CXTPPopupBar* popup = f.host->GetToolbarsPopup();
    // One entry for "Standard" plus the customise button. The button starts a group, which sets it
    // apart from the toolbar entries above it.
    ASSERT_EQ(popup->GetControlCount(), 2);
    EXPECT_EQ(popup->GetControl(1)->GetID(), static_cast<int>(kXTPIdCustomize));
    EXPECT_TRUE(popup->GetControl(1)->GetBeginGroup());
    popup->InternalRelease();
}

TEST(CXTPCommandBarsTest, ToolbarListFollowsTheHostsBars)
{
    FrameFixture f;
    ASSERT_NE(f.toolBar, nullptr);
    // The two extra bars separate the rules: an invisible bar is still listed, only unchecked,
    // while a bar that cannot be closed is left out even though it is visible.
    CXTPToolBar* hidden = f.host->Add("Hidden", kBarTop);
    ASSERT_NE(hidden, nullptr);
    hidden->SetVisible(FALSE);
    CXTPToolBar* fixed = f.host->Add("Fixed", kBarTop);
    ASSERT_NE(fixed, nullptr);
    fixed->SetCloseable(FALSE);

    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(f.host);
    CXTPControl* placeholder = popup->GetControls()->Add(kControlButton, ID_TEST_TOOLBARS);
    // A plain button was asked for, yet the collection made a toolbar list for this id. The rest
    // of the test depends on that substitution.
    ASSERT_NE(dynamic_cast<CXTPControlToolbars*>(placeholder), nullptr);
    // The entries are created during layout, not when the placeholder is added. The placeholder
    // then hides itself but keeps its place at index 0, so the count is 1 + 2 = 3.
    placeholder->OnCalcDynamicSize(0);
    EXPECT_EQ(placeholder->GetHideFlags() & kHideGeneric, kHideGeneric);
    ASSERT_EQ(popup->GetControlCount(), 3) << "Standard and Hidden; Fixed is not closeable";
    struct Row {
        const char* caption;
        ULONG_PTR tag;
        BOOL checked;
    };
    const Row rows[] = {{"Standard", 1, TRUE}, {"Hidden", 2, FALSE}};
    for (int i = 0; i < 2; ++i) {
        // The offset of one skips the hidden placeholder.
        CXTPControl* entry = popup->GetControl(i + 1);
        EXPECT_EQ(entry->GetCaption(), CString(rows[i].caption));
        EXPECT_EQ(entry->GetTag(), rows[i].tag);
        EXPECT_EQ(entry->GetChecked(), rows[i].checked);
        EXPECT_EQ(entry->GetID(), ID_TEST_TOOLBARS);
        EXPECT_EQ(entry->GetParameter(), CString("CXTPControlToolbar"));
        EXPECT_TRUE(entry->IsTemporary());
    }
    // A second layout replaces the entries; executing one toggles its bar.
    placeholder->OnCalcDynamicSize(0);
    // Still 3. If the second layout added entries without removing the earlier temporary ones, the
    // count would be 5.
    EXPECT_EQ(popup->GetControlCount(), 3);
    // The entry is fetched again by index, because pointers taken before the second layout may
    // refer to entries that were replaced. Index 2 is "Hidden".
    popup->GetControl(2)->OnExecute();
    EXPECT_TRUE(hidden->IsVisible());
    popup->InternalRelease();
}

TEST(CXTPCommandBarsTest, RemovedMenuBarLeavesTheHost)
{
    FrameFixture f;
    f.host->RemoveToolBar(f.menuBar);
    // The host keeps the menu bar both in its list and as a separate pointer, and removal has to
    // clear both. The toolbar then moves from index 1 to index 0.
    EXPECT_EQ(f.host->GetMenuBar(), nullptr);
    EXPECT_EQ(f.host->GetCount(), 1);
    EXPECT_EQ(f.host->GetAt(0), f.toolBar);
    f.host->RemoveToolBar(f.toolBar);
    f.host->RemoveToolBar(f.toolBar);  // no longer listed: ignored
    EXPECT_EQ(f.host->GetCount(), 0);
}

TEST(CXTPCommandBarsTest, UsageHidingThroughTheHost)
{
    FrameFixture f({.toolbar = false});
    CXTPCommandBarsOptions* options = f.host->GetCommandBarsOptions();
    options->hiddenCommands.SetAt(ID_TEST_FORMAT_BOLD, TRUE);
    CXTPControl* format = f.menuBar->GetControl(2);  // "F&ormat": only Bold
    ASSERT_EQ(format->GetType(), kControlPopup);
    // The popup is hidden because the one command inside it is; the popup's own id was not put
    // into hiddenCommands.
    EXPECT_TRUE(f.host->IsControlHidden(format));
    options->autoHideUnusedPopups = FALSE;
    EXPECT_FALSE(f.host->IsControlHidden(format));
    // Switched back on before the command is marked as used, so that the next result can only come
    // from the usage record.
    options->autoHideUnusedPopups = TRUE;
    f.host->SetCommandUsed(ID_TEST_FORMAT_BOLD);
    EXPECT_FALSE(f.host->IsControlHidden(format));
    f.host->SetCommandUsed(ID_TEST_FILE_NEW);  // not hidden: nothing recorded
    BOOL value = FALSE;
    // The return value of Lookup is what counts: no entry may exist at all, which is stricter than
    // an entry that holds FALSE.
    EXPECT_FALSE(options->usedCommands.Lookup(ID_TEST_FILE_NEW, value));
}

// The wheel reaches the frame (where the focus is) while a toolbar combo's list is open.
TEST(CXTPCommandBarsTest, WheelOverTheOpenComboListScrollsIt)
{
    FrameFixture f;
    ASSERT_NE(f.toolBar, nullptr);
    auto* combo = static_cast<CXTPControlComboBox*>(
        f.toolBar->GetControls()->Add(kControlComboBox, 4200));
    // Thirty items are meant to overflow the drop-down. If they all fitted, the top index could
    // not move and the wheel would have no visible effect.
    for (int i = 0; i < 30; ++i) {
        char text[16];
        std::snprintf(text, sizeof(text), "Item %d", i);
        combo->AddString(text);
    }
    // The combo was added after the frame was laid out, so its rectangle is valid only after
    // another layout.
    f.frame->RecalcLayout();
    PumpPending();
    const CPoint onCombo = combo->GetRect().CenterPoint();
    ::PostMessageA(f.toolBar->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON,
                   MAKELPARAM(onCombo.x, onCombo.y));
    ::PostMessageA(f.toolBar->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(onCombo.x, onCombo.y));
    CXTPControlComboBoxList* list = combo->GetList();
    // The click was only posted, so the list opens some time while messages are pumped. Both
    // conditions are awaited, since the wheel is aimed at the visible window of a list that is
    // tracking.
    ASSERT_TRUE(PumpUntil([&] { return list->IsTrackingMode() && list->IsWindowVisible(); }));
    ASSERT_EQ(list->SendMessage(LB_GETTOPINDEX), 0);

    CRect listRect;
    list->GetWindowRect(&listRect);
    // This point stays in screen coordinates, as WM_MOUSEWHEEL expects, while the click above used
    // the toolbar's client coordinates.
    const CPoint over = listRect.CenterPoint();
    // The distance travels in the high word of wParam as a signed 16-bit value. A notch down is
    // -120, which the casts turn into 0xFF88; the receiver reads it back as a short.
    const auto wheel = [&](int delta) {
        ::PostMessageA(f.frame->GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)delta),
                       MAKELPARAM(over.x, over.y));
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            FwDispatchStep(&msg);  // the frame's pre-translation, as the program's loop runs it
    };
    wheel(-WHEEL_DELTA);
    const LRESULT scrolled = list->SendMessage(LB_GETTOPINDEX);
    EXPECT_GT(scrolled, 0) << "a notch down scrolls the list";
    wheel(WHEEL_DELTA);
    EXPECT_LT(list->SendMessage(LB_GETTOPINDEX), scrolled) << "and a notch up back";
    EXPECT_TRUE(list->IsTrackingMode()) << "the list stays open";
    // Scrolling must not count as choosing an item, so no command may have reached the frame.
    EXPECT_TRUE(f.frame->Of(WM_COMMAND).empty());
}

TEST(CXTPCommandBarsTest, CollectionsOutsideABarAskTheHostsFrame)
{
    FrameFixture f({.toolbar = false});
    TestMenu menu;
    menu.Item("&Alpha", 701);
    struct Row {
        const char* name;
        bool withHost;
        size_t asked;
    };
    for (const Row& row : {Row{"kept by the host", true, 1}, Row{"on its own", false, 0}}) {
        SCOPED_TRACE(row.name);
        // One frame serves both rows, so messages recorded earlier, including those from building
        // the menu bar, have to be dropped before counting.
        f.frame->received.clear();
        auto* controls = new CXTPControls;
        if (row.withHost)
            controls->SetCommandBars(f.host);
        CMenu wrapper;
        wrapper.Attach(menu.Handle());
        ASSERT_NE(controls->AddMenuItem(&wrapper, 0), nullptr);
        // The second row attaches the same menu handle again, so the wrapper must let go of it
        // before its destructor runs.
        wrapper.Detach();
        EXPECT_EQ(f.frame->Of(UWM_CONTROL_CREATING).size(), row.asked);
        controls->InternalRelease();
    }
}

// After loading, a hosted window is looked up by id in the frame, then in every bar of the host.
TEST(CXTPCommandBarsTest, LoadedCustomControlFindsItsWindowInTheHostsBars)
{
    struct Row {
        const char* name;
        bool inFrame, inMenuBar, inToolBar;
        // Also the index into made[]. Slot 0 is left null, so the "nowhere" row expects a null
        // window without a special case.
        int expected;  // 0 none, 1 frame's, 2 menu bar's, 3 toolbar's
    };
    const Row rows[] = {
        {"in the toolbar", false, false, true, 3},
        {"first bar in the list wins", false, true, true, 2},
        {"the frame before the bars", true, true, true, 1},
        {"nowhere", false, false, false, 0},
    };
    constexpr int kHostedId = 4321;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new frame for each row, so that a window made for one row cannot be found in the next.
        FrameFixture f;
        ASSERT_NE(f.toolBar, nullptr);
        HWND made[4] = {};
        const std::pair<bool, CWnd*> parents[] = {
            {row.inFrame, f.frame}, {row.inMenuBar, f.menuBar}, {row.inToolBar, f.toolBar}};
        // The windows of a row all carry the same id, so where several exist only the order of the
        // search decides which one is found.
        for (int i = 0; i < 3; ++i)
            if (parents[i].first)
                made[i + 1] = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10,
                                                parents[i].second->GetSafeHwnd(),
                                                (HMENU)(INT_PTR)kHostedId, nullptr, nullptr);
        CXTPControlCustom saved;
        saved.SetControlId(kHostedId);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            CXTPPropExchangeArchive px(ar);
            // The loading side below sets the same schema. The two must match, or the fields would
            // be read in a different layout from the one written.
            px.m_schema = 8;
            saved.DoPropExchange(&px);
            ar.Close();
        }
        // Writing left the position at the end of the file; without the rewind, loading would find
        // no data.
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        CXTPPropExchangeArchive px(ar);
        px.m_loading = TRUE;
        px.m_schema = 8;
        // A collection the host keeps outside its bars, as loading makes them.
        auto* controls = new CXTPControls;
        controls->SetCommandBars(f.host);
        // Added as 4600, an id that no window here has. The window can be found only through 4321,
        // which comes out of the archive.
        auto* loaded = static_cast<CXTPControlCustom*>(controls->Add(kControlCustom, 4600));
        loaded->DoPropExchange(&px);
        EXPECT_EQ(loaded->GetControlWindow(), made[row.expected]);
        controls->InternalRelease();
    }
}

// The list rows of the customisation lists take the host's icon size and its direction.
TEST(CXTPCommandBarsTest, ListRowsFollowTheHostsIconSizeAndDirection)
{
    FrameFixture f({.toolbar = false});
    f.host->GetCommandBarsOptions()->iconsSize = CSize(32, 32);
    CXTPOfficeTheme flat;
    const int text = flat.GetControlHeight();
    CXTPControlButton open;
    open.SetCaption("&1 Open");
    DibSurface measure(10, 10);
    const CRect row(0, 0, 200, 40);
    // The host's icon gives 32 + 4 = 36 wide and 32 + 6 = 38 high; without a host the minimums are
    // 20 and 22, matching a 16-pixel icon. The text can raise either value: with a text height of
    // 20 the results would be 36 by 38 and 24 by 22.
    EXPECT_EQ(flat.DrawListBoxControl(&measure.dc, &open, row, FALSE, FALSE, f.host),
              CSize(std::max(text + 4, 36), std::max(text, 38)));
    EXPECT_EQ(flat.DrawListBoxControl(&measure.dc, &open, row, FALSE, FALSE, nullptr),
              CSize(std::max(text + 4, 20), std::max(text, 22)));

    const auto draw = [&](const char* caption, bool rtl) {
        // The direction is set on the frame, not on the control or the surface, so a difference in
        // the pixels shows that the row asked its host.
        f.frame->ModifyStyleEx(rtl ? 0 : WS_EX_LAYOUTRTL, rtl ? WS_EX_LAYOUTRTL : 0);
        CXTPControlButton control;
        control.SetCaption(caption);
        // Each drawing gets its own surface, so nothing from an earlier one can affect the
        // comparison.
        auto surface = std::make_unique<DibSurface>(row.Width(), row.Height());
        flat.DrawListBoxControl(&surface->dc, &control, row, FALSE, TRUE, f.host);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < row.Height(); ++y)
            for (int x = 0; x < row.Width(); ++x)
                pixels.push_back(surface->Pixel(x, y));
        return pixels;
    };
    const auto mirrored = draw("&1 Open", true);
    EXPECT_EQ(mirrored, draw("Open 1", false)) << "the number moves behind the name";
    // Guards the check above: if direction had no effect, or nothing were drawn, the two images
    // would be equal here.
    EXPECT_NE(mirrored, draw("&1 Open", false));
    f.frame->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
}

// A control's execute notification reaches the frame's command routing first.
TEST(CXTPCommandBarsTest, ExecuteNotificationGoesThroughTheFramesCommandRouting)
{
    struct Row {
        const char* name;
        bool taken;
        size_t commands;
    };
    for (const Row& row : {Row{"taken by a handler", true, 0}, Row{"no handler", false, 1}}) {
        SCOPED_TRACE(row.name);
        FrameFixture f;
        ASSERT_NE(f.toolBar, nullptr);
        CXTPControl* undo = f.toolBar->GetControl(0);
        ASSERT_EQ(undo->GetID(), ID_TEST_EDIT_UNDO);
        // Setting 0 makes the frame take no notification, so the second row follows the path of an
        // unhandled command.
        f.frame->takesExecuteOf = row.taken ? ID_TEST_EDIT_UNDO : 0;
        undo->OnExecute();
        // The notification arrives exactly once in both rows. Only the command depends on the
        // answer: a handler that takes the notification stops WM_COMMAND from being sent.
        EXPECT_EQ(f.frame->executeNotifications, std::vector<UINT>{ID_TEST_EDIT_UNDO});
        EXPECT_EQ(f.frame->Of(WM_COMMAND).size(), row.commands);
    }
}

// A control kept in a collection of the host, outside any bar, draws with the host's managers.
TEST(CXTPCommandBarsTest, ParentlessControlsUseTheirHostsManagers)
{
    FrameFixture f({.toolbar = false});
    // The host gets managers of its own, different from the shared ones. Otherwise both rows would
    // compare equal pointers and could not show which source a control used.
    f.host->SetPaintManager(CXTPPaintManager::CreateTheme(xtpThemeOfficeXP));
    f.host->SetImageManager(new CXTPImageManager);
    auto* controls = new CXTPControls;
    controls->SetCommandBars(f.host);
    CXTPControl* kept = controls->Add(kControlButton, 4001);
    // This control has neither a parent bar nor a collection, so there is no path to a host and it
    // must fall back to the shared managers.
    CXTPControl lone;
    struct Row {
        const char* name;
        CXTPControl* control;
        CXTPPaintManager* paint;
        CXTPImageManager* images;
    };
    const Row rows[] = {
        {"kept by the host", kept, f.host->GetPaintManager(), f.host->GetImageManager()},
        {"in no collection", &lone, CXTPPaintManager::Instance(), XTPImageManager()},
    };
    // Checks that the two paint managers really differ before the rows rely on it.
    ASSERT_NE(f.host->GetPaintManager(), CXTPPaintManager::Instance());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.control->GetPaintManager(), row.paint);
        EXPECT_EQ(row.control->GetImageManager(), row.images);
    }
    // The kept control belongs to the collection and goes with it, so it is not released
    // separately.
    controls->InternalRelease();
}
