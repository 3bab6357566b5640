// The painters over real bars and controls: toolbar control sizes by type and style, popup
// rows of both looks, a flat popup's background and icon column, and popup shadows that a
// classic look without layered windows leaves out.
#include "tests/toolkit/commandbars/paint/PaintTestSupport.h"

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/CXTPShadowsManager.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/paint/CXTPDefaultTheme.h"
#include "toolkit/commandbars/paint/CXTPOfficeTheme.h"
#include "toolkit/common/XTPDCGuards.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Releases a bar (and its controls) when the test ends.
struct BarHolder {
    // No reference is added here. The release in the destructor gives back the one the caller got
    // when the bar was made, so the caller must not release the bar as well.
    explicit BarHolder(CXTPCommandBar* made) : bar(made) {}
    ~BarHolder()
    {
        // Many tests only measure or draw and never create a window, hence the check. Where there
        // is one, it goes first, while the object behind it still holds its reference.
        if (bar->GetSafeHwnd())
            bar->DestroyWindow();
        bar->InternalRelease();
    }
    CXTPCommandBar* operator->() const { return bar; }
    CXTPCommandBar* bar;
};

// The bar's collection makes the control from its type, and the pointer returned is only borrowed:
// it must not be used once the bar's holder has gone out of scope.
CXTPControl* AddControl(CXTPCommandBar* bar, XTPControlType type, const char* caption,
                        XTPButtonStyle style = kButtonAutomatic)
{
    CXTPControl* control = bar->GetControls()->Add(type, 0);
    control->SetCaption(caption);
    control->SetStyle(style);
    return control;
}

// Measures with the theme's regular font, the one the expected sizes below are built from. Callers
// pass the text without its ampersand, because GetTextExtent would count that as a character.
CSize TextSize(CXTPPaintManager& theme, const char* text)
{
    DibSurface s(10, 10);
    CXTPFontDC font(&s.dc, theme.GetRegularFont());
    return s.dc.GetTextExtent(text, static_cast<int>(strlen(text)));
}

}  // namespace

