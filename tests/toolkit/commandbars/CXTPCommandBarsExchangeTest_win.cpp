// Bars and their controls saved and loaded through an archive and the registry: equality after
// the round trip, temporary controls, schemas, shared popup bars, bad classes and short data;
// a host's whole bar list saved and loaded back into another frame.
#include "tests/toolkit/commandbars/CommandFrameTestSupport.h"

#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/CMemFile.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/common/XTPRegistryStore.h"
#include "toolkit/commandbars/CXTPCommandBarsExchange.h"
#include "toolkit/commandbars/controls/CXTPControlButton.h"
#include "toolkit/commandbars/controls/CXTPControlComboBox.h"
#include "toolkit/commandbars/controls/CXTPControlCustom.h"
#include "toolkit/commandbars/controls/CXTPControlEdit.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

// A control class the program never registers: its saved sections cannot be loaded.
class UnregisteredControl : public CXTPControlButton {
    DECLARE_DYNCREATE(UnregisteredControl)
};
// The runtime class gives the archive a name and a schema to write, so a bar holding this control
// can still be saved. IMPLEMENT_RUNTIMECLASS takes the factory as an argument and does not define
// it, so CreateObject has to be written by hand below.
IMPLEMENT_RUNTIMECLASS(UnregisteredControl, CXTPControlButton, VERSIONABLE_SCHEMA | 8,
                       &UnregisteredControl::CreateObject)
CObject* UnregisteredControl::CreateObject()
{
    return new UnregisteredControl;
}

namespace {

using BarList = CArray<CXTPCommandBar*, CXTPCommandBar*>;
using SavedBars = std::vector<BYTE>;

// Two bars of a host: a shared popup bar behind a drop-down button on each, an edit box, a
// combo box with items, a hosted-window control and a temporary entry.
struct HostBars : ::testing::Test {
    void SetUp() override
    {
        EnsurePaintManager();
        standard.SetTitle("Standard");
        standard.SetBarID(59392);
        formatting.SetTitle("Formatting");
        // The registry test looks for this flag on the loaded bar by name, so it has to stay off
        // on this bar.
        formatting.SetCustomizable(FALSE);
        CXTPControls* controls = standard.GetControls();
        CXTPControl* open = controls->Add(kControlButton, 101);
        open->SetCaption("&Open");
        open->SetStyle(kButtonIconAndCaption);
        open->SetBeginGroup(TRUE);
        // The custom caption takes precedence over "&Open": after loading, GetCaption() is
        // expected to give "Open picture".
        open->SetCustomCaption("Open picture");
        open->SetDescription("Opens a picture");
        open->SetCategory("File");
        open->GetDocTemplatesAssigned()[3] = TRUE;
        popupA = static_cast<CXTPControlPopup*>(controls->Add(kControlButtonPopup, 102));
        popupA->SetCaption("Recent");
        // Adding a kControlButtonPopup brings a popup bar with it. The pointer kept here is
        // borrowed from popupA; the tests compare loaded bars against it.
        shared = popupA->GetCommandBar();
        shared->SetTitle("Recent");
        shared->GetControls()->Add(kControlButton, 201)->SetCaption("sunset.jpg");
        shared->GetControls()->Add(kControlButton, 202)->SetCaption("harbour.tif");
        auto* edit = static_cast<CXTPControlEdit*>(controls->Add(kControlEdit, 4100));
        edit->SetWidth(150);
        edit->SetReadOnly(TRUE);
        auto* combo = static_cast<CXTPControlComboBox*>(controls->Add(kControlComboBox, 4200));
        combo->SetWidth(120);
        combo->SetComboStyle(3);
        combo->AddString("Natural");
        combo->AddString("Vivid");
        auto* custom = static_cast<CXTPControlCustom*>(controls->Add(kControlCustom, 4500));
        custom->SetBorders(2, 3, 2, 3);
        custom->SetSize(CSize(100, 20));
        custom->SetVerticalPositionOption(CXTPControlCustom::kVerticalButton);
        // The last argument marks the control as temporary. It is the sixth control of this bar,
        // so five are expected back and a search for 103 must find nothing.
        controls->Add(kControlButton, 103, CString(), -1, TRUE)->SetCaption("temporary");

        popupB = static_cast<CXTPControlPopup*>(formatting.GetControls()->Add(kControlButtonPopup, 301));
        // Replaces the popup bar that came with 301 by the one behind 102, so two controls in
        // different bars point at the same object. This is what makes the save meet one bar twice.
        popupB->SetCommandBar(shared);
        formatting.GetControls()->Add(kControlButton, 302)->SetCaption("Bold");
    }

