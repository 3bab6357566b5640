// The ghost-mask editor's rules without its windows: pair letters, the pair tour, the zoom
// steps and the wheel's brush steps; and the editor state the document owns.
#pragma once

#include "platform/base/CString.h"

#include <memory>
#include <vector>

class CISImageEx;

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

struct GhostEditorState {
    std::vector<std::unique_ptr<CISImageEx>> Pairs;  // one per record; owned
    CISImageEx* ReferencePair = nullptr;
    int BrushSize = 60;
    double Zoom = 1.0;
    int Scope = 150;  // the last "Identify Ghosts" values
    int MaskShape = 100;
    int Threshold = 150;
    int ProcessAll = 1;
    int Changed = 0;  // a mask was painted, cleared, feathered, merged or detected

    GhostEditorState();
    ~GhostEditorState();
    std::vector<CISImageEx*> PairPointers() const;
    int IndexOf(const CISImageEx* pair) const;  // -1 when not listed
};
