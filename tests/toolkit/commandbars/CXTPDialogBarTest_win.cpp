// A dialog bar in a frame: the dark child below the caption, docked and floating, resizes
// that keep the minimum size, the sizing borders it offers, clicks on the child passing
// through the bar, and the caption's text and drop-down.
#include "tests/toolkit/commandbars/CommandFrameTestSupport.h"

#include "tests/toolkit/ScreenshotSupport.h"
#include "toolkit/commandbars/CXTPDialogBar.h"
#include "toolkit/common/CXTPColorManager.h"
#include "ui/controls/CBlackPaneDlg.h"
#include "ui/controls/DarkColors.h"
#include "tests/ui/controls/TestDialogs.h"

#include <gtest/gtest.h>

namespace {

struct DialogBarFixture {
    // Without a child window of its own the test gives the bar one.
    explicit DialogBarFixture(XTPBarPosition position, bool blackRect = true)
    {
        if (!f.host)
            return;
        bar = dynamic_cast<CXTPDialogBar*>(
            f.host->Add("Dialog", position, RUNTIME_CLASS(CXTPDialogBar)));
        if (!bar || !blackRect)
            return;
        child = ::CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0,
                                  0, 10, 10, bar->GetSafeHwnd(), nullptr, nullptr, nullptr);
        bar->SetChild(child);
        f.frame->RecalcLayout();
        PumpPending();
    }
    CRect BarRect() const
    {
        CRect r;
        bar->GetWindowRect(&r);
        return r;
    }
    CRect ChildRect() const
    {
        CRect r;
        ::GetWindowRect(child, &r);
        return r;
    }
    UINT HitAt(CPoint screen) const
    {
        return static_cast<UINT>(bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
    }

    // The caption control's rectangle in the bar's client area after a fresh layout.
    CRect CaptionRect() const
    {
        bar->OnRecalcLayout();
        bar->CalcDynamicLayout(0, 0);
        CXTPControl* caption = bar->GetCaptionControl();
        return caption ? caption->GetRect() : CRect();
    }

    FrameFixture f{FrameFixture::Options{.toolbar = false}};
    CXTPDialogBar* bar = nullptr;
    HWND child = nullptr;
};

// Pixels of the caption control's rectangle unlike the band's colour just left of it.
int InkIn(DibSurface& pixels, const CRect& rect)
{
    const COLORREF band = pixels.Pixel(rect.left - 1, rect.CenterPoint().y);
    int ink = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            ink += pixels.Pixel(x, y) != band ? 1 : 0;
    return ink;
}

}  // namespace

