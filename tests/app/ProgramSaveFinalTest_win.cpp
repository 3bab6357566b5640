// The real program's Save Tone-Mapped Image, by the mouse: a click on the kind already chosen
// leaves both JPEG boxes ticked, so the saved JPEG carries the camera's exposure and full colour;
// a name typed with another kind's extension is not given a file of the chosen kind, and one
// typed with another spelling of the kind's own extension is kept.
#include "tests/app/ProgramTest_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kJpegWithExif = 178;
constexpr int kOtherTypes = 179;
constexpr int kLayeredPsd = 181;
constexpr int kCopyExifTags = 143;
constexpr int kEnhancedSampling = 144;
constexpr UINT kSaveToneMapped = 32928;

// A click of the real mouse on the round mark of a radio, at its left end. A clicked radio shows
// as checked a moment before the dialog clears the others (the button looks at the front in
// between, which answers the test's sent questions), and an OK posted then would be taken before
// any click still queued behind it: the tests wait for OnlyKind first.
void ClickRadio(HWND dialog, int id)
{
    RECT rc;
    ::GetWindowRect(::GetDlgItem(dialog, id), &rc);
    SendLeftClick({rc.left + 6, (rc.top + rc.bottom) / 2});
}

constexpr const char* kPsdHead = "8BPS";

class ProgramSaveFinal : public ProgramTest {
protected:
    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "reads the export with the host's tools";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("savefinal"));
        std::string out;
        int status = -1;
        if (!RunNative(folder, "command -v exiftool && command -v identify", out, status) ||
            status != 0)
            GTEST_SKIP() << "exiftool and identify read the export";
        // Two exposures of a camera, a stop apart.
        for (int i = 0; i < 2; ++i) {
            const std::string name = "shot" + std::to_string(i) + ".jpg";
            inputs.push_back(WriteJpeg(name.c_str(), 160, 120, i ? RGB(200, 170, 150) : RGB(90, 70, 60)));
            ASSERT_TRUE(RunNative(folder,
                                  "exiftool -q -overwrite_original -Make=Testbench -Model=Bracket "
                                  "-ExposureTime=1/" + std::to_string(i ? 60 : 125) +
                                      " -FNumber=8 -ExposureCompensation=" + (i ? "1" : "0") + " " +
                                      UnixPath(inputs.back()),
                                  out, status));
            ASSERT_EQ(status, 0) << out;
        }
        ASSERT_NO_FATAL_FAILURE(Start(true));
        ASSERT_NO_FATAL_FAILURE(DropInputs(inputs));
    }
    void TearDown() override
    {
        if (program && main)
            program->CloseUnsaved(main);
        ProgramTest::TearDown();
    }

    // Save Tone-Mapped Image from the menu; its options dialog, in front.
    HWND OpenOptions()
    {
        ::PostMessageA(main, WM_COMMAND, kSaveToneMapped, 0);
        HWND options = program->WaitFor(Dialog("Save Final Image", {kJpegWithExif, {}, {}}),
                                        kStepTimeoutMs);
        EXPECT_NE(options, nullptr) << "shown:" << program->Shown();
        if (options) {
            EXPECT_TRUE(Foreground(options));
        }
        return options;
    }
    // Save, the file dialog answered with the typed name, and the file that should come of it
    // waited for, whole.
    void SaveAs(HWND options, const std::string& typed, const std::string& written,
                const std::string& head, const std::string& end = {})
    {
        ::PostMessageA(::GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitUntilGone(options, kStepTimeoutMs));
        HWND dialog = program->WaitFor(FileDialogWindow("Save Final Image"), kStepTimeoutMs);
        ASSERT_NE(dialog, nullptr) << "shown:" << program->Shown();
        ASSERT_TRUE(AnswerFileDialog(dialog, typed, kStepTimeoutMs));
        ASSERT_TRUE(WaitForSaved(written, head, end))
            << "no whole file at " << written << "; shown:" << program->Shown();
        WaitIdle();
    }
    std::string Host(const std::string& command)
    {
        std::string out;
        int status = -1;
        EXPECT_TRUE(RunNative(folder, command, out, status));
        EXPECT_EQ(status, 0) << out;
        return out;
    }

    std::vector<std::string> inputs;
};

}  // namespace

