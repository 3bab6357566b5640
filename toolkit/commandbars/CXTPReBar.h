// The frame's rebar when it has one: the host puts its toolbars into rebar bands instead of
// its dock bars. Bands are identified by their toolbar's bar id.
#pragma once

#include "platform/fw/CReBar.h"

class CXTPToolBar;

class CXTPReBar : public CReBar {
    DECLARE_DYNAMIC(CXTPReBar)

public:
    // The host's band style: a new row, always with a gripper.
    static constexpr DWORD kToolBarBandStyle = 0x81;

    // TRUE when the band was added; a docked toolbar leaves its dock bar and its gripper.
    BOOL AddToolBar(CXTPToolBar* bar, DWORD bandStyle = kToolBarBandStyle);
    // The toolbar in a band; none when the band's child is not a toolbar.
    CXTPToolBar* GetBandWindow(int band) const;
    // The band hosting the window, or -1.
    int FindBand(CWnd* window) const;
    // The rebar's answer to deleting the window's band, or -1 when it has none.
    int RemoveBar(CWnd* window);
};
