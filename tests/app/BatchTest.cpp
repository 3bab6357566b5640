// The batch over scripted options and progress: sets of small JPEGs run through the whole
// pipeline into a temporary folder; and the automatic alignment of one set.
#include "tests/app/OutputFixture.h"

#include "tests/app/ExportTestSupport.h"
#include "image/SourceImage.h"
#include "platform/base/IProgressSink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;

constexpr int kSetWidth = 160;
constexpr int kSetHeight = 120;

// A progress dialog whose Cancel is found pressed at the given check (0: never).
class CancellingProgress : public IProgressSink {
public:
    CancellingProgress(int cancelAt, std::vector<std::string>* log) : m_cancelAt(cancelAt), m_log(log) {}
    void SetRange(int, int) override {}
    int SetPos(int) override { return 0; }
    void SetStatus(const char* text) override { m_log->push_back(std::string("status ") + text); }
    void SetFileName(const char* text) override { m_log->push_back(std::string("label ") + text); }
    BOOL CheckCancelButton() override { return ++m_checks == m_cancelAt; }

private:
    int m_cancelAt;
    int m_checks = 0;
    std::vector<std::string>* m_log;
};

// Opens the dialogs; Cancel is pressed on one of them: the given opening of the dialog with the
// given caption, found at its given check.
class BatchDialogs : public IProgressDialogFactory {
public:
    std::unique_ptr<IProgressSink> Open(const char* caption, HWND) override
    {
        log.push_back(std::string("open ") + caption);
        const bool pressedHere = caption == cancelCaption && ++m_openings[caption] == cancelOpening;
        return std::make_unique<CancellingProgress>(pressedHere ? cancelAt : 0, &log);
    }
    std::string cancelCaption = "Batch Process";
    int cancelOpening = 1;
    int cancelAt = 0;  // 0: never
    std::vector<std::string> log;

private:
    std::map<std::string, int> m_openings;
};

class BatchRun : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        Services().progressDialogs = &batchDialogs;
        doc = MakeDoc();
        // The checks the cases count are the batch's own, never a look's during a tone map.
        doc->BoxLookInterval = std::chrono::hours(1);
        view.client = {900, 700};
        out = folder.Path("out");
        fs::create_directory(out);
        dialogs.editBatch = [this](BatchOptions& o) { o.OutputFolder = out.c_str(); };
    }
    void TearDown() override
    {
        doc.reset();
        OutputFixture::TearDown();
    }
    // A set of exposures of one scene, written as JPEG files named <name><ev index>.jpg.
    BatchSet* AddSet(const std::string& name, std::vector<int> evs)
    {
        BatchSet* set = doc->AddBatchSet();
        for (size_t i = 0; i < evs.size(); ++i) {
            const std::string path = folder.Path(name + std::to_string(i) + ".jpg");
            EXPECT_TRUE(WriteTestImage(path, kSetWidth, kSetHeight,
                                       SceneRgb(kSetWidth, kSetHeight, std::pow(2.0, evs[i])),
                                       kFileTypeJpeg));
            doc->AddFileToBatchSet(set, nullptr, path.c_str(), evs[i], "");
        }
        return set;
    }
    std::vector<std::string> Outputs() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool Logged(const std::string& line) const
    {
        return std::find(batchDialogs.log.begin(), batchDialogs.log.end(), line) !=
               batchDialogs.log.end();
    }

    BatchDialogs batchDialogs;
    std::unique_ptr<CZELIMDoc> doc;
    ExportFolder folder;
    std::string out;
};

}  // namespace

TEST_F(BatchRun, WithoutSetsOnlyThePreviewsGo)
{
    MakeBitmap(doc->DisplayPreviewLive, 20, 20, 1);
    MakeBitmap(doc->BatchPreview, 20, 20, 2);
    doc->RunBatch();
    EXPECT_FALSE(doc->DisplayPreviewLive.IsValid());
    EXPECT_FALSE(doc->BatchPreview.IsValid());
    EXPECT_EQ(dialogs.batchDialogs, 0);
    EXPECT_TRUE(frame.helpPages.empty());
    EXPECT_TRUE(questions.texts.empty());
}

