// The real program's Ctrl+Z after the mouse moved a parameter slider: a drag of the Tone-Mapping
// "Brightness" slider (press, move, release) is undone by the key as by Edit > Undo, while in the
// slider's value box a number being typed keeps the key: there it takes the typing back. Ctrl+S
// while a number is typed saves the project with that number; the keypad's digits type there.
// With a menu open, the wheel is the menu's; once it closes the wheel moves the slider again.
// Values are read from the screen: the slider's row as the program draws it.
#include "tests/app/ProgramTest_win.h"

#include "app/CZELIMDoc.h"
#include "image/CISImageEx.h"
#include "ui/controls/KitFonts.h"
#include "ui/controls/KitLayoutModel.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kAddImages = 1140;
constexpr int kParameterControl = 123456;  // the tone-mapping method's parameters
constexpr int kFirstMethod = 178;          // "Eye Catching", on the same page
constexpr int kToneMappingStep = 3;
constexpr int kView = 0xE900;
constexpr int kStatusBar = 59393;
// The first row of the parameter control, the default method's "Brightness": its value box above
// the right end of its bar, in the control's client coordinates.
constexpr int kValueBoxBottom = 12;
constexpr int kBarTop = 15, kBarY = 21, kBarBottom = 28;
constexpr int kRightMargin = 15;
const WindowMatch kPopupMenu{"XTPPopupBarWindow", "", {}};

void Type(const char* keys)
{
    for (const char* k = keys; *k; ++k)
        SendKeys({{WORD(*k), true}, {WORD(*k), false}});
}

class ProgramSliderUndo : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        // The default method, whose first slider is "Brightness".
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("slider-undo"));
        const std::string shot = PathIn("shot.jpg");
        WriteShot(shot);

        ASSERT_NO_FATAL_FAILURE(Start(true));
        HWND addImages = FindControl(main, kAddImages);
        ASSERT_NE(addImages, nullptr);
        ASSERT_TRUE(DropFiles(*program, ::GetParent(addImages), {shot}));
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kToneMappingStep));
        // The method page's parameter control: the other steps' pages have controls of its id.
        ASSERT_TRUE(Poll([&] {
            HWND method = FindControl(main, kFirstMethod);
            HWND page = method ? ::GetParent(method) : nullptr;
            parameters = page ? FindChild(page, {kParameterControl, "ZelimWnd", {}}) : nullptr;
            return parameters != nullptr;
        })) << "the Tone-mapping step did not come";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        RECT client;
        ::GetClientRect(parameters, &client);
        barRight = client.right - kRightMargin;
        ASSERT_GT(barRight, 100);
        // The mouse rests on the status bar, where it lights up nothing in the row.
        HWND statusBar = FindControl(main, kStatusBar);
        ASSERT_NE(statusBar, nullptr);
        RECT status;
        ::GetWindowRect(statusBar, &status);
        away = {(status.left + status.right) / 2, (status.top + status.bottom) / 2};
        Mouse(away);
        ASSERT_TRUE(Settled(before)) << "the slider is not drawn steadily";
    }
    // The dropped image makes the project one to save: the base's end kills the program.

    static void WriteShot(const std::string& path)
    {
        CISImageEx image;
        ASSERT_EQ(image.Create(320, 240, 24), kImageOk);
        for (UINT y = 0; y < image.Height; ++y) {
            BYTE* line = image.GetPixels() + size_t(y) * image.GetRowBytes();
            for (UINT x = 0; x < image.Width; ++x)
                for (int c = 0; c < 3; ++c)
                    line[x * 3 + c] = BYTE((x * 255 / image.Width + y * (c + 1)) & 0xFF);
        }
        ASSERT_EQ(image.SaveFile(path.c_str(), kFileTypeJpeg), kImageOk);
    }

    // What the first row shows of its value: the value box's pixels and the column of the bar's
    // red marker, read where the screen shows the control now (the page may still move it), in
    // the picture the screenshot tools save.
    std::vector<COLORREF> Look()
    {
        std::vector<COLORREF> look;
        const std::string png = PathIn("look.png");
        std::string out;
        int status = -1;
        CISImageEx screen;
        if (!RunNative(folder, ScreenCaptureCommand(UnixPath(png)), out, status) || status != 0 ||
            screen.LoadFile(png.c_str(), kFileTypePng, 0) != kImageOk || screen.BitsPerPixel != 24)
            return look;
        auto at = [&](POINT p) {
            if (p.x < 0 || p.y < 0 || p.x >= LONG(screen.Width) || p.y >= LONG(screen.Height))
                return COLORREF(0);
            const BYTE* px = screen.GetPixels() + size_t(p.y) * screen.GetRowBytes() + p.x * 3;
            return RGB(px[0], px[1], px[2]);
        };
        for (int y = 0; y < kValueBoxBottom; ++y)
            for (int x = barRight - 44; x <= barRight; ++x)
                look.push_back(at(At(x, y)));
        long sum = 0, count = 0;
        for (int y = kBarTop; y < kBarBottom; ++y)
            for (int x = 0; x < barRight; ++x) {
                const COLORREF c = at(At(x, y));
                if (GetRValue(c) >= 180 && GetGValue(c) <= 90 && GetBValue(c) <= 90) {
                    sum += x;
                    ++count;
                }
            }
        look.push_back(count ? COLORREF(sum / count) : COLORREF(-1));
        return look;
    }
    POINT At(int x, int y) const
    {
        POINT p{x, y};
        ::ClientToScreen(parameters, &p);
        return p;
    }
    // The row once two looks a moment apart agree.
    bool Settled(std::vector<COLORREF>& look)
    {
        std::vector<COLORREF> last;
        return Poll([&] {
            look = Look();
            const bool same = !look.empty() && look == last;
            last = look;
            return same;
        });
    }
    bool RowBecomes(const std::vector<COLORREF>& expected)
    {
        if (Poll([&] { return Look() == expected; }))
            return true;
        Shot();
        const std::vector<COLORREF> now = Look();
        size_t differ = 0;
        for (size_t i = 0; i + 1 < std::min(now.size(), expected.size()); ++i)
            differ += now[i] != expected[i];
        if (!now.empty() && !expected.empty())
            ADD_FAILURE() << "value box pixels differing: " << differ << " of " << now.size() - 1
                          << ", marker at " << long(now.back()) << " for " << long(expected.back());
        return false;
    }
    // The screen, kept in the test's folder when the test fails.
    void Shot()
    {
        static int shots = 0;
        std::string out;
        int status = 0;
        RunNative(folder,
                  ScreenCaptureCommand(UnixPath(folder + "\\shot" + std::to_string(++shots) + ".png")),
                  out, status);
    }
    bool RowLeaves(const std::vector<COLORREF>& old)
    {
        if (Poll([&] { return Look() != old; }))
            return true;
        Shot();
        return false;
    }
    // Press on the bar's left quarter, move right in steps, release; the mouse then goes away.
    void Drag()
    {
        Mouse(At(barRight / 4, kBarY), MOUSEEVENTF_LEFTDOWN);
        for (int i = 1; i <= 8; ++i) {
            ::Sleep(30);  // a hand's pace: each move is its own message
            Mouse(At(barRight / 4 + i * barRight / 16, kBarY));
        }
        Mouse(At(barRight * 3 / 4, kBarY), MOUSEEVENTF_LEFTUP);
        Mouse(away);
    }

    HWND parameters = nullptr;
    int barRight = 0;
    POINT away{};
    std::vector<COLORREF> before;
};

