// Edit and combo-box controls on a bar: their windows, focus, keys, list and items.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/commandbars/controls/CXTPControlComboBox.h"
#include "toolkit/commandbars/controls/CXTPControlEdit.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

// Records whether the edit window enabled an update request.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        enabled = on;
        ++calls;
    }
    BOOL enabled = FALSE;
    // Tells a call of Enable(FALSE) from no call at all, since both leave enabled at FALSE.
    int calls = 0;
};

// Replaces the clipboard's content with the text, or leaves the clipboard empty when text is null.
// A failed assertion in here leaves only this helper, and the calling test goes on.
void SetClipboardText(CWnd* owner, const char* text)
{
    ASSERT_TRUE(::OpenClipboard(owner->GetSafeHwnd()));
    ::EmptyClipboard();
    if (text) {
        // CF_TEXT data ends with a null character, so the size counts one byte more than the text.
        const size_t size = std::strlen(text) + 1;
        // The clipboard wants movable memory and owns it once SetClipboardData succeeds, which is
        // why the block is not freed here.
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(::GlobalLock(memory), text, size);
        ::GlobalUnlock(memory);
        ::SetClipboardData(CF_TEXT, memory);
    }
    ::CloseClipboard();
}

// Gives a window's rectangle in the client coordinates of parent, so that it can be compared
// directly with a control's GetRect.
CRect WindowRectIn(HWND window, CWnd* parent)
{
    CRect rc;
    ::GetWindowRect(window, &rc);
    parent->ScreenToClient(&rc);
    return rc;
}

// A bar of a visible site with an edit box between two buttons and a combo box.
struct EditBar : ::testing::Test {
    void SetUp() override
    {
        EnsurePaintManager();
        ASSERT_TRUE(bar.Create(&site, CRect(0, 0, 500, 30)));
        bar.GetControls()->Add(kControlButton, 4001);
        edit = static_cast<CXTPControlEdit*>(bar.GetControls()->Add(kControlEdit, 4100));
        combo = static_cast<CXTPControlComboBox*>(bar.GetControls()->Add(kControlComboBox, 4200));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(combo, nullptr);
        edit->SetCaption("Name");
        // The edit window exists only once the control has a place on the bar, so layout comes
        // before the check for it and before any test uses it.
        bar.Layout();
        ASSERT_NE(edit->GetEditWindow(), nullptr);
    }
    void TearDown() override
    {
        // Comes before the bar is destroyed, since a test that stopped at a failed assertion can
        // leave a list still tracking.
        XTPMouseManager()->SendTrackLost();
        bar.DestroyWindow();
    }
    // Appends "Item 0", "Item 1" and so on, so each text names its own index as long as the list
    // was empty before. A second call without ResetContent would start again at "Item 0" behind
    // the old rows.
    void FillCombo(int count)
    {
        for (int i = 0; i < count; ++i) {
            char text[16];
            std::snprintf(text, sizeof(text), "Item %d", i);
            combo->AddString(text);
        }
    }

    CommandSite site;
    TestBar bar;
    CXTPControlEdit* edit = nullptr;
    CXTPControlComboBox* combo = nullptr;
};

}  // namespace

TEST(CXTPControlEdit, NewControlsHaveTheirDefaults)
{
    CXTPControlEdit edit;
    EXPECT_EQ(edit.GetType(), kControlEdit);
    EXPECT_EQ(edit.GetWidth(), 100);
    EXPECT_TRUE(edit.GetShowLabel());
    EXPECT_TRUE(edit.GetEditText().IsEmpty());
    EXPECT_EQ(edit.GetEditWindow(), nullptr) << "no window before a place on a bar";

    CXTPControlComboBox combo;
    EXPECT_EQ(combo.GetType(), kControlComboBox);
    EXPECT_FALSE(combo.GetDropDownStyle()) << "list-only";
    EXPECT_EQ(combo.GetWidth(), 100);
    EXPECT_EQ(combo.GetSavedSelection(), -1);
    ASSERT_NE(combo.GetList(), nullptr);
    EXPECT_NE(combo.GetList()->GetSafeHwnd(), nullptr) << "the list window is made at once";
    EXPECT_EQ(combo.GetList()->GetPosition(), kBarListBox);
}

