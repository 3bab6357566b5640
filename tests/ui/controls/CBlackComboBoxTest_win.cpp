// Dark combo boxes: frames by state, disabled looks, layer items and auto-completion through
// keys pumped by the framework.
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/SharedDrawing.h"
#include "tests/ui/controls/KitTestSupport.h"
#include "toolkit/common/CXTPColorManager.h"
#include "ui/controls/CBlackComboBox.h"

#include <gtest/gtest.h>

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

TEST(CBlackComboBoxTest, HoverPollFollowsThePointer)
{
    NotificationRecorder parent;
    CBlackComboBox combo;
    ASSERT_TRUE(combo.SubclassWindow(MakeCombo(parent, CBS_DROPDOWNLIST)));
    CaptureClient(combo.m_hWnd);
    CRect wr;
    combo.GetWindowRect(&wr);
    ::SetCursorPos(wr.CenterPoint().x, wr.CenterPoint().y);
    combo.SendMessage(WM_SETCURSOR, (WPARAM)combo.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_TRUE(combo.IsHovering());
    EXPECT_EQ(combo.GetLastFrameState(), 2);  // redrawn at once, hot
    MoveCursorAway();
    combo.SendMessage(WM_TIMER, 1000, 0);
    EXPECT_FALSE(combo.IsHovering());
    EXPECT_EQ(combo.GetLastFrameState(), 1);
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

}  // namespace