TEST_F(ProgramSaveFinal, AClickOnTheChosenJpegKindKeepsTheExposureAndFullColour)
{
    HWND options = OpenOptions();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(Checked(options, kJpegWithExif));
    ASSERT_TRUE(Checked(options, kCopyExifTags));
    ASSERT_TRUE(Checked(options, kEnhancedSampling));
    // The chosen kind clicked, then another and back: the input queue takes them in order, so
    // once the last shows, the first was handled.
    ClickRadio(options, kJpegWithExif);
    ClickRadio(options, kLayeredPsd);
    ASSERT_TRUE(Poll([&] { return OnlyKind(options, kLayeredPsd); }));
    EXPECT_TRUE(Checked(options, kCopyExifTags));
    EXPECT_TRUE(Checked(options, kEnhancedSampling));
    ClickRadio(options, kJpegWithExif);
    ASSERT_TRUE(Poll([&] { return OnlyKind(options, kJpegWithExif); }));
    EXPECT_TRUE(Checked(options, kCopyExifTags));
    EXPECT_TRUE(Checked(options, kEnhancedSampling));

    const std::string saved = PathIn("result.jpg");
    ASSERT_NO_FATAL_FAILURE(SaveAs(options, saved, saved, kJpegHead, kJpegEnd));
    const std::string tags =
        Host("exiftool -s -s -s -ExposureTime -FNumber " + UnixPath(saved));
    EXPECT_NE(tags.find("1/"), std::string::npos) << "no exposure time: " << tags;
    EXPECT_NE(tags.find("8.0"), std::string::npos) << "no f-number: " << tags;
    // Enhanced sampling: every channel at full resolution.
    EXPECT_EQ(Host("identify -format '%[jpeg:sampling-factor]' " + UnixPath(saved)), "1x1,1x1,1x1");
}

TEST_F(ProgramSaveFinal, ANameOfAnotherKindGetsTheChosenKindsExtension)
{
    HWND options = OpenOptions();
    ASSERT_NE(options, nullptr);
    ClickRadio(options, kLayeredPsd);
    ASSERT_TRUE(Poll([&] { return OnlyKind(options, kLayeredPsd); }));
    ASSERT_NO_FATAL_FAILURE(SaveAs(options, PathIn("name.jpg"), PathIn("name.jpg.psd"), kPsdHead));
    EXPECT_FALSE(std::filesystem::exists(PathIn("name.jpg"))) << "a PSD under a .jpg name";

    // The kind is kept for the next save, and a name of its own kind is taken as typed.
    options = OpenOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(Checked(options, kLayeredPsd));
    ASSERT_NO_FATAL_FAILURE(SaveAs(options, PathIn("layers.psd"), PathIn("layers.psd"), kPsdHead));

    // Another spelling of the kind's extension is one of its names too, through the system's
    // dialog as well.
    options = OpenOptions();
    ASSERT_NE(options, nullptr);
    ClickRadio(options, kJpegWithExif);
    ASSERT_TRUE(Poll([&] { return OnlyKind(options, kJpegWithExif); }));
    ASSERT_NO_FATAL_FAILURE(
        SaveAs(options, PathIn("photo.jpeg"), PathIn("photo.jpeg"), kJpegHead, kJpegEnd));
    EXPECT_FALSE(std::filesystem::exists(PathIn("photo.jpeg.jpg")));
}

// The first click into a fresh dialog, once it is in front, acts: on a radio and on
// a check box, each the first click of its own opening.
TEST_F(ProgramSaveFinal, TheFirstClickIntoTheDrawnDialogActs)
{
    const struct {
        const char* what;
        int id;
        bool checkedAfter;
    } cases[] = {{"Other file types", kOtherTypes, true},
                 {"Copy EXIF tags", kCopyExifTags, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND options = OpenOptions();
        ASSERT_NE(options, nullptr);
        ASSERT_EQ(Checked(options, c.id), !c.checkedAfter);
        ClickRadio(options, c.id);
        EXPECT_TRUE(Poll([&] { return Checked(options, c.id) == c.checkedAfter; }))
            << "the first click did nothing";
        ::PostMessageA(::GetDlgItem(options, IDCANCEL), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitUntilGone(options, kStepTimeoutMs));
        WaitIdle();
    }
}
