// The Effects step's two pages with a document, driven by window messages: layer commands, the
// visibility walk, the eye strip, the parameter page's editors and the styles.
#include "tests/frame/FilesPaneFixture.h"

#include "frame/CPaneEffect1Dlg.h"
#include "frame/CPaneEffect2Dlg.h"
#include "frame/EffectPresetFiles.h"
#include "frame/PresetPictures.h"

#include "app/CZELIMDoc.h"
#include "app/IDocWindows.h"
#include "effects/CPluginManager.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IMessageSink.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TempPaths.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CBlackButton.h"
#include "tests/ui/controls/KitTestSupport.h"
#include "tests/toolkit/ScreenshotSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// These numbers are matched in two ways: AddFromLibrary compares them with the item data of the
// library, and the preset tests hand them to AddLayer directly. Both ways end in the layer's Type,
// which the tests then check.
constexpr int kInvertType = 3;
constexpr int kBlurType = 5;
constexpr int kCurvesType = 6;
constexpr int kTextureType = 15;

// The left page with its folder and name prompt in the test's hands.
class TestEffectsPane : public CPaneEffect1Dlg {
public:
    // SetUp fills this before the window is created, so the page finds the test's temporary folder
    // from its first message on.
    CString folder;
    // Handed over unchanged, so a test can offer a name that the page itself has to refuse.
    CString nextName;
    // False plays a cancelled prompt; the caller's name is then left as it was.
    bool answerName = true;

protected:
    CString PresetFolder() override { return folder; }
    bool AskPresetName(CString& name) override
    {
        if (!answerName)
            return false;
        name = nextName;
        return true;
    }
};

// The main frame's part: notifications reach both pages, as the step panels pass them.
class PaneRoutingFrame : public FilesPaneFrame {
public:
    // The base class goes first, then both pages hear the note, the one that caused it included.
    // The window test matters during SetUp: the pointers are set before the windows exist, and the
    // right page is created while the left one has none yet.
    int NotifyPanes(int target, int code, int argument) override
    {
        FilesPaneFrame::NotifyPanes(target, code, argument);
        if (left && left->m_hWnd)
            left->OnPaneNotify(target, code, argument);
        if (right && right->m_hWnd)
            right->OnPaneNotify(target, code, argument);
        return 0;
    }
    // A page shown with its flag set is recorded by its title.
    void ShowHelpPage(const char* page, const char* title, const char*, int flag) override
    {
        helpPages.emplace_back(flag ? title : page);
    }
    // The argument of a note is ignored. The number grows over the whole test, SetUp included, so
    // callers take it before an action and compare with it afterwards.
    int Count(int target, int code) const
    {
        int n = 0;
        for (const auto& note : notes)
            n += std::get<0>(note) == target && std::get<1>(note) == code;
        return n;
    }

    // Plain pointers to the fixture's pages; the frame does not own them, and null means no page
    // to notify.
    CBlackPaneDlg* left = nullptr;
    CBlackPaneDlg* right = nullptr;
};

// Stands in for the message boxes: the text is kept and the scripted answer comes back at once, so
// no test waits for a user. The number of kept texts also shows whether a question was asked at
// all.
class ScriptedQuestions : public IMessageSink {
public:
    int ShowMessage(const char* text, UINT) override
    {
        texts.emplace_back(text);
        return answer;
    }
    std::vector<std::string> texts;
    // Yes unless a test says otherwise, so overwriting and deleting go ahead by default.
    int answer = IDYES;
};

}  // namespace

