/*
 * Does the controls' arithmetic on plain numbers and text, without a window. The scroll methods
 * share Offset, and PressTrack leaves in Anchor the reference that Drag measures from. TabEdges
 * produces the edges that TabAt searches.
 */
#include "ui/controls/KitLayoutModel.h"

#include "ui/controls/SharedDrawing.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

void SwitchPanelScroll::Decide()
{
    StripShown = H < K - 12;
    BandHeight = StripShown ? 11 : 0;
}

void SwitchPanelScroll::Thumb(int& start, int& end) const
{
    // While D exceeds 20, thumb and page move pixel for pixel: H = 200, K = 300, Offset = -50
    // gives 50 to 150. Otherwise a 20-pixel thumb moves in proportion.
    const int D = 2 * H - K;
    if (D > 20) {
        start = -Offset;
        end = -Offset + D;
        return;
    }
    start = K == H ? 0 : static_cast<int>(double(-Offset) * (H - 20) / (K - H));
    end = start + 20;
}

void SwitchPanelScroll::PressBand()
{
    Offset = Offset > (H - K) / 2 ? H - K : 0;
}

void SwitchPanelScroll::PressTrack(int y)
{
    const int c = ThumbTop + (ThumbBottom - ThumbTop) / 2 + Offset;
    Anchor = c;
    // A centre of 50 pressed at 80 moves the page up by 30. The min keeps the clamp's bounds
    // ordered for a short page.
    Offset = std::clamp(c - y, std::min(0, H - K), 0);
}

void SwitchPanelScroll::Drag(int y)
{
    Offset = std::clamp(Anchor - y, std::min(0, H - K), 0);
}

COLORREF TabShade(COLORREF c, int shade)
{
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    auto lighter = [](int v) { return std::min(255, (6 * v + 1025) / 10); };
    switch (shade) {
    case 1:
        return RGB(lighter(r), lighter(g), lighter(b));
    case 2:
        return RGB(std::min(255, (3 * r + 978) / 10), std::min(255, (3 * g + 999) / 10),
                   std::min(255, (3 * b + 1069) / 10));
    case 3:
        return TabShade(TabShade(c, 2), 1);
    default:
        return c;
    }
}

std::vector<int> TabEdges(const std::vector<int>& labelWidths, const std::vector<int>& enabled)
{
    std::vector<int> edges{0};
    // A disabled tab adds no width, so its edges coincide and TabAt cannot hit it.
    for (size_t i = 0; i < labelWidths.size(); ++i)
        edges.push_back(edges.back() + (i < enabled.size() && enabled[i] ? labelWidths[i] + 30 : 0));
    return edges;
}

int TabAt(const std::vector<int>& edges, int x)
{
    const int xp = x - 20;
    for (size_t i = 1; i < edges.size(); ++i)
        if (edges[i - 1] < xp && xp <= edges[i])
            return static_cast<int>(i) - 1;
    return -1;
}

BOOL CorrectWholeNumber(const char* text, int minimum, int maximum, CString& replacement)
{
    // The value of the leading sign and digits, held inside the int range.
    const char* p = text;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        // The cap prevents overflow yet stays above INT_MAX, so an overlong number fails the text
        // comparison.
        v = std::min<long long>(v * 10 + (*p++ - '0'), 1LL << 40);
    }
    v = std::clamp<long long>(negative ? -v : v, INT_MIN, INT_MAX);
    char printed[16];
    std::snprintf(printed, sizeof printed, "%d", static_cast<int>(v));
    int correct;
    if (std::strcmp(printed, text) != 0)
        correct = minimum;
    else if (maximum > 0 && v > maximum)
        correct = maximum;
    else if (v < minimum)
        correct = minimum;
    else
        return FALSE;
    replacement.Format("%d", correct);
    return TRUE;
}
