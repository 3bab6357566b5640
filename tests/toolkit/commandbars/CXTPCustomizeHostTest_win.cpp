// Bars reach their host's customisation state: the drag control and drag source every bar of
// the host shares, the options that hide rarely used commands behind a popup's expand button
// until it is clicked, Alt+drag customising and the right button in customise mode.
#include "tests/toolkit/commandbars/CommandFrameTestSupport.h"

#include "toolkit/commandbars/CXTPCustomizeDragSource.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/XTPCustomizeInternal.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr UINT kHostTestOpen = 1000;
constexpr UINT kHostTestRare = 1001;
constexpr UINT kHostTestSave = 1002;

// Open, Rare, Save: Rare is the one the options may hide.
CXTPPopupBar* MakeHostTestPopup(CXTPCommandBars* host)
{
    // The caller owns the reference and must release it. The host may be null. Tests address the
    // rows by index, and Rare is row 1.
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(host);
    const UINT ids[] = {kHostTestOpen, kHostTestRare, kHostTestSave};
    const char* captions[] = {"Open", "Rare", "Save"};
    for (int i = 0; i < 3; ++i)
        popup->GetControls()->Add(kControlButton, ids[i])->SetCaption(captions[i]);
    return popup;
}

// The expand button is an ordinary entry among the popup's controls, so it is found by its id.
// Null means that the popup has none; one that is found may still be hidden, so callers check its
// visibility as well.
CXTPControl* HostTestExpandButton(CXTPPopupBar* popup)
{
    for (int i = 0; i < popup->GetControlCount(); ++i)
        if (popup->GetControl(i)->GetID() == CXTPPopupBar::kIdExpandButton)
            return popup->GetControl(i);
    return nullptr;
}

}  // namespace

TEST(CXTPCustomizeHostTest, DragStateIsSharedThroughTheHost)
{
    FrameFixture f;
    ASSERT_NE(f.toolBar, nullptr);
    CXTPControl* control = f.toolBar->GetControl(0);
    // Set through the toolbar, then read from the host and through the menu bar, to show that the
    // bar itself does not keep the value.
    XTPSetDragControl(f.toolBar, control);
    EXPECT_EQ(f.host->GetDragControl(), control);
    EXPECT_EQ(XTPGetDragControl(f.menuBar), control) << "one drag control for all bars";
    ASSERT_NE(f.host->GetDragSource(), nullptr);
    EXPECT_EQ(XTPGetDragSource(f.toolBar), f.host->GetDragSource());

    // A popup of the host reaches it too; a popup without host has nothing and changes nothing.
    CXTPPopupBar* hosted = MakeHostTestPopup(f.host);
    CXTPPopupBar* lone = MakeHostTestPopup(nullptr);
    EXPECT_EQ(XTPGetDragControl(hosted), control);
    EXPECT_EQ(XTPGetDragSource(hosted), f.host->GetDragSource());
    EXPECT_EQ(XTPGetDragControl(lone), nullptr);
    EXPECT_EQ(XTPGetDragSource(lone), nullptr);
    // Without a host there is nowhere to store the control: the call does nothing, and the host's
    // own drag control stays.
    XTPSetDragControl(lone, lone->GetControl(0));
    EXPECT_EQ(f.host->GetDragControl(), control);

    // Null clears the shared state for the whole host, even when it is set through a popup.
    XTPSetDragControl(hosted, nullptr);
    EXPECT_EQ(f.host->GetDragControl(), nullptr);
    hosted->InternalRelease();
    lone->InternalRelease();
}