TEST_F(BatchRun, CancelledOptionsLeaveTheProjectAlone)
{
    AddSet("c", {0});
    doc->AddInputFile(nullptr, "kept.jpg", 0.0, "");
    profile.strings["Batch\\Path"] = "D:\\batch";
    profile.strings["Batch\\Suffix"] = "_s";
    dialogs.batchAnswer = IDCANCEL;
    doc->RunBatch();
    EXPECT_EQ(frame.helpPages, (std::vector<std::string>{"batchrun.htm", "files.htm"}));
    EXPECT_EQ(view.hostedCloses, 1);
    ASSERT_EQ(doc->InputFiles.size(), 1u);
    EXPECT_STREQ(doc->InputFiles[0]->Path, "kept.jpg");
    EXPECT_EQ(doc->BatchRunning, 0);
    EXPECT_TRUE(batchDialogs.log.empty());
    // The dialog started from the registry, the check boxes at their fixed starting values.
    EXPECT_STREQ(dialogs.seenBatch.OutputFolder, "D:\\batch");
    EXPECT_STREQ(dialogs.seenBatch.FileNameSuffix, "_s");
    EXPECT_STREQ(dialogs.seenBatch.ExifDescription, "HDR Tone-Mapped with ZELIM6");
    EXPECT_STREQ(dialogs.seenBatch.ExifCopyright, "Me Copyright 2015");
    EXPECT_EQ(dialogs.seenBatch.AutoAlign, 1);
    EXPECT_EQ(dialogs.seenBatch.CopyExif, 1);
    EXPECT_EQ(dialogs.seenBatch.OverwriteExisting, 0);
    EXPECT_EQ(dialogs.seenBatch.OutputFormat, 0);
    EXPECT_EQ(dialogs.seenBatch.LargeMisalignment, 0);
}

TEST_F(BatchRun, SetsOfThreeAndOneBecomeFilesAndTiles)
{
    AddSet("three", {-2, 0, 2});
    AddSet("one", {0});
    dialogs.editBatch = [this](BatchOptions& o) {
        o.OutputFolder = out.c_str();
        o.ExifDescription = "Batch description";
        o.ExifCopyright = "Batch copyright";
    };
    doc->RunBatch();
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"one0_zelim.jpg", "three1_zelim.jpg"}));
    EXPECT_EQ(questions.texts, std::vector<std::string>{"Finished\nBatch Processing Finished."});
    EXPECT_EQ(doc->BatchRunning, 0);
    EXPECT_GT(view.updates, 0);
    EXPECT_EQ(doc->Step, kStepFiles);
    // The sheet: (900 - 20) x 275, the second tile beside the first.
    ASSERT_TRUE(doc->BatchPreview.IsValid());
    EXPECT_EQ(doc->BatchPreview.GetWidth(), 880);
    EXPECT_EQ(doc->BatchPreview.GetHeight(), 275);
    // The last set had one image: not aligned, its "Final" preview in the box.
    EXPECT_EQ(doc->NeedRealign, 1);
    EXPECT_LE(doc->DisplayPreview.GetWidth(), 880);
    EXPECT_LE(doc->DisplayPreview.GetHeight(), 400);
    EXPECT_TRUE(Logged("status Auto-aligning"));
    EXPECT_TRUE(Logged("label Auto-Align:"));
    EXPECT_TRUE(Logged("status Saving Full Image"));
    if (HaveTool("exiftool")) {
        const std::string file = out + "/three1_zelim.jpg";
        EXPECT_EQ(RunTool("exiftool -s -s -s -ImageDescription -Copyright " + Quoted(file)),
                  "Batch description\nBatch copyright\n");
        if (HaveTool("identify")) {
            EXPECT_NE(RunTool("exiftool -b -ThumbnailImage " + Quoted(file) + " | identify -")
                          .find(" 160x120 "),
                      std::string::npos);
        }
    }

    // The next run does not replace them.
    questions.texts.clear();
    doc->RunBatch();
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"one0_zelim.jpg", "one0_zelim_1.jpg",
                                                   "three1_zelim.jpg", "three1_zelim_1.jpg"}));
}