    SavedBars SaveToArchive(UINT schema = 8)
    {
        CMemFile file;
        {
            // The archive lives in its own block and is closed there: it buffers what it writes,
            // so the length of the file is right only after Close() has flushed it.
            CArchive ar(&file, CArchive::store);
            CXTPPropExchangeArchive px(ar);
            px.m_schema = schema;
            XTPCommandBarsExchangeContext context;
            CXTPCommandBar* bars[] = {&standard, &formatting};
            XTPSaveCommandBars(&px, bars, 2, context);
            ar.Close();
        }
        SavedBars bytes((size_t)file.GetLength());
        // Writing left the file position at the end; without the seek, Read would return no bytes.
        file.SeekToBegin();
        file.Read(bytes.data(), (UINT)bytes.size());
        return bytes;
    }
    // The cause of the archive exception, or -1 when loading went through.
    static int LoadFromArchive(SavedBars bytes, BarList& bars)
    {
        // CMemFile works directly on the memory it is given. Taking the bytes by value gives this
        // call its own writable buffer, which outlives both the file and the archive reading from
        // it.
        CMemFile file(bytes.data(), (UINT)bytes.size());
        CArchive ar(&file, CArchive::load);
        CXTPPropExchangeArchive px(ar);
        // The direction has to be set by hand for a loading archive exchange. It must be set
        // before XTPLoadCommandBars runs.
        px.m_loading = TRUE;
        XTPCommandBarsExchangeContext context;
        // Archive exceptions are thrown as pointers and freed with Delete(), so the cause is
        // copied out first. Exceptions of other types pass through and fail the test.
        try {
            XTPLoadCommandBars(&px, bars, context);
        } catch (CArchiveException* e) {
            const int cause = e->m_cause;
            e->Delete();
            return cause;
        }
        return -1;
    }
    static void Release(BarList& bars)
    {
        // Drops one reference for each entry, including the shared popup bar and the combo box's
        // list, which stand in the list as entries of their own. The array holds raw pointers, so
        // RemoveAll() alone would free none of the bars.
        for (int i = 0; i < bars.GetSize(); ++i)
            bars[i]->InternalRelease();
        bars.RemoveAll();
    }
    // The bar as saved: its keys and its controls without the temporary ones.
    static void ExpectSameBar(CXTPCommandBar* expected, CXTPCommandBar* loaded)
    {
        EXPECT_STREQ(loaded->GetTitle(), expected->GetTitle());
        EXPECT_EQ(loaded->GetBarID(), expected->GetBarID());
        EXPECT_EQ(loaded->IsCustomizable(), expected->IsCustomizable());
        // The original still contains its temporary controls and would not compare equal.
        // Duplicate() gives a copy to compare with, and that copy belongs to this function until
        // InternalRelease(). The checks are EXPECT, not ASSERT, so a mismatch cannot skip the
        // release.
        CXTPControls* saved = expected->GetControls()->Duplicate();
        EXPECT_TRUE(saved->IsEqual(loaded->GetControls()));
        saved->InternalRelease();
    }

    TestBar standard;
    TestBar formatting;
    // Borrowed pointers into the two bars above, filled by SetUp(); the fixture does not release
    // them.
    CXTPControlPopup* popupA = nullptr;
    CXTPControlPopup* popupB = nullptr;
    CXTPCommandBar* shared = nullptr;
};

}  // namespace