TEST(CXTPCustomizeHostTest, HostOptionsDecideWhichRowsHide)
{
    FrameFixture f({.toolbar = false});
    CXTPCommandBarsOptions* options = f.host->GetCommandBarsOptions();
    // The inputs are the full menu option and whether the command was used; the outcomes are
    // whether Rare shows and whether the expand button does.
    struct Row {
        const char* name;
        BOOL alwaysFull;
        bool used;
        bool rareVisible;
        bool buttonShown;
    };
    const Row rows[] = {
        {"full menus show everything", TRUE, false, true, false},
        {"rare command hides behind the button", FALSE, false, false, true},
        {"a used command shows again", FALSE, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The options belong to the one host that all rows share, so both lists are emptied before
        // each row; otherwise a command marked as used would stay so.
        options->hiddenCommands.RemoveAll();
        options->usedCommands.RemoveAll();
        options->hiddenCommands.SetAt(kHostTestRare, TRUE);
        if (row.used)
            f.host->SetCommandUsed(kHostTestRare);
        options->alwaysShowFullMenus = row.alwaysFull;
        options->showFullAfterDelay = FALSE;
        // A new popup for each row, so that no expanded state is carried over from the row before.
        CXTPPopupBar* popup = MakeHostTestPopup(f.host);
        const XTPExpandOptions seen = XTPGetExpandOptions(popup);
        EXPECT_TRUE(seen.hasHost);
        EXPECT_EQ(seen.alwaysShowFullMenus, row.alwaysFull != FALSE);
        EXPECT_FALSE(seen.showFullAfterDelay);
        // This asks only whether the command counts as rare and ignores the full menu option. In
        // the first row it is true although Rare stays visible, because the option is applied
        // later, by UpdateExpandingState.
        EXPECT_EQ(XTPIsControlHidden(popup, popup->GetControl(1)), !row.used);
        popup->UpdateExpandingState();
        EXPECT_TRUE(popup->GetControl(0)->IsVisible());
        EXPECT_EQ(popup->GetControl(1)->IsVisible() != FALSE, row.rareVisible);
        EXPECT_TRUE(popup->GetControl(2)->IsVisible());
        EXPECT_EQ(popup->IsExpandButtonShown() != FALSE, row.buttonShown);
        CXTPControl* button = HostTestExpandButton(popup);
        // A popup that needs no expand button may lack the control altogether, so null counts as
        // not shown.
        EXPECT_EQ(button && button->IsVisible(), row.buttonShown);
        popup->InternalRelease();
    }

    // Without a host the same options mean nothing.
    CXTPPopupBar* lone = MakeHostTestPopup(nullptr);
    EXPECT_FALSE(XTPGetExpandOptions(lone).hasHost);
    // Rare is still in the host's hidden list from the last row, but a popup without a host does
    // not consult it.
    EXPECT_FALSE(XTPIsControlHidden(lone, lone->GetControl(1)));
    lone->UpdateExpandingState();
    EXPECT_TRUE(lone->GetControl(1)->IsVisible());
    lone->InternalRelease();
}

TEST(CXTPCustomizeHostTest, ClickOnTheExpandButtonShowsTheRareRows)
{
    FrameFixture f({.toolbar = false});
    CXTPCommandBarsOptions* options = f.host->GetCommandBarsOptions();
    options->hiddenCommands.SetAt(kHostTestRare, TRUE);
    options->alwaysShowFullMenus = FALSE;
    options->showFullAfterDelay = FALSE;
    // Without animation the popup's window rectangle can be read as soon as it is open.
    options->animation = CXTPPopupBar::kAnimateNone;
    CXTPPopupBar* popup = MakeHostTestPopup(f.host);
    popup->SetOwner(f.frame);
    popup->SetPopupOrigin(CPoint(100, 100));
    // An empty rectangle at the origin: there is no owner button that the popup would have to keep
    // clear of.
    popup->SetExcludeRect(CRect(100, 100, 100, 100));
    ASSERT_TRUE(popup->Popup(nullptr));
    PumpPending();
    CRect before;
    popup->GetWindowRect(&before);
    CXTPControl* open = popup->GetControl(0);
    CXTPControl* rare = popup->GetControl(1);
    CXTPControl* save = popup->GetControl(2);
    EXPECT_FALSE(rare->IsVisible());
    EXPECT_EQ(save->GetRect().top, open->GetRect().bottom) << "Save follows Open directly";
    CXTPControl* button = HostTestExpandButton(popup);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsVisible());

    // Taken while the button is visible, since the click hides it.
    const CPoint at = button->GetRect().CenterPoint();
    popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    PumpPending();

    EXPECT_TRUE(popup->IsExpanded());
    EXPECT_TRUE(popup->IsTrackingMode()) << "expanding keeps the popup open";
    EXPECT_TRUE(rare->IsVisible());
    EXPECT_FALSE(button->IsVisible());
    // Rare takes its place between the two others: its top meets the bottom of Open, and Save
    // starts where Rare ends.
    EXPECT_EQ(rare->GetRect().top, open->GetRect().bottom);
    EXPECT_EQ(save->GetRect().top, rare->GetRect().bottom);
    CRect after;
    popup->GetWindowRect(&after);
    // The button's row goes and Rare's row comes, so the new height is compared with the old one
    // less the button.
    EXPECT_GT(after.Height(), before.Height() - button->GetRect().Height());
    EXPECT_TRUE(f.frame->Of(WM_COMMAND).empty()) << "the button runs no command";
    // The popup is still open after expanding, so tracking is ended before the last use of it is
    // released.
    popup->SetTrackingMode(kTrackingOff);
    popup->InternalRelease();
}

