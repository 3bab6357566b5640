// The browser's listing, navigation, type-ahead, geometry and scrolling over real temporary
// folders, with fake drives.
#include "browser/BrowserModel.h"

#include "tests/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The real folders, and drives as the test says.
class FakeDrives : public BrowserFileSystem {
public:
    // Listing and folder checks go to the real disk, so the tests need real temporary folders,
    // while the drive answers below come from the maps and don't depend on the machine.
    bool List(const CString& folder, std::vector<FolderEntry>& entries) override
    {
        return SystemFileSystem().List(folder, entries);
    }
    bool IsFolder(const CString& path) override { return SystemFileSystem().IsFolder(path); }
    UINT DriveType(const CString& root) override
    {
        // Keyed by the first character of the root, so "C:\" looks up 'C'. A letter the test
        // didn't enter answers 1, which is the Win32 drive type for a root that doesn't exist.
        const auto it = drives.find(root[0]);
        return it == drives.end() ? 1 : it->second;
    }
    CString VolumeLabel(const CString& root) override
    {
        const auto it = labels.find(root[0]);
        return it == labels.end() ? CString() : it->second;
    }
    std::map<char, UINT> drives;
    std::map<char, CString> labels;
};

// The folder path as the browser keeps it: no trailing separator.
CString Base(const BrowserTempFolder& folder)
{
    std::string p = folder.Path();
    // BrowserTempFolder's constructor guarantees a final separator, so there is one character to
    // drop. Expected paths then add their own "\\".
    p.pop_back();
    return CString(p.c_str());
}

