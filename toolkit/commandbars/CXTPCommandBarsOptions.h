// The behaviour switches every bar of one host shares, exchanged as one property section.
#pragma once

#include "WinTypes.h"
#include "platform/base/CArchive.h"
#include "platform/base/CCmdTarget.h"
#include "platform/base/CMap.h"

class CXTPCommandBars;
class CXTPPropExchange;

// A set of command ids; only the keys matter (values are TRUE).
using XTPCommandSet = CMap<UINT, UINT, BOOL, BOOL>;

class CXTPCommandBarsOptions : public CCmdTarget {
public:
    static constexpr int kSchema = 8;
    static constexpr UINT kCommandSetHashSize = 17;

    CXTPCommandBarsOptions();

    // Reads or writes the section; userOptionsOnly stops after the first block.
    void DoPropExchange(CXTPPropExchange* px, BOOL userOptionsOnly = FALSE);
    // Loading reads over a copy and takes it only when the archive was read whole.
    void Serialize(CArchive& ar) override;

    // TRUE for an id in the hidden set and not in the used set.
    BOOL IsCommandHidden(UINT id) const;
    // A hidden command becomes used; anything else leaves both sets alone.
    void SetCommandUsed(UINT id);

    BOOL alwaysShowFullMenus = TRUE;
    BOOL showFullAfterDelay = TRUE;
    BOOL toolBarScreenTips = TRUE;
    BOOL toolBarAccelTips = FALSE;
    BOOL largeIcons = FALSE;
    BOOL syncFloatingBars = TRUE;
    BOOL showExpandButtonAlways = TRUE;
    BOOL dblClickFloat = FALSE;
    BOOL showTextBelowIcons = FALSE;
    BOOL altDragCustomization = TRUE;
    BOOL autoHideUnusedPopups = TRUE;
    BOOL customized = FALSE;  // set by quick customisation; not exchanged
    int animation = 0;  // 0 system, 1 random, 2 unfold, 3 slide, 4 fade, 5 none
    SIZE iconsSize{0, 0};
    SIZE largeIconsSize{0, 0};
    SIZE popupIconsSize{16, 16};
    XTPCommandSet hiddenCommands;
    XTPCommandSet usedCommands;
    CXTPCommandBars* host = nullptr;

    // The paint manager's icon options when the options have no host with one.
    BOOL iconsWithShadow = FALSE;
    BOOL useDisabledIcons = TRUE;
    BOOL useFadedIcons = TRUE;
};

// Exchanges one command set under name: a serialised map where the exchange takes objects as
// binary data, else a section with a count and "Item%i" values. An empty set is not written
// to an exchange that can skip values.
void XTPExchangeCommandSet(CXTPPropExchange* px, const char* name, XTPCommandSet& set);

// Where the three icon options live: the host's paint manager on Windows, the options' own
// fields without one.
struct XTPIconOptionRefs {
    BOOL* iconsWithShadow;
    BOOL* useDisabledIcons;
    BOOL* useFadedIcons;
};
XTPIconOptionRefs XTPResolveIconOptions(CXTPCommandBarsOptions* options);