TEST_F(BatchRun, OverwriteExistingReplacesOlderFilesNeverASetOfTheSameRun)
{
    // Two sets of the same picture: one output name.
    AddSet("same", {0});
    AddSet("same", {0});
    const std::string older = out + "/same0_zelim.jpg";
    std::ofstream(older) << "from an earlier run";
    dialogs.editBatch = [this](BatchOptions& o) {
        o.OutputFolder = out.c_str();
        o.OverwriteExisting = 1;
    };
    const std::vector<std::string> both{"same0_zelim.jpg", "same0_zelim_1.jpg"};
    doc->RunBatch();
    EXPECT_EQ(Outputs(), both);
    EXPECT_GT(fs::file_size(older), 1000u) << "the older file was not replaced";
    EXPECT_EQ(questions.texts, std::vector<std::string>{"Finished\nBatch Processing Finished."});
    // The next run replaces both, and adds none.
    doc->RunBatch();
    EXPECT_EQ(Outputs(), both);
}

// Cancel between two sets keeps what was written; Cancel during a set's write stops it with no
// file left, and the batch.
TEST_F(BatchRun, CancelMidRunKeepsWhatWasWritten)
{
    AddSet("first", {0});
    AddSet("second", {-1, 1});
    const struct {
        const char* name;
        int check;
        std::vector<std::string> written;
        size_t loaded;
    } cases[] = {
        // Six checks a set, the last while its file is written.
        {"at the second set's first check", 7, {"first0_zelim.jpg"}, 2},
        {"while the first set's file is written", 6, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(out);
        fs::create_directory(out);
        questions.texts.clear();
        BatchDialogs cancelling;
        cancelling.cancelAt = c.check;
        Services().progressDialogs = &cancelling;
        doc->RunBatch();
        Services().progressDialogs = &batchDialogs;
        EXPECT_EQ(Outputs(), c.written);
        EXPECT_EQ(questions.texts, std::vector<std::string>{"Cancelled\nBatch Has Been Cancelled"});
        EXPECT_EQ(doc->BatchRunning, 0);
        EXPECT_GT(view.updates, 0);
        // The set being processed stays loaded as far as it got.
        EXPECT_EQ(doc->InputFiles.size(), c.loaded);
    }
}

// The boxes of a batch, one of which finds its Cancel pressed: the box of the given caption, at
// its given check counted from the moment the batch's box said the given status.
class CancelInAStretch : public IProgressDialogFactory {
public:
    CancelInAStretch(std::string caption, std::string status, int at)
        : m_caption(std::move(caption)), m_status(std::move(status)), m_at(at)
    {
    }
    std::unique_ptr<IProgressSink> Open(const char* caption, HWND) override
    {
        log.push_back(std::string("open ") + caption);
        return std::make_unique<Box>(*this, caption);
    }
    std::vector<std::string> log;

private:
    class Box : public IProgressSink {
    public:
        Box(CancelInAStretch& boxes, std::string caption)
            : m_boxes(boxes), m_caption(std::move(caption))
        {
        }
        void SetRange(int, int) override {}
        int SetPos(int) override { return 0; }
        void SetStatus(const char* text) override
        {
            m_boxes.log.push_back(std::string("status ") + text);
            if (m_caption == "Batch Process" && text == m_boxes.m_status)
                m_boxes.m_counting = true;
        }
        void SetFileName(const char* text) override
        {
            m_boxes.log.push_back(std::string("label ") + text);
        }
        BOOL CheckCancelButton() override
        {
            return m_boxes.m_counting && m_caption == m_boxes.m_caption &&
                   ++m_boxes.m_checks == m_boxes.m_at;
        }

    private:
        CancelInAStretch& m_boxes;
        std::string m_caption;
    };

    std::string m_caption;
    std::string m_status;
    int m_at;
    bool m_counting = false;
    int m_checks = 0;
};

// The batch's box is looked at while a set is tone-mapped at full size: its Cancel there stops
// the tone map and the batch, with no step after it and no file for the set.
TEST_F(BatchRun, CancelDuringTheToneMapStopsItThere)
{
    AddSet("first", {-1, 1});
    doc->BoxLookInterval = std::chrono::milliseconds(0);
    // Every check after the batch says it tone-maps is a look of the tone map.
    for (const int at : {1, 2, 10}) {
        SCOPED_TRACE(testing::Message() << "Cancel at check " << at);
        fs::remove_all(out);
        fs::create_directory(out);
        questions.texts.clear();
        CancelInAStretch boxes("Batch Process", "Tone-Mapping Full Image", at);
        Services().progressDialogs = &boxes;
        doc->RunBatch();
        Services().progressDialogs = &batchDialogs;
        EXPECT_TRUE(Outputs().empty());
        EXPECT_EQ(questions.texts, std::vector<std::string>{"Cancelled\nBatch Has Been Cancelled"});
        EXPECT_EQ(doc->BatchRunning, 0);
        ASSERT_FALSE(boxes.log.empty());
        EXPECT_EQ(boxes.log.back(), "status Cancelling...");
        EXPECT_EQ(std::count(boxes.log.begin(), boxes.log.end(),
                             "status Applying Effects to Full Image"), 0);
        EXPECT_FALSE(doc->ToneMapper.ToneMappedResult.IsValid());
    }
}

// Every long step of a set looks at the boxes between the bands of rows it works in, not only
// between the steps: a Cancel read at such a look, on the batch's box or on the step's own, stops
// the step where it is. The set goes no further, no file is written, and the box whose Cancel was
// pressed says "Cancelling...", the batch's box too.
TEST_F(BatchRun, ACancelReadAtALookStopsTheStepThatRuns)
{
    const auto unaligned = [](CZELIMDoc& d) {
        int aligned = 0;
        for (INT_PTR i = 0; i < d.SourceImages.GetSize(); ++i)
            aligned += static_cast<SourceImage*>(d.SourceImages.GetAt(i))->AlignedRgb8 != nullptr;
        return aligned < 2;
    };
    const auto noHDR = [](CZELIMDoc& d) { return !d.HDRImage.HasData(); };
    const auto loadedPart = [](CZELIMDoc& d) { return d.SourceImages.GetSize() < 3; };
    struct Case {
        const char* caption;  // the box whose Cancel is pressed
        const char* status;   // counted from the batch's status
        int at;
        // What the step left undone; null for the render, which names each layer it begins.
        std::function<bool(CZELIMDoc&)> stoppedMidway;
        const char* never;    // the batch's status of the step after
    } cases[] = {
        {"Batch Process", "Loading Full Files", 1, loadedPart, "Auto-aligning"},
        {"Batch Process", "Auto-aligning", 1, unaligned, "Merging HDR"},
        {"Batch Process", "Merging HDR", 1, noHDR, "Tone-Mapping Full Image"},
        // The first check after the status is the batch's own, before the render.
        {"Batch Process", "Applying Effects to Full Image", 2, nullptr, "Saving Full Image"},
        {"Processing Full Image", "Applying Effects to Full Image", 1, nullptr,
         "Saving Full Image"},
    };
    AddSet("three", {-2, 0, 2});
    doc->BoxLookInterval = std::chrono::milliseconds(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " after " + c.status + ", check " +
                     std::to_string(c.at));
        fs::remove_all(out);
        fs::create_directory(out);
        questions.texts.clear();
        doc->HDRImage.Free();
        CancelInAStretch boxes(c.caption, c.status, c.at);
        Services().progressDialogs = &boxes;
        doc->RunBatch();
        Services().progressDialogs = &batchDialogs;
        EXPECT_TRUE(Outputs().empty());
        EXPECT_EQ(questions.texts, std::vector<std::string>{"Cancelled\nBatch Has Been Cancelled"});
        EXPECT_EQ(doc->BatchRunning, 0);
        EXPECT_EQ(std::count(boxes.log.begin(), boxes.log.end(), std::string("status ") + c.never),
                  0);
        if (c.stoppedMidway) {
            EXPECT_TRUE(c.stoppedMidway(*doc)) << "the step ran to its end";
        } else {
            // The render says "Layer:", then names each layer as it begins it: none was begun.
            const auto layer = std::find(boxes.log.begin(), boxes.log.end(), "label Layer:");
            ASSERT_NE(layer, boxes.log.end()) << "the render was never begun";
            for (auto line = layer + 1; line != boxes.log.end(); ++line)
                EXPECT_EQ(*line, "status Cancelling...") << "the render went on";
        }
        ASSERT_FALSE(boxes.log.empty());
        EXPECT_EQ(boxes.log.back(), "status Cancelling...");
        EXPECT_GE(std::count(boxes.log.begin(), boxes.log.end(), "status Cancelling..."),
                  std::string(c.caption) == "Batch Process" ? 1 : 2);
    }
}

