// The HDR and tone-mapping pages on real windows with a real document: notifications, commands
// and scroll notices sent as the controls send them, checked through the document, the view's
// renders and the messages shown.
#include "tests/frame/FilesPaneFixture.h"

#include "platform/userdata/CUserData.h"
#include "app/CZELIMDoc.h"
#include "app/IDocWindows.h"
#include "image/SourceImage.h"
#include "frame/CMainFrame.h"
#include "frame/CPaneHDR1Dlg.h"
#include "frame/CPaneHDR2Dlg.h"
#include "frame/CPaneTonemap1Dlg.h"
#include "frame/CPaneTonemap2Dlg.h"
#include "frame/PaneCurveTables.h"
#include "frame/PaneDefaultData.h"
#include "frame/ToneMapPresetFiles.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IMessageSink.h"
#include "platform/base/IProgressStrip.h"
#include "platform/fw/CFileDialog.h"
#include "platform/fw/CFrameWnd.h"
#include "resources/resource.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempPaths.h"
#include "tests/toolkit/ScreenshotSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CBlackButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The frame passes notifications to the pages, as the main frame does.
class HdrTmFrame : public FilesPaneFrame {
public:
    int NotifyPanes(int target, int code, int argument) override
    {
        FilesPaneFrame::NotifyPanes(target, code, argument);
        for (CBlackPaneDlg* page : pages)
            if (page->m_hWnd)
                page->OnPaneNotify(target, code, argument);
        return 0;
    }

    std::vector<CBlackPaneDlg*> pages;
};

class HdrTmStrip : public IProgressStrip {
public:
    void SetPercent(int) override {}
    void SetStatusText(const char*) override {}
};

// Counts the view's redraws: every tone-mapping render ends with one.
class HdrTmView : public IDocView {
public:
    void ShowNotice(const char* text) override { notices.emplace_back(text); }
    void ClearBrowserChecks() override {}
    void CloseHostedWindows() override {}
    bool IsBrowserOpen() override { return false; }
    void ResetZoom() override {}
    void FitZoom() override {}
    void StartPointerAnimation(int, int, int, int) override {}
    void StartTimer(int, int) override {}
    void ShowAlignEditor() override {}
    void RunOpeningAlignment() override {}
    void ShowGhostEditor() override { ++ghostShown; }
    void CloseGhostEditor() override { ++ghostClosed; }
    SIZE GetClientSize() override { return SIZE{200, 150}; }
    void ShowProgressStrip(bool) override {}
    IProgressStrip* GetProgressStrip() override { return &strip; }
    void Invalidate() override {}
    void RedrawNow() override { ++redraws; }
    void UpdateScrollBars() override {}
    void UpdateView() override {}
    void GetVisibleImageArea(RECT& area, double& zoom) override
    {
        area = RECT{0, 0, 0, 0};
        zoom = 1.0;
    }
    double GetZoom() override { return 1.0; }
    POINT GetScrollOffset() override { return POINT{0, 0}; }
    void SetFocus() override {}

    std::vector<std::string> notices;
    int ghostShown = 0, ghostClosed = 0, redraws = 0;
    HdrTmStrip strip;
};

// Answers questions with a scripted button and records every message.
class HdrTmMessages : public IMessageSink {
public:
    int ShowMessage(const char* text, UINT) override
    {
        texts.emplace_back(text);
        return answer;
    }
    bool Shown(const char* start) const
    {
        for (const auto& t : texts)
            if (t.rfind(start, 0) == 0)
                return true;
        return false;
    }
    std::vector<std::string> texts;
    int answer = IDYES;
};

std::vector<BYTE> HdrTmReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program folder's data, as the build makes it beside the program.
void HdrTmEnsureProgramData()
{
    static bool written = false;
    if (written)
        return;
    CUserData data("ZELIM6", 100);
    CString error;
    written = WritePaneDefaultData(CUserData::RemoveTrailingBackslash(data.GetProgramFolderPath("")),
                                   error);
    ASSERT_TRUE(written) << (const char*)error;
}

class HdrToneMapPanes : public testing::Test {
protected:
    void SetUp() override
    {
        HdrTmEnsureProgramData();
        DocWindows& w = GetDocWindows();
        w.frame = &frame;
        w.view = &view;
        w.shell = nullptr;
        Services().messages = &messages;
        doc = std::make_unique<CZELIMDoc>();
        frame.doc = doc.get();
        doc->HDRImage.Create(16, 12);
        parent = std::make_unique<NotificationRecorder>(400, 900);
    }
    void TearDown() override
    {
        for (CBlackPaneDlg* page : frame.pages)
            if (page->m_hWnd)
                page->DestroyWindow();
        frame.pages.clear();
        parent.reset();
        doc.reset();
        GetDocWindows() = DocWindows{};
        Services().messages = nullptr;
    }
    void Open(CBlackPaneDlg& page)
    {
        ASSERT_TRUE(page.Create(parent.get()));
        page.MoveWindow(0, 0, 260, 700);
        page.ShowWindow(SW_SHOW);
        frame.pages.push_back(&page);
    }
    void AddSources(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* rec = new SourceImage;
            rec->Width = 8;
            rec->Height = 6;
            rec->ExposureValue = float(i);
            rec->ExposureFactor = std::pow(2.0f, float(i));
            rec->IsReference = i == 0;
            rec->FileName = "C:\\in\\a.jpg";
            rec->Rgb8 = new BYTE[8 * 6 * 3];
            std::memset(rec->Rgb8, 60 + 40 * i, 8 * 6 * 3);
            doc->SourceImages.Add(rec);
        }
    }
    static void Scroll(CWnd& page, HWND from, int code, int value = 0)
    {
        ::SendMessageA(page.m_hWnd, WM_HSCROLL, MAKEWPARAM(code, value), LPARAM(from));
    }
    static void Command(CWnd& page, int id)
    {
        ::SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       LPARAM(::GetDlgItem(page.m_hWnd, id)));
    }
    static void ChooseRadio(CWnd& page, int first, int last, int id)
    {
        ::CheckRadioButton(page.m_hWnd, first, last, id);
        Command(page, id);
    }
    static bool Visible(CWnd& page, int id) { return ::IsWindowVisible(::GetDlgItem(page.m_hWnd, id)); }
    static bool Enabled(CWnd& page, int id) { return ::IsWindowEnabled(::GetDlgItem(page.m_hWnd, id)); }
    static std::string Text(CWnd& page, int id)
    {
        char text[128] = {};
        ::GetWindowTextA(::GetDlgItem(page.m_hWnd, id), text, sizeof text);
        return text;
    }
    // Lets pending timers run for a while.
    static void Wait(int ms)
    {
        const DWORD end = ::GetTickCount() + DWORD(ms);
        while (::GetTickCount() < end) {
            PumpPending();
            ::Sleep(5);
        }
    }

    HdrTmFrame frame;
    HdrTmView view;
    HdrTmMessages messages;
    std::unique_ptr<CZELIMDoc> doc;
    std::unique_ptr<NotificationRecorder> parent;
};