TEST(CXTPCustomizeHostTest, PickingARareCommandShowsItAndItsMenuFromNowOn)
{
    FrameFixture f({.toolbar = false});
    CXTPCommandBarsOptions* options = f.host->GetCommandBarsOptions();
    // Given to a menu title below, so that the title itself is a rarely used command and its own
    // promotion can be seen.
    constexpr UINT kRareMenu = 1003;
    options->hiddenCommands.SetAt(kHostTestRare, TRUE);
    options->hiddenCommands.SetAt(kRareMenu, TRUE);
    options->alwaysShowFullMenus = FALSE;
    options->showFullAfterDelay = FALSE;
    options->animation = CXTPPopupBar::kAnimateNone;
    // The cast confirms that the second entry of the menu bar really is a popup control before its
    // id is changed.
    auto* owner = dynamic_cast<CXTPControlPopup*>(f.menuBar->GetControl(1));
    ASSERT_NE(owner, nullptr);
    owner->SetID(kRareMenu);
    // The frame has no handlers that would enable the rows of the menu bar's popups.
    f.menuBar->SetNoCommandUpdates(TRUE);
    CXTPPopupBar* popup = MakeHostTestPopup(f.host);
    popup->SetOwner(f.frame);
    popup->SetPopupOrigin(CPoint(100, 100));
    popup->SetExcludeRect(CRect(100, 100, 100, 100));
    // Opening with an owner links the popup to the title. That link is how picking a row can mark
    // the title's command as used too.
    ASSERT_TRUE(popup->Popup(owner));
    PumpPending();
    // The position is worked out at each click, because expanding the popup moves the rows.
    const auto click = [&](CXTPControl* control) {
        const CPoint at = control->GetRect().CenterPoint();
        popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        PumpPending();
    };
    CXTPControl* button = HostTestExpandButton(popup);
    ASSERT_NE(button, nullptr);
    click(button);
    CXTPControl* rare = popup->GetControl(1);
    ASSERT_TRUE(rare->IsVisible());
    click(rare);

    // One command exactly: the click on the expand button adds none, and the click on Rare adds
    // its own.
    EXPECT_EQ(f.frame->Of(WM_COMMAND), std::vector<WPARAM>{kHostTestRare});
    // Lookup needs somewhere to put the value, but what counts here is that the key is present.
    BOOL value = FALSE;
    EXPECT_TRUE(options->usedCommands.Lookup(kHostTestRare, value));
    EXPECT_TRUE(options->usedCommands.Lookup(kRareMenu, value)) << "the menu it came from";
    EXPECT_FALSE(f.host->IsControlHidden(popup->GetControl(1)));
    EXPECT_FALSE(popup->IsTrackingMode()) << "the command closed the popup";
    // The command has already ended tracking, and the test's own reference kept the object
    // readable until here.
    popup->InternalRelease();
}

