// The Files step's pages built from their templates inside a test parent with a document,
// driven by real messages: drops, the import dialog, the exposure edit, the batch notifications,
// the simulator and its resize controls.
#include "tests/frame/FilesPaneFixture.h"

#include "frame/CPaneFiles2Dlg.h"
#include "frame/CPaneFilesDlg.h"
#include "frame/FilesPaneModel.h"
#include "image/SourceImage.h"
#include "platform/fw/CFileDialog.h"
#include "tests/support/TempPaths.h"
#include "tests/toolkit/ScreenshotSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CBlackButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// A JPEG of the given size in the process's temporary folder (Windows path).
std::string WriteJpeg(const char* name, int width, int height, COLORREF color)
{
    const std::string path = testsupport::ProcessTempPath(name).string();
    CISImageEx image;
    image.CreateSize(SIZE{width, height}, 24);
    image.Fill(color);
    image.SaveFile(path.c_str(), kFileTypeJpeg);
    return path;
}

// One of the Files step's pages, made from its template on a test parent and shown.
template <class Pane>
class FilesStepPage : public FilesPaneFixture {
protected:
    void SetUp() override
    {
        FilesPaneFixture::SetUp();
        ASSERT_TRUE(pane.Create(&parent));
        pane.MoveWindow(0, 0, 240, 600, TRUE);
        pane.ShowWindow(SW_SHOW);
        PumpPending();
    }
    void TearDown() override
    {
        pane.DestroyWindow();
        FilesPaneFixture::TearDown();
    }

    NotificationRecorder parent{260, 640};
    Pane pane;
};

class FilesPage : public FilesStepPage<CPaneFilesDlg> {
protected:
    void AddThumbInput(const char* path, double ev, COLORREF color)
    {
        CISImageEx thumb;
        FillThumb(thumb, 200, 150, color);
        doc->AddInputFile(&thumb, path, ev, "Cam");
    }
    // The pane's timer ran and whatever it posted was handled.
    void WaitForEditTimer()
    {
        ::Sleep(150);
        PumpPending();
        ::Sleep(20);
        PumpPending();
    }
};

TEST_F(FilesPage, StartsWithTheBatchSectionHidden)
{
    EXPECT_EQ(0, pane.BatchShown);
    EXPECT_EQ("Show", ControlText(pane.m_hWnd, 1161));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pane.m_hWnd, 1162)));
    EXPECT_FALSE(::IsWindowVisible(pane.BatchList.m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(pane.m_hWnd, 1019)));  // caption above "Show"
    EXPECT_TRUE(::IsWindowVisible(pane.InputList.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(pane.InputPlaceholder.m_hWnd));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pane.m_hWnd, 1163)));
    EXPECT_GT(pane.MinimumHeight, 300);
    CRect caption, toggle;
    ::GetWindowRect(::GetDlgItem(pane.m_hWnd, 1019), &caption);
    ::GetWindowRect(::GetDlgItem(pane.m_hWnd, 1161), &toggle);
    EXPECT_LT(caption.bottom, toggle.top + 1);
}

TEST_F(FilesPage, DropTakesAcceptedNamesAndAddsThemInTheFilesStep)
{
    const std::string jpg = WriteJpeg("drop-a.JPG", 400, 300, RGB(200, 10, 10));
    ::SendMessageA(pane.m_hWnd, WM_DROPFILES,
                   (WPARAM)MakeDropFiles({jpg, "C:\\shots\\b.jpeg", "C:\\shots\\c.cr2"}), 0);
    ASSERT_EQ(1, doc->PendingFiles.GetSize());
    EXPECT_EQ(jpg, std::string(doc->PendingFiles[0]));
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(1u, doc->InputFiles.size());
    EXPECT_EQ(1, pane.InputList.GetItemCount());
    EXPECT_EQ(400, doc->WorkWidth);
    EXPECT_EQ(1u, std::count(frame.notes.begin(), frame.notes.end(), std::make_tuple(2, 1, 0)));

    // Outside the Files step a drop only fills the pending files.
    doc->Step = kStepAlign;
    ::SendMessageA(pane.m_hWnd, WM_DROPFILES, (WPARAM)MakeDropFiles({jpg, jpg}), 0);
    EXPECT_EQ(2, doc->PendingFiles.GetSize());
    EXPECT_EQ(1u, doc->InputFiles.size());
    std::remove(jpg.c_str());
}

