// Project templates: their bytes, a round trip, refused files, the dialogs and the save prompt.
#include "tests/app/DocFakes.h"

#include "platform/fw/CFileDialog.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/FileSizeLimit.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

using DocTemplate = DocFixture;
using Bytes = std::vector<BYTE>;

// Writes the low byte first whatever the host's byte order, so 3 becomes 3, 0, 0, 0. The cast to
// unsigned keeps the shift free of sign bits for a negative value. The expected bytes are thus
// built without the archive code under test.
void AppendI32(Bytes& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(BYTE(uint32_t(value) >> (8 * i)));
}

void Append(Bytes& bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// The file signature is always eight bytes, padded with two spaces. The record offsets in the
// refused-files test start from this 8.
Bytes Magic()
{
    return {'Z', 'E', 'L', 'I', 'M', '6', ' ', ' '};
}

// A file that cannot be opened gives an empty vector rather than an error, so a comparison with a
// stored template then simply fails.
Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are on file before the next line opens it.
void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

// A look that differs from a new document's in every part of the template.
void MakeLook(CZELIMDoc& doc)
{
    // Preset 3 and mode 2 are values for which the template carries a curve record; the golden
    // test shows that 0 writes none. The refused-files test computes its offsets from the two
    // weighting points and the one response point added here, so a change in their number must be
    // made there too.
    doc.WeightingPreset = 3;
    doc.WeightingCurve.RemoveAll();
    doc.WeightingCurve.SetTension(0.25);
    doc.WeightingCurve.AddPoint(0.0, 0.1);
    doc.WeightingCurve.AddPoint(1.0, 0.9);
    doc.ResponseMode = 2;
    doc.ResponseCurve.RemoveAll();
    doc.ResponseCurve.SetTension(0.5);
    doc.ResponseCurve.AddPoint(0.5, 0.75);
    doc.ToneMapper.SetMethod(kMethodHelix);
    doc.ToneMapper.GetMethodParameters()->SetValue(0, 0.625);
    doc.ToneMapper.Gamma = 1.5;
    // The round trip expects three layers after loading: these two and the one a new document
    // already has.
    doc.Layers.AddLayer(kLayerToneMapped, 0, nullptr);
    doc.Layers.AddLayer(kLayerInputFile, 0, nullptr);
}

// Everything a template holds, as the archive would store it.
Bytes TemplateState(CZELIMDoc& doc)
{
    // Comparing the stored bytes covers every field a template holds without naming each one. What
    // the byte order itself must be is pinned separately by the golden test.
    return StoreToBytes(doc);
}

// Fixes the order and framing of the records. The tone mapper and the layer stack are stored by
// their own code on both sides, so a change inside those two records does not fail here, while a
// moved, added or dropped record does.
TEST_F(DocTemplate, GoldenBytesWithoutAndWithCurves)
{
    auto doc = MakeDoc();
    doc->WeightingPreset = 0;
    doc->ResponseMode = 0;
    Bytes expected = Magic();
    // Preset 0, response mode 0 and the separator before the tone mapping. Neither choice is
    // followed by a curve record.
    for (int32_t v : {0, 0, 0})
        AppendI32(expected, v);
    Append(expected, StoreToBytes(doc->ToneMapper));
    AppendI32(expected, 0);
    Append(expected, StoreToBytes(doc->Layers));
    AppendI32(expected, 0);
    EXPECT_EQ(TemplateState(*doc), expected);

    doc->WeightingPreset = 3;
    doc->WeightingCurve.RemoveAll();
    doc->WeightingCurve.SetTension(0.5);
    doc->WeightingCurve.AddPoint(0.0, 1.0);
    doc->ResponseMode = 2;
    doc->ResponseCurve.RemoveAll();
    doc->ResponseCurve.SetTension(0.25);
    expected = Magic();
    AppendI32(expected, 3);
    // The curve record: count, tension, then x and y of each point.
    AppendI32(expected, 1);
    // Doubles are stored as eight IEEE bytes, low byte first: 0.5 is 0x3FE0000000000000, so its
    // last two bytes are E0 3F.
    Append(expected, {0, 0, 0, 0, 0, 0, 0xE0, 0x3F});  // 0.5
    Append(expected, {0, 0, 0, 0, 0, 0, 0, 0});        // 0.0
    Append(expected, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});  // 1.0
    AppendI32(expected, 2);
    // A curve without points still writes its count and tension, 12 bytes in all, and the
    // separator follows directly.
    AppendI32(expected, 0);
    Append(expected, {0, 0, 0, 0, 0, 0, 0xD0, 0x3F});  // 0.25
    AppendI32(expected, 0);
    Append(expected, StoreToBytes(doc->ToneMapper));
    AppendI32(expected, 0);
    Append(expected, StoreToBytes(doc->Layers));
    AppendI32(expected, 0);
    EXPECT_EQ(TemplateState(*doc), expected);
}

