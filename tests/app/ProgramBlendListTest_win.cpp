// The real program's Effects step by real clicks and keys. The blend-mode list: its arrow opens
// it, Down applies the next mode to the layer at once, and however the list then closes (Escape,
// a click on the view, Enter) it closes, and its face shows the mode the layer has, also after
// Ctrl+Z took Down's mode back while the list was open. The layer's mode is read back from the
// list after a visit to another step, which sets the list from the layer. A floated pane stays on
// the screen while a list is open. A layer's text field open in place hands its text over before
// Ctrl+S saves.
#include "tests/app/ProgramTest_win.h"

#include "app/CZELIMDoc.h"
#include "effects/CLayerMaster.h"
#include "image/CISImageEx.h"
#include "tests/ui/FloatingPaneSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kAddImages = 1140;
constexpr int kAddEffect = 1165;
constexpr int kBlendList = 1037;
constexpr int kFirstMethod = 178;
constexpr int kView = 0xE900;
constexpr int kEffectsLibrary = 1056;
constexpr int kLibraryRowHeight = 25;
constexpr int kHistogramCaption = 203, kParametersCaption = 202;
constexpr int kParameterControl = 123456;
constexpr int kToneMappingStep = 3, kEffectsStep = 4;

class ProgramBlendList : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("blend-list"));
        const std::string shot = PathIn("shot.jpg");
        CISImageEx image;
        ASSERT_EQ(image.Create(160, 120, 24), kImageOk);
        for (UINT y = 0; y < image.Height; ++y) {
            BYTE* line = image.GetPixels() + size_t(y) * image.GetRowBytes();
            for (UINT x = 0; x < image.Width * 3; ++x)
                line[x] = BYTE((x + y * 2) & 0xFF);
        }
        ASSERT_EQ(image.SaveFile(shot.c_str(), kFileTypeJpeg), kImageOk);

        ASSERT_NO_FATAL_FAILURE(Start(true));
        HWND addImages = FindControl(main, kAddImages);
        ASSERT_NE(addImages, nullptr);
        ASSERT_TRUE(DropFiles(*program, ::GetParent(addImages), {shot}));
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_NO_FATAL_FAILURE(VisitEffects());
    }

    // Through the Tone-mapping step to the Effects step; the Effects pane's list, found again.
    void VisitEffects()
    {
        ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kToneMappingStep));
        ASSERT_TRUE(Poll([&] { return FindControl(main, kFirstMethod) != nullptr; }, kStepTimeoutMs))
            << "the Tone-mapping step did not come";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kEffectsStep));
        HWND addEffect = nullptr;
        ASSERT_TRUE(Poll([&] { return (addEffect = FindControl(main, kAddEffect)) != nullptr; },
                         kStepTimeoutMs))
            << "the Effects step did not come";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        list = ::GetDlgItem(::GetParent(addEffect), kBlendList);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(::IsWindowVisible(list) && ::IsWindowEnabled(list));
    }
    // The library lists the effect types by name in byte order: the row of the one named so.
    static int LibraryRow(const char* name)
    {
        CLayerMaster stack;
        std::vector<std::string> names;
        std::vector<BYTE> icon(16 * 16 * 3);
        for (int t = 0; t < stack.GetLayerTypeCount(); ++t) {
            CString typeName;
            if (stack.GetLayerTypeInfo(t, icon.data(), 16, 16, typeName))
                names.push_back(typeName.GetString());
        }
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : int(it - names.begin());
    }
    // The effect of this name chosen in the library by a click on its row, then added on top.
    void AddEffect(const char* name)
    {
        const int row = LibraryRow(name);
        ASSERT_GE(row, 0) << name << " is no effect";
        HWND addEffect = FindControl(main, kAddEffect);
        ASSERT_NE(addEffect, nullptr);
        RECT place;
        ::GetWindowRect(::GetDlgItem(::GetParent(addEffect), kEffectsLibrary), &place);
        SendLeftClick({place.left + 30, place.top + row * kLibraryRowHeight + kLibraryRowHeight / 2});
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_NO_FATAL_FAILURE(Click(addEffect));
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
    // The parameter control of the Effects step's right page: below its "Layer Parameters".
    HWND LayerParameters()
    {
        HWND histogram = FindControl(main, kHistogramCaption, "Histogram");
        HWND page = histogram ? ::GetParent(histogram) : nullptr;
        HWND caption = page ? ::GetDlgItem(page, kParametersCaption) : nullptr;
        if (!caption)
            return nullptr;
        RECT below;
        ::GetWindowRect(caption, &below);
        for (HWND h = ::GetWindow(page, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            RECT rc;
            ::GetWindowRect(h, &rc);
            if (::IsWindowVisible(h) && ::GetDlgCtrlID(h) == kParameterControl && rc.top >= below.bottom)
                return h;
        }
        return nullptr;
    }
    std::vector<COLORREF> FloatAndSettle(HWND control, HWND& pane);
    int Face() { return int(::SendMessageA(list, CB_GETCURSEL, 0, 0)); }
    bool Dropped() { return ::SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) != 0; }

    struct Closing {
        const char* name;
        std::function<void()> close;
    };
    // Every way a user closes the open list.
    std::vector<Closing> Closings()
    {
        return {{"Escape", [] { SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}}); }},
                {"a click on the view", [this] { SendLeftClick(CentreOf(FindControl(main, kView))); }},
                {"Enter", [] { SendKeys({{VK_RETURN, true}, {VK_RETURN, false}}); }}};
    }
    // The list opened by its arrow, at its right end, and Down applied: the face before Down.
    void OpenAndStepDown(int& before)
    {
        ASSERT_TRUE(Foreground(main));
        before = Face();
        ASSERT_GE(before, 0);
        RECT rc;
        ::GetWindowRect(list, &rc);
        SendLeftClick({rc.right - 6, (rc.top + rc.bottom) / 2});
        ASSERT_TRUE(Poll([&] { return Dropped(); })) << "the arrow did not open the list";
        SendKeys({{VK_DOWN, true}, {VK_DOWN, false}});
        const int next = before + 1;
        ASSERT_TRUE(Poll([&] { return Face() == next; })) << "Down did not move to the next mode";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
    // The list closed; one left open is closed by a click on the view for the next case.
    void ExpectClosed()
    {
        EXPECT_TRUE(Poll([&] { return !Dropped(); }, 10000)) << "the list stays open";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        if (Dropped()) {
            SendLeftClick(CentreOf(FindControl(main, kView)));
            ASSERT_TRUE(Poll([&] { return !Dropped(); }));
        }
    }

    HWND list = nullptr;
};

