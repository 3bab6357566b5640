// The path bar's entries and its row scrolling and clicking.
#include "browser/PathBarTree.h"
#include "browser/ListScrolling.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Keeps the path bar as one flat list of strings: special names, drive roots, and the subfolders
// inserted under each opened folder. Rebuild starts the list over and ExpandPath opens one level
// after another, each looking for a row the level before inserted. Press, Move and Release share
// the pressed row, the button state and the scroll offset; a pressed row of -1 means the gesture
// is no longer a click. UpdateMinOffset has to run again after the rows change, because scrolling
// and the thumb use its stored result.
constexpr char kDesktop[] = "Desktop";
constexpr char kMyPictures[] = "My Pictures";
constexpr int kDragThreshold = 5;
constexpr int kMinThumb = 18;


bool EndsWithBackslash(const CString& s) { return !s.IsEmpty() && s[s.GetLength() - 1] == '\\'; }

bool IsDriveRoot(const CString& s) { return s.GetLength() == 3 && s[1] == ':' && s[2] == '\\'; }

}  // namespace

void PathBarTree::Rebuild(CString folder)
{
    m_entries.RemoveAll();
    m_driveLabels.RemoveAll();
    // An empty folder is let through and opens nothing: ExpandPath makes it a lone backslash,
    // which matches no entry.
    if (!folder.IsEmpty() && !m_fs.IsFolder(folder))
        folder = "C:\\";
    if (!m_desktopFolder.IsEmpty())
        m_entries.Add(kDesktop);
    if (!m_picturesFolder.IsEmpty())
        m_entries.Add(kMyPictures);
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        CString root;
        root.Format("%c:\\", letter);
        if (IsListedDrive(m_fs.DriveType(root))) {
            // The root fills the first three characters and the label follows, as in "D:\Data";
            // DisplayText splits it there.
            m_driveLabels.Add(root + m_fs.VolumeLabel(root));
            m_entries.Add(root);
        }
    }
    ExpandPath(folder);
}

void PathBarTree::ExpandPath(CString path)
{
    if (!EndsWithBackslash(path))
        path += '\\';
    // For "C:\Art\Cats\" the prefixes are "C:", "C:\Art" and "C:\Art\Cats"; a level that has no
    // row ends the walk.
    for (int at = path.Find('\\'); at >= 0; at = path.Find('\\', at + 1)) {
        const CString prefix = path.Left(at);
        const bool last = at == path.GetLength() - 1;
        // A collapsed last folder is only highlighted; its subfolders are not listed.
        if (!m_expandHighlighted && last) {
            for (int row = Count() - 1; row >= 0; --row)
                if (m_entries[row] == path) {
                    m_highlighted = row;
                    break;
                }
            return;
        }
        if (!ExpandEntry(prefix) || last)
            return;
    }
}

BOOL PathBarTree::ExpandEntry(const CString& folder)
{
    CString key = LowerAscii(folder);
    if (!EndsWithBackslash(key))
        key += '\\';
    for (int row = 0; row < Count(); ++row)
        if (LowerAscii(m_entries[row]) == key) {
            m_highlighted = row;
            ExpandFolder(row, m_entries[row]);
            return TRUE;
        }
    return FALSE;
}

void PathBarTree::ExpandFolder(int row, const CString& folder)
{
    // Copied first, since ExpandEntry passes an element of m_entries and the insertions below
    // change that array.
    CString base = folder;
    if (!EndsWithBackslash(base))
        base += '\\';
    std::vector<FolderEntry> found;
    m_fs.List(base, found);
    std::vector<std::pair<CString, CString>> subfolders;   // lower-cased key, path
    for (const FolderEntry& e : found) {
        if (e.name.IsEmpty() || e.name == "." || e.name == ".." || !e.isFolder)
            continue;
        if (e.name[0] == '.' || e.name[0] == '$')
            continue;
        const CString path = base + e.name + "\\";
        subfolders.emplace_back(LowerAscii(path), path);
    }
    // Equal keys keep their listing order.
    std::stable_sort(subfolders.begin(), subfolders.end(), [](const auto& a, const auto& b) {
        // The closing backslash is part of the key, so "art 2\" comes before "art\".
        return std::strcmp(a.first.GetString(), b.first.GetString()) < 0;
    });
    for (size_t i = 0; i < subfolders.size(); ++i)
        m_entries.InsertAt(row + 1 + INT_PTR(i), subfolders[i].second);
}

// "C:\" gives 0 and "C:\Art\Cats\" gives 2; the special names have no backslash and are held at 0.
int PathBarTree::Depth(const CString& entry)
{
    int slashes = 0;
    for (int i = 0; i < entry.GetLength(); ++i)
        slashes += entry[i] == '\\';
    return std::max(slashes - 1, 0);
}

CString PathBarTree::DisplayText(int row) const
{
    if (row < 0 || row >= Count())
        return CString();
    const CString& entry = m_entries[row];
    CString label;
    if (IsDriveRoot(entry))
        for (INT_PTR i = 0; i < m_driveLabels.GetSize(); ++i)
            if (m_driveLabels[i].Left(3) == entry) {
                label = m_driveLabels[i].Mid(3);
                break;
            }
    CString text = entry;
    if (EndsWithBackslash(text))
        text.Truncate(text.GetLength() - 1);
    const int slash = text.ReverseFind('\\');
    if (slash >= 0)
        text = text.Mid(slash + 1);
    // A drive "C:\" labelled System reads "System (C:)", and without a label "C:".
    return label.IsEmpty() ? text : label + " (" + text + ")";
}

int PathBarTree::IconIndex(int row, bool isFavourite) const
{
    const CString text = DisplayText(row);
    if (text == kDesktop || text == kMyPictures)
        return kPathIconSpecial;
    if (IsDriveRoot(m_entries[row]))
        return kPathIconDrive;
    return isFavourite ? kPathIconFavourite : kPathIconFolder;
}