// Both pages live in one parent window and work on one document, which they reach through the
// frame installed in GetDocWindows. A test sends window messages to the left page, pumps the
// message queue, and then reads the result from the document's layers, the lists, the notes kept
// by the frame or the texts kept by the questions.
class EffectPanes : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder carries the test's name. It is removed first because a run that was broken
        // off before TearDown may have left files that would show up in the preset list.
        folderPath = testsupport::ProcessTempPath(testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folderPath);
        fs::create_directories(folderPath);
        left.folder = folderPath.string().c_str();
        doc = std::make_unique<CZELIMDoc>();
        doc->Step = kStepEffects;
        // The tone-mapped result gets a picture here, while DisplayPreview stays empty; the test
        // of the default picture depends on that, and tests that need a preview create it
        // themselves.
        doc->ToneMapper.ToneMappedResult.Create(120, 80);
        doc->ToneMapper.ToneMappedResult.Fill(RGB(120, 90, 60), 255);
        frame.doc = doc.get();
        frame.left = &left;
        frame.right = &right;
        // The frame, with its document, and the message sink are in place before the pages are
        // created, so that whatever the pages ask for during creation is already there.
        GetDocWindows().frame = &frame;
        Services().messages = &questions;
        parent = std::make_unique<NotificationRecorder>(700, 900);
        ASSERT_TRUE(right.Create(parent.get()));
        ASSERT_TRUE(left.Create(parent.get()));
        left.MoveWindow(0, 0, 300, 780);
        right.MoveWindow(310, 0, 300, 780);
        left.ShowWindow(SW_SHOW);
        right.ShowWindow(SW_SHOW);
        // Lets messages posted during creation run before the test body takes its first counts.
        PumpFramework();
    }
    void TearDown() override
    {
        // The page windows go while their parent, the document and the frame still exist. The two
        // global pointers are cleared afterwards because they point into this fixture, which is
        // about to be destroyed.
        left.DestroyWindow();
        right.DestroyWindow();
        parent.reset();
        GetDocWindows() = DocWindows{};
        Services().messages = nullptr;
        fs::remove_all(folderPath);
    }

    // Clicks the library's item of a type and then "Add Effect to Top Layer".
    CLayer* AddFromLibrary(int type)
    {
        // The search goes by item data, not by position. If no item has the type, the earlier
        // selection stays and the click below adds that one instead, so callers check the new
        // layer's type where it matters.
        for (int i = 0; i < left.EffectsLibrary.GetItemCount(); ++i)
            if (left.EffectsLibrary.GetItemData(i) == type)
                left.EffectsLibrary.SetCurSel(i);
        Click(1165);
        // The newest layer is the last in the stack. If the click added nothing, this is the
        // former top layer.
        return doc->Layers.GetLayer(doc->Layers.GetCount() - 1);
    }
    void Click(int id)
    {
        // Sends the page the command a button sends its parent when clicked. The button itself
        // takes no part, so this works on a disabled button too; tests of the enabled state ask
        // the window instead.
        left.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(left.m_hWnd, id));
        PumpFramework();
    }
    // The list runs from the top layer down while the stack counts from the bottom up, so a stack
    // index is no row. With three layers, index 2 is row 0. An id that is not listed gives -1.
    int RowOf(int id) const
    {
        for (int i = 0; i < left.LayerList.GetItemCount(); ++i)
            if (left.LayerList.GetItemData(i) == id)
                return i;
        return -1;
    }
    // A click on a row, as the mouse makes it; x 60 is past the eye strip.
    void ClickRow(int row, int x = 60)
    {
        // The height comes from the list's own geometry, so the click hits the middle of the row
        // whatever the row height is.
        const CRect cell = left.LayerList.m_layers.CellRect(left.LayerList.Geometry(), row);
        const LPARAM at = MAKELPARAM(x, (cell.top + cell.bottom) / 2);
        left.LayerList.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        left.LayerList.SendMessage(WM_LBUTTONUP, 0, at);
        PumpFramework();
    }
    // The id must be in the list: the -1 of an unknown id would go on to ClickRow unchecked.
    void SelectLayer(int id) { ClickRow(RowOf(id)); }
    bool Checked(int id) const
    {
        return ::SendMessageA(::GetDlgItem(left.m_hWnd, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // Builds a stack of its own, apart from the document's, and writes it as name.prs into the
    // test's folder. The main layer is made first so that the layers added by fill lie above it,
    // as in the document. The page's list does not know the file until FillPresetList runs.
    std::string WritePreset(const std::string& name, const std::function<void(CLayerMaster&)>& fill)
    {
        CLayerMaster stack;
        stack.InitMainLayer();
        fill(stack);
        const std::string path = (folderPath / (name + ".prs")).string();
        EXPECT_EQ(WriteEffectPreset(path.c_str(), stack), PresetWriteResult::Written);
        return path;
    }

    fs::path folderPath;
    // Owned here; the frame holds a plain pointer to it, which one test sets to null for a moment.
    std::unique_ptr<CZELIMDoc> doc;
    PaneRoutingFrame frame;
    ScriptedQuestions questions;
    std::unique_ptr<NotificationRecorder> parent;
    TestEffectsPane left;
    CPaneEffect2Dlg right;
};

// The application's plug-in registry fills the end of the library; its items add plug-in layers.
TEST_F(EffectPanes, TheLibraryEndsWithTheInstalledPlugIns)
{
    CPluginManager registry;
    // The registry is a local variable, so the global pointer is set just for the filling of the
    // list and cleared before the checks, where a failed ASSERT would leave the function early.
    SetAppPluginManager(&registry);
    left.FillEffectsLibrary();
    SetAppPluginManager(nullptr);
    const int count = left.EffectsLibrary.GetItemCount();
    // 28 built-in types, as the next test counts them, and one plug-in make 29. It is an ASSERT
    // because the lines below index the last item.
    ASSERT_EQ(count, 29) << "the test plug-in DLL beside the tests is not listed";
    EXPECT_EQ(std::string(left.EffectsLibrary.GetItemCaption(count - 1)), "Test Tone Shift (Plug-in)");
    EXPECT_EQ(std::string(left.EffectsLibrary.GetItemKey(count - 1)), "zelimtestplugin");
    EXPECT_EQ(left.EffectsLibrary.GetItemData(count - 1), kLayerPlugin);
}

TEST_F(EffectPanes, AddingAndRemoveAllKeepTheMainLayerWithASnapshot)
{
    // A new document starts with the main layer alone, which gives the one row.
    ASSERT_EQ(left.LayerList.GetItemCount(), 1);
    EXPECT_EQ(left.EffectsLibrary.GetItemCount(), 28);  // every built-in type
    CLayer* blur = AddFromLibrary(kBlurType);
    ASSERT_EQ(doc->Layers.GetCount(), 2);
    EXPECT_EQ(blur->Type, kBlurType);
    AddFromLibrary(kInvertType);
    ASSERT_EQ(left.LayerList.GetItemCount(), 3);
    EXPECT_EQ(left.LayerList.GetItemData(0), doc->Layers.GetLayer(2)->Id);  // top first
    // An added layer becomes the selected one, and as the newest it is in row 0.
    EXPECT_EQ(left.LayerList.GetCurSel(), 0);

    const int undoBefore = doc->Layers.GetUndoCount();
    auto* add = dynamic_cast<CBlackButton*>(left.FindBlackControl(1165));
    ASSERT_NE(add, nullptr);
    // Scripts the choice the button would report from its menu, so the next click runs that
    // command instead of adding a layer.
    add->m_clickResult = 32938;  // "Remove All" chosen from the button's menu
    Click(1165);
    ASSERT_EQ(doc->Layers.GetCount(), 1);
    // Id 0 belongs to the main layer, which must be the one that is left.
    EXPECT_EQ(doc->Layers.GetLayer(0)->Id, 0);
    EXPECT_EQ(left.LayerList.GetItemCount(), 1);
    EXPECT_EQ(doc->Layers.GetUndoCount(), undoBefore + 1);  // one undo step, not two
    // One undo brings the removed layers back.
    doc->OnUndo();
    PumpFramework();
    ASSERT_EQ(doc->Layers.GetCount(), 3);
    EXPECT_EQ(doc->Layers.GetLayer(1)->Type, kBlurType);
    EXPECT_EQ(doc->Layers.GetLayer(2)->Type, kInvertType);
    EXPECT_EQ(left.LayerList.GetItemCount(), 3);
    // Redo removes the layers again, which leaves a count of 1 for the dismissed menu to be
    // checked against.
    doc->OnRedo();
    PumpFramework();
    ASSERT_EQ(doc->Layers.GetCount(), 1);
    // A dismissed menu adds nothing.
    add->m_clickResult = 0;
    Click(1165);
    EXPECT_EQ(doc->Layers.GetCount(), 1);
}

TEST_F(EffectPanes, DeleteFlashesTheMainLayerAndActsOnlyInTheEffectsStep)
{
    CLayer* blur = AddFromLibrary(kBlurType);
    // The id is copied because the layer object is gone after the deletion below; the checks look
    // it up by id.
    const int blurId = blur->Id;
    SelectLayer(0);
    // Button 1149 follows the selection: disabled on the main layer, enabled again once the blur
    // is selected.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(left.m_hWnd, 1149)));
    const int undoBefore = doc->Layers.GetUndoCount();
    // Posted, not sent, so that the key passes through the message loop and whatever the framework
    // does with keys there. It has no effect until PumpFramework runs.
    left.LayerList.PostMessage(WM_KEYDOWN, VK_DELETE, 1);
    PumpFramework();
    EXPECT_EQ(doc->Layers.GetCount(), 2);
    // The refused key shows as a flash on the main layer's row, here row 1 below the blur, and
    // leaves no undo step behind.
    EXPECT_EQ(left.LayerList.m_layers.m_flashPosition, RowOf(0));
    EXPECT_EQ(doc->Layers.GetUndoCount(), undoBefore);

    SelectLayer(blurId);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(left.m_hWnd, 1149)));
    // The layer stays selected while the document is in another step; the same key on the same row
    // works again as soon as the step is back, so the step alone decides.
    doc->Step = kStepToneMap;
    left.LayerList.PostMessage(WM_KEYDOWN, VK_DELETE, 1);
    PumpFramework();
    EXPECT_NE(doc->Layers.FindLayer(blurId), nullptr);
    doc->Step = kStepEffects;
    left.LayerList.PostMessage(WM_KEYDOWN, VK_DELETE, 1);
    PumpFramework();
    EXPECT_EQ(doc->Layers.FindLayer(blurId), nullptr);
    EXPECT_EQ(left.LayerList.GetItemCount(), 1);
}

