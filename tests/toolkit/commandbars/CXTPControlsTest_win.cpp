// The control collection: building from menus, searches, removal, comparison and the list
// placeholders and selector.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "toolkit/commandbars/controls/CXTPControlButton.h"
#include "toolkit/commandbars/controls/CXTPControlOleItems.h"
#include "toolkit/commandbars/controls/CXTPControlRecentFileList.h"
#include "toolkit/commandbars/controls/CXTPControlSelector.h"
#include "toolkit/commandbars/controls/CXTPControlWindowList.h"

#include <gtest/gtest.h>

namespace {

// One 500 by 30 bar inside a command site, built afresh for each test. The site is declared before
// the bar, so it is destructed after it, and TearDown destroys the bar's window while both objects
// still exist. A failed ASSERT in SetUp keeps the test body from running on a bar without a
// window.
struct BarFixture : ::testing::Test {
    void SetUp() override
    {
        EnsurePaintManager();
        ASSERT_TRUE(bar.Create(&site, CRect(0, 0, 500, 30)));
    }
    void TearDown() override { bar.DestroyWindow(); }
    CXTPControls* controls() { return bar.GetControls(); }

    CommandSite site;
    TestBar bar;
};

// A recent file source whose list is public, so that a test can change it between two layouts. An
// index past the end gives an empty path and no display name.
class FakeRecentFiles : public CXTPControlRecentFileList::CSource {
public:
    std::vector<CString> names;
    CString GetEntry(int index) const override
    {
        return index < (int)names.size() ? "C:\\pics\\" + names[index] : CString();
    }
    BOOL GetDisplayName(int index, const CString&, CString& name) const override
    {
        // An empty name is refused like an index past the end, although GetEntry still gives a
        // path for it.
        if (index >= (int)names.size() || names[index].IsEmpty())
            return FALSE;
        name = names[index];
        return TRUE;
    }
};

}  // namespace

// Twelve menu entries give eight controls. The two separators and the entry 65280 produce none;
// they leave one group start on 603. The empty entry with id 0 works as a separator too, so 604
// starts a group.
TEST_F(BarFixture, LoadMenuMakesGroupsStatesAndPlaceholders)
{
    TestMenu sub;
    sub.Item("Deep", 610);
    TestMenu menu;
    menu.Item("&New\tCtrl+N", 601)
        .Item("&Open", 602, MF_CHECKED)
        .Separator()
        .Separator()
        .Item("Skipped", 65280)
        .Item("&Grey", 603, MF_GRAYED)
        .Item("<<OLE VERBS GO HERE>>", 57872)
        .Item("<<OLE VERBS GO HERE>>", 57873)
        .Item("Recent", 57616)
        .Popup("&More && more", sub)
        .Item("", 0)
        .Item("Last", 604);
    ::SetMenuDefaultItem(menu.Handle(), 1, TRUE);
    ASSERT_TRUE(LoadInto(&bar, menu.Handle()));

    // The class is compared by the address of its runtime class, so a derived or base class fails
    // where IsKindOf might pass.
    struct Expect {
        int id;
        const char* caption;
        bool group;
        bool enabled;
        bool checked;
        const CRuntimeClass* cls;
    };
    // The rows stand in the order of the controls. Both OLE entries have the same caption, and
    // just 57872 becomes the OLE placeholder, which shows that the id decides and not the text.
    const Expect expected[] = {
        {601, "&New", false, true, false, RUNTIME_CLASS(CXTPControlButton)},
        {602, "&Open", false, true, true, RUNTIME_CLASS(CXTPControlButton)},
        {603, "&Grey", true, false, false, RUNTIME_CLASS(CXTPControlButton)},
        {57872, "<<OLE VERBS GO HERE>>", false, true, false, RUNTIME_CLASS(CXTPControlOleItems)},
        {57873, "<<OLE VERBS GO HERE>>", false, true, false, RUNTIME_CLASS(CXTPControlButton)},
        {57616, "Recent", false, true, false, RUNTIME_CLASS(CXTPControlRecentFileList)},
        {0, "&More && more", false, true, false, RUNTIME_CLASS(CXTPControlPopup)},
        {604, "Last", true, true, false, RUNTIME_CLASS(CXTPControlButton)},
    };
    // The count is asserted before the loop because the loop indexes the expected table by control
    // position; a surplus control would read past its end.
    ASSERT_EQ(controls()->GetCount(), (int)std::size(expected));
    for (int i = 0; i < controls()->GetCount(); ++i) {
        SCOPED_TRACE(i);
        CXTPControl* c = controls()->GetAt(i);
        EXPECT_EQ(c->GetID(), expected[i].id);
        EXPECT_STREQ(c->GetCaption(), expected[i].caption);
        EXPECT_EQ(c->GetBeginGroup() != FALSE, expected[i].group);
        EXPECT_EQ(c->GetEnabled() != FALSE, expected[i].enabled);
        EXPECT_EQ(c->GetChecked() != FALSE, expected[i].checked);
        EXPECT_TRUE(c->GetRuntimeClass() == expected[i].cls) << c->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(c->GetIndex(), i);
        EXPECT_EQ(c->GetParent(), &bar);
    }
    // The menu text is split at the tab: "&New\tCtrl+N" gives the caption "&New" and this
    // shortcut.
    EXPECT_STREQ(controls()->GetAt(0)->GetShortcutText(), "Ctrl+N");
    EXPECT_TRUE(controls()->GetAt(1)->GetDefaultItem());
    // The menu's default was set by position. Asked with TRUE the bar answers the position, 1, and
    // with FALSE the id of that entry, 602.
    EXPECT_EQ(bar.GetDefaultItem(TRUE), 1);
    EXPECT_EQ(bar.GetDefaultItem(FALSE), 602);

    // The submenu became the popup's bar, titled without mnemonics.
    CXTPCommandBar* popupBar = controls()->GetAt(6)->GetCommandBar();
    ASSERT_NE(popupBar, nullptr);
    EXPECT_TRUE(popupBar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)));
    EXPECT_STREQ(popupBar->GetTitle(), "More & more");
    ASSERT_EQ(popupBar->GetControlCount(), 1);
    EXPECT_EQ(popupBar->GetControl(0)->GetID(), 610);
    // The last argument extends the search into the popups' bars. With it 610 is found one level
    // down, while the call with the id alone stays on this bar.
    EXPECT_EQ(controls()->FindControl(0, 610, FALSE, TRUE), popupBar->GetControl(0));
    EXPECT_EQ(controls()->FindControl(610), nullptr) << "not recursive";
    // An id of -1 matches whatever id the control has: the popup is found by its type, though its
    // own id is 0.
    EXPECT_EQ(controls()->FindControl(kControlPopup, -1, TRUE, FALSE), controls()->GetAt(6));

    // No menu, or a handle that is not a menu.
    EXPECT_FALSE(bar.LoadMenu(nullptr));
    EXPECT_FALSE(LoadInto(&bar, (HMENU)(UINT_PTR)0x1234));
    // A failed load leaves the controls of the earlier load in place.
    EXPECT_EQ(controls()->GetCount(), (int)std::size(expected));
}

