// The rows of the toolkit's globals that need the system, and their accessors.
#include "toolkit/common/XTPGlobalsInternal.h"

#include "toolkit/common/CXTAuxData.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/CXTPHookManager.h"
#include "toolkit/common/CXTPImageManager.h"
#include "toolkit/common/CXTPResourceManager.h"
#include "toolkit/common/CXTShadowsManager.h"

// Builds the rows that need Windows and gives access to some of them. Managers are made on the
// heap and leave an exit routine, while the multi-monitor table and the version record are statics
// that only report themselves as built. The accessors go through XTPGetGlobals, so a call made
// early in start-up builds the whole table first.
void XTPBuildDrawHelpers(XTPGlobals& g, XTPExitList& exits)
{
    auto* helpers = new CXTPDrawHelpers;
    g.drawHelpers = helpers;
    exits.Built("drawing helpers");
    exits.Register("drawing helpers", [helpers] { delete helpers; });
}

void XTPBuildMultiMonitor(XTPGlobals& g, XTPExitList& exits)
{
    // Resolved on first use; nothing to release.
    static XTPMultiMonitorApi table;
    // The static is shared by every XTPGlobals, so each build sets it back to unresolved.
    table.resolved = FALSE;
    g.multiMonitor = &table;
    exits.Built("multi-monitor table");
}

void XTPBuildImageManager(XTPGlobals& g, XTPExitList& exits)
{
    auto* manager = new CXTPImageManager;
    g.imageManager = manager;
    exits.Built("image manager");
    // Gives up a reference instead of deleting, so the manager's own count decides when it goes.
    exits.Register("image manager", [manager] { manager->InternalRelease(); });
}

void XTPBuildHookManager(XTPGlobals& g, XTPExitList& exits)
{
    auto* manager = new CXTPHookManager;
    g.hookManager = manager;
    exits.Built("hook manager");
    exits.Register("hook manager", [manager] { delete manager; });
}

void XTPBuildVersionRecord(XTPGlobals& g, XTPExitList& exits)
{
    static XTPVersionRecord record;
    record.info = {};
    // GetVersionExA reads the size to learn which structure it was given, so it is set after the
    // clearing and before the call.
    record.info.dwOSVersionInfoSize = sizeof(record.info);  // 148
    ::GetVersionExA(&record.info);
    g.version = &record;
    exits.Built("version record");
}

void XTPBuildResourceManager(XTPGlobals& g, XTPExitList& exits)
{
    auto* local = new CProcessLocal<CXTPResourceManager>;
    g.resourceManager = local;
    exits.Built("resource manager");
    exits.Register("resource manager", [local] { delete local; });
}

void XTBuildShadowsManager(XTPGlobals& g, XTPExitList& exits)
{
    auto* manager = new CXTShadowsManager;
    g.shadowsManager = manager;
    exits.Built("classic shadows");
    exits.Register("classic shadows", [manager] { delete manager; });
}

CXTPDrawHelpers* XTPDrawHelpers()
{
    return XTPGetGlobals().drawHelpers;
}

CXTPHookManager* XTPHookManager()
{
    return XTPGetGlobals().hookManager;
}

namespace {

XTPMultiMonitorApi* g_monitorOverride = nullptr;

}  // namespace

// The caller keeps ownership of api, which must live until it is replaced; passing the returned
// pointer back restores the earlier state, and null selects the process table again.
XTPMultiMonitorApi* XTPSetMultiMonitor(XTPMultiMonitorApi* api)
{
    XTPMultiMonitorApi* old = g_monitorOverride;
    g_monitorOverride = api;
    return old;
}

XTPMultiMonitorApi& XTPMultiMonitor()
{
    // With an override in place the process table is not touched. Whichever is chosen is passed to
    // the resolver on every call.
    XTPMultiMonitorApi& api =
        g_monitorOverride ? *g_monitorOverride : *XTPGetGlobals().multiMonitor;
    XTPResolveMultiMonitor(api);
    return api;
}
