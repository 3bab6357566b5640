// The visual-style theme: the classic look without styles, the parts and states it asks for
// with them, and the colours it reads.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "toolkit/common/XTPUxThemeApi.h"
#include "toolkit/commandbars/paint/CXTPDefaultTheme.h"
#include "toolkit/commandbars/paint/CXTPNativeXPTheme.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

using Pixels = std::vector<DWORD>;
using Slot = std::function<void(CXTPDefaultTheme&, CDC*)>;

// What one slot draws on a 120 x 40 surface filled with magenta first.
Pixels DrawSlot(CXTPDefaultTheme& theme, const Slot& slot)
{
    constexpr int w = 120, h = 40;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    // The negative height makes the rows run from top to bottom, and at 32 bits a pixel is one
    // DWORD with no row padding, so the whole surface is 120 * 40 = 4800 consecutive DWORDs.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(nullptr));
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
    dc.FillSolidRect(CRect(0, 0, w, h), RGB(255, 0, 255));
    slot(theme, &dc);
    ::GdiFlush();
    // The pixels are copied out here because the memory behind bits belongs to the bitmap and goes
    // with it below. The flush before this line makes GDI finish any batched drawing first.
    Pixels pixels(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + w * h);
    ::SelectObject(dc.GetSafeHdc(), old);
    ::DeleteDC(dc.Detach());
    ::DeleteObject(bitmap);
    return pixels;
}

// A UxTheme table that answers themed, paints nothing and records the classes opened, the parts
// and states drawn and the colour properties read.
struct RecordingUxTheme {
    // One line per call, in call order: "open CLASS", "draw part,state" or "color CLASS part
    // property". The tests compare these strings literally, so their format must not change
    // without them.
    std::vector<std::string> calls;
    std::vector<std::string> opened;  // class of each handle, handles from 1
    COLORREF themeColor = 0;
    XTPUxThemeApi api;
    XTPUxThemeApi* previous = nullptr;

    // The entries of the table are plain function pointers without an object, so they find the
    // recorder through this pointer. It holds one recorder, so two must not be alive at the same
    // time.
    static RecordingUxTheme*& Current()
    {
        static RecordingUxTheme* current = nullptr;
        return current;
    }
    // Keeps the low byte of each character, which is enough for ASCII class names. A null text
    // gives an empty string.
    static std::string Narrow(LPCWSTR text)
    {
        std::string out;
        for (; text && *text; ++text)
            out += (char)*text;
        return out;
    }
    static HANDLE Open(HWND, LPCWSTR classList)
    {
        Current()->calls.push_back("open " + Narrow(classList));
        Current()->opened.push_back(Narrow(classList));
        // The size after the push serves as the handle: the first class opened gets 1, the second
        // 2. A handle is therefore never null, which OpenThemeData uses to report failure.
        return (HANDLE)(INT_PTR)Current()->opened.size();
    }
    static HRESULT Close(HANDLE) { return S_OK; }
    static HRESULT Draw(HANDLE, HDC, int part, int state, const RECT*, const RECT*)
    {
        Current()->calls.push_back("draw " + std::to_string(part) + "," + std::to_string(state));
        return S_OK;
    }
    static HRESULT Color(HANDLE theme, int part, int, int property, COLORREF* colour)
    {
        // Undoes the numbering of Open, so handle 1 reads opened[0]. The theme must be a handle
        // that Open returned. The state argument is left out of the recorded line.
        const std::string& cls = Current()->opened[(size_t)(INT_PTR)theme - 1];
        Current()->calls.push_back("color " + cls + " " + std::to_string(part) + " " +
                                   std::to_string(property));
        *colour = Current()->themeColor;
        return S_OK;
    }
    static BOOL Yes() { return TRUE; }
    // Takes the place of GetProcAddress. The module is ignored, and a name outside the table gives
    // null, as a missing export would.
    static void* Lookup(HMODULE, const char* name)
    {
        const std::pair<const char*, void*> table[] = {
            {"OpenThemeData", (void*)&Open},     {"CloseThemeData", (void*)&Close},
            {"DrawThemeBackground", (void*)&Draw}, {"GetThemeColor", (void*)&Color},
            {"IsAppThemed", (void*)&Yes},        {"IsThemeActive", (void*)&Yes},
        };
        for (const auto& [fn, address] : table)
            if (std::strcmp(fn, name) == 0)
                return address;
        return nullptr;
    }

