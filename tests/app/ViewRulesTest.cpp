// The view's drop filter, item drops, zoom-command rule and the information panel's lines.
#include "tests/app/DocFakes.h"

#include "image/SourceImage.h"
#include "align/GhostEditorState.h"
#include "app/ViewInfoPanel.h"
#include "app/ViewRules.h"

#include <algorithm>
#include <string>

// The tests build a document through the fixture's MakeDoc, call free rule functions on it, and
// then read the document's fields and the notifications that the fixture's frame recorded. That
// record keeps growing until a test clears it, so a test that makes several calls clears it before
// the next check. The panel tests set document fields or add image records, then flatten the
// returned lines with Texts, so that a label, value and offset are compared as one string.
class ViewRules : public DocFixture {};

TEST_F(ViewRules, DropsTakeTheSevenEndingsAndNotifyOnlyInStepZero)
{
    auto doc = MakeDoc();
    // Eight of the thirteen pass: .jpg in either case, .tif, .png twice, .tga, .pcx, .psd and
    // .bmp. The longer spellings .jpeg and .tiff are refused, as are .cr2 and .hdr, and "pn" is
    // shorter than an ending.
    const std::vector<CString> paths = {"C:\\a\\ONE.JPG", "C:\\a\\two.jpeg", "C:\\a\\three.tif",
                                        "C:\\a\\four.tiff", "x.cr2", "y.hdr", "C:\\dir.png",
                                        "a.tga", "b.pcx", "c.psd", "d.bmp", "e.png", "pn"};
    EXPECT_EQ(TakeDroppedFiles(*doc, paths), 8);
    ASSERT_EQ(doc->PendingFiles.GetSize(), 8);
    EXPECT_STREQ(doc->PendingFiles[0], "C:\\a\\ONE.JPG");
    // Index 2 shows that refused paths leave no gap: only ONE.JPG and three.tif come before it in
    // the list.
    EXPECT_STREQ(doc->PendingFiles[2], "C:\\dir.png");
    EXPECT_TRUE(doc->IsModified());
    // One notification stands for the whole drop, not one for each file.
    EXPECT_EQ(frame.notifications, (std::vector<Notification>{{1, 18, 0}}));

    // Another step: the paths wait, nothing is told; a drop of only others empties them.
    frame.notifications.clear();
    doc->Step = kStepHDR;
    doc->SetModifiedFlag(FALSE);
    EXPECT_EQ(TakeDroppedFiles(*doc, {"C:\\b.jpg"}), 1);
    EXPECT_TRUE(frame.notifications.empty());
    // The eight paths of the first drop are gone: a drop replaces the waiting list and does not
    // append to it.
    EXPECT_EQ(doc->PendingFiles.GetSize(), 1);
    doc->Step = kStepFiles;
    // Cleared so that the flag checked below can only come from the next drop, which marks the
    // document modified although it takes nothing.
    doc->SetModifiedFlag(FALSE);
    EXPECT_EQ(TakeDroppedFiles(*doc, {"C:\\b.jpeg", "C:\\c.raw"}), 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->PendingFiles.GetSize(), 0);
    EXPECT_TRUE(frame.notifications.empty());
}

TEST_F(ViewRules, ItemDropsAddAnEffectOnlyInStepFour)
{
    auto doc = MakeDoc();
    for (int step = kStepFiles; step <= kStepEffects; ++step) {
        SCOPED_TRACE(step);
        frame.notifications.clear();
        doc->Step = step;
        // The return value is 1 in every step, so it does not tell whether an effect was added;
        // only the notification does.
        EXPECT_EQ(TakeDroppedItem(*doc), 1);
        EXPECT_EQ(frame.notifications.size(), step == kStepEffects ? 1u : 0u);
    }
    // The loop ends on kStepEffects and clears the record at the start of each pass, so this reads
    // that last step's notification.
    EXPECT_TRUE(Notified(7, 17, 0));
}

