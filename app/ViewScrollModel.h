// The main view's zoom and scroll arithmetic, its scroll-bar codes and the pointer animation:
// pure functions shared by the view's handlers, its drawing and the tests.
#pragma once

#include "WinTypes.h"

constexpr double kZoomInLimit = 16.0;
constexpr double kZoomInFactor = 1.5;
constexpr double kZoomOutLimit = 0.1;
constexpr double kZoomOutFactor = 0.6666666666666666;

// The limit is tested before the step, so each direction passes its limit once.
double ZoomInStep(double zoom);
double ZoomOutStep(double zoom);
// The zoom that fits the image into the client area; false (keep the zoom) when the image has no
// pixels or the client area is empty (a minimised window would give zoom 0).
bool FitZoomValue(int imageWidth, int imageHeight, int clientWidth, int clientHeight,
                  double& zoom);

// One axis of the scroll model: image size, client size, zoom and offset from the centred place.
struct ScrollAxis {
    int image = 0;
    int client = 0;
    double zoom = 1.0;
    int Zoomed() const { return int(image * zoom); }
    // Half the overhang, truncated toward zero; 0 when the image fits.
    int Slack() const;
    int Clamp(int offset) const;
    // Client coordinate of the image's first pixel.
    int Origin(int offset) const { return (client - Zoomed()) / 2 - offset; }
    int ClientToImage(int clientPos, int offset) const;
};

// The new offset a scroll-bar code asks for, clamped to [minPos, maxPos]; false when the code
// changes nothing.
bool ScrollCodeOffset(int code, int position, int notified, int minPos, int maxPos, int& offset);

constexpr int kPointerStartTicks = 100;
constexpr int kPointerIdleTicks = -100;
constexpr int kPointerLastTicks = -50;  // drawn while above, timer set again while at or above
int NextPointerTicks(int ticks);
// Where the arrow is at the given count: from the start to the end while the count falls to 0.
POINT PointerPosition(POINT from, POINT to, int ticks);
// The arrow's rectangle at that place: left-pointing for a move to the left, else up-pointing.
RECT PointerArrowRect(POINT from, POINT to, POINT at, bool& leftPointing);
// The arrow's closed outline: the tip first.
void UpArrowPoints(const RECT& rc, POINT points[7]);
void LeftArrowPoints(const RECT& rc, POINT points[7]);