TEST(CXTPDialogBarTest, FloatingBarHostsItsChildBelowTheCaption)
{
    DialogBarFixture d(kBarFloating);
    ASSERT_NE(d.bar, nullptr);
    EXPECT_TRUE(d.bar->IsDialogBar());
    EXPECT_FALSE(d.bar->IsCustomizable());
    d.bar->SetWindowPos(nullptr, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect margins = d.bar->GetClientMargins();
    EXPECT_GT(margins.top, 3) << "the caption adds to the top margin";

    // A free resize moves the window; the child fills the client less the margins.
    d.bar->MoveResize(CRect(200, 200, 460, 400), HTBOTTOMRIGHT);
    EXPECT_EQ(d.BarRect(), CRect(200, 200, 460, 400));
    EXPECT_EQ(d.bar->GetCaptionHeight(), margins.top) << "measured by the layout";
    EXPECT_EQ(d.bar->GetFloatingSize(),
              CSize(260 - margins.left - margins.right, 200 - margins.top - margins.bottom));
    CRect client;
    d.bar->GetClientRect(&client);
    d.bar->ClientToScreen(&client);
    EXPECT_EQ(d.ChildRect(), CRect(client.left + margins.left, client.top + margins.top,
                                   client.right - margins.right, client.bottom - margins.bottom));
    EXPECT_EQ(d.bar->CalcDynamicLayout(0, 0), CSize(260, 200));

    // Below 50 x 50 nothing changes.
    const CRect tooSmall[] = {CRect(200, 200, 249, 400), CRect(200, 200, 460, 249)};
    for (const CRect& r : tooSmall) {
        d.bar->MoveResize(r, HTBOTTOMRIGHT);
        EXPECT_EQ(d.BarRect(), CRect(200, 200, 460, 400));
    }

    // The caption band belongs to the bar; the child's clicks pass through.
    const CRect bar = d.BarRect();
    EXPECT_EQ(d.bar->IsPointInBar(CPoint(bar.left + 20, bar.top + 2)), 1);
    EXPECT_EQ(d.bar->IsPointInBar(d.ChildRect().CenterPoint()), -2);

    // Floating sizing borders: corners outside two edges, then edges.
    struct Row {
        const char* name;
        CPoint at;
        UINT hit;
    };
    const Row rows[] = {
        {"top left", CPoint(bar.left, bar.top), HTTOPLEFT},
        {"top right", CPoint(bar.right - 1, bar.top), HTTOPRIGHT},
        {"bottom left", CPoint(bar.left, bar.bottom - 1), HTBOTTOMLEFT},
        {"bottom right", CPoint(bar.right - 1, bar.bottom - 1), HTBOTTOMRIGHT},
        {"top", CPoint(bar.CenterPoint().x, bar.top + 1), HTTOP},
        {"bottom", CPoint(bar.CenterPoint().x, bar.bottom - 2), HTBOTTOM},
        {"left", CPoint(bar.left + 1, bar.CenterPoint().y), HTLEFT},
        {"right", CPoint(bar.right - 2, bar.CenterPoint().y), HTRIGHT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(d.HitAt(row.at), row.hit);
    }
    d.bar->SetResizable(FALSE);
    EXPECT_NE(d.HitAt(CPoint(bar.left, bar.top)), static_cast<UINT>(HTTOPLEFT));

    // The close button ends the caption at the right margin; a bar that cannot close has none.
    d.bar->SetCloseable(FALSE);
    d.bar->CalcDynamicLayout(0, 0);
    CXTPControl* close = d.bar->FindSpecialControl(XTP_ID_TOOLBAR_HIDE);
    EXPECT_TRUE(!close || !close->IsVisible());
    d.bar->SetCloseable(TRUE);
    const CSize size = d.bar->CalcDynamicLayout(0, 0);
    close = d.bar->FindSpecialControl(XTP_ID_TOOLBAR_HIDE);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->IsVisible());
    EXPECT_EQ(close->GetRect().right, size.cx - 3);
    EXPECT_EQ(close->GetRect().Size(), CSize(16, 16));
    close->OnExecute();
    EXPECT_FALSE(d.bar->IsVisible());
}

TEST(CXTPDialogBarTest, DockedBarResizesFromItsFreeBorders)
{
    DialogBarFixture d(kBarTop);
    ASSERT_NE(d.bar, nullptr);
    EXPECT_EQ(d.bar->GetPosition(), kBarTop);
    const CRect margins = d.bar->GetClientMargins();
    const CSize docked = d.bar->CalcDockingLayout(32000, XTP_LM_HORZ | XTP_LM_HORZDOCK);
    EXPECT_EQ(docked, CSize(200 + margins.left + margins.right,
                            200 + margins.top + margins.bottom));

    // Height from the bottom border, width from the right one; below the minimum nothing.
    d.bar->MoveResize(CRect(0, 0, 300, 150), HTBOTTOM);
    EXPECT_EQ(d.bar->GetDockedSize(), CSize(200, 150 - margins.top - margins.bottom));
    d.bar->MoveResize(CRect(0, 0, 300, 150), HTRIGHT);
    EXPECT_EQ(d.bar->GetDockedSize(),
              CSize(300 - margins.left - margins.right, 150 - margins.top - margins.bottom));
    d.bar->MoveResize(CRect(0, 0, 40, 150), HTRIGHT);
    EXPECT_EQ(d.bar->GetDockedSize().cx, 300 - margins.left - margins.right);

    // Docked at the top: the bottom and right borders size it, the top and left do not.
    const CRect bar = d.BarRect();
    EXPECT_EQ(d.HitAt(CPoint(bar.CenterPoint().x, bar.bottom - 1)), static_cast<UINT>(HTBOTTOM));
    EXPECT_EQ(d.HitAt(CPoint(bar.right - 1, bar.CenterPoint().y)), static_cast<UINT>(HTRIGHT));
    EXPECT_NE(d.HitAt(CPoint(bar.CenterPoint().x, bar.top)), static_cast<UINT>(HTTOP));
    d.bar->SetFlags(d.bar->GetFlags() | xtpFlagStretched);
    EXPECT_NE(d.HitAt(CPoint(bar.right - 1, bar.CenterPoint().y)), static_cast<UINT>(HTRIGHT))
        << "a stretched bar has no right border";
}

TEST(DialogBarScreenshot, FloatingDialogBarWithItsDarkChild)
{
    CXTPPaintManager::SetTheme(0);
    DialogBarFixture d(kBarFloating);
    ASSERT_NE(d.bar, nullptr);
    d.f.frame->SetWindowText("Test Frame");
    d.bar->SetCloseable(TRUE);
    d.bar->MoveResize(CRect(300, 240, 520, 420), HTBOTTOMRIGHT);
    PumpPending();
    d.bar->UpdateWindow();
    // The child is dark; the caption band above it is not the child's colour.
    CRect child = d.ChildRect();
    d.bar->ScreenToClient(&child);
    auto pixels = CaptureClient(d.bar->GetSafeHwnd());
    auto inside = CaptureClient(d.child);
    const COLORREF dark = inside->Pixel(child.Width() / 2, child.Height() / 2) & 0xFFFFFF;
    EXPECT_LT(GetRValue(dark) + GetGValue(dark) + GetBValue(dark), 3 * 0x80);
    EXPECT_NE(pixels->Pixel(child.CenterPoint().x, d.bar->GetCaptionHeight() / 2) & 0xFFFFFF, dark);
    SaveScreenshot(d.f.frame->GetSafeHwnd(), "commandbars-dialog-bar-frame");
    SaveScreenshot(d.bar->GetSafeHwnd(), "commandbars-dialog-bar");
}

TEST(CXTPDialogBarTest, NoArrowWithoutCaptionControls)
{
    CXTPPaintManager::SetTheme(0);
    DialogBarFixture d(kBarFloating);
    ASSERT_NE(d.bar, nullptr);
    d.bar->SetCaption("Layers");
    d.bar->MoveResize(CRect(300, 240, 520, 420), HTBOTTOMRIGHT);
    const CRect caption = d.CaptionRect();
    CXTPDialogBar::CXTPControlCaptionPopup* control = d.bar->GetCaptionControl();
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->GetCaption(), "Layers");
    EXPECT_TRUE(control->IsTemporary());
    EXPECT_EQ(control->GetFlags(), 0x1E);
    EXPECT_EQ(caption.Height(), 16);
    EXPECT_FALSE(control->HasDropDown());
    // The arrow's corner: where (right - 9, mid) would be filled.
    const CPoint arrow(caption.right - 9, caption.CenterPoint().y - 1);
    auto bare = CaptureClient(d.bar->GetSafeHwnd());
    const COLORREF band = bare->Pixel(caption.left - 1, caption.CenterPoint().y);
    EXPECT_EQ(bare->Pixel(arrow.x, arrow.y), band) << RgbText(bare->Pixel(arrow.x, arrow.y));
    EXPECT_GT(InkIn(*bare, caption), 0) << "the caption text is drawn";

    // Clicking the caption opens nothing.
    CXTPDialogBar::CXTPCaptionPopupBar* popup = d.bar->GetCaptionPopupBar();
    EXPECT_TRUE(control->OnSetPopup(TRUE));
    EXPECT_FALSE(popup->IsTrackingMode());
    EXPECT_EQ(popup->GetSafeHwnd(), nullptr);

    // With an item in the caption popup: the arrow is drawn and the popup hangs below the
    // caption from its lower-left corner.
    popup->GetControls()->Add(kControlButton, 501)->SetCaption("Flatten");
    EXPECT_TRUE(control->HasDropDown());
    auto dropping = CaptureClient(d.bar->GetSafeHwnd());
    EXPECT_NE(dropping->Pixel(arrow.x, arrow.y), band);
    d.bar->SetPopuped(control->GetIndex());
    PumpPending();
    ASSERT_TRUE(popup->IsTrackingMode());
    CRect shown;
    popup->GetWindowRect(&shown);
    CPoint corner(caption.left, caption.bottom);
    d.bar->ClientToScreen(&corner);
    EXPECT_EQ(shown.TopLeft(), corner);
    EXPECT_EQ(popup->GetDirection(), 3);
    d.bar->SetPopuped(-1);
    EXPECT_FALSE(popup->IsTrackingMode());

    // Turned off, the caption is plain text again even with items.
    d.bar->SetCaptionPopup(FALSE);
    EXPECT_FALSE(control->HasDropDown());
}