TEST_F(HostBars, ArchiveRoundTripComparesEqualAndLinksTheSharedPopupTwice)
{
    BarList bars;
    ASSERT_EQ(LoadFromArchive(SaveToArchive(), bars), -1);
    // The two bars, the shared popup bar saved once and the combo box's list.
    ASSERT_EQ(bars.GetSize(), 4);
    // A bar reached through a control follows the bar that holds the control: standard, then the
    // popup bar behind 102, then the list behind 4200, and last formatting. Control 301 adds no
    // fifth entry, because its popup bar is already in the list. The fixed indexes in these tests
    // depend on this order.
    ExpectSameBar(&standard, bars[0]);
    ExpectSameBar(shared, bars[1]);
    EXPECT_TRUE(bars[2]->IsKindOf(RUNTIME_CLASS(CXTPControlComboBoxList)));
    ExpectSameBar(&formatting, bars[3]);
    EXPECT_TRUE(bars[1]->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)));

    CXTPControls* loaded = bars[0]->GetControls();
    EXPECT_EQ(loaded->GetCount(), standard.GetControlCount() - 1) << "no temporary control";
    EXPECT_EQ(loaded->FindControl(103), nullptr);
    CXTPControl* a = loaded->FindControl(102);
    CXTPControl* b = bars[3]->GetControls()->FindControl(301);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Pointer equality is the point here: two equal copies of the popup bar would pass
    // ExpectSameBar but fail these two checks.
    EXPECT_EQ(a->GetCommandBar(), bars[1]);
    EXPECT_EQ(b->GetCommandBar(), bars[1]) << "both controls share the one loaded popup bar";

    // IsEqual() above covers the controls as a whole; these checks name single values, so a key
    // that both the save and the comparison ignore is still noticed.
    CXTPControl* open = loaded->FindControl(101);
    EXPECT_EQ(open->GetStyle(), kButtonIconAndCaption);
    EXPECT_STREQ(open->GetCaption(), "Open picture");
    EXPECT_STREQ(open->GetCategory(), "File");
    EXPECT_TRUE(open->GetDocTemplatesAssigned()[3]);
    auto* edit = dynamic_cast<CXTPControlEdit*>(loaded->FindControl(4100));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetWidth(), 150);
    EXPECT_TRUE(edit->GetReadOnly());
    auto* combo = dynamic_cast<CXTPControlComboBox*>(loaded->FindControl(4200));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetComboStyle(), 3u);
    ASSERT_EQ(combo->GetCount(), 2);
    EXPECT_STREQ(combo->GetList()->GetText(1), "Vivid");
    auto* custom = dynamic_cast<CXTPControlCustom*>(loaded->FindControl(4500));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetBorders(), CRect(2, 3, 2, 3));
    EXPECT_EQ(custom->GetControlSize(), CSize(100, 20));
    EXPECT_EQ(custom->GetVerticalPositionOption(), CXTPControlCustom::kVerticalButton);
    Release(bars);
}

TEST_F(HostBars, RegistryRoundTripComparesEqual)
{
    const char* path = "Software\\ZelimTests\\CommandBars";
    // Clears what an interrupted run may have left, since old values under this path would be read
    // back with the new ones.
    XTPRegDeleteTree(nullptr, path);
    {
        // Writer and reader each live in their own block, so the writer is gone before the reader
        // opens the path, and the reader is gone before the tree is deleted. Each also has its own
        // context, so the links between bars must come from the stored data.
        CXTPPropExchangeRegistry px(FALSE, HKEY_CURRENT_USER, path);
        XTPCommandBarsExchangeContext context;
        CXTPCommandBar* bars[] = {&standard, &formatting};
        XTPSaveCommandBars(&px, bars, 2, context);
    }
    BarList bars;
    {
        CXTPPropExchangeRegistry px(TRUE, HKEY_CURRENT_USER, path);
        XTPCommandBarsExchangeContext context;
        XTPLoadCommandBars(&px, bars, context);
    }
    // Deleted before the first ASSERT, which would leave the test at once and keep the keys in the
    // user's registry.
    XTPRegDeleteTree(nullptr, path);
    ASSERT_EQ(bars.GetSize(), 4);
    ExpectSameBar(&standard, bars[0]);
    ExpectSameBar(shared, bars[1]);
    ExpectSameBar(&formatting, bars[3]);
    EXPECT_EQ(bars[3]->GetControls()->FindControl(301)->GetCommandBar(), bars[1]);
    EXPECT_FALSE(bars[3]->IsCustomizable());
    auto* combo = dynamic_cast<CXTPControlComboBox*>(bars[0]->GetControls()->FindControl(4200));
    ASSERT_NE(combo, nullptr);
    // The combo box must use the very list object that was loaded as the third bar, not an empty
    // one of its own.
    EXPECT_EQ(combo->GetList(), bars[2]);
    EXPECT_EQ(combo->GetCount(), 2);
    Release(bars);
}