TEST_F(EffectPanes, VisibleOffHidesTheClippedLayersDirectlyAbove)
{
    CLayer* base = AddFromLibrary(kTextureType);  // a source layer: the next may clip to it
    CLayer* clipped1 = AddFromLibrary(kBlurType);
    CLayer* clipped2 = AddFromLibrary(kInvertType);
    CLayer* free = AddFromLibrary(kBlurType);
    // Goes from the bottom up, so that the first clipped layer already clips to the texture when
    // the second one above it is switched.
    for (CLayer* layer : {clipped1, clipped2}) {
        SelectLayer(layer->Id);
        PressButton(left.m_hWnd, 1154);
        PumpFramework();
        EXPECT_EQ(layer->Clip, 1);
    }
    // A clipped layer's row carries mark 20; the gallery test below expects 0 on a row without
    // clipping.
    EXPECT_EQ(left.LayerList.m_layers.Item(RowOf(clipped1->Id))->mark, 20);
    SelectLayer(base->Id);
    ASSERT_TRUE(Checked(1155));
    // One press on the base is all that happens. From the bottom the stack is main, base,
    // clipped1, clipped2, free: the hiding goes up through the two clipped layers and stops at
    // free, whose Clip was not set.
    PressButton(left.m_hWnd, 1155);
    PumpFramework();
    EXPECT_EQ(base->Visible, 0);
    EXPECT_EQ(clipped1->Visible, 0);
    EXPECT_EQ(clipped2->Visible, 0);
    EXPECT_EQ(free->Visible, 1);
    EXPECT_EQ(left.LayerList.m_layers.Item(RowOf(clipped2->Id))->greyed, 1);
    EXPECT_EQ(left.LayerList.m_layers.Item(RowOf(free->Id))->greyed, 0);
    EXPECT_FALSE(Checked(1155));
    EXPECT_FALSE(left.BlendCombo.IsWindowEnabled());  // a hidden effect's blend mode rests
}