    // Current is set before the table is installed, so a call through the table finds a recorder
    // from the first moment.
    RecordingUxTheme()
    {
        api.module = (HMODULE)(INT_PTR)1;
        api.lookup = &Lookup;
        api.comCtlVersion = 0x00060000;
        Current() = this;
        previous = XTPSetUxThemeApi(&api);
    }
    // Undoes the constructor in reverse: the table goes first and Current is cleared after it, so
    // no call can reach a recorder that is no longer there.
    ~RecordingUxTheme()
    {
        XTPSetUxThemeApi(previous);
        Current() = nullptr;
    }
};

// The classic display: no UxTheme at all.
struct NoUxTheme {
    XTPUxThemeApi api;
    // The initialiser passes the address of api, so api has to stay declared above it. The table
    // that was in place comes back in the destructor.
    XTPUxThemeApi* previous = XTPSetUxThemeApi(&api);
    ~NoUxTheme() { XTPSetUxThemeApi(previous); }
};

// A command bar with one plain and one split button, and a second child window to pass where a
// status bar or dock bar is wanted. Each test gets its own set.
struct ThemedBar : ::testing::Test {
    void SetUp() override
    {
        EnsurePaintManager();
        ASSERT_TRUE(bar.Create(&site, CRect(0, 0, 120, 40)));
        button = bar.GetControls()->Add(kControlButton, 4001);
        split = bar.GetControls()->Add(kControlSplitButtonPopup, 4002);
        bar.Layout();
        ASSERT_TRUE(status.CreateEx(0, CWnd::DefaultClassName(), "", WS_CHILD | WS_VISIBLE,
                                    CRect(0, 100, 120, 140), &site, 9));
    }
    void TearDown() override
    {
        bar.DestroyWindow();
        status.DestroyWindow();
    }
    // Declared first and so destroyed last: it is the parent of both windows below.
    CommandSite site;
    TestBar bar;
    CWnd status;
    CXTPControl* button = nullptr;
    CXTPControl* split = nullptr;
};

}  // namespace

TEST_F(ThemedBar, WithoutStylesEverySlotDrawsTheClassicLook)
{
    // Has to be in place before the native theme is built, because that theme opens its classes
    // and reads its colours while it is constructed.
    NoUxTheme classicDisplay;
    CXTPDefaultTheme classic;
    CXTPNativeXPTheme native;
    EXPECT_EQ(native.GetThemeFamily(), 3);
    EXPECT_TRUE(native.m_useFadedIcons);
    EXPECT_EQ(native.m_popupTextColor, COLOR_MENUTEXT);
    for (int i = 0; i < kXTPPaintColorCount; ++i)
        EXPECT_EQ(native.GetColor(i), classic.GetColor(i)) << "colour " << i;
    EXPECT_EQ(native.GetBandEdgeColor(), classic.GetColor(COLOR_BTNSHADOW));

    const CRect rc(4, 4, 60, 30);
    CXTPCommandBar* barPtr = &bar;
    CWnd* statusPtr = &status;
    CXTPControl* splitPtr = split;
    CXTPControl* buttonPtr = button;
    button->SetChecked(TRUE);  // an unchecked, unselected button has no face of its own
    // Each slot takes the theme as an argument, so the same lambda draws once with each theme.
    // Another drawing method is covered by adding a pair here.
    const std::pair<const char*, Slot> slots[] = {
        {"rectangle hot", [&](CXTPDefaultTheme& t, CDC* dc) { t.DrawRectangle(dc, rc, 1, 0, TRUE, FALSE, FALSE, TRUE, kBarTop); }},
        {"rectangle checked", [&](CXTPDefaultTheme& t, CDC* dc) { t.DrawRectangle(dc, rc, 0, 0, TRUE, TRUE, FALSE, TRUE, kBarTop); }},
        {"rectangle pressed", [&](CXTPDefaultTheme& t, CDC* dc) { t.DrawRectangle(dc, rc, 1, 1, TRUE, FALSE, FALSE, TRUE, kBarTop); }},
        {"split frame", [&](CXTPDefaultTheme& t, CDC* dc) { t.DrawSplitButtonFrame(dc, splitPtr, rc); }},
        {"bar entry", [&](CXTPDefaultTheme& t, CDC* dc) { t.FillCommandBarEntry(dc, barPtr); }},
        {"gripper", [&](CXTPDefaultTheme& t, CDC* dc) { t.DrawCommandBarGripper(dc, barPtr, TRUE); }},
        {"dialog gripper", [&](CXTPDefaultTheme& t, CDC* dc) { t.DrawDialogBarGripper(dc, barPtr, TRUE); }},
        {"dock bar", [&](CXTPDefaultTheme& t, CDC* dc) { t.FillDockBar(dc, statusPtr); }},
        {"status bar", [&](CXTPDefaultTheme& t, CDC* dc) { t.FillStatusBar(dc, statusPtr); }},
        {"status gripper", [&](CXTPDefaultTheme& t, CDC* dc) { t.DrawStatusBarGripper(dc, rc); }},
        {"pane border", [&](CXTPDefaultTheme& t, CDC* dc) { t.DrawStatusBarPaneBorder(dc, rc, TRUE); }},
        {"field frame", [&](CXTPDefaultTheme& t, CDC* dc) { t.DrawControlFrame(dc, rc, TRUE, 0); }},
        {"combo button", [&](CXTPDefaultTheme& t, CDC* dc) { t.DrawComboDropButton(dc, rc, TRUE, 1, FALSE); }},
        {"checked control", [&](CXTPDefaultTheme& t, CDC* dc) { t.DrawControlEntry(dc, buttonPtr); }},
    };
    for (const auto& [name, slot] : slots) {
        SCOPED_TRACE(name);
        // Each call draws on a fresh magenta surface, so nothing the classic theme painted can
        // show up in the native result.
        const Pixels expected = DrawSlot(classic, slot);
        const Pixels drawn = DrawSlot(native, slot);
        EXPECT_EQ(drawn, expected);
        // Without this check a slot that paints nothing in either theme would pass the comparison
        // above. The mask drops the unused high byte, so an untouched pixel compares as 0xFF00FF.
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                                [](DWORD p) { return (p & 0xFFFFFF) != 0xFF00FF; }))
            << "the slot drew something";
    }
    // AdjustExcludeRect changes the rectangle in place, so each theme gets its own copy of the
    // same starting value.
    CRect exclude(10, 10, 50, 30), classicExclude = exclude;
    native.AdjustExcludeRect(exclude, button, FALSE);
    classic.AdjustExcludeRect(classicExclude, button, FALSE);
    EXPECT_EQ(exclude, classicExclude);
}

