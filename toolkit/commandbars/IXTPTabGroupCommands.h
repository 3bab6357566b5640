// What the workspace-actions placeholder asks of a frame's MDI tab client (a docking window
// above this layer): whether each of the four tab-group commands applies to the active child.
#pragma once

#include "WinTypes.h"

// Command ids of the tab-group commands.
constexpr unsigned kIdTabGroupPrevious = 9420;
constexpr unsigned kIdTabGroupNext = 9421;
constexpr unsigned kIdTabGroupNewHorizontal = 9422;
constexpr unsigned kIdTabGroupNewVertical = 9423;

class IXTPTabGroupCommands {
public:
    virtual BOOL IsGroupCommandEnabled(UINT id) const = 0;

protected:
    ~IXTPTabGroupCommands() = default;
};