TEST_F(FilesPage, SelectingAnInputIsNoHandEdit)
{
    AddThumbInput("C:\\shots\\a.jpg", -1.25, RGB(10, 10, 10));
    AddThumbInput("C:\\shots\\b.jpg", 2.5, RGB(200, 200, 200));
    pane.RefreshInputList();
    doc->NeedReload = 0;
    pane.InputList.SetCurSel(1);
    ::SendMessageA(pane.m_hWnd, WM_HSCROLL, MAKEWPARAM(8, 1), (LPARAM)pane.InputList.m_hWnd);
    EXPECT_EQ("2.5", ControlText(pane.m_hWnd, 1017));
    WaitForEditTimer();
    EXPECT_EQ(0, doc->NeedReload);
    EXPECT_STREQ("2.50 EV", pane.InputList.GetItemCaption(1));
    EXPECT_EQ(25, pane.GetSliderPos(193));

    // Typing a value is one.
    ::SetDlgItemTextA(pane.m_hWnd, 1017, "1.5");
    WaitForEditTimer();
    EXPECT_EQ(1.5, doc->InputFiles[1]->ExposureValue);
    EXPECT_STREQ("1.50 EV *", pane.InputList.GetItemCaption(1));
    EXPECT_EQ(1, doc->NeedReload);
    EXPECT_EQ(-1.25, doc->InputFiles[0]->ExposureValue);

    // Text that is no number applies the last value: nothing changes.
    doc->NeedReload = 0;
    ::SetDlgItemTextA(pane.m_hWnd, 1017, "1.5x");
    WaitForEditTimer();
    EXPECT_EQ(1.5, doc->InputFiles[1]->ExposureValue);
    EXPECT_EQ(0, doc->NeedReload);
}

// After files are added, or their values guessed, the value box shows the selected input's value,
// not one left from before: a number typed there, or taken back with Escape, is that input's.
TEST_F(FilesPage, AnAdditionOrAGuessShowsTheSelectedInputsValue)
{
    auto shownIsSelected = [&] {
        InputFileEntry* entry = doc->FindInputFile(pane.InputList.GetItemKey(pane.InputList.GetCurSel()));
        if (!entry)
            return ::testing::AssertionFailure() << "no selected input";
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.15g", entry->ExposureValue);
        if (ControlText(pane.m_hWnd, 1017) != expected)
            return ::testing::AssertionFailure() << ControlText(pane.m_hWnd, 1017) << " shown for " << expected;
        return ::testing::AssertionSuccess();
    };
    ::SetDlgItemTextA(pane.m_hWnd, 1017, "3.5");  // a value left in the box, no input yet
    WaitForEditTimer();
    const std::string jpg = WriteJpeg("shown-a.jpg", 64, 48, RGB(200, 10, 10));
    ::SendMessageA(pane.m_hWnd, WM_DROPFILES, (WPARAM)MakeDropFiles({jpg}), 0);
    ASSERT_EQ(1u, doc->InputFiles.size());
    EXPECT_TRUE(shownIsSelected());
    WaitForEditTimer();
    EXPECT_NE(3.5, doc->InputFiles[0]->ExposureValue);

    AddThumbInput("C:\\b.jpg", 1.0, RGB(100, 100, 100));
    doc->InputFiles[0]->ExposureValue = 0.0;
    ::SetDlgItemTextA(pane.m_hWnd, 1017, "0");
    WaitForEditTimer();
    pane.OnPaneNotify(1, 4, 1);  // the guess gives the input at 0 EV another value
    ASSERT_NE(0.0, doc->InputFiles[0]->ExposureValue);
    EXPECT_TRUE(shownIsSelected());
    std::remove(jpg.c_str());
}