// Saves a distinctive look, then opens it in a document that already has inputs, an image, undo
// histories and a later step, so that what the template replaces can be told from what it leaves
// alone.
TEST_F(DocTemplate, RoundTripRestoresTheLookAndResetsTheWorkflow)
{
    const std::string path = DocTempPath("look.zelim");
    auto source = MakeDoc();
    MakeLook(*source);
    ASSERT_TRUE(source->OnSaveDocument(path.c_str()));
    EXPECT_FALSE(source->IsModified());
    const Bytes saved = TemplateState(*source);
    EXPECT_EQ(ReadBytes(path), saved);

    auto doc = MakeDoc();
    doc->AddInputFile(nullptr, "/nonexistent/a.jpg", 0.0, "");
    doc->AddInputFile(nullptr, "/nonexistent/b.jpg", 1.0, "");
    AddTestImage(*doc, 20, 10, 80, 0.0f, 1);
    // All four flags start at 0, so the sum of 4 after opening shows that the open raised each of
    // them.
    doc->NeedReload = doc->NeedRealign = doc->NeedNewHDR = doc->NeedToneMap = 0;
    doc->Step = kStepToneMap;
    // Several snapshots and one undo leave the tone mapper with steps in both directions. Opening
    // must drop them: an undo across the load would otherwise bring back settings of the previous
    // look.
    for (int i = 0; i < 3; ++i) {
        doc->ToneMapper.SaveSnapshot();
        doc->Layers.SaveSnapshot();
    }
    doc->ToneMapper.Undo();
    ASSERT_GT(doc->ToneMapper.GetRedoCount(), 0);

    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    EXPECT_EQ(TemplateState(*doc), saved);
    EXPECT_EQ(doc->ToneMapper.Method, kMethodHelix);
    EXPECT_EQ(doc->Layers.GetCount(), 3);
    EXPECT_EQ(doc->ToneMapper.GetUndoCount(), 1);
    EXPECT_EQ(doc->ToneMapper.GetRedoCount(), 0);
    EXPECT_EQ(doc->Layers.GetUndoCount(), 1);
    EXPECT_EQ(doc->Layers.GetRedoCount(), 0);
    EXPECT_EQ(doc->NeedReload + doc->NeedRealign + doc->NeedNewHDR + doc->NeedToneMap, 4);
    // An opened template leaves the project modified, unlike a save, although the path name is now
    // that of the file.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(std::string(doc->GetPathName()), path);
    EXPECT_EQ(doc->Step, kStepFiles);
    // The template carries the look and not the inputs, so the list the user had stays.
    EXPECT_EQ(doc->InputFiles.size(), 2u);
    EXPECT_EQ(view.LastNotice(), "Project Template Loaded");
    EXPECT_TRUE(questions.texts.empty());
    std::remove(path.c_str());
}