// HDR weighting page.

TEST_F(HdrToneMapPanes, WeightingRefreshFollowsTheDocumentChoice)
{
    CPaneHDR1Dlg page;
    Open(page);
    ASSERT_EQ(page.PresetList().GetItemCount() >= 4, true);
    EXPECT_STREQ(page.PresetList().GetItemCaption(3), "Over-Exposure Fix");

    // A custom choice whose curve is too short: the "Over-Exposure Fix" curve replaces it.
    doc->WeightingPreset = kWeightCustom;
    doc->WeightingCurve.AddPoint(0, 0);
    doc->WeightingCurve.AddPoint(1, 1);
    frame.NotifyPanes(kPaneHDR, 5, 0);
    EXPECT_EQ(page.PresetList().GetCurSel(), CPaneHDR1Dlg::kRowOverExposure);
    ProfileCurveModel fix;
    MakeOverExposureCurve(fix);
    ASSERT_EQ(doc->WeightingCurve.GetPointCount(), fix.GetPointCount());
    for (int i = 0; i < fix.GetPointCount(); ++i)
        EXPECT_DOUBLE_EQ(doc->WeightingCurve.GetPointY(i), fix.GetPointY(i)) << i;
    EXPECT_EQ(page.Editor().Model().ViewMode, 0);
    EXPECT_TRUE(Enabled(page, IDC_HDR_ADD_PRESET));
    EXPECT_FALSE(Enabled(page, IDC_HDR_REMOVE_PRESET));

    // A custom curve of its own is shown as it is, with no row chosen.
    doc->WeightingCurve.RemoveAll();
    for (double x : {0.0, 0.3, 0.8, 1.0})
        doc->WeightingCurve.AddPoint(x, x * (1 - x) * 2);
    doc->WeightingCurve.SetTension(0.25);
    frame.NotifyPanes(kPaneHDR, 5, 0);
    EXPECT_EQ(page.PresetList().GetCurSel(), -1);
    ASSERT_EQ(page.Editor().GetPointCount(), 4);
    EXPECT_DOUBLE_EQ(page.Editor().GetPointX(1), 0.3);
    EXPECT_DOUBLE_EQ(page.Editor().Model().Tension, 0.25);

    // A built-in shape: its table behind a locked editor.
    doc->WeightingPreset = kWeightGaussian;
    frame.NotifyPanes(kPaneHDR, 5, 0);
    BYTE gaussian[256];
    WeightingBackdrop(kShapeGaussian, gaussian);
    EXPECT_EQ(std::memcmp(page.Editor().Model().Backdrop, gaussian, 256), 0);
    EXPECT_EQ(page.Editor().Model().ViewMode, 1);
    EXPECT_FALSE(Enabled(page, IDC_HDR_ADD_PRESET));

    // Other targets and codes change nothing.
    doc->WeightingPreset = kWeightFlat;
    frame.NotifyPanes(kPaneToneMap, 5, 0);
    frame.NotifyPanes(kPaneHDR, 11, 0);
    EXPECT_EQ(page.PresetList().GetCurSel(), kWeightGaussian);
}

TEST_F(HdrToneMapPanes, ChoosingFlatWithOneSourceRemergesAndSaysItDoesNothing)
{
    CPaneHDR1Dlg page;
    Open(page);
    for (int sources : {1, 2}) {
        SCOPED_TRACE(sources);
        doc->FreeSourceImages();
        AddSources(sources);
        view.notices.clear();
        doc->NeedNewHDR = 0;
        page.PresetList().SetCurSel(kWeightFlat);
        Scroll(page, page.PresetList().m_hWnd, 8, kWeightFlat);
        EXPECT_EQ(doc->WeightingPreset, kWeightFlat);
        EXPECT_EQ(doc->NeedToneMap, 1);
        bool notice = false;
        for (const auto& n : view.notices)
            notice |= n == "This has no effect on a HDR from a single file";
        EXPECT_EQ(notice, sources == 1);
    }
    ASSERT_FALSE(frame.helpPages.empty());
    EXPECT_EQ(frame.helpPages.back(), "weighting.htm");
}