TEST_F(FilesPage, ImportGrowsItsBufferUntilALargeChoiceFits)
{
    // Sixty small images with long names: only images that read are added.
    std::vector<CString> chosen;
    for (int i = 0; i < 60; ++i) {
        char name[96];
        std::snprintf(name, sizeof name, "bracket_%02d_exposure_with_a_long_name.jpg", i);
        chosen.emplace_back(WriteJpeg(name, 8, 6, RGB(90, 90, 90)).c_str());
    }
    FileDialogScript script([&](const FileDialogRequest&) { return FileDialogAnswer{IDOK, chosen}; });
    ::SendMessageA(pane.m_hWnd, WM_COMMAND, MAKEWPARAM(1140, BN_CLICKED),
                   (LPARAM)::GetDlgItem(pane.m_hWnd, 1140));
    ASSERT_GE(script.requests.size(), 2u);
    EXPECT_EQ(kImportBufferStart, script.requests[0].bufferSize);
    EXPECT_STREQ("Import Images", script.requests[0].title);
    EXPECT_TRUE(script.requests[0].flags & OFN_ALLOWMULTISELECT);
    EXPECT_TRUE(script.requests[0].flags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(0, script.requests[0].filter.Find("All Supported Image Files|*.bmp;*.jpg;"));
    ASSERT_EQ(60u, doc->InputFiles.size());
    EXPECT_STREQ(chosen[59], doc->InputFiles[59]->Path);
    EXPECT_EQ(60, pane.InputList.GetItemCount());
    EXPECT_EQ(1, doc->NeedRealign);
    for (const CString& path : chosen)
        std::remove(path);
}

TEST_F(FilesPage, CancelledImportStillRefreshes)
{
    FileDialogScript script({FileDialogAnswer::Cancel()});
    pane.OnPaneNotify(1, 13, 0);
    EXPECT_EQ(1u, script.requests.size());
    EXPECT_TRUE(doc->InputFiles.empty());
    EXPECT_EQ(1u, std::count(frame.notes.begin(), frame.notes.end(), std::make_tuple(2, 1, 0)));
}

TEST_F(FilesPage, BrowserNotificationsSwitchTheButtons)
{
    pane.OnPaneNotify(1, 2, 0);
    EXPECT_EQ("Close File Browser", ControlText(pane.m_hWnd, 1001));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pane.m_hWnd, 1140)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pane.m_hWnd, 1141)));
    pane.OnPaneNotify(1, 3, 0);
    EXPECT_EQ("Open File Browser", ControlText(pane.m_hWnd, 1001));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(pane.m_hWnd, 1140)));
    // Another pane's target changes nothing.
    pane.OnPaneNotify(2, 2, 0);
    EXPECT_EQ("Open File Browser", ControlText(pane.m_hWnd, 1001));
    auto* button = dynamic_cast<CBlackButton*>(pane.FindBlackControl(1001));
    ASSERT_NE(nullptr, button);
    pane.OnPaneNotify(1, 14, 1);
    EXPECT_EQ(1, button->m_accentStyle);
    pane.OnPaneNotify(1, 14, 0);
    EXPECT_EQ(0, button->m_accentStyle);
}

TEST_F(FilesPage, GuessNotificationNeedsTwoInputsAtZero)
{
    AddThumbInput("C:\\a.jpg", 0.0, RGB(200, 200, 200));
    AddThumbInput("C:\\b.jpg", 1.0, RGB(100, 100, 100));
    pane.OnPaneNotify(1, 4, 0);  // one input at 0 EV: no guess
    EXPECT_EQ(0.0, doc->InputFiles[0]->ExposureValue);
    pane.OnPaneNotify(1, 4, 1);
    EXPECT_NEAR(3.12, doc->InputFiles[0]->ExposureValue, 1e-9);
    EXPECT_EQ(1.0, doc->InputFiles[1]->ExposureValue);
    EXPECT_STREQ("3.12 EV", pane.InputList.GetItemCaption(0));
    doc->InputFiles.pop_back();
    pane.OnPaneNotify(1, 4, 1);
    ASSERT_EQ(1u, answers.shown.size());
    EXPECT_EQ("Not Enough images.\nYou need at least two images for the Guess EV function.",
              answers.shown[0].text);
}