TEST_F(EditBar, WindowFollowsTheControlAndIsNotMovedTwice)
{
    const CRect rc = edit->GetRect();
    const CRect placed = WindowRectIn(edit->GetEditWindow(), &bar);
    // The window begins 4 pixels after the label and keeps 3 pixels from the control's other three
    // edges. With a label 30 wide and a control at x = 50, it would start at 84.
    EXPECT_EQ(placed.left, rc.left + edit->GetLabelWidth() + 4);
    EXPECT_EQ(placed.top, rc.top + 3);
    EXPECT_EQ(placed.right, rc.right - 3);
    EXPECT_EQ(placed.bottom, rc.bottom - 3);
    EXPECT_GT(edit->GetLabelWidth(), 0) << "the caption is a label";

    // Somebody moves the window; the same rectangle again leaves it where it is.
    ::MoveWindow(edit->GetEditWindow(), 1, 1, 10, 10, FALSE);
    // SetRect compares with the rectangle the control already has, not with where the window
    // really is. The window therefore stays at (1, 1) with its size of 10 by 10, which gives the
    // corners (1, 1) and (11, 11).
    edit->SetRect(rc);
    EXPECT_EQ(WindowRectIn(edit->GetEditWindow(), &bar), CRect(1, 1, 11, 11));
    // A new rectangle moves it.
    edit->SetRect(CRect(rc.left + 10, rc.top, rc.right + 10, rc.bottom));
    EXPECT_EQ(WindowRectIn(edit->GetEditWindow(), &bar).left, placed.left + 10);

    edit->SetEnabled(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(edit->GetEditWindow()));
    edit->SetEnabled(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(edit->GetEditWindow()));
}

TEST_F(EditBar, HiddenInAVerticalBarAndBackWhenHorizontal)
{
    EXPECT_TRUE(::IsWindowVisible(edit->GetEditWindow()));
    bar.SetBarPosition(kBarLeft);
    bar.Layout();
    // The mask looks at this one flag only, whereas the check after the return to the top expects
    // no hide flag at all.
    EXPECT_EQ(edit->GetHideFlags() & kHideDockingPosition, kHideDockingPosition);
    EXPECT_EQ(combo->GetHideFlags() & kHideDockingPosition, kHideDockingPosition);
    EXPECT_FALSE(::IsWindowVisible(edit->GetEditWindow()));
    bar.SetBarPosition(kBarTop);
    bar.Layout();
    EXPECT_EQ(edit->GetHideFlags(), 0);
    EXPECT_TRUE(::IsWindowVisible(edit->GetEditWindow()));
}

TEST_F(EditBar, EscapeReturnsTheFocusEveryOtherKeyGoesToTheWindow)
{
    // A second edit under the site holds the focus first, so that Escape has a window to give it
    // back to.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 200, 100, 220),
                               &site, 77));
    ::SetForegroundWindow(site.GetSafeHwnd());
    other.SetFocus();
    ASSERT_EQ(::GetFocus(), other.GetSafeHwnd());

    edit->OnClick(FALSE, edit->GetRect().CenterPoint());
    ASSERT_EQ(::GetFocus(), edit->GetEditWindow());
    // The bar has to note the old focus window before the edit takes the focus, or Escape could
    // not restore it.
    EXPECT_EQ(bar.GetRememberedFocus(), other.GetSafeHwnd());
    EXPECT_EQ(XTPMouseManager()->GetDragLock(), 1) << "an edit with the focus locks hovering";
    EXPECT_EQ(bar.GetSelectedControl(), edit);

    // The results differ by who gets the key: 2 leaves it to the focused edit window, 1 means it
    // was used up here, and 0 means the control has no interest in it.
    EXPECT_EQ(edit->OnHookKeyDown('A'), 2);
    EXPECT_EQ(edit->OnHookKeyDown(VK_LEFT), 2);
    EXPECT_EQ(bar.OnHookKeyDown(VK_ESCAPE), 1) << "the bar asks its active edit first";
    EXPECT_EQ(::GetFocus(), other.GetSafeHwnd());
    // The lock taken with the focus is released with it. A count left above zero would keep
    // hovering switched off for the other controls.
    EXPECT_EQ(XTPMouseManager()->GetDragLock(), 0);
    EXPECT_EQ(edit->OnHookKeyDown(VK_ESCAPE), 0) << "without the focus Escape is not the edit's";
    other.DestroyWindow();
}

