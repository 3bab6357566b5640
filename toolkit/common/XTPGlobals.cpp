// The table of the toolkit's process-wide objects and its portable rows.
#include "XTPGlobals.h"

#include "CXTThemeManager.h"
#include "CXTWindowMap.h"
#include "XTPGlobalsInternal.h"
#include "XTPUxThemeApi.h"
#include "platform/base/ProcessLocal.h"
#include "toolkit/commandbars/CXTPShortcutManager.h"

namespace {

constexpr XTPStickerEntry kStickers[kXTPStickerCount] = {
    {{25, 0}, {0, 0, 43, 30}},      {{0, 25}, {30, 33, 60, 76}},   {{25, 63}, {43, 0, 86, 30}},
    {{63, 25}, {0, 33, 30, 76}},    {{30, 30}, {86, 0, 119, 33}},  {{25, 0}, {0, 76, 43, 106}},
    {{0, 25}, {90, 33, 120, 76}},   {{25, 63}, {43, 76, 86, 106}}, {{63, 25}, {60, 33, 90, 76}},
    {{30, 30}, {86, 76, 119, 109}}, {{25, 25}, {0, 0, 43, 43}},
};

void BuildUxTheme(XTPGlobals& g, XTPExitList& exits)
{
    // The module stays loaded for the process: no exit routine.
    g.uxTheme = &XTPGetUxThemeApi();
    exits.Built("UxTheme table");
}

void BuildEmptyText(XTPGlobals& g, XTPExitList& exits)
{
    auto* text = new CString;
    g.emptyText = text;
    exits.Built("empty text");
    exits.Register("empty text", [text] { delete text; });
}

void BuildThemeManager(XTPGlobals& g, XTPExitList& exits)
{
    auto* local = new CProcessLocal<CXTThemeManager>;
    g.themeManager = local;
    exits.Built("theme manager");
    exits.Register("theme manager", [local] { delete local; });
}

void BuildShortcutManager(XTPGlobals& g, XTPExitList& exits)
{
    auto* local = new CProcessLocal<CXTPShortcutManager>;
    g.shortcutManager = local;
    exits.Built("shortcut manager");
    exits.Register("shortcut manager", [local] { delete local; });
}

void BuildStickers(XTPGlobals& g, XTPExitList& exits)
{
    // Fixed values with nothing to release.
    static XTPStickerEntry stickers[kXTPStickerCount];
    for (int i = 0; i < kXTPStickerCount; ++i)
        stickers[i] = kStickers[i];
    g.stickers = stickers;
    exits.Built("sticker table");
}

void BuildRecentColors(XTPGlobals& g, XTPExitList& exits)
{
    auto* colours = new std::vector<COLORREF>;
    g.recentColors = colours;
    exits.Built("recent colours");
    exits.Register("recent colours", [colours] { delete colours; });
}

void BuildWindowMap(XTPGlobals& g, XTPExitList& exits)
{
    auto* map = new CXTWindowMap;
    g.windowMap = map;
    exits.Built("window map");
    exits.Register("window map", [map] { delete map; });
}

// The rows in their order; rows of later parts of the toolkit join at their numbers.
using RowBuilder = void (*)(XTPGlobals&, XTPExitList&);
constexpr RowBuilder kRows[] = {
    XTPBuildDrawHelpers,  // 1
    XTPBuildMultiMonitor,  // 2
    XTPBuildPaintManagerRef,  // 3
    BuildUxTheme,  // 4
    XTPBuildImageManager,  // 5
    XTPBuildBarClasses,  // 6
    XTPBuildMenuSoundPlayer,  // 7
    XTPBuildControlClasses,  // 8
    XTPBuildHookManager,  // 9
    XTPBuildInputStates,  // 10
    XTPBuildPopupControlClass,  // 11
    BuildEmptyText,  // 12
    BuildThemeManager,  // 13
    XTPBuildVersionRecord,  // 14
    XTPBuildPopupShadows,  // 16
    BuildShortcutManager,  // 17
    XTPBuildResourceManager,  // 18
    BuildStickers,  // 19
    BuildRecentColors,  // 20
    XTBuildShadowsManager,  // 21
    BuildWindowMap,  // 23
};

}  // namespace

XTPGlobals::XTPGlobals(XTPExitList& exits)
{
    for (RowBuilder row : kRows)
        row(*this, exits);
}

XTPExitList& XTPProcessExits()
{
    static XTPExitList list;
    return list;
}

XTPGlobals& XTPGetGlobals()
{
    static XTPGlobals globals(XTPProcessExits());
    return globals;
}

namespace {

// Built before the program's main entry.
[[maybe_unused]] const XTPGlobals& g_builtAtStart = XTPGetGlobals();

}  // namespace