namespace {

// A frame whose Edit menu hides Cut as rarely used.
struct RareCutFrame {
    // The members are initialised before this body runs, so the frame already exists when its
    // options are set. The title is null if the second menu entry is no popup control; tests check
    // it where they depend on it.
    RareCutFrame()
    {
        CXTPCommandBarsOptions* options = f.host->GetCommandBarsOptions();
        options->hiddenCommands.SetAt(ID_TEST_EDIT_CUT, TRUE);
        options->alwaysShowFullMenus = FALSE;
        options->showFullAfterDelay = FALSE;
        options->animation = CXTPPopupBar::kAnimateNone;
        title = dynamic_cast<CXTPControlPopup*>(f.menuBar->GetControl(1));
    }
    // Needs a title that is not null. The result is null when the title has no popup bar.
    CXTPPopupBar* Popup() const { return dynamic_cast<CXTPPopupBar*>(title->GetCommandBar()); }
    void Send(UINT msg)
    {
        // The message goes to the menu bar at the middle of the title. A release carries no button
        // flag, since the button is up by then. Pending messages are handled before returning, so
        // the effect can be checked at once.
        const CPoint at = title->GetRect().CenterPoint();
        f.menuBar->SendMessage(msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(at.x, at.y));
        PumpPending();
    }
    FrameFixture f{{.toolbar = false}};
    CXTPControlPopup* title = nullptr;
};

}  // namespace

TEST(CXTPCustomizeHostTest, DoubleClickOnAMenuTitleShowsTheRareRows)
{
    struct Row {
        const char* name;
        bool firstClick;  // the double click's first press opened the menu already
    };
    // Windows sends a double click as press, release, double click, release. The first row plays
    // all four, the second just the last two. A new frame for each row starts with the menu
    // closed.
    for (const Row& row : {Row{"after a click", true}, Row{"on its own", false}}) {
        SCOPED_TRACE(row.name);
        RareCutFrame r;
        ASSERT_NE(r.title, nullptr);
        ASSERT_NE(r.Popup(), nullptr);
        if (row.firstClick) {
            r.Send(WM_LBUTTONDOWN);
            r.Send(WM_LBUTTONUP);
            ASSERT_TRUE(r.Popup()->IsTrackingMode());
            ASSERT_TRUE(r.Popup()->IsExpandButtonShown());
            EXPECT_FALSE(r.Popup()->IsExpanded());
        }
        // After a first click the menu is already open, and this message must expand it and not
        // close it as a second press on the title.
        r.Send(WM_LBUTTONDBLCLK);
        r.Send(WM_LBUTTONUP);
        EXPECT_TRUE(r.Popup()->IsTrackingMode());
        EXPECT_TRUE(r.Popup()->IsExpanded());
        EXPECT_TRUE(r.f.frame->Of(WM_COMMAND).empty());
    }
}

