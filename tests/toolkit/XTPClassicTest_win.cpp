// The classic controls' shared data, the resource manager, the globals and the drag tracker.
#include "toolkit/common/CXTAuxData.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/CXTPResourceManager.h"
#include "toolkit/common/XTPGlobals.h"
#include "toolkit/common/XTPUxThemeApi.h"

#include "platform/fw/CMenu.h"
#include "platform/fw/CToolBar.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks the classic controls' shared objects against the live system: cursors, fonts and colours,
// resource lookups, the order in which the globals are built and torn down, and a mouse drag. Many
// expected values are read from Windows at run time, since fonts and metrics differ between
// machines. The drag test posts its input first and then enters the tracker, whose own message
// loop takes it from the queue, and it compares screen pixels from before and after. The test that
// swaps the version reader puts the old one back.
LOGFONTA FontOf(const CFont& font)
{
    LOGFONTA lf{};
    ::GetObjectA(font.GetSafeHandle(), sizeof(lf), &lf);
    return lf;
}

// The count and the answer live outside the function because the reader is installed as a plain
// function pointer, which can't carry state.
int g_versionCalls = 0;
DWORD g_version = 0;
DWORD CountingReader()
{
    ++g_versionCalls;
    return g_version;
}

}  // namespace

TEST(CXTAuxDataTest, CursorsFontsAndColours)
{
    CXTAuxData& data = CXTAuxData::Instance();
    EXPECT_EQ(&data, &CXTAuxData::Instance());
    for (HCURSOR c :
         {data.m_cursorDragCopy, data.m_cursorDragMove, data.m_cursorHand, data.m_cursorDragNone,
          data.m_cursorMove, data.m_cursorSplitH, data.m_cursorSplitV, data.m_cursorSizeAll})
        EXPECT_NE(c, nullptr);
    EXPECT_TRUE(data.LoadCursors());  // again: the earlier ones are destroyed first

    NONCLIENTMETRICSA ncm{};
    // The size stops after lfMessageFont and so leaves out iPaddedBorderWidth, because systems
    // before Vista reject the larger structure.
    ncm.cbSize = offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(ncm.lfMessageFont);
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
    LOGFONTA iconTitle{};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(iconTitle), &iconTitle, 0);
    // The symbol font borrows only its height from the icon title font; its face is fixed.
    EXPECT_EQ(FontOf(data.m_fontSymbol).lfHeight, iconTitle.lfHeight);
    EXPECT_STREQ(FontOf(data.m_fontSymbol).lfFaceName, "Marlett");
    EXPECT_EQ(FontOf(data.m_fontBold).lfWeight, FW_BOLD);
    EXPECT_EQ(FontOf(data.m_fontUnderline).lfUnderline, 1);
    const LOGFONTA vertical = FontOf(data.m_fontVertical);
    // Both angles count in tenths of a degree: the line of text runs at 270 degrees and the
    // characters are set at 90.
    EXPECT_EQ(vertical.lfEscapement, 2700);
    EXPECT_EQ(vertical.lfOrientation, 900);
    // The vertical font keeps the menu's face if that is Tahoma or if Arial isn't installed, and
    // uses Arial otherwise. The comparison ignores case.
    const bool tahoma = ::lstrcmpiA(ncm.lfMenuFont.lfFaceName, "Tahoma") == 0;
    if (tahoma || !FontExists("Arial"))
        EXPECT_STREQ(vertical.lfFaceName, ncm.lfMenuFont.lfFaceName);
    else
        EXPECT_STREQ(vertical.lfFaceName, "Arial");

    EXPECT_EQ(data.m_clrBtnFace, GetXtremeColor(15));
    EXPECT_EQ(data.m_clrIndex28, 0u);  // index 28, always black
    EXPECT_EQ(data.m_toolkitColors[0], GetXtremeColor(30));
    EXPECT_EQ(data.m_fixedWidth, 18);
    EXPECT_EQ(g_xtpResourceModule, ::GetModuleHandleA(nullptr));
}

