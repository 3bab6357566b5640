// Colours of the dark theme that several controls share.
#pragma once

#include "WinTypes.h"

constexpr COLORREF kPaneBackground = RGB(132, 137, 150);
constexpr COLORREF kFooterBackground = RGB(80, 85, 100);
constexpr COLORREF kListBackground = RGB(203, 207, 218);
constexpr COLORREF kThumbBlue = RGB(86, 152, 233);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Control ID of windows created at run time over a placeholder.
constexpr UINT kRuntimeControlId = 123456;