TEST(CXTPCustomizeHostTest, ExpandPopupOnlyForAnOpenPlainPopup)
{
    struct Row {
        const char* name;
        bool open;
        XTPControlType type;
        bool expands;
    };
    const Row rows[] = {
        {"open menu", true, kControlPopup, true},
        {"closed menu", false, kControlPopup, false},
        {"open button popup", true, kControlButtonPopup, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RareCutFrame r;
        // The button popup opens like the menu and has an expand button too; its type alone makes
        // ExpandPopup leave it as it is.
        r.title->SetType(row.type);
        if (row.open) {
            // Index 1 is the title that RareCutFrame keeps, so this opens the popup checked below.
            r.f.menuBar->SetPopuped(1);
            PumpPending();
            ASSERT_TRUE(r.Popup()->IsExpandButtonShown());
        }
        r.title->ExpandPopup();
        EXPECT_EQ(r.Popup()->IsExpanded() != FALSE, row.expands);
    }
}

TEST(CXTPCustomizeHostTest, ClickInCustomiseModeMakesTheTitleTheDragControlFirst)
{
    RareCutFrame r;
    r.f.host->SetCustomizeMode(TRUE);
    // Nothing is chosen by entering the mode, so the control found later must come from the click.
    ASSERT_EQ(r.f.host->GetDragControl(), nullptr);
    // The button is already up: the drag that follows the click ends at once.
    const CPoint at = r.title->GetRect().CenterPoint();
    ::PostMessageA(r.f.menuBar->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // The click starts a drag loop, and the release posted above is already waiting to end it.
    // Without that message the call would wait for input that does not come.
    r.title->OnClick(FALSE, at);
    // The frame noted which drag control was set when the popup opened, so this checks the order
    // of the steps and not just the final state.
    EXPECT_EQ(r.f.frame->dragControlAtPopup, r.title) << "chosen before its menu opened";
    EXPECT_EQ(r.f.host->GetDragControl(), r.title);
    r.f.host->SetCustomizeMode(FALSE);
}

TEST(CXTPCustomizeHostTest, ATallPopupKeepsItsExpandButtonWhileScrolling)
{
    FrameFixture f({.toolbar = false});
    CXTPCommandBarsOptions* options = f.host->GetCommandBarsOptions();
    options->hiddenCommands.SetAt(kHostTestRare, TRUE);
    options->alwaysShowFullMenus = FALSE;
    options->showFullAfterDelay = FALSE;
    options->animation = CXTPPopupBar::kAnimateNone;
    CXTPPopupBar* popup = MakeHostTestPopup(f.host);
    // Eighty rows on top of the three make the popup taller than the screen allows, which forces
    // it to scroll; the assertion below confirms it.
    for (int i = 0; i < 80; ++i)
        popup->GetControls()->Add(kControlButton, 2000 + i)->SetCaption("Item");
    popup->SetOwner(f.frame);
    popup->SetPopupOrigin(CPoint(100, 10));
    popup->SetExcludeRect(CRect(100, 10, 100, 10));
    ASSERT_TRUE(popup->Popup(nullptr));
    PumpPending();
    ASSERT_TRUE(popup->IsScrolling());
    CXTPControl* button = HostTestExpandButton(popup);
    ASSERT_NE(button, nullptr);
    CRect client;
    popup->GetClientRect(&client);
    const CRect down = popup->GetScrollDownArea();
    ASSERT_FALSE(down.IsRectEmpty());
    // The place before any scrolling. The loop compares the button with it on every pass, so the
    // rows may move but the button may not.
    const CRect placed = button->GetRect();
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(button->IsVisible());
        EXPECT_EQ(button->GetRect(), placed);
        EXPECT_GE(placed.top, down.bottom) << "below the scroll arrow";
        EXPECT_LE(placed.bottom, client.bottom);
        // The scroll timer's message is sent by hand, so the test does not have to wait for the
        // timer. After three of them the first visible row is no longer 0.
        popup->SendMessage(WM_TIMER, 5001, 0);  // one item further down
    }
    EXPECT_GT(popup->GetFirstVisible(), 0);
    popup->SetTrackingMode(kTrackingOff);
    popup->InternalRelease();
}

TEST(CXTPCustomizeHostTest, AMenuLeftOpenShowsItsRareRowsAfterTheDelay)
{
    struct Row {
        const char* name;
        BOOL afterDelay;
        bool expands;
    };
    for (const Row& row : {Row{"option on", TRUE, true}, Row{"option off", FALSE, false}}) {
        SCOPED_TRACE(row.name);
        RareCutFrame r;
        // Overrides what RareCutFrame has set, and must do so before the menu opens and its wait
        // begins.
        r.f.host->GetCommandBarsOptions()->showFullAfterDelay = row.afterDelay;
        r.f.menuBar->SetPopuped(1);
        ASSERT_TRUE(r.Popup()->IsExpandButtonShown());
        const DWORD start = ::GetTickCount();
        // The wait ends as soon as the popup expands. With the option off it runs the full 1500
        // milliseconds, long enough to pass the delay and show that nothing happens.
        EXPECT_EQ(PumpUntil([&] { return r.Popup()->IsExpanded() != FALSE; }, 1500), row.expands);
        // At least 700 milliseconds must have passed. The difference of the two unsigned tick
        // counts stays right even if the counter wraps in between.
        if (row.expands)
            EXPECT_GE(::GetTickCount() - start, 700u) << "not before the delay";
        // The menu is still open in both rows; tracking is ended before the frame goes away at the
        // end of the pass.
        XTPMouseManager()->SendTrackLost();
    }
}

namespace {

// Holds a key down in the thread's keyboard state for the test's life.
class HeldKey {
public:
    // With held false the key is forced up, so a test does not depend on what the keyboard was
    // doing. The high bit, 0x80, is what marks a key as down in this table.
    HeldKey(int key, bool held) : m_key(key)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        m_saved = keys[key];
        keys[key] = held ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    ~HeldKey()
    {
        // The table is read again and just this one key put back, so changes to other keys in the
        // meantime are kept.
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[m_key] = m_saved;
        ::SetKeyboardState(keys);
    }
    // A copy would restore the saved state a second time, possibly while the first object is still
    // meant to hold the key.
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

private:
    int m_key;
    BYTE m_saved = 0;
};

// The bar's own controls, its expand button left out.
std::vector<UINT> BarIds(CXTPCommandBar* bar)
{
    // In the order of the bar, so that comparing with a list checks positions as well as contents.
    std::vector<UINT> ids;
    for (int i = 0; i < bar->GetControlCount(); ++i)
        if (bar->GetControl(i)->GetID() != XTP_ID_TOOLBAR_EXPAND)
            ids.push_back(bar->GetControl(i)->GetID());
    return ids;
}

// Converts by way of the screen, which works for two windows whatever their parents. The point is
// taken by value, so the caller's stays as it was, and the result is packed for a mouse message.
LPARAM PointIn(CWnd* to, CWnd* from, CPoint point)
{
    from->ClientToScreen(&point);
    to->ScreenToClient(&point);
    return MAKELPARAM(point.x, point.y);
}

}  // namespace

// Alt held while pressing a toolbar button drags it as customising does: dropped on another bar
// it moves there. Without the site's customise command, the option, or Alt, it is a click.
TEST(CXTPCustomizeHostTest, AltDragMovesAButtonToAnotherBar)
{
    // Site, option and key must all be in place for a move; each of the last three rows takes one
    // of them away.
    struct Case {
        const char* what;
        bool siteCustomizes;
        BOOL option;
        bool alt;
        bool moves;
    } cases[] = {
        {"Alt-drag", true, TRUE, true, true},
        {"no Alt", true, TRUE, false, false},
        {"option off", true, FALSE, true, false},
        {"site without customising", false, TRUE, true, false},
    };
    const std::vector<UINT> standard = {ID_TEST_EDIT_UNDO, ID_TEST_EDIT_CUT, ID_TEST_EDIT_COPY,
                                        ID_TEST_EDIT_PASTE, ID_TEST_EDIT_DELETE};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The successful row changes both bars, so each row gets a frame of its own.
        FrameFixture f({.handlesCustomize = c.siteCustomizes});
        ASSERT_NE(f.toolBar, nullptr);
        CXTPToolBar* lower = f.host->Add("Lower", kBarBottom);
        ASSERT_NE(lower, nullptr);
        lower->GetControls()->Add(kControlButton, ID_TEST_FILE_NEW);
        lower->GetControls()->Add(kControlButton, ID_TEST_FILE_OPEN);
        // The added bar must be laid out before its button's rectangle is read for the drop point.
        f.frame->RecalcLayout();
        PumpPending();
        ASSERT_EQ(BarIds(f.toolBar), standard);
        f.host->GetCommandBarsOptions()->altDragCustomization = c.option;

        const CPoint press = f.toolBar->GetControls()->FindControl(ID_TEST_EDIT_CUT)
                                 ->GetRect()
                                 .CenterPoint();
        const CRect open = lower->GetControl(1)->GetRect();
        // Two pixels into the Open button, so the drop falls between New and Open. The point is
        // converted to the frame's coordinates because the drag messages go to the frame.
        const LPARAM drop = PointIn(f.frame, lower, CPoint(open.left + 2, open.CenterPoint().y));
        // Lives to the end of the pass, so Alt is still down when the posted press is handled, and
        // it is restored before the next row.
        HeldKey alt(VK_MENU, c.alt);
        // Just the press goes to the toolbar. It starts the drag loop, which then finds the move
        // and the release already queued for the frame; sending the press instead would leave the
        // loop without them.
        f.toolBar->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        f.frame->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, drop);
        f.frame->PostMessage(WM_LBUTTONUP, 0, drop);
        PumpPending();

        if (c.moves) {
            EXPECT_EQ(BarIds(lower),
                      (std::vector<UINT>{ID_TEST_FILE_NEW, ID_TEST_EDIT_CUT, ID_TEST_FILE_OPEN}));
            EXPECT_EQ(BarIds(f.toolBar),
                      (std::vector<UINT>{ID_TEST_EDIT_UNDO, ID_TEST_EDIT_COPY, ID_TEST_EDIT_PASTE,
                                         ID_TEST_EDIT_DELETE}));
            EXPECT_TRUE(f.host->GetCommandBarsOptions()->customized);
        } else {
            EXPECT_EQ(BarIds(lower), (std::vector<UINT>{ID_TEST_FILE_NEW, ID_TEST_FILE_OPEN}));
            EXPECT_EQ(BarIds(f.toolBar), standard);
        }
        // These checks hold for the clicks as well as the drag: no mode, drag control or mouse
        // capture may be left behind.
        EXPECT_FALSE(f.host->IsCustomizeMode()) << "quick customising ends with the drag";
        EXPECT_FALSE(f.host->IsQuickCustomizeMode());
        EXPECT_EQ(f.host->GetDragControl(), nullptr);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

namespace {

constexpr UINT kContextProbe = WM_APP + 31;
constexpr UINT kContextReset = 5001;
constexpr UINT kContextDelete = 5002;

// A customisation window with a context popup for the drag control; it records the commands
// the popup sends it and runs a probe from inside the popup's loop.
class ContextMenuSite : public CommandSite, public IXTPCustomizeContextMenu {
public:
    // The popup has no host, so its commands can reach this window only because the bar that opens
    // it directs them here. Both ids are listed as handled by the site.
    ContextMenuSite() : CommandSite(false)
    {
        popup = CXTPPopupBar::CreatePopupBar(nullptr);
        popup->GetControls()->Add(kControlButton, kContextReset)->SetCaption("Reset");
        popup->GetControls()->Add(kControlButton, kContextDelete)->SetCaption("Delete");
        handled = {kContextReset, kContextDelete};
    }
    // Balances the reference from CreatePopupBar. The popup handed out by GetControlContextPopup
    // stays owned by this object.
    ~ContextMenuSite() override { popup->InternalRelease(); }
    CXTPCommandBar* GetControlContextPopup() override { return popup; }

    CXTPPopupBar* popup = nullptr;
    std::function<void()> probe;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == kContextProbe) {
            // Calling an empty std::function throws, so a probe message that arrives before a
            // probe is set is ignored.
            if (probe)
                probe();
            return 0;
        }
        return CommandSite::WindowProc(msg, wParam, lParam);
    }
};

}  // namespace