TEST(CXTAuxDataTest, VariantsReplaceOnlyWhatIsGiven)
{
    LOGFONTA base{};
    base.lfHeight = -11;
    base.lfWeight = FW_NORMAL;
    lstrcpynA(base.lfFaceName, "Tahoma", LF_FACESIZE);
    CFont font;
    // Here -1 keeps the base's weight, orientation and escapement, and 0xFF keeps its underline.
    ASSERT_TRUE(CXTAuxData::CreateFontVariant(&base, &font, -1, 0xFF, -1, -1));
    EXPECT_EQ(FontOf(font).lfWeight, FW_NORMAL);
    // The same CFont is passed again, so the call has to replace the font it already holds. Height
    // is not an argument and comes from the base both times.
    ASSERT_TRUE(CXTAuxData::CreateFontVariant(&base, &font, FW_BOLD, 1, 900, 2700));
    const LOGFONTA lf = FontOf(font);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfOrientation, 900);
    EXPECT_EQ(lf.lfHeight, -11);
}

TEST(CXTAuxDataTest, CommonControlsVersionAskedUntilKnown)
{
    // The counting reader goes in before the object exists, because the constructor already asks
    // for the version.
    XTPComCtlVersionReader old = XTPSetComCtlVersionReader(CountingReader);
    g_version = 0;
    g_versionCalls = 0;
    {
        CXTAuxData data;  // asks once while being built
        EXPECT_EQ(g_versionCalls, 1);
        // Zero counts as unknown and isn't kept, so this call asks again. The first non-zero
        // answer is kept: of the two calls that return 0x00060000 only the first reaches the
        // reader, and the count stops at 3.
        EXPECT_EQ(data.GetComCtlVersion(), 0u);
        EXPECT_EQ(g_versionCalls, 2);
        g_version = 0x00060000;
        EXPECT_EQ(data.GetComCtlVersion(), 0x00060000u);
        EXPECT_EQ(data.GetComCtlVersion(), 0x00060000u);
        EXPECT_EQ(g_versionCalls, 3);
    }
    // The object is gone by now. The checks in the block are EXPECTs, so a failure there still
    // reaches this line and the fake reader doesn't stay in place for later tests.
    XTPSetComCtlVersionReader(old);
    EXPECT_GE(XTPReadComCtlVersion(), 0x00050000u);  // the system's own library
}

TEST(CXTPResourceManagerTest, LookupsAndMisses)
{
    CXTPResourceManager* resources = CXTPResourceManager::Instance();
    EXPECT_EQ(resources, CXTPResourceManager::Instance());
    CString text("unchanged");
    // A failed lookup must not touch the caller's string, so a text set beforehand survives.
    EXPECT_FALSE(resources->LoadString(&text, 60001));
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(resources->LoadString(&text, 277));  // the program's own "&Ok"
    EXPECT_EQ(text, "&Ok");
    // A template can be asked for by name or, as in the next check, by a number packed into the
    // string pointer.
    EXPECT_EQ(resources->LoadDialogTemplate("NoSuchDialog"), nullptr);
    EXPECT_NE(resources->LoadDialogTemplate(MAKEINTRESOURCEA(103)), nullptr);
    CMenu menu;
    EXPECT_FALSE(resources->LoadMenu(&menu, 60002));
    CBitmap bitmap;
    EXPECT_FALSE(resources->LoadBitmap(&bitmap, 60003));
    EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
}

TEST(CXTPResourceManagerTest, ToolBarLayoutWithItsImages)
{
    CXTPResourceManager* resources = CXTPResourceManager::Instance();
    // The classic edit's toolbar: 16 x 15 images of its five commands.
    CToolBar bar;
    ASSERT_TRUE(resources->LoadToolBar(&bar, 9017));
    EXPECT_EQ(bar.GetImageSize(), CSize(16, 15));
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetItemID(i));
    EXPECT_EQ(ids, (std::vector<UINT>{57643, 57635, 57634, 57637, 57632}));
    ASSERT_NE(bar.GetBitmap().GetSafeHandle(), nullptr);
    // At least 80 pixels, not exactly 80: the strip may be wider than the five images it has to
    // hold.
    EXPECT_GE(bar.GetBitmap().GetSize().cx, 5 * 16);

    // A missing toolbar leaves the bar as it was.
    EXPECT_FALSE(resources->LoadToolBar(&bar, 60004));
    EXPECT_EQ(bar.GetCount(), 5);
    CToolBar empty;
    EXPECT_FALSE(resources->LoadToolBar(&empty, 60004));
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetBitmap().GetSafeHandle(), nullptr);
}