// Reduces the cells to their visible text in grid order, so one comparison checks filtering,
// sorting and the ".." cells together.
std::vector<std::string> Labels(const BrowserModel& model)
{
    std::vector<std::string> labels;
    for (const BrowserItem& item : model.Items())
        labels.push_back(BrowserModel::ItemLabel(item.path, item.isFolder).GetString());
    return labels;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(BrowserModelTest, ListsFoldersFirstThenAcceptedFilesInCaseInsensitiveOrder)
{
    BrowserTempFolder dir;
    // The mixed case matters: a plain byte sort would put "B" before "a". ".hidden" must not show
    // up in the listing at all.
    for (const char* f : {"B", "a", "d", ".hidden"})
        dir.MakeFolder(f);
    // "z.JPG" checks that the extension is matched without regard to case; "notes.txt" and
    // "c.tiff" must both be left out.
    for (const char* f : {"z.JPG", "a.png", "notes.txt", "c.tiff"})
        dir.MakeFile(f);
    FakeDrives fs;
    BrowserModel model(fs);
    CStringArray files, folders;
    // The outputs have to be attached before Navigate, which fills them and reports notify only
    // when there is somebody to tell.
    model.m_fileListOutput = &files;
    model.m_folderListOutput = &folders;
    const auto result = model.Navigate(Base(dir));
    EXPECT_TRUE(result.notify);
    EXPECT_EQ(Base(dir), result.listed);
    EXPECT_EQ(Strings({"..", "a", "B", "d", "a.png", "z.JPG"}), Labels(model));
    EXPECT_EQ(Base(dir) + "\\", model.CurrentFolder());
    EXPECT_EQ(1, model.Items()[0].isFolder);
    EXPECT_EQ(0, model.Items()[4].isFolder);
    ASSERT_EQ(2, files.GetSize());
    EXPECT_EQ(Base(dir) + "\\a.png", files[0]);
    EXPECT_EQ(3, folders.GetSize());   // the ".." cells are not among them
    EXPECT_EQ(-1, model.m_currentIndex);
    EXPECT_EQ(0, model.m_scrollOffset);

    // Without an output nobody is told.
    BrowserModel quiet(fs);
    EXPECT_FALSE(quiet.Navigate(Base(dir)).notify);
}

TEST(BrowserModelTest, MoreThanFiftyFilesEndWithASecondUpCell)
{
    // The two counts sit on either side of the limit: 50 files give 50 + 1 = 51 cells, 51 files
    // give 51 + 2 = 53.
    for (int count : {50, 51}) {
        SCOPED_TRACE(count);
        BrowserTempFolder dir;
        for (int i = 0; i < count; ++i)
            dir.MakeFile("f" + std::to_string(100 + i) + ".jpg");
        FakeDrives fs;
        BrowserModel model(fs);
        model.Navigate(Base(dir));
        const Strings labels = Labels(model);
        EXPECT_EQ("..", labels.front());
        EXPECT_EQ(count == 51, labels.back() == "..");
        EXPECT_EQ(size_t(count + (count == 51 ? 2 : 1)), labels.size());
    }
}

TEST(BrowserModelTest, TypingFiltersWithoutUpCellsAndEscapeRestores)
{
    BrowserTempFolder dir;
    dir.MakeFolder("IMGdir");
    dir.MakeFolder("other");
    for (const char* f : {"IMG_1.jpg", "img2.png", "photo.jpg", "xIMg.bmp"})
        dir.MakeFile(f);
    FakeDrives fs;
    BrowserModel model(fs);
    model.Navigate(Base(dir));
    const Strings all = Labels(model);
    // Each key narrows the list. The text may stand anywhere in the name, so "xIMg.bmp" stays, and
    // folders are filtered as well, so "IMGdir" stays while "other" goes.
    for (UINT key : {UINT('I'), UINT('M'), UINT('G')})
        EXPECT_TRUE(model.HandleKey(key, false, 800, 600));
    EXPECT_EQ("img", model.m_searchText);   // kept in lower case
    // Bytes of the lower-cased paths: "2" sorts before "_".
    EXPECT_EQ(Strings({"IMGdir", "img2.png", "IMG_1.jpg", "xIMg.bmp"}), Labels(model));
    EXPECT_TRUE(model.HandleKey(kKeyBack, false, 800, 600));
    EXPECT_EQ("im", model.m_searchText);
    EXPECT_TRUE(model.HandleKey(kKeyEscape, false, 800, 600));
    // Escape drops the whole text, not one letter as Backspace does, and brings back the full
    // listing including its ".." cell.
    EXPECT_EQ(all, Labels(model));

    // A twelfth character is ignored; keys with Ctrl or Alt pass on untouched.
    for (UINT key : {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'A', 'B'})
        model.HandleKey(key, false, 800, 600);
    EXPECT_EQ("1234567890a", model.m_searchText);
    EXPECT_FALSE(model.HandleKey('C', true, 800, 600));
    EXPECT_EQ("1234567890a", model.m_searchText);

    // After a click the next key starts a new text.
    model.m_searchRestart = 1;
    model.HandleKey('H', false, 800, 600);
    EXPECT_EQ("h", model.m_searchText);
    EXPECT_EQ(Strings({"other", "photo.jpg"}), Labels(model));
}

TEST(BrowserModelTest, MissingFolderAndDriveRootUpGiveTheComputerList)
{
    BrowserTempFolder dir;
    dir.MakeFolder("gone");
    FakeDrives fs;
    // One drive of each kind. The CD drive D and the RAM disk F must not appear in the computer
    // list; fixed, removable and remote drives do.
    fs.drives = {{'C', kDriveFixed}, {'D', 5 /* CD */}, {'E', kDriveRemovable},
                 {'F', 6 /* RAM disk */}, {'Z', kDriveRemote}};
    BrowserModel model(fs);
    // Set by hand so that the two shell folders have known names; they come ahead of the drives in
    // the list.
    model.m_desktopFolder = "C:\\Users\\me\\Desktop";
    model.m_picturesFolder = "C:\\Users\\me\\Pictures";
    model.Navigate(Base(dir));
    // Taken after a listing that worked, to show below that falling back to the computer list
    // doesn't move the current folder.
    const CString listed = model.CurrentFolder();

    const Strings computer{"Desktop", "Pictures", "C:", "E:", "Z:"};
    struct Case {
        const char* name;
        CString path;
    } cases[] = {
        {"deleted folder", Base(dir) + "\\gone-now"},
        {"root and up", "C:\\.."},
        {"empty", ""},
    };
    // All three paths end in the same place: the result names no listed folder and the items are
    // the computer list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = model.Navigate(c.path);
        EXPECT_TRUE(result.listed.IsEmpty());
        EXPECT_EQ(computer, Labels(model));
        EXPECT_EQ(listed, model.CurrentFolder());   // left as it was
    }
    // Refresh lists the folder shown before; before any listing it gives only the drives.
    model.Refresh();
    EXPECT_EQ(Strings({"..", "gone"}), Labels(model));
    BrowserModel fresh(fs);
    fresh.Refresh();
    EXPECT_EQ(Strings({"C:", "E:", "Z:"}), Labels(fresh));
}

