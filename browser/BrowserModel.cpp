// Listing, navigation, filter, geometry and scrolling of the thumbnail browser.
#include "browser/BrowserModel.h"
#include "browser/ListScrolling.h"

#include "image/names/AcceptedImageName.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSecondUpCellAfter = 50;
constexpr int kMaxColumns = 8;
constexpr float kOnePerColumnWidth = 1.0f / 150.0f;


// Lower-cases each path once rather than in every comparison. The sort is stable, so paths that
// differ only in case keep the order the file system gave them.
void SortByLowerPath(std::vector<CString>& paths)
{
    std::vector<std::pair<CString, CString>> keyed;
    keyed.reserve(paths.size());
    for (const CString& p : paths)
        keyed.emplace_back(LowerAscii(p), p);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return std::strcmp(a.first.GetString(), b.first.GetString()) < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        paths[i] = keyed[i].second;
}

// A null list means the parent did not ask for it; otherwise the old contents are replaced.
void Fill(CStringArray* out, const std::vector<CString>& paths)
{
    if (!out)
        return;
    out->RemoveAll();
    for (const CString& p : paths)
        out->Add(p);
}

}  // namespace

bool BrowserModel::ListFolder(const CString& path)
{
    // HandleKey stores typed letters as capitals, while the names below are compared in lower
    // case.
    m_searchText = LowerAscii(m_searchText);
    CString folder = path;
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    m_currentFolder = folder;

    std::vector<FolderEntry> entries;
    // The result is not needed: a folder that cannot be read leaves entries empty, and without a
    // filter the ".." cell is still added as a way out.
    m_fs.List(folder, entries);
    std::vector<CString> folders, files;
    for (const FolderEntry& e : entries) {
        if (e.name.IsEmpty() || e.name == "." || e.name == "..")
            continue;
        const CString full = folder + e.name;
        // Folders whose name starts with a dot are dropped, and files must pass the image name
        // test.
        if (e.isFolder ? e.name[0] == '.' : !IsAcceptedImageName(full))
            continue;
        // The typed text may occur anywhere in the name, and it filters folders as well as files.
        if (!m_searchText.IsEmpty() && LowerAscii(e.name).Find(m_searchText) < 0)
            continue;
        (e.isFolder ? folders : files).push_back(full);
    }
    SortByLowerPath(folders);
    SortByLowerPath(files);

    if (m_searchText.IsEmpty())
        m_items.push_back({folder + "..", 1, 0});
    for (const CString& f : folders)
        m_items.push_back({f, 1, 0});
    for (const CString& f : files)
        m_items.push_back({f, 0, 0});
    // A long list gets a second way up at its end: 50 files give one ".." cell, 51 give two.
    if (files.size() > size_t(kSecondUpCellAfter) && m_searchText.IsEmpty())
        m_items.push_back({folder + "..", 1, 0});

    Fill(m_folderListOutput, folders);
    Fill(m_fileListOutput, files);
    return m_folderListOutput || m_fileListOutput;
}

void BrowserModel::AddDrives()
{
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        CString root;
        root.Format("%c:\\", letter);
        if (IsListedDrive(m_fs.DriveType(root)))
            m_items.push_back({root, 1, 0});
    }
}

// The path is taken by value, so one that came from m_items outlives the clear below. A path that
// is empty or no folder leads to the computer list.
BrowserModel::NavigateResult BrowserModel::Navigate(CString path)
{
    NavigateResult result;
    m_items.clear();
    m_searchText.Empty();
    const int length = path.GetLength();
    // Drops the ".." and then the last folder: "C:\Photos\2020\.." becomes "C:\Photos". "C:\.."
    // becomes "C:", which has no backslash left, so the path is emptied and the computer list
    // appears.
    if (length > 2 && path.Right(3) == "\\..") {
        path = path.Left(length - 3);
        const int slash = path.ReverseFind('\\');
        path = slash >= 0 ? path.Left(slash) : CString();
    }
    if (!path.IsEmpty() && !m_fs.IsFolder(path))
        path.Empty();
    if (path.IsEmpty()) {
        // The computer list; the current folder stays what it was.
        if (!m_desktopFolder.IsEmpty())
            m_items.push_back({m_desktopFolder, 1, 0});
        if (!m_picturesFolder.IsEmpty())
            m_items.push_back({m_picturesFolder, 1, 0});
        AddDrives();
    } else {
        result.listed = path;
        result.notify = ListFolder(path);
    }
    m_scrollOffset = 0;
    m_currentIndex = -1;
    return result;
}

// Keeps the search text, scroll offset and current index, unlike Navigate. The drives come up only
// while no folder has been listed yet.
bool BrowserModel::Refresh()
{
    m_items.clear();
    if (m_currentFolder.IsEmpty()) {
        AddDrives();
        return false;
    }
    return ListFolder(m_currentFolder);
}

bool BrowserModel::RefreshToTop()
{
    const bool notify = Refresh();
    m_scrollOffset = 0;
    return notify;
}

void BrowserModel::UpdateColumns(int w)
{
    const int columns = int(float(w - 10) * kOnePerColumnWidth);
    // A width of 800 gives 790 / 150, so 5 columns. The lower bound of 1 also keeps CellWidth from
    // dividing by zero.
    m_columns = std::clamp(columns, 1, kMaxColumns);
}

int BrowserModel::UpdateMinScroll(int w, int clientBottom, bool hasFavourites)
{
    // Rounds up to whole rows: 9 items in 4 columns give 8 / 4 + 1 = 3.
    const int rows = (int(m_items.size()) - 1) / m_columns + 1;
    const int strip = hasFavourites ? kFavouritesStripHeight : 0;
    m_minScroll = clientBottom - rows * RowHeight(w) - strip;
    return m_minScroll;
}