TEST(XTPGlobalsTest, EveryRowInOrderUnderTheSystem)
{
    std::vector<std::string> log;
    XTPExitList exits;
    // The log must be attached before the globals are built, or their build lines would be missing
    // from it.
    exits.SetLog(&log);
    {
        XTPGlobals globals(exits);
        EXPECT_NE(globals.drawHelpers, nullptr);
        EXPECT_NE(globals.hookManager, nullptr);
        EXPECT_NE(globals.version->info.dwMajorVersion, 0u);
        // The table exists, but its functions haven't been looked up yet.
        EXPECT_EQ(globals.multiMonitor->resolved, FALSE);
        EXPECT_NE(globals.imageManager, nullptr);
        ASSERT_NE(globals.recentColors, nullptr);
        EXPECT_TRUE(globals.recentColors->empty());
        EXPECT_NE(globals.shadowsManager, nullptr);
        EXPECT_NE(globals.popupShadows, nullptr);
        EXPECT_NE(globals.menuSounds, nullptr);
        ASSERT_NE(globals.paintManager, nullptr);
        // This entry points to a slot. The slot is there from the start, while the paint manager
        // it will hold is still null.
        EXPECT_EQ(*globals.paintManager, nullptr);
        EXPECT_NE(globals.keyboardStates, nullptr);
        EXPECT_NE(globals.mouseStates, nullptr);
        EXPECT_NE(globals.shortcutManager, nullptr);
    }
    exits.RunAll();
    // Exits run in the reverse of the build order, so what was built later goes first. Only 14 of
    // the 23 rows have one; the UxTheme and multi-monitor tables, for example, show no exit line.
    // A new row belongs here at its place in the build order and, if it has an exit, at the
    // mirrored place in the second half.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "build drawing helpers", "build multi-monitor table", "build paint manager",
                       "build UxTheme table", "build image manager", "build bar classes",
                       "build menu sounds", "build control classes", "build hook manager",
                       "build input states", "build popup control class", "build empty text",
                       "build theme manager", "build version record",
                       "build edit and custom classes", "build popup shadows",
                       "build shortcut manager", "build resource manager", "build sticker table",
                       "build recent colours", "build classic shadows", "build dialog bar class",
                       "build window map",
                       "exit window map", "exit classic shadows", "exit recent colours",
                       "exit resource manager", "exit shortcut manager", "exit popup shadows",
                       "exit theme manager", "exit empty text", "exit input states",
                       "exit hook manager", "exit menu sounds", "exit image manager",
                       "exit paint manager", "exit drawing helpers"}));
    // The process's own table: UxTheme is there under Wine and stays loaded; its functions
    // are found by name on first use.
    ASSERT_NE(XTPGetGlobals().uxTheme, nullptr);
    EXPECT_NE(XTPGetGlobals().uxTheme->module, nullptr);
    EXPECT_GE(XTPGetGlobals().uxTheme->comCtlVersion, 0x00050000u);
}