// A click on the weighting or response already chosen merges again but changes no setting, so
// it leaves the project as it was; another choice changes it.
TEST_F(HdrToneMapPanes, ChoosingTheChosenWeightingOrResponseAgainChangesNothing)
{
    CPaneHDR1Dlg weighting;
    Open(weighting);
    CPaneHDR2Dlg response;
    Open(response);
    frame.NotifyPanes(kPaneHDR, 5, 0);
    ASSERT_FALSE(doc->IsModified());
    ASSERT_EQ(doc->ResponseMode, kResponseDefault);

    const int chosen = doc->WeightingPreset;
    doc->NeedNewHDR = 0;
    weighting.PresetList().SetCurSel(chosen);
    Scroll(weighting, weighting.PresetList().m_hWnd, 8, chosen);
    EXPECT_EQ(doc->NeedNewHDR, 1);
    ChooseRadio(response, IDC_HDR_RESPONSE_FILM, IDC_HDR_RESPONSE_CUSTOM, IDC_HDR_RESPONSE_FILM);
    EXPECT_EQ(doc->WeightingPreset, chosen);
    EXPECT_EQ(doc->ResponseMode, kResponseDefault);
    EXPECT_FALSE(doc->IsModified());

    ChooseRadio(response, IDC_HDR_RESPONSE_FILM, IDC_HDR_RESPONSE_CUSTOM, IDC_HDR_RESPONSE_FLAT);
    EXPECT_TRUE(doc->IsModified());
    doc->SetModifiedFlag(FALSE);
    ChooseRadio(response, IDC_HDR_RESPONSE_FILM, IDC_HDR_RESPONSE_CUSTOM, IDC_HDR_RESPONSE_FILM);
    const int other = chosen == kWeightFlat ? kWeightGaussian : kWeightFlat;
    weighting.PresetList().SetCurSel(other);
    Scroll(weighting, weighting.PresetList().m_hWnd, 8, other);
    EXPECT_EQ(doc->WeightingPreset, other);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(HdrToneMapPanes, RemoveIgnoresTheBuiltInRows)
{
    CPaneHDR1Dlg page;
    Open(page);
    for (int row : {-1, 0, 3}) {
        page.PresetList().SetCurSel(row);
        Command(page, IDC_HDR_REMOVE_PRESET);
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(HdrToneMapPanes, ProfileSaveThatFailsLeavesNoFileAndSaysSo)
{
    CPaneHDR1Dlg page;
    Open(page);
    page.PresetList().SetCurSel(CPaneHDR1Dlg::kRowOverExposure);
    Scroll(page, page.PresetList().m_hWnd, 8);
    const fs::path dir = testsupport::ProcessTempPath("hdrtm_profiles");
    fs::create_directories(dir);
    const fs::path path = dir / "mine.wpr";
    fs::remove(path);
    FileDialogScript script({FileDialogAnswer::Ok(path.string().c_str())});
    {
        ScopedFileSizeLimit fullDisk(8);
        if (!fullDisk.Active())
            GTEST_SKIP() << "no file-size limit on this system";
        Command(page, IDC_HDR_ADD_PRESET);
    }
    ASSERT_EQ(script.requests.size(), 1u);
    EXPECT_STREQ(script.requests[0].title, "Save Profile");
    EXPECT_STREQ(script.requests[0].filter, "Profile data (*.wpr)|*.wpr||");
    EXPECT_TRUE(messages.Shown("Cannot Save Profile"));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path.string() + ".part"));
}

// HDR merge options page.

TEST_F(HdrToneMapPanes, ResponseChoicesAndTheCustomCurve)
{
    CPaneHDR2Dlg page;
    Open(page);
    ChooseRadio(page, IDC_HDR_RESPONSE_FILM, IDC_HDR_RESPONSE_CUSTOM, IDC_HDR_RESPONSE_FLAT);
    EXPECT_EQ(doc->ResponseMode, kResponseLinear);
    BYTE linear[256];
    LinearResponseBackdrop(linear);
    EXPECT_EQ(std::memcmp(page.Editor().Model().Backdrop, linear, 256), 0);
    EXPECT_EQ(page.Editor().Model().ViewMode, 1);
    EXPECT_EQ(frame.helpPages.back(), "cameracurve.htm");

    // Custom after a fixed response takes the editor's first straight line.
    ChooseRadio(page, IDC_HDR_RESPONSE_FILM, IDC_HDR_RESPONSE_CUSTOM, IDC_HDR_RESPONSE_CUSTOM);
    EXPECT_EQ(doc->ResponseMode, kResponseCustom);
    ASSERT_EQ(doc->ResponseCurve.GetPointCount(), 2);
    EXPECT_DOUBLE_EQ(doc->ResponseCurve.GetPointX(0), 0.0);
    EXPECT_DOUBLE_EQ(doc->ResponseCurve.GetPointY(0), 0.0);
    EXPECT_DOUBLE_EQ(doc->ResponseCurve.GetPointX(1), 1.0);
    EXPECT_DOUBLE_EQ(doc->ResponseCurve.GetPointY(1), 1.0);
    EXPECT_DOUBLE_EQ(doc->ResponseCurve.GetTension(), 0.1);
    EXPECT_EQ(page.Editor().Model().ViewMode, 0);

    // A document curve of one point shows the straight line and stays as it is.
    doc->ResponseCurve.RemoveAll();
    doc->ResponseCurve.AddPoint(0.5, 0.5);
    doc->ResponseMode = kResponseCustom;
    frame.NotifyPanes(kPaneHDR, 5, 0);
    EXPECT_EQ(page.m_response, kResponseCustom);
    EXPECT_EQ(page.Editor().GetPointCount(), 2);
    EXPECT_EQ(doc->ResponseCurve.GetPointCount(), 1);

    doc->ResponseMode = kResponseDefault;
    frame.NotifyPanes(kPaneHDR, 5, 0);
    BYTE film[256];
    FilmResponseBackdrop(film);
    EXPECT_EQ(std::memcmp(page.Editor().Model().Backdrop, film, 256), 0);
    EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, IDC_HDR_RESPONSE_FILM), UINT(BST_CHECKED));
}

// Only the first response is a tab stop, so the arrow keys are the keyboard's one way to the
// others: they walk the three in turn and wrap at either end. A static inside the group stopped
// the walk at "Film and Digital Cameras".
TEST_F(HdrToneMapPanes, ArrowKeysWalkEveryResponse)
{
    CPaneHDR2Dlg page;
    Open(page);
    const HWND film = ::GetDlgItem(page.m_hWnd, IDC_HDR_RESPONSE_FILM);
    const HWND flat = ::GetDlgItem(page.m_hWnd, IDC_HDR_RESPONSE_FLAT);
    const HWND custom = ::GetDlgItem(page.m_hWnd, IDC_HDR_RESPONSE_CUSTOM);
    ::SetFocus(film);
    ASSERT_EQ(::GetFocus(), film);
    const struct {
        const char* name;
        UINT key;
        HWND reached;
    } steps[] = {{"down to Ideal Flat", VK_DOWN, flat},  {"down to Custom", VK_DOWN, custom},
                 {"down wraps to Film", VK_DOWN, film},  {"up wraps to Custom", VK_UP, custom},
                 {"up to Ideal Flat", VK_UP, flat},      {"right to Custom", VK_RIGHT, custom}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        MSG key{::GetFocus(), WM_KEYDOWN, step.key, 0, 0, {0, 0}};
        EXPECT_TRUE(page.PreTranslateMessage(&key));
        EXPECT_EQ(::GetFocus(), step.reached);
    }
}