TEST_F(ProgramBlendList, EveryWayOfClosingLeavesTheFaceOnTheLayersMode)
{
    for (const Closing& c : Closings()) {
        SCOPED_TRACE(c.name);
        int before = -1;
        ASSERT_NO_FATAL_FAILURE(OpenAndStepDown(before));
        c.close();
        ASSERT_NO_FATAL_FAILURE(ExpectClosed());
        EXPECT_TRUE(::IsWindowVisible(list)) << "the key closed the pane";
        const int face = Face();
        EXPECT_EQ(face, before + 1) << "the face left the mode that Down applied";
        // The list set again from the layer.
        ASSERT_NO_FATAL_FAILURE(VisitEffects());
        EXPECT_EQ(Face(), face) << "the layer's mode is not the one the face showed";
    }
}

// Down applies the next mode, and Ctrl+Z, pressed with the list still open, takes it back:
// however the list then closes, its face shows the mode the layer has again.
TEST_F(ProgramBlendList, AfterCtrlZInTheOpenListTheFaceShowsTheLayersMode)
{
    for (const Closing& c : Closings()) {
        SCOPED_TRACE(c.name);
        int before = -1;
        ASSERT_NO_FATAL_FAILURE(OpenAndStepDown(before));
        Ctrl('Z');
        ASSERT_TRUE(Poll([&] { return Face() == before; })) << "Ctrl+Z did not bring the mode back";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        c.close();
        ASSERT_NO_FATAL_FAILURE(ExpectClosed());
        EXPECT_EQ(Face(), before) << "the face left the mode Ctrl+Z brought back";
        ASSERT_NO_FATAL_FAILURE(VisitEffects());
        EXPECT_EQ(Face(), before) << "the layer's mode is not the one Ctrl+Z brought back";
    }
}