TEST_F(ViewRules, ZoomCommandsActInStepFourAndOnTheGhostEditor)
{
    auto doc = MakeDoc();
    GhostEditorState ghost;
    struct Case {
        int step;
        bool ghost, enabled;
    } cases[] = {{0, false, false}, {1, false, false}, {2, false, false}, {2, true, true},
                 {3, true, false},  {4, false, true}};
    // An open ghost editor counts in step 2 only: step 3 with the editor stays disabled, and step
    // 4 needs no editor.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " ghost " << c.ghost);
        doc->Step = c.step;
        doc->GhostDialog = c.ghost ? &ghost : nullptr;
        EXPECT_EQ(ZoomCommandsEnabled(*doc), c.enabled);
    }
    // The local ghost is destroyed before doc, which was declared earlier, so the document must
    // not keep its address.
    doc->GhostDialog = nullptr;
}

namespace {

// Writes each line in a form of its own: headings get "# ", blanks become empty strings, and rows
// read "label | value @offset". A changed kind, text or column position therefore fails the
// comparison.
std::vector<std::string> Texts(const std::vector<InfoLine>& lines)
{
    std::vector<std::string> out;
    for (const InfoLine& l : lines) {
        switch (l.kind) {
        case InfoLineKind::Heading: out.push_back("# " + std::string(l.label)); break;
        case InfoLineKind::Text: out.push_back(std::string(l.label)); break;
        case InfoLineKind::Blank: out.push_back(""); break;
        case InfoLineKind::Row: {
            std::string value = std::string(l.value);
            // The amount is written as exact bytes with the row's own text behind it, so amount 0
            // with " (32 bit)" gives "0 bytes (32 bit)". Rounding to megabytes would hide small
            // errors in the sums.
            if (l.valueKind == InfoValueKind::Megabytes)
                value = std::to_string(l.amount) + " bytes" + value;
            else if (l.valueKind == InfoValueKind::Flag)
                value = l.amount ? "flag on" : "flag off";
            out.push_back(std::string(l.label) + " | " + value + " @" + std::to_string(l.valueOffset));
            break;
        }
        }
    }
    return out;
}

}  // namespace

TEST_F(ViewRules, InfoPanelOfAnEmptyProject)
{
    auto doc = MakeDoc();
    EXPECT_EQ(Texts(InfoPanelFirstColumn(*doc)),
              (std::vector<std::string>{
                  "# Input Files", "", "# Loaded Full Resolution Files",
                  "Not yet Loaded - Go to Align/HDR/Tone-Map", "", "# Full Resolution Recalculation",
                  "Need to Re-Load source files | flag on @200", "Need to Re-Align input files | flag on @200",
                  "Need to Create new full size HDR | flag on @200",
                  "Need to Tone-Map to 48-bit | flag on @200"}));
    // The "0.00MB n/a" rows carry finished text rather than an amount, otherwise Texts would have
    // written them in bytes.
    EXPECT_EQ(Texts(InfoPanelSecondColumn(*doc)),
              (std::vector<std::string>{
                  "# Memory Footprint", "Buffers not yet created", "Source File Buffers | 0 bytes @200",
                  "Source File Buffers RAW | 0 bytes @200", "Aligned Buffers | 0 bytes @200",
                  "Aligned Buffers RAW | 0 bytes @200", "Masks | 0 bytes @200",
                  "HDR Full Data | 0 bytes (32 bit) @200", "HDR Preview | 0 bytes (32 bit) @200",
                  "HDR Live Preview | 0 bytes (32 bit) @200", "Tone-Mapped Result | 0.00MB n/a @200",
                  "Effect Preview | 0.00MB n/a @200", "Display Preview | 0.00MB n/a @200",
                  "Display Preview Live | 0.00MB n/a @200", "", "Total | 0 bytes @200"}));
}