TEST_F(EffectPanes, ClipFollowsTheLayerType)
{
    CLayer* texture = AddFromLibrary(kTextureType);
    // Adding selects the new layer, so the clip box is read for the texture here and for the blur
    // after the next addition. The texture and the main layer cannot clip; the blur can. Selecting
    // the texture again shows that the box follows the selection and not just the last addition.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(left.m_hWnd, 1154)));
    AddFromLibrary(kBlurType);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(left.m_hWnd, 1154)));
    SelectLayer(0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(left.m_hWnd, 1154)));
    SelectLayer(texture->Id);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(left.m_hWnd, 1154)));
}

// The opacity slider taken by keys, the wheel and a click alike: once the gesture ends, the
// layer's opacity is the thumb's.
TEST_F(EffectPanes, EveryWayTheOpacityMovesReachesTheLayer)
{
    CLayer* blur = AddFromLibrary(kBlurType);
    SelectLayer(blur->Id);
    HWND slider = ::GetDlgItem(left.m_hWnd, 1152);
    CRect rc;
    ::GetClientRect(slider, &rc);
    // The gestures run one after another on the same layer, each from where the one before left
    // the thumb.
    struct Gesture {
        const char* name;
        std::function<void()> run;
    } gestures[] = {
        {"Left three times", [&] { KeyOn(slider, VK_LEFT, 3); }},
        {"Page Up", [&] { KeyOn(slider, VK_PRIOR); }},
        {"click on the groove", [&] {
             // A third of the width must lie away from the thumb's position at this point, or the
             // click would move nothing and the check for a changed position would fail.
             const LPARAM at = MAKELPARAM(rc.Width() / 3, rc.Height() / 2);
             ::SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, at);
             ::SendMessageA(slider, WM_LBUTTONUP, 0, at);
         }},
        {"wheel", [&] {
             WheelOn(slider, 1);
             // The wheel's gesture ends when its glow has gone.
             const DWORD start = ::GetTickCount();
             // Waits until the layer has caught up with the thumb, for three seconds at most.
             // After a timeout the comparison below fails rather than the test hanging.
             while (::GetTickCount() - start < 3000 && blur->Opacity != left.GetSliderPos(1152)) {
                 PumpFramework();
                 ::Sleep(20);
             }
         }},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        const int before = left.GetSliderPos(1152);
        g.run();
        PumpFramework();
        // Without this a gesture that moved nothing would pass, since the old position and the
        // layer's opacity agree already.
        EXPECT_NE(before, left.GetSliderPos(1152));
        EXPECT_EQ(left.GetSliderPos(1152), blur->Opacity);
    }
}

