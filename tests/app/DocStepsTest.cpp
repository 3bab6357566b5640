// The step machine over recording windows: step changes, Continue and their edge cases.
#include "tests/app/DocFakes.h"

#include "align/AlignEditorState.h"
#include "image/SourceImage.h"

namespace {

using DocSteps = DocFixture;

constexpr const char* kNoImages = "You need to add some images first!";

// Two inputs loaded, the darker one the reference: the document every step can take on. The
// record of the brighter one, which an alignment moves.
SourceImage* LoadTwoExposures(CZELIMDoc& doc)
{
    doc.AddInputFile(nullptr, "a.jpg", -1.0, "");
    doc.AddInputFile(nullptr, "b.jpg", 1.0, "");
    AddTestImage(doc, 40, 30, 50, -1.0f, 1, "a.jpg");
    SourceImage* moved = AddTestImage(doc, 40, 30, 200, 1.0f, 0, "b.jpg");
    doc.NeedReload = 0;
    return moved;
}

// Each step change forward, from the step before.
struct StepChange {
    const char* name;
    int from;
    int target;
};
const StepChange kStepChanges[] = {
    {"into Align", kStepFiles, kStepAlign},
    {"into HDR Tuning", kStepAlign, kStepHDR},
    {"into Tone-Mapping", kStepHDR, kStepToneMap},
    {"into Effects", kStepToneMap, kStepEffects},
};

struct StepCase {
    const char* name;
    int from;
    int inputs;        // entries of the input list
    int loaded;        // working images already loaded (NeedReload 0 when > 0)
    bool hdrInput;     // the working image stands for an HDR file that is not there
    int target;        // -1: Continue instead of a step change
    int step;          // step afterwards
    const char* notice;
    std::vector<Notification> notifications;  // must all have been sent
    std::vector<std::pair<int, int>> timers;
    std::vector<std::string> saves;
    int blinks;
};

const StepCase kStepCases[] = {
    {"same step does nothing", 2, 2, 2, false, 2, 2, "", {}, {}, {}, 0},
    {"later step without inputs", 0, 0, 0, false, 1, 0, kNoImages, {{1, 14, 1}}, {{21, 1000}},
     {}, 1},
    {"effects without inputs", 0, 0, 0, false, 4, 0, kNoImages, {{1, 14, 1}}, {{21, 1000}}, {},
     1},
    {"align with one input is skipped", 0, 1, 1, false, 1, 2, "Align Step was Skipped",
     {{5, 5, 0}, {5, 11, 0}}, {}, {}, 1},
    {"align with two inputs", 0, 2, 2, false, 1, 1, "", {}, {}, {}, 0},
    {"nothing loadable", 0, 2, 0, false, 2, 0, "No input files loaded!", {}, {}, {}, 0},
    {"no HDR data falls back to step 2", 2, 1, 1, true, 3, 2, "No valid HDR File!",
     {{6, 5, 0}, {5, 5, 0}}, {}, {}, 0},
    {"back to files with the browser closed", 2, 2, 2, false, 0, 0, "", {{1, 3, 0}}, {}, {}, 0},
    {"step outside the range re-shows the step", 2, 2, 2, false, 9, 2, "", {}, {}, {}, 0},
    {"continue without inputs", 0, 0, 0, false, -1, 0, kNoImages, {{1, 14, 1}}, {{21, 1000}}, {},
     1},
    {"continue in step 2 tone-maps", 2, 2, 2, false, -1, 3, "Preparing preview...", {{6, 5, 0}},
     {}, {}, 0},
    {"continue in step 3 saves without effects", 3, 2, 2, false, -1, 3, "", {}, {},
     {"tonemapped"}, 0},
    {"continue in step 4 saves with effects", 4, 2, 2, false, -1, 4, "", {}, {}, {"final"}, 0},
};

TEST_F(DocSteps, StepMachine)
{
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.name);
        frame = FakeFrame{};
        view = FakeView{};
        saves.clear();
        auto doc = MakeDoc();
        doc->Step = c.from;
        for (int i = 0; i < c.inputs; ++i)
            doc->AddInputFile(nullptr, ("/nonexistent/in" + std::to_string(i) + ".jpg").c_str(),
                              0.0, "");
        for (int i = 0; i < c.loaded; ++i)
            AddTestImage(*doc, 60, 40, BYTE(60 + 60 * i), float(i), i == 0,
                         c.hdrInput ? "/nonexistent/in.hdr" : "/nonexistent/in.jpg");
        if (c.loaded)
            doc->NeedReload = 0;
        if (c.target >= 0)
            doc->GoToStep(c.target);
        else
            doc->ContinueToNextStep();
        EXPECT_EQ(doc->Step, c.step);
        EXPECT_EQ(view.LastNotice(), c.notice);
        for (const Notification& n : c.notifications)
            EXPECT_TRUE(Notified(std::get<0>(n), std::get<1>(n), std::get<2>(n)))
                << std::get<0>(n) << "," << std::get<1>(n) << "," << std::get<2>(n);
        EXPECT_EQ(view.timers, c.timers);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(frame.blinks, c.blinks);
        if (c.blinks) {
            EXPECT_EQ(view.pointer, (std::vector<int>{160, 50, 160, 0}));
        }
        if (c.from == c.target) {
            EXPECT_TRUE(frame.steps.empty() && frame.notifications.empty());
        }
        if (!frame.steps.empty()) {
            EXPECT_EQ(frame.steps.back(), c.step);
        }
        EXPECT_EQ(shell.waitDepth, 0);
    }
}