// A step's box during a batch stands for the batch: its Cancel (found at its own checks, at
// a position update, or still waiting when the box closes) cancels the batch at its next check,
// and what was written stays. Outside the batch the dialogs are the program's again.
TEST_F(BatchRun, CancelOnAStepsBoxCancelsTheBatch)
{
    struct Case {
        const char* caption;
        int opening, check;
        std::vector<std::string> written;
    } cases[] = {
        // One file loads: its box is looked at as it opens, as its position moves, as it closes.
        {"Loading files", 1, 1, {}},
        {"Loading files", 1, 2, {}},
        {"Loading files", 2, 1, {"first0_zelim.jpg"}},
        {"Creating HDR Image", 2, 1, {"first0_zelim.jpg"}},
        {"Processing Full Image", 1, 1, {}},
    };
    AddSet("first", {0});
    AddSet("second", {-1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " #" + std::to_string(c.opening) + " check " +
                     std::to_string(c.check));
        fs::remove_all(out);
        fs::create_directory(out);
        BatchDialogs stepCancel;
        stepCancel.cancelCaption = c.caption;
        stepCancel.cancelOpening = c.opening;
        stepCancel.cancelAt = c.check;
        Services().progressDialogs = &stepCancel;
        questions.texts.clear();
        doc->RunBatch();
        EXPECT_EQ(Outputs(), c.written);
        EXPECT_EQ(questions.texts, std::vector<std::string>{"Cancelled\nBatch Has Been Cancelled"});
        EXPECT_EQ(doc->BatchRunning, 0);
        EXPECT_EQ(Services().progressDialogs, &stepCancel);
        Services().progressDialogs = &batchDialogs;
    }
}