TEST(CXTPDialogBarTest, TheCaptionReachesTheMarginWhenNotCloseable)
{
    DialogBarFixture d(kBarFloating);
    ASSERT_NE(d.bar, nullptr);
    d.bar->MoveResize(CRect(300, 240, 520, 420), HTBOTTOMRIGHT);
    const CSize size = d.bar->CalcDynamicLayout(0, 0);
    struct Row {
        BOOL closeable;
        int right;
    } rows[] = {{FALSE, size.cx - 3}, {TRUE, size.cx - 3 - 16}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.closeable);
        d.bar->SetCloseable(row.closeable);
        const CRect caption = d.CaptionRect();
        EXPECT_EQ(caption.right, row.right);
        EXPECT_STREQ(d.bar->GetCaptionControl()->GetCaption(), "Dialog") << "the title stands in";
        CXTPControl* close = d.bar->FindSpecialControl(XTP_ID_TOOLBAR_HIDE);
        EXPECT_EQ(close && close->IsVisible(), row.closeable != FALSE);
    }
}

TEST(CXTPDialogBarTest, ItsOwnCloseButtonDrawsTheCloseGlyphAndHidesTheBar)
{
    CXTPPaintManager::SetTheme(0);
    DialogBarFixture d(kBarFloating);
    ASSERT_NE(d.bar, nullptr);
    d.bar->MoveResize(CRect(300, 240, 520, 420), HTBOTTOMRIGHT);
    d.CaptionRect();
    auto* close = dynamic_cast<CXTPDialogBar::CXTPControlButtonHide*>(
        d.bar->FindSpecialControl(XTP_ID_TOOLBAR_HIDE));
    ASSERT_NE(close, nullptr) << "the dialog bar's own close button, not the toolbar's";
    EXPECT_EQ(close->GetFlags(), 0x1A);
    EXPECT_TRUE(close->IsTemporary());
    const CRect box = close->GetRect();
    EXPECT_EQ(box.Size(), CSize(16, 16));
    // The glyph is a cross: ink at its centre, none in the corners of the square.
    auto pixels = CaptureClient(d.bar->GetSafeHwnd());
    const COLORREF band = pixels->Pixel(box.left, box.top);
    EXPECT_NE(pixels->Pixel(box.CenterPoint().x - 1, box.CenterPoint().y - 1), band);
    EXPECT_EQ(pixels->Pixel(box.right - 1, box.bottom - 1), band);
    EXPECT_GT(InkIn(*pixels, box), 10);

    close->OnExecute();
    EXPECT_FALSE(d.bar->IsVisible());
}

