// The main view's zoom, scroll and pointer arithmetic.
#include "app/ViewScrollModel.h"

#include <algorithm>
#include <cstdlib>

// Turns zoom, scroll and pointer state into new values and keeps none of its own. Offsets are
// measured from the centred image: Slack gives the furthest offset either way, Clamp applies it,
// and ClientToImage undoes the centring, the offset and the zoom. For the pointer, a falling tick
// count gives a position, the position a rectangle, and the rectangle seven outline points.
double ZoomInStep(double zoom)
{
    return zoom < kZoomInLimit ? zoom * kZoomInFactor : zoom;
}

double ZoomOutStep(double zoom)
{
    return zoom > kZoomOutLimit ? zoom * kZoomOutFactor : zoom;
}

bool FitZoomValue(int imageWidth, int imageHeight, int clientWidth, int clientHeight,
                  double& zoom)
{
    if (imageWidth <= 0 || imageHeight <= 0 || clientWidth <= 0 || clientHeight <= 0)
        return false;
    // The smaller ratio keeps both sides inside: 6000 x 4000 in 1200 x 1000 gives min(0.2, 0.25) =
    // 0.2.
    zoom = std::min(double(clientWidth) / imageWidth, double(clientHeight) / imageHeight);
    return true;
}

int ScrollAxis::Slack() const
{
    const int slack = (Zoomed() - client) / 2;
    return slack < 0 ? 0 : slack;
}

int ScrollAxis::Clamp(int offset) const
{
    const int slack = Slack();
    return std::clamp(offset, -slack, slack);
}

int ScrollAxis::ClientToImage(int clientPos, int offset) const
{
    return int((clientPos + offset - (client - Zoomed()) / 2) * (1.0 / zoom));
}

bool ScrollCodeOffset(int code, int position, int notified, int minPos, int maxPos, int& offset)
{
    switch (code) {
    case 0: offset = position - 5; break;
    case 1: offset = position + 5; break;
    case 2: offset = position - 20; break;
    case 3: offset = position + 20; break;
    case 4:
    case 5: offset = notified; break;
    default: return false;
    }
    // std::clamp needs low <= high, so an upper bound below minPos is raised to it.
    offset = std::clamp(offset, minPos, std::max(minPos, maxPos));
    return true;
}

int NextPointerTicks(int ticks)
{
    // The step is a quarter of the count but at least 5: 100, 75, 57. Below zero the quarter grows
    // again, so the count keeps falling.
    return ticks - std::max(5, std::abs(ticks / 4));
}

POINT PointerPosition(POINT from, POINT to, int ticks)
{
    // Negative counts are held at 0, so t stays 1 and the arrow rests at its end.
    const double t = (100 - std::max(ticks, 0)) * 0.01;
    return POINT{int((to.x - from.x) * t + from.x), int((to.y - from.y) * t + from.y)};
}

RECT PointerArrowRect(POINT from, POINT to, POINT at, bool& leftPointing)
{
    leftPointing = to.x < from.x;
    if (leftPointing)
        return RECT{at.x, at.y - 20, at.x + 50, at.y + 20};
    return RECT{at.x - 20, at.y, at.x + 20, at.y + 50};
}

void UpArrowPoints(const RECT& rc, POINT p[7])
{
    // For a rectangle 40 wide d is 8, so the shaft is 16 wide and the head 20 high.
    const int w = rc.right - rc.left, d = w / 5, mid = rc.left + w / 2, neck = rc.top + w / 2;
    p[0] = {mid, rc.top};
    p[1] = {rc.right, neck};
    p[2] = {mid + d, neck};
    p[3] = {mid + d, rc.bottom};
    p[4] = {mid - d, rc.bottom};
    p[5] = {mid - d, neck};
    p[6] = {rc.left, neck};
}

void LeftArrowPoints(const RECT& rc, POINT p[7])
{
    const int h = rc.bottom - rc.top, d = h / 5, mid = rc.top + h / 2, neck = rc.left + h / 2;
    p[0] = {rc.left, mid};
    p[1] = {neck, rc.top};
    p[2] = {neck, mid - d};
    p[3] = {rc.right, mid - d};
    p[4] = {rc.right, mid + d};
    p[5] = {neck, mid + d};
    p[6] = {neck, rc.bottom};
}
