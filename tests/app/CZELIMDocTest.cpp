// The document model: start values, list operations, hub functions and the logo.
#include "tests/app/DocFakes.h"

#include "image/SourceImage.h"

#include <cstring>

namespace {

using DocModel = DocFixture;

TEST_F(DocModel, FreshDocumentHasStartValues)
{
    auto doc = MakeDoc();
    EXPECT_EQ(doc->Step, kStepFiles);
    EXPECT_EQ(doc->NeedReload, 1);
    EXPECT_EQ(doc->NeedRealign, 1);
    EXPECT_EQ(doc->NeedNewHDR, 1);
    EXPECT_EQ(doc->NeedToneMap, 1);
    EXPECT_EQ(doc->ResizeFactor, 1.0);
    EXPECT_EQ(doc->RawMode, 0);
    EXPECT_EQ(doc->InternalResize, 0);
    EXPECT_EQ(doc->LiveUpdate, 1);
    EXPECT_TRUE(doc->InputFiles.empty());
    EXPECT_TRUE(doc->BrowserPicks.empty());
    EXPECT_TRUE(doc->BatchSets.empty());
    EXPECT_TRUE(doc->ExposureCache.empty());
    EXPECT_EQ(doc->SourceImages.GetSize(), 0);
    EXPECT_EQ(doc->Layers.GetCount(), 1);  // the main layer only
    // The tone mapper starts with one snapshot as its baseline, and a single snapshot is not yet
    // something to undo.
    EXPECT_EQ(doc->ToneMapper.GetUndoCount(), 1);
    EXPECT_EQ(doc->AlignDialog, nullptr);
    EXPECT_EQ(doc->GhostDialog, nullptr);
    EXPECT_EQ(doc->EffectViewKey, (EffectViewRect{0, 0, 0, 0, 1.0}));
    EXPECT_FALSE(doc->LogoBitmap.IsValid());  // the shell has no bitmap 357
}

TEST_F(DocModel, LiveUpdateComesFromTheProfile)
{
    // The profile has to be set before MakeDoc, because the value is picked up while the document
    // is created.
    shell.profile["Settings\\LiveUpdate"] = 0;
    EXPECT_EQ(MakeDoc()->LiveUpdate, 0);
}

TEST_F(DocModel, NewDocumentClearsTheModifiedFlag)
{
    auto doc = MakeDoc();
    doc->SetModifiedFlag(TRUE);
    doc->SetPathName("C:\\old.zelim");
    EXPECT_TRUE(doc->OnNewDocument());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_STREQ(doc->GetTitle(), "Untitled");
}

TEST_F(DocModel, InputListFindsPathsCaseSensitively)
{
    auto doc = MakeDoc();
    CISImageEx thumb;
    thumb.Create(4, 3, 24);
    doc->AddInputFile(&thumb, "C:\\Shots\\IMG_1.jpg", -2.0, "Cam");
    doc->AddInputFile(nullptr, "C:\\Shots\\IMG_2.jpg", 0.0, "");
    ASSERT_EQ(doc->InputFiles.size(), 2u);
    // The -2.0 passed in is the exposure and does not end up in Brightness, which starts at 0.
    EXPECT_EQ(doc->InputFiles[0]->Brightness, 0);
    EXPECT_EQ(doc->InputFiles[0]->Thumbnail.Width, 4u);
    // A null thumbnail is accepted: the file is listed all the same, with an empty picture.
    EXPECT_TRUE(doc->InputFiles[1]->Thumbnail.IsEmpty());
    // The lookup hands out the list's own entry, not a copy, so the pointer must not be kept past
    // ClearInputFiles.
    EXPECT_EQ(doc->FindInputFile("C:\\Shots\\IMG_2.jpg"), doc->InputFiles[1].get());
    EXPECT_EQ(doc->FindInputFile("c:\\shots\\img_2.jpg"), nullptr);
    EXPECT_EQ(doc->FindInputFile("C:\\Shots\\IMG_2.JPG"), nullptr);
    doc->ClearInputFiles();
    EXPECT_TRUE(doc->InputFiles.empty());
}

// With two picks the valid indexes are 0 and 1. Both -1 and 2 return without writing, so a caller
// keeps whatever its image and name held before.
TEST_F(DocModel, BrowserPickOutsideTheListLeavesOutputsAlone)
{
    auto doc = MakeDoc();
    CISImageEx image;
    image.Create(5, 2, 24);
    doc->AddBrowserPick(image, "first.jpg");
    doc->AddBrowserPick(image, "second.jpg");
    struct Case {
        int index;
        const char* name;
        bool filled;
    } cases[] = {{-1, "untouched", false}, {2, "untouched", false}, {1, "second.jpg", true},
                 {0, "first.jpg", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CISImageEx out;
        CString name = "untouched";
        doc->GetBrowserPick(c.index, out, name);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(!out.IsEmpty(), c.filled);
    }
    doc->ClearBrowserPicks();
    EXPECT_TRUE(doc->BrowserPicks.empty());
}

TEST_F(DocModel, BatchSetsTakeFilesOnlyWithASet)
{
    auto doc = MakeDoc();
    BatchSet* set = doc->AddBatchSet();
    doc->AddFileToBatchSet(set, nullptr, "a.jpg", 1.0, "x");
    // A null set drops the file quietly; no set is made for it, so the count stays at one.
    doc->AddFileToBatchSet(nullptr, nullptr, "b.jpg", 1.0, "x");
    ASSERT_EQ(doc->BatchSets.size(), 1u);
    ASSERT_EQ(set->Entries.size(), 1u);
    EXPECT_STREQ(set->Entries[0]->Path, "a.jpg");
    EXPECT_TRUE(set->Name.IsEmpty());
    doc->ClearBatchSets();
    EXPECT_TRUE(doc->BatchSets.empty());
}

// The rule has three parts: no records give an empty name, records without a flag fall back to the
// first one, and otherwise the lowest flagged index wins. Flags {0, 1, 1} therefore give img1, not
// img2.
TEST_F(DocModel, ReferenceFileNameIsTheFirstFlaggedRecord)
{
    struct Case {
        std::vector<int> flags;
        const char* expected;
    } cases[] = {
        {{}, ""},
        {{0, 0}, "img0"},
        {{0, 1, 1}, "img1"},
        {{1, 0}, "img0"},
    };
    for (const Case& c : cases) {
        auto doc = MakeDoc();
        for (size_t i = 0; i < c.flags.size(); ++i)
            AddTestImage(*doc, 2, 2, 0, 0.0f, c.flags[i], ("img" + std::to_string(i)).c_str());
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(doc->GetReferenceFileName(), c.expected);
        doc->FreeSourceImages();
        EXPECT_EQ(doc->SourceImages.GetSize(), 0);
    }
}

// Text that reads as a number is a pitch: 37 and 1000 are used as they are, while 36 and 40000
// fall outside the range a beep can take and become 440. -1 and empty text are silent. Other text,
// and also "0", is tried as a sound file, with a 440 beep if it does not play. The length is held
// between 50 and 5000 ms, so 10 becomes 50 and 9000 becomes 5000.
TEST_F(DocModel, PlaySoundOrBeepChoosesToneOrFile)
{
    struct Case {
        const char* text;
        int ms;
        bool plays;  // the shell's answer to playing a file
        std::vector<std::pair<int, int>> beeps;
        std::vector<std::string> sounds;
    } cases[] = {
        {"36", 100, true, {{440, 100}}, {}},
        {"-1", 100, true, {}, {}},
        {"1000", 100, true, {{1000, 100}}, {}},
        {"37", 100, true, {{37, 100}}, {}},
        {"40000", 100, true, {{440, 100}}, {}},
        {"done.wav", 100, true, {}, {"done.wav"}},
        {"done.wav", 100, false, {{440, 100}}, {"done.wav"}},
        {"0", 200, false, {{440, 200}}, {"0"}},
        {"", 100, true, {}, {}},
        {"1000", 10, true, {{1000, 50}}, {}},
        {"1000", 9000, true, {{1000, 5000}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.ms));
        shell.beeps.clear();
        shell.sounds.clear();
        shell.soundPlays = c.plays;
        PlaySoundOrBeep(c.text, c.ms);
        EXPECT_EQ(shell.beeps, c.beeps);
        EXPECT_EQ(shell.sounds, c.sounds);
    }
}

// Each expected level is 16 plus the source value divided by 16, fraction dropped: 200 gives 16 +
// 12 = 28 and 255 gives 16 + 15 = 31. The bytes are listed as red, green, blue, so the third pixel
// 128, 64, 32 becomes 24, 20, 18. The shell's logo must be set before MakeDoc, which loads it.
TEST_F(DocModel, LogoIsDimmedIntoLevelsSixteenToThirtyOne)
{
    shell.logoWidth = 4;
    shell.logoHeight = 1;
    shell.logo = {0, 0, 0, 255, 255, 255, 128, 64, 32, 16, 200, 100};
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->LogoBitmap.IsValid());
    struct Case {
        int x;
        double r, g, b;
    } cases[] = {{0, 16, 16, 16}, {1, 31, 31, 31}, {2, 24, 20, 18}, {3, 17, 28, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        double r, g, b;
        doc->LogoBitmap.GetPixel(c.x, 0, r, g, b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
}

TEST_F(DocModel, PumpMessagesReportsQuitWithCode111)
{
    // 0x100 is dispatched, 0x201 is consumed by the shell and so not dispatched, 0x12 is the quit,
    // and 0x200 behind it stays in the queue.
    shell.queue = {0x100, 0x201, 0x12, 0x200};
    shell.consumed = 0x201;
    PumpMessages();
    EXPECT_EQ(shell.dispatched, (std::vector<UINT>{0x100}));
    EXPECT_EQ(shell.quitCodes, (std::vector<int>{111}));
    EXPECT_EQ(shell.queue.size(), 1u);  // stops at the quit
    EXPECT_EQ(shell.idles, (std::vector<int>{0, 1}));
}

// Close requests wait for the work that pumps: the rest is dispatched, and each close, taken from
// the queue or sent to a handler, is held in its order for the message loop, also from a pump
// inside a pump and past a second pump of the same work (a run's box after the step's drawing);
// a quit ends the program without them.
TEST_F(DocModel, PumpMessagesHoldsCloseRequestsForTheMessageLoop)
{
    constexpr UINT kClose = 0x10, kPaint = 0x0F, kKey = 0x100, kQuit = 0x12;
    enum OnKey { kNothing, kPumpAgain, kCloseSent, kCloseSentTwice };
    struct Case {
        const char* name;
        std::deque<UINT> queue;
        OnKey onKey;
        std::vector<UINT> dispatched;
        // A close sent to a handler carries 0 here, which tells it from a queued one. In the first
        // row the closes are taken with 4 and then 2 messages waiting, so they differ and both are
        // kept; two equal sent closes merge into one.
        std::vector<std::pair<UINT, WPARAM>> held;  // wParam: the queue's length when taken
        std::deque<UINT> left;
        std::vector<int> quits;
    } cases[] = {
        {"closes among other messages", {kClose, kPaint, kClose, kKey}, kNothing, {kPaint, kKey},
         {{kClose, 4}, {kClose, 2}}, {}, {}},
        {"a pump inside a pump", {kKey, kClose, kPaint}, kPumpAgain, {kKey, kPaint},
         {{kClose, 2}}, {}, {}},
        {"a close sent to a handler", {kKey, kPaint}, kCloseSent, {kKey, kPaint},
         {{kClose, 0}}, {}, {}},
        {"the same close sent twice", {kKey}, kCloseSentTwice, {kKey}, {{kClose, 0}}, {}, {}},
        {"a quit after a close", {kClose, kQuit, kKey}, kNothing, {}, {}, {kKey}, {111}},
    };
    // Static storage lets the waker lambda count without a capture; the counter is set back to 0
    // for each row.
    static int wakes = 0;
    SetHeldRequestWaker([] { ++wakes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.queue = c.queue;
        shell.dispatched.clear();
        shell.pumpingSeen.clear();
        shell.quitCodes.clear();
        wakes = 0;
        bool keySeen = false;
        // Only the first key of a row triggers the extra action; keySeen is set before the inner
        // pump so that a nested dispatch cannot start it again. The lambda refers to locals of
        // this loop, which is why the handler is cleared after the last row.
        shell.onDispatch = [&](UINT message) {
            if (message != kKey || keySeen)
                return;
            keySeen = true;
            if (c.onKey == kPumpAgain)
                PumpMessages();
            for (int i = c.onKey == kCloseSentTwice ? 2 : c.onKey == kCloseSent ? 1 : 0; i > 0; --i)
                HoldUntilWorkEnds({nullptr, kClose, 0, 0});
            // Taking requests while work is on the stack yields nothing and also loses nothing:
            // they are still there once the scope below has ended.
            EXPECT_TRUE(TakeHeldRequests().empty()) << "nothing is carried out inside the work";
        };
        EXPECT_FALSE(IsWorkOnStack());
        {
            const ScopedWorkOnStack step;  // the step's work around its pumps
            PumpMessages();
            // After a quit a second pump would dispatch the key that the row expects to find left
            // in the queue.
            if (c.quits.empty())  // the program ends at a quit
                PumpMessages();  // what a run's box does after the step's drawing: closes stay
            EXPECT_TRUE(TakeHeldRequests().empty());
            // This has to be checked inside the scope, because the wake comes when the outermost
            // work ends.
            EXPECT_EQ(wakes, 0);
        }
        EXPECT_FALSE(IsWorkOnStack());
        EXPECT_EQ(shell.dispatched, c.dispatched);
        EXPECT_EQ(shell.pumpingSeen, std::vector<bool>(c.dispatched.size(), true));
        std::vector<std::pair<UINT, WPARAM>> held;
        // Taking the requests also empties the store, so a second call finds none.
        for (const HeldRequest& request : TakeHeldRequests())
            held.emplace_back(request.message, request.wParam);
        EXPECT_EQ(held, c.held);
        EXPECT_EQ(wakes, c.held.empty() ? 0 : 1) << "the message loop is woken once for them";
        EXPECT_TRUE(TakeHeldRequests().empty()) << "each request is carried out once";
        EXPECT_EQ(shell.queue, c.left);
        EXPECT_EQ(shell.quitCodes, c.quits);
    }
    SetHeldRequestWaker(nullptr);
    shell.onDispatch = nullptr;
}

TEST_F(DocModel, HubFunctionsWithoutWindowsDoNothing)
{
    Install(false, false, true);
    auto doc = std::make_unique<CZELIMDoc>();
    // The document exists, yet it is not found: the lookup goes through the installed frame, not
    // through the documents that were created.
    EXPECT_EQ(GetActiveDoc(), nullptr);
    EXPECT_EQ(GetMainView(), nullptr);
    EXPECT_EQ(NotifyPanes(1, 2, 0), 0);
    doc->ShowViewMessage("x");
    doc->FocusView();
    UncheckBrowserItems();
    EXPECT_TRUE(view.notices.empty());
    Install();
    frame.doc = doc.get();
    frame.answer = 7;
    EXPECT_EQ(GetActiveDoc(), doc.get());
    EXPECT_EQ(NotifyPanes(1, 2, 0), 7);
    doc->ShowViewMessage("x");
    UncheckBrowserItems();
    EXPECT_EQ(view.notices, (std::vector<std::string>{"x"}));
    EXPECT_EQ(view.browserClears, 1);
}

TEST_F(DocModel, CancelBatchTellsTheUserAndStopsTheBatch)
{
    auto doc = MakeDoc();
    doc->BatchRunning = 1;
    // CancelBatch takes no document and works on the active one, so the flag of this document must
    // drop to 0.
    CancelBatch();
    EXPECT_EQ(doc->BatchRunning, 0);
    EXPECT_EQ(questions.texts, (std::vector<std::string>{"Cancelled\nBatch Has Been Cancelled"}));
    EXPECT_EQ(view.updates, 1);
}

// The extension is added only where it is missing, and its case does not matter: "files" becomes
// files.htm, the second call names that same page and loads nothing, and guide.HTML is kept as
// written. Three calls make two loads.
TEST_F(DocModel, HelpPageGetsItsExtensionAndLoadsOnce)
{
    auto doc = MakeDoc();
    doc->ShowHelpPage("files", "", "", 0);
    doc->ShowHelpPage("files.htm", "", "", 0);
    doc->ShowHelpPage("guide.HTML", "", "", 0);
    EXPECT_EQ(frame.helpPages, (std::vector<std::string>{"files.htm", "guide.HTML"}));
    EXPECT_STREQ(doc->CurrentHelpPage, "guide.HTML");
}

TEST_F(DocModel, InvalidateHDRSetsBothFlags)
{
    auto doc = MakeDoc();
    // Both flags start at 1, so they are cleared first; otherwise the checks would pass without
    // InvalidateHDR doing anything.
    doc->NeedNewHDR = doc->NeedToneMap = 0;
    doc->InvalidateHDR();
    EXPECT_EQ(doc->NeedNewHDR, 1);
    EXPECT_EQ(doc->NeedToneMap, 1);
    EXPECT_EQ(doc->NeedReload, 1);
}

}  // namespace
