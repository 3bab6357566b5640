// The edit window of the bars: cut, copy and paste with their command states and a small
// context menu of those three commands.
#pragma once

#include "platform/fw/CEdit.h"

class CXTPCommandBars;

constexpr UINT kIdEditCopy = 57634;
constexpr UINT kIdEditCut = 57635;
constexpr UINT kIdEditPaste = 57637;

class CXTPEdit : public CEdit {
public:
    CXTPEdit() = default;

    // Answers the update requests of the three edit commands and runs them as WM_COPY, WM_CUT
    // and WM_PASTE; every other command routes normally.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    // Whether the edit command is available now (copy and cut need a selection, paste text
    // on the clipboard).
    BOOL IsCommandEnabled(UINT id) const;
    // Runs one of the three edit commands on the window.
    void RunCommand(UINT id);
    // Cut, copy and paste at a screen point; FALSE when the menu cannot show (no caption of the
    // cut command).
    BOOL ShowContextMenu(CPoint screenPoint, CXTPCommandBars* host);

    // The host's WM_COMMAND step: a focused toolkit edit box takes the command first; TRUE
    // when it did (the message is then consumed).
    static BOOL RouteCommandToFocus(WPARAM wParam, LPARAM lParam);
    // The frame's key rule: a keyboard message other than Tab, Enter and Escape stays with a
    // focused toolkit edit box instead of reaching the command bars.
    static BOOL KeepsKeyFromBars(const MSG* msg);
};