CString PathBarTree::FolderOf(int row) const
{
    const CString& entry = m_entries[row];
    if (entry == kMyPictures)
        return m_picturesFolder;
    if (entry == kDesktop)
        return m_desktopFolder;
    return entry;
}

int PathBarTree::UpdateMinOffset(int clientBottom)
{
    // With 30 rows in 300 px this is 300 - 480 = -180; a positive result means that the rows fit.
    m_minOffset = clientBottom - kPathRowHeight * Count();
    return m_minOffset;
}

void PathBarTree::EnsureSelectedVisible(int clientHeight)
{
    if (m_highlighted < 0) {
        m_scrollOffset = 0;
        return;
    }
    const int y = m_highlighted * kPathRowHeight + m_scrollOffset;
    // A row below the view is brought to y 48, leaving three rows above it; one above the view
    // goes to the top edge.
    if (y + kPathRowHeight > clientHeight)
        m_scrollOffset = -kPathRowHeight * m_highlighted + 48;
    else if (y < 0)
        m_scrollOffset = -kPathRowHeight * m_highlighted;
}

int PathBarTree::ClampedOffset(double value) const
{
    // std::clamp needs its low bound at or below the high one, so a list that fits gets the range
    // 0 to 0.
    return std::clamp(int(value), std::min(m_minOffset, 0), 0);
}

void PathBarTree::ScrollByWheel(int delta, int pointerY)
{
    if (delta == 0)
        return;
    m_scrollOffset = ClampedOffset(m_scrollOffset + (delta > 0 ? kPathWheelStep : -kPathWheelStep));
    m_hover = (pointerY - m_scrollOffset) / kPathRowHeight;
}

bool PathBarTree::RubberTick()
{
    m_scrollOffset = RubberBandStep(m_scrollOffset, m_minOffset);
    return OutOfRange();
}

int PathBarTree::ThumbHeight(int clientHeight) const
{
    return std::max(kMinThumb, clientHeight + m_minOffset);
}

RECT PathBarTree::ThumbRect(int clientWidth, int clientHeight) const
{
    const int t = ThumbHeight(clientHeight);
    // Half way, at offset -90 of -180 with a 120 px thumb in 300 px, top is 90; max and min keep
    // the thumb in view while the content is over-scrolled.
    const int top = m_minOffset < 0
                        ? std::max(0, int(double(clientHeight - t) * m_scrollOffset / m_minOffset))
                        : 0;
    return RECT{clientWidth - kPathScrollBarWidth, top, clientWidth,
                std::min(top + t, clientHeight)};
}

void PathBarTree::Press(POINT pt, int clientWidth, int clientHeight)
{
    m_thumbHeld = 0;
    m_thumbGrab = 0;
    m_buttonDown = 1;
    m_pressPoint = m_lastPoint = pt;
    if (Scrollable() && pt.x >= clientWidth - kPathScrollBarWidth) {
        m_scrollBarHot = m_thumbHeld = 1;
        m_pressedRow = -1;
        const RECT thumb = ThumbRect(clientWidth, clientHeight);
        if (pt.y >= thumb.top && pt.y < thumb.bottom) {
            // The distance to the thumb's centre keeps the thumb from jumping on the first Move: a
            // thumb from 90 to 210 pressed at 100 gives 50.
            m_thumbGrab = (thumb.top + thumb.bottom) / 2 - pt.y;
        } else {
            const int t = ThumbHeight(clientHeight), span = clientHeight - t;
            if (span > 0)
                m_scrollOffset = ClampedOffset(double(pt.y - t / 2) / span * m_minOffset);
        }
        return;
    }
    m_pressedRow = (pt.y - m_scrollOffset) / kPathRowHeight;
}

void PathBarTree::Move(POINT pt, int clientHeight)
{
    if (!m_buttonDown)
        return;
    if (m_thumbHeld) {
        const int t = ThumbHeight(clientHeight), span = clientHeight - t;
        if (span > 0)
            m_scrollOffset = ClampedOffset(double(pt.y + m_thumbGrab - t / 2) / span * m_minOffset);
        m_lastPoint.y = pt.y;
        m_pressedRow = -1;
        return;
    }
    // m_lastPoint stays put below the threshold, so the first real step also covers the movement
    // ignored so far.
    if (std::abs(pt.y - m_pressPoint.y) < kDragThreshold)
        return;
    m_scrollOffset += pt.y - m_lastPoint.y;
    m_lastPoint.y = pt.y;
    m_pressedRow = -1;
}

CString PathBarTree::Release(POINT pt)
{
    m_scrollBarHot = m_thumbHeld = 0;
    if (!m_buttonDown)
        return CString();
    m_buttonDown = 0;
    if (m_pressedRow == -1)
        return CString();
    const int previous = m_highlighted;
    m_highlighted = (pt.y - m_scrollOffset) / kPathRowHeight;
    if (m_highlighted < 0 || m_highlighted >= Count())
        return CString();
    const CString folder = FolderOf(m_highlighted);
    CString navigate;
    // Clicking the highlighted row flips its expansion and navigates nowhere.
    if (m_highlighted == previous) {
        m_expandHighlighted = !m_expandHighlighted;
    } else {
        m_expandHighlighted = 1;
        navigate = folder;
    }
    const int oldOffset = m_scrollOffset;
    Rebuild(folder);
    // Keeps the clicked folder under the pointer: row 5 at offset -20 lies at y 60; if it becomes
    // row 3, the offset 12 puts it at 60 again.
    m_scrollOffset = oldOffset + kPathRowHeight * m_pressedRow - kPathRowHeight * m_highlighted;
    return navigate;
}