TEST_F(DocSteps, SetStepShowsContinueTextAndHelpPage)
{
    auto doc = MakeDoc();
    const char* texts[] = {"Continue to Align >>", "Continue to HDR >>",
                           "Continue to Tone-mapping >>", "Save Tone-Mapped Image", "Save Image"};
    const char* pages[] = {"files.htm", "align.htm", "hdroption.htm", "tonemap.htm",
                           "effect.htm"};
    for (int step = 4; step >= 0; --step) {
        SCOPED_TRACE(step);
        doc->SetStep(step);
        EXPECT_EQ(frame.continueText, texts[step]);
        EXPECT_EQ(frame.helpPages.back(), pages[step]);
        EXPECT_EQ(frame.steps.back(), step);
    }
    EXPECT_EQ(view.hostedCloses, 5);
    frame.continueText.clear();
    doc->SetStep(7);
    EXPECT_EQ(doc->Step, 7);
    EXPECT_TRUE(frame.continueText.empty());
}

// Continue from the files to the alignment: the new step's pages and the editor take a while
// to draw around large images, under the wait cursor (the editor keeps its own until its
// automatic alignment is done); it goes when the step is in place.
TEST_F(DocSteps, TheAlignStepOpensUnderTheWaitCursor)
{
    auto doc = MakeDoc();
    LoadTwoExposures(*doc);
    int depthAtEditor = -1;
    view.onAlignEditor = [&] { depthAtEditor = shell.waitDepth; };
    doc->ContinueToNextStep();
    ASSERT_EQ(doc->Step, kStepAlign);
    EXPECT_EQ(view.alignShown, 1);
    EXPECT_GT(depthAtEditor, 0) << "no wait cursor while the editor opened";
    EXPECT_EQ(shell.waitDepth, 0);
    view.onAlignEditor = nullptr;
}