TEST(BrowserModelTest, UpCellLeadsToTheParentFolder)
{
    BrowserTempFolder dir;
    dir.MakeFolder("sub");
    dir.MakeFolder("sub/inner");
    FakeDrives fs;
    BrowserModel model(fs);
    model.Navigate(Base(dir) + "\\sub");
    EXPECT_EQ(Strings({"..", "inner"}), Labels(model));
    // The result names the parent without a trailing backslash, while CurrentFolder() carries one.
    // Code comparing the two has to allow for that.
    const auto up = model.FolderUp();
    EXPECT_EQ(Base(dir), up.listed);
    EXPECT_EQ(Base(dir) + "\\", model.CurrentFolder());
}

TEST(BrowserModelTest, ColumnsFollowTheWidth)
{
    // The expected values fit (width - 10) / 150 rounded down and held between 1 and 8: 1000 gives
    // 990 / 150 = 6, 1400 would give 9 but stops at 8, and 5 still gives one column.
    struct Case {
        int width, columns;
    } cases[] = {{159, 1}, {160, 1}, {310, 2}, {1000, 6}, {1210, 8}, {1400, 8}, {5, 1}};
    FakeDrives fs;
    BrowserModel model(fs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        model.UpdateColumns(c.width);
        EXPECT_EQ(c.columns, model.m_columns);
    }
}

TEST(BrowserModelTest, GeometryHitTestAndCells)
{
    BrowserTempFolder dir;
    for (int i = 0; i < 20; ++i)
        dir.MakeFile("p" + std::to_string(10 + i) + ".jpg");
    FakeDrives fs;
    BrowserModel model(fs);
    model.Navigate(Base(dir));
    model.UpdateColumns(610);   // 4 columns of 150, rows of 112
    ASSERT_EQ(4, model.m_columns);
    EXPECT_EQ(150, model.CellWidth(610));
    EXPECT_EQ(112, model.RowHeight(610));
    // Index 5 in four columns is row 1, column 1, so the cell starts at (150, 112). Right and
    // bottom are one pixel past the next cell's start: 150 + 150 + 1 = 301 and 112 + 112 + 1 =
    // 225.
    const RECT cell = model.CellRect(5, 610);
    EXPECT_EQ(150, cell.left);
    EXPECT_EQ(112, cell.top);
    EXPECT_EQ(301, cell.right);   // neighbours share their border line
    EXPECT_EQ(225, cell.bottom);
    // 200 / 150 is column 1 and 150 / 112 is row 1, so the index is 1 * 4 + 1 = 5.
    EXPECT_EQ(5, model.HitTest(POINT{200, 150}, 610));
    EXPECT_EQ(3, model.HitTest(POINT{605, 10}, 610));   // right of the grid: last column
    // 21 items in 6 rows of 112, client 400 tall, no favourites.
    EXPECT_EQ(400 - 6 * 112, model.UpdateMinScroll(610, 400, false));
    // With favourites the range is 16 pixels longer, so the minimum falls from -272 to -288.
    EXPECT_EQ(400 - 6 * 112 - 16, model.UpdateMinScroll(610, 400, true));
    // Scrolled up by 100, client y 20 lies at 120 in the grid, which is row 1, and its first cell
    // is index 4.
    model.m_scrollOffset = -100;
    EXPECT_EQ(4, model.HitTest(POINT{10, 20}, 610));
}

