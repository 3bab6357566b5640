// The colour selector and its popup under Wine: placement, the closing rules and the messages
// the owner sees, keys, clicks and the cells' pixels in both looks.
#include "toolkit/common/CXTColorPopup.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTPDrawHelpers.h"

#include "tests/ui/WindowTestSupport.h"
#include "tests/toolkit/ScreenshotSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A top-level owner that records the colour messages.
class ColourOwner : public CWnd {
public:
    // The window exists as soon as the object does, so a test can pass the owner straight to Open.
    ColourOwner()
    {
        CreateEx(0, DefaultClassName(), "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 60, 40),
                 nullptr, 0);
    }
    // Destroyed here and not left to the base class, so messages sent during destruction still
    // reach this WindowProc.
    ~ColourOwner() override { DestroyWindow(); }
    // One message as received: the colour travels in wParam and the caller's own value in lParam.
    struct Note {
        UINT msg;
        COLORREF colour;
        LPARAM caller;
    };
    std::vector<Note> notes;
    // Drops the parameters, so a test can compare the whole sequence, its order and any surplus
    // message in one step.
    std::vector<UINT> Messages() const
    {
        std::vector<UINT> m;
        for (const Note& n : notes)
            m.push_back(n.msg);
        return m;
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Relies on the colour messages having consecutive numbers. Everything in the range is
        // kept, also a message no test expects, which then shows up as a difference in the
        // sequence.
        if (msg >= WM_XTCOLOR_SELSAME && msg <= WM_XTCOLOR_NOFILL)
            notes.push_back({msg, static_cast<COLORREF>(wParam), lParam});
        return CWnd::WindowProc(msg, wParam, lParam);
    }
};

// A popup whose "More Colors..." dialog answers at once.
class AnsweredPopup : public CXTColorPopup {
public:
    // Passes 5 as the caller's value, unlike the 7 of the popups made by Open, so a test can tell
    // that the popup's own value comes back.
    AnsweredPopup(BOOL ok, COLORREF answer) : CXTColorPopup(TRUE, 5), m_ok(ok), m_answer(answer) {}
    // Fills in the answer even when it returns FALSE. The Cancel case thereby shows that a refused
    // colour is not used.
    BOOL RunColorDialog(COLORREF, COLORREF& chosen) override
    {
        chosen = m_answer;
        return m_ok;
    }
    BOOL m_ok;
    COLORREF m_answer;
};

constexpr DWORD kStyle = kXTColorExtended | kXTColorMoreColors;

// Without a popup of its own the test gets a new one carrying the caller's value; for a popup
// passed in, that argument is not used and the popup keeps the value from its constructor. The
// tests don't delete the result: they end it by closing its window.
CXTColorPopup* Open(ColourOwner& owner, const RECT& at, COLORREF current, LPARAM caller = 7,
                    CXTColorPopup* popup = nullptr)
{
    if (!popup)
        popup = new CXTColorPopup(TRUE, caller);
    // The last argument is the default colour, black, which the "Automatic" case expects back as
    // its pick.
    EXPECT_TRUE(popup->Create(at, &owner, kStyle, current, RGB(0, 0, 0)));
    return popup;
}

POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Each coordinate is cut to 16 bits, so negative ones survive only if the receiver reads them as
// signed: -20 becomes 0xFFEC in both halves.
LPARAM At(POINT pt)
{
    return MAKELPARAM(pt.x, pt.y);
}

// Sets the classic theme number for the colour controls (0 classic, else flat).
struct ThemeScope {
    explicit ThemeScope(int number) { Set(number); }
    // Ends on the classic look whatever was set, so the tests that follow start from number 0.
    ~ThemeScope() { Set(0); }
    // Changing the number alone is not enough, because the factory holds on to a theme object made
    // earlier.
    static void Set(int number)
    {
        CXTThemeManager* manager = CXTThemeManager::Instance();
        manager->m_theme = number;
        CXTThemeManagerStyleFactory* f =
            manager->GetDefaultFactory(RUNTIME_CLASS(CXTColorSelectorCtrlThemeFactory));
        // The old object goes and the pointer is cleared together; a pointer left behind would
        // lead to freed memory.
        delete f->m_currentTheme;
        f->m_currentTheme = nullptr;
    }
};

// The recent colours are one list shared by all selectors. This puts a known list in place for a
// test and brings the former one back at the end, also when an assertion leaves the test early.
struct RecentScope {
    // The copy is taken in the initialiser list, before the body overwrites the shared list.
    explicit RecentScope(std::vector<COLORREF> colours) : saved(CXTColorSelectorCtrl::RecentColors())
    {
        CXTColorSelectorCtrl::RecentColors() = std::move(colours);
    }
    ~RecentScope() { CXTColorSelectorCtrl::RecentColors() = saved; }
    std::vector<COLORREF> saved;
};

}  // namespace

