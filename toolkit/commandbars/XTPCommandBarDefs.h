// Codes shared by the command bars, their controls and their owners: control types, hide flags
// and flags, bar types and positions, the messages to the site and the timers of the bars.
#pragma once

#include "WinTypes.h"

// Stored numberings: plain enums with their fixed values.
enum XTPControlType : int {
    kControlButton = 1,
    kControlPopup = 2,
    kControlButtonPopup = 3,
    kControlSplitButtonPopup = 4,
    kControlComboBox = 5,
    kControlEdit = 6,
    kControlCustom = 7,
    kControlLabel = 8,
};

// A control is visible only when its hide flags are 0.
enum XTPControlHideFlags : int {
    kHideGeneric = 0x01,
    kHideWrap = 0x02,
    kHideDockingPosition = 0x04,
    kHideScroll = 0x08,
    kHideCustomize = 0x10,
    kHideExpand = 0x20,
    kHideDocTemplate = 0x40,
};

enum XTPControlFlags : int {
    kFlagRightAlign = 0x01,
    kFlagSkipKeyboard = 0x02,
    kFlagLeftPopup = 0x04,
    kFlagNoUpdate = 0x08,
    kFlagNoMouseSelect = 0x10,
    kFlagStretched = 0x20,
};

enum XTPBarType : int {
    kBarTypeMenuBar = 0,
    kBarTypeNormal = 1,
    kBarTypePopup = 2,
};

enum XTPBarPosition : int {
    kBarTop = 0,
    kBarBottom = 1,
    kBarLeft = 2,
    kBarRight = 3,
    kBarFloating = 4,
    kBarPopup = 5,
    kBarListBox = 6,
    kBarNone = 7,
};

// Button styles of a control (Style / CustomStyle).
enum XTPButtonStyle : int {
    kButtonAutomatic = 0,
    kButtonCaption = 1,
    kButtonIcon = 2,
    kButtonIconAndCaption = 3,
};

// Tracking modes of a bar.
constexpr int kTrackingOff = 0;
constexpr int kTrackingOn = 1;
constexpr int kTrackingPopups = 2;

// Selection states of a control.
constexpr int kSelectedNone = 0;
constexpr int kSelectedByMouse = 1;
constexpr int kSelectedByKeyboard = 2;

// Messages from the bars to their site and command window.
constexpr UINT UWM_CONTROL_EXECUTE = 0x052D;
constexpr UINT UWM_CONTROL_CREATING = 0x052F;
constexpr UINT UWM_TOOLBAR_CREATING = 0x0530;
constexpr UINT UWM_CONTROL_SELECTED = 0x0531;
constexpr UINT UWM_POPUP_INITIALIZING = 0x0533;
constexpr UINT UWM_MENUBAR_TRACKING = 0x0534;
constexpr UINT UWM_POPUP_CLOSED = 0x0535;

// Notification codes of XTP_CONTROL_NOTIFY.
constexpr UINT kNotifyExecute = 100;
constexpr UINT kNotifySelectorChange = 4102;

// Timers on the bars' windows.
constexpr UINT_PTR kTimerHover = 112223;
constexpr UINT kHoverDelay = 300;
constexpr UINT_PTR kTimerExpand = 112224;
constexpr UINT kExpandDelay = 800;
constexpr UINT_PTR kTimerScrollDown = 5001;
constexpr UINT_PTR kTimerScrollUp = 5002;
constexpr UINT kScrollDelay = 80;

// Command ids the placeholders recognise.
constexpr UINT kIdWindowList = 35000;
constexpr UINT kIdWorkspaceActions = 35002;
constexpr UINT kIdRecentFileList = 35003;
constexpr UINT kIdFirstRecentFile = 57616;
constexpr UINT kIdLastRecentFile = 57631;
constexpr UINT kIdFirstOleVerb = 57872;
constexpr UINT kIdToolbarList = 59392;
constexpr UINT kIdFirstMdiChild = 0xFF00;
constexpr UINT kIdSkippedMenuItem = 65280;