TEST_F(DocTemplate, RefusedFilesLeaveTheDocumentAsItWas)
{
    auto source = MakeDoc();
    MakeLook(*source);
    const Bytes good = TemplateState(*source);
    // Where each record ends inside the good file.
    const size_t weightingEnd = 8 + 4 + 4 + 8 + 2 * 16;
    // The magic, the preset, the count, the tension and two points of 16 bytes end the weighting
    // curve at 8 + 4 + 4 + 8 + 32 = 56. The response mode and its curve of one point add 4 + 4 + 8
    // + 16, which gives 88.
    const size_t responseEnd = weightingEnd + 4 + 4 + 8 + 16;
    // The extra 4 here and in the next line is the separator in front of each record.
    const size_t toneEnd = responseEnd + 4 + StoreToBytes(source->ToneMapper).size();
    const size_t layersEnd = toneEnd + 4 + StoreToBytes(source->Layers).size();
    // Only the final separator may remain. This stops the test if the layout or the look changes,
    // before the cuts below land in the wrong records.
    ASSERT_EQ(layersEnd + 4, good.size());
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1};
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"a JPEG", jpeg, "Error opening file\nThis isn't ZELIM6 Project file"},
        {"a wrong second half of the magic", Bytes{'Z', 'E', 'L', 'I', 'M', '5', ' ', ' '},
         "Error opening file\nThis isn't ZELIM6 Project file"},
        {"three bytes", Bytes{'Z', 'E', 'L'}, "Failed to open document"},
        {"the magic only", Magic(), "Failed to open document"},
        {"cut in the weighting curve", Bytes(good.begin(), good.begin() + weightingEnd - 3),
         "Failed to open document"},
        {"cut in the response curve", Bytes(good.begin(), good.begin() + responseEnd - 8),
         "Failed to open document"},
        {"cut in the tone mapping", Bytes(good.begin(), good.begin() + toneEnd - 5),
         "Failed to open document"},
        {"cut in the layer stack", Bytes(good.begin(), good.begin() + layersEnd - 2),
         "Failed to open document"},
        {"no final separator", Bytes(good.begin(), good.begin() + layersEnd + 2),
         "Failed to open document"},
    };
    const std::string path = DocTempPath("refused.zelim");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        questions.texts.clear();
        view = FakeView{};
        WriteBytes(path, c.bytes);
        auto doc = MakeDoc();
        doc->Step = kStepHDR;
        // The histories are filled first so that a refused open that reset them would show in the
        // counts.
        doc->ToneMapper.SaveSnapshot();
        doc->Layers.SaveSnapshot();
        doc->Layers.SaveSnapshot();
        doc->NeedReload = doc->NeedRealign = doc->NeedNewHDR = doc->NeedToneMap = 0;
        const Bytes before = TemplateState(*doc);
        const int toneUndo = doc->ToneMapper.GetUndoCount();
        const int layerUndo = doc->Layers.GetUndoCount();
        EXPECT_FALSE(doc->OnOpenDocument(path.c_str()));
        EXPECT_EQ(TemplateState(*doc), before);
        EXPECT_EQ(doc->ToneMapper.GetUndoCount(), toneUndo);
        EXPECT_EQ(doc->Layers.GetUndoCount(), layerUndo);
        EXPECT_EQ(doc->NeedReload + doc->NeedRealign + doc->NeedNewHDR + doc->NeedToneMap, 0);
        EXPECT_EQ(doc->Step, kStepHDR);
        EXPECT_TRUE(doc->GetPathName().IsEmpty());
        ASSERT_EQ(questions.texts.size(), 1u);
        // A search that may only match at position 0 is a test for the beginning of the text, so
        // whatever follows the expected message does not matter.
        EXPECT_EQ(questions.texts[0].rfind(c.message, 0), 0u) << questions.texts[0];
        EXPECT_EQ(view.LastNotice(), "");
        // Nothing changed, so closing must not offer to save; a project changed before stays so.
        EXPECT_FALSE(doc->IsModified());
        // The same file is refused a second time with the flag set, since a document that always
        // came out unmodified would pass the check above.
        doc->SetModifiedFlag(TRUE);
        EXPECT_FALSE(doc->OnOpenDocument(path.c_str()));
        EXPECT_TRUE(doc->IsModified());
    }
    std::remove(path.c_str());
}

// Zero bytes count as a template that changes no setting, whereas the three bytes of the
// refused-files test are an error. The path name, the step and the notice still follow as for any
// opened template.
TEST_F(DocTemplate, EmptyFileIsAcceptedAndAMissingOneFailsQuietly)
{
    const std::string path = DocTempPath("empty.zelim");
    WriteBytes(path, {});
    auto doc = MakeDoc();
    doc->Step = kStepHDR;
    const Bytes before = TemplateState(*doc);
    EXPECT_TRUE(doc->OnOpenDocument(path.c_str()));
    EXPECT_EQ(TemplateState(*doc), before);
    EXPECT_EQ(std::string(doc->GetPathName()), path);
    EXPECT_EQ(doc->Step, kStepFiles);
    EXPECT_EQ(view.LastNotice(), "Project Template Loaded");
    std::remove(path.c_str());

    // The open reports failure through its result alone; no message box appears.
    EXPECT_FALSE(doc->OnOpenDocument((path + ".missing").c_str()));
    EXPECT_TRUE(questions.texts.empty());
}

