// The parameter control's font enumeration, folder listing, file operations and the texture
// file list with its thumbnails.
#include "ui/controls/CMultiControl.h"

#include "image/CISImageEx.h"
#include "platform/fw/CDC.h"

#include <algorithm>

// Supplies the control with what it needs from the system, namely the installed fonts, folder
// listings and file checks, and paints the texture file list. LoadFontList runs an enumeration
// that calls FontEnumProc once per font before it returns, and then lets FinishFontList complete
// the list. DrawFileList places the visible rows, DrawFileListRow colours each one, and
// DrawThumbnailRow adds picture and name. Which rows show depends on m_firstVisibleFile, and the
// pass leaves the first row it drew in m_firstDrawnFile.
void CMultiControl::LoadFontList()
{
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = 0x20;
    HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesExA(screen, &lf, reinterpret_cast<FONTENUMPROCA>(&CMultiControl::FontEnumProc),
                          reinterpret_cast<LPARAM>(this), 0);
    ::ReleaseDC(nullptr, screen);
    FinishFontList();
}

int CALLBACK CMultiControl::FontEnumProc(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM self)
{
    // The enumeration passes the control through as self, since a static callback has no object of
    // its own.
    if (self && font)
        reinterpret_cast<CMultiControl*>(self)->AddFontFace(font->lfFaceName, (int)type);
    // A nonzero result keeps the enumeration going; 0 would end it at this font.
    return 1;
}

// Returns the entries in the order the system finds them, folders included and flagged. A pattern
// that matches nothing gives an empty list.
std::vector<FolderEntry> CMultiControl::HostListFolder(const CString& pattern) const
{
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAA found{};
    HANDLE find = ::FindFirstFileA(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return entries;
    do {
        entries.push_back(FolderEntry{found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    return entries;
}

bool CMultiControl::HostFileExists(const CString& path) const
{
    if (path.IsEmpty())
        return false;
    const DWORD attributes = ::GetFileAttributesA(path);
    // A folder of that name does not count as a file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void CMultiControl::HostDeleteFile(const CString& path) const
{
    ::DeleteFileA(path);
}

void CMultiControl::DrawDimmedImage(CDC* dc, POINT at, const CISImageEx& image)
{
    CISImageEx dimmed;
    if (MultiControlDraw::DimImage(image, dimmed))
        dimmed.Draw(dc->m_hDC, at, 0);
}

void CMultiControl::DrawThumbnailRow(CDC* dc, const RECT& row, const CString& path, BOOL enabled)
{
    if (path.IsEmpty())
        return;
    CISImageEx image;
    // A picture that cannot be loaded leaves its place blank, while the name is still drawn.
    if (LoadThumbnail(path, image)) {
        const POINT at{row.left + 1, row.top + 1};
        if (enabled)
            image.Draw(dc->m_hDC, at, 0);
        else
            DrawDimmedImage(dc, at, image);
    }
    const int slash = path.ReverseFind('\\');
    CString name = slash >= 0 ? path.Mid(slash + 1) : path;
    const int dot = name.ReverseFind('.');
    // Drops the last extension: "C:\tex\wall.old.png" shows as "wall.old". A name whose only dot
    // comes first, such as ".png", stays whole.
    if (dot > 0)
        name = name.Left(dot);
    const CString text = " " + name + " ";
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    RECT textRect{kThumbnailWidth + 5, row.top, row.right, row.bottom - 2};
    dc->DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->RestoreDC(saved);
}

void CMultiControl::DrawFileListRow(const CString& path, CDC* dc, int x, int y, int width, int height, BOOL enabled,
                                    BOOL chosen)
{
    const RECT row{x, y, x + width, y + height};
    const int saved = dc->SaveDC();
    // The disabled look wins over the chosen one, so a disabled list shows no selection.
    if (!enabled) {
        dc->FillSolidRect(row, RGB(132, 137, 150));
        dc->SetTextColor(RGB(128, 128, 128));
    } else if (chosen) {
        dc->FillSolidRect(row, RGB(109, 145, 184));
        dc->SetTextColor(RGB(255, 255, 255));
    } else {
        dc->FillSolidRect(row, RGB(203, 207, 218));
        dc->SetTextColor(RGB(0, 0, 0));
    }
    DrawThumbnailRow(dc, row, path, enabled);
    if (enabled)
        dc->FillSolidRect(RECT{row.left, row.bottom - 1, row.right, row.bottom}, RGB(174, 177, 183));
    dc->RestoreDC(saved);
}

void CMultiControl::DrawFileList(int item, CDC* dc, int x, int y, int width, int height, BOOL enabled, BOOL pressed)
{
    (void)pressed;
    const MultiControlItem& it = Item(item);
    ScopedSelect font(dc->m_hDC, m_listFont.m_hObject);
    // Rows are drawn only inside the list.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(x, y, x + width, y + height);
    m_firstDrawnFile = -1;
    const int n = (int)m_fileList.size();
    for (int j = 0; j < n; ++j) {
        // Rows above the first visible one get a top above y. With 3 as the first visible row, row
        // 4 starts one row height below y.
        const int top = (j - m_firstVisibleFile) * kFileRowHeight + y;
        if (top + kFileRowHeight <= y || top >= y + height)
            continue;
        if (m_firstDrawnFile < 0)
            m_firstDrawnFile = j;
        DrawFileListRow(m_fileList[j], dc, x, top, width, kFileRowHeight, enabled, j == (int)it.value);
    }
    dc->RestoreDC(saved);
    const int hidden = (int)(n - it.extra);
    if (hidden > 0 && n > 0) {
        const RECT bar{x + width - 10, y, x + width, y + height};
        dc->FillSolidRect(bar, RGB(82, 89, 99));
        // The item's extra is the number of rows that fit. With 20 files, 5 rows and a height of
        // 200, the thumb is 50 high; its centre runs from y + 25 at the first file to y + 175 when
        // the 15 hidden ones are scrolled past.
        const int th = (int)((double)height * it.extra / n);
        const int half = th / 2;
        const int centre = bar.top + (int)((double)m_firstVisibleFile * (height - th) / hidden + half);
        // Clamping keeps the thumb a pixel inside the bar at both ends.
        const RECT thumb{bar.left + 1, std::max(centre - half, y + 1), bar.right - 1,
                         std::min(centre + half, y + height - 1)};
        dc->FillSolidRect(thumb, RGB(166, 169, 175));
    }
}
