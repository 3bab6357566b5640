// Dark combo boxes: frames by state, disabled looks, layer items, auto-completion through keys
// pumped by the framework, and an open list closed every way in a step panel and in a dialog.
#include "tests/ui/controls/TestDialogs.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/SharedDrawing.h"
#include "tests/ui/controls/KitTestSupport.h"
#include "toolkit/common/CXTPColorManager.h"
#include "ui/controls/CBlackComboBox.h"
#include "ui/controls/CBlackPaneDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

HWND MakeCombo(NotificationRecorder& parent, DWORD style, int id = 1037)
{
    HWND h = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 10, 10, 150, 200,
                               parent.m_hWnd, (HMENU)(INT_PTR)id, nullptr, nullptr);
    ::SendMessageA(h, WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), TRUE);
    return h;
}

void MoveCursorAway() { ::SetCursorPos(1270, 1010); }

TEST(CBlackComboBoxTest, NormalAndFocusedFrames)
{
    MoveCursorAway();
    NotificationRecorder parent;
    CBlackComboBox combo;
    ASSERT_TRUE(combo.SubclassWindow(MakeCombo(parent, CBS_DROPDOWNLIST)));
    combo.AddString("Normal");
    combo.SetCurSel(0);
    CRect rc;
    combo.GetClientRect(&rc);
    auto px = CaptureClient(combo.m_hWnd);
    EXPECT_EQ(combo.GetLastFrameState(), 1);
    EXPECT_EQ(px->Pixel(0, 0), RGB(57, 69, 82)) << RgbText(px->Pixel(0, 0));
    EXPECT_EQ(px->Pixel(rc.right - 4, 3), RGB(80, 85, 100)) << RgbText(px->Pixel(rc.right - 4, 3));

    ::SetForegroundWindow(parent.m_hWnd);
    combo.SetFocus();
    PumpPending();
    ASSERT_TRUE(combo.HasFocus());
    px = CaptureClient(combo.m_hWnd);
    EXPECT_EQ(combo.GetLastFrameState(), 2);
    EXPECT_EQ(px->Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(px->Pixel(rc.right - 4, 3), RGB(86, 152, 233)) << RgbText(px->Pixel(rc.right - 4, 3));
}

// WM_TIMER messages the window takes from the queue while the pointer rests for ms.
int TimersWhileResting(HWND hwnd, int ms)
{
    int timers = 0;
    const DWORD start = ::GetTickCount();
    while (int(::GetTickCount() - start) < ms) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            timers += msg.message == WM_TIMER && msg.hwnd == hwnd;
            FwDispatchStep(&msg);
        }
    }
    return timers;
}

