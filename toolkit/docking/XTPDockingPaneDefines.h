// Numbers shared by every part of the docking panes: sides, object types, pane options, the
// site notification and its action record, caption button ids and theme numbers.
#pragma once

#include "WinTypes.h"

#include <map>
#include <vector>

class CXTPDockingPane;
class CXTPDockingPaneBase;

enum DockingDirection { kDockLeft = 0, kDockRight = 1, kDockTop = 2, kDockBottom = 3 };

enum DockingObjectType {
    kDockingTypePane = 0,
    kDockingTypeTabbedContainer = 1,
    kDockingTypeSplitterContainer = 2,
    kDockingTypeMiniWnd = 3,
    kDockingTypeClient = 4,
    kDockingTypeAutoHidePanel = 5,
};

// DockingPaneOptions bits.
enum DockingPaneOptions {
    kPaneNoCloseable = 1,
    kPaneNoHideable = 2,
    kPaneNoFloatable = 4,
    kPaneNoCaption = 8,
};

// The private message to the site; wParam is one of the codes below.
constexpr UINT DockingNotifyMessage = 0x89E6;
enum DockingNotifyCode {
    DockingNotifyShowWindow = 1,
    DockingNotifyRightClick = 2,
    DockingNotifyClosePane = 3,
    DockingNotifyAction = 4,
};
// The answer to DockingNotifyClosePane that keeps the pane open.
constexpr LRESULT kDockingKeepPane = -1;

// Pane actions: even codes ask (a non-zero cancel refuses), odd codes report.
enum DockingPaneAction {
    kActionFloating = 0,
    kActionFloated = 1,
    kActionClosing = 2,
    kActionClosed = 3,
    kActionDocking = 4,
    kActionDocked = 5,
    kActionAttaching = 6,
    kActionAttached = 7,
    kActionHiding = 8,
    kActionHidden = 9,
    kActionCollapsing = 10,
    kActionCollapsed = 11,
    kActionExpanding = 12,
    kActionExpanded = 13,
};

struct DockingActionRecord {
    int action = 0;
    int cancel = 0;
    CXTPDockingPane* pane = nullptr;
    CXTPDockingPaneBase* container = nullptr;
    int direction = 0;
};

// Caption buttons.
constexpr int kCaptionButtonAutoHide = 9900;
constexpr int kCaptionButtonClose = 9901;
// Caption button state bits.
constexpr int kCaptionButtonStateAutoHide = 1;
constexpr int kCaptionButtonStateUnpinned = 2;

// PaneThemeNumber.
enum PaneThemeNumber {
    kPaneThemeDefault = 0,
    kPaneThemeOffice = 1,
    kPaneThemeGrippered = 2,
    kPaneThemeVisio = 3,
    kPaneThemeCustom = 4,
    kPaneThemeOffice2003 = 5,
    kPaneThemeNativeXP = 6,
    kPaneThemeWhidbey = 7,
    kPaneThemeShortcutBar2003 = 8,
    kPaneThemeExplorer = 9,
};

// The framework's size-parent record: deferred positions (none in a query pass) and the
// rectangle left for the client.
struct XTPSizeParentParams {
    HDWP hDWP = nullptr;
    RECT rect{0, 0, 0, 0};
    SIZE sizeTotal{0, 0};
    BOOL bStretch = TRUE;
};

constexpr UINT kXTPMessageSizeParent = 0x0361;
constexpr UINT kXTPMessageIdleUpdate = 0x0363;
// Asked of a pane's content window for its tab colour.
constexpr UINT kXTPMessageGetTabColor = 0x0486;
// The manager's own hidden window.
constexpr UINT kDockingManagerWindowId = 1300;

using CXTPDockingPaneBaseList = std::vector<CXTPDockingPaneBase*>;
using CXTPDockingPaneList = std::vector<CXTPDockingPane*>;
// Old object to its copy, while a layout is cloned.
using CXTPPaneToPaneMap = std::map<CXTPDockingPaneBase*, CXTPDockingPaneBase*>;
// Layout index (1-based) to object, while a layout is loaded; entry 0 is none.
using CXTPPaneIndexMap = std::vector<CXTPDockingPaneBase*>;