TEST_F(ViewRules, InfoPanelRowsOfOneLoadedInput)
{
    auto doc = MakeDoc();
    doc->AddInputFile(nullptr, "plain.jpg", 1.5, "Cam");
    doc->InternalResize = 1;
    doc->ResizeFactor = 0.5;
    std::vector<std::string> first = Texts(InfoPanelFirstColumn(*doc));
    EXPECT_EQ(first[1], "EV 1.50 | plain.jpg  Cam @60");
    // One input and no loaded images: no alignment is needed whatever the flag says.
    EXPECT_EQ(first[first.size() - 3], "Need to Re-Align input files | flag off @200");

    SourceImage* rec = AddTestImage(*doc, 4, 3, 100, 0.0f, 1, "C:\\in\\a.jpg");
    rec->ExposureFactor = 2.0f;
    first = Texts(InfoPanelFirstColumn(*doc));
    EXPECT_EQ(first[3], "# Loaded Full Resolution Files");
    // The loaded image brings the resize row and its own row below the heading at index 3, with
    // the factor 0.5 shown as 50%.
    EXPECT_EQ(first[4], "Internal Resize Set to: | 50% @180");
    EXPECT_EQ(first[5], "a.jpg | 4 x 3  Exposure: 2.00 @180");
    EXPECT_EQ(first[first.size() - 3], "Need to Re-Align input files | flag off @200");
}

// A hundredth that lies just under its percent in binary shows as that percent.
TEST_F(ViewRules, InfoPanelResizePercentIsTheNearest)
{
    auto doc = MakeDoc();
    doc->InternalResize = 1;
    for (int percent : {29, 57, 58, 10, 100}) {
        // In double arithmetic 0.29 times 100 comes out just under 29, which plain truncation
        // would show as 28%.
        doc->ResizeFactor = percent * 0.01;
        const std::vector<std::string> first = Texts(InfoPanelFirstColumn(*doc));
        const std::string row = "Internal Resize Set to: | " + std::to_string(percent) + "% @180";
        EXPECT_TRUE(std::find(first.begin(), first.end(), row) != first.end()) << "no row " << row;
    }
}

TEST_F(ViewRules, InfoPanelSumsPassFourGigabytes)
{
    auto doc = MakeDoc();
    // Two records whose 8-bit buffers are counted by size only: 2 x 40000 x 20000 x 3 bytes.
    BYTE marker = 0;
    for (int i = 0; i < 2; ++i) {
        auto* rec = new SourceImage;
        rec->Width = 40000;
        rec->Height = 20000;
        // A non-null pointer is enough for the buffer to count. It leads to a single stack byte,
        // so the panel must work from width and height and not touch pixels.
        rec->Rgb8 = &marker;
        doc->SourceImages.Add(rec);
    }
    std::vector<std::string> second = Texts(InfoPanelSecondColumn(*doc));
    // 4800000000 is above the 32-bit limit of 4294967296; a sum held in 32 bits would wrap to
    // 505032704.
    EXPECT_EQ(second[1], "Source File Buffers | 4800000000 bytes @200");
    EXPECT_EQ(second.back(), "Total | 4800000000 bytes @200");
    for (int i = 0; i < 2; ++i) {
        // The record does not own the marker byte, so the pointer is cleared before the delete.
        // The checks above are EXPECTs, so this cleanup runs even when they fail.
        static_cast<SourceImage*>(doc->SourceImages[i])->Rgb8 = nullptr;
        delete static_cast<SourceImage*>(doc->SourceImages[i]);
    }
    // Drops the pointers to the deleted records before the document itself goes.
    doc->SourceImages.RemoveAll();
}

TEST(ViewInfoPanelText, FileNames)
{
    EXPECT_STREQ(FileNamePart("noslash.jpg"), "noslash.jpg");
    // The name starts after the last backslash, not the first; without a backslash the whole text
    // is the name.
    EXPECT_STREQ(FileNamePart("C:\\a\\b.jpg"), "b.jpg");
}