TEST_F(EffectPanes, ADragByTheEyeStripTogglesVisibilityInsteadOfMoving)
{
    CLayer* blur = AddFromLibrary(kBlurType);
    AddFromLibrary(kInvertType);
    const int row = RowOf(blur->Id);
    // Invert is in row 0, blur in row 1 and the main layer in row 2, so there is a row above that
    // a real drag could move the blur to.
    ASSERT_EQ(row, 1);
    const CRect cell = left.LayerList.m_layers.CellRect(left.LayerList.Geometry(), row);
    const int y = (cell.top + cell.bottom) / 2;
    // At x 5 the press lands in the eye strip. The moves go up 40 pixels in two steps with the
    // button down, which past the strip would count as dragging the layer.
    left.LayerList.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, y));
    left.LayerList.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, y - 20));
    left.LayerList.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, y - 40));
    left.LayerList.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, y - 40));
    PumpFramework();
    EXPECT_EQ(blur->Visible, 0);
    // The same layer object at the same index shows that the order of the stack was not touched.
    EXPECT_EQ(doc->Layers.GetLayer(1), blur);
    EXPECT_EQ(RowOf(blur->Id), 1);
    // After the release no zone is held, so the next click starts afresh.
    EXPECT_EQ(left.LayerList.GetClickZone(), -1);
    // A click past the strip only selects.
    ClickRow(RowOf(blur->Id));
    // Still hidden: this click at x 60 did not switch the layer back on.
    EXPECT_EQ(blur->Visible, 0);
}

TEST_F(EffectPanes, CurvesShowItsEditorAndBlurTheParameterControl)
{
    CLayer* curves = AddFromLibrary(kCurvesType);
    // The points are changed on the layer itself, without telling the editor. Adding the blur then
    // moves the selection away, so that selecting the curves again has to load them anew.
    curves->RemoveCurvePoints();
    curves->AddCurvePoint(0.0, 0.2);
    curves->AddCurvePoint(1.0, 0.8);
    CLayer* blur = AddFromLibrary(kBlurType);
    EXPECT_TRUE(right.Parameters.IsWindowVisible());
    EXPECT_GT(right.Parameters.GetItemCount(), 0);

    SelectLayer(curves->Id);
    EXPECT_TRUE(right.CurvesEditor.IsWindowVisible());
    EXPECT_FALSE(right.Parameters.IsWindowVisible());
    EXPECT_FALSE(right.EqualizerEditor.IsWindowVisible());
    ASSERT_EQ(right.CurvesEditor.GetPointCount(), 2);
    EXPECT_DOUBLE_EQ(right.CurvesEditor.GetPointY(0), 0.2);
    // The layer's table now matches its points.
    EXPECT_EQ(curves->GetTable()[0], right.CurvesEditor.GetTable()[0]);
    // The first point is at 0.2, and 0.2 of 255 is 51; the tolerance leaves room for rounding.
    EXPECT_NEAR(curves->GetTable()[0], 51, 2);

    SelectLayer(blur->Id);
    EXPECT_TRUE(right.Parameters.IsWindowVisible());
    EXPECT_FALSE(right.CurvesEditor.IsWindowVisible());
    // The control carries the id of the layer it edits, here the blur that was selected last.
    EXPECT_EQ(right.Parameters.GetUserData(), blur->Id);
}

TEST_F(EffectPanes, APointDragPreviewsOnlyWithAPreviewKindAndItsReleaseIsOneUndoStep)
{
    CLayer* curves = AddFromLibrary(kCurvesType);
    SelectLayer(curves->Id);
    ASSERT_TRUE(right.CurvesEditor.IsWindowVisible());
    CRect client;
    right.CurvesEditor.GetClientRect(&client);
    // The same drag runs with a preview kind and without one. Each pass puts the points back
    // first, because the pass before has moved the middle one.
    for (int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        curves->PreviewKind = kind;
        right.CurvesEditor.ResetPoints(FALSE);
        right.CurvesEditor.AddPoint(0.5, 0.5);
        right.CurvesEditor.Recalculate();
        right.CurvesEditor.RedrawWindow();
        // Both counts are taken after the setup, so that what selecting and resetting caused is
        // not counted as part of the drag.
        const int live = frame.Count(kPaneEffects, 12);
        const int undo = doc->Layers.GetUndoCount();
        // The middle point of the editor, dragged upwards.
        const int x = client.Width() / 2, y = client.Height() / 2;
        right.CurvesEditor.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        right.CurvesEditor.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y - 10));
        // Pumping between the moves gives each its own turn: two moves make two notes with code 12
        // for kind 1 and none for kind 0. No undo step appears until the button is released.
        PumpFramework();
        right.CurvesEditor.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y - 20));
        PumpFramework();
        EXPECT_EQ(frame.Count(kPaneEffects, 12) - live, kind ? 2 : 0);
        EXPECT_EQ(doc->Layers.GetUndoCount(), undo);
        right.CurvesEditor.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y - 20));
        PumpFramework();
        EXPECT_EQ(doc->Layers.GetUndoCount(), undo + 1);
        ASSERT_EQ(curves->GetCurvePointCount(), right.CurvesEditor.GetPointCount());
        double px = 0, py = 0;
        curves->GetCurvePoint(1, px, py);
        // Point 1 is the middle one. Screen y falls as the curve's value rises, so 20 pixels up
        // must give more than 0.5.
        EXPECT_GT(py, 0.5);
    }
}