TEST_F(DocSteps, LeavingAnEditedAlignmentAppliesIt)
{
    auto doc = MakeDoc();
    SourceImage* moved = LoadTwoExposures(*doc);
    doc->GoToStep(kStepAlign);
    ASSERT_NE(doc->AlignDialog, nullptr);
    EXPECT_EQ(view.alignShown, 1);
    EXPECT_EQ(doc->AlignDialog->AutoAlignOnOpen, 1);
    doc->NeedNewHDR = 0;
    AddTestImage(*doc, 2, 2, 0, 0.0f);  // stands in for a cached preview record
    doc->PreviewSources.Add(doc->SourceImages.GetAt(2));
    doc->SourceImages.RemoveAt(2);
    doc->AlignDialog->Current = moved;
    doc->AlignDialog->OffsetX = 5;
    doc->AlignDialog->AlignmentChanged = 1;
    doc->GoToStep(kStepFiles);
    EXPECT_EQ(doc->Step, kStepFiles);
    EXPECT_EQ(doc->NeedNewHDR, 1);
    EXPECT_EQ(doc->PreviewSources.GetSize(), 0);
    EXPECT_EQ(moved->OffsetX, 5);
    EXPECT_NE(moved->AlignedRgb8, nullptr);
    EXPECT_EQ(doc->AlignDialog, nullptr);  // closed with the hosted windows
    // The full-size render shows its dialog, naming the exposure it rendered.
    const std::vector<std::string>& log = progress.log;
    const auto open = std::find(log.begin(), log.end(), "open Processing");
    ASSERT_NE(open, log.end());
    EXPECT_NE(std::find(open, log.end(), "label File"), log.end());
    EXPECT_NE(std::find(open, log.end(), "status b.jpg"), log.end());
    EXPECT_EQ(std::find(open, log.end(), "status a.jpg"), log.end());  // the reference stays
}

// Every automatic alignment marks the editor changed, so "Align, then New Project" is a common
// road: the editor's record pointers must not outlive the records.
TEST_F(DocSteps, NewProjectFromAnEditedAlignmentDropsTheEditorFirst)
{
    for (const bool withView : {true, false}) {
        SCOPED_TRACE(withView ? "with the view" : "without a view");
        GetDocWindows().view = withView ? &view : nullptr;
        auto doc = MakeDoc();
        SourceImage* moved = LoadTwoExposures(*doc);
        doc->GoToStep(kStepAlign);
        ASSERT_EQ(doc->Step, kStepAlign);
        ASSERT_NE(doc->AlignDialog, nullptr);
        doc->AlignDialog->Current = moved;
        doc->AlignDialog->OffsetX = 5;
        doc->AlignDialog->AlignmentChanged = 1;

        questions.answer = IDYES;
        doc->OnNewProject();
        EXPECT_EQ(doc->Step, kStepFiles);
        EXPECT_EQ(doc->AlignDialog, nullptr);
        EXPECT_EQ(doc->SourceImages.GetSize(), 0);
        EXPECT_EQ(doc->NeedNewHDR, 1);
        EXPECT_STREQ(doc->GetTitle(), "Untitled");
        // A second reset finds nothing of the first.
        doc->OnNewProject();
        EXPECT_EQ(doc->Step, kStepFiles);
    }
}

// A step change lets the panes paint before its work. A close request among those messages
// destroys the frame and then the document; taken there, it would pull the document from under
// the step, which goes on with it. It waits until the step is done.
TEST_F(DocSteps, ACloseRequestDuringAStepChangeWaitsForTheStepToEnd)
{
    constexpr UINT kClose = 0x10;
    for (const StepChange& c : kStepChanges) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CZELIMDoc> doc = MakeDoc();
        LoadTwoExposures(*doc);
        doc->Step = c.from;
        CZELIMDoc* live = doc.get();
        // What closing the main window does: its template deletes the document.
        shell.onDispatch = [&](UINT message) {
            if (message == kClose) {
                frame.doc = nullptr;
                doc.reset();
            }
        };
        shell.queue = {kClose};
        shell.dispatched.clear();
        live->GoToStep(c.target);
        ASSERT_NE(doc, nullptr) << "closed in the middle of the step change";
        EXPECT_EQ(doc->Step, c.target);
        // The message loop carries the request out once the step is done.
        const std::vector<HeldRequest> held = TakeHeldRequests();
        ASSERT_EQ(held.size(), 1u) << "the request was lost";
        ASSERT_EQ(held[0].message, kClose);
        ShellMessage close;
        close.message = held[0].message;
        shell.TranslateAndDispatch(close);
        EXPECT_EQ(doc, nullptr);
        shell.onDispatch = nullptr;
    }
}