namespace {

// Every top-level window of the process, shown or not.
std::vector<HWND> AllTopLevelWindowsOf(DWORD pid)
{
    ProcessWindows windows{pid, {}};
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* all = reinterpret_cast<ProcessWindows*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(hwnd, &owner);
            if (owner == all->pid)
                all->visible.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows.visible;
}

}  // namespace

// File > Print Preview, then each way of ending it: the preview goes, the program
// stays, and the Effects pane is as before: the blend list shows the layer's mode, opens by its
// arrow and takes Down, and the steps still change. The close requests come as another program
// sends them, also to a main window that is not in front.
TEST_F(ProgramBlendList, EveryWayOfEndingPrintPreviewLeavesTheBlendListWorking)
{
    // The layer gets a mode of its own first: a dead list shows none.
    int before = -1;
    ASSERT_NO_FATAL_FAILURE(OpenAndStepDown(before));
    SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
    ASSERT_NO_FATAL_FAILURE(ExpectClosed());
    int mode = Face();
    ASSERT_GT(mode, 0);

    HWND preview = nullptr;
    auto sendClose = [&] { EXPECT_TRUE(Send(main, WM_CLOSE)); };
    const struct {
        const char* name;
        std::function<void()> end;
    } ways[] = {
        {"Escape", [] { SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}}); }},
        {"Alt+F4", [] { SendKeys({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}}); }},
        {"the Close button's letter", [] { SendKeys({{VK_MENU, true}, {'C', true}, {'C', false}, {VK_MENU, false}}); }},
        // The menu bar is hidden with the preview: its key waits, and Escape still ends it.
        {"the File menu's key, then Escape",
         [&] {
             SendKeys({{VK_MENU, true}, {'F', true}, {'F', false}, {VK_MENU, false}});
             ASSERT_NO_FATAL_FAILURE(WaitIdle());
             EXPECT_TRUE(::IsWindowVisible(preview)) << "the menu key ended the preview";
             SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
         }},
        {"the Close button", [&] { SendLeftClick(CentreOf(FindChild(preview, {IDCANCEL, "Button", "&Close"}))); }},
        {"the close box", [&] { SendLeftClick(CloseBoxPoint(main)); }},
        {"WM_CLOSE sent", sendClose},
        {"WM_CLOSE posted", [&] { ::PostMessageA(main, WM_CLOSE, 0, 0); }},
        // A task list ending the task asks every top-level window of the process, hidden
        // ones (a combo box's drop-down list among them) too.
        {"WM_CLOSE posted to every window of the program",
         [&] {
             for (HWND window : AllTopLevelWindowsOf(program->info.dwProcessId))
                 ::PostMessageA(window, WM_CLOSE, 0, 0);
         }},
        {"WM_CLOSE sent, the desktop in front",
         [&] {
             ::SetForegroundWindow(::GetDesktopWindow());
             sendClose();
         }},
        // The layer's new mode is unsaved work: the preview ends, then the program asks, and
        // Cancel keeps the session and the program.
        {"the end-of-session query",
         [&] {
             ::PostMessageA(main, WM_QUERYENDSESSION, 0, 0);
             HWND question = program->WaitFor(MessageBoxWindow("Save changes"));
             ASSERT_NE(question, nullptr) << "no question; shown:" << program->Shown();
             EXPECT_FALSE(::IsWindow(preview)) << "the question came over the preview";
             EXPECT_TRUE(Answer(question, IDCANCEL));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ::PostMessageA(main, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
        preview = WaitForChild(main, {0, {}, "Print Preview"});
        ASSERT_NE(preview, nullptr) << "no preview; shown:" << program->Shown();
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_TRUE(Foreground(main));
        way.end();
        ASSERT_TRUE(Poll([&] { return !::IsWindow(preview); })) << "the preview stays";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_TRUE(program->Running() && ::IsWindowVisible(main)) << "the program closed";
        EXPECT_TRUE(::IsWindowVisible(list) && ::IsWindowEnabled(list));
        EXPECT_EQ(Face(), mode) << "the list does not show the layer's mode";
        ASSERT_NO_FATAL_FAILURE(OpenAndStepDown(before));
        SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
        ASSERT_NO_FATAL_FAILURE(ExpectClosed());
        mode = Face();
        ASSERT_NO_FATAL_FAILURE(VisitEffects());
        EXPECT_EQ(Face(), mode) << "the layer's mode is not the one the list showed";
    }
}

// What the screen shows along a line across a floated pane's caption, which its own drawing
// fills: whatever the picture under the pane, the line tells whether the screen shows the pane.
std::vector<COLORREF> LineAcrossTheCaption(HWND pane)
{
    RECT rc;
    ::GetWindowRect(pane, &rc);
    std::vector<COLORREF> line;
    for (LONG x = rc.left + 8; x < rc.right - 8; x += 8)
        line.push_back(ScreenPixel({x, rc.top + ::GetSystemMetrics(SM_CYSMCAPTION) / 2 + 2}));
    return line;
}

// The pane holding the control floated over the main window (the layout unlocked, a double-click
// on its caption, which leaves the focus there); the line across its caption once the screen
// shows it settled there.
std::vector<COLORREF> ProgramBlendList::FloatAndSettle(HWND control, HWND& pane)
{
    EXPECT_TRUE(Send(main, WM_COMMAND, ID_VIEW_LOCK_LAYOUT));  // unlocks: the panes show captions
    EXPECT_NO_FATAL_FAILURE(WaitIdle());
    pane = FloatPaneHolding(control);
    if (!pane)
        return {};
    ::SetCursorPos(0, 1000);
    std::vector<COLORREF> drawn;
    EXPECT_TRUE(SettlesOverMain(pane, LineAcrossTheCaption, drawn))
        << "the floated pane does not settle over the main window";
    EXPECT_EQ(::GetAncestor(FocusOf(main), GA_ROOT), pane) << "the focus is not in the floated pane";
    return drawn;
}

// The right-hand pane floated, then the blend list opened by its arrow and closed each way a user
// closes it: while the list is open and once it has gone, the screen shows the floated pane over
// the main window. The first opening brings the focus over from the pane.
TEST_F(ProgramBlendList, AnotherFloatedPaneStaysOnTheScreenWhileTheListIsOpenAndAfter)
{
    HWND pane = nullptr;
    const std::vector<COLORREF> drawn = FloatAndSettle(FindControl(main, kHistogramCaption, "Histogram"), pane);
    ASSERT_FALSE(HasFailure());
    RECT paneRect;
    ::GetWindowRect(pane, &paneRect);
    ASSERT_FALSE(::PtInRect(&paneRect, CentreOf(FindControl(main, kView))))
        << "the pane covers the view's middle, where a closing click goes";

    for (const Closing& c : Closings()) {
        SCOPED_TRACE(c.name);
        int before = -1;
        ASSERT_NO_FATAL_FAILURE(OpenAndStepDown(before));
        ::SetCursorPos(0, 1000);
        EXPECT_TRUE(Poll([&] { return LineAcrossTheCaption(pane) == drawn; }, 10000))
            << "the screen does not show the floated pane while the list is open";
        c.close();
        ASSERT_NO_FATAL_FAILURE(ExpectClosed());
        ::SetCursorPos(0, 1000);
        EXPECT_TRUE(Poll([&] { return LineAcrossTheCaption(pane) == drawn; }, 10000))
            << "the screen does not show the floated pane after the list closed";
    }
}

// A layer's choice list opens in place, in the right-hand pane, by a click that brings the focus
// over from the floated Effects pane: while it is open and once it has gone, the screen shows the
// floated pane over the main window.
TEST_F(ProgramBlendList, AFloatedPaneStaysOnTheScreenWhileALayersChoiceListIsOpen)
{
    ASSERT_NO_FATAL_FAILURE(AddEffect("Draw Text"));
    HWND parameters = nullptr;
    ASSERT_TRUE(Poll([&] { return (parameters = LayerParameters()) != nullptr; }))
        << "the layer's parameters are not shown";
    HWND pane = nullptr;
    const std::vector<COLORREF> drawn = FloatAndSettle(list, pane);
    ASSERT_FALSE(HasFailure());
    // The font is the sixth item: its box lies 176 pixels down the control.
    POINT fontBox{98, 176};
    ::ClientToScreen(parameters, &fontBox);
    RECT paneRect;
    ::GetWindowRect(pane, &paneRect);
    ASSERT_FALSE(::PtInRect(&paneRect, fontBox)) << "the floated pane covers the font's box";

    SendLeftClick(fontBox);
    HWND choices = nullptr;
    ASSERT_TRUE(Poll([&] {
        choices = FindWindowExA(parameters, nullptr, "ComboBox", nullptr);
        return choices && ::SendMessageA(choices, CB_GETDROPPEDSTATE, 0, 0) != 0;
    })) << "the click opened no list of fonts";
    ::SetCursorPos(0, 1000);
    EXPECT_TRUE(Poll([&] { return LineAcrossTheCaption(pane) == drawn; }, 10000))
        << "the screen does not show the floated pane while the list is open";
    SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
    ASSERT_TRUE(Poll([&] { return !::IsWindow(choices); })) << "Escape left the list in place";
    EXPECT_TRUE(Poll([&] { return LineAcrossTheCaption(pane) == drawn; }, 10000))
        << "the screen does not show the floated pane after the list closed";
}

// The text of the layer's first parameter in the project file at path; empty when the file
// does not open as a project with a layer above the main one.
std::string SavedLayerText(const std::string& path)
{
    CZELIMDoc saved;
    if (!saved.OnOpenDocument(path.c_str()) || saved.Layers.GetCount() < 2)
        return {};
    return saved.Layers.GetLayer(1)->GetParameters().GetName(0).GetString();
}

// Text typed into a layer's text field and not yet confirmed: Ctrl+S on a saved project, which
// writes at once, ends the field as Enter would, and the file holds the text.
TEST_F(ProgramBlendList, CtrlSFromAnOpenTextFieldOfALayerSavesTheTypedText)
{
    ASSERT_NO_FATAL_FAILURE(AddEffect("Draw Text"));
    Ctrl('S');
    HWND dialog = program->WaitFor(FileDialogWindow("Save Template"), kStepTimeoutMs);
    ASSERT_NE(dialog, nullptr) << "Ctrl+S showed no save dialog; shown:" << program->Shown();
    const std::string look = PathIn("look.zelim");
    ASSERT_TRUE(AnswerFileDialog(dialog, look, kStepTimeoutMs));
    ASSERT_TRUE(Poll([&] { return Title(main) == "look.zelim - ZELIM"; })) << Title(main);
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    const std::string first = SavedLayerText(look);
    ASSERT_FALSE(first.empty()) << "the layer was not saved";

    HWND parameters = nullptr;
    ASSERT_TRUE(Poll([&] { return (parameters = LayerParameters()) != nullptr; }))
        << "the layer's parameters are not shown";
    // The text is the first item, a box across the control's top.
    POINT inText{50, 20};
    ::ClientToScreen(parameters, &inText);
    SendLeftClick(inText);
    HWND field = WaitForChild(parameters, {0, "Edit", {}});
    ASSERT_NE(field, nullptr) << "no text field opened";
    ASSERT_TRUE(Poll([&] { return FocusOf(main) == field; }));
    SendKeys({{VK_END, true}, {VK_END, false}, {'X', true}, {'X', false}, {'Y', true}, {'Y', false}});
    std::string typed;
    ASSERT_TRUE(Poll([&] {
        typed = TextOf(field);
        return typed == first + "xy";
    })) << "the field holds " << typed;
    const FileStamp before = StampOf(look);
    Ctrl('S');
    EXPECT_TRUE(Poll([&] { return StampOf(look) != before; }, kStepTimeoutMs)) << "Ctrl+S wrote nothing";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_EQ(program->Find(FileDialogWindow("Save Template")), nullptr);
    EXPECT_EQ(SavedLayerText(look), typed);
}

}  // namespace