TEST_F(FilesPage, IndividualSetsNotificationOpensTheSectionFirst)
{
    AddThumbInput("C:\\x\\one.jpg", 0.0, RGB(250, 0, 0));
    AddThumbInput("C:\\x\\two.jpg", 1.0, RGB(0, 250, 0));
    AddThumbInput("C:\\x\\three.jpg", 2.0, RGB(0, 0, 250));
    pane.RefreshInputList();
    pane.OnPaneNotify(1, 16, 1);
    EXPECT_EQ(1, pane.BatchShown);
    EXPECT_EQ((std::vector<std::string>{"batch.htm", "batch2.htm"}), frame.helpPages);
    EXPECT_EQ("Hide", ControlText(pane.m_hWnd, 1161));
    EXPECT_TRUE(::IsWindowVisible(pane.BatchList.m_hWnd));
    ASSERT_EQ(3u, doc->BatchSets.size());
    EXPECT_EQ(3, pane.BatchList.GetItemCount());
    EXPECT_STREQ("Two.jpg", pane.BatchList.GetItemCaption(1));
    EXPECT_TRUE(doc->InputFiles.empty());
    EXPECT_EQ(0, pane.InputList.GetItemCount());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(pane.m_hWnd, 1163)));

    // A chosen set becomes the inputs again and stays.
    pane.BatchList.SetCurSel(2);
    ::SendMessageA(pane.m_hWnd, WM_HSCROLL, MAKEWPARAM(8, 2), (LPARAM)pane.BatchList.m_hWnd);
    ASSERT_EQ(1u, doc->InputFiles.size());
    EXPECT_STREQ("C:\\x\\three.jpg", doc->InputFiles[0]->Path);
    EXPECT_EQ(3u, doc->BatchSets.size());

    // A plain click on "Add Image Set To Batch" makes one set of the inputs.
    ::SendMessageA(pane.m_hWnd, WM_COMMAND, MAKEWPARAM(1162, BN_CLICKED),
                   (LPARAM)::GetDlgItem(pane.m_hWnd, 1162));
    EXPECT_EQ(4u, doc->BatchSets.size());
    pane.OnPaneNotify(1, 16, 3);
    EXPECT_TRUE(doc->BatchSets.empty());
    EXPECT_EQ(0, pane.BatchList.GetItemCount());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pane.m_hWnd, 1164)));
}

TEST_F(FilesPage, NewProjectEmptiesTheShownBatchQueue)
{
    AddThumbInput("C:\\x\\one.jpg", 0.0, RGB(250, 0, 0));
    AddThumbInput("C:\\x\\two.jpg", 1.0, RGB(0, 250, 0));
    pane.RefreshInputList();
    pane.OnPaneNotify(1, 16, 1);
    ASSERT_EQ(2, pane.BatchList.GetItemCount());
    ASSERT_TRUE(::IsWindowEnabled(::GetDlgItem(pane.m_hWnd, 1164)));

    // The document resets and tells the panes, as the main frame passes them on.
    answers.answers.push_back(IDYES);
    frame.notes.clear();
    doc->OnNewProject();
    ASSERT_TRUE(doc->BatchSets.empty());
    for (const auto& [target, code, argument] : frame.notes)
        pane.OnPaneNotify(target, code, argument);
    EXPECT_EQ(0, pane.BatchList.GetItemCount());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pane.m_hWnd, 1163)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pane.m_hWnd, 1164)));
}

// New Project empties the list, and the exposure box with it: it shows what it showed when the
// pane opened, not the last value of the old project.
TEST_F(FilesPage, NewProjectShowsNoExposureOfTheOldProject)
{
    const std::string opened = ControlText(pane.m_hWnd, 1017);
    AddThumbInput("C:\\x\\dark.jpg", -2.0, RGB(20, 20, 20));
    pane.RefreshInputList();
    pane.ShowSelectedEV();
    WaitForEditTimer();
    ASSERT_EQ("-2", ControlText(pane.m_hWnd, 1017));
    ASSERT_EQ(-20, pane.GetSliderPos(193));

    answers.answers.push_back(IDYES);
    frame.notes.clear();
    doc->OnNewProject();
    for (const auto& [target, code, argument] : frame.notes)
        pane.OnPaneNotify(target, code, argument);
    WaitForEditTimer();
    EXPECT_EQ(0, pane.InputList.GetItemCount());
    EXPECT_EQ(opened, ControlText(pane.m_hWnd, 1017));
    EXPECT_EQ(0, pane.GetSliderPos(193));
    EXPECT_EQ(0.0, pane.EVValue);

    // The next file shows its own value, and the box's 0 is not written to it.
    AddThumbInput("C:\\y\\bright.jpg", 1.0, RGB(200, 200, 200));
    pane.RefreshInputList();
    pane.ShowSelectedEV();
    WaitForEditTimer();
    EXPECT_EQ("1", ControlText(pane.m_hWnd, 1017));
    EXPECT_EQ(1.0, doc->InputFiles[0]->ExposureValue);
}

