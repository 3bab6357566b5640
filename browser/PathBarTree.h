// The path bar's window-free half: the entries (special folders, drives, the folders along the
// current path), their texts and depths, and the scrolling, dragging and clicking of the rows.
#pragma once

#include "WinTypes.h"
#include "browser/BrowserFileSystem.h"
#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"

constexpr int kPathRowHeight = 16;
constexpr int kPathScrollBarWidth = 12;
constexpr int kPathWheelStep = 20;

enum PathIcon : int { kPathIconDrive = 0, kPathIconFolder = 1, kPathIconFavourite = 2, kPathIconSpecial = 3 };

class PathBarTree {
public:
    explicit PathBarTree(BrowserFileSystem& fs) : m_fs(fs) {}

    void Rebuild(CString folder);
    void ExpandPath(CString path);
    BOOL ExpandEntry(const CString& folder);
    void ExpandFolder(int row, const CString& folder);

    static int Depth(const CString& entry);
    // The row's text: the last name of the entry, a drive as "Label (C:)".
    CString DisplayText(int row) const;
    int IconIndex(int row, bool isFavourite) const;
    // The folder an entry stands for ("Desktop" and "My Pictures" resolved).
    CString FolderOf(int row) const;

    int UpdateMinOffset(int clientBottom);
    bool Scrollable() const { return m_minOffset < 0; }
    void EnsureSelectedVisible(int clientHeight);
    void ScrollByWheel(int delta, int pointerY);
    // One tick of the rubber band; true while still out of range.
    bool RubberTick();
    // Above the top, or below the end of content that scrolls (a short list is never out).
    bool OutOfRange() const { return m_scrollOffset > 0 || (m_scrollOffset < 0 && m_scrollOffset < m_minOffset); }
    int ThumbHeight(int clientHeight) const;
    RECT ThumbRect(int clientWidth, int clientHeight) const;

    // The mouse, in client coordinates. Release returns the folder the owner is to show, empty
    // when none (a drag, the highlighted row clicked again, or a release below the entries).
    void Press(POINT pt, int clientWidth, int clientHeight);
    void Move(POINT pt, int clientHeight);
    CString Release(POINT pt);
    bool DragCursor() const { return m_buttonDown && m_pressedRow == -1 && !m_thumbHeld; }

    int Count() const { return int(m_entries.GetSize()); }
    const CString& Entry(int row) const { return m_entries[row]; }

    CString m_picturesFolder;
    CString m_desktopFolder;
    CStringArray m_driveLabels;
    int m_scrollOffset = 0;
    int m_minOffset = 10;
    int m_highlighted = -1;
    int m_expandHighlighted = 1;
    int m_hover = -1;
    int m_pressedRow = 0;
    POINT m_pressPoint{0, 0};
    POINT m_lastPoint{0, 0};
    int m_buttonDown = 0;
    int m_scrollBarHot = 0;
    int m_thumbHeld = 0;
    int m_thumbGrab = 0;

private:
    int ClampedOffset(double value) const;

    BrowserFileSystem& m_fs;
    CStringArray m_entries;
};
