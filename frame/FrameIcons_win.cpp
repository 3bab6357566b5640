// The version probe and the tinted toolbar icons.
#include "frame/FrameIcons.h"

#include "frame/FrameRules.h"
#include "toolkit/common/CXTPImageManager.h"

#include <cstring>
#include <vector>

// Asks the system for its version and turns a toolbar bitmap resource into tinted icons. The
// version numbers are matched against the frame rules' table. The icon path recolours a copy of
// the strip's colour table, lets GDI draw the pixels through it and hands the bitmap to the image
// manager. The loaded bitmap belongs to whoever asked for it, so LoadToolbarIcons deletes it after
// use.
BOOL GetWindowsVersionName(CString& name, int& code)
{
    name = "unknown Windows version";
    code = 0;
    OSVERSIONINFOA info{};
    // The call reads this field to learn which structure it was given and fails when it is not
    // set.
    info.dwOSVersionInfoSize = sizeof(info);
    if (!::GetVersionExA(&info))
        return FALSE;
    const WindowsVersionRow row = LookUpWindowsVersion(info.dwPlatformId, info.dwMajorVersion,
                                                       info.dwMinorVersion, info.dwBuildNumber);
    name = row.name;
    code = row.code;
    return TRUE;
}

HBITMAP LoadRecolouredToolbarBitmap(UINT resourceId, COLORREF maskColour)
{
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    // Type 2 is RT_BITMAP, whose data starts at the info header, without the file header a .bmp
    // file has.
    HRSRC found = ::FindResourceA(instance, MAKEINTRESOURCEA(resourceId), MAKEINTRESOURCEA(2));
    if (!found)
        return nullptr;
    HGLOBAL loaded = ::LoadResource(instance, found);
    const auto* data = static_cast<const BYTE*>(loaded ? ::LockResource(loaded) : nullptr);
    const DWORD size = ::SizeofResource(instance, found);
    if (!data || size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof(header));
    // Only the toolbar strips' depth is supported.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biBitCount != 4 ||
        header.biCompression != BI_RGB)
        return nullptr;
    const DWORD tableBytes = 16 * sizeof(RGBQUAD);
    const DWORD bitsOffset = header.biSize + tableBytes;
    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // Rows are padded to whole 32-bit words: 17 pixels take 68 bits, so three words or 12 bytes.
    const DWORD stride = ((header.biWidth * 4 + 31) / 32) * 4;
    if (size < bitsOffset + stride * static_cast<DWORD>(height))
        return nullptr;
    // Resource memory is read-only, so the tints go into a copy of header and table.
    std::vector<BYTE> info(header.biSize + tableBytes);
    std::memcpy(info.data(), data, info.size());
    RecolourToolbarPalette(info.data() + header.biSize, 16, maskColour);
    auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());

    HDC screen = ::GetDC(nullptr);
    // Made from the screen DC for its colour depth; a fresh memory DC would give a monochrome
    // bitmap.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, header.biWidth, height);
    HDC memory = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    if (!bitmap || !memory) {
        if (bitmap)
            ::DeleteObject(bitmap);
        if (memory)
            ::DeleteDC(memory);
        return nullptr;
    }
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::StretchDIBits(memory, 0, 0, header.biWidth, height, 0, 0, header.biWidth, height,
                    data + bitsOffset, bmi, DIB_RGB_COLORS, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return bitmap;
}

BOOL LoadToolbarIcons(UINT resourceId)
{
    CXTPImageManager* images = XTPImageManager();
    HBITMAP bitmap = LoadRecolouredToolbarBitmap(resourceId, images->GetMaskColor());
    if (!bitmap)
        return 0;
    const BOOL done = images->SetIconsFromBitmap(resourceId, bitmap, xtpImageNormal);
    ::DeleteObject(bitmap);
    return done;
}