TEST_F(FilesPage, RemovingTheOnlyInputKeepsTheEditAndSlider)
{
    AddThumbInput("C:\\a.jpg", 1.5, RGB(10, 10, 10));
    pane.RefreshInputList();
    pane.ShowSelectedEV();
    WaitForEditTimer();
    doc->WorkWidth = 100;
    ::SendMessageA(pane.m_hWnd, WM_COMMAND, MAKEWPARAM(1141, BN_CLICKED),
                   (LPARAM)::GetDlgItem(pane.m_hWnd, 1141));
    EXPECT_TRUE(doc->InputFiles.empty());
    EXPECT_EQ(0, doc->WorkWidth);
    EXPECT_EQ("1.5", ControlText(pane.m_hWnd, 1017));
    EXPECT_EQ(15, pane.GetSliderPos(193));
}

TEST_F(FilesPage, PaintsThumbnailsWithTheirExposure)
{
    AddThumbInput("C:\\shots\\img_1.jpg", -2.0, RGB(220, 40, 40));
    AddThumbInput("C:\\shots\\img_2.jpg", 0.0, RGB(40, 220, 40));
    AddThumbInput("C:\\shots\\img_3.jpg", 2.0, RGB(40, 40, 220));
    pane.RefreshInputList();
    pane.OnPaneNotify(1, 16, 0);  // one set in the opened batch section
    AddThumbInput("C:\\shots\\img_1.jpg", -2.0, RGB(220, 40, 40));
    AddThumbInput("C:\\shots\\img_2.jpg", 0.0, RGB(40, 220, 40));
    pane.RefreshInputList();
    auto shot = CaptureClient(pane.m_hWnd);
    // Somewhere in the input list's first row the red thumbnail shows.
    CRect list;
    ::GetWindowRect(pane.InputList.m_hWnd, &list);
    ::MapWindowPoints(nullptr, pane.m_hWnd, reinterpret_cast<POINT*>(&list), 2);
    bool red = false;
    for (int y = list.top; y < list.top + 60 && !red; ++y)
        for (int x = list.left; x < list.right && !red; ++x) {
            const COLORREF c = shot->Pixel(x, y);
            red = GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90;
        }
    EXPECT_TRUE(red);
    SaveScreenshot(parent.m_hWnd, "files-pane");
}

// The number of pixels in which two captures differ, and the first of them.
int Differences(const DibSurface& a, const DibSurface& b, POINT& first)
{
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y) && count++ == 0)
                first = {x, y};
    return count;
}

// Pixels of exactly this colour inside a control's rectangle, in pane coordinates.
int ColourCount(const DibSurface& shot, HWND pane, HWND control, COLORREF colour)
{
    CRect rc;
    ::GetWindowRect(control, &rc);
    ::MapWindowPoints(nullptr, pane, reinterpret_cast<POINT*>(&rc), 2);
    int count = 0;
    for (int y = std::max(0L, rc.top); y < std::min<LONG>(shot.height, rc.bottom); ++y)
        for (int x = std::max(0L, rc.left); x < std::min<LONG>(shot.width, rc.right); ++x)
            count += shot.Pixel(x, y) == colour;
    return count;
}

