// The options a host sets on its lists, shared by the lists' window tests and the demo.
#pragma once

#include "browser/SelectorListModel.h"

// The input-file list: one column of fixed 60 px two-line rows in a frame, no pop-out, no
// type-ahead.
inline void UseInputFileSettings(SelectorListModel& list)
{
    list.m_columns = 1;
    list.m_fixedRows = 1;
    list.m_fixedRowHeight = 60;
    list.m_twoLine = 1;
    list.m_popOutSize = 0;
    list.m_typeAhead = 0;
    list.m_frame = 1;
}
