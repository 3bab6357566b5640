// Trackbar control.
#pragma once

#include "platform/fw/CWnd.h"

#include <commctrl.h>

// Reads the trackbar's page and line steps, which the control itself keeps.
class CSliderCtrl : public CWnd {
public:
    int GetPageSize() const { return (int)SendMessage(TBM_GETPAGESIZE); }
    int GetLineSize() const { return (int)SendMessage(TBM_GETLINESIZE); }
};