TEST_F(DocTemplate, SaveDialogProposesTheTitleWithoutFolderOrExtension)
{
    // A title is cut at a space or a '#', but not at a dot: "My scene" proposes "My" while
    // "my.look" stays whole. A path name takes precedence over the title and loses its folder and
    // its last extension only, so "warm.v2.zelim" proposes "warm.v2".
    struct Case {
        const char* title;
        const char* pathName;
        BOOL replace;
        const char* proposed;
    } cases[] = {
        {"Untitled", "", TRUE, "Untitled"},
        {"my.look", "", TRUE, "my.look"},
        {"My scene", "", TRUE, "My"},
        {"a#b", "", TRUE, "a"},
        {"Untitled", "", FALSE, ""},
        {"ignored", "C:\\looks\\warm.v2.zelim", TRUE, "warm.v2"},
    };
    shell.profileStrings["Document\\outPath"] = "C:\\looks";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto doc = MakeDoc();
        doc->SetTitle(c.title);
        doc->SetPathName(c.pathName);
        // The script answers the dialog and records what it was asked for, which lets the request
        // be checked although the save is cancelled.
        FileDialogScript script({FileDialogAnswer::Cancel()});
        EXPECT_FALSE(doc->DoSave("", c.replace));
        ASSERT_EQ(script.requests.size(), 1u);
        const FileDialogRequest& r = script.requests[0];
        EXPECT_STREQ(r.fileName, c.proposed);
        EXPECT_FALSE(r.open);
        EXPECT_STREQ(r.title, "Save Template");
        EXPECT_STREQ(r.filter, "ZELIM6 Template (*.zelim)|*.zelim||");
        EXPECT_STREQ(r.defaultExt, "zelim");
        EXPECT_STREQ(r.initialFolder, "C:\\looks");
        EXPECT_EQ(r.flags, DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
        EXPECT_GE(r.bufferSize, 260u);
    }
    EXPECT_TRUE(shell.recentFiles.empty());
}

TEST_F(DocTemplate, SaveAsWritesTheChosenFileAndRemembersIt)
{
    const std::string path = DocTempPath("chosen.zelim");
    auto doc = MakeDoc();
    MakeLook(*doc);
    doc->SetModifiedFlag(TRUE);
    FileDialogScript script({FileDialogAnswer::Ok(path.c_str())});
    ASSERT_TRUE(doc->DoSave(nullptr));
    EXPECT_EQ(ReadBytes(path), TemplateState(*doc));
    EXPECT_EQ(std::string(doc->GetPathName()), path);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(shell.recentFiles, std::vector<std::string>{path});
    // The wait cursor was shown at least once, and each showing was ended again.
    EXPECT_GT(shell.waits, 0);
    EXPECT_EQ(shell.waitDepth, 0);
    // The folder is the text before the last backslash (none in a native path: empty).
    const size_t cut = path.rfind('\\');
    EXPECT_EQ(shell.profileStrings["Document\\outPath"],
              cut == std::string::npos ? std::string() : path.substr(0, cut));
    std::remove(path.c_str());

    // The folder is remembered before the save, which fails here (no such folder).
    const std::string unwritable = DocTempPath("missing") + "/dir\\x.zelim";
    // The backslash splits this path even where it is not a native separator, so the remembered
    // folder is the text up to "/dir".
    FileDialogScript windowsPath({FileDialogAnswer::Ok(unwritable.c_str())});
    EXPECT_FALSE(doc->DoSave(nullptr));
    EXPECT_EQ(shell.profileStrings["Document\\outPath"], DocTempPath("missing") + "/dir");
    // The failed save must not rename the document: it keeps the path of the earlier successful
    // one.
    EXPECT_EQ(std::string(doc->GetPathName()), path);
}

TEST_F(DocTemplate, FailedSaveKeepsTheFileAlreadyThere)
{
    const std::string path = DocTempPath("kept.zelim");
    auto old = MakeDoc();
    ASSERT_TRUE(old->OnSaveDocument(path.c_str()));
    const Bytes before = ReadBytes(path);
    auto doc = MakeDoc();
    // The two curves of this look already reach byte 88, so a limit of 64 bytes is sure to
    // interrupt the write.
    MakeLook(*doc);
    doc->SetModifiedFlag(TRUE);
    {
        // A full disk: the new template stops short of its end.
        ScopedFileSizeLimit fullDisk(64);
        // Skipping returns from the whole test, so the missing-folder check further down does not
        // run either. The block ends the limit before the files are read again.
        if (!fullDisk.Active())
            GTEST_SKIP() << "no file-size limit on this system";
        EXPECT_FALSE(doc->OnSaveDocument(path.c_str()));
    }
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(questions.texts[0].rfind("Failed to save document\n" + path, 0), 0u);
    // The old template must survive byte for byte, which a save that truncated the target before
    // writing could not achieve.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(doc->IsModified());

    // A folder that does not exist: nothing can be created there.
    questions.texts.clear();
    EXPECT_FALSE(doc->OnSaveDocument((path + ".dir/x.zelim").c_str()));
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(questions.texts[0].rfind("Invalid file name", 0), 0u);
    std::remove(path.c_str());
}

