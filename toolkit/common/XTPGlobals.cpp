// The table of the toolkit's process-wide objects and its portable rows.
#include "toolkit/common/XTPGlobals.h"

#include "toolkit/common/CXTThemeManager.h"
#include "toolkit/common/CXTWindowMap.h"
#include "toolkit/common/XTPGlobalsInternal.h"
#include "toolkit/common/XTPUxThemeApi.h"
#include "platform/base/ProcessLocal.h"

namespace {

// Builds the process-wide objects from a table of numbered rows. The XTPGlobals constructor merges
// the foundation's rows with those left by XTPRegisterGlobalsRow and runs them by rising number. A
// builder stores its object in the table, reports it to the exit list and, when there is something
// to release, registers a routine. XTPGetGlobals makes the one process table on its first call, at
// the latest during static initialisation, and later registrations build straight into it.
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
    // The routine holds the pointer itself, not g, so it still works when the table has gone
    // before the exit list runs.
    exits.Register("empty text", [text] { delete text; });
}

void BuildThemeManager(XTPGlobals& g, XTPExitList& exits)
{
    // Only the wrapper is made here; XTPProcessLocalInstance gets the manager from it on first
    // use.
    auto* local = new CProcessLocal<CXTThemeManager>;
    g.themeManager = local;
    exits.Built("theme manager");
    exits.Register("theme manager", [local] { delete local; });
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

// The foundation's own rows at their numbers; the other numbers belong to the families that
// register them.
struct FoundationRow {
    int number;
    XTPGlobalsRowBuilder build;
};
constexpr FoundationRow kFoundationRows[] = {
    {1, XTPBuildDrawHelpers},
    {2, XTPBuildMultiMonitor},
    {4, BuildUxTheme},
    {5, XTPBuildImageManager},
    {9, XTPBuildHookManager},
    {12, BuildEmptyText},
    {13, BuildThemeManager},
    {14, XTPBuildVersionRecord},
    {18, XTPBuildResourceManager},
    {19, BuildStickers},
    {20, BuildRecentColors},
    {21, XTBuildShadowsManager},
    {23, BuildWindowMap},
};

XTPGlobalsRowBuilder* RegisteredRows()
{
    // One slot more than the rows, so that a row number is its own index: 23 is the last and slot
    // 0 stays empty.
    static XTPGlobalsRowBuilder rows[kXTPGlobalsRowCount + 1] = {};
    return rows;
}

// Null until XTPGetGlobals has built the table, which is how XTPRegisterGlobalsRow tells an early
// row from a late one.
XTPGlobals* g_processTable = nullptr;

}  // namespace

XTPGlobals::XTPGlobals(XTPExitList& exits)
{
    XTPGlobalsRowBuilder rows[kXTPGlobalsRowCount + 1] = {};
    for (const FoundationRow& row : kFoundationRows)
        rows[row.number] = row.build;
    const XTPGlobalsRowBuilder* registered = RegisteredRows();
    // A foundation row keeps its number when a registered one has the same.
    for (int number = 1; number <= kXTPGlobalsRowCount; ++number)
        if (registered[number] && !rows[number])
            rows[number] = registered[number];
    // Rising numbers fix both orders: 12 is built before 13, so the theme manager is released
    // before the empty text.
    for (int number = 1; number <= kXTPGlobalsRowCount; ++number)
        if (rows[number])
            rows[number](*this, exits);
}

void XTPRegisterGlobalsRow(int number, XTPGlobalsRowBuilder build)
{
    if (number < 1 || number > kXTPGlobalsRowCount || !build)
        return;
    RegisteredRows()[number] = build;
    if (g_processTable)
        build(*g_processTable, XTPProcessExits());
}

XTPExitList& XTPProcessExits()
{
    static XTPExitList list;
    return list;
}

XTPGlobals& XTPGetGlobals()
{
    // The argument is evaluated first, so the exit list is complete before the table and outlives
    // it at exit.
    static XTPGlobals globals(XTPProcessExits());
    g_processTable = &globals;
    return globals;
}

namespace {

// Built before the program's main entry.
[[maybe_unused]] const XTPGlobals& g_builtAtStart = XTPGetGlobals();

}  // namespace