// The registry keeps the schema it was saved with ("Schema"); an archive's sections take the
// schema of their stored class.
TEST_F(HostBars, KeysOfLaterSchemasKeepTheirDefaultsUnderAnOlderOne)
{
    CXTPControl* open = standard.GetControls()->FindControl(101);
    // These two calls, together with the read-only edit box from SetUp(), move three values away
    // from their defaults. A value that was loaded can then be told from one that fell back.
    open->SetCloseSubMenuOnClick(FALSE);
    open->SetCustomStyle(kButtonCaption);
    auto* edit = static_cast<CXTPControlEdit*>(standard.GetControls()->FindControl(4100));
    const char* path = "Software\\ZelimTests\\CommandBarsSchema";
    struct Case {
        UINT schema;
        BOOL closeSubMenu;
        BOOL customStyle;
        BOOL readOnly;
    };
    // With schema 8 the stored values return: FALSE, TRUE, TRUE. With schema 6 the three keys are
    // left out and the defaults show: submenus close on a click, the style is not the custom one,
    // and the edit box is writable. The width of 150 survives both passes.
    for (Case c : {Case{8, FALSE, TRUE, TRUE}, Case{6, TRUE, FALSE, FALSE}}) {
        SCOPED_TRACE(c.schema);
        // Needed in each pass: values written under schema 8 would otherwise still be there when
        // schema 6 is read.
        XTPRegDeleteTree(nullptr, path);
        {
            CXTPPropExchangeRegistry px(FALSE, HKEY_CURRENT_USER, path);
            px.m_schema = c.schema;
            XTPCommandBarsExchangeContext context;
            CXTPCommandBar* bars[] = {&standard, &formatting};
            XTPSaveCommandBars(&px, bars, 2, context);
        }
        BarList bars;
        {
            // No schema is set on the reader. It has to take the number from the stored "Schema"
            // value, which the check after loading confirms.
            CXTPPropExchangeRegistry px(TRUE, HKEY_CURRENT_USER, path);
            XTPCommandBarsExchangeContext context;
            XTPLoadCommandBars(&px, bars, context);
            EXPECT_EQ(px.m_schema, c.schema);
        }
        XTPRegDeleteTree(nullptr, path);
        ASSERT_EQ(bars.GetSize(), 4);
        CXTPControl* loaded = bars[0]->GetControls()->FindControl(101);
        EXPECT_EQ(loaded->GetCloseSubMenuOnClick(), c.closeSubMenu) << "from schema 7 on";
        EXPECT_EQ(loaded->GetStyle() == kButtonCaption, c.customStyle) << "from schema 8 on";
        auto* loadedEdit = static_cast<CXTPControlEdit*>(bars[0]->GetControls()->FindControl(4100));
        EXPECT_EQ(loadedEdit->GetReadOnly(), c.readOnly) << "from schema 8 on";
        EXPECT_EQ(loadedEdit->GetWidth(), edit->GetWidth()) << "from schema 6 on";
        Release(bars);
    }
}

TEST_F(HostBars, AnUnknownClassRaisesBadClass)
{
    // The control goes into the second bar, so the first bar and its popup have already been read
    // when loading fails. The empty list below therefore shows that finished bars are dropped as
    // well.
    formatting.GetControls()->AddControl(new UnregisteredControl, 777);
    BarList bars;
    EXPECT_EQ(LoadFromArchive(SaveToArchive(), bars), CArchiveException::badClass);
    EXPECT_EQ(bars.GetSize(), 0) << "nothing half-loaded is handed out";
}

TEST_F(HostBars, ATruncatedArchiveEndsWithEndOfFile)
{
    SavedBars bytes = SaveToArchive();
    // Three cuts: in the middle of the data, one byte short of complete, and after three bytes,
    // where hardly anything can be read. Each must give the same cause and an empty list.
    for (size_t keep : {bytes.size() / 2, bytes.size() - 1, size_t(3)}) {
        SCOPED_TRACE(keep);
        BarList bars;
        EXPECT_EQ(LoadFromArchive(SavedBars(bytes.begin(), bytes.begin() + (long)keep), bars),
                  CArchiveException::endOfFile);
        EXPECT_EQ(bars.GetSize(), 0);
    }
}

