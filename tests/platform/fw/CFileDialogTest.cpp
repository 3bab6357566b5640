// File dialogs answered by a script: what the caller asked, and the chosen files read back.
#include "platform/fw/CFileDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Text(const CString& s)
{
    return std::string(s.GetString());
}

TEST(CFileDialogTest, RequestCarriesWhatTheCallerSet)
{
    FileDialogScript script({FileDialogAnswer::Ok("C:\\looks\\warm.zelim")});
    CFileDialog dlg(FALSE, "*.zelim", "Untitled", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "ZELIM6 Template (*.zelim)|*.zelim||");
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
    EXPECT_EQ(260u, r.bufferSize);
    EXPECT_EQ("C:\\looks\\warm.zelim", Text(dlg.GetPathName()));
    EXPECT_EQ("warm.zelim", Text(dlg.GetFileName()));
}

TEST(CFileDialogTest, FilterBecomesZeroSeparatedPairs)
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Exe (*.exe)|*.exe|All|*.*||");
    const char expected[] = "Exe (*.exe)\0*.exe\0All\0*.*\0\0";
    ASSERT_NE(nullptr, dlg.m_ofn.lpstrFilter);
    EXPECT_EQ(0, std::memcmp(expected, dlg.m_ofn.lpstrFilter, sizeof expected));
    EXPECT_EQ(nullptr, dlg.m_ofn.lpstrDefExt);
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
        CFileDialog first(TRUE), second(TRUE);
        EXPECT_EQ(IDOK, first.DoModal());
        EXPECT_EQ(IDCANCEL, second.DoModal());
        EXPECT_EQ(2u, script.requests.size());
    }
}

TEST(CFileDialogTest, ResponderSeesEachRequest)
{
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
    EXPECT_TRUE(outer.requests.size() == 1);
}

std::vector<std::string> ChosenFiles(const CFileDialog& dlg)
{
    std::vector<std::string> files;
    for (POSITION pos = dlg.GetStartPosition(); pos;)
        files.push_back(Text(dlg.GetNextPathName(pos)));
    return files;
}

TEST(CFileDialogTest, MultiSelectWalksEveryChosenFile)
{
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
        char buffer[2048] = {};
        dlg.m_ofn.lpstrFile = buffer;
        dlg.m_ofn.nMaxFile = sizeof buffer;
        ASSERT_EQ(c.result, dlg.DoModal());
        if (c.result == IDOK) {
            EXPECT_EQ(c.files, ChosenFiles(dlg));
        }
        EXPECT_EQ(2048u, script.requests[0].bufferSize);
    }
}

TEST(CFileDialogTest, AnswerLongerThanTheBufferFails)
{
    CString longName("C:\\");
    longName += CString('n', 300);
    FileDialogScript script({FileDialogAnswer::Ok(longName), FileDialogAnswer::Ok(CString('m', 258))});
    CFileDialog tooLong(TRUE);
    EXPECT_EQ(IDCANCEL, tooLong.DoModal());
    EXPECT_EQ(305u, tooLong.GetNeededBufferSize());  // the text and its two zeros
    CFileDialog fits(TRUE);  // 258 characters and two zeros fill the 260 exactly
    EXPECT_EQ(IDOK, fits.DoModal());
    EXPECT_EQ(258, fits.GetPathName().GetLength());
    EXPECT_EQ(0u, fits.GetNeededBufferSize());
}

TEST(CFileDialogTest, LongInitialNameIsCut)
{
    const CString name('x', 400);
    FileDialogScript script;
    CFileDialog dlg(TRUE, nullptr, name);
    dlg.DoModal();
    ASSERT_EQ(1u, script.requests.size());
    EXPECT_EQ(259, script.requests[0].fileName.GetLength());
}

}  // namespace
