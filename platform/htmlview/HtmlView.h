// The HTML display control: a window class that shows a page given as window text, loads a file
// or appends HTML on request, scrolls vertically and reports link clicks to its parent.
#pragma once

#include "WinTypes.h"

constexpr const char* kHtmlViewClassName = "QHTM_Window_Class_001";
constexpr UINT kHtmlLoadFile = 0x402;  // lParam: zero-terminated path; links and images relative to it
constexpr UINT kHtmlAddHtml = 0x40B;   // lParam: zero-terminated HTML added to the page shown
constexpr UINT kHtmlLinkClicked = 1;   // WM_NOTIFY code

// The link notification: 1 in result lets the control follow the link, 0 stops it.
struct HtmlLinkNotify {
    NMHDR hdr;
    const char* link;
    LRESULT result;
};

// Registers the window class for the program's instance; TRUE when it is registered.
BOOL HtmlViewInitialize(HINSTANCE instance);
