// The browser's favourite folders: the list, its file, and the strip's hit tests and
// animation counters.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"

constexpr int kFavouriteTabPitch = 80;
constexpr int kFavouriteTabWidth = 78;
constexpr int kFavouriteBlinkTicks = 10;
constexpr int kFavouriteRemoveTicks = 16;
constexpr int kFavouritesStripTabHeight = 16;

class FavouriteFolders {
public:
    // The file the list is kept in; empty: nothing is read or written.
    void SetFile(const CString& path) { m_file = path; }
    const CString& File() const { return m_file; }

    // load 1 reads the file and appends what it holds (a damaged file gives what was read before
    // the damage); load 0 writes the whole list. FALSE when the file cannot be opened.
    BOOL ReadWrite(BOOL load);

    enum class AddResult { Added, Blinking, AlreadyBlinking };
    // Appends folder unless it is there already (case counts); a duplicate blinks its tab.
    AddResult Add(const CString& folder, int clientHeight, POINT origin);
    BOOL Contains(const CString& folder) const;
    // The tab under a client point, -1 for none.
    int TabAt(POINT pt, int clientBottom) const;
    BOOL BeginRemove(POINT pt, int clientBottom);

    // One tick of timer 1; the file is written when a removal completes.
    void Tick();
    // The interval painting arms timer 1 with for these animations; 0 for none.
    int TimerInterval() const;

    // The label of tab i: the folder without a trailing backslash, after its last backslash.
    CString Label(int i) const;
    // Tab i's rectangle in the strip, with the sinking and fly-in animations applied.
    RECT TabRect(int i, int clientBottom, int clientHeight) const;

    int Count() const { return int(m_folders.GetSize()); }
    const CString& operator[](int i) const { return m_folders[i]; }

    int m_removeTab = -1;
    int m_removeCountdown = 0;
    int m_blinkCountdown = 0;
    int m_blinkTab = -1;
    int m_newTabCountdown = 0;
    POINT m_newTabOrigin{0, 0};
    int m_hotTab = -1;

private:
    CStringArray m_folders;
    CString m_file;
};
