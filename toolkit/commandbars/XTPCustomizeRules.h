// Pure rules of customising bars and of the free-sized bars: where a dragged control drops,
// the insertion marker, the drag cursors, the width drag, the expanding of popups, the tear-off
// drag and the dialog bar's layout and sizing borders. No window, no drawing.
#pragma once

#include "WinTypes.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"

#include <array>
#include <vector>

// ---- Dropping a control on a bar.

struct DropCandidate {
    CRect rect;
    BOOL visible = TRUE;   // hide flags 0
    BOOL noMouse = FALSE;  // flag 0x10
    BOOL wrap = FALSE;     // starts a new row (column in a vertical bar)
    BOOL beginGroup = FALSE;
};

struct DropPlace {
    int position = -1;  // index of the control found, -1 on an empty bar
    BOOL after = FALSE;
    CRect marker;       // empty when the drop is onto the dragged control itself
    BOOL verticalMarker = FALSE;
};

constexpr int kDropMarkerThickness = 6;

// dragged: index of the dragged control in this bar, or -1.
DropPlace FindDropPlace(const std::vector<DropCandidate>& controls, CPoint point, BOOL vertical,
                        const CRect& client, int dragged);

// A drop onto the dragged control itself: its new group start.
BOOL DropOntoSelfGroup(BOOL currentGroup, const DropPlace& place, CPoint point, CPoint start);

struct DropInsertion {
    int insertAt = 0;
    BOOL newGroup = FALSE;       // group start of the inserted copy
    BOOL clearFoundGroup = FALSE;  // the found control hands its group start over
};
DropInsertion PlanDropInsertion(const DropPlace& place, BOOL foundBeginsGroup);

// The five inverted rectangles of the I-beam, as x, y, width, height each.
std::array<CRect, 5> InsertionMarkerStrokes(const CRect& marker, BOOL vertical);

// ---- The drag of a control.

enum XTPDropEffect : int {
    kDropEffectDelete = 0,
    kDropEffectCopy = 1,
    kDropEffectMove = 2,
    kDropEffectCancel = 5,
};

constexpr UINT kCursorDragCopy = 9301;
constexpr UINT kCursorDragMove = 9302;
constexpr UINT kCursorDragDelete = 9303;
constexpr UINT kCursorWidthDrag = 9972;

UINT DragCursorId(BOOL hasTarget, BOOL move, BOOL copyOnly);

// ---- The width drag of edit and combo boxes.

BOOL InWidthDragZone(const CRect& rect, CPoint point);
// TRUE when a press at x drags the right edge.
BOOL WidthDragTakesRightEdge(const CRect& rect, int x);
// The edge for the cursor at x, kept minWidth away from the opposite edge; offset is the
// press's distance to the dragged edge.
int WidthDragEdge(const CRect& start, BOOL rightEdge, int cursorX, int offset, int minWidth);

// ---- Expanding popups.

struct ExpandingItem {
    BOOL usageHidden = FALSE;  // the host's answer for the control
    int hideFlags = 0;
    BOOL expandButton = FALSE;
};

struct ExpandingResult {
    BOOL expanded = FALSE;
    BOOL expandButtonShown = FALSE;
};

// Updates each item's usage-hidden state and hide flag 0x20.
ExpandingResult UpdateExpandingItems(std::vector<ExpandingItem>& items, BOOL alwaysFullMenus,
                                     BOOL expanded);

// ---- Tearing a popup off.

constexpr int kTearOffMargin = 10;
BOOL TearOffInside(const CRect& popupScreen, CPoint point);
CPoint TornOffBarOrigin(CPoint point, CSize size);

// ---- The dialog bar.

constexpr DWORD kLayoutHorz = 0x002;
constexpr int kDialogBarButtonSize = 16;

struct DialogBarGeometry {
    CRect margins{3, 3, 3, 3};  // left, top, right, bottom
    BOOL captionVisible = TRUE;
    CSize caption{0, 0};        // the caption as measured
    BOOL closeable = TRUE;
};

struct DialogBarLayoutResult {
    CSize size;
    int captionHeight = 0;  // top margin plus caption, 0 without caption
    CRect closeButton;      // empty when the bar is not closeable
    CRect captionControl;
};

DialogBarLayoutResult LayoutDialogBar(const DialogBarGeometry& geometry, int length, DWORD mode,
                                      CSize childSize);

// The child area for a resize to size; FALSE when below the minimum (nothing changes).
BOOL DialogBarChildSize(CSize size, CSize minimum, const CRect& clientMargins, CSize& child);

// Where the caption control draws: its text, and with a drop-down the downward arrow.
struct DialogBarCaptionParts {
    CRect text;
    BOOL arrow = FALSE;
    CPoint arrowPoints[3];
};
DialogBarCaptionParts DialogBarCaptionLayout(const CRect& rect, BOOL dropDown);

// Sizing-border hit code of a point for a bar at a position; 0 when none applies.
int DialogBarHitTest(int position, const CRect& window, CPoint point, BOOL stretched);