TEST(BrowserModelTest, HomeAndEndOvershootAndSpringBack)
{
    BrowserTempFolder dir;
    for (int i = 0; i < 30; ++i)
        dir.MakeFile("p" + std::to_string(10 + i) + ".jpg");
    FakeDrives fs;
    BrowserModel model(fs);
    model.Navigate(Base(dir));
    model.UpdateColumns(610);
    // 30 files and the ".." cell make 31 items, so 8 rows of 4 and a minimum of -596.
    model.UpdateMinScroll(610, 300, false);   // 8 rows of 112: minimum 300 - 896
    const int minimum = model.m_minScroll;

    model.ScrollHome(610);
    EXPECT_EQ(112, model.m_scrollOffset);   // one row above the top
    std::vector<int> steps;
    while (model.SpringTick())
        steps.push_back(model.m_scrollOffset);
    // Each step is five sevenths of the last, rounded down: 112, 80, 57, 40. After 5 the next tick
    // settles on 0 and returns false, which is why 0 isn't among the steps.
    EXPECT_EQ(std::vector<int>({80, 57, 40, 28, 20, 14, 10, 7, 5}), steps);
    EXPECT_EQ(0, model.m_scrollOffset);

    model.ScrollEnd(610);
    EXPECT_EQ(minimum - 112, model.m_scrollOffset);
    int ticks = 0;
    // The same spring from the other side: it starts at -708 and has to stop exactly at -596, not
    // at 0.
    while (model.SpringTick())
        ++ticks;
    EXPECT_EQ(minimum, model.m_scrollOffset);
    EXPECT_GT(ticks, 5);

    // Page Up on the first page and Up at the top stay at 0; the wheel stays in range.
    model.m_scrollOffset = 0;
    model.PageUp(610, 300);
    EXPECT_EQ(0, model.m_scrollOffset);
    model.HandleKey(kKeyUp, false, 610, 300);
    EXPECT_EQ(0, model.m_scrollOffset);
    model.PageDown(610, 300);
    // A page is the whole rows that fit: 300 / 112 gives 2, and 2 * 112 = 224.
    EXPECT_EQ(-224, model.m_scrollOffset);
    model.ScrollByWheel(-120);
    EXPECT_EQ(-264, model.m_scrollOffset);
    // -120 moved 40 pixels, so a proportional step for -1 would be under one pixel and forty could
    // not cover the 332 left. Arriving at the minimum shows that a small delta still scrolls
    // properly and that the limit holds.
    for (int i = 0; i < 40; ++i)
        model.ScrollByWheel(-1);
    EXPECT_EQ(minimum, model.m_scrollOffset);
    model.ScrollByWheel(0x10000);   // zero in the low 16 bits: nothing
    EXPECT_EQ(minimum, model.m_scrollOffset);
}

TEST(BrowserModelTest, ChecksGiveThePicksInGridOrder)
{
    BrowserTempFolder dir;
    dir.MakeFolder("f");
    for (const char* f : {"c.jpg", "a.jpg", "b.jpg"})
        dir.MakeFile(f);
    FakeDrives fs;
    BrowserModel model(fs);
    model.Navigate(Base(dir));   // .., f, a, b, c
    model.m_checkBoxMode = 1;
    // Checked out of order on purpose: the picks must follow the grid, not the clicks.
    for (int i : {4, 1, 2, 3})
        model.ToggleCheck(i);   // the folder takes no mark
    CStringArray picks;
    model.GetChosenFiles(picks);
    ASSERT_EQ(3, picks.GetSize());
    EXPECT_EQ(Base(dir) + "\\a.jpg", picks[0]);
    EXPECT_EQ(Base(dir) + "\\c.jpg", picks[2]);
    // A second toggle takes the mark off b.jpg, leaving two.
    model.ToggleCheck(3);
    picks.RemoveAll();
    model.GetChosenFiles(picks);
    EXPECT_EQ(2, picks.GetSize());
    model.ClearChecks();
    picks.RemoveAll();
    model.GetChosenFiles(picks);
    EXPECT_EQ(0, picks.GetSize());

    model.m_checkBoxMode = 0;   // single pick: the current file only
    model.m_currentIndex = 2;
    model.GetChosenFiles(picks);
    ASSERT_EQ(1, picks.GetSize());
    // Index 1 is the folder. The array isn't emptied first, so a size still at 1 shows that a
    // folder adds nothing and that earlier contents stay.
    model.m_currentIndex = 1;
    model.GetChosenFiles(picks);
    EXPECT_EQ(1, picks.GetSize());
}

TEST(BrowserModelTest, ShortListingIsNeverOutOfRange)
{
    BrowserTempFolder dir;
    dir.MakeFile("a.jpg");
    FakeDrives fs;
    BrowserModel model(fs);
    model.Navigate(Base(dir));
    model.UpdateColumns(610);
    // Two items fill one row, so the minimum is 400 - 112 = 288. Offset 0 lies below that, yet
    // must count as in range; only an offset above 0, such as 30, is out.
    EXPECT_GT(model.UpdateMinScroll(610, 400, false), 0);   // the grid is shorter than the client
    EXPECT_FALSE(model.OutOfRange());   // no spring-back timer repainting for ever
    model.m_scrollOffset = 30;
    EXPECT_TRUE(model.OutOfRange());
}