// In customise mode a right click marks the control under it and opens the customisation
// window's context popup there: leftwards under a right-to-left site, its commands going to
// the customisation window.
TEST(CXTPCustomizeHostTest, RightClickInCustomiseModeOpensTheWindowsContextPopup)
{
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right-to-left site" : "left-to-right site");
        FrameFixture f({.handlesCustomize = true});
        ASSERT_NE(f.toolBar, nullptr);
        ContextMenuSite window;
        f.host->SetCustomizeMode(TRUE);
        f.host->SetCustomizeWindow(&window);
        // The style is put on the frame, not on the toolbar or the popup: the direction is taken
        // from the site.
        if (rtl)
            f.frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        CXTPControl* copy = f.toolBar->GetControls()->FindControl(ID_TEST_EDIT_COPY);
        const CPoint at = copy->GetRect().CenterPoint();
        // The click is posted in the toolbar's coordinates, but the popup's rectangle is read in
        // screen coordinates, so this copy is converted for the comparison.
        CPoint screen = at;
        f.toolBar->ClientToScreen(&screen);

        bool tracking = false;
        CRect shown;
        CWnd* owner = nullptr;
        // Runs inside the popup's own loop. It notes the state while the popup is open and then
        // posts a release over Delete, which picks that row and lets the loop end.
        window.probe = [&] {
            tracking = window.popup->IsTrackingMode();
            window.popup->GetWindowRect(&shown);
            owner = window.popup->GetOwnerWindow();
            const CPoint item = window.popup->GetControl(1)->GetRect().CenterPoint();
            window.popup->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.x, item.y));
        };
        // The order matters: the press opens the popup, whose loop then fetches the probe message
        // behind it. With the probe first, the popup would not be open yet.
        f.toolBar->PostMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        window.PostMessage(kContextProbe);
        PumpPending();

        EXPECT_EQ(f.host->GetDragControl(), copy);
        EXPECT_TRUE(tracking) << "the popup was open when the probe ran";
        EXPECT_EQ(owner, f.frame);
        // The edge next to the click may be one pixel off: the right edge when it opens leftwards,
        // the left edge otherwise.
        if (rtl) {
            EXPECT_LE(shown.right, screen.x + 1) << "opens leftwards";
        } else {
            EXPECT_GE(shown.left, screen.x - 1) << "opens rightwards";
        }
        EXPECT_EQ(window.Commands(), std::vector<WPARAM>{kContextDelete});
        EXPECT_FALSE(window.popup->IsTrackingMode());
        // The host holds a pointer to the local window, so it is cleared before the window goes
        // out of scope at the end of the pass.
        f.host->SetCustomizeWindow(nullptr);
        f.host->SetCustomizeMode(FALSE);
    }
}

