// The Files page's document work: exposure guess, file names, adding files, the single-HDR
// question, browser picks, batch sets and the layout table.
#include "tests/frame/FilesPaneFixture.h"

#include "frame/FilesPaneModel.h"
#include "platform/userdata/CUserData.h"
#include "frame/PaneDefaultData.h"
#include "tests/support/TempPaths.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

using FilesPaneModel = FilesPaneFixture;

// Calls the functions behind the Files page directly on a document or on plain values, without
// building a pane window. The plain tests cover pure calculations: the exposure guess, file names
// and captions, and the layout. The fixture tests start from an empty document, add inputs with or
// without thumbnails, run one operation and then read the document's lists, sizes and flags.
// Questions to the user are answered from the scripted queue, and tests that need real image files
// write them to temporary paths and delete them at the end.
TEST(FilesPaneGuess, ReferenceAndValuesFollowTheBrightnessTable)
{
    // ev[i] is the exposure expected for brightness[i], so both vectors must have the same length
    // and order.
    struct Case {
        std::vector<int> brightness;
        int reference;
        std::vector<double> ev;
    };
    // The expected values fit (brightness - reference) / 32 cut to hundredths. For 200 against 100
    // that is 100 / 32 = 3.125, giving 3.12; for 78 against 128 it is -50 / 32 = -1.5625, giving
    // -1.56, where rounding down would give -1.57.
    const Case cases[] = {
        {{100, 200}, 100, {0.00, 3.12}},
        {{40, 120, 250}, 120, {-2.50, 0.00, 4.06}},
        {{200, 100}, 100, {3.12, 0.00}},               // order of the inputs does not matter
        {{100, 156}, 156, {-1.75, 0.00}},              // |100-128| = |156-128|: the upper wins
        {{78, 128}, 128, {-1.56, 0.00}},               // -50 levels truncate toward zero
    };
    for (const Case& c : cases) {
        const int reference = GuessReferenceBrightness(c.brightness);
        EXPECT_EQ(c.reference, reference);
        for (size_t i = 0; i < c.brightness.size(); ++i)
            EXPECT_NEAR(c.ev[i], GuessedExposureValue(c.brightness[i], reference), 1e-9)
                << "brightness " << c.brightness[i];
    }
}

TEST(FilesPaneGuess, FourteenInputsTakeTheLowerMiddleWithoutComparing)
{
    // Sorted, entries 6 and 7 are 100 and 130; 130 is nearer 128.
    const std::vector<int> fourteen = {240, 10, 20, 30, 40, 50, 60, 100, 130, 190, 200, 210, 220, 230};
    // The list starts with 240, so the function has to sort first. It then returns 100 although it
    // lies 28 from 128 and 130 only 2; with twelve inputs the same pair gives 130.
    EXPECT_EQ(100, GuessReferenceBrightness(fourteen));
    // Twelve inputs still compare entries 5 and 6.
    const std::vector<int> twelve = {10, 20, 30, 40, 50, 100, 130, 190, 200, 210, 220, 230};
    EXPECT_EQ(130, GuessReferenceBrightness(twelve));
    // Five inputs take the middle one.
    EXPECT_EQ(30, GuessReferenceBrightness({50, 10, 30, 250, 20}));
}

TEST_F(FilesPaneModel, GuessMeasuresThumbnailsAndKeepsSetValues)
{
    CISImageEx dark, bright, set;
    FillThumb(dark, 200, 150, RGB(100, 100, 100));
    FillThumb(bright, 200, 150, RGB(200, 200, 200));
    FillThumb(set, 200, 150, RGB(40, 40, 40));
    // An exposure of 0.0 counts as not set, so this input and the next are open to the guess,
    // while the third comes with -1.0.
    doc->AddInputFile(&dark, "C:\\a.jpg", 0.0, "");
    doc->AddInputFile(&bright, "C:\\b.jpg", 0.0, "");
    doc->AddInputFile(&set, "C:\\c.jpg", -1.0, "");
    GuessExposureValues(*doc);
    EXPECT_EQ(100, doc->InputFiles[0]->Brightness);
    EXPECT_EQ(200, doc->InputFiles[1]->Brightness);
    // Three inputs: the middle brightness (100) is the reference.
    EXPECT_NEAR(0.00, doc->InputFiles[0]->ExposureValue, 1e-9);
    EXPECT_NEAR(3.12, doc->InputFiles[1]->ExposureValue, 1e-9);
    // The formula would give (40 - 100) / 32, about -1.87, so an unchanged -1.0 shows that the
    // guess skips values other than zero.
    EXPECT_EQ(-1.0, doc->InputFiles[2]->ExposureValue);
}