// Space right of the last column counts as that column. The index can lie past the last item, so
// callers must check it. With 5 columns, cells of 160 x 120 and an offset of -300, the point (170,
// 100) gives 3 * 5 + 1 = 16.
int BrowserModel::HitTest(POINT pt, int w) const
{
    const int cell = CellWidth(w), row = RowHeight(w);
    if (cell <= 0 || row <= 0)
        return -1;
    const int x = std::min(int(pt.x), m_columns * cell - 1);
    return ((pt.y - m_scrollOffset) / row) * m_columns + x / cell;
}

RECT BrowserModel::CellRect(int index, int w) const
{
    const int cell = CellWidth(w), row = RowHeight(w);
    const int left = (index % m_columns) * cell;
    const int top = (index / m_columns) * row + m_scrollOffset;
    // The extra pixel makes neighbouring cells overlap by one line at their shared edge.
    return RECT{left, top, left + cell + 1, top + row + 1};
}

// The minimum of 2 keeps Page from dividing by zero when the cells are very narrow.
int BrowserModel::RowHeightAtLeast2(int w) const
{
    return int(std::max(float(CellWidth(w)) * m_aspect, 2.0f));
}

void BrowserModel::ClampOffset()
{
    if (m_scrollOffset > 0)
        m_scrollOffset = 0;
    if (m_scrollOffset < m_minScroll)
        m_scrollOffset = m_minScroll;
}

bool BrowserModel::HandleKey(UINT key, bool ctrlOrAlt, int windowWidth, int clientHeight)
{
    switch (key) {
    case kKeyHome:
        ScrollHome(windowWidth);
        return false;
    case kKeyEnd:
        ScrollEnd(windowWidth);
        return false;
    case kKeyPageDown:
        PageDown(windowWidth, clientHeight);
        return false;
    case kKeyPageUp:
        PageUp(windowWidth, clientHeight);
        return false;
    case kKeyShift:
        return false;
    case kKeyDown:
    case kKeyRight:
    case kKeyUp:
    case kKeyLeft: {
        const int step = RowHeightAtLeast2(windowWidth);
        m_scrollOffset += (key == kKeyDown || key == kKeyRight) ? -step : step;
        ClampOffset();
        return false;
    }
    default:
        break;
    }
    // Tested after the scrolling keys, so those work with Ctrl or Alt held, while other
    // combinations leave the filter alone.
    if (ctrlOrAlt)
        return false;
    // When the flag is set, the next key starts a new search text instead of extending the old
    // one.
    if (m_searchRestart)
        m_searchText.Empty();
    m_searchRestart = 0;
    if (key == kKeyBack) {
        if (!m_searchText.IsEmpty())
            m_searchText.Truncate(m_searchText.GetLength() - 1);
    } else if (key == kKeyEscape) {
        m_searchText.Empty();
    } else if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        if (m_searchText.GetLength() < kSearchTextLimit)
            m_searchText += char(key);
    }
    RefreshToTop();
    return true;
}

bool BrowserModel::ScrollByWheel(int delta)
{
    // The low 16 bits hold a signed amount of which only the sign counts: 0xFF88 is -120 and
    // scrolls down by one kWheelStep.
    const short step = short(delta & 0xFFFF);
    if (step == 0)
        return true;
    m_scrollOffset += step > 0 ? kWheelStep : -kWheelStep;
    // The order of the two limits matters for a short list: with a minimum of 150, an offset of
    // -40 first becomes 150 and is then set to 0.
    if (m_scrollOffset < m_minScroll && m_scrollOffset < 0)
        m_scrollOffset = m_minScroll;
    if (m_scrollOffset > 0)
        m_scrollOffset = 0;
    return true;
}

void BrowserModel::Page(int w, int clientHeight, int direction)
{
    const int r = RowHeightAtLeast2(w);
    const int page = std::max(clientHeight / r, 1);
    // Pages from a whole row: with rows of 150, a height of 500 and an offset of -370, paging down
    // gives 150 * (-2 - 3) = -750.
    m_scrollOffset = r * (m_scrollOffset / r + direction * page);
    ClampOffset();
}

bool BrowserModel::SpringTick()
{
    m_scrollOffset = RubberBandStep(m_scrollOffset, m_minScroll);
    return OutOfRange();
}

// An index outside the list, as HitTest can return, is ignored, and so are folders.
void BrowserModel::ToggleCheck(int index)
{
    if (index >= 0 && index < int(m_items.size()) && !m_items[size_t(index)].isFolder)
        m_items[size_t(index)].checked ^= 1;
}

void BrowserModel::ClearChecks()
{
    if (!m_checkBoxMode)
        return;
    for (BrowserItem& item : m_items)
        item.checked = 0;
}

// Appends to out without emptying it. Check-box mode gives the checked files in list order;
// otherwise it is the current item at most, and nothing if that is a folder.
void BrowserModel::GetChosenFiles(CStringArray& out) const
{
    if (m_checkBoxMode) {
        for (const BrowserItem& item : m_items)
            if (item.checked)
                out.Add(item.path);
        return;
    }
    if (m_currentIndex >= 0 && m_currentIndex < int(m_items.size()) &&
        !m_items[size_t(m_currentIndex)].isFolder)
        out.Add(m_items[size_t(m_currentIndex)].path);
}

// "C:\" gives "C:", "C:\Photos\a.jpg" gives "a.jpg" and an up cell gives "..".
CString BrowserModel::ItemLabel(const CString& path, bool isFolder)
{
    CString text = path;
    if (isFolder && !text.IsEmpty() && text[text.GetLength() - 1] == '\\')
        text.Truncate(text.GetLength() - 1);
    const int slash = text.ReverseFind('\\');
    return slash >= 0 ? text.Mid(slash + 1) : text;
}
