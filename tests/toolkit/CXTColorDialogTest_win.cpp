// The colour dialog under Wine: its layout, hex text and swatches, both pages, picks that end it
// and the Custom page's fields.
#include "toolkit/common/CXTColorDialog.h"
#include "toolkit/common/CXTColorPopup.h"

#include "tests/ui/WindowTestSupport.h"
#include "tests/toolkit/ScreenshotSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Reads at most 63 characters plus the terminator. Longer text comes back cut, which is enough for
// the captions and numbers compared here.
std::string Text(HWND hwnd)
{
    char text[64] = {};
    ::GetWindowTextA(hwnd, text, sizeof(text));
    return text;
}

// Gives the child's window rectangle in its parent's client coordinates. The rectangle is mapped
// from the screen as two corner points, so results compare directly only between windows with the
// same parent.
CRect ClientRectOf(HWND child)
{
    CRect rc;
    ::GetWindowRect(child, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A visible top-level window owning the dialog, as the popup's owner does in the program.
struct DialogOwner : CWnd {
    DialogOwner()
    {
        CreateEx(0, CWnd::DefaultClassName(), "owner", WS_POPUP | WS_VISIBLE,
                 CRect(20, 20, 420, 320), nullptr, 0);
    }
    ~DialogOwner() override { DestroyWindow(); }
};

// Runs the dialog modally with the action answering from inside its loop.
INT_PTR RunDialog(CXTColorDialog& dialog, const std::function<void(HWND)>& action)
{
    // Without this flag a dialog that never opened would skip all the expectations in the action,
    // and the test would still pass.
    bool ran = false;
    // The responder has to exist before DoModal, which does not return until the dialog ends. The
    // action therefore also has to bring about that end, by a button or by a pick that closes the
    // dialog.
    ScriptedResponder responder([&](HWND hwnd) {
        ran = true;
        action(hwnd);
    });
    const INT_PTR result = dialog.DoModal();
    EXPECT_TRUE(ran);
    return result;
}

}  // namespace

// Checks positions relative to other controls instead of fixed coordinates, then samples single
// pixels of a captured image for the swatches and their frame. The chart click at the end shows
// that swatch and hex text follow a pick while the dialog is still open.
TEST(CXTColorDialogTest, LayoutHexTextAndSwatches)
{
    DialogOwner owner;
    // The first colour is the new one and the second the current one, as the swatch checks below
    // show. 171 is 0xAB, hence the text 0102AB.
    CXTColorDialog dialog(RGB(1, 2, 171), RGB(200, 10, 10),
                          CPS_XT_SHOWHEXVALUE | CPS_XT_SHOW3DSELECTION, &owner);
    const INT_PTR result = RunDialog(dialog, [&](HWND hwnd) {
        EXPECT_EQ(Text(hwnd), "Colors");
        HWND hex = ::GetDlgItem(hwnd, XT_IDC_HEXEDIT);
        ASSERT_TRUE(hex);
        EXPECT_EQ(Text(hex), "Hex=0102AB");
        EXPECT_TRUE(::GetWindowLongPtrA(hex, GWL_STYLE) & ES_READONLY);
        EXPECT_FALSE(::GetDlgItem(hwnd, 9) /* no Help */);

        // OK, Cancel and the hex field stand in one column right of the tab control.
        const CRect tab = ClientRectOf(dialog.GetTabControl());
        const CRect ok = ClientRectOf(::GetDlgItem(hwnd, IDOK));
        const CRect cancel = ClientRectOf(::GetDlgItem(hwnd, IDCANCEL));
        const CRect field = ClientRectOf(hex);
        EXPECT_EQ(tab.right, ok.left - 5);
        EXPECT_EQ(cancel.left, ok.left);
        EXPECT_EQ(cancel.top, ok.bottom + 5);
        EXPECT_EQ(field.top, cancel.bottom + 5);
        EXPECT_EQ(field.Height(), 18);
        CRect header;
        ::SendMessageA(dialog.GetTabControl(), TCM_GETITEMRECT, 0,
                       reinterpret_cast<LPARAM>(&header));
        EXPECT_EQ(ok.top, tab.top + header.Height() + 1);
        // The whole Standard page lies inside the tab control.
        const CRect page = ClientRectOf(dialog.GetStandardPage()->m_hWnd);
        EXPECT_LE(page.right, tab.right);
        EXPECT_LE(page.bottom, tab.bottom);
        CRect client, window;
        ::GetClientRect(hwnd, &client);
        ::GetWindowRect(hwnd, &window);
        // The tab control's bottom is in dialog client coordinates but the window rectangle is in
        // screen coordinates, so the point is converted before the two are compared.
        POINT tabBottom{0, tab.bottom};
        ::ClientToScreen(hwnd, &tabBottom);
        EXPECT_EQ(window.bottom, tabBottom.y + 10);

        // The swatches: new above current, framed in 3-D, with their labels.
        auto shot = CaptureClient(hwnd);
        ASSERT_FALSE(dialog.GetNewRect().IsRectEmpty());
        // The swatch starts one pixel inside the frame, whose own pixel at cancel.left is sampled
        // below.
        EXPECT_EQ(dialog.GetNewRect().left, cancel.left + 1);
        EXPECT_EQ(dialog.GetNewRect().bottom, dialog.GetCurrentRect().top);
        EXPECT_EQ(shot->Pixel(Centre(dialog.GetNewRect()).x, Centre(dialog.GetNewRect()).y),
                  RGB(1, 2, 171));
        EXPECT_EQ(shot->Pixel(Centre(dialog.GetCurrentRect()).x,
                              Centre(dialog.GetCurrentRect()).y),
                  RGB(200, 10, 10));
        // Two points on the top left corner of the frame, 98 pixels above the client's bottom: the
        // highlight lies three pixels further out than the shadow.
        EXPECT_EQ(shot->Pixel(cancel.left - 3, client.bottom - 98 - 3),
                  ::GetSysColor(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(shot->Pixel(cancel.left, client.bottom - 98), ::GetSysColor(COLOR_BTNSHADOW));

        // A pick on the chart follows at once in the swatch and the hex text.
        CXTColorHex& chart = dialog.GetStandardPage()->m_hex;
        // Cells and kXTHexColors share their index, so a click at the origin of cell 9 must give
        // colour 9.
        const POINT cell = chart.GetCells()[9].origin;
        chart.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x, cell.y));
        chart.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.x, cell.y));
        EXPECT_EQ(dialog.GetNewColor(), kXTHexColors[9]);
        EXPECT_EQ(Text(hex), std::string(XTColorHexText(kXTHexColors[9])));
        // The earlier capture still holds the old swatch, so a new one is taken after the pick.
        shot = CaptureClient(hwnd);
        EXPECT_EQ(shot->Pixel(Centre(dialog.GetNewRect()).x, Centre(dialog.GetNewRect()).y),
                  kXTHexColors[9]);
        ::RedrawWindow(hwnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SaveScreenshot(hwnd, "colour-dialog-standard");
        PressButton(hwnd, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
}

// Samples the same two points as the 3-D case. With no style flags the inner one has the plain
// window frame colour, the outer one is bare dialog face, and the hex field is not created at all.
TEST(CXTColorDialogTest, PlainFrameWithoutThe3DStyle)
{
    DialogOwner owner;
    CXTColorDialog dialog(RGB(0, 0, 0), RGB(255, 255, 255), 0, &owner);
    RunDialog(dialog, [&](HWND hwnd) {
        EXPECT_FALSE(::GetDlgItem(hwnd, XT_IDC_HEXEDIT));
        const CRect cancel = ClientRectOf(::GetDlgItem(hwnd, IDCANCEL));
        CRect client;
        ::GetClientRect(hwnd, &client);
        auto shot = CaptureClient(hwnd);
        EXPECT_EQ(shot->Pixel(cancel.left, client.bottom - 98), ::GetSysColor(COLOR_WINDOWFRAME));
        EXPECT_EQ(shot->Pixel(cancel.left - 3, client.bottom - 98 - 3), ::GetSysColor(COLOR_BTNFACE));
        PressButton(hwnd, IDOK);
    });
}

// Each case picks a colour through a different control and must end the dialog with IDOK without
// the OK button being pressed. Every case gets its own owner and dialog, so an earlier pick cannot
// leak into the next.
TEST(CXTColorDialogTest, ColourControlsEndWithOk)
{
    struct Case {
        const char* name;
        int page;
        // Performs the gesture and returns the colour that the dialog must report afterwards. The
        // chart cases take it from the colour table, the field case reads it back from the
        // control.
        std::function<COLORREF(CXTColorDialog&)> act;  // the colour expected
    } cases[] = {
        {"double-click on a chart cell", 0,
         [](CXTColorDialog& d) {
             CXTColorHex& chart = d.GetStandardPage()->m_hex;
             const POINT o = chart.GetCells()[40].origin;
             chart.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(o.x, o.y + 3));
             return kXTHexColors[40];
         }},
        {"Enter on the chart", 0,
         [](CXTColorDialog& d) {
             CXTColorHex& chart = d.GetStandardPage()->m_hex;
             // Enter carries no position, so the cell it confirms has to be selected first.
             chart.SelectByIndex(30);
             // The key is handed straight to PreTranslateMessage, where the chart handles it,
             // instead of going through the message queue.
             MSG msg{chart.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
             chart.PreTranslateMessage(&msg);
             return kXTHexColors[30];
         }},
        {"double-click on the field", 1,
         [](CXTColorDialog& d) {
             CXTColorWnd& field = d.GetCustomPage()->m_field;
             field.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 20));
             return field.GetColor();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogOwner owner;
        CXTColorDialog dialog(RGB(10, 20, 30), RGB(10, 20, 30), CPS_XT_SHOWHEXVALUE, &owner);
        COLORREF expected = 0;
        const INT_PTR result = RunDialog(dialog, [&](HWND) {
            // The page has to be active before its control is used, and the pending messages are
            // worked off before the gesture.
            dialog.SetActivePage(c.page);
            PumpPending();
            expected = c.act(dialog);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.GetNewColor(), expected);
        // Guards the check above: if the pick gave the starting colour, a dialog that ignored it
        // would pass as well.
        EXPECT_NE(expected, RGB(10, 20, 30));
    }
}

// Walks one dialog through a chain of edits, so each step starts from the colour the previous one
// left. After each accepted edit the dialog's colour must agree, and at chosen steps the markers,
// the other fields and the hex text too.
TEST(CXTColorDialogTest, CustomPageFollowsTheColourAndItsFields)
{
    DialogOwner owner;
    CXTColorDialog dialog(RGB(0x33, 0x66, 0x99), RGB(0, 0, 0), CPS_XT_SHOWHEXVALUE, &owner);
    // Has to exist before the out-of-range entry below, whose message it records in shown.
    MessageSinkRecorder messages;
    RunDialog(dialog, [&](HWND hwnd) {
        CXTColorPageCustom& page = *dialog.GetCustomPage();
        ASSERT_TRUE(dialog.SetActivePage(1));
        PumpPending();
        // Activation shows the dialog's colour in all six fields and places the markers.
        int h, s, l;
        ColorRefToHslInt(RGB(0x33, 0x66, 0x99), h, s, l);
        const struct {
            int id;
            // The order is red, green, blue, hue, saturation, luminance. The ids do not run in
            // that order, so they are listed one by one.
            int value;
        } fields[] = {{9128, 0x33}, {9130, 0x66}, {9137, 0x99}, {9134, h}, {9133, s}, {9132, l}};
        for (const auto& f : fields)
            EXPECT_EQ(Text(::GetDlgItem(page.m_hWnd, f.id)), std::to_string(f.value)) << f.id;
        CRect fieldRect;
        page.m_field.GetClientRect(&fieldRect);
        // The crosshair column is hue times width with the fraction cut off. This colour has hue
        // 7/12, so a field 178 wide would put it at column 103.
        EXPECT_EQ(page.m_field.m_point.x, static_cast<int>(fieldRect.Width() * page.m_field.m_hue));
        // The edits' spin buttons hold 0-255.
        int lower = -1, upper = -1;
        page.m_spins[0].GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, 255);
        EXPECT_EQ(page.m_spins[0].GetBuddy(), page.m_edits[0].m_hWnd);

        // Typing one value makes one update pass: each field is written once.
        static int writes;
        // The hook procedure must be a plain function pointer, so its lambda cannot capture
        // anything. Static variables are how it reaches the counter and the handles.
        static HWND edits[6];
        for (int i = 0; i < 6; ++i)
            edits[i] = page.m_edits[i].m_hWnd;
        // Statics keep their value between runs of the test, so the counter is cleared each time.
        writes = 0;
        // This hook sees messages sent to windows of this thread before their window procedure
        // does, which lets it count WM_SETTEXT without changing the controls.
        HHOOK hook = ::SetWindowsHookExA(
            WH_CALLWNDPROC,
            [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
                const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
                if (code == HC_ACTION && cwp->message == WM_SETTEXT)
                    for (HWND e : edits)
                        if (e == cwp->hwnd)
                            ++writes;
                return ::CallNextHookEx(nullptr, code, wParam, lParam);
            },
            nullptr, ::GetCurrentThreadId());
        ::SetWindowTextA(::GetDlgItem(page.m_hWnd, 9128), "200");
        ::UnhookWindowsHookEx(hook);
        // One write is the test's own SetWindowTextA, the other six are the update pass filling
        // each edit once. An edit whose change started another pass would push the count higher.
        EXPECT_EQ(writes, 1 + 6);
        // Only red was typed, so green and blue keep their values. 200 is 0xC8, which gives C86699
        // in the hex field.
        EXPECT_EQ(dialog.GetNewColor(), RGB(200, 0x66, 0x99));
        EXPECT_EQ(page.m_field.GetColor(), RGB(200, 0x66, 0x99));
        EXPECT_EQ(page.m_bar.GetColor(), RGB(200, 0x66, 0x99));
        EXPECT_EQ(Text(::GetDlgItem(hwnd, XT_IDC_HEXEDIT)), "Hex=C86699");

        // Hue 0 and saturation 255 put the crosshair at the top left and pick a saturated red;
        // the typed values stay.
        ::SetWindowTextA(::GetDlgItem(page.m_hWnd, 9134), "0");
        ::SetWindowTextA(::GetDlgItem(page.m_hWnd, 9133), "255");
        EXPECT_EQ(page.m_field.m_point.x, 0);
        EXPECT_EQ(page.m_field.m_point.y, 0);
        // The top row stands for a saturation of (height - 1) / height, not 1. In a field 140 high
        // that is 139/140, so the red is slightly short of pure.
        const COLORREF red = HslToColorRef(0, (fieldRect.Height() - 1.0) / fieldRect.Height(), 0.5);
        EXPECT_EQ(dialog.GetNewColor(), red);
        EXPECT_EQ(Text(::GetDlgItem(page.m_hWnd, 9128)), std::to_string(GetRValue(red)));
        EXPECT_EQ(Text(::GetDlgItem(page.m_hWnd, 9134)), "0");
        // Working the saturation back from the picked colour would give less than 255, so this
        // shows that the typed number is not overwritten.
        EXPECT_EQ(Text(::GetDlgItem(page.m_hWnd, 9133)), "255");

        // Luminance 255 reads the bar's top row: white.
        ::SetWindowTextA(::GetDlgItem(page.m_hWnd, 9132), "255");
        EXPECT_EQ(dialog.GetNewColor(), RGB(255, 255, 255));

        // A value out of range is refused with the range message and changes nothing.
        messages.shown.clear();
        ::SetWindowTextA(::GetDlgItem(page.m_hWnd, 9130), "300");
        // Exactly one message: the refused value must not be reported again by a further update.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Enter an integer between 0 and 255.");
        EXPECT_EQ(dialog.GetNewColor(), RGB(255, 255, 255));
        ::SetWindowTextA(::GetDlgItem(page.m_hWnd, 9130), "255");

        // A pick on the bar's first row gives white and is told to the dialog once.
        page.m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 40));
        page.m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 40));
        // The expected colour is read back from the bar, so this checks that the dialog and the
        // red field agree with it, whatever the row gives.
        EXPECT_EQ(dialog.GetNewColor(), page.m_bar.GetColor());
        EXPECT_EQ(Text(::GetDlgItem(page.m_hWnd, 9128)),
                  std::to_string(GetRValue(page.m_bar.GetColor())));

        // Back on the Standard page the colour stays; a chart colour set here is marked there.
        ::SetWindowTextA(::GetDlgItem(page.m_hWnd, 9128), "200");
        ::SetWindowTextA(::GetDlgItem(page.m_hWnd, 9130), "100");
        ::SetWindowTextA(::GetDlgItem(page.m_hWnd, 9137), "50");
        // Each of the three writes is an edit of its own and changes one component. Together they
        // give C8, 64 and 32 in hex.
        EXPECT_EQ(dialog.GetNewColor(), RGB(200, 100, 50));
        EXPECT_EQ(Text(::GetDlgItem(hwnd, XT_IDC_HEXEDIT)), "Hex=C86432");
        ::RedrawWindow(hwnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SaveScreenshot(hwnd, "colour-dialog-custom");
        ASSERT_TRUE(dialog.SetActivePage(0));
        // Changing the page must not replace the colour with one from the chart.
        EXPECT_EQ(dialog.GetNewColor(), RGB(200, 100, 50));
        PressButton(hwnd, IDCANCEL);
    });
}

