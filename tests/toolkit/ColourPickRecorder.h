// A page stand-in recording the colour controls' picks.
#pragma once

#include "platform/fw/CWnd.h"
#include "toolkit/common/XTColorDialogRules.h"

#include <vector>

// Collects the wParam of each WM_XTCOLOR_PICKED message as a colour, in order of arrival, and
// still passes every message on to CWnd.
class PickRecorder : public CWnd {
public:
    std::vector<COLORREF> picks;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_XTCOLOR_PICKED)
            picks.push_back(static_cast<COLORREF>(wParam));
        return CWnd::WindowProc(msg, wParam, lParam);
    }
};