TEST(CXTPPaintControlsTest, ToolbarControlsMeasureByTypeAndStyle)
{
    CXTPDefaultTheme theme;
    BarHolder bar(new CXTPCommandBar);
    DibSurface s(10, 10);
    const CSize open = TextSize(theme, "Open");
    // A row is the text height plus 6 but at least 23: a 13-pixel font gives 19 and so 23, a
    // 20-pixel font gives 26.
    const int rowHeight = std::max(23, static_cast<int>(open.cy) + 6);
    struct Case {
        const char* name;
        XTPControlType type;
        const char* caption;
        XTPButtonStyle style;
        CSize expected;
    };
    // The expected sizes are sums, so that they hold for whatever font the system supplies.
    // "&Open" must come out as wide as "Open", since the ampersand only marks the mnemonic. A
    // split button is the plain button plus 11: compare the two captioned cases.
    const Case cases[] = {
        {"caption-only button", kControlButton, "&Open", kButtonCaption,
         CSize(4 + 3 + open.cx, rowHeight)},
        {"automatic button without icon", kControlButton, "Open", kButtonAutomatic,
         CSize(4 + 3 + open.cx, rowHeight)},
        {"icon-only button without icon", kControlButton, "Open", kButtonIcon,
         bar->GetButtonSize()},
        {"label", kControlLabel, "Open", kButtonAutomatic, CSize(4 + 3 + open.cx, rowHeight)},
        {"submenu title on a toolbar", kControlPopup, "Open", kButtonAutomatic,
         CSize(open.cx + 10 + 6, open.cy + 6)},
        {"split button without caption", kControlSplitButtonPopup, "", kButtonAutomatic,
         CSize(23 + 11, 23)},
        {"split button with caption", kControlSplitButtonPopup, "Open", kButtonCaption,
         CSize(4 + 3 + open.cx + 11, rowHeight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXTPControl* control = AddControl(bar.bar, c.type, c.caption, c.style);
        // FALSE asks for the size only. That is why a 10 x 10 surface is enough and why the
        // controls need no rectangle yet.
        EXPECT_EQ(theme.DrawControl(&s.dc, control, FALSE), c.expected);
    }
}

TEST(CXTPPaintControlsTest, PopupRowsAreAtLeastTheIconBoxHigh)
{
    CXTPOfficeTheme flat;
    CXTPDefaultTheme classic;
    BarHolder popup(CXTPPopupBar::CreatePopupBar(nullptr));
    CXTPControl* item = AddControl(popup.bar, kControlButton, "&Save\tCtrl+S");
    DibSurface s(10, 10);
    // The caption's two halves are measured apart because the row puts the text before the tab and
    // the shortcut after it side by side. Neither the tab nor the ampersand adds width.
    const CSize save = TextSize(flat, "Save"), keys = TextSize(flat, "Ctrl+S");
    // Flat: a 16 x 16 icon box makes rows of 22 at least, the column 20 at least.
    const int column = std::max(flat.GetControlHeight() + 4, 20);
    // With a control height of 19, for example, the column is max(23, 20) = 23, the row is max(19,
    // 22) = 22 high, and its width is both texts plus 23 + 40 = 63.
    const CSize row = flat.DrawControl(&s.dc, item, FALSE);
    EXPECT_EQ(row.cy, std::max(flat.GetControlHeight(), 22));
    EXPECT_GE(row.cy, 22);
    EXPECT_EQ(row.cx, save.cx + keys.cx + column + 40);
    // Classic: icon height + 4.
    EXPECT_EQ(classic.DrawControl(&s.dc, item, FALSE).cy,
              std::max(classic.GetControlHeight(), 20));
}

TEST(CXTPPaintControlsTest, FlatPopupRowFaceTickAndArrow)
{
    CXTPOfficeTheme theme;
    BarHolder popup(CXTPPopupBar::CreatePopupBar(nullptr));
    // No layout runs in this test, so the rectangles are set by hand. Both controls sit at the
    // surface's origin and are drawn on surfaces of their own.
    CXTPControl* checked = AddControl(popup.bar, kControlButton, "Grid");
    checked->SetChecked(TRUE);
    checked->SetRect(CRect(0, 0, 150, 22));
    auto s = SentinelSurface(150, 22);
    theme.DrawControlPopupParent(&s->dc, checked, TRUE);
    // Checked and enabled: the icon box gets the checked face, then the black tick.
    const int column = std::max(theme.GetControlHeight() + 4, 20);
    // The icon box is 20 wide and centred on the column: a column of 23 has its middle at 11,
    // which puts the box at 1 to 21.
    const CRect box(column / 2 - 10, 0, column / 2 + 10, 22);
    EXPECT_EQ(s->Pixel(box.left, 1), theme.GetColor(50));
    // The tick is placed from the middle of the box. Half the height is 11, less 10 gives its top
    // offset 1, and 11 further down is y = 12, two pixels left of the middle.
    EXPECT_EQ(s->Pixel(box.CenterPoint().x - 2, 11 - 10 + 11), RGB(0, 0, 0));
    EXPECT_EQ(s->Pixel(149, 11), kSentinel);  // idle row: no face

    CXTPControl* sub = AddControl(popup.bar, kControlPopup, "More");
    sub->SetRect(CRect(0, 0, 150, 22));
    // The selection is set directly, with no mouse input, so the row is drawn hot: colour 32 on
    // its frame and colour 31 as the face inside it.
    sub->SetSelected(kSelectedByMouse);
    auto hot = SentinelSurface(150, 22);
    theme.DrawControlPopupParent(&hot->dc, sub, TRUE);
    EXPECT_EQ(hot->Pixel(0, 0), theme.GetColor(32));
    EXPECT_EQ(hot->Pixel(60, 2), theme.GetColor(31));
    // The submenu arrow in the selected text colour.
    EXPECT_EQ(hot->Pixel(150 - 10, 11), theme.GetColor(45));
}

TEST(CXTPPaintControlsTest, FlatPopupBackgroundAndIconColumn)
{
    CXTPOfficeTheme theme;
    BarHolder popup(CXTPPopupBar::CreatePopupBar(nullptr));
    // The window is made as large as the surface, 120 x 80, so the popup's outer frame should end
    // exactly at pixel (119, 79).
    ASSERT_TRUE(popup->CreateEx(WS_EX_TOOLWINDOW, CWnd::DefaultClassName(), "", WS_POPUP,
                                CRect(0, 0, 120, 80), nullptr, 0));
    auto s = SentinelSurface(120, 80);
    theme.FillCommandBarEntry(&s->dc, popup.bar);
    EXPECT_EQ(s->Pixel(0, 0), theme.GetColor(43));
    EXPECT_EQ(s->Pixel(119, 79), theme.GetColor(43));
    EXPECT_EQ(s->Pixel(2, 40), theme.GetColor(30));  // the icon column
    // Two pixels past the icon column the ordinary background must have taken over, which shows
    // that the column does not spread across the popup.
    EXPECT_EQ(s->Pixel(theme.GetIconColumnWidth(popup.bar) + 2, 40), theme.GetColor(41));
}

TEST(CXTPPaintControlsTest, ClassicPopupsWithoutLayeredWindowsGetNoShadow)
{
    // SetTheme replaces the global paint manager, which the shadow code consults. The scope is
    // declared before the popup's holder and so outlives it: the window is destroyed while the
    // scope is still in force.
    PaintManagerScope paint;
    CXTPShadowsManager* manager = XTPShadowsManager();
    // A null procedure makes the manager behave as on a system without layered windows. The old
    // one is kept, because the second half of the test needs it back.
    const XTPUpdateLayeredWindowProc layered = manager->SetUpdateLayeredWindow(nullptr);
    BarHolder popup(CXTPPopupBar::CreatePopupBar(nullptr));
    ASSERT_TRUE(popup->CreateEx(WS_EX_TOOLWINDOW, CWnd::DefaultClassName(), "",
                                WS_POPUP | WS_VISIBLE, CRect(50, 50, 150, 150), nullptr, 0));
    CXTPPaintManager::SetTheme(1);
    manager->SetShadow(popup.bar, CRect(0, 0, 0, 0));
    EXPECT_TRUE(manager->GetShadows(popup->GetSafeHwnd()).empty());
    // The flat look still gets its (thin) shadows.
    CXTPPaintManager::SetTheme(0);
    manager->SetShadow(popup.bar, CRect(0, 0, 0, 0));
    EXPECT_EQ(manager->GetShadows(popup->GetSafeHwnd()).size(), 2u);
    // The shadows are taken away before the mode changes, so that the next count shows only what
    // the next SetShadow made.
    manager->RemoveShadows(popup.bar);
    EXPECT_TRUE(manager->GetShadows(popup->GetSafeHwnd()).empty());

    // With layered windows the flat look gets 4-pixel strips whatever the system's drop-shadow
    // setting; the classic look follows that setting.
    manager->SetUpdateLayeredWindow(layered);
    // The remaining checks describe alpha shadows only, so the test stops here if the layered
    // procedure that was put back does not provide them.
    ASSERT_TRUE(manager->IsAlphaShadow());
    manager->SetShadow(popup.bar, CRect(0, 0, 0, 0));
    auto strips = manager->GetShadows(popup->GetSafeHwnd());
    ASSERT_EQ(strips.size(), 2u);
    CRect strip;
    strips[0]->GetWindowRect(&strip);
    // The popup covers 50 to 150 both ways. The first strip lies below it, 4 high and moved 4 to
    // the right: x from 54 to 154, y from 150 to 154.
    EXPECT_EQ(strip, CRect(54, 150, 154, 154));
    manager->RemoveShadows(popup.bar);
    CXTPPaintManager::SetTheme(1);
    // The setting differs between systems, so it is read and the expected count follows it. It
    // starts as FALSE, so a query that fails means no shadows are expected.
    BOOL dropShadow = FALSE;
    ::SystemParametersInfoA(SPI_GETDROPSHADOW, 0, &dropShadow, 0);
    manager->SetShadow(popup.bar, CRect(0, 0, 0, 0));
    EXPECT_EQ(manager->GetShadows(popup->GetSafeHwnd()).size(), dropShadow ? 2u : 0u);
    manager->RemoveShadows(popup.bar);
}

namespace {

// Pixels of the target down one column, read at each frame of an animation.
DibSurface* g_frameTarget = nullptr;
// Both pointers are borrowed from the running test and used without a check, so they must be set
// before SnapshotFrame is installed.
std::vector<std::vector<COLORREF>>* g_frameColumns = nullptr;

// Takes the place of the sleep between frames. It is called when a frame has been drawn and
// returns at once, so the animation is observed without taking any real time. Column 20 is the
// middle of the 40-pixel target.
void SnapshotFrame(DWORD)
{
    std::vector<COLORREF> column;
    for (int y = 0; y < g_frameTarget->height; ++y)
        column.push_back(g_frameTarget->Pixel(20, y));
    g_frameColumns->push_back(column);
}

}  // namespace

TEST(CXTPPaintControlsTest, ExpandingGrowsTheRarelyUsedBandFrameByFrame)
{
    CXTPOfficeTheme theme;
    theme.m_animationSteps = 4;
    BarHolder popup(CXTPPopupBar::CreatePopupBar(nullptr));
    ASSERT_TRUE(popup->CreateEx(WS_EX_TOOLWINDOW, CWnd::DefaultClassName(), "", WS_POPUP,
                                CRect(0, 0, 40, 60), nullptr, 0));
    // Rows of 20: ordinary, rarely used, ordinary; the source shows each row in its own colour.
    const COLORREF colours[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    // The source holds the finished popup with all three rows. The animation has to pick its bands
    // from the rows' rectangles and their hidden-by-usage flags, and here only the middle row
    // carries the flag.
    DibSurface source(40, 60);
    for (int i = 0; i < 3; ++i) {
        CXTPControl* row = AddControl(popup.bar, kControlButton, "Row");
        row->SetRect(CRect(0, 20 * i, 40, 20 * i + 20));
        row->SetHiddenByUsage(i == 1);
        source.dc.FillSolidRect(CRect(0, 20 * i, 40, 20 * i + 20), colours[i]);
    }
    auto target = SentinelSurface(40, 60);
    std::vector<std::vector<COLORREF>> frames;
    g_frameTarget = target.get();
    g_frameColumns = &frames;
    // The two pointers are already set at this point. The old sleeper goes back right after the
    // animation, so no later one can reach the local target and frames through SnapshotFrame.
    const XTPAnimationSleeper old = XTPSetAnimationSleeper(SnapshotFrame);
    theme.AnimateExpanding(static_cast<CXTPPopupBar*>(popup.bar), &target->dc, &source.dc);
    XTPSetAnimationSleeper(old);
    // One snapshot for each of the four steps, which means the sleeper also runs after the last
    // frame. The checks on frames[3] depend on that.
    ASSERT_EQ(frames.size(), 4u);
    // Frame 1: the rarely used band is 20 x 1 / 4 = 5 rows, the last band right below it.
    EXPECT_EQ(frames[0][19], colours[0]);
    EXPECT_EQ(frames[0][20], colours[1]);
    EXPECT_EQ(frames[0][24], colours[1]);
    EXPECT_EQ(frames[0][25], colours[2]);
    EXPECT_EQ(frames[0][44], colours[2]);
    // Frame 1 covers 20 + 5 + 20 = 45 rows, 0 to 44, so row 45 is the first one still untouched.
    EXPECT_EQ(frames[0][45], kSentinel);
    // Frame 4: everything in place.
    EXPECT_EQ(frames[3][39], colours[1]);
    EXPECT_EQ(frames[3][40], colours[2]);
    EXPECT_EQ(frames[3][59], colours[2]);
}

namespace {

// An edit or combo box as the painters see one.
class FakeEdit : public CXTPControl, public IXTPEditPaintSource {
public:
    // The painters choose how to draw a control by its type, so one class can serve as edit field
    // and as combo box.
    explicit FakeEdit(XTPControlType type) { SetType(type); }
    int GetWidth() const override { return 100; }
    BOOL GetShowLabel() const override { return showLabel; }
    int GetLabelWidth() const override { return labelWidth; }
    // Counts the calls as well as storing the width, which lets the test tell a width stored again
    // from one left alone.
    void SetLabelWidth(int width) override
    {
        labelWidth = width;
        ++changes;
    }
    HWND GetEditWindow() const override { return nullptr; }
    CString GetEditText() const override { return "abc"; }
    BOOL GetDroppedState() const override { return dropped; }
    int GetDropButtonWidth() const override { return buttonWidth; }
    void SetDropButtonWidth(int width) override { buttonWidth = width; }

    // Stays FALSE throughout. The combo box still gets a label width because it sits in a popup,
    // while the edit field on the toolbar gets none.
    BOOL showLabel = FALSE;
    BOOL dropped = FALSE;
    int labelWidth = 0;
    int buttonWidth = 0;
    int changes = 0;
};

}  // namespace

TEST(CXTPPaintControlsTest, EditAndComboFieldsMeasureTheirLabelAndFrameTheField)
{
    CXTPOfficeTheme flat;
    BarHolder popup(CXTPPopupBar::CreatePopupBar(nullptr));
    auto* combo = new FakeEdit(kControlComboBox);
    // The bar takes the control over and lets it go with its other controls, so the test keeps
    // only a plain pointer and never deletes it.
    popup->GetControls()->AddControl(combo);
    combo->SetCaption("&Zoom");
    DibSurface s(10, 10);
    int blank = 0, caption = 0;
    {
        // The field is measured with the icon font, not the regular one. The inner block puts the
        // DC's own font back before DrawControl selects fonts on the same DC.
        CXTPFontDC font(&s.dc, flat.GetIconFont());
        blank = s.dc.GetTextExtent(" ", 1).cy;
        caption = s.dc.GetTextExtent("Zoom", 4).cx;
    }
    // With a caption of 30 and a column of 23, for example, the label is 30 + 23 + 12 = 65 wide
    // and the whole control 165.
    const int label = caption + flat.GetIconColumnWidth(popup.bar) + 12;
    EXPECT_EQ(flat.DrawControl(&s.dc, combo, FALSE), CSize(100 + label, blank + 8));
    EXPECT_EQ(combo->labelWidth, label);
    EXPECT_EQ(combo->buttonWidth, blank + 2);
    flat.DrawControl(&s.dc, combo, FALSE);
    EXPECT_EQ(combo->changes, 1);  // stored only when it differs

    combo->SetRect(CRect(0, 0, 100 + label, blank + 8));
    combo->SetSelected(kSelectedByMouse);
    combo->dropped = TRUE;
    auto shot = SentinelSurface(100 + label, blank + 8);
    flat.DrawControl(&shot->dc, combo, TRUE);
    EXPECT_EQ(shot->Pixel(label, 0), flat.GetColor(32));             // the field's frame
    EXPECT_EQ(shot->Pixel(label + 40, blank / 2 + 4), flat.GetColor(COLOR_WINDOW));
    // The drop button takes the last blank + 2 pixels: with a label of 65 and a blank 13 high, it
    // starts at 165 - 15 = 150. The pixel checked is one further in, past the frame.
    const int buttonLeft = 100 + label - (blank + 2);
    EXPECT_EQ(shot->Pixel(buttonLeft + 1, 1), flat.GetColor(33));  // dropped button

    CXTPDefaultTheme classic;
    BarHolder toolbar(new CXTPCommandBar);
    auto* edit = new FakeEdit(kControlEdit);
    toolbar->GetControls()->AddControl(edit);
    edit->SetCaption("Find");
    EXPECT_EQ(classic.DrawControl(&s.dc, edit, FALSE), CSize(100, blank + 8));
    EXPECT_EQ(edit->labelWidth, 0);  // no label shown outside popups
    edit->SetRect(CRect(0, 0, 100, blank + 8));
    auto field = SentinelSurface(100, blank + 8);
    classic.DrawControl(&field->dc, edit, TRUE);
    // A sunken field is dark at its top left and light at its bottom right, so one pixel is read
    // from each of the two corners.
    EXPECT_EQ(field->Pixel(1, 0), classic.GetColor(COLOR_BTNSHADOW));   // sunken
    EXPECT_EQ(field->Pixel(99, blank + 7), classic.GetColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(field->Pixel(50, 5), classic.GetColor(COLOR_WINDOW));
    EXPECT_EQ(field->Pixel(0, 5), kSentinel);  // the field starts one pixel after the label
}

TEST(CXTPPaintControlsTest, ListRowsOfBothLooks)
{
    CXTPOfficeTheme flat;
    CXTPDefaultTheme classic;
    BarHolder bar(new CXTPCommandBar);
    CXTPControl* sub = AddControl(bar.bar, kControlPopup, "&Toolbars");
    const int height = std::max(flat.GetControlHeight(), 22);
    const CRect row(0, 0, 160, height);
    const int column = std::max(flat.GetControlHeight() + 4, 20);
    DibSurface measure(10, 10);
    // Measuring a list row returns the width of the icon column, not that of the text, so the
    // caption has no influence on the result.
    EXPECT_EQ(flat.DrawListBoxControl(&measure.dc, sub, row, FALSE, FALSE, nullptr),
              CSize(column, height));

    // Without a control only the background and the column.
    auto empty = SentinelSurface(160, height);
    // A null control is valid input: the row's background is still painted, and nothing of a
    // caption, face or arrow.
    flat.DrawListBoxControl(&empty->dc, nullptr, row, FALSE, TRUE, nullptr);
    EXPECT_EQ(empty->Pixel(2, 5), flat.GetColor(30));
    EXPECT_EQ(empty->Pixel(100, 5), flat.GetColor(41));

    auto hot = SentinelSurface(160, height);
    flat.DrawListBoxControl(&hot->dc, sub, row, TRUE, TRUE, nullptr);
    EXPECT_EQ(hot->Pixel(0, 0), flat.GetColor(32));
    // The arrow is found 10 pixels from the right edge at mid-height, x = 150 in a row of 160, as
    // in the popup rows above.
    EXPECT_EQ(hot->Pixel(159 - 9, height / 2), flat.GetColor(45));  // the arrow

    auto plain = SentinelSurface(160, height);
    classic.DrawListBoxControl(&plain->dc, sub, row, TRUE, TRUE, nullptr);
    EXPECT_EQ(plain->Pixel(2, 5), classic.GetColor(COLOR_3DFACE));
    // The classic selection starts to the right of the icon column, which keeps its plain face
    // even in a selected row. The flat look frames the row from x = 0 instead.
    EXPECT_EQ(plain->Pixel(column + 1, 1), classic.GetColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(plain->Pixel(159 - 9, height / 2), classic.GetColor(COLOR_HIGHLIGHTTEXT));
}
