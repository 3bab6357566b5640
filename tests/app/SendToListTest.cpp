// The send-to list: its file's bytes, broken files, the manager's end and a failed save.
#include "tests/app/DocFakes.h"

#include "app/SendToList.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/FileSizeLimit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<BYTE>;
using SendToListTest = DocFixture;

// Reads in binary so that the bytes come back untouched. A file that cannot be opened gives an
// empty vector, because the iterator is then at its end from the start.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const Bytes& bytes)
{
    // The stream is a temporary: it closes at the end of this statement, so the bytes are on file
    // before a list reads them. Opening it also cuts an older file to nothing.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

// Replaces the whole list. Paths and labels are two arrays matched by index, so both must be
// emptied and added to together.
void Fill(SendToList& list, std::vector<std::pair<const char*, const char*>> entries)
{
    list.ProgramPaths.RemoveAll();
    list.MenuLabels.RemoveAll();
    for (const auto& [path, label] : entries) {
        list.ProgramPaths.Add(path);
        list.MenuLabels.Add(label);
    }
}

std::vector<std::string> Entries(const SendToList& list)
{
    std::vector<std::string> out;
    // The loop counts paths only, so the list needs a label for each path. An entry comes out
    // label first, as "Viewer=D:\v.exe".
    for (INT_PTR i = 0; i < list.ProgramPaths.GetSize(); ++i)
        out.push_back(std::string(list.MenuLabels[i]) + "=" + std::string(list.ProgramPaths[i]));
    return out;
}

TEST_F(SendToListTest, FileBytesAndRoundTrip)
{
    const std::string path = DocTempPath("sendto.lib");
    SendToList list;
    list.SetFilePath(path.c_str());
    EXPECT_EQ(list.Filled, 0);
    ASSERT_TRUE(list.LoadOrSave(0));
    // An empty list still writes a file: a four-byte count of 0, then a closing -1, also four
    // bytes.
    EXPECT_EQ(ReadAll(path), (Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

    Fill(list, {{"D:\\v.exe", "Viewer"}, {"C:\\p q\\e.exe", "Ed"}});
    ASSERT_TRUE(list.LoadOrSave(0));
    // The count is little-endian. Each entry stores its path before its label, and each string
    // follows its length byte: 8 for D:\v.exe, 6 for Viewer. The closing -1 comes once, after the
    // last entry.
    const Bytes expected = {2, 0, 0, 0,
                            8, 'D', ':', '\\', 'v', '.', 'e', 'x', 'e',
                            6, 'V', 'i', 'e', 'w', 'e', 'r',
                            12, 'C', ':', '\\', 'p', ' ', 'q', '\\', 'e', '.', 'e', 'x', 'e',
                            2, 'E', 'd',
                            0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(ReadAll(path), expected);

    SendToList back;
    back.SetFilePath(path.c_str());
    // The old entry shows that a load replaces the list instead of adding to it.
    Fill(back, {{"old", "Old"}});
    ASSERT_TRUE(back.LoadOrSave(1));
    EXPECT_EQ(Entries(back), (std::vector<std::string>{"Viewer=D:\\v.exe", "Ed=C:\\p q\\e.exe"}));
    EXPECT_STREQ(back.GetProgramPath(1), "C:\\p q\\e.exe");
    // With two entries, only 0 and 1 are valid. An index on either side gives an empty string.
    for (int index : {-1, 2, 12})
        EXPECT_TRUE(back.GetProgramPath(index).IsEmpty()) << index;

    // A label of 300 characters takes the longer length form.
    Fill(list, {{"x.exe", ""}});
    // 300 is more than the 255 a single byte can hold, so the one-byte lengths seen above cannot
    // store it.
    list.MenuLabels[0] = CString('L', 300);
    ASSERT_TRUE(list.LoadOrSave(0));
    ASSERT_TRUE(back.LoadOrSave(1));
    EXPECT_EQ(back.MenuLabels[0].GetLength(), 300);
    std::remove(path.c_str());
}

TEST_F(SendToListTest, BrokenOrMissingFilesLeaveTheListAsItWas)
{
    // The intact file is 24 bytes: 4 for the count, 9 for the path, 7 for the label and 4 for the
    // closing -1. Its first 9 bytes stop four characters into the path; without its last 4, only
    // the closing value is gone.
    const Bytes good = StoreWith([](CArchive& ar) {
        ar << int32_t(1) << CString("D:\\v.exe") << CString("Viewer") << int32_t(-1);
    });
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"more entries than data", {5, 0, 0, 0, 1, 'a', 1, 'b', 0xFF, 0xFF, 0xFF, 0xFF}},
        {"a cut string", Bytes(good.begin(), good.begin() + 9)},
        {"no closing value", Bytes(good.begin(), good.end() - 4)},
        {"a negative count", {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"an empty file", {}},
    };
    const std::string path = DocTempPath("broken.lib");
    // The first case promises five entries but holds one, "a" and "b". The negative count is -2,
    // followed by a valid closing value, so the count alone must be refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, c.bytes);
        SendToList list;
        list.SetFilePath(path.c_str());
        // The entry kept here shows whether a failed load touched the list before it knew that the
        // file was good.
        Fill(list, {{"C:\\keep.exe", "Keep"}});
        EXPECT_FALSE(list.LoadOrSave(1));
        EXPECT_EQ(Entries(list), std::vector<std::string>{"Keep=C:\\keep.exe"});
    }
    // From here the same path stands for a file that does not exist.
    std::remove(path.c_str());
    SendToList list;
    list.SetFilePath(path.c_str());
    Fill(list, {{"C:\\keep.exe", "Keep"}});
    EXPECT_FALSE(list.LoadOrSave(1));
    EXPECT_EQ(list.ProgramPaths.GetSize(), 1);
    // A load that fails stays quiet: the user is asked and told nothing.
    EXPECT_TRUE(questions.texts.empty());
}

TEST_F(SendToListTest, AWriteCutShortKeepsTheOldFile)
{
    const std::string path = DocTempPath("full.lib");
    SendToList list;
    list.SetFilePath(path.c_str());
    Fill(list, {{"D:\\v.exe", "Viewer"}});
    ASSERT_TRUE(list.LoadOrSave(0));
    const Bytes before = ReadAll(path);
    Fill(list, {{"D:\\a-long-program-name.exe", "A long label"}, {"D:\\b.exe", "B"}});
    {
        // The new list cannot fit in 24 bytes: its count and first path alone take 4 + 1 + 26 =
        // 31. The inner block ends the limit before the file is read back.
        ScopedFileSizeLimit fullDisk(24);
        if (!fullDisk.Active())
            GTEST_SKIP() << "no file-size limit on this system";
        EXPECT_FALSE(list.LoadOrSave(0));
    }
    EXPECT_EQ(ReadAll(path), before);
    std::remove(path.c_str());
}

TEST_F(SendToListTest, CloseDropsPlaceholdersWritesAndReloadsTheMenu)
{
    const std::string path = DocTempPath("manager.lib");
    SendToList list;
    list.SetFilePath(path.c_str());
    Fill(list, {{"D:\\v.exe", "Viewer"}});
    // Stands in for the real dialog: it edits the list in place and returns the end code, leaving
    // the clean-up to RunManager. Three placeholders in a row would expose a removal loop that
    // skips the entry after each one it drops.
    list.RunDialog = [](SendToList& l) {
        for (int i = 0; i < 3; ++i) {
            l.ProgramPaths.Add(kSendToPlaceholder);
            l.MenuLabels.Add(kSendToPlaceholder);
        }
        l.ProgramPaths.Add("E:\\e.exe");
        l.MenuLabels.Add(kSendToPlaceholder);  // a label alone does not make a placeholder
        return INT_PTR(IDOK);
    };
    EXPECT_TRUE(list.RunManager());
    // Of the five entries, the three with a placeholder path are dropped and the order of the
    // others stays.
    const std::vector<std::string> kept = {"Viewer=D:\\v.exe", "<empty>=E:\\e.exe"};
    EXPECT_EQ(Entries(list), kept);
    EXPECT_EQ(shell.menuReloads, std::vector<int>{kSendToMenuResource});
    SendToList back;
    back.SetFilePath(path.c_str());
    ASSERT_TRUE(back.LoadOrSave(1));
    EXPECT_EQ(Entries(back), kept);
    std::remove(path.c_str());
}

TEST_F(SendToListTest, AnyOtherEndPutsTheListBackAsItWasOpened)
{
    const std::string path = DocTempPath("cancelled.lib");
    // Escape and the close box end with IDCANCEL; a dialog that could not be made with -1.
    for (const INT_PTR end : {INT_PTR(IDCANCEL), INT_PTR(-1)}) {
        SCOPED_TRACE(end);
        SendToList list;
        list.SetFilePath(path.c_str());
        Fill(list, {{"D:\\v.exe", "Viewer"}, {"D:\\e.exe", "Editor"}, {"D:\\p.exe", "Printer"}});
        ASSERT_TRUE(list.LoadOrSave(0));
        const std::vector<std::string> opened = Entries(list);
        list.RunDialog = [end](SendToList& l) {
            // One edit of each kind: a removal, a changed path and an addition. The list ends with
            // three entries again, so comparing the count alone would miss the edits.
            l.ProgramPaths.RemoveAt(0);
            l.MenuLabels.RemoveAt(0);
            l.ProgramPaths[0] = "E:\\other.exe";
            l.ProgramPaths.Add(kSendToPlaceholder);
            l.MenuLabels.Add(kSendToPlaceholder);
            return end;
        };
        EXPECT_FALSE(list.RunManager());
        EXPECT_EQ(Entries(list), opened);
        EXPECT_TRUE(shell.menuReloads.empty());
        // The file is read through a second list, so the check does not lean on what the first one
        // holds in memory.
        SendToList back;
        back.SetFilePath(path.c_str());
        ASSERT_TRUE(back.LoadOrSave(1));
        EXPECT_EQ(Entries(back), opened);
    }
    std::remove(path.c_str());
}

TEST_F(SendToListTest, AFailedSaveIsReportedAndItsEditsOutliveMenuLoads)
{
    // A folder where the file should be: it can be neither written nor read.
    const std::string path = DocTempPath("blocked.lib");
    // The inner folder keeps the outer one from being empty, so it cannot simply be removed or
    // replaced by a file.
    std::filesystem::create_directories(path + "/inside");
    SendToList list;
    list.SetFilePath(path.c_str());
    list.RunDialog = [](SendToList& l) {
        l.ProgramPaths.Add("D:\\new.exe");
        l.MenuLabels.Add("New");
        return INT_PTR(IDOK);
    };
    // The result tells how the dialog ended, not whether the save worked, so it is true here too.
    EXPECT_TRUE(list.RunManager());
    ASSERT_EQ(questions.texts.size(), 1u);
    // Searching backwards from position 0 can only match at the start, which makes this a test of
    // the prefix.
    EXPECT_EQ(questions.texts[0].rfind("Error\nThe send-to list could not be saved to\n", 0), 0u);
    EXPECT_NE(questions.texts[0].find(path), std::string::npos);
    EXPECT_TRUE(list.HasUnsavedEdits());
    // The menu is reloaded after a failed save as well.
    EXPECT_EQ(shell.menuReloads, std::vector<int>{kSendToMenuResource});

    // The next menu load keeps them, even once a file can be read there again.
    std::filesystem::remove_all(path);
    // This is a valid file of an empty list. If the load below went through, it would wipe out the
    // new entry.
    WriteAll(path, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_FALSE(list.LoadOrSave(1));
    EXPECT_EQ(Entries(list), std::vector<std::string>{"New=D:\\new.exe"});

    // A later successful save ends that.
    list.RunDialog = [](SendToList&) { return INT_PTR(IDOK); };
    // The dialog changes nothing this time, yet closing it with IDOK writes the edits left from
    // the failed save.
    EXPECT_TRUE(list.RunManager());
    EXPECT_FALSE(list.HasUnsavedEdits());
    EXPECT_TRUE(list.LoadOrSave(1));
    EXPECT_EQ(Entries(list), std::vector<std::string>{"New=D:\\new.exe"});
    std::remove(path.c_str());
}

}  // namespace
