// File dialogs answered by a script: what the caller asked, and the chosen files read back.
#include "platform/fw/CFileDialog.h"

#include "platform/base/EngineServices.h"
#include "platform/base/IMessageSink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Drives CFileDialog through a FileDialogScript on the stack, which supplies the answer to each
// dialog shown and keeps the request it received, so a test can check both directions. The script
// has to exist before DoModal runs. Listed answers are used up in order, one per dialog shown, and
// a single DoModal may show the dialog twice. ScriptedQuestions does the same for message boxes by
// replacing the sink in Services(), shared state that its destructor puts back. The tests go from
// the request and the filter to multiple selection, buffer limits and the type put on a saved
// name.
std::string Text(const CString& s)
{
    return std::string(s.GetString());
}

TEST(CFileDialogTest, RequestCarriesWhatTheCallerSet)
{
    FileDialogScript script({FileDialogAnswer::Ok("C:\\looks\\warm.zelim")});
    CFileDialog dlg(FALSE, "*.zelim", "Untitled", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "ZELIM6 Template (*.zelim)|*.zelim||");
    // Title and folder are set between construction and DoModal, so the request shows that m_ofn
    // is read when the dialog runs, not when it is built.
    dlg.m_ofn.lpstrTitle = "Save Template";
    dlg.m_ofn.lpstrInitialDir = "C:\\looks";
    ASSERT_EQ(IDOK, dlg.DoModal());
    ASSERT_EQ(1u, script.requests.size());
    const FileDialogRequest& r = script.requests[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ("Save Template", Text(r.title));
    EXPECT_EQ("ZELIM6 Template (*.zelim)|*.zelim||", Text(r.filter));
    EXPECT_EQ("zelim", Text(r.defaultExt));  // "*." is not part of an extension
    EXPECT_EQ("Untitled", Text(r.fileName));
    EXPECT_EQ("C:\\looks", Text(r.initialFolder));
    EXPECT_EQ(DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), r.flags);
    // The caller gave no buffer of its own, so this is the size the dialog starts with.
    EXPECT_EQ(260u, r.bufferSize);
    EXPECT_EQ("C:\\looks\\warm.zelim", Text(dlg.GetPathName()));
    EXPECT_EQ("warm.zelim", Text(dlg.GetFileName()));
}

TEST(CFileDialogTest, FilterBecomesZeroSeparatedPairs)
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Exe (*.exe)|*.exe|All|*.*||");
    // The literal's own closing zero counts in sizeof, so three zeros are compared at the end: one
    // for each of the two closing bars and one for the terminator. A string comparison would stop
    // after "Exe (*.exe)", hence memcmp.
    const char expected[] = "Exe (*.exe)\0*.exe\0All\0*.*\0\0";
    ASSERT_NE(nullptr, dlg.m_ofn.lpstrFilter);
    EXPECT_EQ(0, std::memcmp(expected, dlg.m_ofn.lpstrFilter, sizeof expected));
    EXPECT_EQ(nullptr, dlg.m_ofn.lpstrDefExt);
    // With no filter given the pointer stays null instead of leading to an empty list.
    CFileDialog none(TRUE);
    EXPECT_EQ(nullptr, none.m_ofn.lpstrFilter);
}

TEST(CFileDialogTest, CancelAndUnscriptedDialogsChooseNothing)
{
    {
        FileDialogScript script({FileDialogAnswer::Cancel()});
        CFileDialog dlg(TRUE, nullptr, "*.exe");
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_EQ(1u, script.requests.size());
        // The name box keeps its text, which is no chosen file.
        EXPECT_EQ("*.exe", Text(dlg.GetPathName()));
    }
    {
        // Answers run out: every further dialog is cancelled and still recorded.
        FileDialogScript script({FileDialogAnswer::Ok("C:\\a.exe")});
        // Two dialogs share one answer: the first takes it and the second finds none left.
        CFileDialog first(TRUE), second(TRUE);
        EXPECT_EQ(IDOK, first.DoModal());
        EXPECT_EQ(IDCANCEL, second.DoModal());
        EXPECT_EQ(2u, script.requests.size());
    }
}

TEST(CFileDialogTest, ResponderSeesEachRequest)
{
    // This form works the answer out from the request instead of taking it from a list: "D:\Tools"
    // plus "\chosen.exe" is the path expected below.
    FileDialogScript script([](const FileDialogRequest& r) {
        CString path = r.initialFolder;
        path += "\\chosen.exe";
        return FileDialogAnswer::Ok(path);
    });
    CFileDialog dlg(TRUE);
    dlg.m_ofn.lpstrInitialDir = "D:\\Tools";
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("D:\\Tools\\chosen.exe", Text(dlg.GetPathName()));
}

