// Dark dialog base: control replacement, layout, panes, repainting, typed numbers and operations by ID.
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CBlackButton.h"
#include "ui/controls/CBlackDlg.h"
#include "ui/controls/CBlackEdit.h"
#include "ui/controls/CBlackSlider.h"
#include "ui/controls/DarkColors.h"
#include "tests/ui/controls/TestDialogs.h"
#include "platform/base/CException.h"

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace {

// Drives the dark dialog base through real windows made from test templates and checks what it
// leaves behind: child windows, positions, pixels and messages. The subclass opens protected state
// to the tests and notes erase clips and caption drags before the base handles them. The fixtures
// build on each other: one creates the dialog with its owner, the next also brings it to the front
// so that injected pointer input reaches it. Expected positions come from a plain dialog made from
// the same template, so layout checks compare dark against plain instead of using fixed
// coordinates. Input and repainting arrive through the message queue, so tests pump messages
// before reading recorded state.
class TestDlg : public CBlackDlg {
public:
    explicit TestDlg(UINT templateId) : CBlackDlg(templateId) {}
    using CBlackDlg::m_child;
    using CBlackDlg::m_closeHover;
    using CBlackDlg::m_footer;
    int erases = 0;
    // Caption drags the dialog asked the system for; kept from the system when holdDrags is set.
    std::vector<MSG> drags;
    bool holdDrags = false;
    CRect lastEraseClip;
    // Grows with each erase until a test clears it, while lastEraseClip keeps only the newest one.
    std::vector<CRect> eraseClips;
    // True when a recorded clip box holds the client point. GetClipBox gives a bounding rectangle,
    // so an erase of an irregular region counts as its whole box. PtInRect leaves out the right
    // and bottom edges.
    bool Erased(int x, int y) const
    {
        for (const CRect& r : eraseClips)
            if (r.PtInRect(CPoint(x, y)))
                return true;
        return false;
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // The clip is read before the base class runs, so it shows the area the erase was asked
        // for. The message is still passed on and the dialog paints as usual.
        if (msg == WM_ERASEBKGND) {
            ++erases;
            ::GetClipBox(reinterpret_cast<HDC>(wParam), &lastEraseClip);
            eraseClips.push_back(lastEraseClip);
        }
        if (msg == WM_NCLBUTTONDOWN) {
            // Only the window, message and parameters are kept; the time and the point stay zero,
            // so tests must read the position from lParam.
            drags.push_back(MSG{m_hWnd, msg, wParam, lParam, 0, {}});
            // Returning here keeps the message from the default handling, which would start the
            // modal move loop. The drag is already recorded by then.
            if (holdDrags)
                return 0;
        }
        return CBlackDlg::WindowProc(msg, wParam, lParam);
    }
};

// Gives the child's outer rectangle in the dialog's client coordinates. Both corners are mapped
// from the screen in one call. The ID must belong to an existing child.
CRect ChildRect(HWND dlg, int id)
{
    RECT rc;
    ::GetWindowRect(::GetDlgItem(dlg, id), &rc);
    ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Where the template puts each control: the same template as a plain dialog, by control ID.
std::map<int, CRect> PlainLayout(UINT templateId, CWnd* parent)
{
    CDialog plain;
    EXPECT_TRUE(plain.Create(templateId, parent));
    std::map<int, CRect> rects;
    // Walks the direct children in z-order. The rectangle is looked up by ID, so controls sharing
    // an ID end as one entry with the rectangle of the first match.
    for (HWND c = ::GetTopWindow(plain.m_hWnd); c; c = ::GetWindow(c, GW_HWNDNEXT))
        rects[::GetDlgCtrlID(c)] = ChildRect(plain.m_hWnd, ::GetDlgCtrlID(c));
    plain.DestroyWindow();
    return rects;
}

CString ClassOf(HWND hwnd)
{
    char name[64] = {};
    ::GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// The owner is declared before the dialog, so it exists when the dialog is created and outlives it
// on destruction.
struct DarkDialogFixture {
    NotificationRecorder owner;
    TestDlg dlg{IDD_TEST_DARK};
    CRect client;
    DarkDialogFixture()
    {
        // A constructor cannot use the ASSERT macros, because they return from the function on
        // failure; EXPECT records the failure and goes on.
        EXPECT_TRUE(dlg.Create(IDD_TEST_DARK, &owner));
        dlg.GetClientRect(&client);
    }
};

TEST(CBlackDlgTest, ReplacesButtonsClientEdgeEditsAndTrackbarsOnly)
{
    DarkDialogFixture f;
    enum Kind { kKept, kButton, kEdit, kSlider };
    struct Case {
        int id;
        const char* what;
        Kind kind;
        // Compared only for windows of class Button, so the zeros given for the other controls are
        // never checked.
        DWORD buttonType;  // the button type afterwards
    } cases[] = {
        {IDC_TEST_PUSH, "push button", kButton, BS_OWNERDRAW},
        {IDOK, "default push button", kButton, BS_OWNERDRAW},
        {IDC_TEST_CHECK, "check box", kButton, BS_OWNERDRAW},
        {IDC_TEST_RADIO, "radio button", kButton, BS_OWNERDRAW},
        {IDC_TEST_GROUP, "group box", kKept, BS_GROUPBOX},
        {IDC_TEST_OWNERDRAW, "owner-drawn button", kKept, BS_OWNERDRAW},
        {IDC_TEST_FLAT, "flat button", kKept, BS_PUSHBUTTON},
        {IDC_TEST_EDIT_EDGE, "edit with client edge", kEdit, 0},
        {IDC_TEST_EDIT_PLAIN, "edit without client edge", kKept, 0},
        {IDC_TEST_LIST, "list box", kKept, 0},
        {IDC_TEST_COMBO, "combo box", kKept, 0},
        {IDC_TEST_LABEL, "static", kKept, 0},
        {IDC_TEST_TRACKBAR, "trackbar", kSlider, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND child = ::GetDlgItem(f.dlg.m_hWnd, c.id);
        ASSERT_NE(child, nullptr);
        CWnd* dark = f.dlg.FindBlackControl(c.id);
        switch (c.kind) {
        case kKept:
            EXPECT_EQ(dark, nullptr);
            // No permanent C++ object is attached to the handle, which shows that a kept control
            // was not subclassed at all, not merely missing from the dark controls.
            EXPECT_EQ(CWnd::FromHandlePermanent(child), nullptr);
            break;
        case kButton:
            EXPECT_NE(dynamic_cast<CBlackButton*>(dark), nullptr);
            break;
        case kEdit:
            EXPECT_NE(dynamic_cast<CBlackEdit*>(dark), nullptr);
            break;
        case kSlider:
            EXPECT_NE(dynamic_cast<CBlackSlider*>(dark), nullptr);
            break;
        }
        if (dark) {
            EXPECT_EQ(dark->m_hWnd, child);
        }
        // _stricmp returns 0 for equal names, hence the negation. The low four style bits hold the
        // button type; the mask drops flags above them, such as BS_FLAT.
        if (!_stricmp(ClassOf(child), "Button")) {
            EXPECT_EQ(::GetWindowLongPtrA(child, GWL_STYLE) & 0xF, (LONG_PTR)c.buttonType);
        }
        // GetControl finds kept and replaced controls alike, whereas FindBlackControl gives null
        // for the kept ones.
        EXPECT_EQ(f.dlg.GetControl(c.id)->m_hWnd, child);
    }
    // The dark edit trades its client edge for a flat border.
    HWND edit = ::GetDlgItem(f.dlg.m_hWnd, IDC_TEST_EDIT_EDGE);
    EXPECT_EQ(::GetWindowLongPtrA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    EXPECT_NE(::GetWindowLongPtrA(edit, GWL_STYLE) & WS_BORDER, 0);
}

TEST(CBlackDlgTest, FramelessWithControlsBelowTheCaptionBandAndInTheFooter)
{
    DarkDialogFixture f;
    auto tmpl = PlainLayout(IDD_TEST_DARK, &f.owner);
    const HWND d = f.dlg.m_hWnd;
    const int h = f.client.Height();
    EXPECT_EQ(f.dlg.GetStyle() & (WS_CAPTION | DS_MODALFRAME), 0u);
    CRect window;
    f.dlg.GetWindowRect(&window);
    EXPECT_EQ(window.Size(), f.client.Size())  // the whole template size is client area
        << std::hex << "style " << f.dlg.GetStyle() << " ex " << f.dlg.GetExStyle();
    EXPECT_EQ(f.dlg.m_child, 0);
    EXPECT_EQ(f.dlg.m_footer, 1);

    // A label well above the footer zone moves 30 pixels down, keeping x and size.
    const CRect label = tmpl[IDC_TEST_LABEL];
    // Guards the next check: a label near the bottom would follow the footer rule instead of the
    // plain shift by 30.
    ASSERT_LT(label.bottom, h - CBlackDlg::kFooterZone - 20);
    EXPECT_EQ(ChildRect(d, IDC_TEST_LABEL), CRect(label.left, label.top + 30, label.right, label.bottom + 30));

    // The bottom row is centred 19 pixels above the bottom edge.
    struct Case {
        int id;
        // The value expected in the button's own m_footer, which is separate from being moved: the
        // radio button is placed in the footer row but keeps 0.
        int footerMark;
    } cases[] = {
        {IDOK, 1}, {IDCANCEL, 1}, {IDC_TEST_FOOTER_CHECK, 1},
        {IDC_TEST_FOOTER_RADIO, 0},  // moved, never marked
        {IDC_TEST_PUSH, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CRect was = tmpl[c.id];
        const CRect now = ChildRect(d, c.id);
        EXPECT_EQ(now.left, was.left);
        EXPECT_EQ(now.Size(), was.Size());
        // The template position decides, not the new one: a control belongs to the footer once its
        // bottom edge reaches into the last kFooterZone pixels.
        const bool footer = was.bottom > h - CBlackDlg::kFooterZone;
        EXPECT_EQ(footer, c.id != IDC_TEST_PUSH);
        // For a client height of 300 and a control 20 high, the footer top is 300 - 19 - 10 = 271,
        // which puts the centre at 281. An odd height is halved downwards, so 23 counts as 11.
        EXPECT_EQ(now.top, footer ? h - 19 - was.Height() / 2 : was.top + 30);
        auto* button = dynamic_cast<CBlackButton*>(f.dlg.FindBlackControl(c.id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->m_footer, c.footerMark);
    }
}

TEST(CBlackDlgTest, ChildControlsShowOverThePaintedBackground)
{
    DarkDialogFixture f;  // the template has no WS_CLIPCHILDREN, like the program's own
    // Without this style the dialog's own painting is not clipped around its children, so a
    // background drawn after them could cover them. The test means nothing if the template gains
    // the style.
    ASSERT_EQ(f.dlg.GetStyle() & WS_CLIPCHILDREN, 0u);
    f.dlg.ShowWindow(SW_SHOWNA);
    auto px = CaptureClient(f.dlg.m_hWnd);
    const HWND d = f.dlg.m_hWnd;
    const CRect ok = ChildRect(d, IDOK), edit = ChildRect(d, IDC_TEST_EDIT_EDGE), list = ChildRect(d, IDC_TEST_LIST);
    // Three pixels in from the left edge, at mid-height. Either background colour here would mean
    // that the dialog had painted over the button.
    const COLORREF face = px->Pixel(ok.left + 3, ok.CenterPoint().y);
    EXPECT_NE(face, kFooterBackground) << RgbText(face);
    EXPECT_NE(face, kPaneBackground) << RgbText(face);
    EXPECT_EQ(px->Pixel(ok.left + 1, ok.top + 3), RGB(30, 31, 32));  // the button's outer frame
    EXPECT_EQ(px->Pixel(edit.right - 4, edit.CenterPoint().y), kListBackground)
        << RgbText(px->Pixel(edit.right - 4, edit.CenterPoint().y));
    // The list box is a kept control, so it still shows the system's window colour and not the
    // dark kit's list colour.
    EXPECT_EQ(px->Pixel(list.CenterPoint().x, list.bottom - 4), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(px->Pixel(ok.left - 3, ok.CenterPoint().y), kFooterBackground);  // beside it: the footer
    // Static text sits straight on the panel.
    const CRect label = ChildRect(d, IDC_TEST_LABEL);
    EXPECT_EQ(px->Pixel(label.right - 2, label.bottom - 1), kPaneBackground)
        << RgbText(px->Pixel(label.right - 2, label.bottom - 1));
}

TEST(CBlackDlgTest, PaneHasNoCaptionFooterOrMovementAndFillsItsPanel)
{
    NotificationRecorder parent(300, 200);
    TestDlg pane(IDD_TEST_PANE);
    ASSERT_TRUE(pane.CreatePane(IDD_TEST_PANE, &parent));
    EXPECT_EQ(pane.m_child, 1);
    EXPECT_EQ(pane.m_footer, 0);
    const HWND d = pane.m_hWnd;
    auto tmpl = PlainLayout(IDD_TEST_PANE, &parent);
    // Pane controls stay exactly where the template puts them, without the 30 pixel shift that a
    // dialog with a caption band applies.
    EXPECT_EQ(ChildRect(d, IDC_TEST_PANE_BUTTON), tmpl[IDC_TEST_PANE_BUTTON]);
    EXPECT_EQ(ChildRect(d, IDC_TEST_LABEL), tmpl[IDC_TEST_LABEL]);
    auto* button = dynamic_cast<CBlackButton*>(pane.FindBlackControl(IDC_TEST_PANE_BUTTON));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_footer, 0);

    auto px = CaptureClient(d);
    const int w = px->width, h = px->height;
    struct Spot {
        int x, y;
        const char* where;
    } spots[] = {
        {0, 0, "corner"}, {w - 1, h - 1, "far corner"}, {w / 2, 10, "caption band"},
        {w - 12, 10, "close box"}, {3, h / 2, "frame"}, {w / 2, 0, "title frame"},
    };
    // These are places where a full dialog draws its frame, caption or close box; a pane must show
    // one flat colour in all of them.
    for (const Spot& s : spots)
        EXPECT_EQ(px->Pixel(s.x, s.y), kPaneBackground) << s.where << " " << RgbText(px->Pixel(s.x, s.y));

    // A click in the top band of a pane neither drags nor closes.
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(w - 12, 10));
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    MSG msg;
    // Looks for a drag request left in the queue. PM_REMOVE takes it out, so it could not start a
    // move later.
    EXPECT_FALSE(::PeekMessageA(&msg, d, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    EXPECT_TRUE(::IsWindowVisible(d));
}

TEST(CBlackDlgTest, PaneRepaintsFullyAfterTheLastSizeChange)
{
    NotificationRecorder parent(300, 200);
    TestDlg pane(IDD_TEST_PANE);
    ASSERT_TRUE(pane.CreatePane(IDD_TEST_PANE, &parent));
    // Finishes the first paint now, so that it cannot be mistaken for the repaint after the
    // resize.
    pane.UpdateWindow();
    pane.SetWindowPos(nullptr, 0, 0, 150, 90, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::ValidateRect(pane.m_hWnd, nullptr);
    // The count restarts after the resize and the validation. Whatever the size change invalidated
    // is gone, so a later erase has to come from the delayed repaint.
    pane.erases = 0;
    RECT pending;
    EXPECT_FALSE(::GetUpdateRect(pane.m_hWnd, &pending, FALSE));  // nothing yet: the timer repaints
    ASSERT_TRUE(PumpUntil([&] { return pane.erases > 0; }, 3000));
    CRect client;
    pane.GetClientRect(&client);
    // The delayed erase must span the whole client area, not just a strip along the changed edges.
    EXPECT_EQ(pane.lastEraseClip, client);
}

TEST(CBlackDlgTest, ResizingRepaintsTheOldFrameBands)
{
    DarkDialogFixture f;
    f.dlg.ShowWindow(SW_SHOWNA);
    f.dlg.UpdateWindow();
    const int w = f.client.Width(), h = f.client.Height();
    // Clears the clips first, then resizes and paints. UpdateWindow sends the paint at once, so
    // the clips are complete when the lambda returns and belong to this step alone.
    auto resize = [&](int cx, int cy) {
        f.dlg.eraseClips.clear();
        f.dlg.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        f.dlg.UpdateWindow();
    };
    // Wider: the old right frame (the last 30 pixels) and the old bottom band are repainted.
    resize(w + 40, h);
    // At the old width this point lay inside the right frame, 20 pixels from the edge. It must be
    // erased, or the old frame would remain in the middle of the wider dialog.
    EXPECT_TRUE(f.dlg.Erased(w - 20, 60));
    EXPECT_TRUE(f.dlg.Erased(20, h - 30));
    // Narrower with a footer: only the new bottom band.
    resize(w, h - 10);
    EXPECT_TRUE(f.dlg.Erased(20, h - 10 - 5));
    // With an old height of 200 the new one is 190: the point at 185 must be erased and the one at
    // 150 must not. This keeps the repaint to a band instead of the whole panel.
    EXPECT_FALSE(f.dlg.Erased(20, h - 10 - 40));
    EXPECT_FALSE(f.dlg.Erased(w - 20, 60));
}

// Real pointer input, as the system queues it for the window under the pointer.
void SendMouse(DWORD flags, POINT screen)
{
    // The size of the primary screen, which is what absolute coordinates cover when no virtual
    // desktop flag is given.
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Normalised absolute coordinates: the middle of the wanted pixel.
    in.mi.dx = static_cast<LONG>((screen.x * 65536LL + 32768) / w);
    in.mi.dy = static_cast<LONG>((screen.y * 65536LL + 32768) / h);
    // The move flags are added to button events too, so a press carries its own position. Passing
    // 0 gives a plain move.
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
}

// The base part has already created the dialog when this constructor runs, so only placing and
// showing it remain.
struct ShownDarkDialog : DarkDialogFixture {
    ShownDarkDialog()
    {
        // Topmost, so that no ordinary window lies between the pointer and the dialog. SWP_NOSIZE
        // makes the two zero sizes ignored.
        dlg.SetWindowPos(HWND_TOPMOST, 300, 200, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        ::SetForegroundWindow(dlg.m_hWnd);
        dlg.UpdateWindow();
        PumpPending();
    }
    POINT Screen(int x, int y) const
    {
        POINT p{x, y};
        ::ClientToScreen(dlg.m_hWnd, &p);
        return p;
    }
    // Moves the pointer to a client point and waits until the dialog has seen it.
    bool MoveTo(int x, int y, std::function<bool()> seen)
    {
        SendMouse(0, Screen(x, y));
        return PumpUntil(seen, 2000);
    }
    COLORREF CloseBoxCentre()
    {
        auto px = CaptureClient(dlg.m_hWnd);
        // The box spans from 20 to 5 pixels before the right edge. For a width of 400 this is (380
        // + 395) / 2 = 387, with the half cut off.
        return px->Pixel((client.Width() - 20 + client.Width() - 5) / 2, 10);
    }
};

TEST(CBlackDlgTest, CloseBoxLightsOnlyWhileThePointerIsOnIt)
{
    ShownDarkDialog f;
    const int w = f.client.Width();
    const COLORREF unlit = RGB(217, 220, 226);
    ASSERT_EQ(f.CloseBoxCentre(), unlit);
    struct Step {
        const char* what;
        int x, y;
        BOOL lit;
    } steps[] = {
        {"onto the close box", w - 12, 10, 1},
        {"into the caption band beside it", w - 60, 10, 0},
        {"back onto the close box", w - 12, 10, 1},
        {"down into the gradient band", w - 12, 24, 0},
        {"onto the close box again", w - 13, 8, 1},
        {"out of the dialog to the right", w + 30, 10, 0},
    };
    // The steps form one path, each starting from the state the last one left, so their order
    // matters: a step that expects an unlit box follows one that lit it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Waits on the hover flag first; the pixel is read only after the dialog has handled the
        // move.
        EXPECT_TRUE(f.MoveTo(s.x, s.y, [&] { return f.dlg.m_closeHover == s.lit; }));
        EXPECT_EQ(f.CloseBoxCentre(), s.lit ? kWhite : unlit) << RgbText(f.CloseBoxCentre());
    }
}

TEST(CBlackDlgTest, PressInTheCaptionBandStartsADragAndTheCloseBoxCancels)
{
    ShownDarkDialog f;
    // The system's move loop is left out: its end unclips the cursor through the desktop
    // process, which breaks when the prefix's desktop runs on another display.
    f.dlg.holdDrags = true;
    const int w = f.client.Width();
    struct Press {
        const char* what;
        int x, y;
        bool drags;
    } presses[] = {
        {"caption band", 60, 12, true}, {"gradient band, last row", w / 2, 29, true},
        {"panel, first row", 60, 30, false}, {"panel", 60, 31, false},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        f.dlg.drags.clear();
        // The condition is true from the start, so this does not wait for the dialog. The press
        // that follows brings the same position with it.
        ASSERT_TRUE(f.MoveTo(p.x, p.y, [] { return true; }));
        SendMouse(MOUSEEVENTF_LEFTDOWN, f.Screen(p.x, p.y));
        SendMouse(MOUSEEVENTF_LEFTUP, f.Screen(p.x, p.y));
        // An expected drag ends the wait as soon as it arrives. For the other presses nothing
        // should come, so the short limit only gives a wrong drag time to show up.
        PumpUntil([&] { return !f.dlg.drags.empty(); }, p.drags ? 2000 : 200);
        if (!p.drags) {
            EXPECT_TRUE(f.dlg.drags.empty());
            continue;
        }
        // Must stop the test on failure, since the lines below index the first drag.
        ASSERT_EQ(f.dlg.drags.size(), 1u);
        EXPECT_EQ(f.dlg.drags[0].wParam, (WPARAM)HTCAPTION);
        const POINT at = f.Screen(p.x, p.y);  // where the system's move starts: a screen point
        EXPECT_EQ(f.dlg.drags[0].lParam, MAKELPARAM(at.x, at.y));
    }

    // A click on the close box cancels: the modeless dialog hides, and nothing is dragged.
    f.dlg.drags.clear();
    // The press is sent only once the box is lit, so the click meets a dialog that already knows
    // the pointer is there.
    ASSERT_TRUE(f.MoveTo(w - 12, 10, [&] { return f.dlg.m_closeHover == 1; }));
    SendMouse(MOUSEEVENTF_LEFTDOWN, f.Screen(w - 12, 10));
    SendMouse(MOUSEEVENTF_LEFTUP, f.Screen(w - 12, 10));
    EXPECT_TRUE(PumpUntil([&] { return !f.dlg.IsWindowVisible(); }, 2000));
    EXPECT_TRUE(f.dlg.drags.empty());
}

TEST(CBlackDlgTest, StringToDouble)
{
    struct Case {
        const char* text;
        BOOL accepted;
        // Checked for refused texts as well: \"12a\" is refused yet yields 12, the part read
        // before the letter.
        double value;
    } cases[] = {
        {" 12.5\t", TRUE, 12.5}, {"0", TRUE, 0}, {" 0.0 ", TRUE, 0}, {"-3.25", TRUE, -3.25},
        {"-0", FALSE, 0},        {".0", FALSE, 0}, {"12a", FALSE, 12}, {"", FALSE, 0},
        {"abc", FALSE, 0},       {"1 2", FALSE, 1}, {"\t7", TRUE, 7},
        {"+2.5", TRUE, 2.5},     {"1e3", TRUE, 1000}, {".5", TRUE, 0.5},
        // Only plain decimal notation between blanks and tabs.
        {"inf", FALSE, 0},       {"-infinity", FALSE, 0}, {"nan", FALSE, 0}, {"0x10", FALSE, 0},
        {"\n5", FALSE, 0},       {"5\n", FALSE, 5},    {"\r\n0", FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A start value that no case expects, so a call that left the output untouched would fail
        // the comparison even for a refused text.
        double value = -99;
        EXPECT_EQ(CBlackDlg::StringToDouble(c.text, value), c.accepted);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    double huge = 0;
    // Only the refusal is checked here; the value left behind is not.
    EXPECT_FALSE(CBlackDlg::StringToDouble("1e999", huge));  // out of range is no number to use
}

TEST(CBlackDlgTest, OperationsByControlId)
{
    NotificationRecorder owner;
    TestDlg dlg(IDD_TEST_DARK);
    // Lookups must cope with a dialog that has no window: null for a control and -1 for a slider
    // position, the same answers as for an absent control.
    EXPECT_EQ(dlg.FindBlackControl(IDC_TEST_PUSH), nullptr);  // no window yet
    EXPECT_EQ(dlg.GetSliderPos(IDC_TEST_TRACKBAR), -1);
    ASSERT_TRUE(dlg.Create(IDD_TEST_DARK, &owner));

    HWND push = ::GetDlgItem(dlg.m_hWnd, IDC_TEST_PUSH);
    EXPECT_EQ(dlg.GetControlIdFromHwnd(nullptr), 0);
    EXPECT_EQ(dlg.GetControlIdFromHwnd(push), IDC_TEST_PUSH);
    EXPECT_EQ(dlg.GetControlIdFromHwnd(::GetDlgItem(dlg.m_hWnd, IDC_TEST_LABEL)), IDC_TEST_LABEL);
    // Makes a handle that was a real child with ID 77 and is now destroyed. The lookup must give 0
    // for it, as it does for a null handle.
    HWND gone = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, dlg.m_hWnd, (HMENU)77, nullptr, nullptr);
    ::DestroyWindow(gone);
    EXPECT_EQ(dlg.GetControlIdFromHwnd(gone), 0);

    // Only the ID changes: the dark control is found under 2001 from here on, and the window
    // handle stays the same. Later checks in this test rely on the new ID.
    dlg.SetControlId(IDC_TEST_PUSH, 2001);
    EXPECT_EQ(dlg.FindBlackControl(IDC_TEST_PUSH), nullptr);
    ASSERT_NE(dlg.FindBlackControl(2001), nullptr);
    EXPECT_EQ(dlg.GetControlIdFromHwnd(push), 2001);

    // Absent controls: 0 (or -1) and nothing changes.
    const int absent = 4242;
    EXPECT_EQ(dlg.SetSliderRange(absent, 0, 10, 5, 0), 0);
    EXPECT_EQ(dlg.SetSliderPos(absent, 5), 0);
    EXPECT_EQ(dlg.GetSliderPos(absent), -1);
    EXPECT_EQ(dlg.SetSliderDragMode(absent, TRUE, FALSE, 1.0f), 0);
    EXPECT_EQ(dlg.SetSliderActive(absent, FALSE), 0);
    EXPECT_EQ(dlg.SetButtonHighlight(absent, 1, TRUE, FALSE), 0);
    EXPECT_EQ(dlg.EnableControl(absent, FALSE), 0);
    EXPECT_EQ(dlg.EnableControl(IDC_TEST_LABEL, FALSE), 0);  // a plain child is not a dark control
    // Linking needs both ends. Here the slider exists and the edit does not; the next call has it
    // the other way round.
    EXPECT_EQ(dlg.LinkSliderEdit(IDC_TEST_TRACKBAR, absent, 1, 0), 0);
    EXPECT_EQ(dlg.LinkSliderEditInverse(absent, IDC_TEST_EDIT_EDGE, 10, 0), 0);
    dlg.ShowControl(absent, SW_HIDE);
    dlg.SetControlId(absent, 4343);
    EXPECT_EQ(dlg.FindBlackControl(4343), nullptr);
    // Unlike the calls above, setting the text of an absent control throws. The exception arrives
    // as a pointer, so the handler has to release it with Delete.
    bool threw = false;
    try {
        dlg.SetControlText(absent, "x");
    } catch (CInvalidArgException* e) {
        threw = true;
        e->Delete();
    }
    EXPECT_TRUE(threw);

    // Present ones.
    EXPECT_EQ(dlg.SetSliderRange(IDC_TEST_TRACKBAR, 0, 50, 20, 0), 1);
    EXPECT_EQ(dlg.GetSliderPos(IDC_TEST_TRACKBAR), 20);
    // The call succeeds although 80 lies beyond the range of 0 to 50; the position is held at 50.
    EXPECT_EQ(dlg.SetSliderPos(IDC_TEST_TRACKBAR, 80), 1);
    EXPECT_EQ(dlg.GetSliderPos(IDC_TEST_TRACKBAR), 50);
    EXPECT_EQ(dlg.LinkSliderEdit(IDC_TEST_TRACKBAR, IDC_TEST_EDIT_EDGE, 1, 0), 1);
    // The link writes the edit when the slider moves, so the position is changed after linking to
    // see the text follow.
    dlg.SetSliderPos(IDC_TEST_TRACKBAR, 30);
    EXPECT_STREQ(dlg.GetControl(IDC_TEST_EDIT_EDGE)->GetWindowText(), "30");
    dlg.SetControlText(IDC_TEST_LABEL, "Plain");
    EXPECT_STREQ(dlg.GetControl(IDC_TEST_LABEL)->GetWindowText(), "Plain");
    // Works because the check box was replaced by a dark control; the same call on the plain label
    // gave 0 above.
    EXPECT_NE(dlg.EnableControl(IDC_TEST_CHECK, FALSE), 0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDC_TEST_CHECK)));
    dlg.ShowControl(IDC_TEST_LABEL, SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, IDC_TEST_LABEL)));

    // Rebuilds the expected height from the children themselves. Hidden windows are part of the
    // walk, so the label hidden just above still counts.
    int bottom = 0;
    for (HWND c = ::GetTopWindow(dlg.m_hWnd); c; c = ::GetWindow(c, GW_HWNDNEXT))
        bottom = std::max<int>(bottom, ChildRect(dlg.m_hWnd, ::GetDlgCtrlID(c)).bottom);
    EXPECT_EQ(dlg.GetContentHeight(), bottom);

    // The C++ object outlives its window, and its lookups must return to the answers they gave
    // before creation.
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.FindBlackControl(2001), nullptr);
    EXPECT_EQ(dlg.GetSliderPos(IDC_TEST_TRACKBAR), -1);
}

}  // namespace