// The hot look comes with the pointer over the control or its edit field and goes when the
// system tells the pointer left; nothing looks for the pointer meanwhile. Leaving a focused
// control keeps its hot look.
TEST(CBlackComboBoxTest, HoverFollowsThePointerAsTheSystemTellsIt)
{
    struct Case {
        const char* name;
        DWORD style;
        bool focused;
    } cases[] = {
        {"a list", CBS_DROPDOWNLIST, false},
        {"an edit field", CBS_DROPDOWN, false},
        {"a focused list", CBS_DROPDOWNLIST, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveCursorAway();
        NotificationRecorder parent;
        CBlackComboBox combo;
        ASSERT_TRUE(combo.SubclassWindow(MakeCombo(parent, c.style)));
        ::SetForegroundWindow(parent.m_hWnd);
        if (c.focused)
            combo.SetFocus();
        PumpFramework();
        CaptureClient(combo.m_hWnd);
        ASSERT_EQ(combo.GetLastFrameState(), c.focused ? 2 : 1);
        // The pointer arrives where the user would rest it: on the edit field when there is one.
        HWND edit = ::GetWindow(combo.m_hWnd, GW_CHILD);
        HWND under = c.style == CBS_DROPDOWN ? edit : combo.m_hWnd;
        ASSERT_NE(under, nullptr);
        CRect wr;
        ::GetWindowRect(under, &wr);
        ::SetCursorPos(wr.CenterPoint().x, wr.CenterPoint().y);
        ::SendMessageA(under, WM_SETCURSOR, (WPARAM)under, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_TRUE(combo.IsHovering());
        EXPECT_EQ(combo.GetLastFrameState(), 2);  // redrawn at once, hot
        EXPECT_EQ(TimersWhileResting(combo.m_hWnd, 400), 0) << "a timer looks for the pointer";
        EXPECT_TRUE(combo.IsHovering());

        const int drawnBefore = combo.GetLastFrameState();
        MoveCursorAway();
        EXPECT_TRUE(PumpFrameworkUntil([&] { return !combo.IsHovering(); }, 5000))
            << "the leave was not told";
        EXPECT_EQ(combo.GetLastFrameState(), c.focused ? 2 : 1);
        EXPECT_EQ(drawnBefore, 2);
    }
}

TEST(CBlackComboBoxTest, DisabledLooks)
{
    MoveCursorAway();
    NotificationRecorder parent;
    CBlackComboBox combo;
    CBlackComboLayerBox layer;
    ASSERT_TRUE(combo.SubclassWindow(MakeCombo(parent, CBS_DROPDOWNLIST)));
    HWND layerHwnd = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST |
                                       CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 10, 50, 150, 200, parent.m_hWnd,
                                       (HMENU)1038, nullptr, nullptr);
    ASSERT_TRUE(layer.SubclassWindow(layerHwnd));
    combo.EnableWindow(FALSE);
    layer.EnableWindow(FALSE);
    const CXTPColorManager* colors = CXTPColorManager::Instance();
    auto a = CaptureClient(combo.m_hWnd);
    EXPECT_EQ(a->Pixel(1, 1), colors->GetColor(51)) << RgbText(a->Pixel(1, 1));
    EXPECT_EQ(a->Pixel(0, 0), combo.m_backgroundColor) << RgbText(a->Pixel(0, 0));  // no frame line
    // The drop-down button is still drawn by state (1 here), the arrow on the deflated button.
    CRect client;
    combo.GetClientRect(&client);
    const int buttonWidth = ::GetSystemMetrics(SM_CXVSCROLL) + 1;
    CRect button(client.right - 1 - buttonWidth + 2, client.top + 1, client.right - 1, client.bottom - 1);
    button.DeflateRect(1, 1);
    EXPECT_EQ(RgbText(a->Pixel(button.left, button.top)), RgbText(RGB(80, 85, 100)));
    EXPECT_EQ(RgbText(a->Pixel(button.right - 1, button.bottom - 1)), RgbText(RGB(80, 85, 100)));
    EXPECT_EQ(RgbText(a->Pixel(button.left - 1, button.top)), RgbText(colors->GetColor(51)));
    const int x0 = (button.left + button.right - 4) / 2, y0 = (button.top + button.bottom - 2) / 2;
    EXPECT_EQ(RgbText(a->Pixel(x0, y0)), RgbText(RGB(190, 192, 199)));
    EXPECT_EQ(RgbText(a->Pixel(x0 + 2, y0 + 2)), RgbText(RGB(190, 192, 199)));
    auto b = CaptureClient(layer.m_hWnd);
    EXPECT_EQ(b->Pixel(0, 0), colors->GetColor(52)) << RgbText(b->Pixel(0, 0));
    EXPECT_EQ(b->Pixel(1, 1), RGB(132, 137, 150)) << RgbText(b->Pixel(1, 1));
}

TEST(CBlackComboBoxTest, LayerItemsNeutralTaggedAndNone)
{
    COLORREF fill, text;
    CBlackComboLayerBox::ItemColors(0, FALSE, FALSE, fill, text);
    EXPECT_EQ(fill, RGB(209, 208, 210));
    CBlackComboLayerBox::ItemColors(3, FALSE, FALSE, fill, text);
    EXPECT_EQ(fill, BlendTagColor(3, RGB(144, 151, 161)));
    EXPECT_EQ(text, RGB(16, 16, 16));
    CBlackComboLayerBox::ItemColors(3, FALSE, TRUE, fill, text);
    EXPECT_EQ(fill, RGB(65, 134, 206));

    MoveCursorAway();
    NotificationRecorder parent;
    CBlackComboLayerBox first, second;
    for (CBlackComboLayerBox* box : {&first, &second}) {
        HWND h = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                                   CBS_HASSTRINGS, 10, box == &first ? 10 : 50, 150, 200, parent.m_hWnd,
                                   (HMENU)1037, nullptr, nullptr);
        ASSERT_TRUE(box->SubclassWindow(h));
        box->AddString("Normal");
        box->AddString("Multiply");
        box->AddString(box == &first ? "" : "none");
    }
    DibSurface a(80, 15), b(80, 15);
    for (auto [box, surface] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
        DRAWITEMSTRUCT dis{ODT_COMBOBOX, 1037, 2, ODA_DRAWENTIRE, 0, box->m_hWnd, surface->dc.m_hDC, {0, 0, 80, 15}, 0};
        box->DrawItem(&dis);
    }
    EXPECT_EQ(a.Pixel(1, 1), BlendTagColor(2, RGB(144, 151, 161)));
    int textPixels = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 80; ++x) {
            ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;  // the empty entry reads "none"
            textPixels += a.Pixel(x, y) != a.Pixel(1, 1);
        }
    EXPECT_GT(textPixels, 10);

    // The closed field shows item 0 in the neutral colour.
    first.SetCurSel(0);
    auto px = CaptureClient(first.m_hWnd);
    EXPECT_EQ(px->Pixel(6, 5), RGB(209, 208, 210)) << RgbText(px->Pixel(6, 5));
}

