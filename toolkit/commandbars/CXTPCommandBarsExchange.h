// Saving and loading command bars through the property exchange: the record that carries the
// host and the bar list through the three passes, and the operations that drive them.
#pragma once

#include "toolkit/commandbars/CommandBarLinks.h"
#include "WinTypes.h"
#include "platform/base/CArray.h"

class CXTPCommandBar;
class CXTPCommandBars;
class CXTPPropExchange;

// The exchange's owner during a save or load of bars.
struct XTPCommandBarsExchangeContext {
    CXTPCommandBars* host = nullptr;
    // The controls as they were before customisation are saved too.
    BOOL saveOriginalControls = TRUE;
    // Every bar of the save or load; popup bars by number.
    XTPCommandBarLinks links;

    CXTPCommandBar* FindBar(UINT id) const
    {
        return static_cast<CXTPCommandBar*>(const_cast<void*>(links.Find(id)));
    }
};

// Saves the bars and every popup bar their controls reach (each once) in "Bar" sections by
// class, after the schema.
void XTPSaveCommandBars(CXTPPropExchange* px, CXTPCommandBar* const* bars, int count,
                        XTPCommandBarsExchangeContext& context);
// Loads what XTPSaveCommandBars saved: the bars in their saved order (one reference each for
// the caller), popup controls linked to their bars. A section of an unknown class raises the
// archive exception (bad class) after the bars made so far are released.
void XTPLoadCommandBars(CXTPPropExchange* px, CArray<CXTPCommandBar*, CXTPCommandBar*>& bars,
                        XTPCommandBarsExchangeContext& context);