TEST_F(BarFixture, LoadMenuAsksTheSiteFirst)
{
    // Returning 1 says that the request was edited in place and is to be used as it now stands.
    // 702 comes back as 777 with a new caption, 703 gets a type that cannot be made, and 701 goes
    // on to the base class unchanged.
    struct Answering : CommandSite {
        LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            if (msg == UWM_CONTROL_CREATING) {
                auto* request = reinterpret_cast<XTP_CONTROL_CREATE*>(lParam);
                if (request->nID == 702) {
                    request->strCaption = "Renamed";
                    request->nID = 777;
                    return 1;
                }
                if (request->nID == 703) {
                    request->controlType = 9;
                    return 1;
                }
            }
            return CommandSite::WindowProc(msg, wParam, lParam);
        }
    } answering;
    TestBar own;
    ASSERT_TRUE(own.Create(&answering, CRect(0, 0, 100, 20)));
    TestMenu menu;
    menu.Item("A", 701).Item("B", 702).Item("C", 703);
    ASSERT_TRUE(LoadInto(&own, menu.Handle()));
    // Three entries go in: 701 stays, 702 becomes 777 and 703 is dropped, which leaves two
    // controls.
    ASSERT_EQ(own.GetControlCount(), 2) << "a type the collection cannot make gives no control";
    EXPECT_EQ(own.GetControl(1)->GetID(), 777);
    EXPECT_STREQ(own.GetControl(1)->GetCaption(), "Renamed");
    // This bar is not the fixture's, so TearDown does not reach it; its window has to go before
    // the local site does.
    own.DestroyWindow();
}