TEST(CFileDialogTest, ScriptsNestAndTheInnerOneWins)
{
    // The inner script hides this one until its block ends; after that, dialogs reach this one
    // again.
    FileDialogScript outer({FileDialogAnswer::Ok("C:\\outer.jpg")});
    {
        FileDialogScript inner({FileDialogAnswer::Ok("C:\\inner.jpg")});
        CFileDialog dlg(TRUE);
        ASSERT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ("C:\\inner.jpg", Text(dlg.GetPathName()));
    }
    CFileDialog dlg(TRUE);
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("C:\\outer.jpg", Text(dlg.GetPathName()));
    // One request means the inner dialog never got here, so the only answer was still unused for
    // the second dialog.
    EXPECT_TRUE(outer.requests.size() == 1);
}

// GetNextPathName moves pos on with each call and the walk ends when pos becomes null, so a null
// start gives an empty list. The order is that of the dialog's own walk.
std::vector<std::string> ChosenFiles(const CFileDialog& dlg)
{
    std::vector<std::string> files;
    for (POSITION pos = dlg.GetStartPosition(); pos;)
        files.push_back(Text(dlg.GetNextPathName(pos)));
    return files;
}

TEST(CFileDialogTest, MultiSelectWalksEveryChosenFile)
{
    // The script answers with paths, and files is what the walk must give back; files is not
    // looked at when the result is IDCANCEL. A multi-select result holds one folder followed by
    // bare names, so paths from two folders cannot be expressed and the dialog ends as cancelled.
    struct Case {
        const char* name;
        std::vector<CString> paths;
        DWORD flags;
        INT_PTR result;
        std::vector<std::string> files;
    } cases[] = {
        {"several", {"C:\\shots\\a.jpg", "C:\\shots\\b.jpg", "C:\\shots\\c d.jpg"},
         OFN_ALLOWMULTISELECT, IDOK,
         {"C:\\shots\\a.jpg", "C:\\shots\\b.jpg", "C:\\shots\\c d.jpg"}},
        {"one", {"C:\\shots\\a.jpg"}, OFN_ALLOWMULTISELECT, IDOK, {"C:\\shots\\a.jpg"}},
        {"drive root", {"C:\\a.jpg", "C:\\b.jpg"}, OFN_ALLOWMULTISELECT, IDOK,
         {"C:\\a.jpg", "C:\\b.jpg"}},
        {"no multi-select: the first", {"C:\\x\\a.jpg", "C:\\x\\b.jpg"}, 0, IDOK,
         {"C:\\x\\a.jpg"}},
        {"two folders", {"C:\\x\\a.jpg", "C:\\y\\b.jpg"}, OFN_ALLOWMULTISELECT, IDCANCEL, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogScript script({{IDOK, c.paths}});
        CFileDialog dlg(TRUE, nullptr, nullptr, c.flags | OFN_FILEMUSTEXIST);
        // Starts zeroed because text already in lpstrFile would be taken as the proposed name.
        char buffer[2048] = {};
        dlg.m_ofn.lpstrFile = buffer;
        dlg.m_ofn.nMaxFile = sizeof buffer;
        ASSERT_EQ(c.result, dlg.DoModal());
        if (c.result == IDOK) {
            EXPECT_EQ(c.files, ChosenFiles(dlg));
        }
        // The caller's size replaces the default, and it is recorded for the cancelled case as
        // well.
        EXPECT_EQ(2048u, script.requests[0].bufferSize);
    }
}

TEST(CFileDialogTest, AnswerLongerThanTheBufferFails)
{
    CString longName("C:\\");
    // 3 characters of root and 300 of name make 303; with two zeros that is 305, more than the
    // default 260.
    longName += CString('n', 300);
    FileDialogScript script({FileDialogAnswer::Ok(longName), FileDialogAnswer::Ok(CString('m', 258))});
    CFileDialog tooLong(TRUE);
    EXPECT_EQ(IDCANCEL, tooLong.DoModal());
    EXPECT_EQ(305u, tooLong.GetNeededBufferSize());  // the text and its two zeros
    CFileDialog fits(TRUE);  // 258 characters and two zeros fill the 260 exactly
    EXPECT_EQ(IDOK, fits.DoModal());
    EXPECT_EQ(258, fits.GetPathName().GetLength());
    // A needed size of zero goes with an answer that fitted.
    EXPECT_EQ(0u, fits.GetNeededBufferSize());
}

TEST(CFileDialogTest, LongInitialNameIsCut)
{
    const CString name('x', 400);
    // No answers are scripted, so the dialog is cancelled; only the recorded request matters here.
    FileDialogScript script;
    CFileDialog dlg(TRUE, nullptr, name);
    dlg.DoModal();
    ASSERT_EQ(1u, script.requests.size());
    // The default 260 characters leave 259 beside the terminating zero, so 141 of the 400 are
    // dropped.
    EXPECT_EQ(259, script.requests[0].fileName.GetLength());
}

// A save dialog's name says what is written under it: the typed name against the dialog's types.
TEST(CFileDialogTest, ASavedNameCarriesOneOfTheDialogsTypes)
{
    const char* layered = "Adobe Photoshop Layered (*.psd)|*.psd||";
    const char* hdr = "Radiance HDR RGBe file (*.hdr)|*.hdr|ZELIM Compresed file (*.qvh)|*.qvh||";
    const char* jpeg = "JPG File (*.jpg)|*.jpg||";
    const char* tiff = "16-bit Tif File (*.tif)|*.tif||";
    const char* anyName = "Text (*.txt)|*.txt; *.text|All files (*.*)|*.*||";
    // chosenType counts from 1, so 2 under hdr picks *.qvh and house.zelim becomes
    // house.zelim.qvh. A name that already ends in one of the dialog's types is kept even when
    // another type is chosen, as scene.qvh is under type 1. Otherwise the extension is added after
    // the old one, not put in its place: name.jpg becomes name.jpg.psd. A bare closing point is
    // not doubled.
    struct Case {
        const char* filter;
        const char* defaultExt;
        const char* typed;
        DWORD chosenType;  // 0: the one shown
        const char* written;
    } cases[] = {
        {layered, "*.psd", "C:\\out\\name.jpg", 0, "C:\\out\\name.jpg.psd"},
        {layered, "*.psd", "C:\\out\\name.PSD", 0, "C:\\out\\name.PSD"},
        {layered, "*.psd", "C:\\out\\name", 0, "C:\\out\\name.psd"},
        {layered, "*.psd", "C:\\out\\name.", 0, "C:\\out\\name.psd"},
        {layered, "*.psd", "C:\\o.ut\\name", 0, "C:\\o.ut\\name.psd"},  // the folder's point
        {hdr, "*.hdr", "C:\\out\\house.zelim", 0, "C:\\out\\house.zelim.hdr"},
        {hdr, "*.hdr", "C:\\out\\house.zelim", 2, "C:\\out\\house.zelim.qvh"},
        {hdr, "*.hdr", "C:\\out\\scene.qvh", 1, "C:\\out\\scene.qvh"},
        // Every spelling of the type's extension names it.
        {jpeg, "*.jpg", "C:\\out\\a.jpeg", 0, "C:\\out\\a.jpeg"},
        {jpeg, "*.jpg", "C:\\out\\a.JPE", 0, "C:\\out\\a.JPE"},
        {jpeg, "*.jpg", "C:\\out\\a.jpg", 0, "C:\\out\\a.jpg"},
        {jpeg, "*.jpg", "C:\\out\\a.tiff", 0, "C:\\out\\a.tiff.jpg"},
        {jpeg, "*.jpg", "C:\\out\\a.jpegx", 0, "C:\\out\\a.jpegx.jpg"},
        {jpeg, "*.jpg", "C:\\out\\jpeg", 0, "C:\\out\\jpeg.jpg"},
        {tiff, "*.tif", "C:\\out\\deep.tiff", 0, "C:\\out\\deep.tiff"},
        {tiff, "*.tif", "C:\\out\\deep.jpeg", 0, "C:\\out\\deep.jpeg.tif"},
        {anyName, "*.txt", "C:\\out\\a.text", 0, "C:\\out\\a.text"},  // one of a type's list
        {anyName, "*.txt", "C:\\out\\a.png", 0, "C:\\out\\a.png"},  // "All files" takes any
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FileDialogScript script({{IDOK, {CString(c.typed)}, c.chosenType}});
        CFileDialog dlg(FALSE, c.defaultExt, "proposal", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        c.filter);
        ASSERT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(c.written, Text(dlg.GetPathName()));
        // The type is put on without showing the dialog a second time. The prompt flag is set, so
        // this relies on the changed names not being files on the disk.
        EXPECT_EQ(1u, script.requests.size());
    }

    // An open dialog finds files as they are named, and a caller that writes the format the
    // extension names keeps every name.
    FileDialogScript script({FileDialogAnswer::Ok("C:\\in\\name.jpg"),
                             FileDialogAnswer::Ok("C:\\out\\name.jpg")});
    // Takes the first of the two answers; .jpg stays although the only type is *.psd.
    CFileDialog open(TRUE, "*.psd", nullptr, OFN_FILEMUSTEXIST, layered);
    ASSERT_EQ(IDOK, open.DoModal());
    EXPECT_EQ("C:\\in\\name.jpg", Text(open.GetPathName()));
    CFileDialog any(FALSE, "*.png", nullptr, OFN_OVERWRITEPROMPT, "Portable Graphics (*.png)|*.png||");
    // Without this the rule in the table above would turn the name into name.jpg.png.
    any.m_anyExtension = TRUE;
    ASSERT_EQ(IDOK, any.DoModal());
    EXPECT_EQ("C:\\out\\name.jpg", Text(any.GetPathName()));
}

// Answers each question with the next scripted button and records it.
class ScriptedQuestions : public IMessageSink {
public:
    // The current sink is saved before this object takes its place, so nested objects have to end
    // in the reverse order of their making.
    explicit ScriptedQuestions(std::deque<int> answers)
        : m_answers(std::move(answers)), m_previous(Services().messages)
    {
        Services().messages = this;
    }
    ~ScriptedQuestions() override { Services().messages = m_previous; }
    // When the answers run out the question is dismissed with IDCANCEL, but it is still recorded,
    // so a question nobody expected shows in the count.
    int ShowMessage(const char* text, UINT type) override
    {
        asked.emplace_back(text);
        types.push_back(type);
        const int answer = m_answers.empty() ? IDCANCEL : m_answers.front();
        if (!m_answers.empty())
            m_answers.pop_front();
        return answer;
    }
    std::vector<std::string> asked;
    std::vector<UINT> types;

private:
    std::deque<int> m_answers;
    IMessageSink* m_previous;
};

// The name the type was put on is a file already there: the dialog's own question was about
// another name, so the user is asked about this one. No shows the dialog again with it.
TEST(CFileDialogTest, ATypePutOnANameAsksBeforeReplacingAFile)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "zelim-file-dialog-type";
    // A failed ASSERT leaves the test before the removal at its end, so files from such a run are
    // cleared first.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string typed = (folder / "name.jpg").string();
    const std::string there = (folder / "name.jpg.psd").string();
    const std::string other = (folder / "other.psd").string();
    // An empty file is enough, as only its existence counts. Neither name.jpg nor other.psd is
    // made, so a question can only be about name.jpg.psd.
    std::fclose(std::fopen(there.c_str(), "wb"));
    const char* filter = "Adobe Photoshop Layered (*.psd)|*.psd||";
    // For "another name", name.jpg becomes name.jpg.psd, which exists; No brings the dialog back,
    // and other.psd already has its type and is free, so there are 2 dialogs and 1 question.
    // Without the prompt flag no answer is scripted: a question would be dismissed and the IDOK
    // would fail.
    struct Case {
        const char* name;
        std::deque<int> answers;
        DWORD flags;
        INT_PTR result;
        std::string written;
        size_t dialogs;
        size_t questions;
    } cases[] = {
        {"replaced", {IDYES}, OFN_OVERWRITEPROMPT, IDOK, there, 1, 1},
        {"another name", {IDNO}, OFN_OVERWRITEPROMPT, IDOK, other, 2, 1},
        {"the question dismissed", {IDCANCEL}, OFN_OVERWRITEPROMPT, IDCANCEL, "", 1, 1},
        {"no prompt asked for", {}, 0, IDOK, there, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedQuestions questions(c.answers);
        // Both answers are there in every case; where one dialog is expected, the count below
        // shows that the second was not used.
        FileDialogScript script({FileDialogAnswer::Ok(typed.c_str()), FileDialogAnswer::Ok(other.c_str())});
        CFileDialog dlg(FALSE, "*.psd", "proposal", c.flags, filter);
        ASSERT_EQ(c.result, dlg.DoModal());
        if (c.result == IDOK) {
            EXPECT_EQ(c.written, Text(dlg.GetPathName()));
        }
        EXPECT_EQ(c.dialogs, script.requests.size());
        // Has to stop the test on a mismatch, because the first question is read by index next.
        ASSERT_EQ(c.questions, questions.asked.size());
        if (c.questions) {
            // The heading comes before the first line break, and the file is named without its
            // folder.
            EXPECT_EQ("Confirm Save As\nname.jpg.psd already exists.\nDo you want to replace it?",
                      questions.asked[0]);
            EXPECT_EQ(UINT(MB_YESNO | MB_ICONWARNING), questions.types[0]);
        }
        if (c.dialogs == 2) {
            // Asked again with the name as it would be written.
            EXPECT_EQ(there, Text(script.requests[1].fileName));
        }
    }
    fs::remove_all(folder);
}

}  // namespace