TEST_F(BatchRun, SetsThatCannotBeDoneAreNamedAtTheEnd)
{
    BatchSet* missing = doc->AddBatchSet();
    doc->AddFileToBatchSet(missing, nullptr, folder.Path("absent.jpg").c_str(), 0.0, "");
    AddSet("good", {0});
    doc->RunBatch();
    EXPECT_EQ(Outputs(), std::vector<std::string>{"good0_zelim.jpg"});
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(questions.texts[0].rfind("Finished\nBatch Processing Finished.", 0), 0u);
    EXPECT_NE(questions.texts[0].find("\nSet 1 (absent.jpg)"), std::string::npos)
        << questions.texts[0];
    EXPECT_EQ(questions.texts[0].find("Set 2"), std::string::npos);

    // An output folder that cannot take files: every set is named, none stops the run on a box.
    questions.texts.clear();
    dialogs.editBatch = [this](BatchOptions& o) {
        o.OutputFolder = folder.Path("no-such-folder").c_str();
    };
    doc->RunBatch();
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_NE(questions.texts[0].find("Set 2 (good0.jpg)"), std::string::npos);
}

TEST_F(BatchRun, LowOrNarrowViewsSkipPreviewsNeverSets)
{
    struct Case {
        SIZE client;
        int sheetWidth;
    } cases[] = {{{900, 250}, 880}, {{100, 700}, 125}, {{10, 10}, 125}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client.cx);
        view.client = c.client;
        doc->ClearBatchSets();
        AddSet("v" + std::to_string(run++), {-1, 1});
        questions.texts.clear();
        doc->RunBatch();
        EXPECT_EQ(questions.texts, std::vector<std::string>{"Finished\nBatch Processing Finished."});
        ASSERT_TRUE(doc->BatchPreview.IsValid());
        EXPECT_EQ(doc->BatchPreview.GetWidth(), c.sheetWidth);
    }
    EXPECT_EQ(Outputs().size(), 3u);
}