TEST_F(EffectPanes, AFilteredClickLoadsTheClickedPreset)
{
    WritePreset("alpha", [](CLayerMaster& s) { s.AddLayer(kBlurType, -1, ""); });
    WritePreset("beta", [](CLayerMaster& s) {
        s.AddLayer(kInvertType, -1, "");
        s.AddLayer(kCurvesType, -1, "");
    });
    // The files were written behind the page's back, so the list is filled again; alpha becomes
    // item 0 and beta item 1.
    left.FillPresetList("");
    ASSERT_EQ(left.PresetList.GetItemCount(), 2);
    EXPECT_EQ(std::string(left.PresetList.GetItemCaption(1)), "Beta");
    // Typed "b": only beta is shown, in the first cell.
    left.PresetList.m_list.m_searchText = "b";
    // The filter leaves beta, item 1, in cell 0. A click that took the cell number for the item
    // number would load alpha, which gives two layers with the main layer instead of three.
    left.PresetList.m_list.RebuildFilter(left.PresetList.Geometry());
    ASSERT_EQ(std::string(left.PresetList.m_list.m_searchText), "b");
    const CRect cell = left.PresetList.m_list.CellRect(left.PresetList.Geometry(), 0);
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    const int undo = doc->Layers.GetUndoCount();
    left.PresetList.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    left.PresetList.SendMessage(WM_LBUTTONUP, 0, at);
    PumpFramework();
    ASSERT_EQ(doc->Layers.GetCount(), 3);
    EXPECT_EQ(doc->Layers.GetLayer(1)->Type, kInvertType);
    EXPECT_EQ(doc->Layers.GetLayer(2)->Type, kCurvesType);
    EXPECT_EQ(doc->Layers.GetUndoCount(), undo + 1);
    EXPECT_EQ(left.LayerList.GetItemCount(), 3);
    EXPECT_EQ(left.LayerList.GetCurSel(), 0);
}

TEST_F(EffectPanes, ASavedPresetRoundTripsTheStack)
{
    CLayer* blur = AddFromLibrary(kBlurType);
    // Values away from the defaults, so that a field lost on the way to the file and back shows in
    // the comparison of bytes.
    blur->Opacity = 35;
    blur->Blend = kBlendHue;
    AddFromLibrary(kInvertType)->Opacity = 70;
    const std::vector<BYTE> saved = StoreToBytes(doc->Layers);
    doc->DisplayPreview.Create(1024, 683);
    doc->DisplayPreview.Fill(RGB(10, 200, 30), 255);

    left.nextName = "warm look";
    Click(1145);
    const fs::path preset = folderPath / "warm look.prs";
    ASSERT_TRUE(fs::exists(preset));
    CISImageEx picture;
    ASSERT_EQ(picture.LoadFile((folderPath / "warm look.png").string().c_str(), 6, 0), kImageOk);
    // The picture keeps its shape inside a box of 106 by 68: the height limits it, and 1024 * 68 /
    // 683 is 101.9, cut to 101.
    EXPECT_EQ(int(picture.Width), 101);
    EXPECT_EQ(int(picture.Height), 68);
    ASSERT_EQ(left.PresetList.GetItemCount(), 1);
    // The list shows the name with a capital first letter; the file keeps the name as it was
    // typed.
    EXPECT_EQ(std::string(left.PresetList.GetItemCaption(0)), "Warm look");

    // Saving again asks first; No keeps the file.
    const auto before = fs::last_write_time(preset);
    questions.answer = IDNO;
    Click(1145);
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(questions.texts[0], "Style already Exist\nDo you want to overwrite the existing style: 'warm look' ?");
    EXPECT_EQ(fs::last_write_time(preset), before);

    Click(1165);  // one more layer, then back through the preset
    // Main layer, blur, invert and the extra one. The stack now differs from the saved one, so the
    // equal bytes after loading come from the preset.
    ASSERT_EQ(doc->Layers.GetCount(), 4);
    left.LoadPreset(0);
    EXPECT_EQ(StoreToBytes(doc->Layers), saved);
    // Row 1 is the blur, between invert above and the main layer below.
    EXPECT_EQ(std::string(left.LayerList.m_layers.Item(1)->badge), "18.HUE");
}