TEST_F(FilesPage, ShowAndHideOfTheBatchSectionLeaveThePaneDrawnWhole)
{
    AddThumbInput("C:\\shots\\img_1.jpg", -2.0, RGB(220, 40, 40));
    AddThumbInput("C:\\shots\\img_2.jpg", 2.0, RGB(40, 40, 220));
    pane.RefreshInputList();
    const COLORREF caption = RGB(86, 152, 233);
    ::RedrawWindow(pane.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
    for (const char* toggle : {"Show", "Hide", "Show"}) {
        SCOPED_TRACE(toggle);
        ASSERT_EQ(ControlText(pane.m_hWnd, 1161), toggle);
        PressButton(pane.m_hWnd, 1161);
        PumpPending();
        const auto shown = CaptureClient(pane.m_hWnd, false);
        // Both captions are painted where they now stand.
        for (int id : {1018, 1019})
            EXPECT_GT(ColourCount(*shown, pane.m_hWnd, ::GetDlgItem(pane.m_hWnd, id), caption), 100)
                << "caption " << id;
        const auto fresh = CaptureClient(pane.m_hWnd);
        POINT first{-1, -1};
        EXPECT_EQ(Differences(*shown, *fresh, first), 0)
            << "first at (" << first.x << ", " << first.y << "): shown " << RgbText(shown->Pixel(first.x, first.y))
            << ", fresh " << RgbText(fresh->Pixel(first.x, first.y));
    }
}

class Files2Page : public FilesStepPage<CPaneFiles2Dlg> {
protected:
    void ClickSegment(int segment)
    {
        HWND row = ::GetDlgItem(pane.m_hWnd, 1159);
        CRect rc;
        ::GetClientRect(row, &rc);
        const int x = rc.Width() * segment / 4 + rc.Width() / 8;
        ::SendMessageA(row, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, rc.Height() / 2));
        ::SendMessageA(row, WM_LBUTTONUP, 0, MAKELPARAM(x, rc.Height() / 2));
        PumpPending();
    }
    // The file as every one of the inputs, and the resize turned on by its button.
    void InputsWithResizeOn(const std::string& jpg, int inputs)
    {
        CString hdrPath;
        for (int i = 0; i < inputs; ++i)
            AddImageFile(*doc, jpg.c_str(), hdrPath);
        doc->WorkWidth = 0;
        pane.OnPaneNotify(2, 1, 0);
        ::SendMessageA(::GetDlgItem(pane.m_hWnd, 143), BM_CLICK, 0, 0);
        PumpPending();
        ASSERT_EQ(1, doc->InternalResize);
    }
    // The inputs, all of one width x height, loaded: each at the percent of its size, as the text
    // beside the slider says.
    void ExpectLoadedAt(int percent, int inputs, int width, int height)
    {
        doc->LoadInputs();
        ASSERT_EQ(inputs, doc->SourceImages.GetSize());
        for (int i = 0; i < inputs; ++i) {
            const auto* rec = static_cast<const SourceImage*>(doc->SourceImages.GetAt(i));
            EXPECT_EQ(width * percent / 100, rec->Width);
            EXPECT_EQ(height * percent / 100, rec->Height);
        }
        EXPECT_EQ(SizeText(percent, width * percent / 100, height * percent / 100),
                  ControlText(pane.m_hWnd, 1157));
    }
    // The text beside the slider: "50% (2000 x 1500)".
    static std::string SizeText(int percent, int width, int height)
    {
        return std::to_string(percent) + "% (" + std::to_string(width) + " x " +
               std::to_string(height) + ")";
    }
};

TEST_F(Files2Page, ResizeTakesTheFullSizeOfTheFirstJpeg)
{
    const std::string jpg = WriteJpeg("files2-big.jpg", 4000, 3000, RGB(90, 90, 90));
    CString hdrPath;
    AddImageFile(*doc, jpg.c_str(), hdrPath);
    doc->WorkWidth = 0;
    doc->ResizeFactor = 0.5;
    pane.OnPaneNotify(2, 1, 0);
    EXPECT_EQ(50, pane.GetSliderPos(1158));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pane.m_hWnd, 1159)));  // resize off
    ::SendMessageA(::GetDlgItem(pane.m_hWnd, 143), BM_CLICK, 0, 0);
    PumpPending();
    EXPECT_EQ(1, doc->InternalResize);
    EXPECT_EQ(4000, doc->WorkWidth);
    EXPECT_EQ("50% (2000 x 1500)", ControlText(pane.m_hWnd, 1157));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(pane.m_hWnd, 1159)));

    doc->NeedReload = 0;
    ClickSegment(2);
    EXPECT_EQ(75, pane.GetSliderPos(1158));
    EXPECT_DOUBLE_EQ(0.75, doc->ResizeFactor);
    EXPECT_EQ(1, doc->NeedReload);
    EXPECT_EQ("75% (3000 x 2250)", ControlText(pane.m_hWnd, 1157));
    std::remove(jpg.c_str());
}

// The slider and the text show the percent the factor was set from, also where the hundredth
// lies just under it in binary.
TEST_F(Files2Page, ResizeSliderShowsTheNearestPercent)
{
    doc->WorkWidth = 4000;
    doc->WorkHeight = 3000;
    for (int percent : {29, 57, 58, 25, 100}) {
        doc->ResizeFactor = percent * 0.01;
        pane.OnPaneNotify(2, 1, 0);
        EXPECT_EQ(percent, pane.GetSliderPos(1158));
        EXPECT_EQ(SizeText(percent, 40 * percent, 30 * percent), ControlText(pane.m_hWnd, 1157));
    }
}

