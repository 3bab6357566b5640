// The path bar's entries over a fake file system, and its scrolling and clicking.
#include "browser/PathBarTree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Folders by path (with a trailing backslash) and the drives, all in memory.
class FakeTree : public BrowserFileSystem {
public:
    // Folder keys must match exactly, trailing backslash included; an unknown folder fails. The
    // "." and ".." entries come first, as in a real Windows listing, so the tree has to leave them
    // out. A name with a dot in it is reported as a file, which here covers ".git" as well as
    // "notes.txt".
    bool List(const CString& folder, std::vector<FolderEntry>& entries) override
    {
        const auto it = folders.find(folder.GetString());
        if (it == folders.end())
            return false;
        entries.push_back({".", true});
        entries.push_back({"..", true});
        for (const std::string& name : it->second)
            entries.push_back({name.c_str(), name.find('.') == std::string::npos});
        return true;
    }
    // Accepts a path with or without its trailing backslash. A folder exists only if it has its
    // own key, so "$x" is listed under D: but is not a folder by this test.
    bool IsFolder(const CString& path) override
    {
        std::string p = path.GetString();
        if (p.empty() || p.back() != '\\')
            p += '\\';
        return folders.count(p) != 0;
    }
    // Only the drive letter counts. 1 is what Win32 GetDriveType returns for a root that does not
    // exist.
    UINT DriveType(const CString& root) override
    {
        const auto it = drives.find(root[0]);
        return it == drives.end() ? 1 : it->second;
    }
    // A drive without a label gives an empty string, and the tree then shows the bare "D:" instead
    // of a form like "System (C:)".
    CString VolumeLabel(const CString& root) override
    {
        const auto it = labels.find(root[0]);
        return it == labels.end() ? CString() : CString(it->second.c_str());
    }
    std::map<std::string, std::vector<std::string>> folders;
    std::map<char, UINT> drives;
    std::map<char, std::string> labels;
};

FakeTree MakeTree()
{
    FakeTree fs;
    fs.drives = {{'A', kDriveRemovable}, {'C', kDriveFixed}, {'D', kDriveFixed},
                 {'E', kDriveRemovable}, {'F', 5 /* CD */}, {'Z', kDriveRemote}};
    fs.labels = {{'C', "System"}, {'E', "Data"}};
    // Names are stored out of order and in mixed case on purpose: a plain byte sort would put
    // "May" before "june" and "Zeta" before "alpha", so the expected lists also prove that sorting
    // ignores case.
    fs.folders = {
        {"C:\\", {"Windows"}},
        {"D:\\", {"Zeta", "alpha", "Photos", "$x", ".git", "Beta", "notes.txt"}},
        {"D:\\Photos\\", {"2021", "2020", "raw.cr2"}},
        {"D:\\Photos\\2020\\", {"june", "May"}},
        {"D:\\Photos\\2020\\june\\", {}},
        {"D:\\Photos\\2020\\May\\", {}},
        {"D:\\Photos\\2021\\", {}},
        {"D:\\Zeta\\", {}}, {"D:\\alpha\\", {}}, {"D:\\Beta\\", {}},
        {"E:\\", {}}, {"Z:\\", {}}, {"C:\\Windows\\", {}},
    };
    return fs;
}

