// The main frame's arithmetic and tables that need no window: where the window opens, which
// Windows version runs, how toolbar colours are tinted, how the step panels' notification answers
// combine and how the dark bar theme highlights a control.
#pragma once

#include "WinTypes.h"

#include <vector>

// What the frame's profile section "Frame" holds; kMissing marks a value never written.
struct StoredPlacement {
    static constexpr int kMissingStatus = -1;
    static constexpr int kMissingEdge = -10;
    int status = kMissingStatus;
    int left = kMissingEdge, top = kMissingEdge, right = kMissingEdge, bottom = kMissingEdge;
};

// The screen the placement is fitted to.
struct PlacementScreen {
    RECT workArea{0, 0, 0, 0};  // the primary monitor's work area
    int screenWidth = 0, screenHeight = 0;
    int iconWidth = 32, iconHeight = 32;
    // Work areas of every monitor, in screen coordinates.
    std::vector<RECT> monitorWorkAreas;
};

// Where the frame opens: maximised with the default rectangle, or the stored show command at
// the stored rectangle.
struct FramePlacement {
    bool useDefaults = true;
    int showCommand = 3;  // SW_SHOWMAXIMIZED
    int x = 0, y = 0, cx = 0, cy = 0;
};

// A missing value, a show command that hides the window or is no show command, a rectangle
// without area or beyond int's range, or one that meets no monitor's work area (its monitor was
// removed), opens maximised on the primary monitor. Otherwise the stored rectangle, in work-area
// coordinates, moves to the screen, its corner kept one icon inside the right and bottom edges.
FramePlacement ComputeFramePlacement(const StoredPlacement& stored, const PlacementScreen& screen);

// The running Windows version: its name and code (0 and "unknown Windows version" when no row
// matches).
struct WindowsVersionRow {
    const char* name;
    int code;
};
WindowsVersionRow LookUpWindowsVersion(DWORD platform, DWORD major, DWORD minor, DWORD build);
constexpr int kWindowsXpCode = 104;

// Toolbar colour-table entries (RGBQUAD order: blue, green, red, reserved): each entry equal to
// one of the standard toolbar colours, and not the mask colour, takes its tint. Answers how many
// entries changed.
int RecolourToolbarPalette(BYTE* entries, int count, COLORREF maskColour);

// A step panel's answer: the last page answer that is not negative, 0 when there is none.
int PanelNotifyAnswer(const std::vector<int>& pageAnswers);
// The frame's answer: the left panel's unless it is -1, else the right panel's.
int CombinePanelAnswers(int left, int right);

// Where a pane that a double-click floats opens: over the view, a margin inside the view's edge
// nearest to where it was docked, its size kept (its height at most the view's), its top kept
// where the view allows. Floated where it was docked, it would cover the panes that take up its
// room, the quick help among them.
constexpr int kFloatedPaneMargin = 16;
RECT FloatedPaneRect(const RECT& docked, const RECT& view);

// The dark bar theme's highlight of a control: whether anything is painted, the fill and the
// index of the frame colour.
struct DarkControlState {
    bool draw = false;
    COLORREF fill = 0;
    int frameIndex = 0;
};
DarkControlState ChooseDarkControlState(int selected, int pressed, BOOL enabled, BOOL checked,
                                        BOOL popped);

// The dark pane theme's caption height for a caption font whose " " is textHeight high.
inline int DarkPaneCaptionHeight(int textHeight)
{
    return textHeight + 2 > 20 ? textHeight + 2 : 20;
}