TEST_F(HdrToneMapPanes, GhostButtonBlinksWhileTheEditorIsOpen)
{
    CPaneHDR2Dlg page;
    Open(page);
    AddSources(2);
    auto* button = static_cast<CBlackButton*>(page.FindBlackControl(IDC_HDR_GHOST_EDITOR));
    ASSERT_NE(button, nullptr);
    frame.NotifyPanes(kPaneHDR, 5, 0);
    EXPECT_EQ(Text(page, IDC_HDR_GHOST_EDITOR), "Open Mask Editor");
    EXPECT_EQ(button->m_accentStyle, 0);

    Command(page, IDC_HDR_GHOST_EDITOR);  // the document opens it and sends (5, 8)
    ASSERT_NE(doc->GhostDialog, nullptr);
    EXPECT_EQ(view.ghostShown, 1);
    EXPECT_EQ(Text(page, IDC_HDR_GHOST_EDITOR), "Apply/Close");
    EXPECT_EQ(button->m_accentStyle, 1);
    EXPECT_EQ(button->m_lit, 1);

    Command(page, IDC_HDR_GHOST_EDITOR);  // applies and closes it
    EXPECT_EQ(doc->GhostDialog, nullptr);
    EXPECT_EQ(Text(page, IDC_HDR_GHOST_EDITOR), "Open Mask Editor");
    EXPECT_EQ(button->m_accentStyle, 0);
}

TEST_F(HdrToneMapPanes, AutoGhostOpensAClosedEditorBeforeDetecting)
{
    CPaneHDR2Dlg page;
    Open(page);
    AddSources(2);
    std::vector<bool> openAtDetection;
    CPaneHDR2Dlg::GhostDetection() = [&] {
        openAtDetection.push_back(doc->GhostDialog != nullptr);
        return true;
    };
    Command(page, IDC_HDR_AUTO_GHOST);
    Command(page, IDC_HDR_AUTO_GHOST);  // already open: not opened again
    CPaneHDR2Dlg::GhostDetection() = nullptr;
    EXPECT_EQ(view.ghostShown, 1);
    EXPECT_EQ(openAtDetection, (std::vector<bool>{true, true}));
    EXPECT_NE(doc->GhostDialog, nullptr);
    doc->CloseGhostEditor();
}

// Tone-mapping method page.

TEST_F(HdrToneMapPanes, PseudoHDRNeedsExactlyOneImageThatIsNoHDRFile)
{
    CPaneTonemap1Dlg page;
    Open(page);
    struct Case {
        int sources;
        int hdrFile;
        bool shown;
    };
    for (const Case c : {Case{2, 0, false}, Case{1, 0, true}, Case{1, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.sources) + " sources, HDR file " + std::to_string(c.hdrFile));
        doc->FreeSourceImages();
        AddSources(c.sources);
        doc->ToneMapper.HDRFileInput = c.hdrFile;
        doc->ToneMapper.PseudoHDR = 1;
        frame.NotifyPanes(kPaneToneMap, 5, 0);
        EXPECT_EQ(Visible(page, IDC_TM_PSEUDO_HDR), c.shown);
        EXPECT_EQ(Visible(page, IDC_TM_FORK), c.shown);
        EXPECT_EQ(Enabled(page, IDC_TM_METHOD_FUSION), c.hdrFile == 0);
        // Checked or not, a method change keeps Pseudo HDR only where it is allowed.
        ::CheckDlgButton(page.m_hWnd, IDC_TM_PSEUDO_HDR, BST_CHECKED);
        ChooseRadio(page, IDC_TM_METHOD_FIRST, IDC_TM_METHOD_LAST, IDC_TM_METHOD_FIRST + 1);
        EXPECT_EQ(doc->ToneMapper.PseudoHDR, c.shown ? 1 : 0);
        EXPECT_EQ(doc->ToneMapper.Method, kMethodUltraContrast);
    }
}

TEST_F(HdrToneMapPanes, ConnectorFollowsOnlyTheFirstThreeMethods)
{
    CPaneTonemap1Dlg page;
    Open(page);
    ChooseRadio(page, IDC_TM_METHOD_FIRST, IDC_TM_METHOD_LAST, IDC_TM_METHOD_FIRST + 1);
    EXPECT_EQ(page.Connector().m_selectedBranch, 1);
    ChooseRadio(page, IDC_TM_METHOD_FIRST, IDC_TM_METHOD_LAST, IDC_TM_METHOD_FIRST + 5);
    EXPECT_EQ(page.Connector().m_selectedBranch, 1);
    EXPECT_EQ(doc->ToneMapper.Method, kMethodAutoAdaptive);
    EXPECT_EQ(frame.helpPages.back(), "autoadaptive.htm");
    ChooseRadio(page, IDC_TM_METHOD_FIRST, IDC_TM_METHOD_LAST, IDC_TM_METHOD_FIRST + 2);
    EXPECT_EQ(page.Connector().m_selectedBranch, 2);
}

TEST_F(HdrToneMapPanes, ButtonRowRestoresDefaultsBeforeTheReadBack)
{
    CPaneTonemap1Dlg page;
    Open(page);
    frame.NotifyPanes(kPaneToneMap, 5, 0);
    CMultiControl& panel = page.Parameters();
    CGraphParameter* set = doc->ToneMapper.GetMethodParameters();
    ASSERT_NE(set, nullptr);
    const double original = set->GetValue(0);
    int resetRow = -1;
    for (int i = 0; i < set->GetCount(); ++i)
        if (set->GetEntry(i)->kind == kParamButtonRow)
            resetRow = i;
    ASSERT_GE(resetRow, 0);

    // A plain edit is read back as it is.
    panel.SetItemValue(0, original + 5);
    panel.SetActiveItem(0);
    const int snapshots = doc->ToneMapper.GetUndoCount();
    Scroll(page, panel.m_hWnd, 8);
    EXPECT_DOUBLE_EQ(set->GetValue(0), original + 5);
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(doc->ToneMapRunMode, kTargetPreview);
    EXPECT_EQ(doc->ToneMapper.GetUndoCount(), snapshots + 1);

    // The button row: defaults first, then the read-back stores them.
    panel.SetItemValue(0, original + 9);
    panel.SetActiveItem(resetRow);
    Scroll(page, panel.m_hWnd, 8);
    EXPECT_DOUBLE_EQ(set->GetValue(0), original);
    EXPECT_DOUBLE_EQ(panel.GetItemValue(0), original);
}