TEST(CXTPNativeXPTheme, ButtonStates)
{
    struct Case {
        const char* name;
        int selected, pressed;
        BOOL enabled, checked, popped, buttonFace;
        int state;
    };
    // The rows fix which condition wins. Pressed beats checked: a checked button gives 5, a hot
    // one 6, but a pressed one 3. Disabled gives 4 even when selected by keyboard or checked,
    // except for a checked item without a button face, which gives 3.
    const Case cases[] = {
        {"normal", 0, 0, TRUE, FALSE, FALSE, TRUE, 1},
        {"hot", 1, 0, TRUE, FALSE, FALSE, TRUE, 2},
        {"pressed and selected", 1, 1, TRUE, FALSE, FALSE, TRUE, 3},
        {"pressed 2 without selection", 0, 2, TRUE, FALSE, FALSE, TRUE, 3},
        {"popped", 0, 0, TRUE, FALSE, TRUE, TRUE, 3},
        {"checked", 0, 0, TRUE, TRUE, FALSE, TRUE, 5},
        {"checked and hot", 1, 0, TRUE, TRUE, FALSE, TRUE, 6},
        {"checked and pressed", 1, 1, TRUE, TRUE, FALSE, TRUE, 3},
        {"disabled", 0, 0, FALSE, FALSE, FALSE, TRUE, 4},
        {"disabled, selected by keyboard", 2, 0, FALSE, FALSE, FALSE, TRUE, 4},
        {"disabled checked menu row", 0, 0, FALSE, TRUE, FALSE, FALSE, 3},
        {"disabled checked button", 0, 0, FALSE, TRUE, FALSE, TRUE, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CXTPNativeXPTheme::ButtonState(c.selected, c.pressed, c.enabled, c.checked,
                                                 c.popped, c.buttonFace),
                  c.state)
            << c.name;
}

TEST_F(ThemedBar, StylesDrawThePartsAndStatesAndReadTheColours)
{
    // Installed before the theme is built, since the checks on classes and colours below look at
    // what the constructor alone has called.
    RecordingUxTheme fake;
    // Color hands out the value held at the moment of the call, so it must be set before the
    // constructor reads it.
    fake.themeColor = RGB(12, 34, 56);
    CXTPNativeXPTheme native;
    const auto has = [&](const std::string& call) {
        return std::find(fake.calls.begin(), fake.calls.end(), call) != fake.calls.end();
    };
    for (const char* cls : {"open REBAR", "open TOOLBAR", "open COMBOBOX", "open STATUS"})
        EXPECT_TRUE(has(cls)) << cls;
    // Band edge, toolbar text, rebar fill and status text, in this order.
    std::vector<std::string> colours;
    // The search for "color " at position 0 is a starts-with test. Reads from a TREEVIEW class are
    // left out, so they may come or go without breaking the expected list.
    for (const std::string& call : fake.calls)
        if (call.rfind("color ", 0) == 0 && call.find("TREEVIEW") == std::string::npos)
            colours.push_back(call);
    EXPECT_EQ(colours, (std::vector<std::string>{"color REBAR 3 3806", "color TOOLBAR 0 3803",
                                                 "color REBAR 0 3821", "color STATUS 1 3803"}));
    // The recorder answers every read with the same colour, so these four checks show that a theme
    // colour is used, not which one. The list above pins the properties that were read.
    EXPECT_EQ(native.GetBandEdgeColor(), RGB(12, 34, 56));
    EXPECT_EQ(native.GetColor(COLOR_BTNTEXT), RGB(12, 34, 56)) << "toolbar text colour";
    EXPECT_EQ(native.GetColor(COLOR_3DFACE), RGB(12, 34, 56)) << "rebar fill colour";
    EXPECT_EQ(native.GetTextColor(), RGB(12, 34, 56)) << "status text colour";

    const CRect rc(4, 4, 60, 30);
    struct Case {
        const char* name;
        std::function<void(CDC*)> draw;
        // The draw calls expected, complete and in order; the split button, for example, needs
        // part 3 and then part 4.
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"keyboard-selected disabled button",
         [&](CDC* dc) { native.DrawRectangle(dc, rc, 2, 0, FALSE, FALSE, FALSE, TRUE, kBarTop); },
         {"draw 1,4"}},
        {"hot checked button",
         [&](CDC* dc) { native.DrawRectangle(dc, rc, 1, 0, TRUE, TRUE, FALSE, TRUE, kBarTop); },
         {"draw 1,6"}},
        {"split button", [&](CDC* dc) { native.DrawSplitButtonFrame(dc, split, rc); },
         {"draw 3,1", "draw 4,1"}},
        {"gripper", [&](CDC* dc) { native.DrawCommandBarGripper(dc, &bar, TRUE); }, {"draw 1,1"}},
        {"docked bar", [&](CDC* dc) { native.FillCommandBarEntry(dc, &bar); }, {"draw 0,0"}},
        {"dropped combo button",
         [&](CDC* dc) { native.DrawComboDropButton(dc, rc, TRUE, 0, TRUE); }, {"draw 1,3"}},
        {"disabled combo button",
         [&](CDC* dc) { native.DrawComboDropButton(dc, rc, FALSE, 1, FALSE); }, {"draw 1,4"}},
        {"status bar", [&](CDC* dc) { native.FillStatusBar(dc, &status); }, {"draw 0,0"}},
        {"last pane", [&](CDC* dc) { native.DrawStatusBarPaneBorder(dc, rc, TRUE); }, {"draw 2,0"}},
        {"pane", [&](CDC* dc) { native.DrawStatusBarPaneBorder(dc, rc, FALSE); }, {"draw 1,0"}},
        {"status gripper", [&](CDC* dc) { native.DrawStatusBarGripper(dc, rc); }, {"draw 3,0"}},
    };
    CClientDC dc(&bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the constructor's calls and those of the case before, so only this case's drawing
        // is compared.
        fake.calls.clear();
        c.draw(&dc);
        std::vector<std::string> draws;
        for (const std::string& s : fake.calls)
            if (s.rfind("draw ", 0) == 0)
                draws.push_back(s);
        EXPECT_EQ(draws, c.parts);
    }
    CSize grip = native.DrawCommandBarGripper(&dc, &bar, FALSE);
    EXPECT_EQ(grip, CSize(8, 0));
    CRect exclude(10, 10, 50, 30);
    bar.SetBarPosition(kBarPopup);
    native.AdjustExcludeRect(exclude, button, FALSE);
    // Each side moves by 3: left 10 to 13, right 50 to 47, top 10 to 7, bottom 30 to 33. The width
    // goes from 40 to 34 and the height from 20 to 26.
    EXPECT_EQ(exclude, CRect(13, 7, 47, 33)) << "in a popup: narrower and taller by 3";
    bar.SetBarPosition(kBarTop);
}

TEST(CXTPNativeXPTheme, FactoryInstallsItForThemeThree)
{
    // The caller owns a reference to the manager made here and gives it back with InternalRelease
    // at the end.
    CXTPPaintManager* made = CXTPPaintManager::CreateTheme(xtpThemeNativeWinXP);
    EXPECT_NE(dynamic_cast<CXTPNativeXPTheme*>(made), nullptr);
    EXPECT_EQ(made->GetThemeNumber(), xtpThemeNativeWinXP);
    made->InternalRelease();
}