TEST_F(BatchRun, AutoAlignUntickedLeavesSetsUnaligned)
{
    AddSet("plain", {-1, 1});
    dialogs.editBatch = [this](BatchOptions& o) {
        o.OutputFolder = out.c_str();
        o.AutoAlign = 0;
        o.OutputFormat = kBatchFormatPng;
    };
    doc->RunBatch();
    EXPECT_FALSE(Logged("status Auto-aligning"));
    EXPECT_EQ(doc->NeedRealign, 1);
    EXPECT_EQ(Outputs(), std::vector<std::string>{"plain0_zelim.png"});
}

TEST_F(BatchRun, StartChecksAndWritesTheOptions)
{
    BatchOptions options;
    options.FileNameSuffix = "_x";
    options.ExifDescription = "d";
    options.ExifCopyright = "c";
    EXPECT_FALSE(AcceptBatchOptions(options));
    EXPECT_EQ(questions.texts, std::vector<std::string>{"Error\nCan't create EMPTY output folder"});
    EXPECT_TRUE(profile.strings.empty());

    // The picker's rules take drive paths; natively the drive stands for the root.
    const std::string made = PickerPath(folder.Path("made") + kPathSeparator + "deeper");
    questions.texts.clear();
    options.OutputFolder = made.c_str();
    EXPECT_TRUE(AcceptBatchOptions(options));
    EXPECT_TRUE(fs::is_directory(folder.Path("made") + kPathSeparator + "deeper"));
    EXPECT_TRUE(questions.texts.empty());
    EXPECT_EQ(profile.strings["Batch\\Path"], made);
    EXPECT_EQ(profile.strings["Batch\\Suffix"], "_x");
    EXPECT_EQ(profile.strings["EXIF\\Description"], "d");
    EXPECT_EQ(profile.strings["EXIF\\Copyright"], "c");

    // Too long for the system: refused with the picker's message, then the batch's.
    options.OutputFolder = ("C:\\" + std::string(270, 'a')).c_str();
    EXPECT_FALSE(AcceptBatchOptions(options));
    ASSERT_EQ(questions.texts.size(), 2u);
    EXPECT_NE(questions.texts[0].find("is invalid. Please reenter."), std::string::npos);
    EXPECT_EQ(questions.texts[1], "Error\nCan't create output folder");
}

// ---- the automatic alignment of one set ----