TEST_F(BarFixture, AddByTypeAndById)
{
    CXTPControl* popup = controls()->Add(kControlPopup, 9014);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetID(), 0) << "a type-2 popup keeps id 0";
    EXPECT_NE(popup->GetCommandBar(), nullptr);
    CXTPControl* missing = controls()->Add(kControlButtonPopup, 4242);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetID(), 4242);
    EXPECT_NE(missing->GetCommandBar(), nullptr) << "a missing resource leaves an empty popup";
    EXPECT_EQ(missing->GetCommandBar()->GetControlCount(), 0);
    // The id picks the class here: a plain button type with one of the list ids yields the list
    // placeholder.
    EXPECT_TRUE(controls()->Add(kControlButton, kIdWindowList)->IsKindOf(
        RUNTIME_CLASS(CXTPControlWindowList)));
    EXPECT_TRUE(controls()->Add(kControlButton, kIdRecentFileList)->IsKindOf(
        RUNTIME_CLASS(CXTPControlRecentFileList)));
    // The fourth argument is the position and the fifth marks the control temporary, so the label
    // goes in front of the four controls added before it.
    CXTPControl* label = controls()->Add(kControlLabel, 0, "p", 0, TRUE);
    EXPECT_EQ(controls()->GetAt(0), label);
    EXPECT_EQ(label->GetFlags(), kFlagSkipKeyboard | kFlagNoMouseSelect);
    EXPECT_TRUE(label->IsTemporary());
    EXPECT_STREQ(label->GetParameter(), "p");
    EXPECT_EQ(controls()->Add((XTPControlType)9, 1), nullptr);
    // Edit and combo boxes take their types; a hosted-window control keeps the button's.
    CXTPControl* edit = controls()->Add(kControlEdit, 1);
    ASSERT_NE(edit, nullptr);
    // The class is checked by name, which needs no declaration of the control's class in this
    // test.
    EXPECT_STREQ(edit->GetRuntimeClass()->m_lpszClassName, "CXTPControlEdit");
    EXPECT_EQ(edit->GetType(), kControlEdit);
    CXTPControl* combo = controls()->Add(kControlComboBox, 2);
    ASSERT_NE(combo, nullptr);
    EXPECT_STREQ(combo->GetRuntimeClass()->m_lpszClassName, "CXTPControlComboBox");
    EXPECT_EQ(combo->GetType(), kControlComboBox);
    CXTPControl* custom = controls()->Add(kControlCustom, 3, "q", 0, TRUE);
    ASSERT_NE(custom, nullptr);
    EXPECT_STREQ(custom->GetRuntimeClass()->m_lpszClassName, "CXTPControlCustom");
    EXPECT_EQ(custom->GetType(), kControlButton);
    EXPECT_EQ(controls()->GetAt(0), custom);
    EXPECT_TRUE(custom->IsTemporary());
    EXPECT_STREQ(custom->GetParameter(), "q");
}

TEST_F(BarFixture, RemoveAndCompare)
{
    CXTPControl* a = controls()->Add(kControlButton, 1);
    CXTPControl* b = controls()->Add(kControlButton, 2);
    controls()->Add(kControlButton, 3);
    bar.Layout();
    // The extra reference keeps the control alive after its removal, so that its parent and
    // collection can still be read. The release further down balances it.
    b->InternalAddRef();
    bar.SetSelected(1);
    controls()->Remove(b);
    // The removed control was the selected one, at index 1. The selection is cleared and does not
    // pass to the control that moves into its place.
    EXPECT_EQ(bar.GetSelectedIndex(), -1);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(b->GetControls(), nullptr);
    EXPECT_EQ(controls()->GetAt(1)->GetIndex(), 1);
    // Removing a control that has already left the collection, and removing at an index past the
    // end, both change nothing: two controls remain.
    controls()->Remove(b);
    controls()->RemoveAt(7);
    EXPECT_EQ(controls()->GetCount(), 2);
    b->InternalRelease();

    // The duplicate has controls of its own, since the caption changed below makes the two
    // collections differ. The caller holds a reference to it and must release it.
    CXTPControls* saved = controls()->Duplicate();
    EXPECT_TRUE(controls()->IsEqual(saved));
    // The temporary control goes between the two others, so the comparison has to skip it and not
    // just stop at the shorter length.
    controls()->Add(kControlButton, 50, "", 1, TRUE);
    EXPECT_TRUE(controls()->IsEqual(saved)) << "temporary controls do not count";
    a->SetCaption("changed");
    EXPECT_FALSE(controls()->IsEqual(saved));
    saved->InternalRelease();
}

