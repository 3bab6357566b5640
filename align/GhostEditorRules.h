// The ghost-mask editor's rules without its windows: pair letters, the pair tour, the zoom
// steps and the wheel's brush steps.
#pragma once

#include "platform/base/CString.h"

constexpr int kBrushMin = 10;
constexpr int kBrushMax = 200;
constexpr int kBrushWheelStep = 5;
constexpr int kBrushSliderScale = 10;
constexpr unsigned kPairTourMs = 800;

// The letter of list entry `index` ("B" for the first, the reference being "A"); after "Z" the
// letters go on as "AA", "AB", ...
CString PairLetters(int index);
// "Image A + Image " and the entry's letters.
CString GhostPairName(int index);

// The tour that steps backwards through the pairs after a detection and ends on entry 0.
class PairTour {
public:
    // The entry to show first, or -1 when there is no tour (one pair or none).
    int Start(int entries);
    // The entry to show on a tick; `finished` when the timer should stop.
    int Tick(bool& finished);
    bool Running() const { return m_countdown > 0; }

private:
    int m_entries = 0;
    int m_countdown = 0;
};

// Zoom steps of the editor over a W x H picture and a w x h display. False when the factor
// stays (zoom in at exactly 1; an empty display or picture).
bool ZoomInFactor(double zoom, double& next);
bool ZoomOutFactor(double zoom, int pictureWidth, int pictureHeight, int displayWidth,
                   int displayHeight, double& next);
bool FitFactor(int pictureWidth, int pictureHeight, int displayWidth, int displayHeight,
               double& next);

// The brush size after one wheel notch over a slider showing ten times the size.
int WheelBrushSize(int sliderPosition, int delta);