TEST_F(EffectPanes, ADamagedPresetChangesNothingAndSaysSo)
{
    const std::string path = WritePreset("broken", [](CLayerMaster& s) {
        s.AddLayer(kBlurType, -1, "");
        s.AddLayer(kInvertType, -1, "");
    });
    // Half the file is enough to start reading layers but not to finish, so a loader that filled
    // the document's stack as it went would be caught.
    fs::resize_file(path, fs::file_size(path) / 2);
    AddFromLibrary(kCurvesType);
    left.FillPresetList("");
    const std::vector<BYTE> before = StoreToBytes(doc->Layers);
    const int undo = doc->Layers.GetUndoCount();
    // Code 10 counts the render requests; the refused preset must not cause one.
    const int renders = frame.Count(kPaneEffects, 10);
    left.LoadPreset(0);
    EXPECT_EQ(StoreToBytes(doc->Layers), before);
    EXPECT_EQ(doc->Layers.GetUndoCount(), undo);
    EXPECT_EQ(frame.Count(kPaneEffects, 10), renders);
    ASSERT_EQ(questions.texts.size(), 1u);
    // rfind with position 0 tests for a beginning: it gives 0 if the text starts so and npos
    // otherwise. The rest of the message is left open.
    EXPECT_EQ(questions.texts[0].rfind("Style cannot be read\n", 0), 0u);
    EXPECT_EQ(left.LayerList.GetItemCount(), 2);
}

TEST_F(EffectPanes, BadNamesAndFailedSavesWriteNothing)
{
    // This is where the first name, with its step to the parent folder, would land. A leftover
    // file is removed so that the later check speaks for this run.
    const fs::path outside = folderPath.parent_path() / "x.prs";
    fs::remove(outside);
    for (const char* name : {"..\\x", "", "  . ", "a/b", "c:d"}) {
        SCOPED_TRACE(name);
        questions.texts.clear();
        left.nextName = name;
        Click(1145);
        // One text for each name: the refusal, with no second message about a failed save after
        // it.
        ASSERT_EQ(questions.texts.size(), 1u);
        EXPECT_EQ(questions.texts[0].rfind("Invalid style name\n", 0), 0u);
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(fs::is_empty(folderPath));

    // A name the file system refuses: told, and no file is left.
    questions.texts.clear();
    // This name passes the page's own check, but Windows allows neither * nor ? in a file name.
    // The failure therefore comes from the writing and has the other message.
    left.nextName = "a*b?";
    Click(1145);
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(questions.texts[0].rfind("Style not saved\n", 0), 0u);
    EXPECT_TRUE(fs::is_empty(folderPath));

    // Cancelled prompt: nothing at all.
    questions.texts.clear();
    left.answerName = false;
    Click(1145);
    // Not even a refusal is shown, though nextName still holds the bad name; a cancelled prompt
    // ends the save before the name is looked at.
    EXPECT_TRUE(questions.texts.empty());
}

TEST_F(EffectPanes, AFailedOverwriteKeepsTheStyleAndItsPlaceInTheList)
{
    WritePreset("alpha", [](CLayerMaster& s) { s.AddLayer(kBlurType, -1, ""); });
    const std::string beta = WritePreset("beta", [](CLayerMaster& s) { s.AddLayer(kInvertType, -1, ""); });
    std::ifstream in(beta, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), {}};
    // The stream must be closed first: opening without sharing fails while another handle has the
    // file open.
    in.close();
    // Held open by another program that shares it with no one: it cannot be replaced.
    HANDLE held = ::CreateFileA(beta.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    AddFromLibrary(kCurvesType);
    left.FillPresetList("");
    left.nextName = "beta";
    questions.answer = IDYES;
    Click(1145);
    ::CloseHandle(held);

    // The first text is the question about overwriting, answered with Yes; the second reports the
    // failure.
    ASSERT_EQ(questions.texts.size(), 2u);
    EXPECT_EQ(questions.texts[1].rfind("Style not saved\n", 0), 0u);
    // Read after the handle is closed, since the exclusive hold would have refused this stream as
    // well.
    std::ifstream again(beta, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
    again.close();
    // The style stays current in the list, as after a save.
    ASSERT_EQ(left.PresetList.GetItemCount(), 2);
    EXPECT_EQ(left.PresetList.GetCurSel(), 1);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folderPath))
        files += entry.is_regular_file();
    // Alpha and beta make two; a third file would be one written on the way to the replacement and
    // not removed.
    EXPECT_EQ(files, 2) << "a file written aside was left";
}

TEST_F(EffectPanes, WithoutADocumentDeleteLeavesTheStyle)
{
    const std::string path = WritePreset("keep", [](CLayerMaster& s) { s.AddLayer(kBlurType, -1, ""); });
    left.FillPresetList("");
    // The style is current, so the missing document is the one thing that can stop the deletion.
    ASSERT_EQ(left.PresetList.GetCurSel(), 0);
    frame.doc = nullptr;
    Click(1146);
    // Put back before the checks, so that TearDown runs with the document in place.
    frame.doc = doc.get();
    EXPECT_TRUE(questions.texts.empty());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(left.PresetList.GetItemCount(), 1);
}