TEST_F(HdrToneMapPanes, DraggingRendersLiveOnlyWithLiveUpdate)
{
    CPaneTonemap1Dlg page;
    Open(page);
    AddSources(2);
    frame.NotifyPanes(kPaneToneMap, 5, 0);
    CMultiControl& panel = page.Parameters();

    doc->LiveUpdate = 0;
    Scroll(page, panel.m_hWnd, 5);
    Scroll(page, panel.m_hWnd, 5);
    EXPECT_EQ(view.redraws, 0);
    Scroll(page, panel.m_hWnd, 8);
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(doc->ToneMapRunMode, kTargetPreview);

    doc->LiveUpdate = 1;
    panel.SetActiveItem(4);
    Scroll(page, panel.m_hWnd, 5);
    EXPECT_EQ(doc->ToneMapRunMode, kTargetLivePreview);  // item 4 of another method

    doc->ToneMapper.Method = kMethodFusion;
    frame.NotifyPanes(kPaneToneMap, 5, 0);
    const struct {
        int item;
        int mode;
    } drags[] = {{4, kTargetFusionDrag}, {2, kTargetLivePreview}, {0, kTargetLivePreview}};
    for (const auto& d : drags) {
        SCOPED_TRACE(d.item);
        panel.SetActiveItem(d.item);
        const int before = view.redraws;
        Scroll(page, panel.m_hWnd, 5);
        EXPECT_EQ(view.redraws, before + 1);
        EXPECT_EQ(doc->ToneMapRunMode, d.mode);
    }
}

TEST_F(HdrToneMapPanes, ChangesWithinTheDelayRenderOnce)
{
    CPaneTonemap1Dlg page;
    Open(page);
    AddSources(1);
    doc->Step = kStepToneMap;
    frame.NotifyPanes(kPaneToneMap, 5, 0);
    const int snapshots = doc->ToneMapper.GetUndoCount();
    ChooseRadio(page, IDC_TM_METHOD_FIRST, IDC_TM_METHOD_LAST, IDC_TM_METHOD_FIRST + 1);
    ChooseRadio(page, IDC_TM_METHOD_FIRST, IDC_TM_METHOD_LAST, IDC_TM_METHOD_FIRST + 2);
    Command(page, IDC_TM_PSEUDO_HDR);  // a click: the box becomes checked
    EXPECT_EQ(view.redraws, 0);  // nothing before the timer
    ASSERT_TRUE(PumpUntil([&] { return view.redraws > 0; }, 3000));
    Wait(300);
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(doc->ToneMapRunMode, kTargetPreview);
    EXPECT_EQ(doc->ToneMapper.GetUndoCount(), snapshots + 1);
    EXPECT_EQ(doc->ToneMapper.PseudoHDR, 1);
}

// The step was left before the render's moment: the step that came drew its own picture, which
// the tone-mapping preview must not replace; the choice is kept for undo all the same.
TEST_F(HdrToneMapPanes, AChoiceWhoseStepWasLeftWithinTheDelayRendersNothing)
{
    CPaneTonemap1Dlg page;
    Open(page);
    AddSources(1);
    doc->Step = kStepToneMap;
    frame.NotifyPanes(kPaneToneMap, 5, 0);
    const int snapshots = doc->ToneMapper.GetUndoCount();
    ChooseRadio(page, IDC_TM_METHOD_FIRST, IDC_TM_METHOD_LAST, IDC_TM_METHOD_FIRST + 1);
    doc->Step = kStepEffects;
    ASSERT_TRUE(PumpUntil([&] { return doc->ToneMapper.GetUndoCount() > snapshots; }, 3000))
        << "the timer never came";
    EXPECT_EQ(view.redraws, 0);
    EXPECT_EQ(doc->ToneMapper.Method, kMethodUltraContrast);
}

// Tone-mapping presets page.

