// Portable arithmetic of the kit's windows: the switch panel's scrolling, the step bar's tabs and
// the in-place number field's validation.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <vector>

// Scrolling of the switch panel's current page: H the panel's client height, K the page's
// content height, offset the page's top edge (0 or negative).
struct SwitchPanelScroll {
    int H = 0;
    int K = 100;
    int Offset = 0;
    BOOL StripShown = FALSE;
    int BandHeight = 0;
    int ThumbTop = 0;
    int ThumbBottom = 0;
    int Anchor = 0;

    // The strip appears once the content is more than 12 pixels taller than the panel.
    void Decide();
    // Thumb start and end rows (before the 1-pixel inset).
    void Thumb(int& start, int& end) const;
    // A press on the band: to the end while less than half scrolled, else back to the top.
    void PressBand();
    // A press beside the thumb: the content moves by the distance to the thumb's centre.
    void PressTrack(int y);
    void Drag(int y);
    // The band's arrows point up once the page is scrolled past half.
    BOOL ArrowsUp() const { return Offset < (H - K) / 2; }
};

// Shades of a tab colour: 1 lighter, 2 washed out towards blue-grey, 3 = 1 of 2.
COLORREF TabShade(COLORREF c, int shade);
// Tab edges from the label widths: edge[i + 1] = edge[i] + width + 30 for enabled tabs.
std::vector<int> TabEdges(const std::vector<int>& labelWidths, const std::vector<int>& enabled);
// The tab a press at x hits (the tabs start 20 pixels right of the edges), -1 for none.
int TabAt(const std::vector<int>& edges, int x);

// Whole-number field: the text to put in place of text, or FALSE when it stands. Text that is
// not exactly a printed int (letters, leading zeros, "+", blanks, empty) becomes the minimum.
BOOL CorrectWholeNumber(const char* text, int minimum, int maximum, CString& replacement);
