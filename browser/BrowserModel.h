// The thumbnail browser's window-free half: its items, listing and navigation over a file
// system, the type-ahead filter, the grid geometry and the scrolling with its spring-back.
#pragma once

#include "WinTypes.h"
#include "browser/BrowserFileSystem.h"
#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"

#include <vector>

struct BrowserItem {
    CString path;
    BYTE isFolder = 0;   // folders, drive roots and ".." cells
    BYTE checked = 0;    // only files
};

constexpr int kSearchTextLimit = 11;
constexpr int kFavouritesStripHeight = 16;
constexpr int kWheelStep = 40;

// Keys the browser reads (the system's virtual-key codes).
enum : UINT {
    kKeyBack = 0x08, kKeyShift = 0x10, kKeyEscape = 0x1B, kKeyPageUp = 0x21, kKeyPageDown = 0x22,
    kKeyEnd = 0x23, kKeyHome = 0x24, kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27,
    kKeyDown = 0x28,
};

class BrowserModel {
public:
    explicit BrowserModel(BrowserFileSystem& fs) : m_fs(fs) {}

    // Lists path (a backslash is appended) after the items already there. True when an output
    // list is set, so the parent is told (code 4).
    bool ListFolder(const CString& path);
    // What Navigate did, for the window: the path bar is rebuilt with `listed` when it is not empty.
    struct NavigateResult {
        CString listed;   // the folder listed; empty for the computer list
        bool notify = false;
    };
    NavigateResult Navigate(CString path);
    NavigateResult FolderUp() { return Navigate(m_currentFolder + ".."); }
    bool Refresh();
    bool RefreshToTop();

    // The grid for a client of width w: cell width, row height, columns from the width.
    int CellWidth(int w) const { return (w - 10) / m_columns; }
    int RowHeight(int w) const { return int(float(CellWidth(w)) * m_aspect); }
    void UpdateColumns(int w);
    // Recomputed at every paint from the client size and the favourites strip.
    int UpdateMinScroll(int w, int clientBottom, bool hasFavourites);
    bool Scrollable() const { return m_minScroll < 0; }
    int HitTest(POINT pt, int w) const;
    RECT CellRect(int index, int w) const;

    // Keys reaching the browser while the mouse is over it: true when consumed. The listing is
    // filtered again after every type-ahead key.
    bool HandleKey(UINT key, bool ctrlOrAlt, int windowWidth, int clientHeight);
    bool ScrollByWheel(int delta);
    void PageUp(int w, int clientHeight) { Page(w, clientHeight, +1); }
    void PageDown(int w, int clientHeight) { Page(w, clientHeight, -1); }
    void ScrollHome(int w) { m_scrollOffset = RowHeightAtLeast2(w); }
    void ScrollEnd(int w) { m_scrollOffset = m_minScroll - RowHeightAtLeast2(w); }
    // One tick of the spring-back; true while the offset is still out of [minimum, 0].
    bool SpringTick();
    // Above the top, or below the end of content that scrolls (a short list is never out).
    bool OutOfRange() const { return m_scrollOffset > 0 || (m_scrollOffset < 0 && m_scrollOffset < m_minScroll); }

    // Checks and picks.
    void ToggleCheck(int index);
    void ClearChecks();
    void GetChosenFiles(CStringArray& out) const;

    // The text a cell shows: the path without a trailing backslash, after its last backslash.
    static CString ItemLabel(const CString& path, bool isFolder);

    const std::vector<BrowserItem>& Items() const { return m_items; }
    const CString& CurrentFolder() const { return m_currentFolder; }

    CString m_searchText;
    int m_searchRestart = 1;
    int m_scrollOffset = 0;
    int m_minScroll = 0;
    int m_currentIndex = 0;
    int m_hotIndex = -1;
    int m_columns = 4;
    float m_aspect = 0.75f;
    int m_checkBoxMode = 0;
    CStringArray* m_fileListOutput = nullptr;
    CStringArray* m_folderListOutput = nullptr;
    CString m_picturesFolder;
    CString m_desktopFolder;

private:
    void AddDrives();
    void Page(int w, int clientHeight, int direction);
    int RowHeightAtLeast2(int w) const;
    void ClampOffset();

    BrowserFileSystem& m_fs;
    std::vector<BrowserItem> m_items;
    CString m_currentFolder;
};