namespace {

constexpr UINT kSavedCustomBarId = 4711;
const char* const kHostBarsPath = "Software\\ZelimTests\\CommandBarsHost";

// A frame with the menu bar, "Standard" and a floating user bar whose flags differ from the
// defaults, saved into the registry with a schema.
void SaveHostBars(UINT schema, bool unreadable = false)
{
    XTPRegDeleteTree(nullptr, kHostBarsPath);
    FrameFixture saved;
    ASSERT_NE(saved.toolBar, nullptr);
    CXTPToolBar* custom = saved.host->AddCustomBar("Colours", kSavedCustomBarId, TRUE);
    ASSERT_NE(custom, nullptr);
    custom->GetControls()->Add(kControlButton, 1001)->SetCaption("Red");
    custom->SetCloseable(FALSE);
    custom->SetContextMenuPresent(FALSE);
    // The control sits in the last of the three bars, so the menu bar and "Standard" are readable
    // before the loader reaches it.
    if (unreadable)
        custom->GetControls()->AddControl(new UnregisteredControl, 777);
    CXTPPropExchangeRegistry px(FALSE, HKEY_CURRENT_USER, kHostBarsPath);
    // The schema has to be set before SaveCommandBars(), which writes under it. The exchange is
    // declared after the frame and so is destroyed before it.
    px.m_schema = schema;
    saved.host->SaveCommandBars(&px);
}

}  // namespace

TEST(CXTPCommandBarsHostExchangeTest, ToolBarFlagsReadAtSchemaEightAndSix)
{
    struct Case {
        UINT schema;
        BOOL closeable;
        BOOL contextMenuPresent;
    };
    // Before schema 7 neither flag is stored: both keep their defaults.
    for (Case c : {Case{8, FALSE, FALSE}, Case{6, TRUE, TRUE}}) {
        SCOPED_TRACE(c.schema);
        SaveHostBars(c.schema);
        // The frame starts with neither bar, so the three bars counted below must all come from
        // the save.
        FrameFixture loaded{FrameFixture::Options{.toolbar = false, .menuBar = false}};
        ASSERT_NE(loaded.host, nullptr);
        {
            CXTPPropExchangeRegistry px(TRUE, HKEY_CURRENT_USER, kHostBarsPath);
            loaded.host->LoadCommandBars(&px);
            EXPECT_EQ(px.m_schema, c.schema);
        }
        XTPRegDeleteTree(nullptr, kHostBarsPath);
        // The menu bar, "Standard" and the user bar, in that order; the checks by index below rely
        // on it.
        ASSERT_EQ(loaded.host->GetCount(), 3);
        CXTPMenuBar* menuBar = loaded.host->GetMenuBar();
        ASSERT_NE(menuBar, nullptr);
        EXPECT_EQ(static_cast<CXTPToolBar*>(menuBar), loaded.host->GetAt(0));
        EXPECT_EQ(menuBar->GetResourceId(), (UINT)IDR_TEST_FRAME);
        EXPECT_GT(menuBar->GetControlCount(), 0);

        CXTPToolBar* standard = loaded.host->GetAt(1);
        EXPECT_STREQ(standard->GetTitle(), "Standard");
        EXPECT_TRUE(standard->IsBuiltIn());
        EXPECT_FALSE(standard->IsTearOff());
        // At schema 8 the user bar loads as not closeable while this one stays closeable, so the
        // flag belongs to the single bar and not to the host.
        EXPECT_TRUE(standard->IsCloseable());
        EXPECT_EQ(standard->GetPosition(), kBarTop);
        EXPECT_TRUE(standard->IsDocked());

        // Looked up by its id and not by position: the id given to AddCustomBar() has to survive
        // the round trip.
        CXTPToolBar* custom = loaded.host->GetToolBar(kSavedCustomBarId);
        ASSERT_NE(custom, nullptr);
        EXPECT_FALSE(custom->IsBuiltIn());
        EXPECT_TRUE(custom->IsTearOff());
        EXPECT_EQ(custom->IsCloseable(), c.closeable);
        EXPECT_EQ(custom->GetContextMenuPresent(), c.contextMenuPresent);
        EXPECT_TRUE(custom->IsFloating());
        EXPECT_TRUE(custom->IsWindowVisible());
        ASSERT_NE(custom->GetControls()->FindControl(1001), nullptr);
        EXPECT_STREQ(custom->GetControls()->FindControl(1001)->GetCaption(), "Red");
    }
}