TEST_F(BarFixture, RecentFilesExpandAtLayout)
{
    FakeRecentFiles files;
    // The source is shared by the whole class, and this one lives on the stack. The old one is
    // kept and put back at the end, or later layouts would use a dead object.
    CXTPControlRecentFileList::CSource* old = CXTPControlRecentFileList::SetSource(&files);
    controls()->Add(kControlButton, 5);
    CXTPControl* placeholder = controls()->Add(kControlButton, kIdRecentFileList);
    placeholder->SetCaption("Recent files");

    bar.Layout();
    EXPECT_EQ(controls()->GetCount(), 2);
    EXPECT_TRUE(placeholder->IsVisible());
    EXPECT_FALSE(placeholder->GetEnabled()) << "an empty list shows the placeholder disabled";

    for (int i = 0; i < 10; ++i)
        files.names.push_back(i == 1 ? CString("Tom & Jerry.jpg") : CString("f.jpg"));
    bar.Layout();
    // The ten entries follow the ordinary button and the placeholder: 1 + 1 + 10 = 12. The
    // placeholder stays in the collection at index 1 and is only hidden.
    ASSERT_EQ(controls()->GetCount(), 12);
    EXPECT_EQ(placeholder->GetHideFlags() & kHideGeneric, kHideGeneric);
    EXPECT_STREQ(controls()->GetAt(2)->GetCaption(), "&1 f.jpg");
    // The number before the name is the mnemonic, so an ampersand in the file name is doubled to
    // be shown as text.
    EXPECT_STREQ(controls()->GetAt(3)->GetCaption(), "&2 Tom && Jerry.jpg");
    // The tenth entry gets the digit 0, which keeps its mnemonic to one key. Its id counts on from
    // the first entry's: index 11 less the two leading controls gives + 9.
    EXPECT_STREQ(controls()->GetAt(11)->GetCaption(), "&0 f.jpg");
    EXPECT_EQ(controls()->GetAt(11)->GetID(), (int)kIdFirstRecentFile + 9);
    EXPECT_TRUE(controls()->GetAt(2)->GetBeginGroup());
    EXPECT_TRUE(controls()->GetAt(2)->IsTemporary());
    EXPECT_EQ(controls()->GetAt(2)->GetFlags(), kFlagNoUpdate);
    // Another layout replaces the entries instead of adding more.
    files.names.resize(2);
    bar.Layout();
    // Two entries after the button and the placeholder make 4; if the old ones had stayed there
    // would be 14.
    EXPECT_EQ(controls()->GetCount(), 4);
    CXTPControlRecentFileList::SetSource(old);
}

TEST_F(BarFixture, WindowListInASingleDocumentFrameIsAPlainButton)
{
    CXTPControl* list = controls()->Add(kControlButton, kIdWindowList);
    list->SetCaption("Windows");
    bar.Layout();
    // No window entries are added, and the placeholder itself remains as the visible control.
    EXPECT_EQ(controls()->GetCount(), 1);
    EXPECT_TRUE(list->IsVisible());
    EXPECT_FALSE(list->GetRect().IsRectEmpty());
}

TEST_F(BarFixture, SelectorGrowsWhileDraggedOutWithTheButtonHeld)
{
    auto* selector = new CXTPControlSelector;
    controls()->AddControl(selector, 800);
    bar.Layout();
    EXPECT_EQ(selector->GetGrid(), CSize(5, 4));
    // A cell is 28 pixels square, so the 5 by 4 grid measures 140 by 112.
    EXPECT_EQ(selector->GetRect().Size(), CSize(5 * 28, 4 * 28));
    const CRect rect = selector->GetRect();
    // Twenty cells right and down is 560 pixels each way, well past the grid and also past the
    // largest size it may grow to.
    CPoint outside(rect.left + 20 * 28, rect.top + 20 * 28);
    bar.ClientToScreen(&outside);
    ::SetCursorPos(outside.x, outside.y);
    // The button must read as held before the selection is taken away, because the grid grows
    // inside that call. It is put back right afterwards so that later steps see it released.
    SetLeftButtonState(true);
    selector->SetSelected(kSelectedByMouse);
    selector->SetSelected(kSelectedNone);
    SetLeftButtonState(false);
    // The cursor is twenty cells out, yet the grid stops at twelve in both directions.
    EXPECT_EQ(selector->GetGrid(), CSize(12, 12));
    EXPECT_EQ(selector->GetSelectedSize(), CSize(12, 12));
    // Moving inside picks cells; a button up executes with that size.
    selector->OnMouseMove(CPoint(rect.left + 2 * 28 + 1, rect.top + 1));
    // The point is 57 pixels across and 1 down: 57 / 28 is 2, hence the third column, and the
    // first row.
    EXPECT_EQ(selector->GetSelectedSize(), CSize(3, 1));
    // The release point does not change the choice; the size picked by the last move is the
    // result.
    selector->OnLButtonUp(CPoint(0, 0));
    EXPECT_EQ(selector->GetResult(), CSize(3, 1));
    EXPECT_EQ(site.Commands(), std::vector<WPARAM>{800});
}
