// The main frame's window-free rules.
#include "frame/FrameRules.h"

#include <algorithm>

namespace {

bool FrameRectsMeet(const RECT& a, const RECT& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace

FramePlacement ComputeFramePlacement(const StoredPlacement& stored, const PlacementScreen& screen)
{
    FramePlacement out;
    if (stored.status == StoredPlacement::kMissingStatus ||
        stored.left == StoredPlacement::kMissingEdge ||
        stored.top == StoredPlacement::kMissingEdge ||
        stored.right == StoredPlacement::kMissingEdge ||
        stored.bottom == StoredPlacement::kMissingEdge)
        return out;

    FramePlacement placed;
    placed.useDefaults = false;
    placed.showCommand = stored.status;
    placed.cx = stored.right - stored.left;
    placed.cy = stored.bottom - stored.top;
    placed.x = std::min<int>(stored.left + screen.workArea.left,
                             screen.screenWidth - screen.iconWidth);
    placed.y = std::min<int>(stored.top + screen.workArea.top,
                             screen.screenHeight - screen.iconHeight);

    // A rectangle left on a monitor that is gone would open where nobody sees it.
    const RECT rc{placed.x, placed.y, placed.x + std::max(placed.cx, 1),
                  placed.y + std::max(placed.cy, 1)};
    std::vector<RECT> areas = screen.monitorWorkAreas;
    if (areas.empty())
        areas.push_back(screen.workArea);
    for (const RECT& area : areas)
        if (FrameRectsMeet(rc, area))
            return placed;
    return out;
}

WindowsVersionRow LookUpWindowsVersion(DWORD platform, DWORD major, DWORD minor, DWORD build)
{
    const DWORD b = build & 0xFFFF;
    if (platform == 1 && major == 4) {
        if (minor <= 9) {
            if (b == 950)
                return {"Windows 95", 1};
            if (b >= 951 && b <= 1080)
                return {"Windows 95 SP1", 2};
            if (b > 1080)
                return {"Windows 95 OSR2", 3};
        } else if (minor == 10) {
            if (b == 1998)
                return {"Windows 98", 4};
            if (b >= 1999 && b <= 2182)
                return {"Windows 98 SP1", 5};
            if (b >= 2183)
                return {"Windows 98 SE", 6};
        } else if (minor == 90) {
            return {"Windows ME", 7};
        }
    }
    if (platform == 2) {
        struct NtRow {
            DWORD major, minor;
            WindowsVersionRow row;
        };
        static const NtRow kNtRows[] = {
            {3, 51, {"Windows NT 3.51", 101}},   {4, 0, {"Windows NT 4", 102}},
            {5, 0, {"Windows 2000", 103}},       {5, 1, {"Windows XP", 104}},
            {5, 2, {"Windows 2003 Server", 105}}, {6, 0, {"Windows Vista", 106}},
            {6, 1, {"Windows 7", 107}},
        };
        for (const NtRow& r : kNtRows)
            if (r.major == major && r.minor == minor)
                return r.row;
    }
    return {"unknown Windows version", 0};
}

int RecolourToolbarPalette(BYTE* entries, int count, COLORREF maskColour)
{
    static const COLORREF kTints[][2] = {
        {RGB(0, 128, 0), RGB(0, 151, 94)},      {RGB(255, 0, 0), RGB(172, 83, 164)},
        {RGB(128, 0, 0), RGB(123, 1, 126)},     {RGB(0, 0, 255), RGB(58, 123, 252)},
        {RGB(0, 0, 128), RGB(1, 81, 205)},      {RGB(128, 128, 128), RGB(100, 100, 100)},
        {RGB(128, 128, 0), RGB(8, 167, 228)},   {RGB(192, 192, 192), RGB(205, 198, 187)},
        {RGB(255, 255, 0), RGB(33, 218, 255)},  {RGB(0, 255, 0), RGB(56, 218, 255)},
    };
    int changed = 0;
    for (int i = 0; i < count; ++i) {
        BYTE* e = entries + 4 * i;
        const COLORREF c = RGB(e[2], e[1], e[0]);
        if (c == (maskColour & 0xFFFFFF))
            continue;
        for (const auto& t : kTints) {
            if (t[0] != c)
                continue;
            e[0] = static_cast<BYTE>((t[1] >> 16) & 0xFF);
            e[1] = static_cast<BYTE>((t[1] >> 8) & 0xFF);
            e[2] = static_cast<BYTE>(t[1] & 0xFF);
            ++changed;
            break;
        }
    }
    return changed;
}

int PanelNotifyAnswer(const std::vector<int>& pageAnswers)
{
    int answer = 0;
    for (int a : pageAnswers)
        if (a >= 0)
            answer = a;
    return answer;
}

int CombinePanelAnswers(int left, int right)
{
    return left != -1 ? left : right;
}

DarkControlState ChooseDarkControlState(int selected, int pressed, BOOL enabled, BOOL checked,
                                        BOOL popped)
{
    const COLORREF kBlue = RGB(85, 152, 233);
    const COLORREF kLight = RGB(124, 191, 255);
    if (popped)
        return {true, kBlue, 43};
    if (!enabled) {
        if (selected == 2)
            return {true, kLight, 32};
        return {};
    }
    if (checked && !pressed)
        return {true, selected ? kLight : kBlue, 50};
    if (pressed == 2)
        return {true, kBlue, 50};
    if (!selected && !pressed)
        return {};
    if (!selected)
        return {true, kLight, 32};
    if (pressed)
        return {true, kBlue, 50};
    return {true, kLight, 32};
}
