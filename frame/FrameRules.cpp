// The main frame's window-free rules.
#include "frame/FrameRules.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// SW_SHOWNORMAL to SW_FORCEMINIMIZE; SW_HIDE (0) would start the program invisible.
constexpr int kFirstVisibleShowCommand = 1;
constexpr int kLastShowCommand = 11;

// Strict comparison, so a frame that only touches the area does not meet it: with x at 1920 and
// the area's right edge at 1920, 1920 < 1920 fails.
bool FrameRectMeets(int64_t x, int64_t y, int64_t width, int64_t height, const RECT& area)
{
    return std::max<int64_t>(x, area.left) < std::min<int64_t>(x + width, area.right) &&
           std::max<int64_t>(y, area.top) < std::min<int64_t>(y + height, area.bottom);
}

}  // namespace

FramePlacement ComputeFramePlacement(const StoredPlacement& stored, const PlacementScreen& screen)
{
    FramePlacement out;
    // One missing value is enough to discard the whole placement, as out still holds its defaults
    // here.
    if (stored.status == StoredPlacement::kMissingStatus ||
        stored.left == StoredPlacement::kMissingEdge ||
        stored.top == StoredPlacement::kMissingEdge ||
        stored.right == StoredPlacement::kMissingEdge ||
        stored.bottom == StoredPlacement::kMissingEdge)
        return out;
    // The profile is anyone's to edit: a show command that hides the window (0) or is none at
    // all, and a rectangle without area, open as on the first run. The edges are summed in 64
    // bits, as any int may be stored.
    if (stored.status < kFirstVisibleShowCommand || stored.status > kLastShowCommand)
        return out;
    const int64_t width = int64_t(stored.right) - stored.left;
    const int64_t height = int64_t(stored.bottom) - stored.top;
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return out;
    // The stored corner is relative to the work area, so its origin is added first. The cap then
    // applies in screen coordinates: left 1900 with a work area at 0, a 1920 screen and a 32 pixel
    // icon gives 1888.
    const int64_t x = std::min<int64_t>(int64_t(stored.left) + screen.workArea.left,
                                        int64_t(screen.screenWidth) - screen.iconWidth);
    const int64_t y = std::min<int64_t>(int64_t(stored.top) + screen.workArea.top,
                                        int64_t(screen.screenHeight) - screen.iconHeight);
    // Only the low side needs a test, since the caps above already hold both values down to the
    // screen size.
    if (x < INT_MIN || y < INT_MIN)
        return out;

    // A rectangle left on a monitor that is gone would open where nobody sees it.
    std::vector<RECT> areas = screen.monitorWorkAreas;
    // Without a monitor list the primary work area stands in, or the loop would reject every
    // placement.
    if (areas.empty())
        areas.push_back(screen.workArea);
    // The test uses the moved corner, not the stored one, and the first monitor that shares some
    // area with the frame settles it.
    for (const RECT& area : areas)
        if (FrameRectMeets(x, y, width, height, area)) {
            FramePlacement placed;
            placed.useDefaults = false;
            placed.showCommand = stored.status;
            placed.x = int(x);
            placed.y = int(y);
            placed.cx = int(width);
            placed.cy = int(height);
            return placed;
        }
    return out;
}

WindowsVersionRow LookUpWindowsVersion(DWORD platform, DWORD major, DWORD minor, DWORD build)
{
    // Windows 9x packs major and minor version into the high word of the build number. 0x040A08AE
    // becomes 0x08AE, or 2222, which the rows below name Windows 98 SE.
    const DWORD b = build & 0xFFFF;
    if (platform == 1 && major == 4) {
        // A build below the first one listed matches no branch and falls through to the unknown
        // row at the end.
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
        // Both numbers must match exactly, so a version without a row, such as 10.0, ends as
        // unknown with code 0.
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
        // The table stores blue first while a COLORREF keeps red in its low byte, so the bytes are
        // swapped here and swapped back when the tint is written.
        const COLORREF c = RGB(e[2], e[1], e[0]);
        // An entry in the mask colour must keep it, or the pixels meant to be transparent would no
        // longer match the mask. The top byte is cut off because c never has one.
        if (c == (maskColour & 0xFFFFFF))
            continue;
        for (const auto& t : kTints) {
            if (t[0] != c)
                continue;
            // Pure blue, stored as 255, 0, 0, becomes 252, 123, 58. The break that follows keeps
            // one entry from being counted twice.
            e[0] = static_cast<BYTE>((t[1] >> 16) & 0xFF);
            e[1] = static_cast<BYTE>((t[1] >> 8) & 0xFF);
            e[2] = static_cast<BYTE>(t[1] & 0xFF);
            ++changed;
            break;
        }
    }
    return changed;
}

RECT FloatedPaneRect(const RECT& docked, const RECT& view)
{
    const int width = int(docked.right - docked.left);
    // Limiting the height to the view also keeps the clamp below valid, as its lower bound may not
    // exceed its upper one.
    const int height = std::min(int(docked.bottom - docked.top), int(view.bottom - view.top));
    // Compares the two centres without halving. A pane at 0 to 200 against a view at 200 to 1000
    // gives 200 < 1200, so it floats from the left at 216; equal centres go to the right.
    const bool fromLeft = docked.left + docked.right < view.left + view.right;
    int left = int(fromLeft ? view.left + kFloatedPaneMargin : view.right - kFloatedPaneMargin - width);
    // A view narrower than the pane: the pane keeps to the view's edge on its own side.
    if (width + 2 * kFloatedPaneMargin > view.right - view.left)
        left = int(fromLeft ? view.left : view.right - width);
    // A pane docked at top 50 with height 300 over a view from 100 to 700 is limited to 100 to 400
    // and opens at 100.
    const int top = std::clamp(int(docked.top), int(view.top), int(view.bottom) - height);
    return RECT{left, top, left + width, top + height};
}

int PanelNotifyAnswer(const std::vector<int>& pageAnswers)
{
    int answer = 0;
    // Later pages override earlier ones, even with 0: answers 3, -1 give 3, but 3, 0 give 0.
    for (int a : pageAnswers)
        if (a >= 0)
            answer = a;
    return answer;
}

int CombinePanelAnswers(int left, int right)
{
    // Only -1 passes the question on; a left answer of 0 still wins over the right panel.
    return left != -1 ? left : right;
}

DarkControlState ChooseDarkControlState(int selected, int pressed, BOOL enabled, BOOL checked,
                                        BOOL popped)
{
    const COLORREF kBlue = RGB(85, 152, 233);
    const COLORREF kLight = RGB(124, 191, 255);
    // The order of the tests decides. Popped comes before the enabled test, so a disabled control
    // that is popped still gets the blue fill.
    if (popped)
        return {true, kBlue, 43};
    if (!enabled) {
        if (selected == 2)
            return {true, kLight, 32};
        return {};
    }
    // A checked control being pressed skips this case and is coloured by the press tests below.
    if (checked && !pressed)
        return {true, selected ? kLight : kBlue, 50};
    // A press state of 2 is blue whether or not the control is selected. Any other press state
    // needs the selection for blue and gets the light fill without it.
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
