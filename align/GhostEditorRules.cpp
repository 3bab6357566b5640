/*
 * Plain arithmetic behind the mask editor: names for pairs, the order in which pairs are shown,
 * zoom factors and brush sizes. Only the tour keeps state: Start sets its countdown, and each Tick
 * lowers it and derives the entry from it. The zoom functions leave `next` untouched when they
 * return false.
 */
#include "align/GhostEditorRules.h"

#include "image/CISImageEx.h"

#include <algorithm>
#include <string>

CString PairLetters(int index)
{
    // Index 0 gives k = 1, "B"; a negative index gives the same.
    int k = std::max(0, index) + 1;  // "A" is the reference
    if (k < 26)
        return CString(std::string(1, char('A' + k)).c_str());
    k -= 26;
    int length = 2;
    long long span = 26 * 26;
    // Skips the shorter names: index 25 leaves k = 0 and "AA", index 701 passes 676 two-letter
    // names and gives "AAA".
    while (k >= span) {
        k -= int(span);
        ++length;
        span *= 26;
    }
    std::string letters(size_t(length), 'A');
    for (int i = length - 1; i >= 0; --i) {
        letters[size_t(i)] = char('A' + k % 26);
        k /= 26;
    }
    return CString(letters.c_str());
}

CString GhostPairName(int index)
{
    return CString("Image A + Image ") + PairLetters(index);
}

int PairTour::Start(int entries)
{
    m_entries = entries;
    // Three entries start at 4 and show 1, then 0, 2, 1, 0 on the ticks: almost two rounds, ending
    // on entry 0.
    m_countdown = 2 * entries - 2;
    return m_countdown > 0 ? m_countdown % m_entries : -1;
}

int PairTour::Tick(bool& finished)
{
    --m_countdown;
    finished = m_countdown < 1;
    if (m_entries <= 0)
        return -1;
    return std::max(0, m_countdown) % m_entries;
}

bool ZoomInFactor(double zoom, double& next)
{
    if (zoom == 1.0)
        return false;
    next = zoom - 0.5;  // the preview raises anything below 1 to 1
    return true;
}

bool ZoomOutFactor(double zoom, int pictureWidth, int pictureHeight, int displayWidth,
                   int displayHeight, double& next)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || displayWidth <= 0 || displayHeight <= 0)
        return false;
    // Zooming out stops half a step beyond the fit: 2000 x 1000 on 1000 x 1000 fits at 2.0 and
    // stops at 2.5.
    const double limit = std::max(double(pictureWidth) / displayWidth + 0.5,
                                  double(pictureHeight) / displayHeight + 0.5);
    next = std::min(zoom + 0.5, limit);
    return true;
}

bool FitFactor(int pictureWidth, int pictureHeight, int displayWidth, int displayHeight,
               double& next)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || displayWidth <= 0 || displayHeight <= 0)
        return false;
    next = std::max(double(pictureWidth) / displayWidth, double(pictureHeight) / displayHeight);
    return true;
}

int WheelBrushSize(int sliderPosition, int delta)
{
    // Only the sign of delta counts: slider 600 is size 60 and becomes 65 or 55.
    int size = sliderPosition / kBrushSliderScale;
    if (delta > 0)
        size += kBrushWheelStep;
    else if (delta < 0)
        size -= kBrushWheelStep;
    return std::clamp(size, kBrushMin, kBrushMax);
}