TEST(CBlackComboBoxTest, AutoCompleteTypedLettersButNotBackspace)
{
    NotificationRecorder parent;
    CBlackComboBox combo;
    ASSERT_TRUE(combo.SubclassWindow(MakeCombo(parent, CBS_DROPDOWN | CBS_AUTOHSCROLL)));
    combo.AddString("Multiply");
    combo.AddString("Screen");
    combo.EnableAutoComplete(TRUE);
    HWND edit = ::GetWindow(combo.m_hWnd, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    ::SetForegroundWindow(parent.m_hWnd);
    ::SetFocus(edit);
    auto key = [&](UINT vk) {
        ::PostMessageA(edit, WM_KEYDOWN, vk, 1);
        ::PostMessageA(edit, WM_KEYUP, vk, 0xC0000001);
        PumpFramework();
    };
    key('S');
    key('C');
    EXPECT_STREQ(combo.GetWindowText(), "Screen");
    DWORD sel = combo.GetEditSel();
    EXPECT_EQ(LOWORD(sel), 2);
    EXPECT_EQ(HIWORD(sel), 6);  // "reen" selected

    ::PostMessageA(edit, WM_KEYDOWN, VK_BACK, 1);
    PumpFramework();
    EXPECT_TRUE(combo.IsDeleteKeyDown());
    ::PostMessageA(edit, WM_KEYUP, VK_BACK, 0xC0000001);
    PumpFramework();
    EXPECT_FALSE(combo.IsDeleteKeyDown());
    EXPECT_STREQ(combo.GetWindowText(), "Sc");  // the selection went, nothing completed again
}

// A step pane with a blend list that, as the Effects pane, applies the list's entry on
// CBN_SELCHANGE and on nothing else.
class BlendPane : public CBlackPaneDlg {
public:
    BlendPane() : CBlackPaneDlg(IDD_TEST_PANE) {}
    CBlackComboLayerBox list;
    int applied = 0;
    int cancels = 0;
    void OnCancel() override
    {
        ++cancels;
        CBlackPaneDlg::OnCancel();
    }

protected:
    void OnBlendChange() { applied = list.GetCurSel(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BlendPane, CBlackPaneDlg)
    ON_CONTROL(CBN_SELCHANGE, 1037, OnBlendChange)
END_MESSAGE_MAP()

void Key(UINT vk)
{
    HWND focus = ::GetFocus();
    ::PostMessageA(focus, WM_KEYDOWN, vk, 1);
    ::PostMessageA(focus, WM_KEYUP, vk, 0xC0000001);
    PumpFramework();
}

HWND DropList(CComboBox& combo)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ::GetComboBoxInfo(combo.m_hWnd, &info);
    return info.hwndList;
}

// A press and release of the pointer on the open list's window at a point of its client area,
// which the list holds the capture for.
void ClickList(CComboBox& combo, POINT at)
{
    HWND list = DropList(combo);
    ::PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    PumpFramework();
}

POINT EntryPoint(CComboBox& combo, int entry)
{
    RECT rc{};
    ::SendMessageA(DropList(combo), LB_GETITEMRECT, entry, (LPARAM)&rc);
    return {rc.left + 5, (rc.top + rc.bottom) / 2};
}

struct BlendPanel {
    NotificationRecorder frame{400, 500};
    CBlackSwitchPanel panel;
    BlendPane page;
    BlendPanel()
    {
        panel.AddPage(&page, IDD_TEST_PANE);
        EXPECT_TRUE(panel.Create(&frame));
        panel.MoveWindow(0, 0, 200, 400);
        panel.ShowWindow(SW_SHOW);
        HWND h = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP |
                                   CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 5, 5, 120, 150,
                                   page.m_hWnd, (HMENU)1037, nullptr, nullptr);
        EXPECT_TRUE(page.list.SubclassWindow(h));
        for (const char* mode : {"Normal", "Multiply", "Screen", "Overlay"})
            page.list.AddString(mode);
        page.list.SetCurSel(0);
        ::SetForegroundWindow(frame.m_hWnd);
        page.list.SetFocus();
        PumpFramework();
    }
};

// Down in the open list applies the next entry at once; however the list then closes, it is
// closed, the panel and its pane stay, and the face shows the entry the pane applied. When the
// pane puts its entry back while the list is open (an undo), the face comes back to that one,
// unless the close chooses an entry itself.
TEST(CBlackComboBoxTest, AnOpenListClosesEveryWayWithTheFaceOnTheAppliedEntry)
{
    struct Case {
        const char* name;
        std::function<void(BlendPanel&)> close;
        int expected;
        int expectedAfterUndo;
    } cases[] = {
        {"Escape", [](BlendPanel&) { Key(VK_ESCAPE); }, 1, 0},
        {"Enter", [](BlendPanel&) { Key(VK_RETURN); }, 1, 0},
        {"a click outside", [](BlendPanel& f) { ClickList(f.page.list, {-300, -300}); }, 1, 0},
        {"the focus leaving", [](BlendPanel& f) { ::SetFocus(f.frame.m_hWnd); PumpFramework(); }, 1, 0},
        {"F4", [](BlendPanel&) { Key(VK_F4); }, 1, 0},
        {"a click on an entry", [](BlendPanel& f) { ClickList(f.page.list, EntryPoint(f.page.list, 2)); }, 2, 2},
        // The pointer passing over an entry moves the list's selection without a word.
        {"Enter over the entry the pointer rests on",
         [](BlendPanel& f) {
             const POINT p = EntryPoint(f.page.list, 3);
             ::PostMessageA(DropList(f.page.list), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
             PumpFramework();
             Key(VK_RETURN);
         },
         3, 3},
    };
    for (const Case& c : cases) {
        for (bool undo : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (undo ? ", after an undo" : ""));
            BlendPanel f;
            Key(VK_F4);
            ASSERT_TRUE(f.page.list.GetDroppedState());
            Key(VK_DOWN);
            ASSERT_EQ(f.page.applied, 1) << "Down did not apply the next entry";
            if (undo) {
                // What the Effects pane does when the layer's mode comes back.
                f.page.applied = 0;
                f.page.list.SetCurSel(0);
                PumpFramework();
                ASSERT_TRUE(f.page.list.GetDroppedState());
            }
            c.close(f);
            PumpFramework();
            const int expected = undo ? c.expectedAfterUndo : c.expected;
            EXPECT_FALSE(f.page.list.GetDroppedState()) << "the list stays open";
            EXPECT_EQ(f.page.list.GetCurSel(), expected);
            EXPECT_EQ(f.page.applied, expected) << "the pane did not apply what the face shows";
            EXPECT_TRUE(f.page.IsWindowVisible());
            EXPECT_TRUE(f.panel.IsWindowVisible());
            EXPECT_EQ(f.page.cancels, 0);
        }
    }
}

// In a dialog, Escape closes the open list and not the dialog; with the list closed it cancels
// the dialog as before. A list cancelled by a click outside keeps the entry Down chose.
TEST(CBlackComboBoxTest, EscapeInADialogClosesTheListFirst)
{
    NotificationRecorder owner;
    CBlackDlg dlg(IDD_TEST_DARK, &owner);
    ASSERT_TRUE(dlg.Create(IDD_TEST_DARK, &owner));
    dlg.ShowWindow(SW_SHOW);
    CBlackComboBox combo;
    ASSERT_TRUE(combo.SubclassWindow(::GetDlgItem(dlg.m_hWnd, IDC_TEST_COMBO)));
    for (const char* name : {"None", "Logo.png", "Stamp.png"})
        combo.AddString(name);
    combo.SetCurSel(0);
    ::SetForegroundWindow(dlg.m_hWnd);
    combo.SetFocus();
    PumpFramework();

    Key(VK_F4);
    ASSERT_TRUE(combo.GetDroppedState());
    Key(VK_DOWN);
    ClickList(combo, {-300, -300});
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(combo.GetCurSel(), 1);

    Key(VK_F4);
    ASSERT_TRUE(combo.GetDroppedState());
    Key(VK_ESCAPE);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_TRUE(dlg.IsWindowVisible()) << "Escape also cancelled the dialog";
    EXPECT_EQ(combo.GetCurSel(), 1);
    Key(VK_ESCAPE);
    EXPECT_FALSE(dlg.IsWindowVisible()) << "Escape no longer cancels the dialog";
}

}  // namespace