class HdrToneMapPresets : public HdrToneMapPanes {
protected:
    void SetUp() override
    {
        HdrToneMapPanes::SetUp();
        folder = testsupport::ProcessTempPath("hdrtm_tonemap_" + std::string(
            testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder);
    }
    void OpenPresets(CPaneTonemap2Dlg& page)
    {
        page.m_folderOverride = folder.string().c_str();
        Open(page);
    }
    void WritePreset(const char* name, int method)
    {
        CToneMappingProc toneMapper;
        toneMapper.SetMethod(method);
        ASSERT_EQ(SaveToneMapPreset((folder / name).string().c_str(), toneMapper),
                  PresetFileResult::kOk);
    }
    // Types the name into the name prompt and presses OK.
    static ScriptedResponder NameAnswer(const char* name)
    {
        return ScriptedResponder([name](HWND dialog) {
            ::SetDlgItemTextA(dialog, IDC_SIMPLE_NAME, name);
            PressButton(dialog, IDOK);
        });
    }
    fs::path folder;
};

TEST_F(HdrToneMapPresets, ListsPresetsByNameWhateverTheCase)
{
    WritePreset("b.prs", 1);
    WritePreset("A.prs", 2);
    WritePreset("c.PRS", 3);
    CPaneTonemap2Dlg page;
    OpenPresets(page);
    CMultipleSelector& list = page.PresetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_STREQ(list.GetItemCaption(0), "A");
    EXPECT_STREQ(list.GetItemCaption(1), "B");
    EXPECT_STREQ(list.GetItemCaption(2), "C");
    EXPECT_EQ(list.GetCurSel(), -1);
}

TEST_F(HdrToneMapPresets, LoadingRendersAfterTheDelayAndRefreshesBothPages)
{
    WritePreset("Vivid.prs", kMethodVividFilm);
    CPaneTonemap1Dlg method;
    Open(method);
    CPaneTonemap2Dlg page;
    OpenPresets(page);
    doc->Step = kStepToneMap;
    const int snapshots = doc->ToneMapper.GetUndoCount();
    page.PresetList().SetCurSel(0);
    Scroll(page, page.PresetList().m_hWnd, 8);
    EXPECT_EQ(doc->ToneMapper.Method, kMethodVividFilm);
    EXPECT_EQ(doc->ToneMapper.GetUndoCount(), snapshots + 1);
    EXPECT_EQ(method.m_method, kMethodVividFilm);  // the (6, 5) reached the method page
    EXPECT_EQ(view.redraws, 0);
    ASSERT_TRUE(PumpUntil([&] { return view.redraws > 0; }, 3000));
    EXPECT_EQ(doc->ToneMapRunMode, kTargetPreview);
}

TEST_F(HdrToneMapPresets, DamagedPresetIsReportedAndChangesNothing)
{
    WritePreset("Broken.prs", kMethodHelix);
    const fs::path path = folder / "Broken.prs";
    const auto bytes = HdrTmReadAll(path);
    fs::resize_file(path, bytes.size() - 6);
    CPaneTonemap2Dlg page;
    OpenPresets(page);
    // Every scroll notice takes the gamma from the slider: the page shows the document's first.
    doc->ToneMapper.Gamma = 1.3;
    frame.NotifyPanes(kPaneToneMap, 5, 0);
    const auto before = StoreToBytes(doc->ToneMapper);
    doc->Step = kStepToneMap;
    const int snapshots = doc->ToneMapper.GetUndoCount();
    page.PresetList().SetCurSel(0);
    Scroll(page, page.PresetList().m_hWnd, 8);
    Wait(300);
    EXPECT_TRUE(messages.Shown("Cannot Read Preset"));
    EXPECT_EQ(StoreToBytes(doc->ToneMapper), before);
    EXPECT_EQ(doc->ToneMapper.GetUndoCount(), snapshots);
    EXPECT_EQ(view.redraws, 0);
}

TEST_F(HdrToneMapPresets, SavingWritesTheStateAndAJpegThumbnail)
{
    CPaneTonemap2Dlg page;
    OpenPresets(page);
    WritePreset("a.prs", 0);
    doc->ToneMapper.SetMethod(kMethodEnhancer);
    doc->ToneMapper.Gamma = 1.2;
    {
        auto answer = NameAnswer("Sunset");
        Command(page, IDC_TM_ADD);
    }
    const fs::path preset = folder / "Sunset.prs";
    ASSERT_TRUE(fs::exists(preset));
    const auto bytes = HdrTmReadAll(preset);
    const auto state = StoreToBytes(doc->ToneMapper);
    ASSERT_EQ(bytes.size(), state.size() + 4);
    EXPECT_TRUE(std::equal(state.begin(), state.end(), bytes.begin()));
    const auto picture = HdrTmReadAll(folder / "Sunset.png");
    ASSERT_GE(picture.size(), 2u);
    EXPECT_EQ(picture[0], 0xFF);  // JPEG data under the .png name
    EXPECT_EQ(picture[1], 0xD8);
    ASSERT_EQ(page.PresetList().GetItemCount(), 2);
    EXPECT_EQ(page.PresetList().GetCurSel(), 1);
    EXPECT_STREQ(page.PresetList().GetItemCaption(1), "Sunset");

    // The same name again: No keeps the file as it was.
    messages.answer = IDNO;
    doc->ToneMapper.Gamma = 2.0;
    {
        auto answer = NameAnswer("Sunset");
        Command(page, IDC_TM_ADD);
    }
    EXPECT_TRUE(messages.Shown("Style already Exist\nDo you want to overwrite the existing style: 'Sunset' ?"));
    EXPECT_EQ(HdrTmReadAll(preset), bytes);
}

TEST_F(HdrToneMapPresets, NamesThatLeaveTheFolderOrAreEmptyWriteNothing)
{
    CPaneTonemap2Dlg page;
    OpenPresets(page);
    for (const char* name : {"..\\x", "", " . ", "a/b", "c:d"}) {
        SCOPED_TRACE(name);
        messages.texts.clear();
        {
            auto answer = NameAnswer(name);
            Command(page, IDC_TM_ADD);
        }
        EXPECT_TRUE(messages.Shown("Invalid Preset Name"));
    }
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(fs::exists(folder.parent_path() / "x.prs"));
    EXPECT_FALSE(fs::exists(folder / ".prs"));
}

TEST_F(HdrToneMapPresets, FailedSaveRemovesThePartialFileAndSaysSo)
{
    CPaneTonemap2Dlg page;
    OpenPresets(page);
    {
        ScopedFileSizeLimit fullDisk(16);
        if (!fullDisk.Active())
            GTEST_SKIP() << "no file-size limit on this system";
        auto answer = NameAnswer("Full");
        Command(page, IDC_TM_ADD);
    }
    EXPECT_TRUE(messages.Shown("Cannot Save Preset"));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(page.PresetList().GetItemCount(), 0);
}

TEST_F(HdrToneMapPresets, DeleteAsksThenRemovesBothFiles)
{
    WritePreset("Old.prs", 0);
    std::ofstream(folder / "Old.png") << "x";
    CPaneTonemap2Dlg page;
    OpenPresets(page);
    Command(page, IDC_TM_DEL);  // no current item
    EXPECT_TRUE(messages.texts.empty());
    page.PresetList().SetCurSel(0);
    Command(page, IDC_TM_DEL);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Delete Style\nDo you want to delete the preset: 'Old' ?");
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(page.PresetList().GetItemCount(), 0);
}

TEST_F(HdrToneMapPresets, GammaResetRendersWithoutASnapshot)
{
    CPaneTonemap2Dlg page;
    OpenPresets(page);
    doc->ToneMapper.Gamma = 1.5;
    frame.NotifyPanes(kPaneToneMap, 5, 0);
    EXPECT_EQ(page.GetSliderPos(IDC_TM_GAMMA), 150);
    const int snapshots = doc->ToneMapper.GetUndoCount();
    Command(page, IDC_TM_GAMMA_RESET);
    EXPECT_DOUBLE_EQ(doc->ToneMapper.Gamma, 1.0);
    EXPECT_EQ(page.GetSliderPos(IDC_TM_GAMMA), 100);
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(doc->ToneMapper.GetUndoCount(), snapshots);

    // The slider's finished drag renders and takes one.
    page.SetSliderPos(IDC_TM_GAMMA, 180);
    Scroll(page, ::GetDlgItem(page.m_hWnd, IDC_TM_GAMMA), 8);
    EXPECT_DOUBLE_EQ(doc->ToneMapper.Gamma, 1.8);
    EXPECT_EQ(view.redraws, 2);
    EXPECT_EQ(doc->ToneMapper.GetUndoCount(), snapshots + 1);

    // Live update switched off: dragging renders nothing.
    Command(page, IDC_TM_LIVE_UPDATE);
    EXPECT_EQ(doc->LiveUpdate, 0);
    Scroll(page, ::GetDlgItem(page.m_hWnd, IDC_TM_GAMMA), 5);
    EXPECT_EQ(view.redraws, 2);
    Command(page, IDC_TM_LIVE_UPDATE);
    EXPECT_EQ(doc->LiveUpdate, 1);
}

// A number typed into the gamma box moves the slider with each key but renders once the typing
// pauses, with the whole number: a render after each key held the keys behind it, and the box
// showed "1" while "1.4" was typed.
TEST_F(HdrToneMapPresets, TypedGammaRendersOnceTheTypingPauses)
{
    CPaneTonemap2Dlg page;
    OpenPresets(page);
    const HWND box = ::GetDlgItem(page.m_hWnd, IDC_TM_GAMMA_EDIT);
    ::SetFocus(box);
    ASSERT_EQ(::GetFocus(), box);
    ::SendMessageA(box, EM_SETSEL, 0, -1);
    const int snapshots = doc->ToneMapper.GetUndoCount();
    const struct {
        char key;
        const char* shown;
        int position;
    } keys[] = {{'1', "1", 100}, {'.', "1.", 100}, {'4', "1.4", 140}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.shown);
        ::PostMessageA(box, WM_CHAR, WPARAM(k.key), 1);
        PumpPending();  // the key and the slider's notice
        EXPECT_EQ(ControlText(page.m_hWnd, IDC_TM_GAMMA_EDIT), k.shown);
        EXPECT_EQ(page.GetSliderPos(IDC_TM_GAMMA), k.position);
        EXPECT_EQ(view.redraws, 0) << "a render ran in the middle of the typing";
    }
    EXPECT_DOUBLE_EQ(doc->ToneMapper.Gamma, 1.4);
    ASSERT_TRUE(PumpUntil([&] { return view.redraws > 0; }, 3000));
    Wait(700);
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(doc->ToneMapRunMode, kTargetPreview);
    EXPECT_EQ(doc->ToneMapper.GetUndoCount(), snapshots + 1);
}