TEST(CXTPCommandBarsHostExchangeTest, AnUnreadableSaveLeavesTheHostsBars)
{
    SaveHostBars(8, true);
    // This frame keeps its default menu bar and toolbar, so there are two bars that a failed load
    // could damage.
    FrameFixture loaded;
    ASSERT_NE(loaded.toolBar, nullptr);
    // Stays at -1 if no exception arrives, which the check for badClass then reports.
    int cause = -1;
    try {
        // The exchange is local to the try block, so it is destroyed on the way to the handler and
        // no longer uses the path when the tree is deleted.
        CXTPPropExchangeRegistry px(TRUE, HKEY_CURRENT_USER, kHostBarsPath);
        loaded.host->LoadCommandBars(&px);
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    XTPRegDeleteTree(nullptr, kHostBarsPath);
    EXPECT_EQ(cause, CArchiveException::badClass);
    ASSERT_EQ(loaded.host->GetCount(), 2);
    // Compared as pointers: the host must still hold the same bar objects as before the load, not
    // rebuilt ones with equal contents.
    EXPECT_EQ(loaded.host->GetAt(1), loaded.toolBar);
    EXPECT_EQ(loaded.host->GetMenuBar(), loaded.menuBar);
    EXPECT_EQ(loaded.host->GetToolBar(kSavedCustomBarId), nullptr);
}

TEST(CXTPCommandBarsHostExchangeTest, MenuBarKeepsItsResourceAndDocumentMenus)
{
    constexpr UINT kDocumentMenu = 200;
    // Declared outside both blocks, because the saved bytes must outlive the frame they came from.
    CMemFile file;
    {
        FrameFixture saved{FrameFixture::Options{.toolbar = false}};
        ASSERT_NE(saved.menuBar, nullptr);
        // A document menu with a button and a submenu, kept apart from the shown controls.
        auto* document = new CXTPControls;
        document->SetParent(saved.menuBar);
        document->SetCommandBars(saved.host);
        document->Add(kControlButton, 801)->SetCaption("&Layer");
        auto* sub = static_cast<CXTPControlPopup*>(document->Add(kControlPopup, 802));
        sub->SetCaption("&Blend");
        sub->GetCommandBar()->GetControls()->Add(kControlButton, 901)->SetCaption("Multiply");
        // The document's controls are reachable only through this map, under the key 200, and not
        // among the menu bar's own controls. Saving must therefore walk the map as well, and
        // loading must restore the same key.
        saved.menuBar->GetMDIMenus().SetAt(kDocumentMenu, document);
        CArchive ar(&file, CArchive::store);
        CXTPPropExchangeArchive px(ar);
        saved.host->SaveCommandBars(&px);
        ar.Close();
    }
    // The same file object is read back, so its position has to return from the end of the written
    // data to the start.
    file.SeekToBegin();
    FrameFixture loaded{FrameFixture::Options{.toolbar = false, .menuBar = false}};
    {
        CArchive ar(&file, CArchive::load);
        CXTPPropExchangeArchive px(ar);
        px.m_loading = TRUE;
        loaded.host->LoadCommandBars(&px);
    }
    CXTPMenuBar* menuBar = loaded.host->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(menuBar->GetResourceId(), (UINT)IDR_TEST_FRAME);
    ASSERT_EQ(menuBar->GetMDIMenus().GetCount(), 1);
    CXTPControls* document = nullptr;
    // Lookup() fills the pointer only when the key is found, so the ASSERT has to stand before the
    // first use of document.
    ASSERT_TRUE(menuBar->GetMDIMenus().Lookup(kDocumentMenu, document));
    ASSERT_EQ(document->GetCount(), 2);
    EXPECT_STREQ(document->GetAt(0)->GetCaption(), "&Layer");
    // Follows the saved chain one level down: document menu 200, its second control 802, the popup
    // bar behind that, and in it the single button 901.
    CXTPCommandBar* blend = document->GetAt(1)->GetCommandBar();
    ASSERT_NE(blend, nullptr) << "the submenu of a document menu is linked after loading";
    ASSERT_EQ(blend->GetControlCount(), 1);
    EXPECT_EQ(blend->GetControl(0)->GetID(), 901);
}