TEST(CXTPDialogBarTest, HostsADarkPaneDockedAndFloating)
{
    DialogBarFixture d(kBarTop, false);
    ASSERT_NE(d.bar, nullptr);
    d.bar->SetCaption("Layers");
    CBlackPaneDlg pane(IDD_TEST_PANE);
    ASSERT_TRUE(pane.Create(d.bar));
    d.bar->SetChild(pane.GetSafeHwnd());
    d.child = pane.GetSafeHwnd();
    struct Step {
        const char* name;
        XTPBarPosition position;
    } steps[] = {{"docked", kBarTop}, {"floating", kBarFloating}, {"docked again", kBarTop}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(d.bar->SetPosition(step.position));
        if (step.position == kBarFloating)
            d.bar->MoveResize(CRect(320, 260, 560, 460), HTBOTTOMRIGHT);
        d.f.frame->RecalcLayout();
        d.bar->OnRecalcLayout();
        d.bar->SendMessage(WM_SIZE, 0, 0);
        PumpPending();
        EXPECT_EQ(d.bar->GetPosition(), step.position);
        EXPECT_EQ(d.bar->IsDocked(), step.position != kBarFloating);
        EXPECT_EQ(::GetParent(d.child), d.bar->GetSafeHwnd());
        EXPECT_TRUE(::IsWindowVisible(d.child));

        // The pane fills the client less the margins and the caption.
        CRect client;
        d.bar->GetClientRect(&client);
        const CRect margins = d.bar->GetClientMargins();
        client.DeflateRect(margins.left, margins.top, margins.right, margins.bottom);
        d.bar->ClientToScreen(&client);
        EXPECT_EQ(d.ChildRect(), client);
        if (step.position == kBarFloating)
            EXPECT_EQ(client.Size(), d.bar->GetFloatingSize());
        else
            EXPECT_EQ(client.Size(), d.bar->GetDockedSize());

        // Dark below the caption, the caption text above; clicks on the pane are not the bar's.
        pane.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        auto inside = CaptureClient(d.child);
        EXPECT_EQ(inside->Pixel(4, inside->height - 4), kPaneBackground)
            << RgbText(inside->Pixel(4, inside->height - 4));
        auto bar = CaptureClient(d.bar->GetSafeHwnd());
        const CRect caption = d.CaptionRect();
        EXPECT_GT(InkIn(*bar, caption), 0);
        EXPECT_NE(bar->Pixel(caption.CenterPoint().x, caption.CenterPoint().y), kPaneBackground);
        EXPECT_EQ(d.bar->IsPointInBar(d.ChildRect().CenterPoint()), -2);
    }
    SaveScreenshot(d.f.frame->GetSafeHwnd(), "commandbars-dialog-bar-dark-pane-docked");
    d.bar->SetChild(nullptr);
    pane.DestroyWindow();
}