TEST_F(EffectPanes, WithNothingDisplayedThePresetTakesTheDefaultPicture)
{
    CISImageEx fallback;
    // 20 by 10 pixels with three bytes each, 600 bytes of one grey.
    std::vector<BYTE> rgb(20 * 10 * 3, 200);
    ASSERT_EQ(fallback.CopyFromRGB(rgb.data(), 20, 10), kImageOk);
    ASSERT_EQ(fallback.SaveFile((folderPath / "_default_.png").string().c_str(), 6), kImageOk);
    ASSERT_FALSE(doc->DisplayPreview.IsValid());
    left.nextName = "plain";
    Click(1145);
    EXPECT_TRUE(fs::exists(folderPath / "plain.prs"));
    // No picture is written for the style, which is why the list has to fall back on the shared
    // one.
    EXPECT_FALSE(fs::exists(folderPath / "plain.png"));
    ASSERT_EQ(left.PresetList.GetItemCount(), 1);
    const SelectorItem* item = left.PresetList.m_list.Item(0);
    ASSERT_NE(item, nullptr);
    // The shared picture is twice as wide as high, yet the thumbnail is 53 by 34, so its size does
    // not follow the file's proportions.
    EXPECT_EQ(int(item->thumbnail.Width), 53);
    EXPECT_EQ(int(item->thumbnail.Height), 34);

    // Deleting asks, then removes both files.
    Click(1146);
    EXPECT_FALSE(fs::exists(folderPath / "plain.prs"));
    EXPECT_EQ(left.PresetList.GetItemCount(), 0);
}

// The two pages with a few layers, for scripts/screenshot-panes-effects.
TEST_F(EffectPanes, GalleryOfBothPagesWithLayers)
{
    CLayer* blur = AddFromLibrary(kBlurType);
    // Set on the layer directly, which the page cannot notice; the note with code 5 further down
    // makes it bring its rows up to date before they are checked.
    blur->Blend = kBlendScreen;
    blur->Clip = 1;  // over the main layer
    CLayer* invert = AddFromLibrary(kInvertType);
    invert->Opacity = 60;
    AddFromLibrary(kCurvesType);
    left.OnPaneNotify(kPaneEffects, 5, 0);
    SelectLayer(blur->Id);
    doc->DisplayPreview.Create(200, 120);
    doc->DisplayPreview.Fill(RGB(180, 120, 60), 255);
    // Sent after the preview has its picture, so that the right page works from the new one.
    right.OnPaneNotify(kPaneEffects, 11, 0);
    parent->ShowWindow(SW_SHOW);
    PumpFramework();

    EXPECT_EQ(std::string(right.LayerCaption.Caption()), std::string(blur->Name));
    EXPECT_EQ(std::string(left.LayerList.m_layers.Item(RowOf(blur->Id))->badge), "2.SCR");
    EXPECT_EQ(left.LayerList.m_layers.Item(RowOf(blur->Id))->mark, 20);
    EXPECT_EQ(left.LayerList.m_layers.Item(RowOf(invert->Id))->mark, 0);
    auto list = CaptureClient(left.LayerList.m_hWnd);
    std::set<COLORREF> colours;
    for (int y = 0; y < list->height; y += 3)
        for (int x = 0; x < list->width; x += 3)
            colours.insert(list->Pixel(x, y));
    // Every third pixel in both directions is sampled. More than ten colours show that rows were
    // really painted and the capture is not one flat surface.
    EXPECT_GT(colours.size(), 10u);
    // The section captions are blue head bars, the blend mode shows on the light combo face.
    auto shot = CaptureClient(parent->m_hWnd);
    // Reads a pixel two in from a control's top left corner. The control's rectangle is turned
    // into the parent's client coordinates because the capture shows the parent.
    const auto inside = [&](CWnd& page, int id) {
        CRect rc;
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, id), &rc);
        parent->ScreenToClient(&rc);
        return RgbText(shot->Pixel(rc.left + 2, rc.top + 2));
    };
    const std::string head = RgbText(RGB(86, 152, 233));
    EXPECT_EQ(inside(left, 1147), head);  // "Effects Presets"
    EXPECT_EQ(inside(left, 202), head);   // "Effects Library"
    EXPECT_EQ(inside(right, 203), head);  // "Histogram"
    EXPECT_EQ(inside(right, 202), head);  // the edited layer's name
    EXPECT_EQ(inside(left, 1037), RgbText(RGB(203, 207, 218)));
    // Zeroed, so that a control without text compares as an empty string.
    char mode[32] = {};
    ::GetDlgItemTextA(left.m_hWnd, 1037, mode, sizeof mode);
    EXPECT_STREQ(mode, "Screen");
    // Comes last, so the picture shows the state that the checks above have seen.
    SaveScreenshot(parent->m_hWnd, "effects-panes");
}
