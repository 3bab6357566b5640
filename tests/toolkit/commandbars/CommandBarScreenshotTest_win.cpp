// A window with a bar loaded from a test menu, its File menu and a submenu open, in the flat
// and the default themes: pixels of the open menus, and a screenshot for a person to look at.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "tests/toolkit/ScreenshotSupport.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/commandbars/controls/CXTPControlComboBox.h"
#include "toolkit/commandbars/controls/CXTPControlEdit.h"

#include <gtest/gtest.h>

namespace {

void BuildMenu(TestBar& bar)
{
    TestMenu recent;
    recent.Item("&1 sunset.jpg", 501).Item("&2 harbour.tif", 502).Item("&3 hall.hdr", 503);
    TestMenu file;
    file.Item("&New Project\tCtrl+N", 101)
        .Item("&Open...\tCtrl+O", 102)
        .Popup("Recent &Files", recent)
        .Separator()
        .Item("&Save Final Image...\tCtrl+S", 103)
        .Item("E&xport HDR", 104, MF_GRAYED)
        .Separator()
        .Item("E&xit", 105);
    TestMenu edit;
    edit.Item("&Undo\tCtrl+Z", 201).Item("&Redo\tCtrl+Y", 202);
    TestMenu view;
    view.Item("&Toolbar", 301, MF_CHECKED).Item("&Status Bar", 302);
    TestMenu menu;
    menu.Popup("&File", file).Popup("&Edit", edit).Popup("&View", view).Item("&Help", 401);
    LoadInto(&bar, menu.Handle());
}

}  // namespace

TEST(CommandBarScreenshot, MenuWithAnOpenSubmenuInTheFlatAndDefaultThemes)
{
    for (int theme : {0, 1}) {
        SCOPED_TRACE(theme);
        CXTPPaintManager* paint = CXTPPaintManager::SetTheme(theme);
        ::SetCursorPos(1270, 1010);
        CommandSite site;
        site.handled = {101, 102, 103, 105, 201, 202, 301, 302, 401, 501, 502, 503};
        site.checked = {301};
        site.MoveWindow(60, 60, 520, 360);
        TestBar bar(kBarTop, kBarTypeMenuBar);
        BuildMenu(bar);
        CRect client;
        site.GetClientRect(&client);
        ASSERT_TRUE(bar.Create(&site, CRect(0, 0, client.Width(), 26)));
        bar.Layout();
        site.UpdateWindow();
        bar.SetPopuped(0, FALSE);
        CXTPCommandBar* file = bar.GetControl(0)->GetCommandBar();
        ASSERT_TRUE(file->IsTrackingMode());
        file->SetPopuped(2, FALSE);
        CXTPCommandBar* recent = file->GetControl(2)->GetCommandBar();
        ASSERT_TRUE(recent->IsTrackingMode());
        recent->SetSelected(1, TRUE);
        PumpPending();
        bar.UpdateWindow();
        file->UpdateWindow();
        recent->UpdateWindow();

        // The File menu shows its items below the title; the disabled export and the update
        // handlers' states came through.
        EXPECT_FALSE(file->GetControl(4)->GetEnabled());
        EXPECT_TRUE(file->GetControl(0)->GetEnabled());
        CRect fileRect, recentRect, barRect;
        file->GetWindowRect(&fileRect);
        recent->GetWindowRect(&recentRect);
        bar.GetWindowRect(&barRect);
        EXPECT_GT(fileRect.top, barRect.top);
        EXPECT_GE(recentRect.left, fileRect.right - 4);
        // The popup's selected item is drawn differently from an unselected one.
        auto pixels = CaptureClient(recent->GetSafeHwnd());
        const CRect sel = recent->GetControl(1)->GetRect();
        const CRect other = recent->GetControl(2)->GetRect();
        EXPECT_NE(pixels->Pixel(sel.left + 3, sel.CenterPoint().y),
                  pixels->Pixel(other.left + 3, other.CenterPoint().y));
        SaveScreenshot(site.GetSafeHwnd(),
                       theme == 0 ? "commandbars-flat" : "commandbars-default");
        bar.SetTrackingMode(kTrackingOff);
        bar.DestroyWindow();
        (void)paint;
    }
    CXTPPaintManager::SetTheme(0);
}

// A toolbar with an edit box holding typed text and a combo box whose list is open.
TEST(CommandBarScreenshot, EditBoxAndAnOpenComboList)
{
    CXTPPaintManager::SetTheme(0);
    ::SetCursorPos(1270, 1010);
    CommandSite site;
    site.handled = {101, 4100, 4200};  // enabled by their update handlers
    site.MoveWindow(60, 60, 520, 300);
    TestBar bar;
    CRect client;
    site.GetClientRect(&client);
    ASSERT_TRUE(bar.Create(&site, CRect(0, 0, client.Width(), 30)));
    bar.GetControls()->Add(kControlButton, 101)->SetCaption("Open");
    auto* edit = static_cast<CXTPControlEdit*>(bar.GetControls()->Add(kControlEdit, 4100));
    edit->SetCaption("Name");
    edit->SetWidth(160);
    auto* combo = static_cast<CXTPControlComboBox*>(bar.GetControls()->Add(kControlComboBox, 4200));
    combo->SetWidth(140);
    for (const char* item : {"Natural", "Vivid", "Soft", "Black and white", "Sepia"})
        combo->AddString(item);
    combo->SetCurSel(1);
    for (int i = 0; i < bar.GetControlCount(); ++i)
        bar.GetControl(i)->SetStyle(kButtonCaption);
    bar.Layout();
    ::SetWindowTextA(edit->GetEditWindow(), "harbour at dusk");
    site.UpdateWindow();
    bar.SetPopuped(combo->GetIndex());
    CXTPControlComboBoxList* list = combo->GetList();
    ASSERT_TRUE(list->IsWindowVisible());
    list->SendMessage(LB_SETCURSEL, 3);
    PumpPending();
    bar.UpdateWindow();
    list->UpdateWindow();
    EXPECT_TRUE(::IsWindowEnabled(edit->GetEditWindow()));

    // The list opens right below the combo box, as wide as it.
    CRect listRect, comboRect = combo->GetRect();
    list->GetWindowRect(&listRect);
    bar.ClientToScreen(&comboRect);
    EXPECT_EQ(listRect.left, comboRect.left);
    EXPECT_EQ(listRect.top, comboRect.bottom);
    EXPECT_EQ(listRect.Width(), comboRect.Width());
    SaveScreenshot(site.GetSafeHwnd(), "commandbars-edit-combo");
    bar.SetTrackingMode(kTrackingOff);
    bar.DestroyWindow();
}