// A frame as far as commands and the close go: it runs what the framework does before either,
// and its close question keeps it open, telling whether the project then counted as changed.
class LeavingFrame : public CFrameWnd {
public:
    BOOL CanCloseFrame() override
    {
        CFrameWnd::CanCloseFrame();
        CZELIMDoc* doc = GetActiveDoc();
        askedModified = doc && doc->IsModified();
        ++questions;
        return FALSE;
    }
    int questions = 0;
    bool askedModified = false;
};

// A gamma typed into the box and left before the typing pauses is applied as the box is left:
// rendered, kept for undo and counted as a change before a command (the step bar, Save) or the
// close question runs, and the next step finds the tone map to be made again. The keys' own
// notices to the page may still wait behind such a command. Nothing typed, nothing applied;
// and the end of the wait applies nothing a second time.
TEST_F(HdrToneMapPresets, TypedGammaLeftBeforeThePauseIsAppliedAsTheBoxIsLeft)
{
    CPaneTonemap2Dlg page;
    OpenPresets(page);
    auto* frameWindow = new LeavingFrame;  // deletes itself with its window
    ASSERT_TRUE(frameWindow->CreateEx(0, nullptr, "Leave", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100},
                                      nullptr, 0));
    const HWND box = ::GetDlgItem(page.m_hWnd, IDC_TM_GAMMA_EDIT);
    const HWND elsewhere = ::GetDlgItem(page.m_hWnd, IDC_TM_LIVE_UPDATE);
    // The step bar's command, as its tab sends it to the frame; Save and the menus go the same way.
    const auto command = [&] { ::SendMessageA(frameWindow->m_hWnd, WM_COMMAND, kStepBarCommand, 0); };
    const auto close = [&] { ::SendMessageA(frameWindow->m_hWnd, WM_CLOSE, 0, 0); };
    struct Case {
        const char* name;
        const char* keys;
        bool pumpKeys;  // the slider's notices of the keys reached the page before the leave
        std::function<void()> leave;
        int questions;
        bool applied;
    } cases[] = {
        {"focus moved on", "1.8", true, [&] { ::SetFocus(elsewhere); }, 0, true},
        {"command", "1.8", true, command, 0, true},
        {"command before the keys' notices", "1.8", false, command, 0, true},
        {"close", "1.8", true, close, 1, true},
        {"close before the keys' notices", "1.8", false, close, 1, true},
        {"close, nothing typed", "", true, close, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<CZELIMDoc>();
        doc->HDRImage.Create(16, 12);
        frame.doc = doc.get();
        frame.NotifyPanes(kPaneToneMap, 5, 0);
        doc->NeedToneMap = 0;  // the next step's tone map is made
        frameWindow->questions = 0;
        view.redraws = 0;
        PumpPending();
        ::SetFocus(box);
        ASSERT_EQ(::GetFocus(), box);
        ::SendMessageA(box, EM_SETSEL, 0, -1);
        const int snapshots = doc->ToneMapper.GetUndoCount();
        for (const char* k = c.keys; *k; ++k) {
            ::SendMessageA(box, WM_CHAR, WPARAM(*k), 1);
            if (c.pumpKeys)
                PumpPending();
        }
        EXPECT_FALSE(doc->IsModified());
        c.leave();
        EXPECT_EQ(frameWindow->questions, c.questions);
        if (c.questions) {
            EXPECT_EQ(frameWindow->askedModified, c.applied) << "the close question was skipped";
        }
        EXPECT_EQ(doc->IsModified() != 0, c.applied);
        EXPECT_EQ(doc->NeedToneMap, c.applied ? 1 : 0) << "the next step keeps the old tone map";
        EXPECT_DOUBLE_EQ(doc->ToneMapper.Gamma, c.applied ? 1.8 : 1.0);
        EXPECT_EQ(view.redraws, c.applied ? 1 : 0);
        EXPECT_EQ(doc->ToneMapper.GetUndoCount(), snapshots + (c.applied ? 1 : 0));
        Wait(700);
        EXPECT_EQ(view.redraws, c.applied ? 1 : 0) << "applied once more";
        EXPECT_EQ(doc->ToneMapper.GetUndoCount(), snapshots + (c.applied ? 1 : 0));
        EXPECT_EQ(ControlText(page.m_hWnd, IDC_TM_GAMMA_EDIT), c.applied ? "1.80" : "1.00");
    }
    frameWindow->DestroyWindow();
}

// A gamma shown on the slider stays as it is when the thumb is pressed and let go without moving,
// also one whose hundredfold lies just under a whole number.
TEST_F(HdrToneMapPresets, GammaThumbPressedAndLetGoKeepsTheGamma)
{
    CPaneTonemap2Dlg page;
    OpenPresets(page);
    const HWND slider = ::GetDlgItem(page.m_hWnd, IDC_TM_GAMMA);
    for (double gamma : {1.16, 0.57, 1.5, 2.345}) {
        SCOPED_TRACE(gamma);
        doc->ToneMapper.Gamma = gamma;
        frame.NotifyPanes(kPaneToneMap, 5, 0);
        Scroll(page, slider, 8);
        EXPECT_EQ(doc->ToneMapper.Gamma, gamma);
    }
    // Moved: the position is taken.
    page.SetSliderPos(IDC_TM_GAMMA, 117);
    Scroll(page, slider, 8);
    EXPECT_DOUBLE_EQ(doc->ToneMapper.Gamma, 1.17);
}