TEST_F(ProgramSliderUndo, CtrlZUndoesADragOfTheSlider)
{
    Drag();
    ASSERT_TRUE(RowLeaves(before)) << "the drag moved nothing";
    std::vector<COLORREF> dragged;
    ASSERT_TRUE(Settled(dragged));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    Ctrl('Z');
    EXPECT_TRUE(RowBecomes(before)) << "Ctrl+Z after the drag did not bring the value back";

    // Dragged again, the key still reaches the document after a click on the view.
    Drag();
    ASSERT_TRUE(RowLeaves(before));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    HWND view = FindControl(main, kView);
    ASSERT_NE(view, nullptr);
    RECT rc;
    ::GetWindowRect(view, &rc);
    SendLeftClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    Mouse(away);
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    Ctrl('Z');
    EXPECT_TRUE(RowBecomes(before)) << "Ctrl+Z after a click on the view undid nothing";
}

TEST_F(ProgramSliderUndo, CtrlZInTheValueBoxTakesBackTheTyping)
{
    // A click on the value box starts typing: the box lights up with the value it holds.
    SendLeftClick(At(barRight - 20, 4));
    Mouse(away);
    ASSERT_TRUE(RowLeaves(before)) << "the value box did not light up";
    std::vector<COLORREF> typing;
    ASSERT_TRUE(Settled(typing));
    Type("25");
    ASSERT_TRUE(RowLeaves(typing)) << "the typed number is not shown";
    Ctrl('Z');
    EXPECT_TRUE(RowBecomes(typing)) << "Ctrl+Z did not take the typing back";

    // The box is still open: a number typed now and Enter set the value, which the document's
    // undo then takes back.
    Type("20");
    SendKeys({{VK_RETURN, true}, {VK_RETURN, false}});
    ASSERT_TRUE(RowLeaves(typing));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_NE(Look(), before) << "the typed value did not stay";
    Ctrl('Z');
    EXPECT_TRUE(RowBecomes(before)) << "Ctrl+Z after the typed value did not bring back the first";
}

// Brightness, the first value of the method's parameters in the project file at path; NaN
// when the file does not open as a project.
double SavedBrightness(const std::string& path)
{
    CZELIMDoc saved;
    CGraphParameter* parameters = nullptr;
    if (!saved.OnOpenDocument(path.c_str()) || !(parameters = saved.ToneMapper.GetMethodParameters()))
        return std::nan("");
    return parameters->GetValue(0);
}