// Loading guesses the exposure values again while two inputs sit at 0 EV; a guess that leaves
// every value as it was changes nothing in the project.
TEST_F(FilesPaneModel, OnlyAGuessThatChangesAValueMarksTheProject)
{
    CISImageEx grey, bright;
    FillThumb(grey, 200, 150, RGB(100, 100, 100));
    FillThumb(bright, 200, 150, RGB(200, 200, 200));
    // The brightnesses are 100, 100 and 200, so the reference is 100 and the guess for both grey
    // inputs is 0 again.
    doc->AddInputFile(&grey, "C:\\a.jpg", 0.0, "");
    doc->AddInputFile(&grey, "C:\\b.jpg", 0.0, "");
    doc->AddInputFile(&bright, "C:\\c.jpg", 2.0, "");
    // Cleared after the inputs are in place, so that only the guess can set the flag from here on.
    doc->SetModifiedFlag(FALSE);
    GuessExposureValues(*doc);
    EXPECT_EQ(0.0, doc->InputFiles[0]->ExposureValue);
    EXPECT_EQ(0.0, doc->InputFiles[1]->ExposureValue);
    EXPECT_FALSE(doc->IsModified());

    // Writing the field directly leaves the flag clear. Now the bright input is open to the guess
    // too, and (200 - 100) / 32 gives it 3.12, a real change.
    doc->InputFiles[2]->ExposureValue = 0.0;
    GuessExposureValues(*doc);
    EXPECT_NEAR(3.12, doc->InputFiles[2]->ExposureValue, 1e-9);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(FilesPaneModel, GuessWithoutPixelsKeepsTheFormerBrightness)
{
    // With a null image there are no pixels to measure, so the guess has to work from the
    // Brightness values assigned below: 128 becomes the reference and 78 gets -50 / 32, cut to
    // -1.56.
    doc->AddInputFile(nullptr, "C:\\a.jpg", 0.0, "");
    doc->AddInputFile(nullptr, "C:\\b.jpg", 0.0, "");
    doc->InputFiles[0]->Brightness = 78;
    doc->InputFiles[1]->Brightness = 128;
    GuessExposureValues(*doc);
    EXPECT_NEAR(-1.56, doc->InputFiles[0]->ExposureValue, 1e-9);
    EXPECT_NEAR(0.0, doc->InputFiles[1]->ExposureValue, 1e-9);
}

TEST(FilesPaneNames, DropRepairAndCaptions)
{
    // The extension is compared without regard to case. The refused list below shows that the
    // match is on exact extensions: .jpg passes but .jpeg does not, and neither does .hdr or a
    // name with no extension.
    EXPECT_TRUE(IsDroppableImageName("C:\\a.JPG"));
    EXPECT_TRUE(IsDroppableImageName("C:\\a.psd"));
    for (const char* refused : {"C:\\a.jpeg", "C:\\a.tiff", "C:\\a.cr2", "C:\\a.hdr", "x"})
        EXPECT_FALSE(IsDroppableImageName(refused)) << refused;
    // Each pair of backslashes in these literals is one character, so the input is a drive, two
    // separators and a name. Only a double separator straight after the drive is mended; one
    // further along the path stays.
    EXPECT_STREQ("D:\\x", RepairRootPath("D:\\\\x"));
    EXPECT_STREQ("D:\\\\", RepairRootPath("D:\\\\"));  // four characters: left alone
    EXPECT_STREQ("C:\\a\\\\b", RepairRootPath("C:\\a\\\\b"));
    // The title is the file name without its folder and with the first letter in upper case.
    EXPECT_STREQ("Img_1.jpg", InputFileTitle("C:\\shots\\img_1.jpg"));
    EXPECT_STREQ("-1.50 EV", InputItemCaption(-1.5, false));
    EXPECT_STREQ("2.00 EV *", InputItemCaption(2.0, true));
    InputFileEntry entry;
    entry.Path = "C:\\shots\\img_1.jpg";
    entry.Info = "Cam 1/125";
    EXPECT_STREQ("Cam 1/125\nImg_1.jpg", InputItemSubtitle(entry));
    EXPECT_STREQ("C:\\shots", ImportFolderOfPath("C:\\shots\\img_1.jpg"));
}

// A large JPEG may be decoded at a reduced scale for its thumbnail, so the size recorded in the
// document has to be checked apart from the thumbnail's. Here 4000 x 3000 shrinks by 20 to 200 x
// 150.
TEST_F(FilesPaneModel, AddingAJpegRecordsItsFullSizeAndAThumbnail)
{
    const std::string path = testsupport::ProcessTempPath("files-pane-big.jpg").string();
    {
        CISImageEx big;
        FillThumb(big, 4000, 3000, RGB(90, 120, 200));
        ASSERT_EQ(kImageOk, big.SaveFile(path.c_str(), kFileTypeJpeg));
    }
    CString hdrPath;
    AddImageFile(*doc, path.c_str(), hdrPath);
    ASSERT_EQ(1u, doc->InputFiles.size());
    // The reduced-scale decode must not become the working size.
    EXPECT_EQ(4000, doc->WorkWidth);
    EXPECT_EQ(3000, doc->WorkHeight);
    const CISImageEx& thumb = doc->InputFiles[0]->Thumbnail;
    EXPECT_EQ(200u, thumb.Width);
    EXPECT_EQ(150u, thumb.Height);
    // The path is filled in for HDR inputs only; for a JPEG it stays empty, which
    // ApplySingleHdrRule takes to mean that no HDR file was just added.
    EXPECT_TRUE(hdrPath.IsEmpty());
    std::remove(path.c_str());
}

TEST_F(FilesPaneModel, ImageFilesThatDoNotReadAreNotAddedAndAreNamed)
{
    // A text file and a JPEG cut after its first kilobyte, both named as images, and a missing
    // file.
    const std::string text = testsupport::ProcessTempPath("files-pane-notes.jpg").string();
    std::FILE* f = std::fopen(text.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("shopping list: bread, milk\n", f);
    std::fclose(f);
    const std::string cut = testsupport::ProcessTempPath("files-pane-cut.jpg").string();
    {
        CISImageEx big;
        FillThumb(big, 640, 480, RGB(90, 120, 200));
        ASSERT_EQ(kImageOk, big.SaveFile(cut.c_str(), kFileTypeJpeg));
        std::FILE* g = std::fopen(cut.c_str(), "r+b");
        ASSERT_NE(g, nullptr);
        std::fseek(g, 0, SEEK_END);
        const long size = std::ftell(g);
        std::fclose(g);
        // Makes sure that cutting the file to 1024 bytes removes at least half of it; a smaller
        // JPEG might survive the cut nearly whole.
        ASSERT_GT(size, 2048);
        std::filesystem::resize_file(cut, 1024);
    }
    std::vector<CString> notAdded;
    // The three failures differ: content that is no image, an image that breaks off, and a path
    // that cannot be opened. Each must return false and leave both the input list and hdrPath
    // alone.
    for (const std::string& path : {text, cut, std::string("C:\\\\missing\\gone.jpg")}) {
        SCOPED_TRACE(path);
        CString hdrPath;
        if (!AddImageFile(*doc, path.c_str(), hdrPath))
            notAdded.emplace_back(path.c_str());
        EXPECT_TRUE(hdrPath.IsEmpty());
    }
    EXPECT_TRUE(doc->InputFiles.empty());
    ASSERT_EQ(3u, notAdded.size());
    // The names are listed without their folders, in the order in which the files failed.
    EXPECT_STREQ("Files not added\nThese files could not be read as images:\n"
                 "files-pane-notes.jpg\nfiles-pane-cut.jpg\ngone.jpg",
                 NotAddedText(notAdded));
    // An empty list gives an empty text, so a caller can use the text itself to decide whether
    // there is anything to report.
    EXPECT_TRUE(NotAddedText({}).IsEmpty());
    // An HDR input without its preview picture still comes, with a black thumbnail.
    CString hdrPath;
    // Unlike the missing JPEG above, a missing HDR file counts as added: the call returns true and
    // hdrPath receives the path.
    EXPECT_TRUE(AddImageFile(*doc, "C:\\missing\\gone.hdr", hdrPath));
    ASSERT_EQ(1u, doc->InputFiles.size());
    const CISImageEx& thumb = doc->InputFiles[0]->Thumbnail;
    ASSERT_FALSE(thumb.IsEmpty());
    EXPECT_EQ(200u, thumb.Width);
    EXPECT_EQ(0, thumb.GetPixels()[0]);
    EXPECT_STREQ("HDR Radiance", doc->InputFiles[0]->Info);
    EXPECT_STREQ("C:\\missing\\gone.hdr", hdrPath);
    std::remove(text.c_str());
    std::remove(cut.c_str());
}

// The program folder's HDR file picture, made as the build makes it, for one test only: without
// it an HDR input without a preview gets the black thumbnail (above).
class ProgramFolderHdrPicture {
public:
    ProgramFolderHdrPicture()
    {
        const CString folder = CUserData::RemoveTrailingBackslash(
            CUserData("ZELIM6", 100).GetProgramFolderPath(""));
        CString error;
        // A constructor has no return value, so the result is kept in a member for the test to
        // assert before it relies on the picture.
        written = WriteHdrFilePicture(folder, error);
        path = CUserData("ZELIM6", 100).GetProgramFolderPath("hdrfile.jpg");
    }
    // Runs also when a failed ASSERT leaves the test early, so the picture cannot stay behind and
    // change what other tests see for HDR inputs without a preview.
    ~ProgramFolderHdrPicture() { std::remove(path); }
    bool written = false;
    CString path;
};

TEST_F(FilesPaneModel, HdrInputsShowTheirPreviewElseTheProgramFolderPicture)
{
    ProgramFolderHdrPicture programPicture;
    ASSERT_TRUE(programPicture.written);
    CISImageEx expected;
    // The expected pixels are read back from the JPEG instead of being computed, because its
    // compression loses detail; both sides of the later comparison then come from the same decoded
    // file.
    ASSERT_EQ(kImageOk, expected.LoadFile(programPicture.path, kFileTypeNone, 0));

    // The preview that saving an HDR file leaves beside it: its last letter made a "p".
    const std::string saved = testsupport::ProcessTempPath("files-pane-saved.hdr").string();
    // Turns "files-pane-saved.hdr" into "files-pane-saved.hdp". PNG keeps colours exact, so the
    // test can look for the precise green value later.
    const std::string preview = saved.substr(0, saved.size() - 1) + "p";
    {
        CISImageEx small;
        FillThumb(small, 64, 48, RGB(20, 200, 40));
        ASSERT_EQ(kImageOk, small.SaveFile(preview.c_str(), kFileTypePng));
    }
    struct Case {
        std::string path;
        bool ownPreview;
    };
    // None of these HDR files is written to disk; only the preview of the first exists. The
    // thumbnails must therefore come from the preview or from the program folder's picture.
    const Case cases[] = {{saved, true},
                          {testsupport::ProcessTempPath("files-pane-bare.hdr").string(), false},
                          {testsupport::ProcessTempPath("files-pane-bare.qvh").string(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        doc->ClearInputFiles();
        CString hdrPath;
        AddImageFile(*doc, c.path.c_str(), hdrPath);
        ASSERT_EQ(1u, doc->InputFiles.size());
        EXPECT_STREQ("HDR Radiance", doc->InputFiles[0]->Info);
        const CISImageEx& thumb = doc->InputFiles[0]->Thumbnail;
        if (c.ownPreview) {
            ASSERT_EQ(64u, thumb.Width);
            // Byte 1 is the green part of the first pixel, 200 in the preview's colour.
            EXPECT_EQ(200, thumb.GetPixels()[1]);
            continue;
        }
        ASSERT_EQ(expected.Width, thumb.Width);
        ASSERT_EQ(expected.Height, thumb.Height);
        // Compares whole rows, including any padding at their ends. The size checks before it must
        // stop the test on a mismatch, or the comparison could read past the smaller image.
        EXPECT_EQ(0, std::memcmp(expected.GetPixels(), thumb.GetPixels(),
                                 size_t(expected.GetRowBytes()) * expected.Height));
    }
    std::remove(preview.c_str());
}

TEST_F(FilesPaneModel, SingleHdrQuestionInBothOrders)
{
    // hdrPath is what AddImageFile would have reported for the added file: its path if it is an
    // HDR file, otherwise empty.
    struct Case {
        const char* name;
        std::vector<std::string> before;
        const char* added;
        const char* hdrPath;
        int answer;
        std::vector<std::string> after;
    };
    // Yes leaves the HDR file alone in the list, whichever came first. Any other answer depends on
    // the order: a JPEG added after an HDR file stays beside it, but an HDR file added after JPEGs
    // is taken out again, on No as on Cancel.
    const Case cases[] = {
        {"jpeg after hdr, yes", {"C:\\s.hdr"}, "C:\\a.jpg", "", IDYES, {"C:\\s.hdr"}},
        {"jpeg after hdr, no", {"C:\\s.hdr"}, "C:\\a.jpg", "", IDNO, {"C:\\s.hdr", "C:\\a.jpg"}},
        {"hdr after jpegs, yes", {"C:\\a.jpg", "C:\\b.jpg"}, "C:\\n.hdr", "C:\\n.hdr", IDYES, {"C:\\n.hdr"}},
        {"hdr after jpegs, no", {"C:\\a.jpg", "C:\\b.jpg"}, "C:\\n.hdr", "C:\\n.hdr", IDNO, {"C:\\a.jpg", "C:\\b.jpg"}},
        {"hdr after jpegs, cancel", {"C:\\a.jpg"}, "C:\\n.qvh", "C:\\n.qvh", IDCANCEL, {"C:\\a.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->ClearInputFiles();
        for (const std::string& p : c.before)
            doc->AddInputFile(nullptr, p.c_str(), p == "C:\\s.hdr" ? 0.0 : 1.0, "x");
        // The new file is already in the list when the rule runs, so declining means removing it,
        // not skipping an addition.
        doc->AddInputFile(nullptr, c.added, 0.0, "");
        // Both queues are reset for each case, so the count of one message below belongs to this
        // case only.
        answers.shown.clear();
        answers.answers = {c.answer};
        ApplySingleHdrRule(*doc, c.hdrPath);
        ASSERT_EQ(1u, answers.shown.size());
        EXPECT_EQ("HDR File loaded\nYou can use only a single HDR file as input.\nRemove all other files?",
                  answers.shown[0].text);
        EXPECT_EQ((UINT)MB_YESNOCANCEL, answers.shown[0].type);
        EXPECT_EQ(c.after, InputPaths());
    }
}

TEST_F(FilesPaneModel, SingleHdrRuleAsksOnlyWithTwoInputsAndAnHdr)
{
    doc->AddInputFile(nullptr, "C:\\s.hdr", 0.0, "");
    ApplySingleHdrRule(*doc, "C:\\s.hdr");
    doc->AddInputFile(nullptr, "C:\\a.jpg", 0.0, "");
    // Removing the HDR input leaves a single JPEG, and the next line makes it two. The second call
    // thus has enough inputs but no HDR file, while the first had an HDR file but only one input.
    doc->InputFiles.erase(doc->InputFiles.begin());
    doc->AddInputFile(nullptr, "C:\\b.jpg", 0.0, "");
    ApplySingleHdrRule(*doc, "");
    EXPECT_TRUE(answers.shown.empty());
}

TEST_F(FilesPaneModel, BrowserPicksKeepHandSetValuesOfKnownPaths)
{
    doc->AddInputFile(nullptr, "C:\\a.jpg", 1.5, "");
    doc->AddInputFile(nullptr, "C:\\B.jpg", -2.0, "");
    CISImageEx image;
    FillThumb(image, 20, 10, RGB(1, 2, 3));
    doc->AddBrowserPick(image, "C:\\a.jpg");
    doc->AddBrowserPick(image, "C:\\b.jpg");  // another case: not the same path
    // The picks replace the input list, so two entries remain, not four. An exposure is carried
    // over only where the path matches exactly: a.jpg keeps 1.5, while b.jpg does not match B.jpg
    // and starts at 0.
    ReloadInputsFromBrowserPicks(*doc);
    ASSERT_EQ(2u, doc->InputFiles.size());
    EXPECT_EQ(1.5, doc->InputFiles[0]->ExposureValue);
    EXPECT_EQ(0.0, doc->InputFiles[1]->ExposureValue);
    // The old entries had no picture, so a width of 20 shows that the thumbnail comes from the
    // pick.
    EXPECT_EQ(20u, doc->InputFiles[1]->Thumbnail.Width);
}

TEST_F(FilesPaneModel, RemovingTheOnlyInputClearsTheWorkingSize)
{
    doc->AddInputFile(nullptr, "C:\\a.jpg", 0.0, "");
    doc->WorkWidth = 4000;
    doc->WorkHeight = 3000;
    doc->NeedRealign = 0;
    // Index 1 is one past the only input. The call must return false and leave the working size as
    // it was.
    EXPECT_FALSE(RemoveInputAt(*doc, 1));
    EXPECT_EQ(4000, doc->WorkWidth);
    EXPECT_TRUE(RemoveInputAt(*doc, 0));
    EXPECT_TRUE(doc->InputFiles.empty());
    EXPECT_EQ(0, doc->WorkWidth);
    EXPECT_EQ(0, doc->WorkHeight);
    EXPECT_EQ(0, doc->NeedRealign);  // removing does not ask for a new alignment
    EXPECT_EQ(1, doc->NeedReload);
}

TEST_F(FilesPaneModel, ThreeInputsMakeOneSetWithAWidePicture)
{
    const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    const char* paths[] = {"C:\\shots\\first.jpg", "C:\\shots\\second.jpg", "C:\\shots\\third.jpg"};
    // The exposures become -1, 0 and 1. Only one input sits at zero, so making the set does not
    // start a guess.
    for (int i = 0; i < 3; ++i) {
        CISImageEx thumb;
        FillThumb(thumb, 200, 150, colors[i]);
        doc->AddInputFile(&thumb, paths[i], i - 1.0, "");
    }
    // Holds copies of the thumbnails because AddInputsAsOneSet empties the input list later, while
    // the canvas is checked here at full size before it is scaled down.
    BatchSet probe;
    for (const auto& e : doc->InputFiles) {
        auto copy = std::make_unique<InputFileEntry>();
        copy->Thumbnail.Copy(e->Thumbnail);
        probe.Entries.push_back(std::move(copy));
    }
    EXPECT_EQ(12, BatchPictureGap(150));
    CISImageEx canvas;
    MakeBatchCanvas(probe, canvas);
    // Each picture is followed by a gap, the last one too: 3 x (200 + 12) = 636. The pictures
    // start at 0, 212 and 424, so x = 205 and x = 635 fall into gaps.
    ASSERT_EQ(636u, canvas.Width);
    ASSERT_EQ(150u, canvas.Height);
    auto pixel = [&](int x) {
        // Reads from row 75, halfway down, at three bytes per pixel in the order red, green, blue.
        // Rows are stepped by GetRowBytes because they may be padded.
        const BYTE* p = canvas.GetPixels() + 75 * canvas.GetRowBytes() + x * 3;
        return RGB(p[0], p[1], p[2]);
    };
    EXPECT_EQ(colors[0], pixel(0));
    EXPECT_EQ(kBatchCanvasColor, pixel(205));
    EXPECT_EQ(colors[1], pixel(212));
    EXPECT_EQ(colors[2], pixel(424));
    EXPECT_EQ(kBatchCanvasColor, pixel(635));

    ASSERT_TRUE(AddInputsAsOneSet(*doc));
    ASSERT_EQ(1u, doc->BatchSets.size());
    const BatchSet& set = *doc->BatchSets[0];
    // The canvas is scaled to a height of 35, so its width is 636 x 35 / 150 = 148.4, cut to 148.
    EXPECT_EQ(148u, set.Thumbnail.Width);
    EXPECT_EQ(35u, set.Thumbnail.Height);
    EXPECT_STREQ("First.jpg", set.Name);
    EXPECT_STREQ("", BatchItemCaption(set));  // three files: no caption
    EXPECT_EQ(3u, set.Entries.size());
    EXPECT_TRUE(doc->InputFiles.empty());
}

TEST_F(FilesPaneModel, OneSetGuessesOnlyWhenTwoInputsSitAtZero)
{
    // With both inputs at 0 the guess runs, 128 is the reference and the first input gets (64 -
    // 128) / 32 = -2. With the second at 2.0 only one is at zero, so the first keeps its 0.
    for (const double second : {0.0, 2.0}) {
        doc->ClearInputFiles();
        doc->AddInputFile(nullptr, "C:\\a.jpg", 0.0, "");
        doc->AddInputFile(nullptr, "C:\\b.jpg", second, "");
        doc->InputFiles[0]->Brightness = 64;
        doc->InputFiles[1]->Brightness = 128;
        ASSERT_TRUE(AddInputsAsOneSet(*doc));
        // Sets from earlier rounds stay in the document, so the one just made is the last.
        const BatchSet& set = *doc->BatchSets.back();
        EXPECT_NEAR(second == 0.0 ? -2.0 : 0.0, set.Entries[0]->ExposureValue, 1e-9);
        EXPECT_EQ(second, set.Entries[1]->ExposureValue);
    }
    doc->ClearInputFiles();
    // With no inputs, both ways of making sets must report failure.
    EXPECT_FALSE(AddInputsAsOneSet(*doc));
    EXPECT_FALSE(AddInputsAsIndividualSets(*doc));
}

TEST_F(FilesPaneModel, IndividualSetsLoadBackAndRemove)
{
    for (const char* p : {"C:\\x\\one.jpg", "C:\\x\\two.jpg", "C:\\x\\three.jpg"}) {
        CISImageEx thumb;
        FillThumb(thumb, 200, 150, RGB(9, 9, 9));
        doc->AddInputFile(&thumb, p, 0.0, "info");
    }
    ASSERT_TRUE(AddInputsAsIndividualSets(*doc));
    ASSERT_EQ(3u, doc->BatchSets.size());
    // A set with one file is captioned with that file's title, unlike the three-file set above,
    // whose caption is empty.
    EXPECT_STREQ("Two.jpg", BatchItemCaption(*doc->BatchSets[1]));
    EXPECT_EQ(49u, doc->BatchSets[1]->Thumbnail.Width);  // 212 x 150 scaled to 35 high
    EXPECT_TRUE(doc->InputFiles.empty());

    doc->NeedRealign = 0;
    // Loading puts copies of the set's entries into the input list and asks for a new alignment,
    // which is why NeedRealign is cleared first.
    ASSERT_TRUE(LoadBatchSetAsInputs(*doc, 2));
    EXPECT_EQ(std::vector<std::string>{"C:\\x\\three.jpg"}, InputPaths());
    EXPECT_EQ(1, doc->NeedRealign);
    EXPECT_EQ(3u, doc->BatchSets.size());  // the set stays in the batch
    EXPECT_FALSE(LoadBatchSetAsInputs(*doc, 3));

    EXPECT_FALSE(RemoveBatchSetAt(*doc, 3));
    EXPECT_TRUE(RemoveBatchSetAt(*doc, 0));
    ASSERT_EQ(2u, doc->BatchSets.size());
    // Removing the first set moves the others down, so an index taken before a removal no longer
    // names the same set.
    EXPECT_STREQ("Two.jpg", doc->BatchSets[0]->Name);
}

TEST(FilesPaneLayout, ControlsFollowTheTable)
{
    auto at = [](int id, int left, int top, int right, int bottom) {
        FilesPaneItem item;
        item.id = id;
        item.rect = RECT{left, top, right, bottom};
        return item;
    };
    // The rectangles before layout. The expected table below must list the same controls in the
    // same order, since the loop pairs the two by index.
    const std::vector<FilesPaneItem> start = {
        at(kSlotInputList, 8, 90, 200, 280),   at(kSlotExposureCaption, 0, 290, 235, 308),
        at(kSlotExposureEdit, 8, 313, 56, 333), at(kSlotExposureSlider, 60, 312, 240, 336),
        at(kSlotBatchCaption, 0, 340, 235, 358), at(kSlotAddSet, 8, 364, 240, 387),
        at(kSlotBatchList, 8, 391, 240, 430),  at(kSlotRunBatch, 128, 435, 240, 458),
        at(kSlotRemoveSet, 8, 435, 120, 458),  at(kSlotToggleBatch, 8, 455, 240, 475),
    };
    struct Expect {
        int id;
        RECT hidden;
        bool shownWhenHidden;
        RECT open;
    };
    // Client 300 x 500, minimum 600: B = 600, M = 300, R = 295.
    const Expect table[] = {
        {kSlotInputList, {8, 90, 295, 488}, true, {8, 90, 295, 260}},
        {kSlotExposureCaption, {0, 490, 295, 508}, true, {0, 262, 295, 280}},
        {kSlotExposureEdit, {8, 520, 56, 540}, true, {8, 292, 56, 312}},
        {kSlotExposureSlider, {60, 520, 295, 544}, true, {60, 292, 295, 316}},
        {kSlotBatchCaption, {0, 550, 295, 568}, true, {0, 322, 295, 340}},
        {kSlotAddSet, {8, 364, 240, 387}, false, {8, 337, 295, 360}},
        {kSlotBatchList, {8, 391, 240, 430}, false, {8, 362, 295, 533}},
        {kSlotRunBatch, {128, 435, 240, 458}, false, {128, 535, 295, 558}},
        {kSlotRemoveSet, {8, 435, 120, 458}, false, {8, 535, 120, 558}},
        {kSlotToggleBatch, {8, 565, 295, 585}, true, {8, 565, 295, 585}},
    };
    const auto hidden = LayoutFilesPane(start, 300, 500, 600, false);
    // Starts from the same untouched rectangles as the hidden layout, so neither result depends on
    // the other.
    const auto open = LayoutFilesPane(start, 300, 500, 600, true);
    ASSERT_EQ(start.size(), hidden.size());
    for (size_t i = 0; i < start.size(); ++i) {
        const Expect& e = table[i];
        SCOPED_TRACE(e.id);
        auto same = [](const RECT& a, const RECT& b) {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        };
        EXPECT_TRUE(same(e.hidden, hidden[i].rect)) << hidden[i].rect.left << "," << hidden[i].rect.top
                                                    << "," << hidden[i].rect.right << "," << hidden[i].rect.bottom;
        EXPECT_EQ(e.shownWhenHidden, hidden[i].shown);
        EXPECT_TRUE(same(e.open, open[i].rect)) << open[i].rect.left << "," << open[i].rect.top << ","
                                                << open[i].rect.right << "," << open[i].rect.bottom;
        EXPECT_TRUE(open[i].shown);
    }
    // A taller client than the minimum lays out against the client.
    EXPECT_EQ(900 - 112, LayoutFilesPane(start, 300, 900, 600, false)[0].rect.bottom);
}

}  // namespace