// Follows a colour from the popup through the modal dialog and back to the popup's owner. The
// owner records the notifications, so both their order and their number can be checked.
TEST(CXTColorDialogTest, MoreColorsFromThePopupPicksOnce)
{
    class Owner : public CWnd {
    public:
        // Each entry holds the message and its wParam read as a colour.
        std::vector<std::pair<UINT, COLORREF>> notes;

    protected:
        LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            // Records the popup's notifications as one range of message numbers and still passes
            // every message on to the base class.
            if (msg >= WM_XTCOLOR_SELSAME && msg <= WM_XTCOLOR_NOFILL)
                notes.emplace_back(msg, static_cast<COLORREF>(wParam));
            return CWnd::WindowProc(msg, wParam, lParam);
        }
    } owner;
    // RecentColors() gives access to a list shared beyond this test. It is copied here and put
    // back at the end, so the colour picked below does not stay in it.
    const std::vector<COLORREF> recent = CXTColorSelectorCtrl::RecentColors();
    owner.CreateEx(0, CWnd::DefaultClassName(), "owner", WS_POPUP | WS_VISIBLE,
                   CRect(20, 20, 420, 320), nullptr, 0);
    ::SetForegroundWindow(owner);
    auto* popup = new CXTColorPopup(TRUE, 3);
    ASSERT_TRUE(popup->Create(CRect(40, 40, 200, 60), &owner,
                              kXTColorExtended | kXTColorMoreColors | CPS_XT_SHOWHEXVALUE,
                              RGB(10, 20, 30), RGB(0, 0, 0)));
    // The handle is kept so that the wait below can test for the window's end without touching the
    // popup object, which may be gone by then.
    HWND popupWnd = popup->m_hWnd;
    bool sawDialog = false;
    // Set up before EndSelection, because the dialog opened from there is modal and needs its
    // answer from inside its own loop.
    ScriptedResponder responder([&](HWND hwnd) {
        sawDialog = true;
        // The dialog starts from the first colour given to the popup: 10, 20, 30 is 0A141E.
        EXPECT_EQ(Text(::GetDlgItem(hwnd, XT_IDC_HEXEDIT)), "Hex=0A141E");
        // Finds the C++ object attached to the window. The cast gives null if some other window
        // opened, and the assertion then stops the action.
        auto* dialog = dynamic_cast<CXTColorDialog*>(CWnd::FromHandlePermanent(hwnd));
        ASSERT_TRUE(dialog);
        CXTColorHex& chart = dialog->GetStandardPage()->m_hex;
        const POINT o = chart.GetCells()[20].origin;
        chart.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(o.x, o.y));
        chart.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(o.x, o.y));
        PressButton(hwnd, IDOK);
    });
    // The last entry is the one that opens the colour dialog, as sawDialog confirms.
    popup->EndSelection(popup->GetLastIndex());
    // The popup's window may outlive the call, so messages are pumped until it is gone, with a
    // limit of 3000 in case it never closes.
    PumpUntil([&] { return !::IsWindow(popupWnd); }, 3000);
    EXPECT_TRUE(sawDialog);
    // After the drop-down: one pick, then the close-up.
    ASSERT_EQ(owner.notes.size(), 3u);
    EXPECT_EQ(owner.notes[0].first, WM_XTCOLOR_DROPDOWN);
    // The chart click and the OK button together yield a single change message. With the count of
    // 3 asserted above, a second one cannot hide.
    EXPECT_EQ(owner.notes[1], std::make_pair(WM_XTCOLOR_SELCHANGE, kXTHexColors[20]));
    EXPECT_EQ(owner.notes[2].first, WM_XTCOLOR_CLOSEUP);
    // The picked colour is also added at the end of the recent colours.
    EXPECT_EQ(CXTColorSelectorCtrl::RecentColors().back(), kXTHexColors[20]);
    CXTColorSelectorCtrl::RecentColors() = recent;
    owner.DestroyWindow();
}
