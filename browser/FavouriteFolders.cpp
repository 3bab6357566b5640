// Favourite folders: the count-and-strings file, adding, removing and the strip animations.
#include "browser/FavouriteFolders.h"

#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"

namespace {

// Keeps an ordered list of folder paths, stores it in a file and works out where its tabs sit
// while they animate. Add and BeginRemove start countdowns, Tick runs them down, and TabRect turns
// them into positions. BeginRemove only marks a tab; the folder leaves the list in Tick, so ticks
// must continue until TimerInterval returns 0. Add and a finished removal each rewrite the whole
// file.
constexpr int kArchiveBuffer = 4096;
constexpr double kFlyInShrink = 0.8695652173913044;   // 1 / 1.15
constexpr int kFlyStartWidth = 200;

}  // namespace

BOOL FavouriteFolders::ReadWrite(BOOL load)
{
    if (m_file.IsEmpty())
        return FALSE;
    CFile file;
    if (!file.Open(m_file, load ? CFile::modeRead : (CFile::modeCreate | CFile::modeWrite)))
        return FALSE;
    CStringArray read;
    try {
        // Declared after the file, so the archive is destroyed before the file it works on, also
        // when an exception leaves the block.
        CArchive ar(&file, load ? CArchive::load : CArchive::store, kArchiveBuffer);
        if (load) {
            int count = 0;
            ar >> count;
            for (int i = 0; i < count; ++i) {
                CString folder;
                ar >> folder;
                read.Add(folder);
            }
        } else {
            ar << int(m_folders.GetSize());
            for (INT_PTR i = 0; i < m_folders.GetSize(); ++i)
                ar << m_folders[i];
        }
        ar.Close();
    } catch (CException* e) {
        // A cut file: keep what was read before the damage.
        e->Delete();
    }
    // The array stays empty when storing, so a save adds nothing to the list.
    for (INT_PTR i = 0; i < read.GetSize(); ++i)
        m_folders.Add(read[i]);
    return TRUE;
}

FavouriteFolders::AddResult FavouriteFolders::Add(const CString& folder, int clientHeight,
                                                  POINT origin)
{
    for (int i = 0; i < Count(); ++i)
        if (m_folders[i] == folder) {
            m_blinkTab = i;
            // A running blink is not restarted, though it moves to the tab just found.
            if (m_blinkCountdown != 0)
                return AddResult::AlreadyBlinking;
            m_blinkCountdown = kFavouriteBlinkTicks;
            return AddResult::Blinking;
        }
    m_folders.Add(folder);
    m_newTabOrigin = origin;
    m_newTabCountdown = clientHeight;
    ReadWrite(FALSE);
    return AddResult::Added;
}

BOOL FavouriteFolders::Contains(const CString& folder) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_folders[i] == folder)
            return TRUE;
    return FALSE;
}

int FavouriteFolders::TabAt(POINT pt, int clientBottom) const
{
    // A negative x needs its own test: -5 / 80 truncates to 0 and would hit the first tab.
    if (pt.y <= clientBottom - kFavouritesStripTabHeight || pt.x < 0)
        return -1;
    const int index = pt.x / kFavouriteTabPitch;
    return index < Count() ? index : -1;
}

BOOL FavouriteFolders::BeginRemove(POINT pt, int clientBottom)
{
    const int tab = Count() > 0 ? TabAt(pt, clientBottom) : -1;
    if (tab < 0)
        return FALSE;
    m_removeTab = tab;
    m_removeCountdown = kFavouriteRemoveTicks;
    return TRUE;
}

void FavouriteFolders::Tick()
{
    // Truncation brings the count to exactly 0 in the end: 600, 521, 453 and so on, and 1 becomes
    // 0.
    if (m_newTabCountdown > 0)
        m_newTabCountdown = int(m_newTabCountdown * kFlyInShrink);
    if (m_removeCountdown > 0)
        --m_removeCountdown;
    if (m_removeCountdown <= 0 && m_removeTab != -1) {
        // Checked again because the list may have changed since the tab was marked.
        if (m_removeTab >= 0 && m_removeTab < Count()) {
            m_folders.RemoveAt(m_removeTab);
            ReadWrite(FALSE);
        }
        m_removeTab = -1;
    }
    if (m_blinkCountdown > 0)
        --m_blinkCountdown;
}

int FavouriteFolders::TimerInterval() const
{
    int interval = 0;
    if (m_newTabCountdown > 0)
        interval = 35;
    if (m_removeCountdown > 0)
        interval = 35;
    if (m_blinkCountdown > 0)
        interval = 200;
    return interval;
}

CString FavouriteFolders::Label(int i) const
{
    CString text = m_folders[i];
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '\\')
        text.Truncate(text.GetLength() - 1);
    const int slash = text.ReverseFind('\\');
    return slash >= 0 ? text.Mid(slash + 1) : text;
}

RECT FavouriteFolders::TabRect(int i, int clientBottom, int clientHeight) const
{
    RECT r{1 + kFavouriteTabPitch * i, clientBottom - kFavouritesStripTabHeight,
           1 + kFavouriteTabPitch * i + kFavouriteTabWidth, clientBottom};
    if (m_removeCountdown > 0 && i == m_removeTab) {
        // One pixel per tick: with 4 ticks left the tab has sunk 12 px of its 16.
        r.top += kFavouriteRemoveTicks - m_removeCountdown;
        r.bottom += kFavouriteRemoveTicks - m_removeCountdown;
    }
    if (i == Count() - 1 && m_newTabCountdown > 0 && clientHeight > 0) {
        const double d = double(m_newTabCountdown) / clientHeight;
        // d falls from 1 at the origin to 0 at the tab's place; x follows its square and y follows
        // d itself, so the path bends. For d 0.5, an x going from 100 to 401 is at 325.
        r.left = LONG((1 - d * d) * r.left + m_newTabOrigin.x * d * d);
        r.bottom = LONG(m_newTabOrigin.y * d + r.bottom * (1 - d));
        r.right = r.left + LONG((1 - d) * kFavouriteTabWidth + d * kFlyStartWidth);
        r.top = r.bottom - kFavouritesStripTabHeight;
    }
    return r;
}