namespace {

// Blue, green, red of a display bitmap at (x, y) from the top.
std::vector<int> Bgr(const CQuickBitmap& b, int x, int y)
{
    const BYTE* p = b.GetBits() + (size_t(b.GetHeight() - 1 - y) * b.GetWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

using AutoAlign = BatchRun;

}  // namespace

TEST_F(AutoAlign, ThreeExposuresInANineHundredPixelStrip)
{
    view.client = {900, 600};
    AddTestImage(*doc, 300, 200, 60, -2.0f, 0, Sep("C:\\in\\under.jpg").c_str());
    AddTestImage(*doc, 300, 200, 120, 0.0f, 0, Sep("C:\\in\\normal.jpg").c_str());
    AddTestImage(*doc, 300, 200, 200, 2.0f, 0, Sep("C:\\in\\over.jpg").c_str());
    std::vector<std::string> log;
    FakeProgress progress(&log);
    ASSERT_TRUE(doc->AutoAlignBatchSet(&progress, 2));
    EXPECT_EQ(doc->ViewWidth, 900);
    auto* normal = static_cast<SourceImage*>(doc->SourceImages.GetAt(1));
    EXPECT_EQ(normal->IsReference, 1);
    // The strip: 900 x 200, slots of 300; thumbnails 298 x 198 at the bottom.
    const CQuickBitmap& strip = doc->DisplayPreview;
    ASSERT_EQ(strip.GetWidth(), 900);
    ASSERT_EQ(strip.GetHeight(), 200);
    EXPECT_EQ(Bgr(strip, 150, 150), std::vector<int>(3, 120));  // slot 0: the 0 EV image
    EXPECT_EQ(Bgr(strip, 450, 150), std::vector<int>(3, 60));
    EXPECT_EQ(Bgr(strip, 750, 150), std::vector<int>(3, 200));
    // "0.0 EV" in the reference colour: the first dot row of "0" lights its second column.
    EXPECT_EQ(Bgr(strip, 13, 2 + 10), (std::vector<int>{0xE7, 0x9B, 0x52}));
    // "-2.0 EV" in the others' colour: "-" lights its fourth dot row.
    EXPECT_EQ(Bgr(strip, 300 + 10, 2 + 10 + 9), (std::vector<int>{0x52, 0x52, 0xE7}));
    EXPECT_EQ(log, (std::vector<std::string>{"label Auto-Align:", "status under.jpg",
                                             "status over.jpg", "label Current Step:"}));
    for (int i : {0, 2}) {
        auto* rec = static_cast<SourceImage*>(doc->SourceImages.GetAt(i));
        EXPECT_NE(rec->AlignedRgb8, nullptr);
        EXPECT_EQ(rec->OffsetX, 0);
        EXPECT_EQ(rec->OffsetY, 0);
    }
    EXPECT_EQ(normal->AlignedRgb8, nullptr);
}

TEST_F(AutoAlign, OneImagePortraitImagesAndNoView)
{
    AddTestImage(*doc, 200, 300, 90, 1.0f, 0, Sep("C:\\in\\only.jpg").c_str());
    ASSERT_TRUE(doc->AutoAlignBatchSet(nullptr, 3));
    auto* only = static_cast<SourceImage*>(doc->SourceImages.GetAt(0));
    EXPECT_EQ(only->IsReference, 1);
    EXPECT_EQ(only->AlignedRgb8, nullptr);
    // Portrait: the strip is the slot width over the aspect, 900 x 1350.
    EXPECT_EQ(doc->DisplayPreview.GetWidth(), 900);
    EXPECT_EQ(doc->DisplayPreview.GetHeight(), 1350);

    GetDocWindows().view = nullptr;
    doc->DisplayPreview.Free();
    view.client = {1234, 567};
    ASSERT_TRUE(doc->AutoAlignBatchSet(nullptr, 2));
    EXPECT_EQ(doc->ViewWidth, 600);
    EXPECT_EQ(doc->ViewHeight, 400);
    EXPECT_FALSE(doc->DisplayPreview.IsValid());
}

TEST_F(AutoAlign, AFailedTransformIsReported)
{
    AddTestImage(*doc, 64, 48, 90, 0.0f);
    SourceImage* broken = AddTestImage(*doc, 64, 48, 90, 1.0f, 0, Sep("C:\\in\\a.jpg").c_str());
    delete[] broken->Rgb8;
    broken->Rgb8 = nullptr;
    std::vector<std::string> log;
    FakeProgress progress(&log);
    EXPECT_FALSE(doc->AutoAlignBatchSet(&progress, 2));
    EXPECT_EQ(log.back(), "status a.jpg");  // the label was not set back
}