namespace {

// A visible white window to own the capture during a drag, shown before the test reads the
// screen.
struct TrackOwner {
    HWND hwnd = nullptr;
    TrackOwner()
    {
        // The lambda initialises a static, so the window class is registered once, however many
        // owners are made.
        static const char* cls = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = ::DefWindowProcA;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = "XTPTrackOwner";
            ::RegisterClassA(&wc);
            return "XTPTrackOwner";
        }();
        // A bare popup has no border or caption, so client and screen positions differ by exactly
        // 100 both ways; the posted mouse positions rely on this.
        hwnd = ::CreateWindowExA(WS_EX_TOPMOST, cls, "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200,
                                 nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ::UpdateWindow(hwnd);
        // The wait looks at the screen's own pixels, in the middle and near a corner. A snapshot
        // taken before the window is visible would hold whatever was there earlier, and the later
        // comparisons would fail.
        PumpUntil([] {
            HDC screen = ::GetDC(nullptr);
            const bool white = ::GetPixel(screen, 200, 200) == RGB(255, 255, 255) &&
                               ::GetPixel(screen, 110, 110) == RGB(255, 255, 255);
            ::ReleaseDC(nullptr, screen);
            return white;
        });
    }
    ~TrackOwner() { ::DestroyWindow(hwnd); }
};

// Samples every third pixel in both directions, row by row. The dragged bar is 4 pixels wide, so a
// sampled column falls on it wherever it stands.
std::vector<COLORREF> ScreenPixels(const RECT& r)
{
    HDC screen = ::GetDC(nullptr);
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; y += 3)
        for (int x = r.left; x < r.right; x += 3)
            pixels.push_back(::GetPixel(screen, x, y));
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace

TEST(CXTPDragTrackerTest, EscapeButtonUpAndQuit)
{
    TrackOwner owner;
    HWND hwnd = owner.hwnd;
    CWnd* wnd = CWnd::FromHandle(hwnd);
    // Only left and right limit this drag. The zero top and bottom have no effect: the final
    // rectangle keeps its 120 to 280.
    const CRect bounds(120, 0, 260, 0);
    const CRect start(150, 120, 154, 280);
    const std::vector<COLORREF> before = ScreenPixels(CRect(110, 110, 290, 290));
    ASSERT_EQ(before.front(), RGB(255, 255, 255));

    for (BOOL solid : {FALSE, TRUE}) {
        SCOPED_TRACE(solid ? "solid" : "halftone");
        CXTPDragTracker tracker(solid);
        // A second rectangle is set as well, so the pixel comparison after the drag covers it too.
        tracker.m_rcSecond = CRect(200, 120, 204, 280);
        // A completed drag writes its result into the rectangle, so each round starts from a fresh
        // copy. The messages below wait in the queue until Track runs its loop; Escape has to be
        // there already, as nothing else would end the drag.
        CRect rect = start;
        ::PostMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(80, 50));
        ::PostMessageA(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_FALSE(tracker.Track(wnd, bounds, rect, CPoint(151, 150), TRUE));
        EXPECT_EQ(ScreenPixels(CRect(110, 110, 290, 290)), before);  // nothing left inverted
        EXPECT_EQ(::GetCapture(), nullptr);
    }

    // Released far right of the bounds: the grabbed edge stops at the bound.
    CXTPDragTracker tracker;
    CRect rect = start;
    ::PostMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(60, 10));  // screen 160: left 159
    ::PostMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(190, 10));  // screen 290: clamped
    ::PostMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(190, 10));
    EXPECT_TRUE(tracker.Track(wnd, bounds, rect, CPoint(151, 150), TRUE));
    // The grab point (151, 150) lies 1 right of the bar's left edge, and that offset is kept.
    // Screen position 290 would put the edge at 289, which is cut to 260, and the width of 4 gives
    // 264.
    EXPECT_EQ(rect, CRect(260, 120, 264, 280));
    EXPECT_EQ(ScreenPixels(CRect(110, 110, 290, 290)), before);

    // A quit request ends the drag and still reaches the program's own loop.
    rect = start;
    ::PostMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(60, 10));
    ::PostQuitMessage(5);
    // WM_QUIT is delivered only when no posted messages are left, so the tracker handles the move
    // first and meets the quit in the middle of a drag.
    EXPECT_FALSE(tracker.Track(wnd, bounds, rect, CPoint(151, 150), TRUE));
    MSG msg{};
    bool quit = false;
    // Emptying the whole queue also keeps the quit from ending a later test's message loop.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) {
            quit = true;
            EXPECT_EQ(msg.wParam, 5u);
        }
    EXPECT_TRUE(quit);
}