TEST(CXTColorPopupTest, OpensBelowTheButtonAndStaysOnScreen)
{
    ::SetCursorPos(20, 20);
    // Depends on the cursor, which is therefore placed first. The edges tested below are those of
    // this same area.
    const CRect work = CXTPDrawHelpers::GetWorkAreaAtCursor();
    ColourOwner owner;
    CXTColorPopup* popup = Open(owner, CRect(100, 100, 130, 120), RGB(255, 0, 0));
    // Opening sends exactly one message, with the current colour and the caller's value.
    EXPECT_EQ(owner.Messages(), std::vector<UINT>{WM_XTCOLOR_DROPDOWN});
    EXPECT_EQ(owner.notes[0].colour, RGB(255, 0, 0));
    EXPECT_EQ(owner.notes[0].caller, 7);
    CRect window;
    ::GetWindowRect(*popup, &window);
    // Left edge of the button, directly under its bottom edge. The sums come to 158 by 158, so the
    // window ends at 258, 278.
    EXPECT_EQ(window, CRect(100, 120, 100 + 144 + 14, 120 + 110 + 14 + 34));
    // With the mouse captured, a click outside the popup still arrives at it, which the closing
    // rules need.
    EXPECT_EQ(::GetCapture(), popup->GetSafeHwnd());
    EXPECT_TRUE(popup->GetStyle() & WS_DLGFRAME);
    // 40 colours plus "Automatic" and "More Colors...". The number holds for an empty recent list;
    // each recent colour adds a cell.
    EXPECT_EQ(popup->GetCellCount(), 42);
    ::SendMessageA(*popup, WM_CLOSE, 0, 0);

    owner.notes.clear();
    // The button ends 10 pixels above the bottom of the work area, far too little for a height of
    // 158. The popup moves up until its bottom fits and keeps its left edge.
    popup = Open(owner, CRect(200, work.bottom - 30, 230, work.bottom - 10), 0);
    ::GetWindowRect(*popup, &window);
    EXPECT_EQ(window.bottom, work.bottom);
    EXPECT_EQ(window.left, 200);
    ::SendMessageA(*popup, WM_CLOSE, 0, 0);
    // Starting 40 pixels from the right edge, a width of 158 would stick out by 118. Now only the
    // horizontal position gives way.
    popup = Open(owner, CRect(work.right - 40, 100, work.right - 10, 120), 0);
    ::GetWindowRect(*popup, &window);
    EXPECT_EQ(window.right, work.right);
    EXPECT_EQ(window.top, 120);
    ::SendMessageA(*popup, WM_CLOSE, 0, 0);
}

