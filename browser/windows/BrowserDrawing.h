// Drawing helpers the browser's windows share: the soft shadow on a device context's pixels,
// the menu font at a height, pills, and the program folder's files.
#pragma once

#include "platform/fw/CDC.h"
#include "platform/fw/CGdiObject.h"
#include "platform/base/CString.h"

// Shell folder numbers (CSIDL) the browser starts from.
constexpr int kCsidlDesktop = 0;
constexpr int kCsidlMyPictures = 39;
// The grey behind the browser's lists, folder tree and thumbnails.
constexpr COLORREF kBrowserBackground = RGB(132, 137, 150);
// The browser window's loading animation, and how often it looks at the thumbnail loader.
constexpr UINT_PTR kAnimationTimer = 1;
constexpr int kLoaderPollMs = 100;

// Darkens the shadow of rect, n pixels wide, below and right of it: the pixels are read once,
// shaded as rows and written back.
void DrawSoftShadow(CDC* dc, const RECT& rect, int n);

// The system's menu font (non-client metrics) at the given height, made once per height.
HFONT MenuFont(int height, int weight = 0);

// A rectangle whose short ends are rounded by discs of the given diameter centred on them.
void FillPill(CDC* dc, const RECT& rect, int diameter, COLORREF colour);

// A scroll thumb drawn as a rounded bar: made an even width w, its straight part shortened by w
// at both ends, and discs of diameter w centred discOutset pixels beyond each shortened end
// (negative: inside it).
void DrawRoundedThumb(CDC* dc, CRect thumb, COLORREF colour, int discOutset);

// The folder of the program file, without a trailing backslash.
CString ProgramFolder();

// A shell folder's path (CSIDL), from SHFOLDER.DLL, then shell32.dll; empty when unknown.
CString GetShellFolderPath(int csidl);