// Nothing shows without a registered window, and a bar that is not customisable ignores the
// right button altogether.
TEST(CXTPCustomizeHostTest, RightClickInCustomiseModeWithoutWindowOrOnAFixedBar)
{
    FrameFixture f({.handlesCustomize = true});
    ASSERT_NE(f.toolBar, nullptr);
    f.host->SetCustomizeMode(TRUE);
    CXTPControl* copy = f.toolBar->GetControls()->FindControl(ID_TEST_EDIT_COPY);
    const CPoint at = copy->GetRect().CenterPoint();
    // Sent and not posted: no window is registered, so no popup loop starts and the call comes
    // straight back. The control is marked all the same.
    f.toolBar->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(f.host->GetDragControl(), copy);

    // Cleared so that the second half can tell whether the fixed bar marks the control again.
    f.host->SetDragControl(nullptr);
    f.toolBar->SetCustomizable(FALSE);
    ContextMenuSite window;
    f.host->SetCustomizeWindow(&window);
    bool opened = false;
    // Changes the flag only if the popup is open when the probe message is handled, right after
    // the press.
    window.probe = [&] { opened = window.popup->IsTrackingMode(); };
    f.toolBar->PostMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    window.PostMessage(kContextProbe);
    PumpPending();
    EXPECT_FALSE(opened);
    EXPECT_EQ(f.host->GetDragControl(), nullptr);
    f.host->SetCustomizeWindow(nullptr);
    f.host->SetCustomizeMode(FALSE);
}