TEST_F(ProgramSliderUndo, CtrlSWhileANumberIsTypedSavesThatNumber)
{
    // Untitled: the typed number is taken and the save dialog comes; the file holds the number.
    SendLeftClick(At(barRight - 20, 4));
    Mouse(away);
    ASSERT_TRUE(RowLeaves(before)) << "the value box did not light up";
    Type("21");
    Ctrl('S');
    HWND dialog = program->WaitFor(FileDialogWindow("Save Template"), kStepTimeoutMs);
    ASSERT_NE(dialog, nullptr) << "Ctrl+S while typing showed no save dialog; shown:"
                               << program->Shown();
    const std::string look = PathIn("look.zelim");
    ASSERT_TRUE(AnswerFileDialog(dialog, look, kStepTimeoutMs));
    ASSERT_TRUE(Poll([&] { return Title(main) == "look.zelim - ZELIM"; })) << Title(main);
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_EQ(SavedBrightness(look), 21);

    // Saved: the next number typed goes to the file at once, with no dialog.
    std::vector<COLORREF> shown;
    ASSERT_TRUE(Settled(shown));
    SendLeftClick(At(barRight - 20, 4));
    Mouse(away);
    ASSERT_TRUE(RowLeaves(shown)) << "the value box did not light up";
    Type("12");
    const FileStamp written = StampOf(look);
    Ctrl('S');
    EXPECT_TRUE(Poll([&] { return StampOf(look) != written; }, kStepTimeoutMs))
        << "Ctrl+S wrote nothing; shown:" << program->Shown();
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_EQ(program->Find(FileDialogWindow("Save Template")), nullptr);
    EXPECT_EQ(SavedBrightness(look), 12);
}

// The keypad's digits type into the value box, though its 0 and 1 are also the zoom keys: 1 and
// 7 make 17, which Enter keeps and the saved project holds.
TEST_F(ProgramSliderUndo, KeypadDigitsTypeIntoTheValueBox)
{
    SendLeftClick(At(barRight - 20, 4));
    Mouse(away);
    ASSERT_TRUE(RowLeaves(before)) << "the value box did not light up";
    SendKeys({{VK_NUMPAD1, true}, {VK_NUMPAD1, false}, {VK_NUMPAD7, true}, {VK_NUMPAD7, false},
              {VK_RETURN, true}, {VK_RETURN, false}});
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    Ctrl('S');
    HWND dialog = program->WaitFor(FileDialogWindow("Save Template"), kStepTimeoutMs);
    ASSERT_NE(dialog, nullptr) << "Ctrl+S showed no save dialog; shown:" << program->Shown();
    const std::string look = folder + "\\look.zelim";
    ASSERT_TRUE(AnswerFileDialog(dialog, look, kStepTimeoutMs));
    ASSERT_TRUE(Poll([&] { return Title(main) == "look.zelim - ZELIM"; })) << Title(main);
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_EQ(SavedBrightness(look), 17);
}

// Ctrl+A after a second click closed the value box opens it again with its value highlighted,
// as the first click showed it.
TEST_F(ProgramSliderUndo, CtrlAShowsWhatItSelects)
{
    SendLeftClick(At(barRight - 20, 4));
    Mouse(away);
    ASSERT_TRUE(RowLeaves(before)) << "the value box did not light up";
    std::vector<COLORREF> lit;
    ASSERT_TRUE(Settled(lit));
    SendLeftClick(At(barRight - 20, 4));
    Mouse(away);
    ASSERT_TRUE(RowBecomes(before)) << "the second click left the box open";
    ASSERT_EQ(FocusOf(main), parameters);
    Ctrl('A');
    EXPECT_TRUE(RowBecomes(lit)) << "Ctrl+A did not show the value highlighted";
    SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
    ASSERT_TRUE(RowBecomes(before)) << "Escape left the box open";
}

TEST_F(ProgramSliderUndo, TheWheelIsAnOpenMenusAndThenTheSlidersAgain)
{
    // After a drag the slider has the focus, and the wheel goes to it.
    Drag();
    ASSERT_TRUE(RowLeaves(before)) << "the drag moved nothing";
    std::vector<COLORREF> dragged;
    ASSERT_TRUE(Settled(dragged));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    const POINT onBar = At(barRight / 2, kBarY);
    SendKeys({{VK_MENU, true}, {'F', true}, {'F', false}, {VK_MENU, false}});
    ASSERT_TRUE(Poll([&] { return program->Find(kPopupMenu) != nullptr; })) << "Alt+F opened no menu";
    // The notch comes before the keys that close the menu, and goes to the menu.
    Mouse(onBar, MOUSEEVENTF_WHEEL, DWORD(-WHEEL_DELTA));
    Mouse(away);
    SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}, {VK_ESCAPE, true}, {VK_ESCAPE, false}});
    ASSERT_TRUE(Poll([&] { return program->Find(kPopupMenu) == nullptr; })) << "the menu stays open";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_EQ(Look(), dragged) << "the wheel moved the slider under the open menu";

    // With the menu closed, the same notch moves the slider.
    Mouse(onBar, MOUSEEVENTF_WHEEL, DWORD(-WHEEL_DELTA));
    Mouse(away);
    EXPECT_TRUE(RowLeaves(dragged)) << "the wheel no longer reaches the slider";
}

}  // namespace