TEST(CXTColorPopupTest, ClosingRulesAndTheOwnersMessages)
{
    const COLORREF red = RGB(255, 0, 0);
    // One way to close the popup: what is done to it, the complete message sequence it must cause,
    // and the colour of the first message.
    struct Case {
        const char* name;
        std::function<void(CXTColorPopup&)> act;
        std::vector<UINT> after;
        COLORREF pick;
    };
    // Two distinctions matter here. Losing the whole application counts as a cancel, while moving
    // to another window of it only closes up. Picking the colour already current sends SELSAME,
    // any other SELCHANGE.
    const Case cases[] = {
        {"outside click",
         [](CXTColorPopup& p) { ::SendMessageA(p, WM_LBUTTONDOWN, MK_LBUTTON, At({-20, -20})); },
         {WM_XTCOLOR_CANCEL, WM_XTCOLOR_CLOSEUP}, red},
        {"the application loses activation",
         [](CXTColorPopup& p) { ::SendMessageA(p, WM_ACTIVATEAPP, FALSE, 0); },
         {WM_XTCOLOR_CANCEL, WM_XTCOLOR_CLOSEUP}, red},
        {"another window of the application",
         [](CXTColorPopup& p) { ::SendMessageA(p, WM_ACTIVATE, WA_INACTIVE, 0); },
         {WM_XTCOLOR_CLOSEUP}, red},
        {"Escape, once",
         [](CXTColorPopup& p) {
             // Escape is delivered twice, through the message loop's filter and directly to the
             // window. The expected list has a single cancel, so the second delivery must stay
             // silent.
             MSG m{};
             m.hwnd = p;
             m.message = WM_KEYDOWN;
             m.wParam = VK_ESCAPE;
             p.PreTranslateMessage(&m);
             ::SendMessageA(p, WM_KEYDOWN, VK_ESCAPE, 0);
         },
         {WM_XTCOLOR_CANCEL, WM_XTCOLOR_CLOSEUP}, red},
        {"a click on a cell",
         [](CXTColorPopup& p) {
             // The three steps build on each other: the move makes the cell hot, the press marks
             // it as pressed, and the release over it picks.
             const POINT pt = Centre(p.FindCell(14)->rect);  // blue
             ::SendMessageA(p, WM_MOUSEMOVE, 0, At(pt));
             EXPECT_EQ(p.GetHotIndex(), 14);
             ::SendMessageA(p, WM_LBUTTONDOWN, MK_LBUTTON, At(pt));
             EXPECT_EQ(p.GetPressedIndex(), 14);
             ::SendMessageA(p, WM_LBUTTONUP, 0, At(pt));
         },
         {WM_XTCOLOR_SELCHANGE, WM_XTCOLOR_CLOSEUP}, RGB(0, 0, 255)},
        {"the current colour again",
         [](CXTColorPopup& p) {
             ::SendMessageA(p, WM_KEYDOWN, VK_DOWN, 0);  // the default button
             ::SendMessageA(p, WM_KEYDOWN, VK_RIGHT, 0);
             // Down lands on index 0 and the first Right on 1, so sixteen more reach 17, the red
             // cell.
             for (int i = 0; i < 16; ++i)
                 ::SendMessageA(p, WM_KEYDOWN, VK_RIGHT, 0);
             EXPECT_EQ(p.GetHotIndex(), 17);
             ::SendMessageA(p, WM_KEYDOWN, VK_RETURN, 0);
         },
         {WM_XTCOLOR_SELSAME, WM_XTCOLOR_CLOSEUP}, red},
        {"Automatic picks the default colour",
         [](CXTColorPopup& p) {
             ::SendMessageA(p, WM_KEYDOWN, VK_DOWN, 0);
             ::SendMessageA(p, WM_KEYDOWN, VK_SPACE, 0);
         },
         {WM_XTCOLOR_SELCHANGE, WM_XTCOLOR_CLOSEUP}, RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourOwner owner;
        CXTColorPopup* popup = Open(owner, CRect(100, 100, 130, 120), red);
        // Kept apart from the object, because after the action only the handle may still be asked
        // about.
        const HWND hwnd = popup->GetSafeHwnd();
        // Forgets the drop-down message, so the list starts with the closing.
        owner.notes.clear();
        c.act(*popup);
        // The window need not be gone when the action returns; messages are pumped for up to two
        // seconds until it is.
        PumpUntil([&] { return !::IsWindow(hwnd); }, 2000);
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(owner.Messages(), c.after);
        // Guards the indexing. The case that only closes up has one note and is checked by its
        // sequence alone.
        if (owner.notes.size() == 2) {
            EXPECT_EQ(owner.notes[0].colour, c.pick);
            EXPECT_EQ(owner.notes[0].caller, 7);
            // Also after a pick: clicking blue sends SELCHANGE with blue, yet the close-up still
            // carries red.
            EXPECT_EQ(owner.notes[1].colour, red);  // close-up: the current colour
        }
    }
}

TEST(CXTColorPopupTest, MoreColorsPicksOnceAndTeachesTheRecentList)
{
    // Mainly here to restore the list afterwards; the starting value is set again for each case.
    RecentScope recent({RGB(1, 2, 3)});
    struct Case {
        const char* name;
        BOOL ok;
        COLORREF answer;
        std::vector<UINT> after;
        std::vector<COLORREF> recents;
    };
    const Case cases[] = {
        {"OK", TRUE, RGB(9, 8, 7), {WM_XTCOLOR_SELCHANGE, WM_XTCOLOR_CLOSEUP},
         {RGB(1, 2, 3), RGB(9, 8, 7)}},
        {"Cancel keeps the recents", FALSE, RGB(9, 8, 7), {WM_XTCOLOR_CANCEL, WM_XTCOLOR_CLOSEUP},
         {RGB(1, 2, 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The OK case adds a colour, which must not leak into the Cancel case.
        CXTColorSelectorCtrl::RecentColors() = {RGB(1, 2, 3)};
        ColourOwner owner;
        auto* popup = new AnsweredPopup(c.ok, c.answer);
        Open(owner, CRect(100, 100, 130, 120), RGB(255, 0, 0), 5, popup);
        const HWND hwnd = popup->GetSafeHwnd();
        // Index 0 is "Automatic", 1 to 40 are the colours, 41 is the recent one, and that leaves
        // 42 for "More Colors...".
        EXPECT_EQ(popup->GetLastIndex(), 42);  // 40 colours, one recent
        // With no hot cell, Up goes straight to the last index, so a single key reaches the
        // button.
        owner.notes.clear();
        ::SendMessageA(hwnd, WM_KEYDOWN, VK_UP, 0);  // from nowhere to "More Colors..."
        ::SendMessageA(hwnd, WM_KEYDOWN, VK_RETURN, 0);
        PumpUntil([&] { return !::IsWindow(hwnd); }, 2000);
        EXPECT_EQ(owner.Messages(), c.after);
        EXPECT_EQ(owner.notes[0].caller, 5);
        // A colour accepted in the dialog goes to the end of the list, after the existing ones.
        EXPECT_EQ(CXTColorSelectorCtrl::RecentColors(), c.recents);
    }
}

TEST(CXTColorPopupTest, CellPixelsInBothLooks)
{
    // Red is deliberately also a standard colour, so two cells match the current one. The recents
    // take 41 and 42 and push "More Colors..." to 43.
    RecentScope recent({RGB(255, 0, 0), RGB(1, 2, 171)});
    // Read from the system, so the expected pixels hold under any colour scheme.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    for (int theme : {0, 1}) {
        SCOPED_TRACE(theme ? "flat" : "classic");
        // Set before the popup is created, since the window's frame style depends on the look as
        // well.
        ThemeScope scope(theme);
        ColourOwner owner;
        CXTColorPopup* popup = Open(owner, CRect(100, 100, 130, 120), RGB(255, 0, 0));
        ::ReleaseCapture();
        auto shot = CaptureClient(*popup);
        const CRect standard = popup->FindCell(17)->rect;  // red, checked
        const CRect recentCell = popup->FindCell(41)->rect;  // red, checked as well
        const CRect blue = popup->FindCell(14)->rect;
        // Every cell with the current colour is checked, not just the first match, and "More
        // Colors..." stays unchecked while a cell has it.
        EXPECT_TRUE(popup->FindCell(17)->checked);
        EXPECT_TRUE(popup->FindCell(41)->checked);
        EXPECT_FALSE(popup->FindCell(43)->checked);
        const POINT c = Centre(blue);
        EXPECT_EQ(shot->Pixel(c.x, c.y), RGB(0, 0, 255));
        // Three pixels inside the cell, past the checked frame, and the same in both looks.
        EXPECT_EQ(shot->Pixel(standard.left + 3, standard.top + 3), shadow);  // swatch frame
        EXPECT_EQ(shot->Pixel(Centre(recentCell).x, Centre(recentCell).y), RGB(255, 0, 0));
        if (theme == 0) {
            // Sunken frame over a checkerboard of face and highlight.
            EXPECT_EQ(shot->Pixel(standard.left, standard.top), shadow);
            // The right and bottom of a rectangle lie just outside it, hence the -1.
            EXPECT_EQ(shot->Pixel(standard.right - 1, standard.bottom - 1), light);
            // Neighbouring pixels must alternate, but which of the two comes first is left open.
            const COLORREF a = shot->Pixel(standard.left + 1, standard.top + 1);
            const COLORREF b = shot->Pixel(standard.left + 2, standard.top + 1);
            EXPECT_TRUE((a == face && b == light) || (a == light && b == face));
            EXPECT_EQ(shot->Pixel(blue.left, blue.top), face);  // unchecked: no frame
            EXPECT_TRUE(popup->GetStyle() & WS_DLGFRAME);
        } else {
            // The flat look has a highlight border around a filled cell, and an unchecked cell
            // shows the popup's own background in its corner.
            EXPECT_EQ(shot->Pixel(standard.left, standard.top), ::GetSysColor(COLOR_HIGHLIGHT));
            EXPECT_EQ(shot->Pixel(standard.left + 1, standard.top + 1), GetXtremeColor(36));
            EXPECT_EQ(shot->Pixel(blue.left, blue.top), GetXtremeColor(41));
            EXPECT_FALSE(popup->GetStyle() & WS_DLGFRAME);
            // The one-pixel frame in colour 43 around the client area.
            CRect window, client;
            ::GetWindowRect(*popup, &window);
            ::GetClientRect(*popup, &client);
            // One pixel on the left and one on the right.
            EXPECT_EQ(window.Width(), client.Width() + 2);
        }
        SaveScreenshot(*popup, theme ? "colour-popup-flat" : "colour-popup");
        // A custom colour shows on "More Colors..." instead.
        ::SendMessageA(*popup, WM_CLOSE, 0, 0);
        // This colour is in neither the standard nor the recent cells.
        popup = Open(owner, CRect(100, 100, 130, 120), RGB(7, 7, 7));
        ::ReleaseCapture();
        EXPECT_TRUE(popup->FindCell(43)->checked);
        shot = CaptureClient(*popup);
        const CRect more = popup->FindCell(43)->rect;
        // Samples the button's swatch, 11 pixels in from the right edge and halfway down.
        EXPECT_EQ(shot->Pixel(more.right - 5 - 6, (more.top + more.bottom) / 2), RGB(7, 7, 7));
        ::SendMessageA(*popup, WM_CLOSE, 0, 0);
    }
}