// The slider dragged by the mouse to a percent, then the inputs loaded: the text beside the
// slider names the size each of them has, also where the hundredth lies just under its percent.
TEST_F(Files2Page, DraggedPercentIsTheSizeLoaded)
{
    const std::string jpg = WriteJpeg("files2-600.jpg", 600, 400, RGB(120, 120, 120));
    ASSERT_NO_FATAL_FAILURE(InputsWithResizeOn(jpg, 3));
    HWND slider = ::GetDlgItem(pane.m_hWnd, 1158);
    CRect rc;
    ::GetClientRect(slider, &rc);
    const int y = rc.Height() / 2;
    for (int percent : {29, 57, 58, 25, 100}) {
        SCOPED_TRACE(percent);
        // From 100% (or 25%) a pixel at a time: a pixel moves the slider by less than one.
        ClickSegment(percent == 100 ? 0 : 3);
        const int step = percent > pane.GetSliderPos(1158) ? 1 : -1;
        int x = 0;
        ::SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        while (pane.GetSliderPos(1158) != percent && std::abs(x) < 4 * rc.Width()) {
            x += step;
            ::SendMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
            PumpPending();
        }
        ::SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        PumpPending();
        ASSERT_EQ(percent, pane.GetSliderPos(1158));
        ASSERT_NO_FATAL_FAILURE(ExpectLoadedAt(percent, 3, 600, 400));
    }
    std::remove(jpg.c_str());
}

// Every way the thumb moves, as a drag does, sets the size loaded: the keys (which report their
// steps with codes of their own), the wheel and a click on the strip. The text beside the slider,
// the document's percent and the size the inputs load at all follow the thumb.
TEST_F(Files2Page, EveryWayTheSliderMovesIsTheSizeLoaded)
{
    const std::string jpg = WriteJpeg("files2-keys.jpg", 600, 400, RGB(120, 120, 120));
    ASSERT_NO_FATAL_FAILURE(InputsWithResizeOn(jpg, 2));
    HWND slider = ::GetDlgItem(pane.m_hWnd, 1158);
    CRect rc;
    ::GetClientRect(slider, &rc);
    auto key = [&](WORD vk, int times) { KeyOn(slider, vk, times); };
    auto wheel = [&](int notches) { WheelOn(slider, notches); };
    struct Case {
        const char* name;
        int from;  // a segment of the option row: 25, 50, 75 or 100
        std::function<void()> gesture;
        int percent;
    } cases[] = {
        {"Right four times", 25, [&] { key(VK_RIGHT, 4); }, 29},
        {"Down and Up", 50, [&] {
             key(VK_DOWN, 3);
             key(VK_UP, 1);
         }, 52},
        {"Left", 75, [&] { key(VK_LEFT, 2); }, 73},
        {"Page Down", 25, [&] { key(VK_NEXT, 1); }, 45},
        {"Page Up", 75, [&] { key(VK_PRIOR, 1); }, 55},
        // Past the end the keys go round to the other end of the range.
        {"Right at 100%", 100, [&] { key(VK_RIGHT, 1); }, 10},
        {"wheel towards the user", 25, [&] { wheel(-3); }, 28},
        {"wheel away", 50, [&] { wheel(2); }, 48},
        // The strip is dragged, not clicked to: a click leaves the percent.
        {"click on the strip", 50,
         [&] {
             ::SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, rc.Height() / 2));
             ::SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(4, rc.Height() / 2));
         },
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickSegment(c.from / 25 - 1);
        ASSERT_EQ(c.from, pane.GetSliderPos(1158));
        doc->NeedReload = 0;
        c.gesture();
        PumpPending();
        ASSERT_EQ(c.percent, pane.GetSliderPos(1158));
        EXPECT_EQ(c.percent, doc->ResizePercent());
        EXPECT_EQ(c.percent != c.from ? 1 : 0, doc->NeedReload);
        EXPECT_EQ(SizeText(c.percent, 600 * c.percent / 100, 400 * c.percent / 100),
                  ControlText(pane.m_hWnd, 1157));
        ASSERT_NO_FATAL_FAILURE(ExpectLoadedAt(c.percent, 2, 600, 400));
    }
    std::remove(jpg.c_str());
}