TEST_F(EditBar, EditCommandStatesFollowSelectionAndClipboard)
{
    CXTPControlEditCtrl* window = edit->GetEditCtrl();
    ::SetWindowTextA(window->GetSafeHwnd(), "hello world");
    window->SetSel(0, 0);
    SetClipboardText(&site, nullptr);

    struct Case {
        const char* name;
        UINT id;
        bool select;
        const char* clipboard;
        BOOL enabled;
    };
    // Cut and copy depend on the selection alone and paste on the clipboard alone. Each case sets
    // both, so the order of the cases does not matter.
    const Case cases[] = {
        {"cut without a selection", kIdEditCut, false, nullptr, FALSE},
        {"copy without a selection", kIdEditCopy, false, nullptr, FALSE},
        {"cut with a selection", kIdEditCut, true, nullptr, TRUE},
        {"copy with a selection", kIdEditCopy, true, nullptr, TRUE},
        {"paste with an empty clipboard", kIdEditPaste, false, nullptr, FALSE},
        {"paste with text", kIdEditPaste, false, "pasted", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->SetSel(0, c.select ? 5 : 0);
        SetClipboardText(&site, c.clipboard);
        // A fresh recorder for each case keeps calls at zero beforehand, so a count of 1 shows
        // that this very request was answered once.
        RecordingCmdUI ui;
        ui.m_nID = c.id;
        EXPECT_TRUE(window->OnCmdMsg(c.id, CN_UPDATE_COMMAND_UI, &ui, nullptr));
        EXPECT_EQ(ui.calls, 1);
        EXPECT_EQ(ui.enabled, c.enabled);
    }
    RecordingCmdUI other;
    // FALSE tells the caller that the edit did not handle the command, which lets routing continue
    // elsewhere.
    EXPECT_FALSE(window->OnCmdMsg(4001, CN_UPDATE_COMMAND_UI, &other, nullptr))
        << "other commands route on";

    // The commands themselves: copy puts the selection on the clipboard, paste inserts it.
    window->SetSel(0, 5);
    EXPECT_TRUE(window->OnCmdMsg(kIdEditCopy, CN_COMMAND, nullptr, nullptr));
    // The text has 11 characters, so this puts the caret at its end. Pasting the copied "hello"
    // there gives "hello worldhello" and replaces nothing.
    window->SetSel(11, 11);
    EXPECT_TRUE(window->OnCmdMsg(kIdEditPaste, CN_COMMAND, nullptr, nullptr));
    EXPECT_STREQ(edit->GetEditText(), "hello worldhello");
    SetClipboardText(&site, nullptr);
}

TEST_F(EditBar, CopyTakesTheTypedTextAndSurvivesTheWindow)
{
    edit->SetReadOnly(TRUE);
    ::SetWindowTextA(edit->GetEditWindow(), "typed");
    CXTPControl* copy = edit->Clone();
    auto* copied = static_cast<CXTPControlEdit*>(copy);
    // The text was set straight on the window and not through the control, so the copy shows that
    // cloning reads the window's current text.
    EXPECT_STREQ(copied->GetEditText(), "typed");
    EXPECT_TRUE(copied->GetReadOnly());
    EXPECT_TRUE(copied->IsEqual(edit));
    copied->SetWidth(150);
    EXPECT_FALSE(copied->IsEqual(edit)) << "widths differ";
    // The clone was never added to a bar, so the test holds its reference and has to release it.
    copy->InternalRelease();

    // Taken off its bar, the control keeps the text of its destroyed window.
    edit->InternalAddRef();
    // The extra reference taken just before keeps the control alive, because removing it makes the
    // bar's collection give up its own.
    bar.GetControls()->Remove(edit);
    EXPECT_EQ(edit->GetEditWindow(), nullptr);
    EXPECT_STREQ(edit->GetEditText(), "typed");
    edit->InternalRelease();
}

TEST_F(EditBar, ListOpensAtMostTwelveRowsHigh)
{
    struct Case {
        int items;
        int rows;
    };
    // The cases cover the limits: 20 items are cut to 12 rows, an empty list still opens one row
    // high, and 3 items take exactly 3 rows.
    for (Case c : {Case{20, 12}, Case{0, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.items);
        // FillCombo only appends, so the rows of the previous case have to go first.
        combo->ResetContent();
        FillCombo(c.items);
        bar.SetPopuped(combo->GetIndex());
        CXTPControlComboBoxList* list = combo->GetList();
        ASSERT_TRUE(list->IsTrackingMode());
        EXPECT_TRUE(combo->GetDroppedState());
        const int itemHeight = (int)list->SendMessage(LB_GETITEMHEIGHT, 0, 0);
        CRect rc;
        list->GetWindowRect(&rc);
        // The window is 4 pixels higher than its rows. With rows 16 high, 20 items would give 12 *
        // 16 + 4 = 196.
        EXPECT_EQ(rc.Height(), itemHeight * c.rows + 4);
        EXPECT_EQ(rc.Width(), combo->GetRect().Width());
        EXPECT_EQ(XTPMouseManager()->GetDragLock(), 1) << "an open list locks hovering";
        // Index -1 closes whatever is open on the bar. Closing must also drop the hover lock, or
        // the next case would count 2 instead of 1.
        bar.SetPopuped(-1);
        EXPECT_FALSE(list->IsTrackingMode());
        EXPECT_FALSE(list->IsWindowVisible());
        EXPECT_EQ(XTPMouseManager()->GetDragLock(), 0);
    }
}

TEST_F(EditBar, EscapeRestoresEnterKeepsTheSelection)
{
    FillCombo(5);
    combo->SetCurSel(1);
    EXPECT_STREQ(combo->GetEditText(), "Item 1");
    CXTPControlComboBoxList* list = combo->GetList();

    bar.SetPopuped(combo->GetIndex());
    // The selection is saved when the list opens, and Escape later goes back to this value.
    EXPECT_EQ(combo->GetSavedSelection(), 1);
    EXPECT_EQ(list->OnHookKeyDown(VK_DOWN), 1);
    EXPECT_EQ(list->OnHookKeyDown(VK_DOWN), 1);
    // Two steps down from item 1 reach item 3. Selection and text change at once while the list is
    // still open, so Escape has something to undo.
    EXPECT_EQ(combo->GetCurSel(), 3);
    EXPECT_STREQ(combo->GetEditText(), "Item 3");
    // The list does not use Tab and reports 0, unlike the arrow keys, which it consumes.
    EXPECT_EQ(list->OnHookKeyDown(VK_TAB), 0);
    list->OnHookKeyDown(VK_ESCAPE);
    EXPECT_FALSE(list->IsTrackingMode());
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_STREQ(combo->GetEditText(), "Item 1");
    // Moving through the list and cancelling must not notify the site; only a confirmed choice
    // does.
    EXPECT_TRUE(site.Executes().empty());

    bar.SetPopuped(combo->GetIndex());
    list->OnHookKeyDown(VK_DOWN);
    EXPECT_EQ(list->OnHookKeyDown(VK_RETURN), 1);
    EXPECT_FALSE(list->IsTrackingMode());
    // The list opened on the restored item 1, so a single Down leads to item 2.
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_STREQ(combo->GetEditText(), "Item 2");
    // Exactly one notification is expected for the whole test, sent with the combo's id when Enter
    // confirmed the choice.
    EXPECT_EQ(site.Executes(), std::vector<WPARAM>{4200});
}

TEST_F(EditBar, F4OpensTheListOfAnEditableCombo)
{
    // An editable combo has an edit window of its own, which is there after the next layout.
    combo->SetDropDownStyle(TRUE);
    FillCombo(4);
    bar.Layout();
    ASSERT_NE(combo->GetEditWindow(), nullptr);
    EXPECT_EQ(combo->OnHookKeyDown('x'), 2);
    ::SetForegroundWindow(site.GetSafeHwnd());
    combo->OnClick(TRUE);
    ASSERT_EQ(::GetFocus(), combo->GetEditWindow()) << "a keyboard click focuses the edit";
    // F4 reaches the combo through the bar because its edit has the focus. The list opens although
    // the result is 2, the same value as for a typed character.
    EXPECT_EQ(bar.OnHookKeyDown(VK_F4), 2);
    EXPECT_TRUE(combo->GetList()->IsTrackingMode());
    combo->GetList()->OnHookKeyDown(VK_DOWN);
    combo->GetList()->OnHookKeyDown(VK_RETURN);
    // Nothing was selected before, so the first Down lands on item 0.
    EXPECT_STREQ(combo->GetEditText(), "Item 0") << "the chosen item goes into the edit window";

    combo->SetDropDownStyle(FALSE);
    // Switching back to list-only removes the edit window, so there is no longer a window that
    // keys could be left to.
    EXPECT_EQ(combo->GetEditWindow(), nullptr);
    EXPECT_EQ(combo->OnHookKeyDown('x'), 1) << "a list-only combo takes every key";
}

TEST_F(EditBar, HoverDoesNothingWhileAnEditHasTheFocus)
{
    // A popup on the same bar; hovering another control normally closes it.
    CXTPControl* popup = bar.GetControls()->Add(kControlButtonPopup, 4300);
    popup->GetCommandBar()->GetControls()->Add(kControlButton, 4301);
    bar.Layout();
    bar.SetPopuped(popup->GetIndex());
    ASSERT_EQ(bar.GetPopupedIndex(), popup->GetIndex());

    // The lock is taken directly, without giving an edit the focus, so the test depends on the
    // lock alone. It needs the matching unlock below, since the mouse manager is shared with the
    // other tests.
    XTPMouseManager()->LockMouseMove();  // as an edit window with the focus does
    combo->OnMouseHover();
    edit->OnMouseHover();
    // Both hovers were ignored. The same call on the combo closes the popup once the lock is gone,
    // which shows that the lock made the difference.
    EXPECT_EQ(bar.GetPopupedIndex(), popup->GetIndex());
    XTPMouseManager()->UnlockMouseMove();
    combo->OnMouseHover();
    EXPECT_EQ(bar.GetPopupedIndex(), -1);
    EXPECT_FALSE(combo->GetList()->IsTrackingMode()) << "hovering never opens the list";
}

TEST_F(EditBar, ItemsAndKeysRoundTrip)
{
    FillCombo(3);
    combo->SetWidth(140);
    edit->SetWidth(120);
    edit->ShowLabel(FALSE);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CXTPPropExchangeArchive px(ar);
        // The combo and its list are written by separate calls, and the items travel with the
        // list. Loading has to repeat the order combo, list, edit, because the archive is read
        // from front to back.
        combo->DoPropExchange(&px);
        combo->GetList()->DoPropExchange(&px);
        edit->DoPropExchange(&px);
        // Closing the archive flushes its buffer into the memory file before the file is rewound
        // and read.
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CXTPPropExchangeArchive px(ar);
    px.m_loading = TRUE;
    CXTPControlComboBox loaded;
    CXTPControlEdit loadedEdit;
    loaded.DoPropExchange(&px);
    loaded.GetList()->DoPropExchange(&px);
    loadedEdit.DoPropExchange(&px);
    // Both widths and the hidden label differ from the defaults of 100 and TRUE, so these values
    // can only have come from the file.
    EXPECT_EQ(loaded.GetWidth(), 140);
    EXPECT_FALSE(loaded.GetDropDownStyle());
    ASSERT_EQ(loaded.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(loaded.GetList()->GetText(i), combo->GetList()->GetText(i));
    EXPECT_EQ(loadedEdit.GetWidth(), 120);
    EXPECT_FALSE(loadedEdit.GetShowLabel());
}

// Typing into the bar's edit box and choosing from the open list with real messages.
TEST_F(EditBar, TypingAndChoosingWithMessages)
{
    FillCombo(6);
    ::SetForegroundWindow(site.GetSafeHwnd());
    // The centre is moved right by half the label's width so that the click falls in the middle of
    // the text part. For a control 100 wide with a label of 30, x = 50 + 15 = 65, while the window
    // spans 34 to 97.
    const CPoint inEdit = edit->GetRect().CenterPoint() + CPoint(edit->GetLabelWidth() / 2, 0);
    ::PostMessageA(bar.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inEdit.x, inEdit.y));
    ::PostMessageA(bar.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(inEdit.x, inEdit.y));
    // Posted messages are handled only while the test pumps the queue, so each step waits for its
    // visible result before the next one is posted.
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == edit->GetEditWindow(); }));
    // Looping over a std::string posts three characters; the bare literal would also deliver its
    // terminating null.
    for (char ch : std::string("abc"))
        ::PostMessageA(edit->GetEditWindow(), WM_CHAR, (WPARAM)ch, 1);
    ASSERT_TRUE(PumpUntil([&] { return edit->GetEditText() == "abc"; }));

    const CPoint onCombo = combo->GetRect().CenterPoint();
    ::PostMessageA(bar.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onCombo.x, onCombo.y));
    ::PostMessageA(bar.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(onCombo.x, onCombo.y));
    CXTPControlComboBoxList* list = combo->GetList();
    ASSERT_TRUE(PumpUntil([&] { return list->IsTrackingMode() && list->IsWindowVisible(); }));
    CRect item;
    // The item rectangle is in the list's client coordinates, which the mouse messages below use
    // as well. Six items stay under the limit of twelve rows, so item 4 is in view.
    list->SendMessage(LB_GETITEMRECT, 4, (LPARAM)&item);
    const CPoint onItem = item.CenterPoint();
    ::PostMessageA(list->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(onItem.x, onItem.y));
    ::PostMessageA(list->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(onItem.x, onItem.y));
    ASSERT_TRUE(PumpUntil([&] { return !list->IsTrackingMode(); }));
    // The mouse move selects the row under the pointer and the button release confirms it, which
    // closes the list.
    EXPECT_EQ(combo->GetCurSel(), 4);
    EXPECT_STREQ(combo->GetEditText(), "Item 4");
    EXPECT_EQ(site.Executes(), std::vector<WPARAM>{4200});
    EXPECT_FALSE(list->IsWindowVisible());
}