std::vector<std::string> Texts(const PathBarTree& bar)
{
    std::vector<std::string> texts;
    for (int r = 0; r < bar.Count(); ++r)
        texts.push_back(bar.DisplayText(r).GetString());
    return texts;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(PathBarTreeTest, CurrentFolderExpandsItsDriveWithTheLastFolderHighlighted)
{
    FakeTree fs = MakeTree();
    PathBarTree bar(fs);
    // Neither path exists in the fake tree, yet both get a row. The other tests leave them unset,
    // and their rows start at C:.
    bar.m_desktopFolder = "C:\\Users\\me\\Desktop";
    bar.m_picturesFolder = "C:\\Users\\me\\Pictures";
    bar.Rebuild("D:\\Photos\\2020\\");
    // A and CD drives are never listed; "$x", ".git" and files are skipped; sorted any case.
    EXPECT_EQ(Strings({"Desktop", "My Pictures", "System (C:)", "D:", "alpha", "Beta", "Photos",
                       "2020", "june", "May", "2021", "Zeta", "Data (E:)", "Z:"}),
              Texts(bar));
    // Row 7 is "2020": the two special folders, C:, D:, then alpha, Beta and Photos come before
    // it. The assertion stops the test before a wrong index reaches Entry.
    ASSERT_EQ(7, bar.m_highlighted);
    EXPECT_EQ("D:\\Photos\\2020\\", bar.Entry(bar.m_highlighted));
    // Depth counts levels below the drive: Photos is 1, 2020 is 2. The desktop entry is 0 although
    // its path runs deeper.
    EXPECT_EQ(2, PathBarTree::Depth(bar.Entry(7)));
    EXPECT_EQ(0, PathBarTree::Depth(bar.Entry(3)));
    EXPECT_EQ(0, PathBarTree::Depth(bar.Entry(0)));
    EXPECT_EQ(kPathIconSpecial, bar.IconIndex(1, false));
    EXPECT_EQ(kPathIconDrive, bar.IconIndex(2, false));
    EXPECT_EQ(kPathIconFolder, bar.IconIndex(4, false));
    EXPECT_EQ(kPathIconFavourite, bar.IconIndex(4, true));

    // With expand-highlighted cleared the last folder is only highlighted.
    bar.m_expandHighlighted = 0;
    // The flag takes effect on the rebuild. june and May disappear, while row 7 stays highlighted
    // because the rows above it are unchanged.
    bar.Rebuild("D:\\Photos\\2020\\");
    EXPECT_EQ(Strings({"Desktop", "My Pictures", "System (C:)", "D:", "alpha", "Beta", "Photos",
                       "2020", "2021", "Zeta", "Data (E:)", "Z:"}),
              Texts(bar));
    EXPECT_EQ(7, bar.m_highlighted);
}

TEST(PathBarTreeTest, MissingFolderShowsTheTreeOfC)
{
    FakeTree fs = MakeTree();
    PathBarTree bar(fs);
    bar.Rebuild("Q:\\nowhere\\");
    EXPECT_EQ(Strings({"System (C:)", "Windows", "D:", "Data (E:)", "Z:"}), Texts(bar));
    EXPECT_EQ(0, bar.m_highlighted);
}

TEST(PathBarTreeTest, DragOfFourPixelsDoesNotScrollFiveDo)
{
    FakeTree fs = MakeTree();
    for (int dy : {4, -4, 5}) {
        SCOPED_TRACE(dy);
        // Each pass needs a fresh bar, since a release that counts as a click changes the
        // highlight and the rows.
        PathBarTree bar(fs);
        bar.Rebuild("D:\\Photos\\2020\\");
        bar.UpdateMinOffset(100);   // 12 rows of 16 in 100 px
        bar.m_scrollOffset = -20;
        bar.Press(POINT{10, 50}, 120, 100);
        // The row comes from the pointer's place in the content: (50 + 20) / 16 = 4, which is
        // Photos. Moving 4 px either way stays on that row (66 / 16 and 74 / 16 are both 4), so
        // the release counts as a click and returns a folder.
        EXPECT_EQ(4, bar.m_pressedRow);
        bar.Move(POINT{10, 50 + dy}, 100);
        const bool scrolled = std::abs(dy) >= 5;
        EXPECT_EQ(scrolled ? -20 + dy : -20, bar.m_scrollOffset);
        EXPECT_EQ(scrolled, bar.DragCursor());
        const CString folder = bar.Release(POINT{10, 50 + dy});
        EXPECT_EQ(scrolled, folder.IsEmpty());   // a drag navigates nowhere
    }
}

TEST(PathBarTreeTest, ClickShowsTheFolderAndKeepsItUnderThePointer)
{
    FakeTree fs = MakeTree();
    PathBarTree bar(fs);
    bar.Rebuild("D:\\Photos\\2020\\");   // rows: C:, D:, alpha, ...
    const Strings before = Texts(bar);
    ASSERT_EQ("alpha", before[2]);
    bar.Press(POINT{10, 2 * 16 + 3}, 120, 400);
    const CString folder = bar.Release(POINT{10, 2 * 16 + 3});
    EXPECT_EQ("D:\\alpha\\", folder);
    EXPECT_EQ("D:\\alpha\\", bar.Entry(bar.m_highlighted));
    // Photos folded away: alpha keeps its row.
    EXPECT_EQ(2, bar.m_highlighted + bar.m_scrollOffset / 16);

    // Clicking the highlighted row again folds and unfolds it, without navigating.
    const int row = bar.m_highlighted;
    // Turns a row back into a client y, 3 px inside the row; the scroll offset is zero or
    // negative, so it is added.
    const int y = row * 16 + bar.m_scrollOffset + 3;
    bar.Press(POINT{10, y}, 120, 400);
    EXPECT_TRUE(bar.Release(POINT{10, y}).IsEmpty());
    EXPECT_EQ(0, bar.m_expandHighlighted);

    // A release below the entries highlights nothing.
    bar.Press(POINT{10, 390}, 120, 400);
    EXPECT_TRUE(bar.Release(POINT{10, 390}).IsEmpty());
    // 390 / 16 is row 24, far past the last entry. The highlight is left out of range instead of
    // being reset to -1, so check it against Count() before passing it to Entry.
    EXPECT_GE(bar.m_highlighted, bar.Count());
}

TEST(PathBarTreeTest, WheelRubberBandAndSelectedRowVisibility)
{
    FakeTree fs = MakeTree();
    PathBarTree bar(fs);
    bar.Rebuild("D:\\Photos\\2020\\");
    bar.UpdateMinOffset(100);   // 12 rows: minimum 100 - 192
    // One wheel step is 20 px whatever the size of the delta. The loop below uses -1 and still
    // gets from -20 to the minimum of 100 - 192 = -92, where it is held.
    bar.ScrollByWheel(-120, 30);
    EXPECT_EQ(-20, bar.m_scrollOffset);
    // The hovered row follows the scroll although the pointer has not moved: y 30 now lies over
    // row 3.
    EXPECT_EQ((30 + 20) / 16, bar.m_hover);
    for (int i = 0; i < 10; ++i)
        bar.ScrollByWheel(-1, 30);
    EXPECT_EQ(-92, bar.m_scrollOffset);
    bar.ScrollByWheel(0, 30);
    EXPECT_EQ(-92, bar.m_scrollOffset);

    bar.m_scrollOffset = -192;   // 100 px past the end
    int ticks = 0;
    // RubberTick returns false on the tick that lands, so the loop counts one tick fewer than were
    // made.
    while (bar.RubberTick())
        ++ticks;
    EXPECT_EQ(-92, bar.m_scrollOffset);
    EXPECT_EQ(13, ticks);   // the 14th tick lands: 100 px return in 14 ticks
    bar.m_scrollOffset = 50;
    ticks = 0;
    while (bar.RubberTick())
        ++ticks;
    EXPECT_EQ(0, bar.m_scrollOffset);

    bar.m_scrollOffset = 0;
    bar.EnsureSelectedVisible(100);   // row 5 (2020) ends at 96: visible
    EXPECT_EQ(0, bar.m_scrollOffset);
    bar.m_highlighted = 10;
    bar.EnsureSelectedVisible(100);
    // Row 10 starts at 160 and lay below the 100 px view; its top is brought to y 48. The result,
    // -112, is past the -92 minimum, so this call does not clamp to it.
    EXPECT_EQ(-160 + 48, bar.m_scrollOffset);
}