// The exposure slider taken by keys and the wheel: the selected input's value is the thumb's,
// as the number beside it says.
TEST_F(FilesPage, TheExposureSliderByKeysAndWheelIsTheInputsValue)
{
    AddThumbInput("C:\\shots\\a.jpg", 0.0, RGB(10, 10, 10));
    AddThumbInput("C:\\shots\\b.jpg", 1.0, RGB(200, 200, 200));
    pane.RefreshInputList();
    pane.InputList.SetCurSel(1);
    ::SendMessageA(pane.m_hWnd, WM_HSCROLL, MAKEWPARAM(8, 1), (LPARAM)pane.InputList.m_hWnd);
    WaitForEditTimer();
    HWND slider = ::GetDlgItem(pane.m_hWnd, 193);
    struct Gesture {
        const char* name;
        std::function<void()> run;
        int position;
    } gestures[] = {
        {"Right twice", [&] { KeyOn(slider, VK_RIGHT, 2); }, 12},
        {"Page Up", [&] { KeyOn(slider, VK_PRIOR); }, -8},
        {"wheel", [&] { WheelOn(slider, -1); }, -7},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        g.run();
        PumpPending();
        WaitForEditTimer();
        ASSERT_EQ(g.position, pane.GetSliderPos(193));
        EXPECT_DOUBLE_EQ(g.position / 10.0, doc->InputFiles[1]->ExposureValue);
        EXPECT_DOUBLE_EQ(g.position / 10.0, std::atof(ControlText(pane.m_hWnd, 1017).c_str()));
        EXPECT_EQ(0.0, doc->InputFiles[0]->ExposureValue);
    }
}

TEST_F(Files2Page, RawChoiceGoesToTheDocument)
{
    doc->NeedReload = 0;
    ::SendMessageA(::GetDlgItem(pane.m_hWnd, 181), BM_CLICK, 0, 0);
    PumpPending();
    EXPECT_EQ(2, doc->RawMode);
    EXPECT_EQ(1, doc->NeedReload);
    doc->RawMode = 3;
    pane.OnPaneNotify(2, 1, 0);
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(pane.m_hWnd, 182));
    EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(pane.m_hWnd, 181));
}

TEST_F(Files2Page, SimulatorShowsTheMergeAndStopsForHdrInputs)
{
    for (double ev : {-1.0, 0.0, 1.0}) {
        CISImageEx thumb;
        FillThumb(thumb, 200, 150, RGB(0, 0, 0));
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                BYTE* p = thumb.GetPixels() + y * thumb.GetRowBytes() + x * 3;
                const int v = std::min(255, (int)(40 * std::pow(2.0, ev + 1)) + x / 2);
                p[0] = (BYTE)v;
                p[1] = (BYTE)(x < 100 ? v / 6 : v);
                p[2] = (BYTE)(x < 100 ? v / 6 : v);
            }
        doc->AddInputFile(&thumb, "C:\\a.jpg", ev, "");
    }
    pane.OnPaneNotify(2, 1, 0);
    ASSERT_TRUE(pane.Preview.Display().IsValid());
    DWORD reds = 0, blues = 0;
    for (int i = 200; i < 256; ++i) {
        reds += pane.Red[i];
        blues += pane.Blue[i];
    }
    EXPECT_GT(reds, blues);  // the reddish half lifts the red curve, not the blue one
    auto shot = CaptureClient(pane.m_hWnd);
    SaveScreenshot(parent.m_hWnd, "files2-pane");

    const DWORD before = pane.Red[255] + pane.Red[254];
    doc->AddInputFile(nullptr, "C:\\merged.hdr", 0.0, "HDR Radiance");
    doc->InputFiles[0]->ExposureValue = 3.0;
    pane.OnPaneNotify(2, 1, 0);
    EXPECT_EQ(before, pane.Red[255] + pane.Red[254]);  // nothing recomputed

    doc->ClearInputFiles();
    pane.OnPaneNotify(2, 1, 0);
    EXPECT_FALSE(pane.Preview.Display().IsValid());
    DWORD total = 0;
    for (DWORD n : pane.Red)
        total += n;
    EXPECT_EQ(0u, total);
}

}  // namespace