TEST_F(EditBar, AFocusedEditTakesEditCommandsFirst)
{
    ::SetForegroundWindow(site.GetSafeHwnd());
    edit->OnClick(FALSE, edit->GetRect().CenterPoint());
    ASSERT_EQ(::GetFocus(), edit->GetEditWindow());
    ::SetWindowTextA(edit->GetEditWindow(), "abcdef");
    edit->GetEditCtrl()->SetSel(0, 3);
    // No edit is passed in: the call finds its target through the keyboard focus. Cutting the
    // first three characters of "abcdef" leaves "def".
    EXPECT_TRUE(CXTPEdit::RouteCommandToFocus(kIdEditCut, 0));
    EXPECT_STREQ(edit->GetEditText(), "def");
    EXPECT_FALSE(CXTPEdit::RouteCommandToFocus(4001, 0)) << "other commands go to the frame";
    // The frame keeps keys other than Tab, Enter and Escape away from the bars.
    for (auto [message, key, kept] : {std::tuple{WM_KEYDOWN, (WPARAM)'A', TRUE},
                                      std::tuple{WM_CHAR, (WPARAM)'a', TRUE},
                                      std::tuple{WM_KEYDOWN, (WPARAM)VK_LEFT, TRUE},
                                      std::tuple{WM_KEYDOWN, (WPARAM)VK_TAB, FALSE},
                                      std::tuple{WM_KEYDOWN, (WPARAM)VK_RETURN, FALSE},
                                      std::tuple{WM_KEYDOWN, (WPARAM)VK_ESCAPE, FALSE},
                                      std::tuple{WM_MOUSEMOVE, (WPARAM)0, FALSE}}) {
        // The message is built by hand and only inspected, so nothing is typed into the edit while
        // the cases run.
        MSG msg{edit->GetEditWindow(), (UINT)message, key, 0, 0, {0, 0}};
        EXPECT_EQ(CXTPEdit::KeepsKeyFromBars(&msg), kept) << message << " " << key;
    }
    bar.SetFocus();
    EXPECT_FALSE(CXTPEdit::RouteCommandToFocus(kIdEditPaste, 0)) << "no edit has the focus";
    MSG key{bar.GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    // The same key that was kept for the edit is not kept when its message is meant for the bar.
    EXPECT_FALSE(CXTPEdit::KeepsKeyFromBars(&key));
    // The clipboard still holds "abc" from the cut, so a paste that got through would show in the
    // text.
    EXPECT_STREQ(edit->GetEditText(), "def");
}