// Entering the Align step, by Continue or by the step bar, runs the editor's automatic alignment
// as part of the step, once the editor is shown and drawn: a close taken by the step's first pump
// is still held while it runs, and only the message loop after the whole step carries it out.
TEST_F(DocSteps, TheOpeningAlignmentRunsInsideTheStepsWork)
{
    constexpr UINT kClose = 0x10;
    constexpr UINT kPaint = 0x0F;
    for (const bool byContinue : {true, false}) {
        SCOPED_TRACE(byContinue ? "Continue" : "the step bar");
        view = FakeView{};
        shell.dispatched.clear();
        auto doc = MakeDoc();
        LoadTwoExposures(*doc);
        shell.queue = {kClose};
        view.onAlignEditor = [&] { shell.queue.push_back(kPaint); };
        int shownThen = 0;
        bool drawnThen = false, workThen = false;
        std::vector<HeldRequest> takenThen;
        view.onOpeningAlignment = [&] {
            shownThen = view.alignShown;
            drawnThen = std::find(shell.dispatched.begin(), shell.dispatched.end(), kPaint) !=
                        shell.dispatched.end();
            workThen = IsWorkOnStack();
            takenThen = TakeHeldRequests();  // what a loop running now would carry out
        };
        if (byContinue)
            doc->ContinueToNextStep();
        else
            doc->GoToStep(kStepAlign);
        view.onAlignEditor = nullptr;
        view.onOpeningAlignment = nullptr;
        ASSERT_EQ(doc->Step, kStepAlign);
        ASSERT_EQ(view.openingAlignments, 1) << "the step left the alignment for later";
        EXPECT_EQ(shownThen, 1) << "the alignment ran before the editor was shown";
        EXPECT_TRUE(drawnThen) << "the alignment ran before the editor was drawn";
        EXPECT_TRUE(workThen);
        EXPECT_TRUE(takenThen.empty()) << "the close could come out in the middle of the step";
        const std::vector<HeldRequest> held = TakeHeldRequests();
        ASSERT_EQ(held.size(), 1u) << "the close was lost";
        EXPECT_EQ(held[0].message, kClose);
    }
}

// A click on the Load Files tab taken while a step change lets the panes paint: the Files step
// comes, and the step change that was under way does nothing more.
TEST_F(DocSteps, AStepChosenDuringAStepChangeTakesOver)
{
    constexpr UINT kStepClick = 0x111;
    for (const StepChange& c : kStepChanges) {
        SCOPED_TRACE(c.name);
        frame = FakeFrame{};
        view = FakeView{};
        std::unique_ptr<CZELIMDoc> doc = MakeDoc();
        LoadTwoExposures(*doc);
        doc->Step = c.from;
        size_t notificationsThen = 0, noticesThen = 0;
        int shownThen = 0;
        shell.onDispatch = [&](UINT message) {
            if (message != kStepClick)
                return;
            doc->GoToStep(kStepFiles);
            notificationsThen = frame.notifications.size();
            noticesThen = view.notices.size();
            shownThen = view.alignShown;
        };
        shell.queue = {kStepClick};
        doc->GoToStep(c.target);
        shell.onDispatch = nullptr;
        EXPECT_EQ(doc->Step, kStepFiles);
        EXPECT_EQ(frame.steps.back(), kStepFiles);
        EXPECT_EQ(doc->AlignDialog, nullptr) << "the alignment editor opened in the Files step";
        EXPECT_EQ(view.alignShown, shownThen);
        EXPECT_EQ(frame.notifications.size(), notificationsThen);
        EXPECT_EQ(view.notices.size(), noticesThen) << view.LastNotice();
    }
}

TEST_F(DocSteps, FilesStepReportsTheBrowserState)
{
    auto doc = MakeDoc();
    doc->Step = kStepHDR;
    view.browserOpen = true;
    doc->EnterFilesStep();
    // SetStep closed the browser first.
    EXPECT_TRUE(Notified(1, 3, 0));
    EXPECT_FALSE(Notified(1, 2, 0));
    EXPECT_EQ(view.zoomResets, 1);
}

}  // namespace