// Every position of the gamma slider stands for one gamma: the slider set from the gamma a
// position gave comes back to that position, and a step down from there by the Left key
// stores the gamma one hundredth lower, the one the slider and its number then show.
TEST_F(HdrToneMapPresets, EachGammaPositionComesBackAndAStepDownIsStored)
{
    CPaneTonemap2Dlg page;
    OpenPresets(page);
    const HWND slider = ::GetDlgItem(page.m_hWnd, IDC_TM_GAMMA);
    const HWND number = ::GetDlgItem(page.m_hWnd, IDC_TM_GAMMA_EDIT);
    for (int position = 41; position <= 260; ++position) {
        SCOPED_TRACE(position);
        page.SetSliderPos(IDC_TM_GAMMA, position);
        Scroll(page, slider, 8);
        const double gamma = doc->ToneMapper.Gamma;
        page.SetSliderPos(IDC_TM_GAMMA, 100);
        frame.NotifyPanes(kPaneToneMap, 5, 0);
        ASSERT_EQ(page.GetSliderPos(IDC_TM_GAMMA), position);

        ::SendMessageA(slider, WM_KEYDOWN, VK_LEFT, 1);
        ::SendMessageA(slider, WM_KEYUP, VK_LEFT, 0xC0000001);
        PumpPending();
        ASSERT_EQ(page.GetSliderPos(IDC_TM_GAMMA), position - 1);
        EXPECT_LT(doc->ToneMapper.Gamma, gamma) << "the step down was not stored";
        char shown[32] = {};
        ::GetWindowTextA(number, shown, int(sizeof shown));
        EXPECT_DOUBLE_EQ(doc->ToneMapper.Gamma, std::atof(shown)) << "the number shows " << shown;
    }
}

// The four pages side by side as a user meets them in the two steps; scripts/screenshot-panes-hdrtm
// saves the sheet.
TEST_F(HdrToneMapPresets, SheetOfTheFourPages)
{
    WritePreset("Natural.prs", kMethodEyeCatching);
    WritePreset("Dramatic.prs", kMethodUltraContrast);
    WritePreset("Film.prs", kMethodNegativeFilm);
    CUserData data("ZELIM6", 100);
    const CString source = PresetThumbnailSource(data.GetProgramFolderPath("Tonemap"), 1);
    ASSERT_EQ(WritePresetThumbnail(source, (folder / "Dramatic.png").string().c_str()),
              PresetFileResult::kOk);
    AddSources(1);
    doc->DisplayPreview.Create(120, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            doc->DisplayPreview.SetPixel(x, y, x * 2, 40 + y, 255 - x * 2);
    doc->WeightingPreset = kWeightTriLinear;
    doc->ResponseMode = kResponseCustom;
    for (double x : {0.0, 0.4, 1.0})
        doc->ResponseCurve.AddPoint(x, std::sqrt(x));

    NotificationRecorder sheet(4 * 270, 780, true);
    sheet.MoveWindow(0, 0, 4 * 270, 780);
    CPaneHDR1Dlg weighting;
    CPaneHDR2Dlg merge;
    CPaneTonemap1Dlg method;
    CPaneTonemap2Dlg presets;
    presets.m_folderOverride = folder.string().c_str();
    CBlackPaneDlg* pages[] = {&weighting, &merge, &method, &presets};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(pages[i]->Create(&sheet));
        pages[i]->MoveWindow(i * 270, 0, 265, 770);
        pages[i]->ShowWindow(SW_SHOW);
        frame.pages.push_back(pages[i]);
    }
    frame.NotifyPanes(kPaneHDR, 5, 0);
    frame.NotifyPanes(kPaneHDR, 11, 0);
    frame.NotifyPanes(kPaneToneMap, 5, 0);
    presets.PresetList().SetCurSel(1);
    PumpUntil([] { return false; }, 300);
    auto shot = CaptureClient(sheet.m_hWnd);
    ASSERT_NE(shot, nullptr);
    // Dark pages down to their lower margins.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(RgbText(shot->Pixel(i * 270 + 2, 765)), RgbText(RGB(132, 137, 150))) << i;
    // Each page's section captions are blue head bars; the method page's side bars carry the
    // groups' colours.
    const auto inside = [&](CWnd& page, int id) {
        CRect rc;
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, id), &rc);
        sheet.ScreenToClient(&rc);
        return RgbText(shot->Pixel(rc.left + 2, rc.top + 2));
    };
    const std::string head = RgbText(RGB(86, 152, 233));
    const struct {
        CWnd* page;
        int id;
        std::string colour;
    } places[] = {{&weighting, 202, head},
                  {&weighting, 203, head},
                  {&merge, 202, head},
                  {&merge, 204, head},
                  {&merge, 205, head},
                  {&method, 202, head},
                  {&method, 203, RgbText(RGB(108, 144, 192))},  // "Artistic"
                  {&method, 201, RgbText(RGB(165, 135, 140))},  // "Photographic"
                  {&presets, 203, head},
                  {&presets, 202, head},
                  {&presets, 1147, head},
                  {&presets, 1095, RgbText(RGB(203, 207, 218))}};  // the gamma edit
    for (const auto& p : places) {
        SCOPED_TRACE(p.id);
        EXPECT_EQ(inside(*p.page, p.id), p.colour);
    }
    // The histogram window shows counts: it is not one flat colour.
    CRect histogram;
    merge.Histogram().GetWindowRect(&histogram);
    sheet.ScreenToClient(&histogram);
    std::set<COLORREF> colours;
    for (int y = histogram.top + 2; y < histogram.bottom - 2; y += 2)
        for (int x = histogram.left + 2; x < histogram.right - 2; x += 2)
            colours.insert(shot->Pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
    SaveScreenshot(sheet.m_hWnd, "panes-hdr-tonemap");
    for (CBlackPaneDlg* page : pages)
        page->DestroyWindow();
    frame.pages.clear();
}

}  // namespace