TEST_F(DocTemplate, OpenCommandAsksForATemplateAndOpensItThroughTheShell)
{
    const std::string path = DocTempPath("open.zelim");
    auto source = MakeDoc();
    MakeLook(*source);
    ASSERT_TRUE(source->OnSaveDocument(path.c_str()));
    auto doc = MakeDoc();
    doc->SetTitle("Untitled");
    // Opening remembers its folder under a different key from the one saving uses, so the two
    // dialogs do not move each other's folder.
    shell.profileStrings["Document\\Path"] = "C:\\in";
    {
        // A cancelled dialog opens nothing and leaves the remembered folder alone. The block ends
        // this script before the next one supplies its answer.
        FileDialogScript script({FileDialogAnswer::Cancel()});
        doc->OnOpenProjectTemplate();
        ASSERT_EQ(script.requests.size(), 1u);
        const FileDialogRequest& r = script.requests[0];
        EXPECT_TRUE(r.open);
        EXPECT_STREQ(r.title, "Load Project file");
        EXPECT_STREQ(r.filter, "ZELIM6 Template Project (*.zelim)|*.zelim||");
        EXPECT_STREQ(r.fileName, "*.zelim");
        EXPECT_STREQ(r.defaultExt, "zelim");
        EXPECT_STREQ(r.initialFolder, "C:\\in");
        EXPECT_TRUE(r.flags & OFN_FILEMUSTEXIST);
        EXPECT_TRUE(doc->GetPathName().IsEmpty());
    }
    EXPECT_EQ(shell.profileStrings["Document\\Path"], "C:\\in");
    // A modified document is offered for saving first; No opens the template.
    doc->SetModifiedFlag(TRUE);
    questions.answer = IDNO;
    FileDialogScript script({FileDialogAnswer::Ok(path.c_str())});
    doc->OnOpenProjectTemplate();
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(questions.texts[0], "Save changes\nSave changes to Untitled?");
    EXPECT_EQ(std::string(doc->GetPathName()), path);
    EXPECT_EQ(TemplateState(*doc), TemplateState(*source));
    EXPECT_EQ(shell.recentFiles, std::vector<std::string>{path});
    // Both sides are truth values: the remembered folder is empty exactly when the chosen path has
    // no backslash to cut at.
    EXPECT_EQ(shell.profileStrings["Document\\Path"].empty(), path.find('\\') == std::string::npos);
    std::remove(path.c_str());
}

// The result tells the caller whether it may go on and drop the document. Only No, a completed
// save or an unmodified document gives TRUE.
TEST_F(DocTemplate, SaveChangesPrompt)
{
    const std::string path = DocTempPath("prompt.zelim");
    struct Case {
        int answer;
        bool modified;
        BOOL result;
        bool written;
    } cases[] = {
        {IDCANCEL, true, FALSE, false},
        {IDNO, true, TRUE, false},
        {IDYES, true, TRUE, true},
        // A box closed without a choice of No (Enter, Esc, the close box) keeps the work.
        {IDOK, true, FALSE, false},
        {0, true, FALSE, false},
        {-1, true, FALSE, false},
        {IDCANCEL, false, TRUE, false},  // nothing to save: no question
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        std::remove(path.c_str());
        // One byte that cannot equal a template, which begins with 'Z'. The comparison at the end
        // of the loop is therefore true only if the prompt really led to a save.
        WriteBytes(path, {9});
        questions.texts.clear();
        questions.answer = c.answer;
        auto doc = MakeDoc();
        // With a path name set, answering Yes writes straight to that file.
        doc->SetPathName(path.c_str());
        doc->SetTitle("prompt.zelim");
        doc->SetModifiedFlag(c.modified);
        EXPECT_EQ(doc->SaveModified(), c.result);
        EXPECT_EQ(questions.texts.size(), c.modified ? 1u : 0u);
        EXPECT_EQ(ReadBytes(path) == TemplateState(*doc), c.written);
    }
    std::remove(path.c_str());
}

}  // namespace
